/*
 * Qt Test suite that drives TConversionController through the widgets and services the window
 * hands it, with fakes for prompts, shell, power, notifier and tool runs, so each tool run ends
 * only when the test ends it or a script plays out. initTestCase builds the widgets once under a
 * shown parent and writes profile P. init rebuilds a one-title tree, the settings and a fresh
 * controller for every row, and copies the controller's signals into m_log as text; cleanup
 * destroys the controller again. The tests cover Start's refusals, the converting state and its
 * end, cleanup when the controller dies mid-run, desktop notices, and TCompletionActions used on
 * its own.
 */
#include "convert/completion.h"
#include "convert/conversioncontroller.h"
#include "core/programvalues.h"
#include "core/settings.h"
#include "dvd/tasktree.h"
#include "support/fakes.h"
#include "support/faketoolrunner.h"
#include "support/testclock.h"
#include "support/testfiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Registers Outcome so it can be a QTest data column and can be read back from a QSignalSpy
// argument with value<>().
Q_DECLARE_METATYPE(TConversionDriver::Outcome)

// Start and Stop as the window runs them, over tools that do only what the test says; and the
// actions that follow a finished run.
class TestConversionController : public QObject {
    Q_OBJECT
private:
    // Serves both as the program directory and as the output folder; it is removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Parent of every widget made by add(); it must be shown, because a child's isVisible() is
    // true only while its parent is visible too.
    QWidget m_window;
    // Plain widgets are enough for the Start and Stop images and the tree, since the tests only
    // read their visibility and enabled state.
    QWidget *m_start = nullptr, *m_stop = nullptr, *m_tree = nullptr;
    QWidget *m_left = nullptr, *m_center = nullptr;
    QProgressBar *m_current = nullptr, *m_total = nullptr;
    QLabel *m_curText = nullptr, *m_totalText = nullptr, *m_frames = nullptr;
    QLabel *m_elapsed = nullptr, *m_remaining = nullptr;
    QLineEdit* m_output = nullptr;
    QComboBox* m_profile = nullptr;
    QCheckBox* m_turnOff = nullptr;
    FakePrompts m_prompts;
    FakeShell m_shell;
    FakePower m_power;
    FakeNotifier m_notifier;
    ProgramValues m_values;
    TSettings m_settings;
    TDVDInformation m_dvd;
    std::unique_ptr<TTaskTree> m_titles; // one title, checked
    // Signals and hints in the order they arrived, each as a short tagged line that the tests
    // compare against.
    QStringList m_log;
    // Raw pointer into the runner the controller owns; it is valid only until m_controller is
    // reset in cleanup or in closingDuringARun.
    FakeToolRunner* m_runner = nullptr;
    std::unique_ptr<TConversionController> m_controller;

    // The new widget is parented to m_window, which owns it and deletes it with itself.
    template <typename W> W* add() { return new W(&m_window); }

private slots:
    void initTestCase() {
        m_start = add<QWidget>();
        m_stop = add<QWidget>();
        m_tree = add<QWidget>();
        m_left = add<QWidget>();
        m_center = add<QWidget>();
        m_current = add<QProgressBar>();
        m_total = add<QProgressBar>();
        m_curText = add<QLabel>();
        m_totalText = add<QLabel>();
        m_frames = add<QLabel>();
        m_elapsed = add<QLabel>();
        m_remaining = add<QLabel>();
        m_output = add<QLineEdit>();
        m_profile = add<QComboBox>();
        m_turnOff = add<QCheckBox>();
        m_window.show();
        // All program paths, including profilePath("P"), resolve inside the temporary directory.
        m_values = ProgramValues::forProgramDir(m_dir.path());
        // Profile P, written once with CRLF line ends; init selects it by name in slot 0 for every
        // row.
        TestFiles::write(m_values.profilePath("P"), "[Main]\r\nPara=0\r\nType=mp4\r\n");
    }

