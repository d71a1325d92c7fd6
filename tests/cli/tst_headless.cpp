/*
 * Drives the built program end to end and checks what it prints and writes. It lists a sample disc
 * and compares the listing with the window's own task tree and with lsdvd. It converts items and
 * probes the files written, and checks each overwrite choice. It sends signals mid-conversion to
 * both the command line and the window, and it kills a batch to check --resume. initTestCase has
 * HeadlessProgram set up one program folder for the whole test, and init gives each row a fresh
 * output folder and an emptied state folder. The signal and resume tests swap the tools in the
 * program folder for shell scripts, and scope guards put links back afterwards.
 */
#include "dvd/discloader.h"
#include "dvd/libdvdreadstructure.h"
#include "dvd/tasktree.h"
#include "headlessprogram.h"
#include "support/mediaprobe.h"
#include "support/privatexserver.h"
#include "support/testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Runs the real program, from a program folder of its own so its tools and temp.avi can be told
// apart from any other run's.
class TestHeadless : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void listMatchesTaskList();
    void listMatchesLsdvd();
    void convertItems_data();
    void convertItems();
    void overwriteChoices_data();
    void overwriteChoices();
    void listOpensWhatTheWindowOpens_data();
    void listOpensWhatTheWindowOpens();
    void signalsEndTheRunCleanly_data();
    void signalsEndTheRunCleanly();
    void interruptedBatchResumes_data();
    void interruptedBatchResumes();

private:
    using Run = HeadlessProgram::Run;
    // Runs that are expected to finish go through here; the Run carries the exit status and the
    // captured standard output and error.
    Run run(const QStringList& args) const { return m_program.run(args); }
    // The tests treat an empty result as no tool process left. They pass a marker to wait until a
    // particular pass's command line is running.
    QStringList toolProcesses(const QString& marker = QString()) const {
        return m_program.toolProcesses(marker);
    }
    bool startWindowConversion(QProcess& p, const TPrivateXServer& server,
                               const QString& profile) const;

    // Shared by every test; it holds the program folder and the sample disc made in initTestCase.
    HeadlessProgram m_program;
    QTemporaryDir m_state; // the user's state folder, where a run's journal is
    QString m_disc;
    QString m_dir; // the program folder, ending in "/"
    // Reset for each row by init, so a row's file counts never see an earlier row's outputs.
    QString m_out;
};

// Builds the expected rows with the same loader and TTaskTree the window uses, then compares them
// with the listing's rows.
void TestHeadless::listMatchesTaskList() {
    const Run r = run({"--list", m_disc});
    QCOMPARE(r.status, 0);
    // The same loading and the same cells as the window's task list.
    LibDvdReadStructure reader;
    TDVDInformation info;
    // The two callbacks return an empty string and ".mp4"; the listing's output column must match
    // what the tree derives from them.
    TTaskTree tree([] { return QString(); }, [] { return QString(".mp4"); });
    ApplyLoadedDisc(LoadDisc(m_disc, reader), tree, info);
    QStringList expected;
    for (const QModelIndex& index : tree.allNodes()) {
        // Each expected row is the node's number followed by the cells from TitleColumn through
        // OutputColumn, joined by tabs, e.g. "1\tTitle01 [...]\t00:00:00\t00:00:25\tTitle01.mp4".
        QStringList cells{QString::number(tree.node(index)->Number)};
        for (int c = TTaskTree::TitleColumn; c <= TTaskTree::OutputColumn; ++c)
            cells << tree.cellText(index.siblingAtColumn(c));
        expected << cells.join('\t');
    }
    QStringList got;
    // Only lines holding a tab count as rows, so indented detail lines such as "  audio: ..." are
    // left out; trimmed() strips surrounding whitespace before the comparison.
    for (const QString& line : r.out.split('\n'))
        if (line.contains('\t'))
            got << line.trimmed();
    QCOMPARE(got, expected);
    QVERIFY(r.out.contains("  audio: English AC3 2ch (en), Deutsch AC3 6ch (de)\n"));
    QVERIFY(r.out.contains("  subtitles: English\n  angles: 1\n"));
}

