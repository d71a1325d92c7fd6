#include "convert/itemconversion.h"

#include "convert/outputcheck.h"
#include "convert/outputnames.h"
#include "core/paths.h"
#include "core/producttexts.h"
#include "core/programvalues.h"
#include "core/timetext.h"
#include "platform/prompts.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QString productCaption() {
    return QString::fromLatin1(ProductTexts::ProductName);
}

} // namespace

QString ReinstallMessage() {
    return QStringLiteral("Error. Please re-install ") + productCaption();
}

double ItemFrameRate(const ConversionJob& job, int index, const EncodeRoute& route) {
    if (route.film || route.telecine)
        return FilmFrameRate;
    const double own = index >= 0 && index < job.items.size() ? job.items[index].frameRate : 0;
    return own > 0 ? own : job.frameRate;
}

TItemConversion::TItemConversion(Run run, QObject* parent)
    : QObject(parent), m_run(run), m_probe(run.runner, run.values) {
    connect(&m_probe, &TItemProbe::done, this, &TItemConversion::probed);
    connect(&m_run.runner, &IToolRunner::chunk, this, &TItemConversion::onChunk);
    connect(&m_run.runner, &IToolRunner::finished, this, &TItemConversion::onFinished);
    connect(&m_readBack, &TOutputReadBack::read, this, &TItemConversion::verified);
    connect(&m_streamRead, &TItemStreamRead::done, this, &TItemConversion::streamsRead);
}

void TItemConversion::start(const ConversionJob& job, int index, const QString& outputPath) {
    m_job = &job;
    m_index = index;
    m_outputPath = outputPath;
    m_unfinished = UnfinishedOutputOf(outputPath);
    m_stopped = false;
    m_route = {};
    m_failure.reset();
    m_plan = {};
    m_read = {};
    m_notes.clear();
    m_finishPending = false;
    m_causes = {};
    startDiscOpen();
}

void TItemConversion::stop() {
    m_stopped = true;
    if (m_phase == Phase::Probe)
        m_probe.stop(); // its end then ends the item
    if (m_phase == Phase::Verify)
        m_readBack.stop(); // likewise
    m_streamRead.stop();   // its end ends the item where nothing else runs
}

void TItemConversion::removeHalfWritten() const {
    if (!m_unfinished.path.isEmpty())
        QFile::remove(m_unfinished.path);
}

TRunProgress::Passes TItemConversion::passes() const {
    return m_phase == Phase::Encode      ? TRunProgress::Passes::Encode
           : m_phase == Phase::Transcode ? TRunProgress::Passes::Transcode
                                         : TRunProgress::Passes::Both;
}

void TItemConversion::finish() {
    if (m_reading) { // the reader writes into the work folder: it ends first
        m_streamRead.stop();
        m_phase = Phase::AwaitStreams;
        m_finishPending = true;
        return;
    }
    m_run.runner.terminate(IToolRunner::Encoder); // a streaming encoder nobody reads any more
    m_run.files.endPipeWriting();
    m_phase = Phase::None;
    emit ended(m_failure, m_stopped);
}

void TItemConversion::startDiscOpen() {
    const ConversionItem& item = this->item();
    m_phase = Phase::DiscOpen;
    m_run.runner.terminate(IToolRunner::Encoder);
    const ToolCommand open = DiscOpenCommand(item.encode.titleNumber, DrivePartOf(m_job->discPath));
    // Run in the work folder: the bare "temp.avi" it names must not land anywhere else.
    if (!m_run.runner.start(IToolRunner::Encoder, m_run.values.encoderPath, open.arguments(),
                            nullptr, m_job->workDir)) {
        m_run.prompts.inform(ReinstallMessage(), productCaption());
        startEncode(); // the encode pass is attempted all the same
    }
}

void TItemConversion::startProbe() {
    if (m_stopped) {
        finish();
        return;
    }
    m_phase = Phase::Probe;
    m_probe.start(item(), m_job->discPath, frameRate(), m_job->encoderMemory,
                  m_run.files.probePath());
}

void TItemConversion::probed(const EncodeRoute& route) {
    if (m_phase != Phase::Probe)
        return;
    m_route = route;
    if (!route.problem.isEmpty()) {
        fail(route.problem, IToolRunner::Encoder);
        finish();
        return;
    }
    if (m_route.film || m_route.telecine) { // its frames are counted at the film's rate
        m_run.figures.recount(RoundHalfEven(item().durationSeconds * frameRate()));
    }
    startStreamRead();
}

double TItemConversion::pictureStart() const {
    return m_route.landed() ? m_route.landedAt : TimeTextToSeconds(item().encode.startText);
}

