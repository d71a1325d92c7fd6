// The command line's options and what it says, by the real program: bad values, the JSON
// events of a run, the modes that need no display.
#include "headlessprogram.h"
#include "support/mediaprobe.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the command-line program with real discs and checks its exit status, standard output and
// standard error. Most slots go through m_program's run(); needsNoDisplay starts the program
// itself with QProcess so it can strip the display variables.
class TestHeadlessOptions : public QObject {
    Q_OBJECT
private slots:
    // make() returns an error text, empty on success. If initTestCase fails, QtTest runs none of
    // the other slots, so each of them can rely on m_disc and m_dir being set.
    void initTestCase() {
        const QString made = m_program.make();
        QVERIFY2(made.isEmpty(), qPrintable(made));
        // The copies are taken only after make() has run, so they hold the disc and folder that
        // make() left in m_program.
        m_disc = m_program.disc;
        m_dir = m_program.dir;
    }
    // init() runs before every test function, so each one writes into its own new output folder.
    // badValuesForTheDisc's emptiness check therefore sees only its own run.
    void init() { m_out = m_program.freshOutput(); }
    void listJson();
    void listMarksDecoys();
    void unreadableDisc_data();
    void unreadableDisc();
    void badProfiles_data();
    void badProfiles();
    void badValuesForTheDisc_data();
    void badValuesForTheDisc();
    void jsonEventsOfARun();
    void needsNoDisplay_data();
    void needsNoDisplay();

private:
    using Run = HeadlessProgram::Run;
    // A Run carries the exit status and the text of standard output (out) and standard error
    // (err), as the tests read them.
    Run run(const QStringList& args) const { return m_program.run(args); }

    HeadlessProgram m_program;
    QString m_disc;
    QString m_dir;
    QString m_out;
};

// Titles, chapters and tracks are reached through QJsonValue's chained operator[]. A missing key
// or index yields an undefined value that converts to an empty object, array or zero, so a changed
// layout fails a comparison rather than crashing.
void TestHeadlessOptions::listJson() {
    const Run r = run({"--list", m_disc, "--json"});
    QCOMPARE(r.status, 0);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject first = doc["titles"][0].toObject();
    QCOMPARE(first["subtitles"].toArray().size(), 1);
    QCOMPARE(first["angles"].toInt(), 1);
    QCOMPARE(first["chapters"][2]["output"].toString(), QString("Title01-Chapter03.mp4"));
    // Times as numbers beside their texts, the volume, the tracks' stream ids.
    const QJsonObject third = first["chapters"][2].toObject();
    // Real seconds where the chapter's cells begin: 360 NTSC frames of 1001/30000 s.
    QCOMPARE(third["start_s"].toDouble(), 12.012);
    // QCOMPARE on doubles is fuzzy, so the duration need only match end minus start, not equal it
    // to the last bit.
    QCOMPARE(third["duration_s"].toDouble(), third["end_s"].toDouble() - 12.012);
    // Only the key's presence is checked; its value may be anything.
    QVERIFY(doc.object().contains("volume"));
    // The ids must be JSON numbers: an array of strings such as "128" would not compare equal.
    QCOMPARE(first["audio_stream_ids"].toArray(), QJsonArray({128, 129}));
    QCOMPARE(first["subtitle_stream_ids"].toArray(), QJsonArray({32}));
    // This key is spelled in camel case, unlike the snake-case keys beside it, and the test pins
    // that spelling.
    QCOMPARE(first["subtitleLanguages"].toArray(), QJsonArray({"en"}));
}

// Decoy titles are marked in both listings, with what they copy.
void TestHeadlessOptions::listMarksDecoys() {
    // The decoy disc's folder comes from the environment. When the folder has no VIDEO_TS, the
    // test is skipped rather than failed.
    const QString disc = qEnvironmentVariable("RIPVALE_DECOY_DVD");
    if (!QDir(disc + "/VIDEO_TS").exists())
        QSKIP("The decoy disc has not been made (build the decoy_dvd target).");
    const Run text = run({"--list", disc});
    QCOMPARE(text.status, 0);
    // The text listing puts each mark on its own line, indented by two blanks, under its title.
    QVERIFY2(text.out.contains("  suspect: title 1's cells in another order\n"),
             qPrintable(text.out));
    // The status of this second run is not checked. A parse failure leaves an empty document, and
    // the comparisons below then fail.
    const QJsonDocument doc = QJsonDocument::fromJson(run({"--list", disc, "--json"}).out.toUtf8());
    // isNull is true only for an explicit JSON null; a missing key reads as undefined. The listing
    // must therefore write "suspect": null for a title that is not a decoy.
    QVERIFY(doc["titles"][0]["suspect"].isNull());
    QCOMPARE(doc["titles"][1]["suspect"].toObject(),
             (QJsonObject{{"reason", "duplicate"}, {"of", 1}}));
    // A backward decoy names no title it copies, so "of" must be present with a null value for the
    // objects to compare equal.
    QCOMPARE(doc["titles"][4]["suspect"].toObject(),
             (QJsonObject{{"reason", "backward"}, {"of", QJsonValue()}}));
}

