#include "convert/runjournal.h"

#include "convert/jobjson.h"
#include "convert/outputnames.h"
#include "dvd/libdvdreadstructure.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <csignal>

namespace {

constexpr int journalFormat = 1;
const QString pending = QStringLiteral("pending");
const QString running = QStringLiteral("running");

QString stateOf(ItemResult result) {
    switch (result) {
    case ItemResult::Converted:
        return QStringLiteral("converted");
    case ItemResult::Failed:
        return QStringLiteral("failed");
    case ItemResult::Skipped:
        return QStringLiteral("skipped");
    }
    return pending;
}

QJsonObject discJson(const JournalDisc& d) {
    return {{QStringLiteral("location"), d.location},
            {QStringLiteral("volume"), d.volumeName},
            {QStringLiteral("identity"), d.identity}};
}

JournalDisc discOf(const QJsonObject& o) {
    return {o[QLatin1String("location")].toString(), o[QLatin1String("volume")].toString(),
            o[QLatin1String("identity")].toString()};
}

// Whether the program that wrote a journal still runs (and so still keeps it).
bool alive(qint64 pid) {
    return pid > 0 && pid != QCoreApplication::applicationPid() && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

QString DiscIdentity(const QString& discPath) {
    LibDvdReadStructure reader;
    const QString disc =
        discPath.endsWith(u'/') && discPath.size() > 1 ? discPath.chopped(1) : discPath;
    if (!reader.openDvd(disc).isEmpty())
        return {};
    for (const bool backup : {false, true})
        if (const InfoFileRead file = reader.infoFile(0, backup); file.bytes)
            return QString::fromLatin1(
                QCryptographicHash::hash(*file.bytes, QCryptographicHash::Sha1).toHex());
    return {};
}

TRunJournal::TRunJournal(const QString& folder, TConversionDriver& driver, QObject* parent)
    : QObject(parent), m_folder(folder), m_driver(driver) {
    connect(&driver, &TConversionDriver::itemBegun, this, [this](int index) {
        m_current = index;
        if (index >= 0 && index < m_states.size()) {
            m_states[index] = running;
            write();
        }
    });
    connect(&driver, &TConversionDriver::itemEnded, this,
            [this](const QString&, ItemResult result, const QString&) {
                if (m_current >= 0 && m_current < m_states.size()) {
                    m_states[m_current] = stateOf(result);
                    write();
                }
            });
    connect(&driver, &TConversionDriver::finished, this, &TRunJournal::ended);
}

void TRunJournal::begin(const ConversionJob& job, const JournalDisc& disc) {
    m_problem.clear();
    m_current = -1;
    m_path = m_folder.isEmpty()
                 ? QString()
                 : QDir(m_folder).filePath(
                       QStringLiteral("run-%1.json").arg(QCoreApplication::applicationPid()));
    // Resumed from another folder, the run must still write where it did.
    ConversionJob kept = job;
    for (QString* folder : {&kept.outputDir, &kept.workDir})
        if (!folder->isEmpty())
            *folder = QDir(*folder).absolutePath() + u'/';
    m_run = {
        {QStringLiteral("format"), journalFormat},
        {QStringLiteral("pid"), QCoreApplication::applicationPid()},
        {QStringLiteral("disc"), discJson(JournalDisc{QFileInfo(disc.location).absoluteFilePath(),
                                                      disc.volumeName, disc.identity})},
        {QStringLiteral("job"), JobToJson(kept)}};
    m_states = QStringList(job.items.size(), pending);
    write();
}

void TRunJournal::write() {
    if (m_path.isEmpty())
        return;
    QJsonObject run = m_run;
    run[QStringLiteral("states")] = QJsonArray::fromStringList(m_states);
    const QByteArray text = QJsonDocument(run).toJson(QJsonDocument::Compact);
    QDir().mkpath(m_folder);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        m_problem = m_path + QStringLiteral(": ") + file.errorString();
}

void TRunJournal::ended() {
    // Stopped by the program's leaving, the run is to be resumed; ended as asked, it is done.
    if (!m_driver.interrupted() && !m_path.isEmpty())
        QFile::remove(m_path);
    m_path.clear();
}

std::optional<InterruptedRun> FindInterruptedRun(const QString& folder) {
    if (folder.isEmpty())
        return std::nullopt;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("run-*.json")}, QDir::Files)) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject run = QJsonDocument::fromJson(file.readAll()).object();
        if (alive(qint64(run[QLatin1String("pid")].toDouble())))
            continue;
        const std::optional<ConversionJob> job =
            run[QLatin1String("format")].toInt() == journalFormat
                ? JobFromJson(run[QLatin1String("job")].toObject())
                : std::nullopt;
        const QJsonArray states = run[QLatin1String("states")].toArray();
        InterruptedRun interrupted{path, discOf(run[QLatin1String("disc")].toObject()), {}};
        if (job) {
            interrupted.job = *job;
            interrupted.job.items.clear();
            for (qsizetype i = 0; i < job->items.size(); ++i) {
                const QString s = states.at(i).toString();
                if (s == pending || s == running)
                    interrupted.job.items << job->items[i];
                if (s == running)
                    interrupted.unfinishedOutput =
                        UnfinishedOutputOf(OutputPath(*job, job->items[i])).path;
            }
        }
        if (interrupted.job.items.isEmpty()) { // done, or no journal of this program's
            QFile::remove(path);
            continue;
        }
        return interrupted;
    }
    return std::nullopt;
}

QString ResumeQuestion(const InterruptedRun& run) {
    const qsizetype n = run.job.items.size();
    return n == 1
               ? QStringLiteral("The last conversion was interrupted. Resume the remaining item?")
               : QStringLiteral("The last conversion was interrupted. Resume the %1 remaining "
                                "items?")
                     .arg(n);
}

void ForgetRun(const InterruptedRun& run) {
    QFile::remove(run.journalPath);
}

void DiscardRun(const InterruptedRun& run) {
    if (!run.unfinishedOutput.isEmpty())
        QFile::remove(run.unfinishedOutput);
    ForgetRun(run);
}

QString ResumeRefusal(const InterruptedRun& run, const QString& identity) {
    if (!identity.isEmpty() && identity == run.disc.identity)
        return {};
    const QString name = run.disc.volumeName.isEmpty() ? run.disc.location : run.disc.volumeName;
    return identity.isEmpty()
               ? QStringLiteral("The interrupted conversion read the disc \"%1\" at %2, which is "
                                "not there now.")
                     .arg(name, run.disc.location)
               : QStringLiteral("The disc at %1 is not \"%2\", which the interrupted conversion "
                                "was reading.")
                     .arg(run.disc.location, name);
}
