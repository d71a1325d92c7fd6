#pragma once

#include "convert/conversionjob.h"
#include "dvd/titlestreams.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// The title's streams an item's output takes beside the intermediate's own picture and sound:
// its other sound tracks and its subtitles, read from the disc while the encoder works.

// Which of the title's streams the output takes, and what its type could not hold.
struct StreamPlan {
    QList<int> sounds;    // the title's other tracks (indexes in its list), in the disc's order
    QList<int> subtitles; // subtitle streams as tracks (indexes from 0), the chosen one first
    bool firstSubtitleShown = false; // the first is the one the user chose
    int drawn = -1;                  // the subtitle drawn into the picture; -1: none
    QStringList notes;
    bool reads() const { return !sounds.isEmpty() || !subtitles.isEmpty() || drawn >= 0; }
};
// From the run's choices, the item's own and what the output type holds; `arguments` are the
// transcoder's ("-an" keeps no sound, "-vn" no picture to draw on).
StreamPlan PlanStreams(const ConversionJob& job, const ConversionItem& item,
                       const QStringList& arguments);

// Where the read streams go in the work folder: "temp-a128.vob", "temp-s32" (.idx/.sub).
QString SoundStreamPath(const QString& base, int id);
QString SubtitleStreamBase(const QString& base, int id);

// Reads the planned streams of an item from the disc on a worker thread; `done` follows on
// this thread, also after stop().
class TItemStreamRead : public QObject {
    Q_OBJECT
public:
    explicit TItemStreamRead(QObject* parent = nullptr);
    ~TItemStreamRead() override; // stops a read and waits for its end

    // Reads the span `from`–`to` (title seconds) of the item's title from `disc`; the sound
    // tracks go to their files under `base`.
    void start(const QString& disc, const ConversionItem& item, const StreamPlan& plan, double from,
               double to, const QString& base);
    void stop();
    bool running() const { return m_watcher.isRunning(); }

signals:
    void done(const TitleStreams& streams);

private:
    QFutureWatcher<TitleStreams> m_watcher;
    std::shared_ptr<std::atomic_bool> m_stop;
};

// The intermediate's own sound, the item's chosen track, named by its language and title.
void TagOwnSound(TranscodeStreams& streams, const ConversionItem& item);

// What the transcoder takes of the read streams for the item: the sound tracks timed against
// the intermediate, whose picture begins at title second `pictureStart`, and the subtitle
// pictures of the span from `cutFrom` (title seconds) for `length` seconds, written as VobSub
// files under `base`. Tracks with nothing in the span are left out with a note. False, with
// `error`, when a file cannot be written.
struct StreamAssembly {
    TranscodeStreams streams;
    QStringList notes;
    QString error;
};
StreamAssembly AssembleStreams(const ConversionItem& item, const StreamPlan& plan,
                               const TitleStreams& read, const EncoderMemory& memory,
                               double pictureStart, double cutFrom, double length,
                               const QString& base);