// Parses lsdvd's report block by block and compares each title's number, length, chapter count and
// audio language codes with the --json listing.
void TestHeadless::listMatchesLsdvd() {
    QProcess lsdvd;
    lsdvd.start("lsdvd", {"-x", m_disc});
    QVERIFY(lsdvd.waitForFinished(30000));
    const QString report = QString::fromUtf8(lsdvd.readAllStandardOutput());
    const Run r = run({"--list", "--json", m_disc});
    QCOMPARE(r.status, 0);
    const QJsonArray titles = QJsonDocument::fromJson(r.out.toUtf8())["titles"].toArray();

    static const QRegularExpression titleLine(
        "Title: (\\d+), Length: (\\d\\d:\\d\\d:\\d\\d)\\.\\d+ Chapters: (\\d+)");
    static const QRegularExpression audioLine("Audio: \\d+, Language: (\\w+) ");
    // The lookahead keeps "Title: " at the head of each block; a block with no matching title
    // line, such as lsdvd's leading disc summary, is skipped below.
    const QStringList blocks = report.split(QRegularExpression("\n(?=Title: )"));
    int compared = 0;
    for (const QString& block : blocks) {
        const QRegularExpressionMatch m = titleLine.match(block);
        if (!m.hasMatch())
            continue;
        // Titles are numbered from 1, so lsdvd's title 3 is compared with JSON index 2; this
        // relies on the JSON listing titles in order, without gaps.
        const QJsonObject t = titles[m.captured(1).toInt() - 1].toObject();
        QCOMPARE(t["number"].toInt(), m.captured(1).toInt());
        // The pattern leaves out the fractional seconds, so a length of "00:00:25.033" is compared
        // as "00:00:25".
        QCOMPARE(t["end"].toString(), m.captured(2));
        QCOMPARE(t["chapters"].toArray().size(), m.captured(3).toInt());
        QStringList languages;
        for (auto it = audioLine.globalMatch(block); it.hasNext();)
            languages << it.next().captured(1);
        QStringList listed;
        for (const QJsonValue v : t["audioLanguages"].toArray())
            listed << v.toString();
        QCOMPARE(listed, languages);
        ++compared;
    }
    // Every JSON title must be matched by an lsdvd block, and the sample disc has four titles.
    QCOMPARE(compared, titles.size());
    QCOMPARE(compared, 4);
}

void TestHeadless::initTestCase() {
    // make() returns an error message, which is empty on success.
    const QString made = m_program.make();
    QVERIFY2(made.isEmpty(), qPrintable(made));
    m_disc = m_program.disc;
    m_dir = m_program.dir;
    // The spawned programs then keep their journals under m_state.path() + "/ripvale", which
    // interruptedBatchResumes inspects.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_state.path())); // for the program runs
}

void TestHeadless::init() {
    m_out = m_program.freshOutput();
    QDir(m_state.path()).removeRecursively(); // an earlier row's interrupted run is no concern
    // removeRecursively deletes the folder itself, so it has to be made again.
    QDir().mkpath(m_state.path());
}

void TestHeadless::listOpensWhatTheWindowOpens_data() {
    QTest::addColumn<QString>("entry"); // what is named, from a copy of the sample disc
    QTest::addColumn<QString>("line");  // a line the listing must hold whole
    const QString first = "1\tTitle01 [MPEG2 720x480 NTSC 16:9]\t00:00:00\t00:00:25\t";
    QTest::newRow("folder") << "copy" << first + "Title01.mp4";
    QTest::newRow("file inside the disc") << "copy/VIDEO_TS/VTS_01_1.VOB" << first + "Title01.mp4";
    QTest::newRow("list file") << "list.TMP" << first + "Title01.mp4";
    // Only the image's outputs carry a prefix, the image's label.
    QTest::newRow("disc image") << "image" << first + "RIPSAMPLE-Title01.mp4";
    // Unset codes name no language: "und", as ISO 639-2 has it.
    QTest::newRow("language code of zero bytes")
        << "copy" << QString("  audio: English AC3 2ch (en), ??? AC3 6ch (und)");
    QTest::newRow("language code of 0xFF bytes")
        << "copy" << QString("  audio: English AC3 2ch (en), ??? AC3 6ch (und)");
}

