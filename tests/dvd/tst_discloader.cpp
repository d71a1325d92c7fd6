/*
 * Tests how the disc loader turns title sets and program chains into listed titles, chapters and
 * messages. `chain` and `titleSet` build in-memory structures for `MakeTitle`, which gives each
 * title's caption, times, streams and chapters. `DiscFolderOf` and `VolumeFileOf` are checked on
 * temporary folders, and `LoadDisc` is checked on files built with `IfoBuilder` and on real discs
 * damaged in each of the ways `damages()` lists. `FindDecoys` is fed cell layouts parsed from
 * short strings. `ApplyLoadedDisc` is checked for replacing the task tree rather than adding to
 * it.
 */
#include "core/timetext.h"
#include "dvd/discloader.h"
#include "dvd/libdvdreadstructure.h"
#include "dvd/tasktree.h"
#include "support/ifobuilder.h"
#include "support/testfiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Builds a program chain whose times are kept both as text and as milliseconds. ProgramCount is
// the number of starts, so passing no starts gives a chain without chapters.
TProgramChain chain(const QString& playback, const QStringList& starts, const QStringList& lengths,
                    const QString& audio = "11", const QString& subs = "1") {
    const auto ms = [](const QString& text) {
        // Adding 0.5 before the integer cast rounds non-negative values to the nearest
        // millisecond, so a product such as 59599.9999 from floating point becomes 59600 rather
        // than 59599.
        return qint64(TimeTextToSeconds(text) * 1000 + 0.5);
    };
    TProgramChain p;
    p.PlaybackTime = playback;
    p.PlaybackMilliseconds = ms(playback);
    p.ProgramCount = quint8(starts.size());
    p.ChapterStarts = starts;
    p.ChapterLengths = lengths;
    for (const QString& s : starts)
        p.ChapterStartMilliseconds << ms(s);
    for (const QString& l : lengths)
        p.ChapterLengthMilliseconds << ms(l);
    p.AudioAvailable = audio;
    p.SubpictureAvailable = subs;
    // List entry 0 (English AC3) maps to disc stream 1, and entry 1 (Deutsch LPCM) maps to stream
    // 0, which is where the ids 129 and 160 expected in streamsFollowAvailability come from.
    p.AudioStreamNumbers = {1, 0}; // the disc's streams need not follow the list's order
    return p;
}

// Builds one title set with two audio streams and one subpicture language. The tests expect the
// video fields to show in captions as "[MPEG2 720x480 NTSC 16:9]".
TIFO titleSet(const QString& standard = "NTSC", const QString& resolution = "720x480") {
    TIFO t;
    t.VOBS.Video = {"16:9", standard, "MPEG2", resolution};
    t.VOBS.Audio = {{"English", "en", "AC3", 6, {}, 0}, {"Deutsch", "de", "LPCM", 2, {}, 4}};
    t.VOBS.AudioCount = 2;
    t.VOBS.SubpictureLanguages = {"French"};
    t.VOBS.SubpictureCount = 1;
    return t;
}

// What a listing shows of each title, to tell a listing from the undamaged disc's.
QString signature(const DiscLoadResult& r) {
    // Gives one line per title (caption, end text, chapter count, audio tracks, angle count),
    // followed by one "start end" line per chapter. Because titles are listed in order, a listing
    // that stops early gives a prefix of the full disc's signature.
    QStringList lines;
    for (const LoadedTitle& t : r.titles) {
        lines << QString("%1 %2 %3 %4 %5")
                     .arg(t.title.Caption, t.title.OrigEndText)
                     .arg(t.chapters.size())
                     .arg(t.title.AudioTracks.join(','))
                     .arg(t.title.AngleCount);
        for (const TTaskNode& c : t.chapters)
            lines << c.OrigStartText + ' ' + c.OrigEndText;
    }
    return lines.join('\n');
}

QString realDisc(const QString& name) {
    // If RIPVALE_SOURCE_DIR is unset, the path begins at "/tests/...".
    return qEnvironmentVariable("RIPVALE_SOURCE_DIR") + "/tests/data/discs-real/" + name;
}