// Each says what is wrong, on standard error and, with --json, as an event on standard output.
void TestHeadlessOptions::unreadableDisc_data() {
    // "form" chooses how the broken disc is built. "message" is a substring expected in the error,
    // with %1 standing for the temporary folder's path.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty folder") << "empty"
                                  << "holds no DVD: neither VIDEO_TS.IFO nor its backup";
    QTest::newRow("title sets without the disc's file")
        << "sets only"
        << "VIDEO_TS.IFO and its backup VIDEO_TS.BUP are missing";
    QTest::newRow("a path through a file") << "through file"
                                           << "cannot open %1/file/disc: Not a directory";
    QTest::newRow("image without UDF") << "plain iso"
                                       << "it holds no UDF file system";
}

// The "empty" form matches no branch below, so the bare temporary folder itself is passed as the
// disc.
void TestHeadlessOptions::unreadableDisc() {
    QFETCH(QString, form);
    QFETCH(QString, message);
    // The temporary folder and everything built in it are removed when the test function returns.
    QTemporaryDir dir;
    QString disc = dir.path();
    if (form == "sets only") {
        // Only the first title set's IFO is copied. Neither the disc's own VIDEO_TS.IFO nor its
        // BUP is present.
        QDir().mkpath(dir.filePath("VIDEO_TS"));
        QVERIFY(
            QFile::copy(m_disc + "/VIDEO_TS/VTS_01_0.IFO", dir.filePath("VIDEO_TS/VTS_01_0.IFO")));
    } else if (form == "through file") {
        // A regular file is written, and the disc path is put beneath it, so the system's "Not a
        // directory" text reaches the program's message.
        TestFiles::write(dir.filePath("file"), "x");
        disc = dir.filePath("file/disc");
    } else if (form == "plain iso") {
        disc = dir.filePath("plain.iso");
        // If the image tool cannot start or fails, the test function fails at the QVERIFY after at
        // most 60 s.
        QProcess make; // ISO 9660 alone, as a data disc is made
        make.start("genisoimage", {"-quiet", "-o", disc, m_disc});
        QVERIFY(make.waitForFinished(60000) && make.exitCode() == 0);
    }
    // Only the "through file" message holds %1. The other messages have no placeholder and keep
    // their text.
    message = message.arg(dir.path());
    Run r = run({"--list", disc});
    // Any nonzero status passes; the code itself is not checked here.
    QVERIFY(r.status != 0);
    // Text-mode errors start with the program's name and a colon, then carry the message.
    QVERIFY2(r.err.startsWith("ripvale: ") && r.err.contains(message), qPrintable(r.err));
    // In text mode nothing at all goes to standard output.
    QVERIFY(r.out.isEmpty());
    r = run({"--list", disc, "--json"});
    // The whole of standard output must parse as a single JSON object. Any extra line would make
    // fromJson fail and leave the object empty.
    const QJsonObject event = QJsonDocument::fromJson(r.out.toUtf8()).object();
    QCOMPARE(event["event"].toString(), QString("error"));
    QVERIFY2(event["message"].toString().contains(message), qPrintable(r.out));
}

// The two rows fail at different stages. An unknown name is rejected before any work, with status
// 2. A codec the transcoder refuses fails the item during the run, with status 1 and the output
// file's name in the message.
void TestHeadlessOptions::badProfiles_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such profile") << "Nope" << 2 << "unknown profile \"Nope\"";
    QTest::newRow("codec ffmpeg rejects") << "9 Broken" << 1 << "Title01.mp4: the transcoder";
}

void TestHeadlessOptions::badProfiles() {
    QFETCH(QString, profile);
    QFETCH(int, status);
    QFETCH(QString, message);
    // --end 00:00:01 keeps the run short when the profile is good enough to start one.
    const Run r =
        run({"--convert", m_disc, "--output", m_out, "--end", "00:00:01", "--profile", profile});
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // m_dir ends with a separator, as it does at the program's start below. No intermediate file
    // may be left in the program folder after either failure.
    QVERIFY(!QFile::exists(m_dir + "temp.avi"));
}

// Every row is one value the disc or the profile cannot honour. badValuesForTheDisc expects status
// 2 and an empty output folder for each of them.
void TestHeadlessOptions::badValuesForTheDisc_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("title 5") << QStringList{"--titles", "5"} << "no title 5";
    QTest::newRow("chapter 9") << QStringList{"--chapters", "1:9"} << "no chapter 9";
    QTest::newRow("audio fr on title 1") << QStringList{"--audio", "fr"} << "no audio track fr";
    QTest::newRow("subtitle 2") << QStringList{"--subtitle", "2"} << "no subtitle 2";
    QTest::newRow("start past the end") << QStringList{"--start", "00:01:00"} << "beyond the end";
    QTest::newRow("output parent missing")
        << QStringList{"--output", "/nonexistent/a/b"} << "does not exist";
    QTest::newRow("unknown option") << QStringList{"--frob"} << "unknown option --frob";
    QTest::newRow("set a row the profile lacks")
        << QStringList{"--set", "Frobs=1"} << "the profile has no row \"Frobs\"";
    QTest::newRow("set a caption the row lacks")
        << QStringList{"--set", "Video Size=1x1"} << "the choices are: 720x480";
    QTest::newRow("work folder missing")
        << QStringList{"--work-dir", "/nonexistent/w"} << "work folder";
}

