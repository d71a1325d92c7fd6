/*
 * Drives TConversionDriver through whole conversion runs against a fake tool runner, a test clock
 * and fake prompts, then checks the outcome, the failures, the progress and the files left behind.
 * Each test scripts what the encoder, probe and transcoder runs print, write or do, using ToolPlay
 * values keyed by ToolRole. It then starts a run and either waits for the finished signal or steps
 * the clock to trigger the stall and probe limits. init builds a fresh driver, fresh temporary
 * folders and fresh progress recorders for every test, and cleanup destroys the driver before the
 * runner it uses.
 */
#include "convert/conversiondriver.h"
#include "convert/conversionitems.h"
#include "convert/outputnames.h"
#include "convert/runjournal.h"
#include "core/programvalues.h"
#include "core/timetext.h"
#include "support/fakes.h"
#include "support/faketoolrunner.h"
#include "support/testclock.h"
#include "support/testfiles.h"

#include "realconversion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Registers the outcome enum so that the finished signal's argument, as captured by QSignalSpy,
// can be read back with value<Outcome>().
Q_DECLARE_METATYPE(TConversionDriver::Outcome)

namespace {

// An encoder that reports its position over 25 chunks and leaves a temp.avi.
ToolPlay talkingEncoder(double duration) {
    // The play starts from writes(1000), so the intermediate file is non-empty. The 25 position
    // lines then run from 0 to the full duration: for 10 s, chunk i reports 10*i/24 s, so chunk 12
    // says 5.0 s and 120 frames, and chunk 24 says 10.0 s and 240 frames.
    ToolPlay p = writes(1000);
    for (int i = 0; i < 25; ++i)
        p.say << QString("Pos: %1s %2f (5%)\r").arg(duration * i / 24, 0, 'f', 1).arg(i * 10);
    return p;
}

// Two header chunks come first, one of them holding a bogus time=9999, followed by times of 1 s,
// then lastTime, then 0.5 s. The tests use this to expect that the headers are not parsed and that
// a time going backwards does not move progress back. The more list appends extra chunks after
// these.
ToolPlay talkingTranscoder(const QString& lastTime, const QStringList& more = {}) {
    ToolPlay p = writes(2000);
    p.say =
        QStringList{"header\n", "more header time=9999 ", "frame=1 time=00:00:01.00 bitrate=1\r",
                    "frame=2 time=" + lastTime + " bitrate=1\r", "frame=3 time=00:00:00.50 x\r"} +
        more;
    return p;
}

} // namespace

// Every test builds a job from item() and job(), scripts the fake tools, runs the driver and
// inspects its progress, failures and files. The temporary folders stand in for the program
// folder, the output folder and the work folder.
class TestDriver : public QObject {
    Q_OBJECT
private:
    // The program folder. ProgramValues::forProgramDir takes its path, and it is where the
    // intermediate falls back to when the work folder is gone.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<QTemporaryDir> m_work;
    ProgramValues m_values;
    FakePrompts m_prompts;
    std::unique_ptr<FakeToolRunner> m_runner;
    std::unique_ptr<TestClock> m_clock;
    // Takes the runner, prompts, values and clock by reference, so it has to be destroyed before
    // any of them.
    std::unique_ptr<TConversionDriver> m_driver;
    // m_currents, m_totals and m_frames record one entry per progressChanged emission. Tests
    // search them for values that were passed through during the run, not just the final ones.
    QList<int> m_currents;
    QList<int> m_totals;
    QStringList m_frames;

    void play(ToolRole role, ToolPlay p) { m_runner->play(role, std::move(p)); }
    // encoderRuns lists every run on the encoder slot (disc opening, probes and encode passes),
    // while encodePasses keeps only the runs whose role is Encode.
    QList<QStringList> encoderRuns() const { return m_runner->runsOf(IToolRunner::Encoder); }
    QList<QStringList> encodePasses() const { return m_runner->runsAs(ToolRole::Encode); }
    QList<QStringList> transcoderRuns() const { return m_runner->runsOf(IToolRunner::Transcoder); }

    // The end time is built from the whole seconds as two digits: 10 gives "00:00:10" and 5 gives
    // "00:00:05". This works for spans under 100 s, which is why filmInPartsOfAnItem sets its own
    // end time with SecondsToTimeText for its 120 s item.
    ConversionItem item(const QString& name, int title = 1, double duration = 10) {
        ConversionItem i;
        i.outputName = name;
        i.durationSeconds = duration;
        i.encode.titleNumber = title;
        i.encode.startText = "00:00:00";
        // Only the integer part of the duration is used here. The end time for a span of 98.2 is
        // therefore "00:00:98".
        i.encode.endText = QString("00:00:%1").arg(int(duration), 2, 10, QChar('0'));
        i.encode.audioLanguages = {"en"};
        return i;
    }
    // The folder paths end in a slash, and tests compare paths built by appending to them. The
    // disc path points at a VIDEO_TS folder under the output folder, which is never created, so
    // any reading of the real disc has to come from the fake runner.
    ConversionJob job(QList<ConversionItem> items) {
        ConversionJob j;
        j.items = items;
        j.outputDir = m_out->path() + "/";
        j.outputExtension = ".mp4";
        j.frameRate = 25;
        j.discPath = m_out->path() + "/VIDEO_TS/";
        j.workDir = m_work->path() + "/";
        j.encoderOptionBlock = EncoderOptionBlock({}, j.encoderMemory);
        j.transcoderOptions.add("-vcodec").add("libx264");
        return j;
    }
    // The spy is made before run() because finished may be emitted before run() returns; that is
    // also why wait() is only called when nothing has been caught yet.
    TConversionDriver::Outcome runToEnd(ConversionJob j) {
        QSignalSpy done(m_driver.get(), &TConversionDriver::finished);
        m_driver->run(std::move(j));
        if (done.isEmpty())
            done.wait(10000);
        // QVERIFY2 returns from the function it sits in, and runToEnd returns an Outcome, so the
        // check is placed inside a void lambda. When the check fails, the value returned below
        // only keeps the function well-formed; the failure has already been recorded.
        [&] { QVERIFY2(!done.isEmpty(), "the run did not end"); }();
        return done.isEmpty() ? TConversionDriver::Outcome::EncoderMissing
                              : done.first().first().value<TConversionDriver::Outcome>();
    }
    QString temp() const { return m_work->path() + "/temp.avi"; }

private slots:
    // A QTest slot run before each test function. Every test gets new folders, a new runner, a new
    // clock and a new driver, so scripted plays and recorded runs do not carry over from one test
    // to the next.
    void init() {
        m_program = std::make_unique<QTemporaryDir>();
        m_out = std::make_unique<QTemporaryDir>();
        m_work = std::make_unique<QTemporaryDir>();
        m_values = ProgramValues::forProgramDir(m_program->path());
        // Fixes the core count so that the transcoder arguments checked below do not depend on the
        // machine running the test.
        m_values.cores = 2;
        m_prompts = {};
        m_runner = std::make_unique<FakeToolRunner>();
        m_clock = std::make_unique<TestClock>();
        m_driver = std::make_unique<TConversionDriver>(*m_runner, m_prompts, m_values, *m_clock);
        m_driver->setOutputCheck(false); // the fake outputs are no media files
        m_currents.clear();
        m_totals.clear();
        m_frames.clear();
        // Reads the driver's progress on every emission, so values that are overwritten later in
        // the run can still be asserted.
        connect(m_driver.get(), &TConversionDriver::progressChanged, this, [this] {
            m_currents << m_driver->progress().current;
            m_totals << m_driver->progress().total;
            m_frames << m_driver->progress().framesText;
        });
    }
    void cleanup() {
        m_driver.reset(); // before the runner it listens to
    }