    void init() {
        // The output of one data row would otherwise exist as a file when the next row starts.
        QFile::remove(m_dir.filePath("Title01")); // a row's output is no file for the next
        // The prompts and notifier are reset for each row, but m_shell and m_power are not, so
        // tests that read them clear them or compare against a saved count.
        m_prompts = {};
        m_notifier = {};
        m_log.clear();
        m_dvd.FrameRate = 25;
        m_dvd.DiscPath = m_dir.path() + "/VIDEO_TS/";
        m_titles = std::make_unique<TTaskTree>([] { return QString(); }, [] { return ".mp4"; });
        TTaskNode title;
        title.IsTitle = true;
        title.Number = 1;
        title.OutputName = "Title01";
        // One ten-second title, matching the start and end texts below; at the 25 fps set above,
        // that is 250 frames.
        title.EndSeconds = title.OrigEndSeconds = title.OrigDuration = 10;
        title.StartText = "00:00:00";
        title.EndText = "00:00:10";
        m_titles->setChecked(m_titles->addTitle(title), true);
        GeneralPreferences general = m_values.defaultPreferences();
        // The trailing slash matters: the out-of-sight notice in desktopIsTold expects the path
        // followed by "/".
        general.outputPath = m_dir.path() + "/";
        m_settings.setGeneral(general);
        m_settings.setProfile(0, "P");
        // A fresh runner is made for each row and moved into the controller, so no run from an
        // earlier row can leak into this one.
        auto runner = std::make_unique<FakeToolRunner>();
        m_runner = runner.get();
        TConversionController::Sources sources{
            .tree = *m_titles, .dvd = m_dvd, .settings = m_settings, .shownText = {}};
        m_controller = std::make_unique<TConversionController>(
            TConversionController::Widgets{.imgStart = m_start,
                                           .imgStop = m_stop,
                                           .disabledWhileConverting = {m_tree},
                                           .panBottomLeft = m_left,
                                           .panBottomCenter = m_center,
                                           .pgbCurrent = m_current,
                                           .pgbTotal = m_total,
                                           .labCurProgress = m_curText,
                                           .labTotalProgress = m_totalText,
                                           .labFrame = m_frames,
                                           .labElapsed = m_elapsed,
                                           .labRemaining = m_remaining,
                                           .edtOutputDir = m_output,
                                           .cmbProfile = m_profile,
                                           .chkTurnoff = m_turnOff},
            sources, m_values, m_prompts, m_shell, m_power, m_notifier, std::move(runner));
        TConversionController* c = m_controller.get();
        // Each connection adds a fixed tag to m_log ("hint …", "hide", "stop preview", "close"),
        // and startAndEnd checks the order of these tags.
        connect(c, &TConversionController::hintShown, this,
                [this](const QString& t) { m_log << "hint " + t; });
        connect(c, &TConversionController::hintHidden, this, [this] { m_log << "hide"; });
        connect(c, &TConversionController::runStarted, this, [this] { m_log << "stop preview"; });
        connect(c, &TConversionController::closeRequested, this, [this] { m_log << "close"; });
    }
    // Destroying the controller ends its tools and drops the runner, so every test starts from an
    // idle controller.
    void cleanup() { m_controller.reset(); }

    // Start refuses, with the window's message, what cannot run; nothing is started then.
    void startChecks_data() {
        // Names the one precondition to break; each of the three rows breaks a different one.
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing checked")
            << "items"
            << "Please have Titles and Chapters you want to convert checked.";
        QTest::newRow("output folder missing")
            << "output"
            << "The output path does not exist. Please specify another one.";
        QTest::newRow("no profile") << "profile"
                                    << "Please select a valid output profile.";
    }
    void startChecks() {
        QFETCH(QString, broken);
        // With nothing checked, the first check fails and Start shows the items message.
        if (broken == "items")
            m_titles->applyCheckCommand(TTaskTree::CheckCommand::UncheckAll);
        if (broken == "output")
            m_settings.setOutputFolder("/no/such/folder/");
        if (broken == "profile")
            m_settings.setProfile(-1, QString());
        m_controller->imgStartClick();
        // Exactly one notice is shown, so Start stops at the first failed check and does not go on
        // to the others.
        QCOMPARE(m_prompts.notices.size(), 1);
        QTEST(m_prompts.notices[0].text, "message");
        // A refused Start launches no tool and leaves the window editable.
        QVERIFY(m_runner->starts.isEmpty());
        QVERIFY(!m_controller->isConverting());
        QVERIFY(m_tree->isEnabled());
    }

