/*
 * Qt Test checks of the command-line parser and its helpers. Each table row gives arguments or a
 * text, and the test slot calls ParseCliOptions, ParseNumberList, ParseCliTime or
 * ResolveProfileName. Good arguments are compared through a one-line summary of the parsed
 * options, bad ones through a piece of the error text, and the helpers through their values, with
 * -1, "-" or an empty name standing for a refusal.
 */
#include "cli/clioptions.h"

#include <QTest>

class TestCliOptions : public QObject {
    Q_OBJECT
private slots:
    void goodArguments_data();
    void goodArguments();
    void badArguments_data();
    void badArguments();
    void numberLists_data();
    void numberLists();
    void times_data();
    void times();
    void profileNames_data();
    void profileNames();
};

void TestCliOptions::goodArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("mode");
    // goodArguments builds the summary: the disc, "json=" with 0 or 1, then only the parts that
    // were set, in a fixed order, joined by single spaces.
    QTest::addColumn<QString>("summary");
    const int list = int(CliOptions::Mode::List), convert = int(CliOptions::Mode::Convert);
    QTest::newRow("list") << QStringList{"--list", "/d"} << list << "/d json=0";
    QTest::newRow("list json") << QStringList{"/d", "--list", "--json"} << list << "/d json=1";
    QTest::newRow("convert plain") << QStringList{"--convert", "/d"} << convert << "/d json=0";
    // Worked through: "1,3-4" gives titles 1, 3, 4; "2:1-2" gives chapters 1 and 2 of title 2;
    // start "0:00:02" is 2 seconds and end "00:01:00" is 60; "rename" is overwrite value 2;
    // "--output=/o" shows the "=" form of a value.
    QTest::newRow("every value") << QStringList{"--convert", "/d",          "--profile",
                                                "P",         "--output=/o", "--titles",
                                                "1,3-4",     "--chapters",  "2:1-2",
                                                "--audio",   "de",          "--subtitle",
                                                "none",      "--start",     "0:00:02",
                                                "--end",     "00:01:00",    "--volume",
                                                "V",         "--overwrite", "rename"}
                                 << convert << "/d json=0 P /o t=1,3,4 c2=1,2 de none 2-60 V ow=2";
    // With --help the disc is left empty, so the summary starts with a blank.
    QTest::newRow("help wins") << QStringList{"--help", "/d"} << int(CliOptions::Mode::Help)
                               << " json=0";
    QTest::newRow("version") << QStringList{"--version"} << int(CliOptions::Mode::Version)
                             << " json=0";
    QTest::newRow("-h is help") << QStringList{"-h"} << int(CliOptions::Mode::Help) << " json=0";
    QTest::newRow("profiles") << QStringList{"--profiles", "--json"}
                              << int(CliOptions::Mode::Profiles) << " json=1";
    // --set splits at the first "=" and trims the row name and the value, so " Note = a=b "
    // becomes "Note" and "a=b"; two --set options keep their order.
    QTest::newRow("sets and work folder")
        << QStringList{"--convert", "/d",           "--set",      "Video Size=640x360",
                       "--set",     " Note = a=b ", "--work-dir", "/w"}
        << convert << "/d json=0 w=/w Video Size=640x360;Note=a=b";
    QTest::newRow("high intermediate")
        << QStringList{"--convert", "/d", "--intermediate", "high"} << convert << "/d json=0 i=1";
    // The digits are all-audio, subtitle-track and all-subtitles, in that order.
    QTest::newRow("streams") << QStringList{"--convert", "/d", "--all-audio", "--all-subtitles"}
                             << convert << "/d json=0 streams=101";
    QTest::newRow("subtitle track")
        << QStringList{"--convert", "/d", "--subtitle-track"} << convert << "/d json=0 streams=010";
}