    // Two ten-second items: the first at the job's 25 pictures a second (250 frames), the second
    // at 29.97 (10 × 29.97 = 299.7, shown as 300). The final framesText is therefore "300 / 300".
    void convertsEveryItemInOrder() {
        play(ToolRole::Encode, talkingEncoder(10));
        // The transcoder's time runs past the span; the second item's title is NTSC.
        play(ToolRole::Transcode,
             talkingTranscoder("00:00:05.00", {"frame=4 time=00:00:12.00 x\r"}));
        ConversionItem ntsc = item("Title01-Chapter01", 1);
        ntsc.frameRate = 29.97;
        const auto outcome = runToEnd(job({item("Title01"), ntsc}));
        QCOMPARE(outcome, TConversionDriver::Outcome::Completed);
        QVERIFY(m_driver->failures().isEmpty());
        // The test expects Idle straight after finished, without calling anything else on the
        // driver.
        QCOMPARE(m_driver->state(), ConversionState::Idle); // the driver ends its run itself
        QVERIFY(QFile::exists(m_out->filePath("Title01.mp4")));
        QVERIFY(QFile::exists(m_out->filePath("Title01-Chapter01.mp4")));
        QVERIFY(!QFile::exists(temp())); // removed at the end
        QCOMPARE(m_driver->progress().current, 100);
        QCOMPARE(m_driver->progress().total, 100);
        QCOMPARE(m_driver->progress().framesText, QString("300 / 300"));
        QCOMPARE(m_driver->progress().remainingText, QString("00:00:00"));
        // Each recorded text looks like "done / total". The two sides are split on " / " and
        // compared as integers.
        for (const QString& f : std::as_const(m_frames)) // never past the item's total
            QVERIFY2(f.section(" / ", 0, 0).toInt() <= f.section(" / ", 1).toInt(), qPrintable(f));
        QVERIFY(m_frames.contains("250 / 250")); // the first item's own rate, 25 a second

        const QList<QStringList> encoder = encoderRuns();
        // A disc-open run, then probes before each encode pass.
        QCOMPARE(encoder[0].mid(0, 2), (QStringList{"dvd://1", "-dvd-device"}));
        QCOMPARE(encoder[0].mid(2, 1).size(), 1);
        QCOMPARE(encoder[0].mid(3), (QStringList{"-o", "temp.avi"}));
        // The run after the disc-open run is a probe, which is recognised by its -msglevel option.
        QVERIFY(encoder[1].contains("-msglevel"));
        const QList<QStringList> passes = encodePasses();
        QCOMPARE(passes.size(), 2);
        // Each encode pass writes to the work folder's temp.avi, passed as its last argument.
        QCOMPARE(passes[0].last(), temp());
        QVERIFY(passes[0].contains("-alang"));
        const QList<QStringList> transcoder = transcoderRuns();
        QCOMPARE(transcoder.size(), 2);
        // The MP3 coder's delay is taken off the intermediate's sound, which is named by its
        // language; the output is written under an unfinished name, its type given; x264 keeps
        // both cores busy.
        QCOMPARE(transcoder[0],
                 (QStringList{"-y", "-i", temp(), "-t", "10.000", "-vcodec", "libx264", "-threads",
                              "6", "-f", "mp4", "-af", "atrim=start=0.0230,asetpts=PTS-STARTPTS",
                              "-metadata:s:a:0", "language=eng", "-disposition:a:0", "default",
                              m_out->filePath("Title01.mp4.part")}));
        QVERIFY(!QFile::exists(m_out->filePath("Title01.mp4.part")));
        // The encode pass filled the first half, parsing from the 21st chunk; the transcoder's
        // time never went back and its first two chunks were not read.
        QVERIFY(m_currents.contains(50) || m_currents.contains(48));
        QVERIFY(m_currents.contains(75));
        QVERIFY(!m_currents.contains(99));
    }

