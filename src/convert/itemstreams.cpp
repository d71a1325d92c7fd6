#include "convert/itemstreams.h"

#include "convert/outputcheck.h"
#include "convert/subtitlefiles.h"
#include "dvd/vobsectors.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

namespace {

// The picture a subtitle is placed on: a DVD's subtitles are drawn on its full-size frame,
// whatever size its pictures are stored at.
QSize subtitleCanvas(const ConversionItem& item) {
    constexpr int width = 720, palHeight = 576, ntscHeight = 480;
    return QSize(width, item.frameRate == 25 ? palHeight : ntscHeight);
}

// "subtitle 2 (English)".
QString subtitleName(const ConversionItem& item, int index) {
    return QStringLiteral("subtitle %1 (%2)").arg(index + 1).arg(item.subtitles.value(index + 1));
}

// Sound track `index`'s title: "English AC3 5.1".
QString soundTitle(const ConversionItem& item, int index) {
    return SoundTrackTitle(item.audioTracks.value(index), item.source.AudioChannels.value(index));
}

} // namespace

void TagOwnSound(TranscodeStreams& streams, const ConversionItem& item) {
    const int chosen = item.encode.audioLanguageIndex;
    streams.language = LanguageTag(item.encode.audioLanguages.value(chosen));
    streams.title = item.audioTracks.value(chosen).isEmpty() ? QString() : soundTitle(item, chosen);
}

StreamPlan PlanStreams(const ConversionJob& job, const ConversionItem& item,
                       const QStringList& arguments) {
    StreamPlan plan;
    const QString fileType = job.outputExtension.mid(1).toUpper();
    const OutputExpectation kept = ExpectationFor(arguments, 0, job.outputExtension);
    const int chosenSound = item.encode.audioLanguageIndex;
    const QList<int>& soundIds = item.encode.audioStreamIds;
    if (job.audioTracks == AudioTracksChoice::All && kept.audio && soundIds.size() > 1) {
        if (HoldsSoundTracks(job.outputExtension)) {
            for (int k = 0; k < soundIds.size(); ++k)
                if (k != chosenSound && soundIds[k] >= 0)
                    plan.sounds << k;
        } else {
            plan.notes << QStringLiteral("%1 holds only one sound track: the chosen one was kept")
                              .arg(fileType);
        }
    }
    const int chosen = item.encode.subtitleIndex - 1;
    const int count = int(item.source.SubtitleStreamIds.size());
    if (!kept.video || (chosen < 0 && job.subtitles != SubtitlesChoice::AllTracks))
        return plan;
    if (job.subtitles == SubtitlesChoice::BurnIn) {
        plan.drawn = chosen < count ? chosen : -1;
        return plan;
    }
    if (!HoldsSubtitleTracks(job.outputExtension)) {
        plan.drawn = chosen < count ? chosen : -1;
        if (plan.drawn >= 0 || count > 0)
            plan.notes << QStringLiteral("%1 holds no subtitle tracks: %2")
                              .arg(fileType,
                                   plan.drawn >= 0
                                       ? QStringLiteral("the chosen subtitle was drawn into the "
                                                        "picture")
                                       : QStringLiteral("none was kept"));
        return plan;
    }
    if (chosen >= 0 && chosen < count) {
        plan.subtitles << chosen;
        plan.firstSubtitleShown = true;
    }
    if (job.subtitles == SubtitlesChoice::AllTracks)
        for (int k = 0; k < count; ++k)
            if (k != chosen)
                plan.subtitles << k;
    return plan;
}

QString SoundStreamPath(const QString& base, int id) {
    return base + QStringLiteral("-a%1.vob").arg(id);
}

QString SubtitleStreamBase(const QString& base, int id) {
    return base + QStringLiteral("-s%1").arg(id);
}

TItemStreamRead::TItemStreamRead(QObject* parent) : QObject(parent) {
    connect(&m_watcher, &QFutureWatcher<TitleStreams>::finished, this,
            [this] { emit done(m_watcher.result()); });
}

TItemStreamRead::~TItemStreamRead() {
    stop();
    m_watcher.waitForFinished();
}

void TItemStreamRead::stop() {
    if (m_stop)
        *m_stop = true;
}

