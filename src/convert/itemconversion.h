#pragma once

#include "convert/commandlines.h"
#include "convert/conversionjob.h"
#include "convert/intermediatefiles.h"
#include "convert/itemprobe.h"
#include "convert/itemstreams.h"
#include "convert/outputnames.h"
#include "convert/outputreadback.h"
#include "convert/runprogress.h"
#include "convert/toolrunning.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

class IPrompts;
struct ProgramValues;

// "Error. Please re-install Kelvo Ripvale", when a tool cannot be started.
QString ReinstallMessage();

// The rate an item's frames are counted at: the film's once the route says film, else its
// title's own, else the disc's.
double ItemFrameRate(const ConversionJob& job, int index, const EncodeRoute& route);

// One item of a run, from the disc-open run to the read-back of its output: the probe, the
// encode pass into the intermediate file while the title's other sound tracks and subtitles
// are read from the disc beside it, the transcode pass into the output (with whole pictures
// both passes at once, the intermediate a pipe between them, the streams read before), each
// step started when the last has ended. The run's driver starts it and hears how it ended.
class TItemConversion : public QObject {
    Q_OBJECT
public:
    // What every item of a run shares.
    struct Run {
        IToolRunner& runner;
        IPrompts& prompts;
        const ProgramValues& values;
        TIntermediateFiles& files;
        TRunProgress& figures;
    };

    explicit TItemConversion(Run run, QObject* parent = nullptr);

    // Converts item `index` of `job` into `outputPath`.
    void start(const ConversionJob& job, int index, const QString& outputPath);
    // The running step ends with its tools (the driver ends those): `ended` follows, cancelled.
    void stop();
    // While the transcoder writes the output.
    bool writing() const { return m_phase == Phase::Transcode || m_phase == Phase::Stream; }
    // What a pass left under the output's name goes, unless it is the file as it was.
    void removeHalfWritten() const;

    // Tells an encoder that has sat at its span's end for `limitMs` to finish.
    void checkEncoderStall(int limitMs);
    // Each second: a probe that runs on past `limitSeconds` is ended.
    void checkProbe(int limitSeconds);
    void setOutputCheck(bool on) { m_checkOutputs = on; }
    // What the last item's output lacks that was asked for ("AVI holds only one sound track:
    // the chosen one was kept").
    const QStringList& notes() const { return m_notes; }

signals:
    void progressChanged();
    // The item ended: converted, or failed with `failure`; `cancelled` when Stop came first.
    void ended(const std::optional<ItemFailure>& failure, bool cancelled);
    // The encoder cannot be started: the run cannot go on.
    void encoderMissing();

private:
    // Stream: the encoder writes into a pipe that the transcoder reads, both running.
    // ReadStreams: the title's other streams are read before a streaming encode;
    // AwaitStreams: the encoder is done, and they are still being read.
    enum class Phase {
        None,
        DiscOpen,
        Probe,
        ReadStreams,
        Encode,
        AwaitStreams,
        Transcode,
        Stream,
        Verify
    };

    void startDiscOpen();
    void startProbe();
    void probed(const EncodeRoute& route);
    // The title second at which the intermediate's picture begins.
    double pictureStart() const;
    void startStreamRead();
    void streamsRead(const TitleStreams& read);
    void startEncode();
    void startTranscode();
    void streamWritten(int exitCode, bool crashed);
    void startVerify();
    void verified(const OutputVerdict& verdict);
    void finish();
    void fail(const QString& reason, IToolRunner::Slot slot);
    void fail(const QString& reason);
    void onChunk(IToolRunner::Slot slot, const QString& text, int index);
    void onFinished(IToolRunner::Slot slot, int exitCode, bool crashed);
    TRunProgress::Passes passes() const;
    double frameRate() const { return ItemFrameRate(*m_job, m_index, m_route); }
    const ConversionItem& item() const { return m_job->items[m_index]; }
    // The item's chapter marks into the work folder for the transcoder, where the output holds
    // them and the profile leaves them on; `marks` then names them. False when they cannot be
    // written.
    bool writeChapterMarks(const ToolCommand& options, const TranscodeCut& cut,
                           TranscodeMarks& marks, QString* error);

    Run m_run;
    TItemProbe m_probe;
    TItemStreamRead m_streamRead;
    StreamPlan m_plan;
    TitleStreams m_read;
    bool m_reading = false;       // the streams are being read
    bool m_finishPending = false; // the item ends once they are
    QStringList m_notes;
    TOutputReadBack m_readBack; // the finished output
    const ConversionJob* m_job = nullptr;
    int m_index = -1;
    QString m_outputPath;
    UnfinishedOutput m_unfinished; // where the transcoder writes it until it is whole
    Phase m_phase = Phase::None;
    bool m_stopped = false;
    EncodeRoute m_route;
    std::optional<ItemFailure> m_failure;
    bool m_encoderInterrupted = false;
    bool m_checkOutputs = true;
    QStringList m_transcoderArguments;
    int m_markCount = -1;            // the chapter marks the output is to hold; -1: none asked for
    std::array<QString, 2> m_causes; // per slot: the first system error its tool printed
    int m_soundTracks = 1;
    int m_subtitleTracks = 0;
};