    // Each row breaks one tool in one way. The reason column is the text that the first item's
    // failure reason must contain.
    void failingToolsFailTheirItemOnly_data() {
        QTest::addColumn<QString>("broken"); // which run goes wrong, and how
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("oldFile"); // an earlier output at the path, to be overwritten
        QTest::newRow("encoder exit status") << "encoder exit"
                                             << "exit status 3" << false;
        QTest::newRow("encoder crash") << "encoder crash"
                                       << "stopped unexpectedly" << false;
        QTest::newRow("encoder writes nothing") << "encoder silent"
                                                << "wrote no video" << false;
        QTest::newRow("transcoder exit status") << "transcoder exit"
                                                << "exit status 1" << false;
        QTest::newRow("output folder full, the earlier output kept")
            << "transcoder full"
            << "exit status 1: No space left on device (%1)" << true;
        QTest::newRow("transcoder empty output") << "transcoder empty"
                                                 << "wrote no file" << false;
        QTest::newRow("transcoder exits 0 leaving the old file") << "transcoder silent"
                                                                 << "wrote no file" << true;
    }
    void failingToolsFailTheirItemOnly() {
        QFETCH(QString, broken);
        QFETCH(QString, reason);
        QFETCH(bool, oldFile);
        // By default the encoder writes 10 and the transcoder 20, so every other row breaks
        // exactly one of them. The final else covers "transcoder silent", where the transcoder
        // exits 0 and writes nothing.
        ToolPlay encoder = writes(10), transcoder = writes(20);
        if (broken == "encoder exit")
            encoder = ToolPlay{.say = {"oops\n"}, .exitCode = 3};
        else if (broken == "encoder crash")
            encoder.crash = true;
        else if (broken == "encoder silent")
            encoder = ToolPlay();
        else if (broken == "transcoder exit")
            transcoder = ToolPlay{.say = {"Unknown encoder\n"}, .exitCode = 1};
        else if (broken == "transcoder empty")
            transcoder = writes(0);
        else if (broken == "transcoder full")
            transcoder =
                ToolPlay{.say = {"av_interleaved_write_frame(): No space left on device\n"},
                         .writes = 5,
                         .exitCode = 1};
        else
            transcoder = ToolPlay();
        play(ToolRole::Encode, encoder);
        play(ToolRole::Transcode, transcoder);
        // Both items are run with the same plays. Two failures in the result therefore show that
        // the first item's failure did not end the run.
        ConversionJob j = job({item("Title01"), item("Title02", 2)});
        // With earlier outputs in place, Overwrite is chosen so that no question is asked. The
        // test then checks that a failing transcode leaves the earlier file untouched.
        if (oldFile) {
            TestFiles::write(m_out->filePath("Title01.mp4"), "an earlier, good output");
            TestFiles::write(m_out->filePath("Title02.mp4"), "an earlier, good output");
            j.overwrite = OverwriteChoice::Overwrite;
        }
        QCOMPARE(runToEnd(j), TConversionDriver::Outcome::Completed);
        QCOMPARE(m_driver->failures().size(), 2); // the run went on to the second item
        QCOMPARE(m_driver->failures()[0].fileName, QString("Title01.mp4"));
        // Only the first failure is checked in detail. Its reason is printed if the check fails.
        QVERIFY2(m_driver->failures()[0].reason.contains(reason.arg(m_out->path())),
                 qPrintable(m_driver->failures()[0].reason));
        if (broken == "encoder exit")
            QCOMPARE(m_driver->failures()[0].toolOutput, QString("oops"));
        QCOMPARE(m_driver->progress().total, 100);
        // Its frame counter does not claim what was never written.
        QVERIFY(m_driver->progress().frames < m_driver->progress().framesTotal);
        QVERIFY(!QFile::exists(temp()));
        // A failed item leaves nothing, and an earlier output stays as it was.
        QCOMPARE(QDir(m_out->path()).entryList({"*.part"}, QDir::Files), QStringList());
        if (oldFile)
            QCOMPARE(TestFiles::read(m_out->filePath("Title01.mp4")),
                     QByteArray("an earlier, good output"));
    }