void TestHeadlessOptions::badValuesForTheDisc() {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QStringList args{"--convert", m_disc, "--profile", "1 MP4 H.264 AAC (recommended)"};
    // The row that names its own --output must not be given a second one, so the default is added
    // only when the row lacks it.
    if (!options.contains("--output"))
        args << "--output" << m_out;
    const Run r = run(args + options);
    // Status 2 covers bad values and unknown options alike, so all of these are refused before any
    // conversion starts.
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Even a refused run must not create anything in the output folder. For the row with the
    // missing parent, m_out is untouched and still checked.
    QVERIFY(QDir(m_out).isEmpty());
}

// One JSON object a line, typed, figures as numbers: progress steps, an item's end, and the
// run's end last; --set, a fractional --end and the profile's number take effect.
void TestHeadlessOptions::jsonEventsOfARun() {
    // The work folder lies inside the output folder. This lets the test confirm both that the run
    // used it and that it left it empty.
    const QString work = m_out + "/work";
    QVERIFY(QDir().mkpath(work));
    // Title 2 is cut at a fractional end of 1.5 s. The profile is chosen by its number, and --set
    // changes the Video Size row.
    const Run r =
        run({"--convert", m_disc, "--output", m_out, "--titles", "2", "--end", "1.5", "--profile",
             "1", "--set", "Video Size=640x360", "--work-dir", work, "--json"});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QStringList events;
    // SkipEmptyParts drops the empty piece after the final newline, so every line checked is a
    // real event.
    for (const QString& line : r.out.split('\n', Qt::SkipEmptyParts)) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        // Each line must be a complete JSON object on its own; an unparsable line gives an empty
        // object.
        QVERIFY2(!o.isEmpty(), qPrintable(line));
        const QString event = o["event"].toString();
        // Repeats of the same event in a row are collapsed, so events records the order of kinds:
        // any number of progress lines counts once.
        if (events.isEmpty() || events.last() != event)
            events << event;
        if (event == "progress")
            for (const char* key :
                 {"percent", "total_percent", "frames", "frames_total", "elapsed_s"})
                QVERIFY2(o[key].isDouble(), key);
        if (event == "item") {
            QCOMPARE(o["result"].toString(), QString("converted"));
            // m_out carries no trailing separator here, unlike m_dir, so the expected path adds
            // one.
            QCOMPARE(o["file"].toString(), m_out + "/Title02.mp4");
        }
        if (event == "done")
            QCOMPARE(o, QJsonObject(
                            {{"event", "done"}, {"converted", 1}, {"failed", 0}, {"skipped", 0}}));
    }
    // The run's last step (total 100 %, nothing remaining) may follow the last item, unless
    // the item's own last step said the same.
    if (events.size() == 4 && events[2] == "progress")
        events.removeAt(2);
    QCOMPARE(events, (QStringList{"progress", "item", "done"}));
    const ProbedMedia media = ProbeMedia(m_out + "/Title02.mp4");
    QVERIFY(media.ok);
    // The cut at 1.5 s must hold to within 0.2 s in the probed file.
    QVERIFY2(qAbs(media.duration - 1.5) < 0.2, qPrintable(QString::number(media.duration)));
    const ProbedStream* video = media.first("video");
    QVERIFY(video);
    QCOMPARE(QSize(video->width, video->height), QSize(640, 360));
    QVERIFY(QDir(work).entryList(QDir::Files).isEmpty()); // the intermediate file went there
}

// "out" must equal one whole line of standard output, blanks and tabs included.
void TestHeadlessOptions::needsNoDisplay_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out"); // a line it prints
    QTest::newRow("-h") << QStringList{"-h"} << "       ripvale --profiles";
    QTest::newRow("--version") << QStringList{"--version"} << "Kelvo Ripvale 2.0";
    // The profile listing puts a tab between the profile's number and its name.
    QTest::newRow("--profiles") << QStringList{"--profiles"} << "2\t2 MKV H.264 AAC";
}

// The display and platform variables are removed, so any attempt to open a windowing connection
// has no display to use. A normal exit with status 0 shows that these modes never try.
void TestHeadlessOptions::needsNoDisplay() {
    QFETCH(QStringList, args);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    // The program's path is built by appending its name to m_dir, which relies on m_dir ending
    // with a separator.
    p.start(m_dir + "ripvale", args);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QFETCH(QString, out);
    const QString printed = QString::fromUtf8(p.readAllStandardOutput());
    // Splitting on '\n' and using contains() needs an exact line. A trailing carriage return or
    // extra blank would make the row fail.
    QVERIFY2(printed.split('\n').contains(out), qPrintable(printed));
}

// QTEST_GUILESS_MAIN gives the test a QCoreApplication only, so the test program itself opens no
// windowing connection.
QTEST_GUILESS_MAIN(TestHeadlessOptions)
#include "tst_headlessoptions.moc"