void TestHeadless::listOpensWhatTheWindowOpens() {
    QFETCH(QString, entry);
    // The disc's files are copied so that a row can alter bytes without touching the shared sample
    // disc.
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy/VIDEO_TS/");
    QDir().mkpath(copy);
    for (const QString& name : QDir(m_disc + "/VIDEO_TS").entryList(QDir::Files))
        QVERIFY(QFile::copy(m_disc + "/VIDEO_TS/" + name, copy + name));
    if (const QString tag = QTest::currentDataTag(); tag.startsWith("language code")) {
        // The second audio track's language, in the file and its backup.
        for (const char* name : {"VTS_01_0.IFO", "VTS_01_0.BUP"}) {
            QFile ifo(copy + name);
            // Opening and seeking are both checked, so a missing file fails the row instead of
            // writing nothing.
            QVERIFY(ifo.open(QIODevice::ReadWrite) && ifo.seek(0x204 + 8 + 2));
            ifo.write(QByteArray(2, tag.contains("0xFF") ? '\xFF' : '\0'));
        }
    }
    // The list file's first line names a path that does not exist; the "list file" row expects the
    // listing to come from the copy on its second line.
    TestFiles::write(dir.filePath("list.TMP"), ("/no/such/disc\n" + dir.filePath("copy")).toUtf8());
    // The "image" row names the ISO from RIPVALE_SAMPLE_ISO; every other row names a path inside
    // the temporary folder.
    const QString named =
        entry == "image" ? qEnvironmentVariable("RIPVALE_SAMPLE_ISO") : dir.filePath(entry);
    const Run r = run({"--list", named});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QFETCH(QString, line);
    QVERIFY2(r.out.split('\n').contains(line), qPrintable(r.out));
    QVERIFY(r.out.endsWith("Title04-Chapter04.mp4\n")); // nothing after odd bytes is lost
}

void TestHeadless::convertItems_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<double>("seconds"); // of each output
    QTest::addColumn<double>("pitch");   // of the first output's audio; 0 not checked
    QTest::newRow("longest title by default")
        << QStringList{"--end", "00:00:02"} << QStringList{"Title01.mp4"} << 2.0 << 440.0;
    QTest::newRow("chapters of title 2")
        << QStringList{"--chapters", "2:1,3", "--end", "00:00:02"}
        << QStringList{"Title02-Chapter01.mp4", "Title02-Chapter03.mp4"} << 2.0 << 0.0;
    QTest::newRow("audio language and volume")
        << QStringList{"--audio", "de", "--end", "00:00:03", "--volume", "Vol"}
        << QStringList{"Vol-Title01.mp4"} << 3.0 << 660.0;
    QTest::newRow("audio by number, mkv profile")
        << QStringList{"--audio", "2", "--profile", "2 MKV H.264 AAC", "--end", "00:00:02"}
        << QStringList{"Title01.mkv"} << 2.0 << 660.0;
    // The image's label names the outputs, as a drive's does.
    QTest::newRow("disc image") << QStringList{"--image", "--titles", "3", "--end", "00:00:02"}
                                << QStringList{"RIPSAMPLE-Title03.mp4"} << 2.0 << 0.0;
}