    // hanging names the role whose run never ends, and transcodeRuns is the number of transcoder
    // runs expected once the run has been stopped in that phase.
    void stopInEachPhase_data() {
        QTest::addColumn<int>("hanging"); // the role of the run that hangs
        QTest::addColumn<int>("transcodeRuns");
        QTest::newRow("disc-open run") << int(ToolRole::Open) << 0;
        QTest::newRow("encode pass") << int(ToolRole::Encode) << 0;
        QTest::newRow("transcode pass") << int(ToolRole::Transcode) << 1;
    }
    void stopInEachPhase() {
        QFETCH(int, hanging);
        QFETCH(int, transcodeRuns);
        play(ToolRole::Encode, writes(10));
        // All three rows hang on the given role, but the disc-open run is given -1 as the second
        // argument of hangs, while the other roles get 10.
        play(ToolRole(hanging),
             hangs({"working\n"}, ToolRole(hanging) == ToolRole::Open ? -1 : 10));
        QSignalSpy done(m_driver.get(), &TConversionDriver::finished);
        m_driver->run(job({item("Title01"), item("Title02", 2)}));
        // Waits until the most recently started run has the hanging role, so that stop() arrives
        // during that phase and not during an earlier one.
        QTRY_VERIFY(!m_runner->starts.isEmpty() &&
                    RoleOf(m_runner->starts.last().arguments, m_runner->starts.last().slot) ==
                        ToolRole(hanging));
        m_driver->stop();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().first().value<TConversionDriver::Outcome>(),
                 TConversionDriver::Outcome::Cancelled);
        QCOMPARE(m_driver->state(), ConversionState::Idle);
        // A stop produces exactly one notice, with this text and caption.
        QCOMPARE(m_prompts.notices.last().text, QString("The conversion is canceled."));
        QCOMPARE(m_prompts.notices.last().caption, QString("Cancel"));
        QVERIFY(!m_runner->isRunning(IToolRunner::Encoder));
        QVERIFY(!m_runner->isRunning(IToolRunner::Transcoder));
        QVERIFY(!QFile::exists(temp()));
        QVERIFY(!QFile::exists(m_out->filePath("Title01.mp4"))); // no half-written output
        QVERIFY(m_driver->progress().current < 100);             // cut off, not shown as done
        QCOMPARE(transcoderRuns().size(), transcodeRuns);
        // A second stop comes after the run has gone back to Idle. It must not add a notice, which
        // is why the count is still 1.
        m_driver->stop(); // only while converting: nothing more happens
        QCOMPARE(m_prompts.notices.size(), 1);
    }

    // With whole pictures the encoder writes into a pipe while the transcoder reads it: both
    // run at once, and whichever ends first must not leave the other waiting on the pipe.
    void streamedPassesRunTogether_data() {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("reason"); // empty: converted
        QTest::newRow("transcoder has its span first") << ""
                                                       << "";
        QTest::newRow("encoder fails") << "encoder"
                                       << "the encoder failed with exit status 3";
        QTest::newRow("transcoder fails") << "transcoder"
                                          << "exit status 1";
        QTest::newRow("stopped") << "stop"
                                 << "";
    }
    // The encode pass hangs in every row, so only the transcoder's end, a forced encoder end or a
    // stop can finish the item.
    void streamedPassesRunTogether() {
        QFETCH(QString, broken);
        QFETCH(QString, reason);
        play(ToolRole::Encode, hangs());
        // Each row scripts the transcoder differently: a failing row exits 1 and writes nothing, a
        // good row writes 20 and exits, and the other rows hang after writing 20.
        play(ToolRole::Transcode, broken == "transcoder" ? ToolPlay{.exitCode = 1}
                                  : broken.isEmpty()     ? writes(20)
                                                         : hangs({}, 20));
        if (broken == "encoder") // it fails once the transcoder has begun its file
            m_runner->onStart = [this](const FakeToolRunner::Start& s) {
                const ToolRole role = RoleOf(s.arguments, s.slot);
                if (role == ToolRole::Transcode) {
                    TestFiles::write(s.arguments.last(), "half a file");
                    m_runner->end(IToolRunner::Encoder, 3);
                } else if (role != ToolRole::Encode) {
                    m_runner->end(s.slot);
                }
            };
        ConversionJob j = job({item("Title01")});
        // Prefs::IntermediateHigh selects the whole-picture intermediate, and in that mode
        // temp.avi becomes a pipe that both tools share.
        j.encoderOptionBlock = EncoderOptionBlock({}, j.encoderMemory, Prefs::IntermediateHigh);
        QSignalSpy done(m_driver.get(), &TConversionDriver::finished);
        m_driver->run(j);
        if (broken == "stop") {
            QTRY_VERIFY(m_runner->isRunning(IToolRunner::Transcoder));
            QVERIFY(m_runner->isRunning(IToolRunner::Encoder));
            // While both tools are running, temp.avi must be a FIFO and not a regular file.
            struct stat pipe {};
            QVERIFY(::stat(QFile::encodeName(temp()).constData(), &pipe) == 0 &&
                    S_ISFIFO(pipe.st_mode));
            m_driver->stop();
        }
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().first().value<TConversionDriver::Outcome>(),
                 broken == "stop" ? TConversionDriver::Outcome::Cancelled
                                  : TConversionDriver::Outcome::Completed);
        QCOMPARE(m_driver->failures().size(), reason.isEmpty() ? 0 : 1);
        if (!reason.isEmpty())
            QVERIFY2(m_driver->failures()[0].reason.contains(reason),
                     qPrintable(m_driver->failures()[0].reason));
        QVERIFY(!m_runner->isRunning(IToolRunner::Encoder));
        QVERIFY(!m_runner->isRunning(IToolRunner::Transcoder));
        QVERIFY(!QFile::exists(temp()));
        // Only a converted item leaves an output; the others leave no half-written one.
        QCOMPARE(QFile::exists(m_out->filePath("Title01.mp4")), broken.isEmpty());
        // In every row exactly one transcoder run takes place, because the item is never retried.
        QCOMPARE(transcoderRuns().size(), 1);
    }

    // The title's other tracks and its subtitle are read from the disc while the encoder works
    // (before it, when the pictures are streamed) and reach the transcoder as files of their
    // own; a stop or an unreadable disc ends the item cleanly, and nothing of them stays in the
    // work folder.
    void streamsReadBesideTheEncoder_data() {
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("stop");      // while the encoder runs
        QTest::addColumn<QString>("reason"); // empty: converted
        QTest::newRow("converted") << false << true << false << "";
        QTest::newRow("converted, streamed") << true << true << false << "";
        QTest::newRow("stopped") << false << true << true << "";
        QTest::newRow("the disc's VOBs unreadable")
            << false << false << false << "the disc's sound tracks and subtitles could not be read";
    }
    void streamsReadBesideTheEncoder() {
        QFETCH(bool, streamed);
        QFETCH(bool, readable);
        QFETCH(bool, stop);
        QFETCH(QString, reason);
        // This test needs a real sample disc, whose location comes from an environment variable.
        // It is skipped when that disc has no VIDEO_TS folder.
        const QString disc = qEnvironmentVariable("RIPVALE_SAMPLE_DVD");
        if (!QDir(disc + "/VIDEO_TS").exists())
            QSKIP("The sample disc has not been made (build the sample_dvd target).");
        OpenedDisc opened(disc);
        // Chooses subtitle 1 for the only item on the disc, so that subtitles become part of the
        // job.
        opened.tree.writeChoice(opened.only(1, 0), TTaskTree::Choice::Subtitle, 1);
        ConversionJob j = job(ConversionItemsOf(opened.tree));
        // When the disc is not readable, the job points at a folder under the output folder that
        // was never created.
        j.discPath = readable ? ToolDiscPath(opened.info) : m_out->path() + "/none/";
        j.outputExtension = ".mkv";
        j.audioTracks = AudioTracksChoice::All;
        j.subtitles = SubtitlesChoice::Track;
        if (streamed)
            j.encoderOptionBlock = EncoderOptionBlock({}, j.encoderMemory, Prefs::IntermediateHigh);
        // The encoder hangs when the row stops or streams, and otherwise writes 10 and ends. Its
        // second hangs argument is -1 when streamed and 10 otherwise.
        play(ToolRole::Encode, stop || streamed ? hangs({}, streamed ? -1 : 10) : writes(10));
        play(ToolRole::Transcode, writes(20));
        QStringList missing; // what the transcoder is given that is not there when it starts
        // Records every .vob or .idx argument of the transcoder that does not exist yet when it
        // starts. perform() then still carries out the scripted play.
        m_runner->onStart = [&](const FakeToolRunner::Start& s) {
            if (RoleOf(s.arguments, s.slot) == ToolRole::Transcode)
                for (const QString& a : s.arguments)
                    if ((a.endsWith(".vob") || a.endsWith(".idx")) && !QFile::exists(a))
                        missing << a;
            m_runner->perform(s);
        };
        QSignalSpy done(m_driver.get(), &TConversionDriver::finished);
        m_driver->run(j);
        if (stop) {
            // Stops only once an encode pass has started, not during the disc-open run or the
            // probes.
            QTRY_VERIFY(m_runner->isRunning(IToolRunner::Encoder) && !encodePasses().isEmpty());
            m_driver->stop();
        }
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().first().value<TConversionDriver::Outcome>(),
                 stop ? TConversionDriver::Outcome::Cancelled
                      : TConversionDriver::Outcome::Completed);
        QCOMPARE(m_driver->failures().size(), reason.isEmpty() ? 0 : 1);
        if (!reason.isEmpty())
            QVERIFY2(m_driver->failures()[0].reason.startsWith(reason),
                     qPrintable(m_driver->failures()[0].reason));
        QCOMPARE(missing, QStringList());
        if (reason.isEmpty() && !stop) {
            // The German track beside the chosen English one, and the English subtitle (after
            // the chapter marks, input 1).
            const QString transcode = transcoderRuns().last().join(' ');
            // The joined arguments must include the extra track's .vob and the subtitle's .idx.
            // They must also map input 2's audio and input 3's subtitles and tag the added track
            // as German.
            QVERIFY2(transcode.contains("-a129.vob") && transcode.contains("-s32.idx") &&
                         transcode.contains("-map 2:a") && transcode.contains("-map 3:s") &&
                         transcode.contains("language=ger"),
                     qPrintable(transcode));
            // Subtitles go through a separate file, so the encode pass is expected to have -nosub.
            QVERIFY(encodePasses().last().contains("-nosub"));
        }
        // No temporary files, whether the video intermediate or the extracted streams, may be left
        // in the work folder in any row.
        QCOMPARE(QDir(m_work->path()).entryList({"temp*"}, QDir::Files), QStringList());
    }

    void existingOutput_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("transcodes");
        QTest::addColumn<int>("questions");
        // Answering no skips Title01, leaving only Title02's transcode. Answering yes transcodes
        // both items after one question. Overwrite and Rename never ask.
        QTest::newRow("ask, no skips") << int(OverwriteChoice::Ask) << QList<bool>{false} << 1 << 1;
        QTest::newRow("ask, yes converts")
            << int(OverwriteChoice::Ask) << QList<bool>{true} << 2 << 1;
        QTest::newRow("overwrite") << int(OverwriteChoice::Overwrite) << QList<bool>{} << 2 << 0;
        QTest::newRow("rename") << int(OverwriteChoice::Rename) << QList<bool>{} << 2 << 0;
    }
    void existingOutput() {
        QFETCH(int, choice);
        QFETCH(QList<bool>, answers);
        QFETCH(int, transcodes);
        QFETCH(int, questions);
        play(ToolRole::Encode, writes(10));
        play(ToolRole::Transcode, writes(20));
        // Only Title01 has an earlier output, so at most one question is asked.
        TestFiles::write(m_out->filePath("Title01.mp4"), "old");
        m_prompts.answers = answers;
        ConversionJob j = job({item("Title01"), item("Title02", 2)});
        j.overwrite = OverwriteChoice(choice);
        QCOMPARE(runToEnd(j), TConversionDriver::Outcome::Completed);
        QCOMPARE(transcoderRuns().size(), transcodes);
        QCOMPARE(m_prompts.questions.size(), questions);
        if (questions)
            QCOMPARE(m_prompts.questions[0].caption, QString("Output File Exists"));
        QCOMPARE(m_driver->skipped(),
                 transcodes == 1 ? QStringList{"Title01.mp4"} : QStringList{}); // named, not done
        const QByteArray old = TestFiles::read(m_out->filePath("Title01.mp4"));
        if (choice == int(OverwriteChoice::Rename)) {
            QCOMPARE(old, QByteArray("old"));
            QCOMPARE(QDir(m_out->path()).entryList({"Title01-*.mp4"}).size(), 1);
        } else {
            // After an overwrite the file holds the transcoder's 20 bytes. After a skip it still
            // holds the 3 bytes of "old".
            QCOMPARE(old.size(), transcodes == 2 ? 20 : 3);
        }
    }

    // When the encoder cannot be found, the run stops before any item reaches a transcoder, and
    // the outcome is EncoderMissing rather than Completed.
    void missingEncoderEndsTheRun() {
        m_runner->missing[IToolRunner::Encoder] = true;
        QCOMPARE(runToEnd(job({item("Title01"), item("Title02")})),
                 TConversionDriver::Outcome::EncoderMissing);
        QCOMPARE(m_prompts.notices.last().text, QString("Error. Please re-install Kelvo Ripvale"));
        QVERIFY(transcoderRuns().isEmpty());
    }

    // A missing transcoder, unlike a missing encoder, only fails the item. The run still reports
    // Completed, after a notice with the text "Error".
    void missingTranscoderFailsItems() {
        play(ToolRole::Encode, writes(10));
        m_runner->missing[IToolRunner::Transcoder] = true;
        QCOMPARE(runToEnd(job({item("Title01")})), TConversionDriver::Outcome::Completed);
        QCOMPARE(m_prompts.notices.first().text, QString("Error"));
        QCOMPARE(m_driver->failures().size(), 1);
    }

    void vanishedWorkFolderFallsBackToProgramFolder() {
        play(ToolRole::Encode, writes(10));
        play(ToolRole::Transcode, writes(20));
        ConversionJob j = job({item("Title01")});
        // A work folder that does not exist makes the encode pass write its intermediate in the
        // program folder. That intermediate is removed afterwards as well.
        j.workDir = m_work->path() + "/gone/";
        QCOMPARE(runToEnd(j), TConversionDriver::Outcome::Completed);
        QCOMPARE(encodePasses().value(0).last(), m_values.programDir + "temp.avi");
        QVERIFY(!QFile::exists(m_values.programDir + "temp.avi"));
    }

    void encoderStuckAtTheEndIsToldToFinish() {
        // Past its header, stuck at the end of the title on a position it cannot pass.
        ToolPlay stuck = hangs(QStringList(22, "header line\n"), 10);
        stuck.say << "Pos:   9.9s  300f (99%)\r";
        play(ToolRole::Encode, stuck);
        play(ToolRole::Transcode, writes(20));
        // The interrupted run is expected to exit with code 2. The checks below expect the item to
        // convert anyway, without a failure.
        m_runner->interruptExitCode = 2; // it closes its file and says it was interrupted
        // The stall limit is 1500 ms of test-clock time. After 1000 ms nothing happens, and after
        // 2000 ms the encoder is interrupted once.
        m_driver->setEncoderStallLimit(1500);
        QSignalSpy done(m_driver.get(), &TConversionDriver::finished);
        m_driver->run(job({item("Title01")}));
        // The encode pass covers half of the item's 250 frames, 125. At 9.9 s of 10 s that gives
        // 125 × 0.99 = 123.75, shown as 124.
        QTRY_COMPARE(m_frames.last(), QString("124 / 250")); // 9.9 s of 10, the first half
        m_clock->advance(1000);
        QCOMPARE(m_runner->interrupted, 0);
        m_clock->advance(1000);
        QCOMPARE(m_runner->interrupted, 1);
        QVERIFY(done.wait(10000));
        QVERIFY2(m_driver->failures().isEmpty(), qPrintable(m_driver->failures().value(0).reason));
        QCOMPARE(transcoderRuns().size(), 1);
        QVERIFY(QFile::exists(m_out->filePath("Title01.mp4")));
    }

    // Neither a slow start, nor a position the last item reached, is taken for a stall.
    void stallGuardJudgesThisPassOnly_data() {
        QTest::addColumn<bool>("secondItem");
        QTest::newRow("slow start") << false;
        QTest::newRow("last item's end carried over") << true;
    }
    void stallGuardJudgesThisPassOnly() {
        QFETCH(bool, secondItem);
        // A position is read from the 21st chunk on.
        ToolPlay slow =
            hangs(secondItem ? QStringList() : QStringList(20, "header\n") << "Pos: 0.5s\r", 10);
        if (secondItem)
            m_runner->plays[ToolRole::Encode] = {talkingEncoder(10), slow};
        else
            play(ToolRole::Encode, slow);
        play(ToolRole::Transcode, writes(20));
        m_driver->setEncoderStallLimit(500);
        QSignalSpy done(m_driver.get(), &TConversionDriver::finished);
        m_driver->run(secondItem ? job({item("Title01"), item("Title02", 2, 5)})
                                 : job({item("Title01")}));
        QTRY_COMPARE(encodePasses().size(), secondItem ? 2 : 1);
        QTRY_VERIFY(m_runner->isRunning(IToolRunner::Encoder));
        // 3000 ms is six times the 500 ms limit. No interrupt may be issued, because no position
        // was reported during this pass.
        m_clock->advance(3000);
        QCOMPARE(m_runner->interrupted, 0);
        // Ends the hanging encoder by hand so that the run can finish.
        m_runner->end(IToolRunner::Encoder);
        QVERIFY(done.wait(10000));
        QVERIFY(m_driver->failures().isEmpty());
    }

    // rate is the item's frame rate and decoder is an extra line the probe prints. seek is the
    // expected -ss of the encode pass, film says whether it is written at the film rate, and cut
    // is the transcoder's -ss.
    void seekLandingDecidesTheCut_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("decoder"); // what the probe's decoder says
        QTest::addColumn<QString>("seek");
        QTest::addColumn<bool>("film");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("cut"); // on the intermediate's picture grid
        // The PAL row seeks 60 − 1.5 = 58.5 s. Its cut is 0.52 s, which is 13 pictures at 25 a
        // second.
        QTest::newRow("PAL") << 25.0 << ""
                             << "58.500" << false << "250 / 250"
                             << "0.520";
        // NTSC is sought in the encoder's nominal seconds; film is written at its own rate.
        QTest::newRow("NTSC video") << 29.97 << ""
                                    << "58.442" << false << "300 / 300"
                                    << "0.534";
        // At 24000/1001 pictures a second, 0.52 s is 12.47 pictures, taken as 12, which is 0.500
        // s. The item then has 10 × 23.976 = 239.76 frames, shown as 240.
        QTest::newRow("NTSC film")
            << 29.97
            << "demux_mpg: 24000/1001fps progressive NTSC content detected, switching framerate.\n"
            << "58.442" << true << "240 / 240"
            << "0.500";
    }
    void seekLandingDecidesTheCut() {
        QFETCH(double, rate);
        QFETCH(QString, decoder);
        // Sent 1.5 s early, the encoder reports landing 0.52 s before the start, with the
        // sound 0.3 s earlier still.
        play(ToolRole::Probe,
             ToolPlay{.say = {"DEMUX: Append packet to d_video, len=1  pts=0.133  pos=13\n"
                              "DEMUX: Append packet to d_video, len=1  pts=59.613  pos=9\n"
                              "DEMUX: Append packet to d_audio, len=1  pts=59.313  pos=10\n" +
                              decoder}});
        play(ToolRole::Encode, writes(10));
        play(ToolRole::Transcode, writes(20));
        ConversionItem i = item("Title01");
        i.frameRate = rate;
        i.encode.startText = "00:01:00";
        i.encode.endText = "00:01:10";
        QCOMPARE(runToEnd(job({i})), TConversionDriver::Outcome::Completed);
        QCOMPARE(encodePasses().size(), 1);
        const QStringList encode = encodePasses()[0];
        QTEST(encode.value(encode.indexOf("-ss") + 1), "seek");
        // The sound dropped at the start (its lead and the MP3 coder's delay) is encoded on.
        QCOMPARE(encode.mid(encode.indexOf("-endpos"), 2), (QStringList{"-endpos", "10.843"}));
        QTEST(encode.contains("-ofps") && encode.contains("24000/1001"), "film");
        const QStringList transcode = transcoderRuns().value(0);
        QTEST(transcode.value(transcode.indexOf("-ss") + 1), "cut");
        // The 0.3 s by which the sound leads, plus the 0.023 s coder delay, gives 0.3230.
        QVERIFY(transcode.contains("atrim=start=0.3230,asetpts=PTS-STARTPTS"));
        QTEST(m_driver->progress().framesText, "frames");
    }

    // An item is probed at a quarter, half and three quarters in as well: film found in some
    // parts only is written at the film's rate, the video's surplus pictures dropped. A few
    // seconds are probed at their start only.
    void filmInPartsOfAnItem_data() {
        // The film list gives each probe's verdict and also sets how many probe plays are
        // scripted. The 20 s row probes four times and the 5 s row only once.
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QList<bool>>("film"); // each probe's verdict, the start's first
        QTest::addColumn<bool>("atFilmRate");
        QTest::addColumn<bool>("everyFrame"); // -noskip
        QTest::newRow("video throughout")
            << 120 << QList<bool>{false, false, false, false} << false << true;
        QTest::newRow("film throughout")
            << 120 << QList<bool>{true, true, true, true} << true << true;
        // A mix of film and video in one item must still be written at the film rate, but without
        // -noskip, because surplus pictures are dropped.
        QTest::newRow("film after video")
            << 120 << QList<bool>{false, false, true, true} << true << false;
        QTest::newRow("video after film")
            << 120 << QList<bool>{true, true, false, false} << true << false;
        QTest::newRow("film after video, 20 s")
            << 20 << QList<bool>{false, false, false, true} << true << false;
        QTest::newRow("film, 5 s") << 5 << QList<bool>{true} << true << true;
    }
    void filmInPartsOfAnItem() {
        QFETCH(int, seconds);
        QFETCH(QList<bool>, film);
        const QString opened = "DEMUX: Append packet to d_video, len=1  pts=0.133  pos=13\n";
        // Every probe first reports the opening time stamp; the film line is added only to probes
        // marked as film.
        for (const bool f : film)
            m_runner->plays[ToolRole::Probe] << ToolPlay{
                .say = {opened + (f ? "demux_mpg: 24000/1001fps progressive NTSC content "
                                      "detected, switching framerate.\n"
                                    : "")}};
        play(ToolRole::Encode, writes(10));
        play(ToolRole::Transcode, writes(20));
        ConversionItem i = item("Title01");
        i.frameRate = 29.97;
        i.encode.endText = SecondsToTimeText(seconds);
        i.durationSeconds = seconds;
        QCOMPARE(runToEnd(job({i})), TConversionDriver::Outcome::Completed);
        // The number of probe runs must equal the number of scripted verdicts: four for the 120 s
        // and 20 s items, one for the 5 s item.
        QCOMPARE(m_runner->runsAs(ToolRole::Probe).size(), film.size());
        const QStringList encode = encodePasses().value(0);
        QTEST(encode.contains("24000/1001"), "atFilmRate");
        QTEST(encode.contains("-noskip"), "everyFrame");
    }

    // On some damaged discs the encoder's seek never ends. A probe that runs past its limit is
    // ended: at the item's start the item fails, and the run goes on; further in, the item is
    // judged by the points probed so far.
    void aProbeThatNeverEndsIsEnded_data() {
        QTest::addColumn<int>("hangingProbe"); // 0: the start's
        QTest::addColumn<int>("probes");
        QTest::addColumn<int>("encodePasses");
        // When the start's probe hangs, the first item fails, and the second item's single start
        // probe makes two probes and one encode pass. When the second probe hangs, the first item
        // is encoded from its first probe, and the second item adds a third probe and a second
        // encode pass.
        QTest::newRow("at the start") << 0 << 2 << 1;
        QTest::newRow("further in") << 1 << 3 << 2;
    }
    void aProbeThatNeverEndsIsEnded() {
        QFETCH(int, hangingProbe);
        const ToolPlay answers{
            .say = {"DEMUX: Append packet to d_video, len=1  pts=0.133  pos=13\n"}};
        QList<ToolPlay>& probes = m_runner->plays[ToolRole::Probe];
        // hangingProbe answering probes come first, followed by the hanging one and then a single
        // answer for the second item's start.
        probes = QList<ToolPlay>(hangingProbe, answers) << hangs() << answers;
        play(ToolRole::Encode, writes(10));
        play(ToolRole::Transcode, writes(20));
        // With the limit set to 2, the probe is still running after 2000 ms of test-clock time and
        // has been ended after 3000 ms.
        m_driver->setProbeLimit(2);
        QSignalSpy done(m_driver.get(), &TConversionDriver::finished);
        m_driver->run(job({item("Title01", 1, 20), item("Title02", 2, 5)}));
        QTRY_COMPARE(m_runner->runsAs(ToolRole::Probe).size(), hangingProbe + 1);
        m_clock->advance(2000);
        // Probes run on the encoder slot, so a running encoder here means that the hanging probe
        // has not been ended yet.
        QVERIFY(m_runner->isRunning(IToolRunner::Encoder)); // within its limit
        m_clock->advance(1000);
        QVERIFY(done.wait(10000));
        QTEST(int(m_runner->runsAs(ToolRole::Probe).size()), "probes");
        QTEST(int(encodePasses().size()), "encodePasses");
        const QList<ItemFailure> failures = m_driver->failures();
        QCOMPARE(failures.size(), hangingProbe == 0 ? 1 : 0);
        if (!failures.isEmpty())
            QVERIFY2(failures[0].reason.contains("could not reach the item's start"),
                     qPrintable(failures[0].reason));
    }

    // A run killed in the middle of an item that the user will not resume leaves no half-written
    // output behind: nothing would ever write over it.
    void aDiscardedRunTakesItsHalfWrittenOutput() {
        QTemporaryDir state;
        // The journal is connected to the driver, and begin() records the job and the disc before
        // the run starts.
        TRunJournal journal(state.path(), *m_driver);
        play(ToolRole::Encode, hangs());
        const ConversionJob j = job({item("Title01"), item("Title02", 2)});
        journal.begin(j, JournalDisc{m_out->path(), "DISC", "id"});
        m_driver->run(j);
        QTRY_COMPARE(encodePasses().size(), 1);
        // The journal as the program leaves it when killed now (its own counts as no one's).
        const QString part = UnfinishedOutputOf(OutputPath(j, j.items[0])).path;
        TestFiles::write(part, "half an output");
        // A ".part" of an item the journal does not name as unfinished. DiscardRun has to leave it
        // in place.
        TestFiles::write(m_out->filePath("Title02.mp4.part"), "not this run's");
        const std::optional<InterruptedRun> run = FindInterruptedRun(state.path());
        QVERIFY(run);
        QCOMPARE(run->unfinishedOutput, part);
        // Discarding must delete both the unfinished output and the journal file.
        DiscardRun(*run);
        QVERIFY(!QFile::exists(part));
        QVERIFY(!QFile::exists(run->journalPath));
        QVERIFY(QFile::exists(m_out->filePath("Title02.mp4.part")));
        // Stops the encode pass, which is still hanging, so that the driver ends without a running
        // tool.
        m_driver->stop();
    }

    void twoRunsNeverShareTheIntermediate() {
        // Two TIntermediateFiles settled in one folder must pick different video paths. The first
        // one takes temp.avi.
        TIntermediateFiles first, second;
        first.settle(m_work->path());
        second.settle(m_work->path());
        QCOMPARE(first.videoPath(), temp());
        QVERIFY(second.videoPath() != first.videoPath());
        TestFiles::write(second.videoPath(), "x");
        // Releasing the first must not delete the file of the second.
        first.release();
        QVERIFY(QFile::exists(second.videoPath())); // the other run's file is not touched
        TIntermediateFiles third;
        third.settle(m_work->path());
        // Once released, temp.avi can be handed out again, here to the third.
        QCOMPARE(third.videoPath(), temp()); // free again
    }

    // sources are ffmpeg inputs used to build a real file, and options are the transcoder options
    // of the profile. span is the item's length, problem the exact expected failure reason, and
    // type the output extension.
    void outputsAreReadBack_data() {
        QTest::addColumn<QString>("sources"); // ffmpeg inputs for the fake transcoder's output
        QTest::addColumn<QString>("options"); // the profile's transcoder options
        QTest::addColumn<double>("span");
        QTest::addColumn<QString>("problem"); // empty: complete
        QTest::addColumn<QString>("type");
        const QString video = "-f lavfi -i testsrc=size=160x120:rate=10:duration=%1";
        const QString audio = "-f lavfi -i sine=duration=%1";
        QTest::newRow("full length") << video.arg(10) + " " + audio.arg(10) << "" << 10.0 << ""
                                     << ".mkv";
        QTest::newRow("short audio") << video.arg(10) + " " + audio.arg(0.2) << "" << 10.0
                                     << "incomplete: audio lasts 0.2 s of 10.0 s"
                                     << ".mkv";
        QTest::newRow("no video") << audio.arg(10) << "" << 10.0 << "incomplete: no video stream"
                                  << ".mkv";
        // With "-an" in the profile, a file with no audio stream counts as complete.
        QTest::newRow("audio disabled") << video.arg(10) << "-an" << 10.0 << ""
                                        << ".mkv";
        QTest::newRow("within one second")
            << video.arg(9.1) + " " + audio.arg(9.1) << "" << 10.0 << ""
            << ".mkv";
        // On a 10 s span, 0.9 s short passes and 1.2 s short fails. On a 100 s span, 1.8 s short
        // passes and 2.5 s short fails.
        QTest::newRow("past one second") << video.arg(8.8) + " " + audio.arg(10) << "" << 10.0
                                         << "incomplete: video lasts 8.8 s of 10.0 s"
                                         << ".mkv";
        QTest::newRow("two per cent of a long span")
            << video.arg(98.2) + " " + audio.arg(98.2) << "" << 100.0 << ""
            << ".mkv";
        // Each within the span's margin, but the picture ends well before its sound.
        QTest::newRow("picture off its sound")
            << video.arg(98.2) + " " + audio.arg(100) << "" << 100.0
            << "incomplete: the picture lasts 98.2 s, its sound 100.0 s"
            << ".mkv";
        QTest::newRow("past two per cent") << video.arg(97.5) + " " + audio.arg(100) << "" << 100.0
                                           << "incomplete: video lasts 97.5 s of 100.0 s"
                                           << ".mkv";
        // An .mp3 output is expected to pass without a video stream.
        QTest::newRow("audio-only type") << audio.arg(10) << "" << 10.0 << ""
                                         << ".mp3";
    }
    void outputsAreReadBack() {
        QFETCH(QString, sources);
        QFETCH(QString, options);
        QFETCH(double, span);
        QFETCH(QString, problem);
        QFETCH(QString, type);
        const QString made = m_work->path() + "/made.mkv";
        // Builds a real media file in the work folder. This needs ffmpeg on the PATH and allows it
        // up to 60 s.
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y"} + sources.split(' ') +
                                   QStringList{"-c:v", "mpeg4", "-c:a", "mp2", made});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
        play(ToolRole::Encode, writes(10));
        ToolPlay copy;
        // The fake transcoder copies the prepared file to the output instead of writing bytes, so
        // the enabled output check reads a real file.
        copy.copies = made;
        play(ToolRole::Transcode, copy);
        m_driver->setOutputCheck(true);
        ConversionJob j = job({item("Title01", 1, span)});
        j.outputExtension = type;
        // The transcoder options are cleared first, so that only the row's options, if it has any,
        // reach the transcoder.
        j.transcoderOptions = ToolCommand();
        if (!options.isEmpty())
            j.transcoderOptions.add(options);
        QCOMPARE(runToEnd(j), TConversionDriver::Outcome::Completed);
        // value(0) returns an empty failure when nothing failed, so an empty expected problem
        // means that the item converted.
        QCOMPARE(m_driver->failures().value(0).reason, problem);
        // Only a whole output takes its name; nothing is left of the others.
        QCOMPARE(QFile::exists(m_out->filePath("Title01" + type)), problem.isEmpty());
        QVERIFY(!QFile::exists(m_out->filePath("Title01" + type + ".part")));
    }

    void timerShowsElapsedAndRemaining() {
        // The encoder talks through to 10 s and then hangs, which holds progress at the end of the
        // encode pass, 50, until it is ended by hand.
        ToolPlay encoder = talkingEncoder(10);
        encoder.hang = true;
        play(ToolRole::Encode, encoder);
        play(ToolRole::Transcode, writes(20));
        QSignalSpy done(m_driver.get(), &TConversionDriver::finished);
        m_driver->run(job({item("Title01")}));
        // The elapsed text stays empty until the test clock has advanced.
        QCOMPARE(m_driver->progress().elapsedText, QString());
        QTRY_COMPARE(m_driver->progress().current, 50);
        m_clock->advance(2000);
        QCOMPARE(m_driver->progress().elapsedText, QString("00:00:02"));
        // Half of the work took 2 s, so the remaining half is estimated at another 2 s.
        QCOMPARE(m_driver->progress().remainingText, QString("00:00:02")); // half done in 2 s
        m_runner->end(IToolRunner::Encoder);
        QVERIFY(done.wait(10000));
    }
};

QTEST_GUILESS_MAIN(TestDriver)
#include "tst_driver.moc"