void TestCliOptions::goodArguments() {
    QFETCH(QStringList, args);
    QFETCH(int, mode);
    QFETCH(QString, summary);
    const CliParse r = ParseCliOptions(args);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    const CliOptions& o = r.options;
    QCOMPARE(int(o.mode), mode);
    QStringList parts{o.disc, QString("json=%1").arg(o.json)};
    // Profile and output folder print together, and so do volume and overwrite, so a row setting
    // --volume must set --overwrite too.
    if (!o.profile.isEmpty())
        parts << o.profile << o.outputDir;
    if (!o.titles.isEmpty()) {
        QStringList t;
        for (int n : o.titles)
            t << QString::number(n);
        parts << "t=" + t.join(',');
    }
    for (auto it = o.chapters.cbegin(); it != o.chapters.cend(); ++it) {
        QStringList c;
        for (int n : it.value())
            c << QString::number(n);
        parts << QString("c%1=").arg(it.key()) + c.join(',');
    }
    if (!o.audio.isEmpty())
        parts << o.audio << o.subtitle;
    // An end left unset prints as -1.
    if (o.start)
        parts << QString("%1-%2").arg(*o.start).arg(o.end.value_or(-1));
    if (o.volume)
        parts << *o.volume << QString("ow=%1").arg(int(*o.overwrite));
    if (o.intermediate)
        parts << QString("i=%1").arg(*o.intermediate);
    if (!o.workDir.isEmpty())
        parts << "w=" + o.workDir;
    QStringList sets;
    for (const auto& [row, value] : o.sets)
        sets << row + "=" + value;
    if (!sets.isEmpty())
        parts << sets.join(';');
    if (o.allAudio || o.subtitleTrack || o.allSubtitles)
        parts << QString("streams=%1%2%3").arg(o.allAudio).arg(o.subtitleTrack).arg(o.allSubtitles);
    QCOMPARE(parts.join(' '), summary);
}

void TestCliOptions::badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Each message needs only to appear inside the error text.
    QTest::newRow("unknown") << QStringList{"--convert", "/d", "--frobnicate"} << "unknown option";
    QTest::newRow("no mode") << QStringList{"--json", "/d"} << "one of --list or --convert";
    QTest::newRow("both modes") << QStringList{"--list", "--convert", "/d"} << "cannot be used";
    QTest::newRow("no disc") << QStringList{"--list"} << "disc folder is needed";
    QTest::newRow("two discs") << QStringList{"--list", "/a", "/b"} << "only one disc";
    QTest::newRow("missing value")
        << QStringList{"--convert", "/d", "--profile"} << "needs a value";
    // An empty value after "=" is refused as invalid, while a value missing at the end of the
    // arguments "needs a value".
    QTest::newRow("empty profile")
        << QStringList{"--convert", "/d", "--profile="} << "invalid value";
    QTest::newRow("flag with value") << QStringList{"--list=1", "/d"} << "takes no value";
    // Titles count from 1; a reversed range, letters and a trailing comma are refused too.
    QTest::newRow("titles zero") << QStringList{"--convert", "/d", "--titles", "0"}
                                 << "invalid value \"0\" for --titles";
    QTest::newRow("titles reversed")
        << QStringList{"--convert", "/d", "--titles", "4-2"} << "--titles";
    QTest::newRow("titles letters")
        << QStringList{"--convert", "/d", "--titles", "a"} << "--titles";
    QTest::newRow("titles trailing comma")
        << QStringList{"--convert", "/d", "--titles", "1,"} << "--titles";
    QTest::newRow("chapters no colon")
        << QStringList{"--convert", "/d", "--chapters", "12"} << "--chapters";
    QTest::newRow("chapters no title")
        << QStringList{"--convert", "/d", "--chapters", ":1"} << "--chapters";
    QTest::newRow("chapters empty list")
        << QStringList{"--convert", "/d", "--chapters", "1:"} << "--chapters";
    QTest::newRow("audio symbol") << QStringList{"--convert", "/d", "--audio", "e-n"} << "--audio";
    QTest::newRow("audio zero") << QStringList{"--convert", "/d", "--audio", "0"} << "--audio";
    QTest::newRow("subtitle long word")
        << QStringList{"--convert", "/d", "--subtitle", "english"} << "--subtitle";
    QTest::newRow("end bad minutes")
        << QStringList{"--convert", "/d", "--end", "00:1x:00"} << "--end";
    // An end equal to the start is refused: the end must be strictly later.
    QTest::newRow("end before start")
        << QStringList{"--convert", "/d", "--start", "00:00:05", "--end", "00:00:05"}
        << "--end must come after";
    QTest::newRow("overwrite word")
        << QStringList{"--convert", "/d", "--overwrite", "no"} << "ask, yes or rename";
    QTest::newRow("intermediate word")
        << QStringList{"--convert", "/d", "--intermediate", "best"} << "standard or high";
    QTest::newRow("set without a row")
        << QStringList{"--convert", "/d", "--set", "=640x360"} << "ROW=VALUE";
    QTest::newRow("set without equals")
        << QStringList{"--convert", "/d", "--set", "Video Size"} << "ROW=VALUE";
    QTest::newRow("profiles with a disc") << QStringList{"--profiles", "/d"} << "takes no disc";
    // Options and flags meant for --convert are refused with --list rather than ignored.
    QTest::newRow("convert option with list")
        << QStringList{"--list", "/d", "--titles", "1"} << "belongs to --convert";
    QTest::newRow("convert flag with list")
        << QStringList{"--list", "/d", "--all-audio"} << "--all-audio belongs to --convert";
}