void TestHeadless::convertItems() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, outputs);
    QFETCH(double, seconds);
    QFETCH(double, pitch);
    // A row without --profile gets the first profile, so its outputs end in .mp4.
    if (!options.contains("--profile"))
        options << "--profile"
                << "1 MP4 H.264 AAC (recommended)";
    // --image is a marker of this test, not a program option: removeAll strips it and reports
    // whether it was there, which switches the disc to the sample ISO.
    const bool image = options.removeAll("--image") > 0;
    const QString disc = image ? qEnvironmentVariable("RIPVALE_SAMPLE_ISO") : m_disc;
    const Run r = run(QStringList{"--convert", disc, "--output", m_out} + options);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // entryList sorts by name and must match exactly, so any extra file in the output folder fails
    // the row.
    QCOMPARE(QDir(m_out).entryList(QDir::Files), outputs);
    for (const QString& name : outputs) {
        QVERIFY2(r.err.contains("wrote " + m_out + "/" + name), qPrintable(r.err));
        const ProbedMedia media = ProbeMedia(m_out + "/" + name);
        QVERIFY(media.ok);
        // A tolerance of 0.5 s, so a row asking for --end 00:00:02 passes at durations from 1.6 to
        // 2.4 s.
        QVERIFY2(qAbs(media.duration - seconds) < 0.5, qPrintable(QString::number(media.duration)));
    }
    if (pitch > 0) {
        const double measured = EstimatePitch(m_out + "/" + outputs.first(), 0.2, 0.6);
        // Within 60 Hz of the expected pitch: 440 passes for readings from 381 to 499, so a track
        // at 660 fails, which tells the two audio tracks apart.
        QVERIFY2(qAbs(measured - pitch) < 60, qPrintable(QString::number(measured)));
    }
    // Plain progress lines when the output is no terminal.
    QVERIFY(r.out.contains(QRegularExpression("item 100% total 100% frames \\d+ / \\d+ elapsed")));
    QVERIFY(!r.out.contains('\r'));
    // The transcode pass reads temp.avi from the program folder, and it must be gone once a run
    // succeeds.
    QVERIFY(!QFile::exists(m_dir + "temp.avi"));
}

void TestHeadless::overwriteChoices_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("status"); // a skipped item is no success
    QTest::newRow("yes") << "yes" << true << 1 << 0;
    QTest::newRow("ask without a terminal skips") << "ask" << false << 1 << 3;
    QTest::newRow("rename") << "rename" << false << 2 << 0;
}

void TestHeadless::overwriteChoices() {
    QFETCH(QString, choice);
    QFETCH(bool, replaced);
    QFETCH(int, files);
    QFETCH(int, status);
    // A three-byte file, so an output size above 3 shows that the conversion replaced it.
    QFile existing(m_out + "/Title01.mp4");
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    const Run r = run({"--convert", m_disc, "--output", m_out, "--end", "00:00:01", "--profile",
                       "1 MP4 H.264 AAC (recommended)", "--overwrite", choice});
    QVERIFY2(r.status == status, qPrintable(r.err));
    QCOMPARE(QFileInfo(m_out + "/Title01.mp4").size() > 3, replaced);
    const QStringList names = QDir(m_out).entryList(QDir::Files);
    QCOMPARE(names.size(), files);
    if (choice == "ask")
        QVERIFY(r.err.contains("is already existent") &&
                r.err.contains("Title01.mp4: skipped, the existing file was kept"));
    if (choice == "rename") {
        QVERIFY(names.contains("Title01.mp4"));
        // With two sorted names, indexOf ^ 1 picks the other one: index 0 gives 1 and index 1
        // gives 0. The renamed new output must be valid media, while the size check above shows
        // Title01.mp4 kept the old bytes.
        QVERIFY(ProbeMedia(m_out + "/" + names.value(names.indexOf("Title01.mp4") ^ 1)).ok);
    }
}

void TestHeadless::signalsEndTheRunCleanly_data() {
    QTest::addColumn<int>("signal"); // 0: the reader of the output goes away
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("wrapper"); // how the tools are reached: "child" of a script, "exec"
    QTest::addColumn<bool>("window");     // the window, started with Start; else --convert
    QTest::newRow("Ctrl+C, encode pass") << int(SIGINT) << "encode"
                                         << "child" << false;
    QTest::newRow("kill, transcode pass") << int(SIGTERM) << "transcode"
                                          << "child" << false;
    QTest::newRow("closed terminal, encode pass") << int(SIGHUP) << "encode"
                                                  << "child" << false;
    QTest::newRow("closed terminal, transcode pass") << int(SIGHUP) << "transcode"
                                                     << "child" << false;
    QTest::newRow("closed pipe, encode pass") << 0 << "encode"
                                              << "child" << false;
    QTest::newRow("killed outright, transcode pass") << int(SIGKILL) << "transcode"
                                                     << "exec" << false;
    QTest::newRow("window killed, transcode pass") << int(SIGTERM) << "transcode"
                                                   << "child" << true;
    QTest::newRow("window's session ends, encode pass") << int(SIGHUP) << "encode"
                                                        << "child" << true;
}

