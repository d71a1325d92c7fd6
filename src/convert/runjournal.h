#pragma once

#include "convert/conversiondriver.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// A batch the program did not live to finish can be resumed: while a run goes on, its job, the
// disc it reads and each item's state are kept in a journal in the user's state folder
// (run-<process id>.json), written whole and anew, atomically, as each item begins and ends.
// The journal goes when the run ends as asked (completed, or stopped by the user); a program
// that is killed, or that leaves in the middle of a run (closed, logged out, a termination
// signal), leaves it behind.

// The disc a run reads, as the user opened it.
struct JournalDisc {
    QString location;   // the folder or image the user opened
    QString volumeName; // as the disc says it, for naming it to the user
    QString identity;   // DiscIdentity
};
// The same disc in whatever drive, folder or image gives the same text: a digest of its own
// information file (VIDEO_TS.IFO, or its backup); empty when neither can be read.
QString DiscIdentity(const QString& discPath);

class TRunJournal : public QObject {
    Q_OBJECT
public:
    // Keeps the journals of `driver`'s runs in `folder`.
    TRunJournal(const QString& folder, TConversionDriver& driver, QObject* parent = nullptr);

    // A run of `job` on `disc` is about to begin.
    void begin(const ConversionJob& job, const JournalDisc& disc);
    // Why the journal could not be written, when it could not; the run goes on without it.
    QString problem() const { return m_problem; }

private:
    void write();
    void ended();

    QString m_folder;
    TConversionDriver& m_driver;
    QString m_path;
    QJsonObject m_run;
    QStringList m_states; // per item: pending, running, converted, failed, skipped
    int m_current = -1;
    QString m_problem;
};

// A run a journal tells of that no living program is running: the items it had left (the one it
// was converting among them), to be converted on the same disc.
struct InterruptedRun {
    QString journalPath;
    JournalDisc disc;
    ConversionJob job; // the items left only
    // Where the item it was converting was being written ("Title01.mp4.part"); empty when none.
    QString unfinishedOutput{};
};
// The first such run in `folder`; journals with nothing left are removed.
std::optional<InterruptedRun> FindInterruptedRun(const QString& folder);
// "The last conversion was interrupted. Resume the 3 remaining items?"
QString ResumeQuestion(const InterruptedRun& run);
// Forgets a run: its journal goes.
void ForgetRun(const InterruptedRun& run);
// Forgets a run the user will not resume: its journal goes, and what it left half-written, which
// no player could read and nothing would write over.
void DiscardRun(const InterruptedRun& run);
// Why `run` cannot be resumed on the disc now at its place (`identity` as DiscIdentity gives
// it there), naming the disc; empty when it is the same disc.
QString ResumeRefusal(const InterruptedRun& run, const QString& identity);