void TestCliOptions::badArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CliParse r = ParseCliOptions(args);
    // A parse that gives no error fails its row, since an empty text contains no non-empty
    // message.
    QVERIFY2(r.error.contains(message), qPrintable(r.error));
}

void TestCliOptions::numberLists_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("numbers"); // "-" for no list
    QTest::newRow("one") << "7"
                         << "7";
    // Ranges expand in place and a repeat is dropped: "3-5,4,1" gives 3, 4, 5, 1, the order of
    // first appearance.
    QTest::newRow("range and repeat") << "3-5,4,1"
                                      << "3,4,5,1";
    QTest::newRow("single range") << "2-2"
                                  << "2";
    QTest::newRow("empty") << ""
                           << "-";
    // No blanks, signs or open ranges are allowed, and empty text is no list.
    QTest::newRow("space") << "1, 2"
                           << "-";
    QTest::newRow("negative") << "-1"
                              << "-";
    QTest::newRow("open range") << "2-"
                                << "-";
}

void TestCliOptions::numberLists() {
    QFETCH(QString, text);
    QFETCH(QString, numbers);
    const std::optional<QList<int>> list = ParseNumberList(text);
    QStringList got;
    if (list)
        for (int n : *list)
            got << QString::number(n);
    QCOMPARE(list ? got.join(',') : QString("-"), numbers);
}

void TestCliOptions::times_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("seconds"); // -1: refused
    QTest::newRow("seconds") << "5" << 5.0;
    // Bare seconds may pass 59, but not after a colon: "90" is 90 seconds while "1:60" is refused.
    QTest::newRow("many seconds") << "90" << 90.0;
    QTest::newRow("fraction") << "2.5" << 2.5;
    QTest::newRow("minutes") << "0:05" << 5.0;
    // 60 + 30.25 = 90.25; below, "1:02:03" is 3600 + 120 + 3 = 3723.
    QTest::newRow("minutes and fraction") << "1:30.25" << 90.25;
    QTest::newRow("hours") << "1:02:03" << 3723.0;
    QTest::newRow("full with fraction") << "00:00:05.5" << 5.5;
    QTest::newRow("seconds past 59 after a colon") << "1:60" << -1.0;
    QTest::newRow("minutes past 59 after hours") << "1:60:00" << -1.0;
    QTest::newRow("letters") << "00:1x:00" << -1.0;
    // A point needs digits after it.
    QTest::newRow("bare fraction point") << "5." << -1.0;
    QTest::newRow("negative") << "-5" << -1.0;
    QTest::newRow("empty") << "" << -1.0;
}

void TestCliOptions::times() {
    QFETCH(QString, text);
    QFETCH(double, seconds);
    QCOMPARE(ParseCliTime(text).value_or(-1), seconds);
}

void TestCliOptions::profileNames_data() {
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("chosen"); // empty: refused with a message holding `message`
    QTest::addColumn<QString>("message");
    QTest::newRow("name") << "2 MKV"
                          << "2 MKV"
                          << "";
    // "3" picks the third name in the list; "9", past the five names, is unknown.
    QTest::newRow("number") << "3"
                            << "3 AVI"
                            << "";
    QTest::newRow("number past the list") << "9"
                                          << ""
                                          << "unknown profile";
    // The start of a name, ignoring case, picks the one name that begins with it.
    QTest::newRow("unique start, any case") << "1 m"
                                            << "1 MP4"
                                            << "";
    QTest::newRow("start of two") << "1"
                                  << "1 MP4"
                                  << ""; // a number first
    // A start shared by two names is refused rather than picking one.
    QTest::newRow("ambiguous start") << "Phone"
                                     << ""
                                     << "more than one profile";
    QTest::newRow("unknown") << "x"
                             << ""
                             << "the profiles are";
}

void TestCliOptions::profileNames() {
    QFETCH(QString, requested);
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    const ProfileName r =
        ResolveProfileName({"1 MP4", "2 MKV", "3 AVI", "Phone A", "Phone B"}, requested);
    QCOMPARE(r.name, chosen);
    // The error must hold `message` and be empty exactly when `message` is, so a row that expects
    // a name also checks that no error came back.
    QVERIFY2(r.error.contains(message) && r.error.isEmpty() == message.isEmpty(),
             qPrintable(r.error));
}

QTEST_APPLESS_MAIN(TestCliOptions)
#include "tst_clioptions.moc"