// Starts the window on the sample disc on a private X server and presses Start, as a user
// would, with the given profile and output folder kept from an earlier session.
bool TestHeadless::startWindowConversion(QProcess& p, const TPrivateXServer& server,
                                         const QString& profile) const {
    // The preferences store the profile as its index in the name-sorted list of .apf files, e.g.
    // Profile=2 when the profile's file is third; a missing profile yields -1.
    const QStringList profiles =
        QDir(m_dir + "Profiles").entryList({"*.apf"}, QDir::Files, QDir::Name);
    TestFiles::write(m_dir + "Preferences.ini",
                     QString("[Main]\nProfile=%1\nOutput Path=%2\nFirstUse=0\nAsk=0\n")
                         .arg(profiles.indexOf(profile + ".apf"))
                         .arg(m_out)
                         .toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", server.display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
    p.start(m_dir + "ripvale", {m_disc});
    QProcess xdotool;
    xdotool.setProcessEnvironment(env);
    // --sync makes the search wait until a visible window of this pid with that name exists. "%1"
    // is the first window found, so the click coordinates are relative to that window and depend
    // on its layout.
    xdotool.start("xdotool",
                  {"search", "--sync", "--onlyvisible", "--pid", QString::number(p.processId()),
                   "--name", "Kelvo Ripvale",
                   // the disc is read after the window shows
                   "sleep", "2", "mousemove", "--window", "%1", "694", "493", "click", "1"});
    // Succeeds only if the program started and xdotool found the window and clicked within 20 s
    // with exit code 0.
    return p.waitForStarted() && xdotool.waitForFinished(20000) && xdotool.exitCode() == 0;
}

void TestHeadless::signalsEndTheRunCleanly() {
    QFETCH(int, signal);
    QFETCH(QString, pass);
    QFETCH(QString, wrapper);
    QFETCH(bool, window);
    // The tools behind scripts, as packagers ship them.
    const QString built = qEnvironmentVariable("RIPVALE_PROGRAM_DIR") + '/';
    for (const char* tool : {"asapi.dll", "wmaspi.dll"}) {
        const QString real = QFileInfo(built + tool).canonicalFilePath();
        // Removed first: opening a link for writing would follow it and overwrite the built tool.
        QFile::remove(m_dir + tool);
        QFile script(m_dir + tool);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // For "child" the shell runs the tool as its child and stays its parent; for "exec" the
        // shell is replaced by the tool itself.
        script.write(
            ("#!/bin/sh\n" + QString(wrapper == "exec" ? "exec " : "") + real + " \"$@\"\n")
                .toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    // Runs at scope exit, including when a failed check returns early. It puts links to the built
    // tools back and removes the temp.avi and Preferences.ini that an interrupted run can leave.
    const auto restore = qScopeGuard([&] {
        for (const char* tool : {"asapi.dll", "wmaspi.dll"}) {
            QFile::remove(m_dir + tool);
            QFile::link(QFileInfo(built + tool).canonicalFilePath(), m_dir + QString(tool));
        }
        QFile::remove(m_dir + "temp.avi");
        QFile::remove(m_dir + "Preferences.ini");
    });
    const QString profile = "4 WebM VP9 Opus";
    const QStringList args = {"--convert", m_disc,     "--output",  m_out,
                              "--end",     "00:00:20", "--profile", profile};
    QProcess p;
    // The server is asked for only in window rows; an empty display means it could not be started.
    const TPrivateXServer server(window);
    if (window) {
        if (server.display().isEmpty())
            QSKIP("Xvfb could not be started.");
        QVERIFY(startWindowConversion(p, server, profile));
    } else if (signal) { // the progress goes to a reader that stops reading, then goes, after 3 s
        p.start(m_dir + "ripvale", args);
    } else {
        // For the closed-pipe row, $0 becomes the program and "$@" its arguments. The output goes
        // to a reader that sleeps 3 s and exits without reading. p's pid is then the shell's, and
        // with signal 0 nothing is sent.
        p.start("/bin/sh",
                QStringList{"-c", "\"$0\" \"$@\" | { sleep 3; }", m_dir + "ripvale"} + args);
    }
    QVERIFY(p.waitForStarted());
    // The encode pass's command line holds "-ovc lavc", and the transcode pass reads temp.avi; the
    // signal is sent only once a tool of that pass is running.
    const QString marker = pass == "encode" ? "-ovc lavc" : "-i " + m_dir + "temp.avi";
    QTRY_VERIFY_WITH_TIMEOUT(!toolProcesses(marker).isEmpty(), 60000);
    if (signal)
        ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(20000));
    if (signal == SIGKILL) {
        // SIGKILL cannot be caught, so only the crash exit is checked; the scope guard removes any
        // temp.avi left behind.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    } else if (window) {
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // The window exits normally with 128 plus the signal number, e.g. 143 for SIGTERM (15) and
        // 129 for SIGHUP (1).
        QCOMPARE(p.exitCode(), 128 + signal);
        QVERIFY(!QFile::exists(m_dir + "temp.avi"));
    } else {
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY(p.exitCode() != 0 || !signal); // a pipeline's status is its last command's
        QVERIFY(
            QString::fromUtf8(p.readAllStandardError()).contains("The conversion is canceled."));
        QVERIFY(!QFile::exists(m_dir + "temp.avi"));
    }
    // In every row, all tool processes must be gone within 3 s; the survivors' names are printed
    // on failure.
    QTRY_VERIFY2_WITH_TIMEOUT(toolProcesses().isEmpty(), qPrintable(toolProcesses().join(' ')),
                              3000);
}

// A batch killed outright at any point is taken up by --resume where it stopped: what was
// converted stays as it was, the item cut off is converted anew, the rest follow; no broken file
// stands under an output's name, and nothing is left behind. The tools are reached through
// scripts that hold the run of one role, the n-th time it comes, until the program is killed.
void TestHeadless::interruptedBatchResumes_data() {
    QTest::addColumn<QString>("role"); // open (an item's first run), encode, transcode, readback
    QTest::addColumn<int>("at");       // the item, from 1, whose run is held
    QTest::addColumn<int>("redone");   // the items converted anew by --resume, from 1
    QTest::addColumn<bool>("swapped"); // another disc at the run's place when resumed
    // In each row but the first-item one, item 1 has finished when the kill comes, so it must be
    // kept, and item 2 onwards redone.
    QTest::newRow("after an item") << "open" << 2 << 2 << false;
    QTest::newRow("during the encode pass") << "encode" << 2 << 2 << false;
    QTest::newRow("during the transcode pass") << "transcode" << 2 << 2 << false;
    QTest::newRow("during the read-back") << "readback" << 2 << 2 << false;
    QTest::newRow("during the first item") << "transcode" << 1 << 1 << false;
    QTest::newRow("another disc in its place") << "encode" << 2 << 2 << true;
}

void TestHeadless::interruptedBatchResumes() {
    QFETCH(QString, role);
    QFETCH(int, at);
    QFETCH(int, redone);
    QFETCH(bool, swapped);
    QTemporaryDir place; // the disc's place, for a row that puts another disc there
    // The swapped row works on a copy in a temporary place, so that a different disc can later
    // stand under the same path.
    const QString disc = swapped ? place.path() + "/disc" : m_disc;
    if (swapped)
        QCOMPARE(QProcess::execute("cp", {"-r", m_disc, disc}), 0);
    const QString built = qEnvironmentVariable("RIPVALE_PROGRAM_DIR") + '/';
    QTemporaryDir counts;
    // Each script works out its role from its arguments with roleOf and bumps that role's counter
    // file in counts. When the role is HOLD_ROLE and the count equals HOLD_AT, it touches "held"
    // and sleeps before running the real tool. E.g. with encode and 2, the first encode runs
    // straight through and the second stalls.
    const auto wrap = [&](const char* tool, const QString& roleOf) {
        const QString real = QFileInfo(built + tool).canonicalFilePath();
        QFile::remove(m_dir + tool);
        TestFiles::write(
            m_dir + tool,
            QString("#!/bin/sh\nrole=$(%1)\n"
                    "n=$(($(cat \"%2/$role\" 2>/dev/null || echo 0) + 1))\n"
                    "echo $n > \"%2/$role\"\n"
                    "if [ \"$role\" = \"$HOLD_ROLE\" ] && [ $n = \"$HOLD_AT\" ]; then\n"
                    "  touch \"%2/held\"; sleep 60\nfi\n"
                    "exec \"%3\" \"$@\"\n")
                .arg(roleOf, counts.path(), real)
                .toUtf8());
        QFile(m_dir + tool).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // The case order matters: a call holding both -msglevel and -ovc counts as probe.
    wrap("asapi.dll", "case \"$*\" in *-msglevel*) echo probe;; *-ovc*) echo encode;; "
                      "*) echo open;; esac");
    wrap("wmaspi.dll", "case \"$*\" in *temp.avi*) echo transcode;; *) echo other;; esac");
    // Every ffprobe call counts as readback.
    wrap("ffprobe", "echo readback");
    const auto restore = qScopeGuard([&] {
        for (const char* tool : {"asapi.dll", "wmaspi.dll", "ffprobe"}) {
            QFile::remove(m_dir + tool);
            QFile::link(QFileInfo(built + tool).canonicalFilePath(), m_dir + QString(tool));
        }
        qunsetenv("HOLD_ROLE");
    });
    qputenv("HOLD_ROLE", role.toUtf8());
    qputenv("HOLD_AT", QByteArray::number(at));
    QProcess p;
    p.start(m_dir + "ripvale", {"--convert", disc, "--chapters", "1:1-3", "--output", m_out,
                                "--profile", "1", "--overwrite", "yes"});
    QVERIFY(p.waitForStarted());
    // The "held" file shows that the chosen run of the chosen role has started and stalled, so the
    // kill lands at that point.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(counts.filePath("held")), 60000);
    ::kill(pid_t(p.processId()), SIGKILL);
    QVERIFY(p.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(toolProcesses().isEmpty(), 5000);
    // Unset so the resumed runs never stall; the counters keep counting but match nothing.
    qunsetenv("HOLD_ROLE");
    const QStringList names{"Title01-Chapter01.mp4", "Title01-Chapter02.mp4",
                            "Title01-Chapter03.mp4"};
    QMap<QString, QDateTime> before;
    for (const QString& n : names) // what stood under an output's name when it was killed
        if (QFileInfo f(m_out + "/" + n); f.exists()) {
            QVERIFY2(ProbeMedia(f.filePath()).ok, qPrintable(n));
            before[n] = f.lastModified();
        }
    // Exactly the items before the redone one stand, each as valid media: redone 2 leaves one
    // file, Chapter01, and redone 1 leaves none.
    QCOMPARE(before.size(), redone - 1);

    if (swapped) { // refused by name, and kept for when the disc is back
        QDir(disc).removeRecursively();
        QCOMPARE(QProcess::execute("cp", {"-r", qEnvironmentVariable("RIPVALE_DECOY_DVD"), disc}),
                 0);
        const Run refused = run({"--resume"});
        // Refused with status 1, and the journal stays: one file in the state folder.
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains("which the interrupted conversion was reading"),
                 qPrintable(refused.err));
        QCOMPARE(QDir(m_state.path() + "/ripvale").entryList(QDir::Files).size(), 1);
        return;
    }
    const Run resumed = run({"--resume"});
    QVERIFY2(resumed.status == 0, qPrintable(resumed.err));
    for (int i = 0; i < names.size(); ++i) {
        const QFileInfo f(m_out + "/" + names[i]);
        QVERIFY2(f.exists() && ProbeMedia(f.filePath()).ok, qPrintable(names[i]));
        // Only the items before redone existed at the kill: with redone 2 that is index 0 alone,
        // and its modification time must not change.
        QCOMPARE(before.contains(names[i]), i + 1 < redone);
        if (before.contains(names[i]))
            QCOMPARE(f.lastModified(), before[names[i]]); // not converted again
    }
    QCOMPARE(QDir(m_out).entryList(QDir::Files), names); // no unfinished file left
    // A successful resume removes the journal.
    QCOMPARE(QDir(m_state.path() + "/ripvale").entryList(QDir::Files), QStringList());
    // With no journal left, --resume ends with status 2.
    QCOMPARE(run({"--resume"}).status, 2); // nothing left to resume
}

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