    // Start puts the window into its converting state; Stop, or a tool that cannot start, ends
    // the run and gives the window back.
    void startAndEnd_data() {
        QTest::addColumn<bool>("missingTool");
        QTest::addColumn<TConversionDriver::Outcome>("outcome");
        QTest::newRow("stopped") << false << TConversionDriver::Outcome::Cancelled;
        QTest::newRow("encoder missing") << true << TConversionDriver::Outcome::EncoderMissing;
    }
    void startAndEnd() {
        QFETCH(bool, missingTool);
        // Both flags follow the row; when they are set, the first start fails at once and the run
        // ends without entering the branch below.
        m_runner->missing = {missingTool, missingTool};
        // The spy is created before Start, because with a missing tool runEnded can arrive during
        // the click itself.
        QSignalSpy ended(m_controller.get(), &TConversionController::runEnded);
        m_controller->imgStartClick();
        if (!missingTool) {
            QVERIFY(m_controller->isConverting());
            QVERIFY(!m_tree->isEnabled());
            // In the converting state Stop replaces Start and the left bottom panel replaces the
            // centre one.
            QVERIFY(!m_start->isVisible() && m_stop->isVisible());
            QVERIFY(m_left->isVisible() && !m_center->isVisible());
            // runStarted is logged before the first hint, so the preview is stopped before the
            // preparing message appears.
            QCOMPARE(m_log.mid(0, 2), (QStringList{"stop preview", "hint Preparing to convert. "
                                                                   "Please wait..."}));
            QCOMPARE(m_runner->starts.size(), 1);
            QCOMPARE(m_runner->starts[0].slot, IToolRunner::Encoder);
            m_runner->end(IToolRunner::Encoder); // the disc is open: the probe starts
            // The next start comes from the event loop, so QTRY is used to spin it until the
            // second run is launched.
            QTRY_COMPARE(m_runner->starts.size(), 2);
            m_controller->imgStopClick();
        }
        // Both rows end here with exactly one runEnded, carrying the outcome given in the row.
        QTRY_COMPARE(ended.size(), 1);
        QTEST(ended[0][0].value<TConversionDriver::Outcome>(), "outcome");
        QVERIFY(!m_controller->isConverting());
        QVERIFY(m_tree->isEnabled());
        QVERIFY(m_start->isVisible() && !m_stop->isVisible());
        QVERIFY(!m_left->isVisible() && m_center->isVisible());
        // After the run, the intermediate temp.avi is gone and the hint is hidden last.
        QVERIFY(!QFile::exists(m_dir.filePath("temp.avi")));
        QCOMPARE(m_log.last(), QString("hide"));
    }

    // Closing the window during a run ends the tools at once; neither the intermediate file nor
    // a half-written output stays.
    void closingDuringARun() {
        // Scripts the encode run to write and the transcode run to hang, so the test can catch the
        // transcoder while it is still running.
        m_runner->play(ToolRole::Encode, writes(10));
        m_runner->play(ToolRole::Transcode, hangs({}, 10));
        m_controller->imgStartClick();
        QTRY_VERIFY(m_runner->isRunning(IToolRunner::Transcoder));
        // The transcoder's output path is the last argument of the most recent start.
        const QString output = m_runner->starts.last().arguments.last();
        QTRY_VERIFY2(QFile::exists(output), qPrintable(output));
        // Destroying the controller while the run is active must end the tools and remove both
        // files at once, without any event-loop turn.
        m_controller.reset();
        QVERIFY(!QFile::exists(output));
        QVERIFY(!QFile::exists(m_dir.filePath("temp.avi")));
    }