void TItemStreamRead::start(const QString& disc, const ConversionItem& item, const StreamPlan& plan,
                            double from, double to, const QString& base) {
    TitleStreamRequest request{item.source.Cells, from, to, {}, {}};
    QStringList soundPaths;
    for (int k : plan.sounds) {
        request.audioIds << item.encode.audioStreamIds[k];
        soundPaths << SoundStreamPath(base, request.audioIds.last());
    }
    for (int k : plan.subtitles)
        request.subtitleIds << item.source.SubtitleStreamIds[k];
    if (plan.drawn >= 0)
        request.subtitleIds << item.source.SubtitleStreamIds[plan.drawn];
    m_stop = std::make_shared<std::atomic_bool>(false);
    // The worker owns everything it touches: the item may be gone before it ends.
    m_watcher.setFuture(QtConcurrent::run([disc, titleSet = item.source.TitleSet, request,
                                           soundPaths, stop = m_stop] {
        QString problem = titleSet < 1 ? QStringLiteral("the title's place on the disc is not "
                                                        "known")
                                       : QString();
        const std::unique_ptr<IVobSectors> vobs =
            problem.isEmpty() ? OpenVobSectors(disc, titleSet, &problem) : nullptr;
        if (!vobs) {
            TitleStreams failed;
            failed.problem = problem;
            return failed;
        }
        std::vector<std::unique_ptr<QFile>> files;
        QHash<int, QIODevice*> out;
        for (qsizetype k = 0; k < soundPaths.size(); ++k) {
            files.push_back(std::make_unique<QFile>(soundPaths[k]));
            if (!files.back()->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                TitleStreams failed;
                failed.problem = soundPaths[k] + QStringLiteral(": ") + files.back()->errorString();
                return failed;
            }
            out[request.audioIds[k]] = files.back().get();
        }
        TitleStreams read = ReadTitleStreams(*vobs, request, out, *stop);
        for (const auto& file : files)
            if (read.problem.isEmpty() && (!file->flush() || file->error() != QFile::NoError))
                read.problem = file->fileName() + QStringLiteral(": ") + file->errorString();
        return read;
    }));
}

StreamAssembly AssembleStreams(const ConversionItem& item, const StreamPlan& plan,
                               const TitleStreams& read, const EncoderMemory& memory,
                               double pictureStart, double cutFrom, double length,
                               const QString& base) {
    StreamAssembly a;
    TranscodeStreams& s = a.streams;
    if (read.unreadableSectors > 0)
        a.notes << QStringLiteral("%1 sectors of the disc could not be read for its sound "
                                  "tracks and subtitles")
                       .arg(read.unreadableSectors);
    for (int k : plan.sounds) {
        const int id = item.encode.audioStreamIds[k];
        if (!read.soundStarts.contains(id)) {
            a.notes << QStringLiteral("sound track %1 (%2) has no sound in the span and was left "
                                      "out")
                           .arg(k + 1)
                           .arg(item.audioTracks.value(k));
            continue;
        }
        s.sounds << ExtraSound{SoundStreamPath(base, id), read.soundStarts[id] - pictureStart,
                               LanguageTag(item.encode.audioLanguages.value(k)),
                               soundTitle(item, k)};
    }

    const QSize canvas = subtitleCanvas(item);
    const EncodedPicture picture = EncoderPicture(memory, item.encode.titleAspect);
    // A track's pictures begin at the span's start at the earliest: the transcoder drops what
    // comes before it. A drawn one showing then begins a second earlier, so the transcoder has
    // it before the span's first picture, which it would draw without it. A track's canvas
    // takes in the frame's bars, which a player spreads it over; a drawn one is scaled onto the
    // picture itself.
    const auto write = [&](int k, double from, bool framed) -> QString {
        const int id = item.source.SubtitleStreamIds[k];
        const QSize placed = framed ? FramedCanvas(canvas, picture.picture, picture.frame) : canvas;
        const int right = (placed.width() - canvas.width()) / 2;
        const int down = (placed.height() - canvas.height()) / 2;
        VobSubStream stream{
            {}, item.source.Palette, placed, item.source.SubtitleLanguages.value(k)};
        // Timed against the intermediate's picture, which begins at `pictureStart`.
        for (Subpicture p : SubpicturesInSpan(read.subpictures.value(id), from, cutFrom + length)) {
            p.at -= pictureStart;
            if (right != 0 || down != 0)
                p.unit = SubpictureMoved(p.unit, right, down);
            stream.pictures << p;
        }
        const QString path = SubtitleStreamBase(base, id);
        if (QString error; !WriteVobSub(path, stream, &error)) {
            a.error = subtitleName(item, k) + QStringLiteral(": ") + error;
            return {};
        }
        return path + QStringLiteral(".idx");
    };
    for (int k : plan.subtitles) {
        const QString index = write(k, cutFrom, true);
        if (index.isEmpty())
            return a;
        s.subtitles << SubtitleTrack{index, LanguageTag(item.source.SubtitleLanguages.value(k))};
    }
    s.firstSubtitleShown = plan.firstSubtitleShown;
    if (plan.drawn >= 0) {
        const QString index = write(plan.drawn, std::max(pictureStart, cutFrom - 1), false);
        if (index.isEmpty())
            return a;
        if (picture.picture.isValid())
            s.drawing =
                SubtitleDrawing{index, picture.picture,
                                QPoint((picture.frame.width() - picture.picture.width()) / 2,
                                       (picture.frame.height() - picture.picture.height()) / 2)};
        else // the frame kept as stored
            s.drawing = SubtitleDrawing{index, item.storedFrame, QPoint(0, 0)};
    }
    return a;
}
