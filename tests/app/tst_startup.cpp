/*
 * Qt Test checks of start-up helpers: path and name helpers, where a copy of the program keeps its
 * folders and profiles, how command-line arguments become entries, and two small state sequences
 * of the interface. Each slot builds its input in a QTemporaryDir or from literal values, calls
 * one helper and compares the result; the _data slots give table rows that QFETCH reads by column
 * name.
 */
#include "app/shellstate.h"
#include "core/discentries.h"
#include "core/paths.h"
#include "core/producttexts.h"
#include "core/programvalues.h"
#include "profiles/generalpreferencesfile.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // The separator is added only when missing, and an empty folder becomes the root "/".
    void trailingSeparator_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("appended") << "/media/dvd"
                                  << "/media/dvd/";
        QTest::newRow("never doubled") << "/media/dvd/"
                                       << "/media/dvd/";
        QTest::newRow("root stays single") << "/"
                                           << "/";
        QTest::newRow("empty becomes separator") << ""
                                                 << "/";
    }
    void trailingSeparator() {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(WithTrailingSeparator(folder), expected);
    }

    // Only the last dot splits; ProfileNameOfFile must agree with NameWithoutExtension on every
    // row.
    void nameWithoutExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Fast.apf"
                               << "Fast";
        QTest::newRow("last dot only") << "fast.mobile.apf"
                                       << "fast.mobile";
        QTest::newRow("no dot") << "README"
                                << "README";
    }
    void nameWithoutExtension() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(NameWithoutExtension(name), expected);
        QCOMPARE(ProfileNameOfFile(name), expected);
    }

    void programValuesFromFolder() {
        QTemporaryDir dir;
        // The program folder gets a trailing "/" and the other paths hang off it; an empty folder
        // gives version "2.0".
        const ProgramValues v = ProgramValues::forProgramDir(dir.path());
        QCOMPARE(v.programDir, dir.path() + "/");
        QCOMPARE(v.encoderPath, dir.path() + "/asapi.dll");
        QCOMPARE(v.transcoderPath, dir.path() + "/wmaspi.dll");
        QCOMPARE(v.productVersion, QString("2.0"));
        QCOMPARE(ProductTexts::windowCaption(v.productVersion), QString("Kelvo Ripvale V2.0"));
        QCOMPARE(v.profilePath("Fast"), dir.path() + "/Profiles/Fast.apf");

        // The version text comes from Main/Version and shows in the caption whole, " beta"
        // included.
        TestFiles::write(dir.filePath("Preferences.ini"), "[Main]\r\nVersion=3.1 beta\r\n");
        const ProgramValues w = LoadProgramValues(dir.path() + "/");
        QCOMPARE(w.programDir, dir.path() + "/");
        QCOMPARE(ProductTexts::windowCaption(w.productVersion), QString("Kelvo Ripvale V3.1 beta"));
        QCOMPARE(ProductTexts::programNameLabel(), QString("Ripvale"));
    }

    void profileListing() {
        QTemporaryDir dir;
        // Only "A.APF" and "b.apf" should be listed: the extension matches ignoring case but must
        // end the name, and the hidden file and the folder named like a profile are left out.
        for (const char* name : {"b.apf", "A.APF", "c.txt", ".hidden.apf", "Z.apf.bak"})
            TestFiles::write(dir.filePath(name), "x");
        QDir(dir.path()).mkdir("folder.apf");
        QCOMPARE(ListFilesWithExtension(dir.path(), ".apf"), QStringList({"A.APF", "b.apf"}));
        // A missing folder gives an empty list, not an error.
        QCOMPARE(ListFilesWithExtension(dir.path() + "/missing", ".apf"), QStringList());
    }

    // Where a copy keeps its files: beside itself when it is a portable copy, in the user's
    // folders when installed or when its folder cannot be written.
    void folderLayout_data() {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("shared");       // the installation's data folder, if any
        QTest::addColumn<QString>("videos");       // the user's videos folder, if it exists
        QTest::addColumn<QStringList>("expected"); // data, config, profiles, output, work
        // Expected paths each end in "/". With a shared folder the data comes from it and the rest
        // go into a subfolder named for the program under each user folder; output goes to the
        // videos folder, or to the home folder when there is none, and a read-only copy still
        // reads its data beside itself.
        const QString p = "/opt/rv/";
        QTest::newRow("portable") << true << ""
                                  << "/home/u/Videos" << QStringList{p, p, p + "Profiles/", p, p};
        QTest::newRow("installed")
            << true << "/usr/share/ripvale"
            << "/home/u/Videos"
            << QStringList{"/usr/share/ripvale/", "/cfg/ripvale/", "/dat/ripvale/Profiles/",
                           "/home/u/Videos/", "/cache/ripvale/"};
        QTest::newRow("read-only copy, no videos folder")
            << false << ""
            << ""
            << QStringList{p, "/cfg/ripvale/", "/dat/ripvale/Profiles/", "/home/u/",
                           "/cache/ripvale/"};
    }
    void folderLayout() {
        QFETCH(bool, writable);
        QFETCH(QString, shared);
        QFETCH(QString, videos);
        const UserFolders user{"/cfg", "/dat", "/cache", videos, "/home/u", "/state"};
        const FolderLayout f = FolderLayout::choose("/opt/rv", writable, shared, user);
        QTEST((QStringList{f.dataDir, f.configDir, f.userProfilesDir, f.defaultOutputDir,
                           f.defaultWorkDir}),
              "expected");
        // A copy counts as installed when its folder is not writable or a shared folder was given;
        // the state folder is the same in every row.
        QCOMPARE(f.installed, !writable || !shared.isEmpty());
        QCOMPARE(f.stateDir, QString("/state/ripvale/")); // a run's journal, in either form
    }

    // Shipped and saved profiles make one list; a saved one stands in for a shipped namesake.
    void profilesOfBothFolders() {
        QTemporaryDir shipped, user;
        for (const char* name : {"b.apf", "Same.apf"})
            TestFiles::write(shipped.filePath(QString("Profiles/") + name), "x");
        for (const char* name : {"A.apf", "Same.apf"})
            TestFiles::write(user.filePath(name), "x");
        FolderLayout f;
        f.dataDir = shipped.path() + "/";
        f.userProfilesDir = user.path() + "/";
        const ProgramValues v = ProgramValues::forProgramDir("/opt/rv", f);
        // The merged list holds "Same" once and is ordered ignoring case: by plain character codes
        // "Same" would come before "b".
        QCOMPARE(v.profileNames(), QStringList({"A", "b", "Same"}));
        QCOMPARE(v.profilePath("Same"), user.filePath("Same.apf"));
        QCOMPARE(v.profilePath("b"), shipped.filePath("Profiles/b.apf"));
        QCOMPARE(v.profilePath("New"), user.filePath("New.apf")); // where a new one goes
    }

    void commandLineEntries() {
        QTemporaryDir dir;
        const QString list = dir.filePath("LIST.TMP");
        // Lines end in CR LF or LF.
        TestFiles::write(list, "/first/folder\r\n/second file\n\n/third\n");

        // A list file first: its lines are the entries, the other arguments are ignored.
        CommandLineEntries e = ReadCommandLineEntries({list, "/ignored"});
        // The empty line between "second file" and "third" stays as an empty entry, while the
        // final line end adds none.
        QCOMPARE(e.entries, QStringList({"/first/folder", "/second file", "", "/third"}));
        QVERIFY(e.error.isEmpty());

        // A .tmp file second is an ordinary entry.
        e = ReadCommandLineEntries({"/a", list});
        QCOMPARE(e.entries, QStringList({"/a", list}));

        e = ReadCommandLineEntries({});
        QVERIFY(e.entries.isEmpty());

        // A list file that cannot be read is reported, not silently ignored.
        e = ReadCommandLineEntries({dir.filePath("missing.tmp")});
        // "missing.tmp" is still taken as a list file although "LIST.TMP" above is upper case, so
        // the extension matches ignoring case.
        QVERIFY(e.entries.isEmpty());
        QVERIFY(e.error.contains("missing.tmp"));
    }

    void folderForEntry() {
        QTemporaryDir dir;
        const QString videoTs = dir.filePath("DISC/VIDEO_TS");
        TestFiles::write(videoTs + "/VIDEO_TS.IFO", "x");
        TestFiles::write(dir.filePath("list.tmp"), "x");

        // A file gives its folder with a trailing "/", an existing folder comes back as given
        // without one, and a missing path or empty text gives an empty string.
        QCOMPARE(FolderForEntry(videoTs + "/VIDEO_TS.IFO"), videoTs + "/");   // a file: its folder
        QCOMPARE(FolderForEntry(dir.filePath("DISC")), dir.filePath("DISC")); // a folder: itself
        QCOMPARE(FolderForEntry(dir.filePath("list.tmp")), dir.path() + "/");
        QCOMPARE(FolderForEntry(dir.filePath("nothing")), QString()); // skipped
        QCOMPARE(FolderForEntry(QString()), QString());
    }

    void imageButtonStates() {
        // States run 0 normal, 1 hot, 2 pressed; each call returns true only when it changes the
        // state, so a repeated event returns false.
        ImageButtonState s;
        QCOMPARE(s.state(), 0);
        QVERIFY(s.mouseMove());
        QCOMPARE(s.state(), 1);
        QVERIFY(!s.mouseMove()); // already hot
        QVERIFY(s.mousePress());
        QCOMPARE(s.state(), 2);
        QVERIFY(!s.mousePress());
        QVERIFY(s.mouseRelease());
        QCOMPARE(s.state(), 1); // a press and release leaves it hot
        QVERIFY(!s.mouseRelease());
        QVERIFY(s.mouseLeftArea());
        QCOMPARE(s.state(), 0);
        QVERIFY(!s.mouseLeftArea());
        QVERIFY(s.mousePress()); // pressed straight from normal
        QCOMPARE(s.state(), 2);
        QVERIFY(s.mouseLeftArea());
        QCOMPARE(s.state(), 0);
    }

    void hintSlideSteps() {
        // Only the ends are checked: 110 opening heights from 0 to 109, and 22 closing ones from
        // 105 to 0 whose second value is 100, which fits steps of 5.
        const QList<int> open = HintSlide::openHeights();
        QCOMPARE(open.size(), 110);
        QCOMPARE(open.front(), 0);
        QCOMPARE(open.back(), 109);
        const QList<int> close = HintSlide::closeHeights();
        QCOMPARE(close.size(), 22);
        QCOMPARE(close.front(), 105);
        QCOMPARE(close[1], 100);
        QCOMPARE(close.back(), 0);
    }
};

// Runs without a QApplication object.
QTEST_APPLESS_MAIN(TestStartup)
#include "tst_startup.moc"