// Ways information files come damaged: cut short, sectors zeroed, tables out of range.
using Damage = std::function<void(QByteArray&)>;
// Holds 6 cuts, 3 zeroed sectors and 4 table damages for each of 3 offsets, 21 entries in all.
// Tests refer to an entry by its index, so the order must stay stable across calls.
QList<std::pair<QString, Damage>> damages() {
    QList<std::pair<QString, Damage>> list;
    for (const int size : {0, 300, 2048, 3000, 4095, 6144})
        list.append(
            {QString("cut to %1 bytes").arg(size), [size](QByteArray& b) { b.truncate(size); }});
    for (const int sector : {0, 1, 2})
        list.append({QString("sector %1 zeroed").arg(sector), [sector](QByteArray& b) {
                         // A sector is zeroed only if the file reaches into it. Files that are
                         // shorter are left as they are, not padded.
                         if (b.size() > sector * 2048)
                             b.replace(sector * 2048, 2048, QByteArray(2048, '\0'));
                     }});
    // The table sectors of either kind of file: the disc's title table; a title set's
    // part-of-title and program chain tables.
    for (const int at : {0xC4, 0xC8, 0xCC}) {
        // Reads the low 16 bits of the big-endian 32-bit word at `at` as a sector number. For
        // example, bytes 00 00 00 03 give sector 3, which is the table at byte 6144.
        const auto tableAt = [at](const QByteArray& b) {
            return qint64(quint8(b[at + 2])) << 8 | quint8(b[at + 3]);
        };
        // Points the table at sector 0x00FFFFFF, far past the end of any file.
        list.append({QString("table at 0x%1 past the end").arg(at, 0, 16),
                     [at](QByteArray& b) { PutU32(b, at, 0x00FFFFFF); }});
        // Overwrites the 32-bit word four bytes into the table that the pointer names with
        // 0x00FFFFFF.
        list.append({QString("table at 0x%1 too long").arg(at, 0, 16),
                     [=](QByteArray& b) { PutU32(b, tableAt(b) * 2048 + 4, 0x00FFFFFF); }});
        // Sets the table's first 16-bit word to 65535.
        list.append({QString("table at 0x%1 counts 65535").arg(at, 0, 16),
                     [=](QByteArray& b) { PutU16(b, tableAt(b) * 2048, 0xFFFF); }});
        // Zeroes the first 64 bytes of the table, keeping the pointer to it intact.
        list.append({QString("table at 0x%1 zeroed").arg(at, 0, 16), [=](QByteArray& b) {
                         b.replace(tableAt(b) * 2048, 64, QByteArray(64, '\0'));
                     }});
    }
    return list;
}

} // namespace

class TestDiscLoader : public QObject {
    Q_OBJECT
private slots:
    // An end time is rounded to whole seconds, so 59.6 s shows as 00:01:00 (60.0) and 3723.48 s
    // shows as 01:02:03.
    void titleTimesAndCaption_data() {
        QTest::addColumn<QString>("playback");
        QTest::addColumn<QString>("endText");
        QTest::addColumn<double>("endSeconds");
        QTest::newRow("1:02:03.480") << "1:02:03.480"
                                     << "01:02:03" << 3723.0;
        QTest::newRow("59.6 s") << "0:00:59.600"
                                << "00:01:00" << 60.0;
        QTest::newRow("zero") << "0:00:00.000"
                              << "00:00:00" << 0.0;
    }
    void titleTimesAndCaption() {
        QFETCH(QString, playback);
        QFETCH(QString, endText);
        QFETCH(double, endSeconds);
        const TIFO ts = titleSet();
        const TProgramChain p = chain(playback, {}, {});
        // Arguments are the title number, the set, the chain and the angle count, which is why
        // AngleCount is expected to be 3.
        const LoadedTitle t = MakeTitle(7, &ts, &p, 3);
        // The caption holds coding, resolution, standard and aspect in that order. FrameSize uses
        // a colon instead of the "x".
        QCOMPARE(t.title.Caption, QString("Title07 [MPEG2 720x480 NTSC 16:9]"));
        QCOMPARE(t.title.ShortName, QString("Title07"));
        QCOMPARE(t.title.OutputName, QString("Title07"));
        QCOMPARE(t.title.FrameSize, QString("720:480"));
        QCOMPARE(t.title.OrigStartText, QString("00:00:00"));
        QCOMPARE(t.title.OrigEndText, endText);
        QCOMPARE(t.title.EndText, endText);
        QCOMPARE(t.title.OrigEndSeconds, endSeconds);
        QCOMPARE(t.title.OrigDuration, endSeconds);
        QCOMPARE(t.title.AngleCount, 3);
        QVERIFY(t.title.IsTitle);
        QCOMPARE(t.title.ImageIndex, 0);
    }