void TItemConversion::startStreamRead() {
    if (m_stopped) {
        finish();
        return;
    }
    const ConversionItem& item = this->item();
    m_plan = PlanStreams(*m_job, item, m_job->transcoderOptions.arguments());
    // Drawn or carried by the transcoder, in the disc's colours; where the disc's streams are
    // not known the encoder draws it as before.
    const int chosen = item.encode.subtitleIndex - 1;
    m_route.subtitleApart = m_plan.drawn == chosen || m_plan.subtitles.contains(chosen);
    m_notes << m_plan.notes;
    if (!m_plan.reads()) {
        startEncode();
        return;
    }
    m_reading = true;
    const double start = TimeTextToSeconds(item.encode.startText);
    m_streamRead.start(m_job->discPath, item, m_plan, start, start + item.durationSeconds,
                       m_run.files.subtitleBase());
    // A streaming transcoder starts with the encoder, and needs the streams by then.
    if (m_job->encoderMemory.rawVideo)
        m_phase = Phase::ReadStreams;
    else
        startEncode();
}

void TItemConversion::streamsRead(const TitleStreams& read) {
    m_reading = false;
    m_read = read;
    if (m_finishPending) {
        m_finishPending = false;
        finish();
        return;
    }
    if (m_phase != Phase::ReadStreams && m_phase != Phase::AwaitStreams)
        return; // the encoder still works; the transcoder will find them
    if (m_stopped)
        finish();
    else if (m_phase == Phase::ReadStreams)
        startEncode();
    else
        startTranscode();
}

void TItemConversion::startEncode() {
    if (m_stopped) {
        finish();
        return;
    }
    const ConversionItem& item = this->item();
    QFile::remove(m_run.files.videoPath()); // what the last item left must not pass for this one's
    const bool streamed = m_job->encoderMemory.rawVideo;
    if (QString error; streamed && !m_run.files.makePipe(&error)) {
        fail(QStringLiteral("no pipe for the intermediate video: ") + error);
        finish();
        return;
    }
    const QFileInfo intermediate(m_run.files.videoPath());
    ToolCommand command = EncodePassCommand(item.encode, m_job->discPath, m_job->encoderOptionBlock,
                                            m_job->encoderMemory, m_route);
    command.add(
        EncoderOutputOption(WithTrailingSeparator(intermediate.path()), intermediate.fileName()));

    m_phase = streamed ? Phase::Stream : Phase::Encode;
    m_encoderInterrupted = false;
    m_run.figures.startEncoderRun();
    m_run.runner.terminate(IToolRunner::Transcoder);
    if (!m_run.runner.start(IToolRunner::Encoder, m_run.values.encoderPath, command.arguments())) {
        m_phase = Phase::None;
        m_run.files.endPipeWriting();
        emit encoderMissing();
        return;
    }
    m_run.figures.setHint(HintText(m_job->volumeName, item.outputName, m_job->outputExtension));
    emit progressChanged();
    if (streamed)
        startTranscode();
}

void TItemConversion::startTranscode() {
    const ConversionItem& item = this->item();
    const ToolCommand options = SettleDeinterlacing(m_job->transcoderOptions, m_route.interlaced);
    // The encoder began at the picture group where it landed: drop what lies before the start,
    // and keep the span's length whatever the encoder's end.
    TranscodeCut cut;
    if (m_route.landed())
        cut.skip =
            OnFrameGrid(std::max(0.0, TimeTextToSeconds(item.encode.startText) - m_route.landedAt),
                        frameRate());
    cut.length = item.durationSeconds;
    cut.soundLead = m_route.soundLead;
    AllowForOutputPriming(cut, options.arguments(), m_job->outputExtension,
                          m_job->encoderMemory.sampleRate);
    StreamAssembly streams;
    if (m_plan.reads()) {
        if (!m_read.problem.isEmpty()) {
            fail(QStringLiteral("the disc's sound tracks and subtitles could not be read: ") +
                 m_read.problem);
            finish();
            return;
        }
        streams =
            AssembleStreams(item, m_plan, m_read, m_job->encoderMemory, pictureStart(),
                            pictureStart() + cut.skip, cut.length, m_run.files.subtitleBase());
        if (!streams.error.isEmpty()) {
            fail(streams.error);
            finish();
            return;
        }
        m_notes << streams.notes;
    }
    // Players list the track by its language where the type keeps one.
    if (HoldsSoundTracks(m_job->outputExtension))
        TagOwnSound(streams.streams, item);
    m_soundTracks = 1 + int(streams.streams.sounds.size());
    m_subtitleTracks = int(streams.streams.subtitles.size());
    TranscodeMarks marks;
    if (QString error; !writeChapterMarks(options, cut, marks, &error)) {
        fail(QStringLiteral("the chapter marks could not be written: ") + error);
        finish();
        return;
    }
    // Written under an unfinished name, which a file a killed run left must not pass for.
    QFile::remove(m_unfinished.path);
    ToolCommand named = WithEncoderThreads(options, m_run.values.cores);
    if (!m_unfinished.format.isEmpty() && !options.arguments().contains(QLatin1String("-f")))
        named.add(QStringLiteral("-f")).add(m_unfinished.format);
    const ToolCommand command = TranscodeCommand(m_run.files.videoPath(), named, m_unfinished.path,
                                                 cut, marks, streams.streams);
    m_transcoderArguments = options.arguments();
    if (m_phase != Phase::Stream)
        m_phase = Phase::Transcode;
    m_run.figures.transcodeBegins();
    QString error;
    if (!m_run.runner.start(IToolRunner::Transcoder, m_run.values.transcoderPath,
                            command.arguments(), &error)) {
        m_run.prompts.inform(QStringLiteral("Error"), productCaption());
        fail(QStringLiteral("the transcoder could not be started: ") + error);
        finish();
        return;
    }
}