    // The desktop hears of the run: its progress on the taskbar entry, and how it ended when the
    // window is out of sight.
    void desktopIsTold_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("notice");
        // An empty notice means no desktop notification is expected while the window is active.
        QTest::newRow("in sight") << true << false << "";
        QTest::newRow("out of sight")
            << false << false
            << "The conversion is completed successfully. | " + m_dir.path() + "/";
        QTest::newRow("out of sight, stopped") << false << true << "The conversion is canceled. | ";
    }
    void desktopIsTold() {
        QFETCH(bool, active);
        QFETCH(bool, stopped);
        // A second top-level window that takes activation away from m_window for the out-of-sight
        // rows.
        QWidget elsewhere;
        if (active) {
            QApplication::setActiveWindow(&m_window);
        } else {
            elsewhere.show();
            QApplication::setActiveWindow(&elsewhere);
        }
        // Activation can arrive asynchronously, so the test waits until m_window's state matches
        // the row.
        QTRY_COMPARE(m_window.isActiveWindow(), active);
        m_controller->driver().setOutputCheck(false); // the fake output is no media file
        QSignalSpy ended(m_controller.get(), &TConversionController::runEnded);
        m_controller->imgStartClick();
        QVERIFY(m_runner->endRunsUntil(ToolRole::Encode)); // the disc-open run and the probes
        if (stopped) {
            m_controller->imgStopClick();
        } else {
            // The fake encode writes nothing, so the test creates the file the transcode run will
            // read.
            TestFiles::write(m_runner->starts.last().arguments.last(), "video");
            QVERIFY(m_runner->endRunsUntil(ToolRole::Transcode));
            // Writes the final output, then ends the transcoder to finish the run successfully.
            TestFiles::write(m_runner->starts.last().arguments.last(), "output");
            m_runner->end(IToolRunner::Transcoder);
        }
        QTRY_COMPARE(ended.size(), 1);
        QFETCH(QString, notice);
        QCOMPARE(m_notifier.notices, notice.isEmpty() ? QStringList() : QStringList{notice});
        // Progress was reported at least once during the run, and -1 last.
        QVERIFY(!m_notifier.progress.isEmpty());
        QCOMPARE(m_notifier.progress.last(), -1.0); // hidden again at the end
        if (!stopped)
            QFile::remove(m_runner->starts.last().arguments.last());
    }

    // After a finished run: turning off comes before the exit, an exit opens no folder, and a
    // report nobody would read is left beside the outputs.
    void completion_data() {
        QTest::addColumn<bool>("turnOff");
        QTest::addColumn<bool>("exitProgram");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QStringList>("expected"); // what happened, in order
        QTest::newRow("success") << false << false << false
                                 << QStringList{"notice The conversion is completed successfully.",
                                                "open", "goes on"};
        QTest::newRow("failure") << false << false << true
                                 << QStringList{"notice The conversion is finished, but one item "
                                                "failed:",
                                                "open", "goes on"};
        QTest::newRow("turn off") << true << true << false
                                  << QStringList{"hint Conversion is completed. Turning off the "
                                                 "computer...",
                                                 "power off", "close"};
        QTest::newRow("exit with a failure")
            << false << true << true << QStringList{"report", "close"};
    }
    void completion() {
        QFETCH(bool, turnOff);
        QFETCH(bool, exitProgram);
        QFETCH(bool, failed);
        QTemporaryDir out;
        QStringList happened;
        TestClock clock;
        // TCompletionActions is tested without the controller, using the shared prompts, power and
        // shell and a test clock.
        TCompletionActions actions(m_power, m_prompts, m_shell, clock);
        // Positional fields: turn off, exit program, a third flag that is always true here, then
        // the output folder with a trailing slash.
        CompletionChoices choices{turnOff, exitProgram, true, out.path() + "/"};
        RunResult result;
        if (failed)
            result.failures << ItemFailure{"Title01.mp4", "the transcoder failed", {}};
        // m_power is not reset between tests, so power-offs are counted relative to the value
        // before this run.
        const int powerOffs = m_power.powerOffCalls;
        // The close callback records what had already happened when closing: a power-off, a report
        // file, then "close"; the return value says whether the program goes on.
        const bool goesOn = actions.run(
            choices, result, [&](const QString& t) { happened << "hint " + t; },
            [&] {
                if (m_power.powerOffCalls > powerOffs)
                    happened << "power off";
                if (QFile::exists(out.filePath(RunReportFileName)))
                    happened << "report";
                happened << "close";
            });
        // Only the first line of each notice is recorded, because the failure text continues with
        // details.
        for (const FakePrompts::Shown& n : m_prompts.notices)
            happened << "notice " + n.text.section('\n', 0, 0);
        if (!m_shell.opened.isEmpty())
            happened << "open";
        if (goesOn)
            happened << "goes on";
        QTEST(happened, "expected");
        // m_shell is shared and not reset in init, so its recorded opens are cleared here for the
        // next row.
        m_shell.opened.clear();
    }

    void completionReportsWhatHappened_data() {
        QTest::addColumn<bool>("exitProgram");
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QString>("caption"); // of the message; empty: none shown
        QTest::addColumn<QString>("report");  // the start of the message or the report file
        QTest::newRow("all converted") << false << 0 << 0 << "Complete"
                                       << "The conversion is completed successfully.";
        // Skipped items keep the Complete caption but replace the success sentence with the
        // skipped list.
        QTest::newRow("skipped is no success")
            << false << 0 << 2 << "Complete"
            << "The conversion is finished, but 2 items were skipped:\n\nA.mp4: skipped";
        // One failure switches the caption to "Conversion failed"; the failed list comes before
        // the skipped one.
        QTest::newRow("failed and skipped")
            << false << 1 << 1 << "Conversion failed"
            << "The conversion is finished, but one item failed:\n\nF.mp4: broken\n\n"
               "One item was skipped:\n\nA.mp4: skipped";
        // When exiting, no message is shown; the failure text goes into the report file instead.
        QTest::newRow("exit leaves the report beside the outputs")
            << true << 1 << 0 << ""
            << "The conversion is finished, but one item failed:";
        QTest::newRow("exit after a clean run leaves no file") << true << 0 << 0 << ""
                                                               << "";
    }
    void completionReportsWhatHappened() {
        QFETCH(bool, exitProgram);
        QFETCH(int, failed);
        QFETCH(int, skipped);
        QFETCH(QString, caption);
        QFETCH(QString, report);
        QTemporaryDir out;
        // Local power and shell fakes keep this test's calls away from the shared members; only
        // m_prompts is shared, and init resets it.
        FakePower power;
        FakeShell shell;
        TestClock clock;
        TCompletionActions actions(power, m_prompts, shell, clock);
        RunResult result;
        for (int i = 0; i < failed; ++i)
            result.failures.append({"F.mp4", "broken", {}});
        for (int i = 0; i < skipped; ++i)
            result.skipped << "A.mp4";
        CompletionChoices choices;
        choices.exitProgram = exitProgram;
        // No trailing slash here, unlike completion; the report file is looked up inside this
        // folder.
        choices.outputFolderText = out.path();
        bool closed = false;
        // run returns true exactly when the program does not exit, and the close callback is
        // called only on exit; an empty hint callback is passed.
        QCOMPARE(actions.run(choices, result, {}, [&] { closed = true; }), !exitProgram);
        QCOMPARE(closed, exitProgram);
        QCOMPARE(m_prompts.notices.isEmpty(), caption.isEmpty());
        const QString file = out.filePath(RunReportFileName);
        if (!caption.isEmpty()) {
            QCOMPARE(m_prompts.notices[0].caption, caption);
            QVERIFY2(m_prompts.notices[0].text.startsWith(report),
                     qPrintable(m_prompts.notices[0].text));
            // When a message was shown, no report file is written.
            QVERIFY(!QFile::exists(file));
        } else {
            QCOMPARE(QFile::exists(file), !report.isEmpty());
            if (!report.isEmpty()) { // each run appended
                // A second exit run adds to the same file instead of replacing it, so the report
                // text appears twice.
                QVERIFY(actions.run(choices, result, {}, [] {}) == false);
                const QString text = QString::fromUtf8(TestFiles::read(file));
                QCOMPARE(text.count(report), 2);
                // The file begins with the fixed heading the test expects.
                QVERIFY(text.startsWith("Kelvo Ripvale, "));
            }
        }
    }
};

// QTEST_MAIN creates a QApplication, which the widgets and window activation need.
QTEST_MAIN(TestConversionController)
#include "tst_conversioncontroller.moc"