    void numbering() {
        // Numbers are padded to two digits, and numbers above 99 are kept whole rather than cut.
        QCOMPARE(NumberedName("Title", 7), QString("Title07"));
        QCOMPARE(NumberedName("Title", 99), QString("Title99"));
        QCOMPARE(NumberedName("Title", 100), QString("Title100"));
        const TIFO ts = titleSet();
        const TProgramChain p = chain("0:10:00.000", {"0:00:00.000", "0:01:00.000", "0:02:00.000"},
                                      {"0:01:00.000", "0:01:00.000", "0:08:00.000"});
        const LoadedTitle t = MakeTitle(12, &ts, &p, 1);
        QCOMPARE(t.chapters.size(), 3);
        // A chapter's output name joins its title's name and its own.
        QCOMPARE(t.chapters[2].OutputName, QString("Title12-Chapter03"));
        QCOMPARE(t.chapters[2].Caption, QString("Chapter03"));
        // ChapterIndex counts from 0 and Number counts from 1. Chapters get ImageIndex 1, where
        // titles get 0.
        QCOMPARE(t.chapters[2].ChapterIndex, 2);
        QCOMPARE(t.chapters[2].Number, 3);
        QCOMPARE(t.chapters[2].ImageIndex, 1);
        QVERIFY(t.chapters[2].FrameSize.isEmpty()); // streams stay on the title
        QVERIFY(t.chapters[2].AudioTracks.isEmpty());
    }