bool TItemConversion::writeChapterMarks(const ToolCommand& options, const TranscodeCut& cut,
                                        TranscodeMarks& marks, QString* error) {
    m_markCount = -1;
    if (!HoldsChapters(m_job->outputExtension) || !MarksLeftToProgram(options.arguments()))
        return true;
    const double start = TimeTextToSeconds(item().encode.startText);
    const QList<ChapterMark> inSpan =
        MarksInSpan(item().chapters, start, start + item().durationSeconds, frameRate());
    if (inSpan.isEmpty())
        return true;
    QFile file(m_run.files.chaptersPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(ChapterMetadata(inSpan, cut.skip, cut.length)) < 0 || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    marks = {file.fileName(), KeyFrameTimes(inSpan)};
    m_markCount = int(inSpan.size());
    return true;
}

void TItemConversion::onChunk(IToolRunner::Slot slot, const QString& text, int index) {
    if (m_phase == Phase::None)
        return;
    if (m_causes[slot].isEmpty()) // what the system told a tool, however much it said after
        m_causes[slot] = SystemCause(text);
    const double duration = item().durationSeconds;
    if ((m_phase == Phase::Encode || m_phase == Phase::Stream) && slot == IToolRunner::Encoder &&
        index >= 20) {
        m_run.figures.encoderSaid(text, passes(), duration, frameRate());
        emit progressChanged();
    } else if ((m_phase == Phase::Transcode || m_phase == Phase::Stream) &&
               slot == IToolRunner::Transcoder && index >= 2) {
        m_run.figures.transcoderSaid(text, passes(), duration, frameRate());
        emit progressChanged();
    }
}

void TItemConversion::onFinished(IToolRunner::Slot slot, int exitCode, bool crashed) {
    switch (m_phase) {
    case Phase::Probe: // the probe hears its own runs
        return;
    case Phase::DiscOpen: // the run before the probe, which heeds a cancel itself
        if (slot == IToolRunner::Encoder)
            startProbe();
        return;
    case Phase::ReadStreams:
    case Phase::AwaitStreams:
        return;
    case Phase::Encode: {
        if (slot != IToolRunner::Encoder)
            return;
        if (m_stopped) {
            finish();
            return;
        }
        // Told to finish, the encoder closes its file properly and reports the interruption.
        const QString failure =
            PassFailure(QStringLiteral("the encoder"), m_encoderInterrupted ? 0 : exitCode, crashed,
                        m_run.files.videoPath(), QStringLiteral("video"));
        if (!failure.isEmpty()) {
            fail(failure, IToolRunner::Encoder);
            finish();
            return;
        }
        // On a full disk the encoder ends as if it had written everything.
        if (const QString folder = QFileInfo(m_run.files.videoPath()).path(); FolderFull(folder)) {
            fail(QStringLiteral("the work folder %1 is full (No space left on device)").arg(folder),
                 IToolRunner::Encoder);
            finish();
            return;
        }
        if (m_reading) { // the transcoder needs the streams the disc is still giving
            m_phase = Phase::AwaitStreams;
            return;
        }
        startTranscode();
        return;
    }
    case Phase::Stream:
        if (slot == IToolRunner::Encoder) {
            streamWritten(exitCode, crashed);
            return;
        }
        // Nobody reads what the encoder may still write: it would wait on the pipe for ever.
        m_run.runner.terminate(IToolRunner::Encoder);
        if (m_failure) {         // the encoder failed: the item did,
            removeHalfWritten(); // as when the transcoder never ran
            finish();
            return;
        }
        [[fallthrough]];
    case Phase::Transcode: {
        if (slot != IToolRunner::Transcoder)
            return;
        if (!m_stopped) {
            const QString failure = PassFailure(QStringLiteral("the transcoder"), exitCode, crashed,
                                                m_unfinished.path, QStringLiteral("file"));
            if (failure.isEmpty()) {
                startVerify();
                return;
            }
            fail(failure, IToolRunner::Transcoder);
        }
        removeHalfWritten(); // no player could read what a stopped or failed pass left
        finish();
        return;
    }
    case Phase::Verify:
        return;
    case Phase::None:
        return;
    }
}

void TItemConversion::streamWritten(int exitCode, bool crashed) {
    if (m_stopped) // the transcoder's end ends the item
        return;
    const QString failure = PassFailure(QStringLiteral("the encoder"),
                                        m_encoderInterrupted ? 0 : exitCode, crashed, {}, {});
    if (!failure.isEmpty()) {
        fail(failure, IToolRunner::Encoder);
        m_run.runner.terminate(IToolRunner::Transcoder);
        return;
    }
    m_run.files.endPipeWriting();
}

void TItemConversion::startVerify() {
    // A tool may exit 0 and still leave a file that lost a stream or part of the span.
    m_phase = Phase::Verify;
    OutputExpectation expected =
        ExpectationFor(m_transcoderArguments, item().durationSeconds, m_job->outputExtension);
    expected.chapters = m_markCount;
    expected.soundTracks = expected.audio ? m_soundTracks : 0;
    expected.subtitleTracks = m_subtitleTracks;
    if (!m_readBack.start(m_checkOutputs ? m_run.values.probePath() : QString(), m_unfinished.path,
                          expected))
        verified({true, {}});
}

void TItemConversion::verified(const OutputVerdict& verdict) {
    if (m_phase != Phase::Verify)
        return;
    if (!m_stopped && !verdict.complete)
        fail(QStringLiteral("incomplete: ") + verdict.problem);
    // Only a whole output takes its name, and only then replaces a file of that name.
    if (!m_stopped && !m_failure &&
        ::rename(QFile::encodeName(m_unfinished.path).constData(),
                 QFile::encodeName(m_outputPath).constData()) != 0)
        fail(QStringLiteral("the output could not be named %1: %2")
                 .arg(QFileInfo(m_outputPath).fileName(),
                      QString::fromLocal8Bit(std::strerror(errno))));
    if (m_stopped || m_failure)
        removeHalfWritten();
    finish();
}

void TItemConversion::fail(const QString& reason, IToolRunner::Slot slot) {
    if (m_failure) // the first says why
        return;
    const QString output = m_run.runner.outputTail(slot);
    QString why = reason;
    // What the system told the tool says more than its exit status.
    const QString cause = m_causes[slot].isEmpty() ? SystemCause(output) : m_causes[slot];
    if (!cause.isEmpty() && !why.contains(cause))
        why += QStringLiteral(": %1 (%2)")
                   .arg(cause, QFileInfo(slot == IToolRunner::Transcoder ? m_unfinished.path
                                                                         : m_run.files.videoPath())
                                   .path());
    m_failure = ItemFailure{QFileInfo(m_outputPath).fileName(), why, output};
}

void TItemConversion::fail(const QString& reason) {
    if (!m_failure)
        m_failure = ItemFailure{QFileInfo(m_outputPath).fileName(), reason, QString()};
}

void TItemConversion::checkProbe(int limitSeconds) {
    if (m_phase == Phase::Probe)
        m_probe.tick(limitSeconds);
}

void TItemConversion::checkEncoderStall(int limitMs) {
    // Only a position this pass has reached counts: the last item's may be far along already.
    if ((m_phase != Phase::Encode && m_phase != Phase::Stream) || m_encoderInterrupted ||
        m_index < 0 || !m_run.runner.isRunning(IToolRunner::Encoder) ||
        m_run.figures.encoderStillMs().value_or(0) < limitMs)
        return;
    const double duration = item().durationSeconds;
    if (m_run.figures.encoderPosition() >= duration - TitleEndMarginSeconds) {
        m_encoderInterrupted = true;
        m_run.runner.interrupt(IToolRunner::Encoder);
    }
}