    void chapterEndsFromShownStart_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        QTest::addColumn<double>("startSeconds");
        QTest::addColumn<double>("endSeconds");
        // The end is the start as shown plus the exact length: 600 + 300.3, not 600.4 + 300.3.
        QTest::newRow("600.4 + 300.3") << "0:10:00.400"
                                       << "0:05:00.300"
                                       << "00:10:00"
                                       << "00:15:00" << 600.0 << 900.0;
        QTest::newRow("zero length") << "0:00:10.000"
                                     << "0:00:00.000"
                                     << "00:00:10"
                                     << "00:00:10" << 10.0 << 10.0;
        // Half seconds round to even: a start of 2.5 shows as 2, and the end 2 + 1.5 = 3.5 rounds
        // to 4.
        QTest::newRow("half seconds to even") << "0:00:02.500"
                                              << "0:00:01.500"
                                              << "00:00:02"
                                              << "00:00:04" << 2.0 << 4.0;
    }
    void chapterEndsFromShownStart() {
        QFETCH(QString, start);
        QFETCH(QString, length);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        QFETCH(double, startSeconds);
        QFETCH(double, endSeconds);
        const TIFO ts = titleSet();
        const TProgramChain p = chain("0:20:00.000", {start}, {length});
        // Only the first chapter is taken; the 20-minute playback time leaves room for every row's
        // chapter.
        const TTaskNode c = MakeTitle(1, &ts, &p, 1).chapters.at(0);
        QCOMPARE(c.OrigStartText, startText);
        QCOMPARE(c.StartText, startText);
        QCOMPARE(c.OrigEndText, endText);
        QCOMPARE(c.EndText, endText);
        QCOMPARE(c.OrigStartSeconds, startSeconds);
        QCOMPARE(c.OrigEndSeconds, endSeconds);
        QCOMPARE(c.EndSeconds, endSeconds);
        // OrigDuration stays 0 for chapters, while titles carry their length there.
        QCOMPARE(c.OrigDuration, 0.0);
    }

    // Each character of a flag string marks one stream: '1' lists it and '0' drops it. Streams
    // with no character are dropped too. The subtitle list always begins with "None".
    void streamsFollowAvailability_data() {
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("subs");
        QTest::addColumn<QStringList>("tracks");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QStringList>("subtitles");
        QTest::addColumn<QList<int>>("ids"); // AC3 stream 1 is 129, LPCM stream 0 is 160
        QTest::newRow("all present")
            << "11"
            << "1" << QStringList{"English AC3 6ch", "Deutsch LPCM 2ch"} << QStringList{"en", "de"}
            << QStringList{"None", "French"} << QList<int>{129, 160};
        QTest::newRow("first absent") << "01"
                                      << "0" << QStringList{"Deutsch LPCM 2ch"} << QStringList{"de"}
                                      << QStringList{"None"} << QList<int>{160};
        // With audio "1", only the first stream has a flag. With subs "", only "None" is left.
        QTest::newRow("flags shorter than streams")
            << "1"
            << "" << QStringList{"English AC3 6ch"} << QStringList{"en"} << QStringList{"None"}
            << QList<int>{129};
    }
    void streamsFollowAvailability() {
        QFETCH(QString, audio);
        QFETCH(QString, subs);
        QFETCH(QStringList, tracks);
        QFETCH(QStringList, languages);
        QFETCH(QStringList, subtitles);
        QFETCH(QList<int>, ids);
        const TIFO ts = titleSet();
        const TProgramChain p = chain("0:01:00.000", {}, {}, audio, subs);
        const TTaskNode t = MakeTitle(1, &ts, &p, 1).title;
        QCOMPARE(t.AudioTracks, tracks);
        QCOMPARE(t.AudioLanguages, languages);
        QCOMPARE(t.AudioStreamIds, ids);
        QCOMPARE(t.Subtitles, subtitles);
    }

    void unknownStandardCaption() {
        const TIFO ts = titleSet("???", "");
        const TProgramChain p = chain("0:01:00.000", {}, {});
        // An empty resolution leaves a double space, and an unknown standard is shown as it is
        // given.
        QCOMPARE(MakeTitle(1, &ts, &p, 1).title.Caption, QString("Title01 [MPEG2  ??? 16:9]"));
    }

    void titleWithoutChainIsListedEmpty() {
        const TIFO ts = titleSet();
        // With no chain, the title is still captioned from its set, but it has no chapters and a
        // zero end.
        const LoadedTitle noChain = MakeTitle(2, &ts, nullptr, 1);
        QCOMPARE(noChain.title.Caption, QString("Title02 [MPEG2 720x480 NTSC 16:9]"));
        QCOMPARE(noChain.title.OrigEndText, QString("00:00:00"));
        QVERIFY(noChain.chapters.isEmpty());
        QCOMPARE(noChain.title.Subtitles, QStringList{"None"});
        // With neither set nor chain, the caption is the bare numbered name.
        const LoadedTitle nothing = MakeTitle(3, nullptr, nullptr, 0);
        QCOMPARE(nothing.title.Caption, QString("Title03"));
        QVERIFY(nothing.chapters.isEmpty());
    }

    void folderForms() {
        QTemporaryDir dir;
        TestFiles::write(dir.filePath("Movie/VIDEO_TS/VIDEO_TS.IFO"), "x");
        const QString videoTs = dir.filePath("Movie/VIDEO_TS/");
        // Each form of the folder resolves to the VIDEO_TS folder with a final separator.
        QCOMPARE(DiscFolderOf(dir.filePath("Movie")), videoTs); // folder above
        QCOMPARE(DiscFolderOf(dir.filePath("Movie/")), videoTs);
        QCOMPARE(DiscFolderOf(dir.filePath("Movie/VIDEO_TS")), videoTs); // no final separator
        QCOMPARE(DiscFolderOf(videoTs), videoTs);
        // A folder holding no disc still gets VIDEO_TS/ appended, since "Empty" is never created.
        QCOMPARE(DiscFolderOf(dir.filePath("Empty")), dir.filePath("Empty/VIDEO_TS/"));
        QCOMPARE(VolumeFileOf(videoTs), videoTs + "VIDEO_TS.IFO");
        // Copies in lower case, and images, in any letter case.
        TestFiles::write(dir.filePath("copy/video_ts/video_ts.ifo"), "x");
        QCOMPARE(DiscFolderOf(dir.filePath("copy")), dir.filePath("copy/video_ts/"));
        QCOMPARE(VolumeFileOf(dir.filePath("copy/video_ts/")),
                 dir.filePath("copy/video_ts/video_ts.ifo"));
        TestFiles::write(dir.filePath("Film.ISO"), "x");
        // An image file is returned unchanged as both the disc folder and the volume file.
        QCOMPARE(DiscFolderOf(dir.filePath("Film.ISO")), dir.filePath("Film.ISO"));
        QCOMPARE(VolumeFileOf(dir.filePath("Film.ISO")), dir.filePath("Film.ISO"));
    }

    void unreadableTitleSetsAndTitles() {
        QTemporaryDir dir;
        const QString disc = dir.filePath("VIDEO_TS/");
        IfoBuilder set;
        set.chains = {{IfoTime(0, 1, 0, 0, 3), {1}, {IfoTime(0, 1, 0, 0, 3)}, {}, {}, {}}};
        // Going by the messages below, the third entry names title 2 of set 1, and the second
        // names set 5, which has no files.
        TestFiles::write(disc + "VIDEO_TS.IFO", BuildDiscInfo({{1, 1, 2}, {5, 1, 1}, {1, 2, 1}}));
        TestFiles::write(disc + "VTS_01_0.IFO", set.build());
        LibDvdReadStructure reader;
        DiscLoadResult r = LoadDisc(dir.path(), reader);
        QCOMPARE(r.discPath, disc);
        // Title 2's set cannot be read, and title set 1 has no second title: it does not hold
        // what the disc says, so none of its titles is listed either.
        QCOMPARE(r.titles.size(), 0);
        QVERIFY2(r.error.startsWith("Only part of a DVD is in") &&
                     r.error.contains("names title 2 of it, but its own table lists 1"),
                 qPrintable(r.error));

        // Without the entry the set cannot satisfy, the missing set 5 only costs its title a
        // warning.
        TestFiles::write(disc + "VIDEO_TS.IFO", BuildDiscInfo({{1, 1, 2}, {5, 1, 1}}));
        r = LoadDisc(dir.path(), reader);
        QVERIFY(r.error.isEmpty());
        QCOMPARE(r.titles.size(), 1);
        QCOMPARE(r.titles[0].title.AngleCount, 2);
        QCOMPARE(r.titles[0].title.OrigEndText, QString("00:01:00")); // 60.06 s
        // CellEndSeconds keeps the exact cell time, while the end text is rounded to whole
        // seconds.
        QCOMPARE(r.titles[0].title.CellEndSeconds, 60.06);
        QCOMPARE(r.warnings.size(), 1);
        QVERIFY2(r.warnings[0].startsWith("Title 2 cannot be listed.") &&
                     r.warnings[0].contains("VTS_05_0.IFO and its backup are missing from \"" +
                                            disc + '"'),
                 qPrintable(r.warnings[0]));

        // When no title is left, nothing is listed and the message says why.
        TestFiles::write(disc + "VTS_01_0.IFO", "not an IFO");
        r = LoadDisc(dir.path(), reader);
        QVERIFY(r.titles.isEmpty());
        QVERIFY2(r.error.startsWith("Only part of a DVD is in") && r.error.contains("VTS_01_0.IFO"),
                 qPrintable(r.error));
    }

    // Every damaged form of each file of the real discs, in the file alone and in it and its
    // backup: the disc opens as it is from the backup, or what cannot be read is refused by
    // name. Nothing is listed that the disc does not hold.
    void damagedRealDiscs_data() {
        QTest::addColumn<QString>("disc");
        // The damage goes by index into `damages()`, which the test rebuilds in the same order.
        // The 7 cases times 21 damages give 147 rows.
        QTest::addColumn<QStringList>("files"); // damaged alike
        QTest::addColumn<int>("damage");
        const QList<std::pair<QString, QStringList>> cases = {
            {"hammond", {"VIDEO_TS.IFO"}},
            {"hammond", {"VIDEO_TS.IFO", "VIDEO_TS.BUP"}},
            {"hammond", {"VTS_01_0.IFO"}},
            {"hammond", {"VTS_01_0.BUP"}},
            {"hammond", {"VTS_01_0.IFO", "VTS_01_0.BUP"}},
            {"dvdkit-angles3", {"VIDEO_TS.IFO"}},
            {"dvdkit-angles3", {"VTS_01_0.IFO"}}};
        const auto list = damages();
        for (const auto& [disc, files] : cases)
            for (int d = 0; d < list.size(); ++d)
                QTest::addRow("%s %s %s", qPrintable(disc), qPrintable(files.join('+')),
                              qPrintable(list[d].first))
                    << disc << files << d;
    }
    void damagedRealDiscs() {
        QFETCH(QString, disc);
        QFETCH(QStringList, files);
        QFETCH(int, damage);
        const QString source = realDisc(disc) + "/VIDEO_TS/";
        LibDvdReadStructure reader;
        // The undamaged disc is loaded first as the reference. Its messages (about title sets it
        // lacks) are expected again from an undamaged copy.
        const DiscLoadResult whole = LoadDisc(source, reader);
        QVERIFY(!whole.titles.isEmpty());

        QTemporaryDir dir;
        const QString copy = dir.filePath("VIDEO_TS/");
        QDir().mkpath(copy);
        // Every file is copied; only the files named in the row are damaged, each with the same
        // damage.
        for (const QString& name : QDir(source).entryList(QDir::Files)) {
            QByteArray bytes = TestFiles::read(source + name);
            if (files.contains(name))
                damages()[damage].second(bytes);
            TestFiles::write(copy + name, bytes);
        }
        const DiscLoadResult r = LoadDisc(dir.path(), reader);
        // The undamaged copy's own messages (title sets that are not there), in the copy.
        const QString saidWhole =
            (QStringList{whole.error} + whole.warnings).join(' ').replace(source, copy);
        const QString said = (QStringList{r.error} + r.warnings).join(' ');
        // Identical messages mean the damage was recovered from, for example from the backup, so
        // the listing must match the reference exactly.
        if (said == saidWhole) {
            QCOMPARE(signature(r), signature(whole));
            return;
        }
        // Refused: the message names a damaged file, and what is listed is as on the disc.
        bool named = false;
        for (const QString& name : files)
            named = named || said.contains(copy + name + "\": ");
        QVERIFY2(named, qPrintable(said));
        // Whatever is listed must be a leading part of the reference listing, so no title or
        // chapter appears that the disc does not hold.
        QVERIFY2(r.titles.isEmpty() || signature(whole).startsWith(signature(r)) ||
                     signature(r).isEmpty(),
                 qPrintable(signature(r)));
        if (!r.titles.isEmpty())
            QVERIFY2(!r.warnings.isEmpty(), "titles were left out without a word");
    }

    // Decoys told by their cells, each written "first-last:seconds[a]" (a: a further camera
    // of an angle block); titles are "set/cells".
    void decoys_data() {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("found"); // "reason of", or "" for none
        QTest::newRow("the film and a copy")
            << QStringList{"1/0-9:60 10-19:60", "1/0-9:60 10-19:60"}
            << QStringList{"", "duplicate 1"};
        QTest::newRow("an earlier shuffled copy is the decoy, not the film after it")
            << QStringList{"1/10-19:60 0-9:60", "1/0-9:60 10-19:60"}
            << QStringList{"shuffled 2", ""};
        QTest::newRow("sectors of another title set are others")
            << QStringList{"1/0-9:60 10-19:60", "2/0-9:60 10-19:60"} << QStringList{"", ""};
        QTest::newRow("an angle block's cameras are no repeat nor jump back")
            << QStringList{"1/0-9:60 10-99:60 20-109:60a 110-119:60"} << QStringList{""};
        QTest::newRow("a cell repeated")
            << QStringList{"1/0-9:60 10-19:60 0-9:60"} << QStringList{"repeated 0"};
        // Both rows jump back from sector 509 to 100. The 35-second title is not flagged, but the
        // 3600-second one is.
        QTest::newRow("a trailer from earlier on the disc is short: no decoy")
            << QStringList{"1/0-9:3600", "1/500-509:5 100-109:30"} << QStringList{"", ""};
        QTest::newRow("a long title jumping back")
            << QStringList{"1/0-9:3600", "1/500-509:1800 100-109:1800"}
            << QStringList{"", "backward 0"};
    }
    void decoys() {
        QFETCH(QStringList, titles);
        QFETCH(QStringList, found);
        QList<TitleLayout> layouts;
        for (const QString& t : titles) {
            TitleLayout l{t.section('/', 0, 0).toInt(), {}};
            for (const QString& c : t.section('/', 1).split(' ')) {
                // Splitting "20-109:60a" on '-' and ':' gives "20", "109" and "60a". The "a" is
                // stripped before the seconds are read, and it also sets the further-camera flag.
                const QStringList p = c.split(QRegularExpression("[-:]"));
                l.cells << TCell{p[0].toUInt(), p[1].toUInt(),
                                 qint64(QString(p[2]).remove('a').toDouble() * 90000),
                                 c.endsWith('a')};
            }
            layouts << l;
        }
        QStringList seen;
        for (const TitleSuspicion& s : FindDecoys(layouts))
            seen << (s.suspect() ? SuspicionKey(s.reason) + ' ' + QString::number(s.of) : "");
        QCOMPARE(seen, found);
    }

    void applyReplacesTreeAndKeepsVolumeName() {
        TDVDInformation info;
        info.VolumeName = "MYDISC";
        // The first callback reads `info` by reference, so it returns whatever VolumeName holds at
        // the time of the call.
        TTaskTree tree([&] { return info.VolumeName; }, [] { return QString(".avi"); });
        DiscLoadResult loaded;
        loaded.discPath = "/d/VIDEO_TS/";
        loaded.standard = "PAL";
        loaded.frameRate = 25;
        const TIFO ts = titleSet("PAL", "720x576");
        const TProgramChain p = chain("0:00:30.000", {"0:00:00.000"}, {"0:00:30.000"});
        loaded.titles = {MakeTitle(1, &ts, &p, 1), MakeTitle(2, &ts, &p, 1)};
        ApplyLoadedDisc(loaded, tree, info);
        ApplyLoadedDisc(loaded, tree, info); // a second open replaces, never appends
        // Two titles of one chapter each make four nodes; an appending second call would give
        // eight.
        QCOMPARE(tree.nodeCount(), 4);
        QCOMPARE(info.Standard, QString("PAL"));
        QCOMPARE(info.FrameRate, 25.0);
        QCOMPARE(info.DiscPath, QString("/d/VIDEO_TS/"));
        // The loaded result carries no volume name, and the one already in `info` is left as it
        // was.
        QCOMPARE(info.VolumeName, QString("MYDISC"));
    }
};

QTEST_GUILESS_MAIN(TestDiscLoader)
#include "tst_discloader.moc"
