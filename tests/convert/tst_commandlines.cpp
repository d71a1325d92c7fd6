/*
 * Checks the argument lists the conversion code builds, without running any tool, together with
 * the calculations behind them. EncoderOptionBlock both returns the encoder's option block and
 * records the frame size and aspect in an EncoderMemory. EncodePassCommand, EncoderScales and
 * EncoderSoundDelay read that memory afterwards, so each test builds the block first with the same
 * memory. The transcoder side is fed ProfileOption lists or ToolCommand arguments, and text() is
 * compared with arguments() to show which values stay one argument. The chapter and subtitle
 * helpers take title seconds and return output seconds.
 */
#include "convert/chaptermarks.h"
#include "convert/commandlines.h"
#include "convert/itemstreams.h"
#include "convert/picturescan.h"
#include "convert/profileoptions.h"
#include "convert/subtitlefiles.h"
#include "support/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Only cmd and value are set, and the other fields keep their defaults. transcoder_data sets typed
// by hand where it needs it.
ProfileOption option(const QString& cmd, const QString& value) {
    ProfileOption o;
    o.cmd = cmd;
    o.value = value;
    return o;
}

// The default item is title 2 from 0 to 90 s, with audio languages en and de (en chosen) and
// subtitle index 1. Subtitle indexes count from 1: index 1 becomes "-sid 0", index 2 becomes "-sid
// 1", and 0 means no subtitle.
EncodeItem item(int title = 2, const QString& start = "00:00:00", const QString& end = "00:01:30") {
    EncodeItem i;
    i.titleNumber = title;
    i.startText = start;
    i.endText = end;
    i.audioLanguages = {"en", "de"};
    i.audioLanguageIndex = 0;
    i.subtitleIndex = 1;
    i.titleAspect = "4:3";
    return i;
}

// A subtitle picture of four pixel bytes that shows at once and clears `clear` seconds later
// (none: it says nothing of clearing), in date steps of 1024/90000 s.
QByteArray subpicture(double clear) {
    // A clear time of 2.0 s gives 2 × 90000 / 1024 = 175.78, rounded to 176 steps. A negative
    // clear gives 0 steps, and no clear block is written.
    const int steps = clear < 0 ? 0 : int(std::lround(clear * 90000 / 1024));
    QByteArray unit("\0\0\0\x08pixl", 8);        // size, table at 8, pixels
    unit += QByteArray("\0\0\0\x08\x01\xFF", 6); // date 0, itself next, show
    if (clear >= 0) {
        // The first block's next offset is changed from 8 (itself) to 14, where the clear block
        // appended below begins.
        unit[10] = 0;
        unit[11] = 14;
        unit += QByteArray("\0\0\0\x0E\x02\xFF", 6); // clear, last
        // The step count is split into high and low bytes in the clear block's date field. For
        // example, 176 gives 0 and 176.
        unit[14] = char(steps >> 8);
        unit[15] = char(steps & 0xFF);
    }
    // Byte 1 holds the unit's total length: 14 without a clear block, 20 with one. This works only
    // while the length stays below 256.
    unit[1] = char(unit.size());
    return unit;
}

// The block expected from workedExample's options. -b 1000 becomes vbitrate=1000 and -ar 44100
// becomes -srate 44100, while the -s, -aspect and -vcodec options add nothing to the block text.
const QString Block = " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1000:mbd=2:autoaspect"
                      " -oac mp3lame -lameopts vbr=2:q=5 -channels 2 -srate 44100"
                      " -af volume=10:0";

} // namespace

class TestCommandLines : public QObject {
    Q_OBJECT
private slots:
    // Traces one item from profile options to the full encoder pass. The end 00:01:30 from start 0
    // gives -endpos 90.000, which is the span's length rather than its end. Audio index 0 gives
    // -alang en, and subtitle index 1 gives -sid 0.
    void workedExample() {
        EncoderMemory memory;
        const ToolCommand block = EncoderOptionBlock(
            {option("-s", "640x480"), option("-b", "1000"), option("-ar", "44100"),
             option("-aspect", "4:3"), option("-vcodec", "libx264")},
            memory);
        QCOMPARE(block.text(), Block);
        // The trailing slash of the VIDEO_TS path is dropped in -dvd-device.
        ToolCommand c = EncodePassCommand(item(), "/media/dvd/VIDEO_TS/", block, memory);
        // The output option names the intermediate temp.avi inside the given work folder.
        c.add(EncoderOutputOption("/home/me/Work dir/"));
        // The picture's aspect replaces autoaspect, every frame is kept (see EncoderPicture) and
        // the sound is read however far behind its pictures it was muxed.
        QCOMPARE(c.text(),
                 " dvd://2 -dvd-device /media/dvd/VIDEO_TS -ss 0.000 -endpos 90.000" +
                     QString(Block).replace(":autoaspect", ":aspect=640/480") +
                     " -noskip -mc 0 -ni -alang en -vf scale=640:480,expand=640:480 -sid 0 "
                     "-o \"/home/me/Work dir/temp.avi\"");
        // The path with a blank is one argument, never split.
        QCOMPARE(c.arguments().last(), QString("/home/me/Work dir/temp.avi"));
        // arguments() holds no empty leading entry for the blank that starts text(), so the
        // title's address comes first.
        QCOMPARE(c.arguments().first(), QString("dvd://2"));
    }

    // A missing, empty or unreadable -b falls back to 800. A k suffix keeps the figure as kbit/s,
    // an M suffix multiplies by 1000 (1.5M gives 1500), and a plain number is used as written.
    // Only the first row gives a sample rate.
    void optionBlock_data() {
        QTest::addColumn<QList<ProfileOption>>("options");
        QTest::addColumn<QString>("vbitrate");
        QTest::addColumn<QString>("rate");
        QTest::newRow("no -b") << QList<ProfileOption>{option("-ar", "48000")} << "800"
                               << " -srate 48000";
        QTest::newRow("empty -b") << QList<ProfileOption>{option("-b", "")} << "800"
                                  << "";
        QTest::newRow("k suffix gives kbit/s")
            << QList<ProfileOption>{option("-b", "1200k")} << "1200"
            << "";
        QTest::newRow("M suffix") << QList<ProfileOption>{option("-b", "1.5M")} << "1500"
                                  << "";
        QTest::newRow("plain number as written")
            << QList<ProfileOption>{option("-b", "900")} << "900"
            << "";
        QTest::newRow("nonsense") << QList<ProfileOption>{option("-b", "fast")} << "800"
                                  << "";
    }
    void optionBlock() {
        QFETCH(QList<ProfileOption>, options);
        QFETCH(QString, vbitrate);
        QFETCH(QString, rate);
        // A new memory for each row, so no size or aspect from another row leaks in.
        EncoderMemory memory;
        // No sample rate: " -srate " is left out rather than swallowing " -af".
        QCOMPARE(EncoderOptionBlock(options, memory).text(),
                 " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=" + vbitrate +
                     ":mbd=2:autoaspect -oac mp3lame -lameopts vbr=2:q=5 -channels 2" + rate +
                     " -af volume=10:0");
    }

    // vf scales the picture to its aspect within the frame, then expand pads it to the frame. For
    // example, 352x288 at 16:9 needs height 352 × 9 / 16 = 198, and 720x576 at 4:3 needs 720 × 3 /
    // 4 = 540. An empty or "Auto" aspect takes the title's. A chosen aspect, as in the first two
    // rows, overrides the title's.
    void scaling_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("aspect");
        QTest::addColumn<QString>("titleAspect");
        QTest::addColumn<QString>("vf");
        QTest::addColumn<QString>("aspectTerm"); // square pixels in the frame, else the shape
        QTest::newRow("176 at 4:3") << "176x132"
                                    << "4:3"
                                    << "16:9"
                                    << "scale=176:132,expand=176:132"
                                    << "aspect=176/132";
        QTest::newRow("176 at 16:9") << "176x99"
                                     << "16:9"
                                     << "4:3"
                                     << "scale=176:99,expand=176:99"
                                     << "aspect=176/99";
        QTest::newRow("320") << "320x240"
                             << "4:3"
                             << ""
                             << "scale=320:240,expand=320:240"
                             << "aspect=320/240";
        QTest::newRow("352 wide") << "352x288"
                                  << "16:9"
                                  << ""
                                  << "scale=352:198,expand=352:288"
                                  << "aspect=352/288";
        QTest::newRow("720 at 4:3") << "720x576"
                                    << "4:3"
                                    << ""
                                    << "scale=720:540,expand=720:576"
                                    << "aspect=720/576";
        QTest::newRow("720 wide") << "720x480"
                                  << "16:9"
                                  << ""
                                  << "scale=720:405,expand=720:480"
                                  << "aspect=720/480";
        QTest::newRow("upper-case X") << "640X480"
                                      << "4:3"
                                      << ""
                                      << "scale=640:480,expand=640:480"
                                      << "aspect=640/480";
        // Auto takes the title's 16:9, and 640 × 9 / 16 = 360 fills the frame, so no padding is
        // needed.
        QTest::newRow("other aspect follows a wide title") << "640x360"
                                                           << "Auto"
                                                           << "16:9"
                                                           << "scale=640:360,expand=640:360"
                                                           << "aspect=640/360";
        QTest::newRow("no aspect follows a 4:3 title") << "640x480"
                                                       << ""
                                                       << "4:3"
                                                       << "scale=640:480,expand=640:480"
                                                       << "aspect=640/480";
        // A picture too tall for the frame is fitted to its height, never squeezed.
        QTest::newRow("4:3 in a PAL title's 720x480") << "720x480"
                                                      << ""
                                                      << "4:3"
                                                      << "scale=640:480,expand=720:480"
                                                      << "aspect=720/480";
        // Likewise 360 × 4 / 3 = 480 wide, padded out to 640.
        QTest::newRow("4:3 in 640x360") << "640x360"
                                        << ""
                                        << "4:3"
                                        << "scale=480:360,expand=640:360"
                                        << "aspect=640/360";
        // Without a frame size there is no -vf at all, and the aspect term carries the shape
        // itself rather than a frame's width over height.
        QTest::newRow("no frame size keeps the title's shape") << ""
                                                               << ""
                                                               << "16:9"
                                                               << ""
                                                               << "aspect=16/9";
        QTest::newRow("no frame size, chosen aspect") << ""
                                                      << "4:3"
                                                      << "16:9"
                                                      << ""
                                                      << "aspect=4/3";
    }
    void scaling() {
        QFETCH(QString, size);
        QFETCH(QString, aspect);
        QFETCH(QString, titleAspect);
        QFETCH(QString, vf);
        QFETCH(QString, aspectTerm);
        EncoderMemory memory;
        const ToolCommand block =
            EncoderOptionBlock({option("-s", size), option("-aspect", aspect)}, memory);
        EncodeItem i = item();
        i.titleAspect = titleAspect;
        const QStringList args = EncodePassCommand(i, "/d/VIDEO_TS/", block, memory).arguments();
        QCOMPARE(args.contains("-vf") ? args.value(args.indexOf("-vf") + 1) : QString(), vf);
        // The aspect term is the last colon-separated field of the value after -lavcopts.
        QCOMPARE(args.value(args.indexOf("-lavcopts") + 1).section(':', -1), aspectTerm);
        // Whole pictures carry the same shape in the file's header, in the layout every reader
        // takes.
        EncoderMemory rawMemory;
        // A separate memory keeps the high-quality intermediate's size and aspect apart from the
        // compressed one built above.
        const ToolCommand raw = EncoderOptionBlock({option("-s", size), option("-aspect", aspect)},
                                                   rawMemory, Prefs::IntermediateHigh);
        const QStringList rawArgs = EncodePassCommand(i, "/d", raw, rawMemory).arguments();
        const QString shape = aspectTerm.section('=', 1);
        // The header's aspect is the shape as a decimal with four places. For example, 640/360 and
        // 16/9 both give 1.7778, and 720/480 gives 1.5000.
        QCOMPARE(
            rawArgs.value(rawArgs.indexOf("-force-avi-aspect") + 1),
            QString::number(shape.section('/', 0, 0).toDouble() / shape.section('/', 1).toDouble(),
                            'f', 4));
        // Pixel format conversion is appended to any scaling chain, or stands alone when there is
        // none.
        QCOMPARE(rawArgs.value(rawArgs.indexOf("-vf") + 1),
                 vf.isEmpty() ? "format=i420" : vf + ",format=i420");
        QVERIFY(!rawArgs.contains("-lavcopts"));
        // The transcoder must not mark a frame the encoder has shaped.
        const QStringList transcoder =
            TranscoderOptions({option("-aspect", "16:9")}, EncoderScales(memory)).arguments();
        QCOMPARE(transcoder.contains("-aspect"), vf.isEmpty());
    }

    // Memory persists across option blocks. A later block without -s keeps the earlier 640x480,
    // because the pass command takes its scaling from memory, not from the block it is given. A
    // later -s that is empty or has no integer width switches scaling off.
    void memoryOutlivesProfilesWithoutSize() {
        EncoderMemory memory;
        EncoderOptionBlock({option("-s", "640x480"), option("-aspect", "4:3")}, memory);
        const ToolCommand block = EncoderOptionBlock({option("-b", "1000")}, memory);
        QVERIFY(
            EncodePassCommand(item(), "/d", block, memory).text().contains("-vf scale=640:480"));
        EncoderOptionBlock({option("-s", "")}, memory); // an empty size switches scaling off
        QVERIFY(!EncodePassCommand(item(), "/d", block, memory).text().contains("-vf"));
        EncoderOptionBlock({option("-s", "wide")}, memory); // no integer width: no scaling
        QVERIFY(!EncodePassCommand(item(), "/d", block, memory).text().contains("-vf"));
    }

    // Item pieces from the pass command. The span 00:01:00 to 00:02:15.5 gives -ss 60.000 and
    // -endpos 135.5 − 60 = 75.500. Audio index 1 picks de.
    void itemPieces() {
        EncoderMemory memory;
        const ToolCommand block = EncoderOptionBlock({}, memory);
        EncodeItem i = item(3, "00:01:00", "00:02:15.5");
        i.subtitleIndex = 0;
        i.audioLanguageIndex = 1;
        QString text = EncodePassCommand(i, "/disc/folder", block, memory).text();
        QVERIFY(text.startsWith(" dvd://3 -dvd-device /disc/folder -ss 60.000 -endpos 75.500 "));
        QVERIFY(text.contains(" -alang de"));
        QVERIFY(!text.contains("-aid")); // no stream id known: the language chooses
        QVERIFY(!text.contains("-sid")); // no subtitle chosen: none drawn either
        // With stream ids known, audio index 1 also adds the id at that position, 129, beside the
        // language.
        i.audioStreamIds = {128, 129};
        QVERIFY(EncodePassCommand(i, "/disc/folder", block, memory)
                    .text()
                    .contains(" -alang de -aid 129 ")); // the second track of a language too
        // Still the first command's text, built with subtitle index 0, so no subtitle ends in
        // -nosub.
        QVERIFY(text.endsWith(" -nosub"));
        i.subtitleIndex = 2;
        // Index 1 now lies beyond the emptied list, so no language is written.
        i.audioLanguages.clear(); // no audio at the index: no " -alang "
        text = EncodePassCommand(i, "/disc/folder", block, memory).text();
        QVERIFY(text.endsWith(" -sid 1"));
        QVERIFY(!text.contains("-alang"));
        i.startText = "bad";
        // A start text that cannot be read becomes -1 seconds in the command.
        QVERIFY(EncodePassCommand(i, "/d", block, memory).text().contains(" -ss -1.000 "));
    }

    // -endpos is left out when the end reaches the title's end or falls 1 s short of it, but kept
    // at 2 s short. An unknown length of 0 always keeps it.
    void spanToTheTitlesEndHasNoEndPosition_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("titleLength");
        QTest::addColumn<bool>("endpos");
        QTest::newRow("whole title") << "00:00:08" << 8.0 << false;
        QTest::newRow("just short of the end") << "00:00:07" << 8.0 << false;
        QTest::newRow("well before the end") << "00:00:06" << 8.0 << true;
        QTest::newRow("title length unknown") << "00:00:08" << 0.0 << true;
    }
    void spanToTheTitlesEndHasNoEndPosition() {
        QFETCH(QString, end);
        QFETCH(double, titleLength);
        QFETCH(bool, endpos);
        EncoderMemory memory;
        EncodeItem i = item(4, "00:00:02", end);
        i.titleLengthSeconds = titleLength;
        const QString text =
            EncodePassCommand(i, "/d", EncoderOptionBlock({}, memory), memory).text();
        QCOMPARE(text.contains(" -endpos "), endpos);
        QVERIFY(text.contains(" -ss 2.000 "));
    }

    // Span 60–70 s. Seek and landing of -1 mean no route, so the times go in as written. Sent to
    // 58.5 and landed at 58.98, the pass seeks to 58.500 and runs 70 − 58.98 = 11.020 s. A
    // subtitle read apart gives -nosub instead of -sid 0.
    void routes_data() {
        QTest::addColumn<double>("seekTo");
        QTest::addColumn<double>("landedAt");
        QTest::addColumn<bool>("subtitleApart");
        QTest::addColumn<QString>("pieces");
        // Span 00:01:00 to 00:01:10, subtitle 1.
        QTest::newRow("as written") << -1.0 << -1.0 << false << " -ss 60.000 -endpos 10.000 ";
        QTest::newRow("sent early, landed")
            << 58.5 << 58.98 << false << " -ss 58.500 -endpos 11.020 ";
        QTest::newRow("subtitle read apart, drawn by the transcoder")
            << 58.5 << 59.0 << true << " -nosub -o";
    }
    void routes() {
        QFETCH(double, seekTo);
        QFETCH(double, landedAt);
        QFETCH(bool, subtitleApart);
        QFETCH(QString, pieces);
        EncoderMemory memory;
        EncodeItem i = item(1, "00:01:00", "00:01:10");
        EncodeRoute route{seekTo, landedAt};
        route.subtitleApart = subtitleApart;
        ToolCommand c = EncodePassCommand(i, "/d", EncoderOptionBlock({}, memory), memory, route);
        c.add(EncoderOutputOption("/w/"));
        QVERIFY2(c.text().contains(pieces), qPrintable(c.text()));
        // The subtitle is drawn by the encoder exactly when it is not read apart.
        QCOMPARE(c.text().contains(" -sid 0 "), !subtitleApart);
    }

    // The landing is the first video pts after the opening packet minus the opening's pts: 18.652
    // − 0.133 = 18.519. The sound lead is that video pts minus the nearest later audio pts: 18.652
    // − 18.600 = 0.052. Audio far from the video's time gives a lead of 0, and video far from the
    // target gives no landing.
    void seekLanding_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("landing"); // -1: not known
        QTest::addColumn<double>("soundLead");
        const QString opened = "DEMUX: Append packet to d_video, len=2011  pts=0.133  pos=13\n";
        QTest::newRow("after the seek")
            << opened + "DEMUX: Append packet to d_audio, len=2  pts=18.600  pos=9\n"
                        "DEMUX: Append packet to d_video, len=2014  pts=18.652  pos=7342093\n"
                        "DEMUX: Append packet to d_video, len=2014  pts=18.719  pos=7368717\n"
            << 18.0 << 18.519 << 0.052;
        // As a disc made by mplex carries it: the sound packets follow the pictures' by 0.3 s.
        QTest::newRow("sound behind in the stream")
            << opened + "DEMUX: Append packet to d_audio, len=2013  pts=0.133  pos=10253\n"
                        "DEMUX: Append packet to d_video, len=2015  pts=9.776  pos=710669\n"
                        "DEMUX: Append packet to d_audio, len=2016  pts=9.477  pos=712717\n"
            << 8.0 << 9.643 << 0.299;
        QTest::newRow("no sound track")
            << opened + "DEMUX: Append packet to d_video, len=2015  pts=9.776  pos=710669\n"
            << 8.0 << 9.643 << 0.0;
        QTest::newRow("sound of another count")
            << opened + "DEMUX: Append packet to d_video, len=2015  pts=9.776  pos=710669\n"
                        "DEMUX: Append packet to d_audio, len=2016  pts=95.477  pos=712717\n"
            << 8.0 << 9.643 << 0.0;
        QTest::newRow("nothing after the opening") << opened << 18.0 << -1.0 << 0.0;
        QTest::newRow("no timestamps") << "DEMUX: pts=-9223372036854775808.000\n"
                                       << 5.0 << -1.0 << 0.0;
        QTest::newRow("timestamps of another count")
            << opened + "DEMUX: Append packet to d_video, len=1  pts=5000.000  pos=9\n"
            << 18.0 << -1.0 << 0.0;
    }
    void seekLanding() {
        QFETCH(QString, output);
        QFETCH(double, target);
        QFETCH(double, landing);
        QFETCH(double, soundLead);
        const std::optional<SeekLanded> found = SeekLanding(output, target);
        QCOMPARE(found ? found->picture : -1, landing);
        QCOMPARE(found ? found->soundLead : 0, soundLead);
        QCOMPARE(SeekTarget(1.4, 25), 0.0); // so near the title's start: no seek at all
        // The seek goes 1.5 s ahead of the wanted time: 60 − 1.5 = 58.5. In the NTSC case below,
        // 1202.7 − 1.5 = 1201.2 title seconds, which is 1200 nominal.
        QCOMPARE(SeekTarget(60, 25), 58.5);
        // NTSC in the encoder's nominal seconds: 1201.2 s into a title is 1200 nominal.
        QCOMPARE(SeekTarget(1202.7, 29.97), 1200.0);
    }

    // AutoDeinterlace is a placeholder value for -vf. SettleDeinterlacing replaces it with yadif
    // when told the pictures are interlaced and removes the whole -vf pair otherwise. An explicit
    // yadif is kept either way.
    void automaticDeinterlacing() {
        ToolCommand options;
        options.add("-vcodec").add("libx264").add("-vf").add(AutoDeinterlace).add("-b").add("1k");
        QCOMPARE(SettleDeinterlacing(options, true).arguments(),
                 (QStringList{"-vcodec", "libx264", "-vf", "yadif", "-b", "1k"}));
        QCOMPARE(SettleDeinterlacing(options, false).arguments(),
                 (QStringList{"-vcodec", "libx264", "-b", "1k"}));
        ToolCommand yes; // "Yes" deinterlaces whatever the pictures
        yes.add("-vf").add("yadif");
        QCOMPARE(SettleDeinterlacing(yes, false).arguments(), (QStringList{"-vf", "yadif"}));
        // The field check's verdict: two repeated fields in five are woven film.
        const QString idet = "[Parsed_idet_0 @ 0x1] Repeated Fields: Neither:    %1 Top:    %2 "
                             "Bottom:    %3\n";
        // 17 + 15 = 32 repeated fields of 90 counts as telecine. 602 with no repeats does not, and
        // 4 fields in all is too few to judge.
        QVERIFY(ShowsTelecine(idet.arg(58).arg(17).arg(15)));
        QVERIFY(!ShowsTelecine(idet.arg(602).arg(0).arg(0)));
        QVERIFY(!ShowsTelecine(idet.arg(2).arg(1).arg(1))); // too few pictures to tell
        QVERIFY(!ShowsTelecine("no verdict"));
    }

    // The disc-open command writes temp.avi with no folder. DrivePartOf returns a leading part of
    // the path, without a trailing slash unless it is the root.
    void discOpen() {
        QCOMPARE(DiscOpenCommand(4, "/media/dvd").text(),
                 QString(" dvd://4 -dvd-device /media/dvd -o temp.avi"));
        QTemporaryDir dir;
        const QString part = DrivePartOf(dir.path() + "/VIDEO_TS/");
        QVERIFY(!part.isEmpty());
        QVERIFY(dir.path().startsWith(part));
        QVERIFY(part == "/" || !part.endsWith('/'));
    }

    // A profile as users edit them, read from its file: what is typed into a plain row reaches
    // the transcoder as one argument, the profile's own option text is split as written, and a
    // Para no profile can have is read only up to the cap.
    void profileValuesReachTheToolWhole_data() {
        QTest::addColumn<QString>("para");
        QTest::newRow("typed text with blanks, brackets and quotes") << "2";
        QTest::newRow("corrupt Para") << "2000000000";
    }
    // Writes a profile file with a Title row and a read-only Codec row. The corrupt Para row
    // claims two billion rows, yet reading stops at the cap, so at most 1000 options come back.
    void profileValuesReachTheToolWhole() {
        QFETCH(QString, para);
        QTemporaryDir dir;
        const QString profile = dir.filePath("edited.apf");
        TestFiles::write(profile, ("[Main]\nPara=" + para +
                                   "\n0=Title\n1=Codec\nType=mp4\n"
                                   "[Title]\nSort=3\nList=0\ncmd=-metadata\nCaption=x\nValue=x\n"
                                   "[Codec]\nSort=1\nReadOnly=1\nList=0\ncmd=-c:v\n"
                                   "Caption=H.264\nValue=libx264 -preset fast\n")
                                      .toUtf8());
        // Only the Advanced group's Title key has a shown text. Every other key returns nullopt
        // and keeps the value from the file.
        const auto shown = [](ParameterGroup group, const QString& key) -> std::optional<QString> {
            if (group == ParameterGroup::Advanced && key == "Title")
                return QString("title=My [Film] \"x\" edited");
            return std::nullopt;
        };
        const QList<ProfileOption> options = CurrentProfileOptions(profile, shown);
        QVERIFY(options.size() <= 1000);
        // The shown title stays one argument, blanks, brackets and quotes included. The read-only
        // codec value is split into its three words.
        QCOMPARE(TranscoderOptions(options).arguments(),
                 (QStringList{"-metadata", "title=My [Film] \"x\" edited", "-c:v", "libx264",
                              "-preset", "fast"}));
    }

    // A value of "\\" marks a bare switch: text keeps a trailing blank, and arguments hold the
    // switch alone. An empty command or empty value drops the option, as -an does in the second
    // row. Quotes in a value keep it as one argument and are stripped from arguments(). A typed
    // value gains quotes in text() only.
    void transcoder_data() {
        QTest::addColumn<QList<ProfileOption>>("options");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("example") << QList<ProfileOption>{option("-s", "640x480"),
                                                         option("-b", "1000"),
                                                         option("-ar", "44100")}
                                 << " -s 640x480 -b 1000 -ar 44100"
                                 << QStringList{"-s", "640x480", "-b", "1000", "-ar", "44100"};
        QTest::newRow("bare switch keeps its blank")
            << QList<ProfileOption>{option("-vn", "\\"), option("-an", "")} << " -vn "
            << QStringList{"-vn"};
        QTest::newRow("no command or no value: left out")
            << QList<ProfileOption>{option("", "5"), option("-r", "")} << "" << QStringList{};
        QTest::newRow("quoted value stays one argument")
            << QList<ProfileOption>{option("-vf", "\"scale=640:-2, yadif\"")}
            << " -vf \"scale=640:-2, yadif\"" << QStringList{"-vf", "scale=640:-2, yadif"};
        QTest::newRow("option text with several words")
            << QList<ProfileOption>{option("-c:v", "libx264 -preset fast")}
            << " -c:v libx264 -preset fast" << QStringList{"-c:v", "libx264", "-preset", "fast"};
        ProfileOption typed = option("-metadata", "title=Edited in main");
        typed.typed = true;
        QTest::newRow("typed text with blanks stays one argument")
            << QList<ProfileOption>{typed} << " -metadata \"title=Edited in main\""
            << QStringList{"-metadata", "title=Edited in main"};
    }
    void transcoder() {
        QFETCH(QList<ProfileOption>, options);
        QFETCH(QString, text);
        QFETCH(QStringList, args);
        const ToolCommand o = TranscoderOptions(options);
        QCOMPARE(o.text(), text);
        QCOMPARE(o.arguments(), args);
        // In text() both the input and the output path are quoted. In arguments() each path stays
        // one unquoted entry.
        const ToolCommand c = TranscodeCommand("/w d/temp.avi", o, "/out dir/My Disc-Title01.mp4");
        QCOMPARE(c.text(), " -y -i \"/w d/temp.avi\"" + text + " \"/out dir/My Disc-Title01.mp4\"");
        QCOMPARE(c.arguments().last(), QString("/out dir/My Disc-Title01.mp4"));
        // What lies before the item's start is dropped on output, and the output lasts the span.
        QCOMPARE(TranscodeCommand("/w/temp.avi", o, "/o.mp4", {0.48, 5}).text(),
                 " -y -i \"/w/temp.avi\" -ss 0.480 -t 5.000" + text + " \"/o.mp4\"");
        // Chapter marks come from a second input, each a key frame.
        QCOMPARE(TranscodeCommand("/w/temp.avi", o, "/o.mp4", {0.48, 5},
                                  {"/w/temp.chapters", "0.000,2.002"})
                     .text(),
                 " -y -i \"/w/temp.avi\" -f ffmetadata -i \"/w/temp.chapters\" -ss 0.480 -t 5.000" +
                     text + " -map_chapters 1 -force_key_frames 0.000,2.002 \"/o.mp4\"");
    }

    // The disc's other streams beside the intermediate's: the intermediate's own sound named,
    // each other sound track from its own input, timed and tagged, the profile's sound filter on
    // every track; subtitles as tracks; a drawn subtitle in the graph after the profile's own video
    // filter, on the picture's place.
    void streams_data() {
        // WithStreams gets 2 as the index of the first stream input, after the intermediate (0)
        // and the chapter marks (1), and 0.02 s of sound lead, which becomes atrim start=0.0200.
        // In the -an row the extra sound is not mapped, yet its input still takes index 2, so the
        // drawn subtitle comes from input 3.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("sound"); // one more track
        QTest::addColumn<bool>("track"); // a subtitle track
        QTest::addColumn<bool>("drawn"); // a subtitle drawn in
        QTest::addColumn<QString>("text");
        const QString own = " -metadata:s:a:0 language=eng -metadata:s:a:0 "
                            "\"title=English AC3 5.1\" -disposition:a:0 default";
        const QString sound = " -map 0:a? -map 2:a" + own +
                              " -metadata:s:a:1 language=fre -metadata:s:a:1 "
                              "\"title=French AC3 2.0\" -disposition:a:1 0";
        QTest::newRow("the one sound named")
            << QStringList{} << false << false << false
            << " -af atrim=start=0.0200,asetpts=PTS-STARTPTS" + own;
        QTest::newRow("a sound track, the profile's filter on both")
            << QStringList{"-af", "volume=2"} << true << false << false
            << " -filter:a:0 atrim=start=0.0200,asetpts=PTS-STARTPTS,volume=2 -filter:a:1 "
               "volume=2 -map 0:v?" +
                   sound;
        QTest::newRow("a subtitle track, shown")
            << QStringList{} << false << true << false
            << " -af atrim=start=0.0200,asetpts=PTS-STARTPTS -map 0:v? -map 0:a?" + own +
                   " -map 2:s -metadata:s:s:0 language=eng -disposition:s:0 default -c:s copy";
        // The profile's -vf yadif moves into the graph ahead of the overlay. The subtitle is
        // scaled to the picture's 640x360 and laid at 0,60.
        QTest::newRow("drawn after the profile's deinterlacing")
            << QStringList{"-vf", "yadif"} << false << false << true
            << " -af atrim=start=0.0200,asetpts=PTS-STARTPTS -filter_complex "
               "[0:v]yadif[p];[2:s]scale=640:360[s];[p][s]overlay=0:60[v] -map [v] -map 0:a?" +
                   own;
        QTest::newRow("no sound: no other track, the subtitle still drawn")
            << QStringList{"-an"} << true << false << true
            << " -an -filter_complex [3:s]scale=640:360[s];[0:v][s]overlay=0:60[v] -map [v] "
               "-map 0:a?";
        QTest::newRow("no picture: nothing to draw on")
            << QStringList{"-vn"} << false << false << true
            << " -vn -af atrim=start=0.0200,asetpts=PTS-STARTPTS -map 0:v? -map 0:a?" + own;
    }
    void streams() {
        QFETCH(QStringList, options);
        QFETCH(bool, sound);
        QFETCH(bool, track);
        QFETCH(bool, drawn);
        QFETCH(QString, text);
        ToolCommand o;
        for (const QString& a : options)
            o.add(a);
        TranscodeStreams s;
        s.language = "eng";
        s.title = "English AC3 5.1";
        if (sound)
            s.sounds << ExtraSound{"/w/temp-a129.vob", -0.005, "fre", "French AC3 2.0"};
        if (track)
            s.subtitles << SubtitleTrack{"/w/temp-s32.idx", "eng"};
        s.firstSubtitleShown = track;
        if (drawn)
            s.drawing = SubtitleDrawing{"/w/temp-s33.idx", {640, 360}, {0, 60}};
        // Only text() is compared here; the argument split is covered by the transcoder test.
        QCOMPARE(WithStreams(o, s, 2, 0.02).text(), text);
        // The inputs come after the intermediate and the chapter marks, the sounds first.
        QCOMPARE(StreamInputs(s).text(),
                 QString(sound ? " -itsoffset -0.0050 -i \"/w/temp-a129.vob\"" : "") +
                     (track ? " -i \"/w/temp-s32.idx\"" : "") +
                     (drawn ? " -i \"/w/temp-s33.idx\"" : ""));
    }

    // Which streams an output takes: what the run asks, what the item chose (sound track 1 of
    // three, subtitle 2 of two) and what the type holds.
    void streamPlan_data() {
        // plan reads sounds / subtitles / drawn / notes. The lists hold track positions from 0,
        // drawn holds the drawn subtitle's position or -1, and notes gives how many notes were
        // made. For example, Matroska with everything plans sounds 1,2, subtitles 1,0 (the chosen
        // second subtitle first) and nothing drawn.
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("sounds");    // AudioTracksChoice
        QTest::addColumn<int>("subtitles"); // SubtitlesChoice
        QTest::addColumn<int>("chosen");    // subtitle, from 1; 0: none
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("plan"); // "sounds/subtitles/drawn/notes"
        const int all = int(AudioTracksChoice::All), chosen = int(AudioTracksChoice::Chosen);
        const int burn = int(SubtitlesChoice::BurnIn), track = int(SubtitlesChoice::Track),
                  tracks = int(SubtitlesChoice::AllTracks);
        QTest::newRow("Matroska, everything")
            << ".mkv" << all << tracks << 2 << QStringList{} << "1,2/1,0/-1/0";
        QTest::newRow("all subtitles, none chosen: none shown")
            << ".mkv" << chosen << tracks << 0 << QStringList{} << "/0,1/-1/0";
        QTest::newRow("the default: the chosen subtitle drawn")
            << ".mp4" << chosen << burn << 1 << QStringList{} << "//0/0";
        QTest::newRow("no subtitle chosen")
            << ".mp4" << chosen << track << 0 << QStringList{} << "//-1/0";
        QTest::newRow("WebM keeps tracks but draws subtitles")
            << ".webm" << all << track << 2 << QStringList{} << "1,2//1/1";
        QTest::newRow("AVI keeps the chosen track")
            << ".avi" << all << burn << 1 << QStringList{} << "//0/1";
        QTest::newRow("sound only: no subtitle at all")
            << ".mp3" << all << tracks << 1 << QStringList{} << "//-1/1";
        QTest::newRow("no sound asked")
            << ".mkv" << all << track << 1 << QStringList{"-an"} << "/0/-1/0";
        QTest::newRow("no picture: nothing drawn")
            << ".mp4" << chosen << burn << 1 << QStringList{"-vn"} << "//-1/0";
    }
    void streamPlan() {
        QFETCH(QString, type);
        QFETCH(int, sounds);
        QFETCH(int, subtitles);
        QFETCH(int, chosen);
        QFETCH(QStringList, options);
        QFETCH(QString, plan);
        ConversionJob job;
        job.outputExtension = type;
        job.audioTracks = AudioTracksChoice(sounds);
        job.subtitles = SubtitlesChoice(subtitles);
        ConversionItem item;
        item.encode.audioStreamIds = {128, 129, 130};
        item.encode.subtitleIndex = chosen;
        item.source.SubtitleStreamIds = {32, 33};
        // The item has three audio stream ids and two subtitle stream ids. chosen is the subtitle
        // index, counted from 1.
        const StreamPlan p = PlanStreams(job, item, options);
        const auto list = [](const QList<int>& l) {
            QStringList t;
            for (int n : l)
                t << QString::number(n);
            return t.join(',');
        };
        QCOMPARE(QString("%1/%2/%3/%4")
                     .arg(list(p.sounds), list(p.subtitles))
                     .arg(p.drawn)
                     .arg(p.notes.size()),
                 plan);
        // The first subtitle is shown only when one was chosen and subtitle tracks are planned.
        QCOMPARE(p.firstSubtitleShown, chosen > 0 && !p.subtitles.isEmpty());
        // ISO 639-2 as Matroska takes it, and track titles by their channels.
        QCOMPARE(LanguageTag("fr") + LanguageTag("de") + LanguageTag("") + LanguageTag("zz"),
                 QString("fregerundund"));
        // Six channels turn "6ch" in the title into "5.1".
        QCOMPARE(SoundTrackTitle("English AC3 6ch", 6), QString("English AC3 5.1"));
    }

    // The disc's chapters an output marks: title seconds in, output seconds out, on the frames.
    void chapterMarks_data() {
        // Marks are output seconds from the span's start. In the span 6–17 s, chapter 2, which
        // began at 4.4, becomes 0, chapter 3 becomes 9.2 − 6 = 3.2 and chapter 4 becomes 15.6 − 6
        // = 9.6. Ending at 16 s drops chapter 4, which starts only 0.4 s before the end.
        QTest::addColumn<QList<ChapterMark>>("chapters");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QList<ChapterMark>>("marks");
        const QList<ChapterMark> pal{{1, 0}, {2, 4.4}, {3, 9.2}, {4, 15.6}};
        QTest::newRow("whole title") << pal << 0.0 << 20.0 << 25.0
                                     << QList<ChapterMark>{{1, 0}, {2, 4.4}, {3, 9.2}, {4, 15.6}};
        QTest::newRow("a span from inside chapter 2 begins with it")
            << pal << 6.0 << 17.0 << 25.0 << QList<ChapterMark>{{2, 0}, {3, 3.2}, {4, 9.6}};
        // The list shows chapter 2 of an NTSC title at 00:01:00 for 60.06 s.
        QTest::newRow("a chapter just after a start trimmed to its shown time is the first")
            << QList<ChapterMark>{{1, 0}, {2, 60.06}, {3, 90.09}} << 60.0 << 100.0 << 30000.0 / 1001
            << QList<ChapterMark>{{2, 0}, {3, 902 * 1001 / 30000.0}};
        QTest::newRow("one just before the end gives none")
            << pal << 0.0 << 16.0 << 25.0 << QList<ChapterMark>{{1, 0}, {2, 4.4}, {3, 9.2}};
        QTest::newRow("a chapter alone") << QList<ChapterMark>{{7, 180.18}} << 180.18 << 210.21
                                         << 30000.0 / 1001 << QList<ChapterMark>{{7, 0}};
        // 45 s is frame 1348.65: the output's first frame is 1349, chapter 3's frame 1800.
        QTest::newRow("NTSC, counted in whole frames")
            << QList<ChapterMark>{{1, 0}, {2, 30.03}, {3, 60.06}} << 45.0 << 70.0 << 30000.0 / 1001
            << QList<ChapterMark>{{2, 0}, {3, 451 * 1001 / 30000.0}};
    }
    void chapterMarks() {
        QFETCH(QList<ChapterMark>, chapters);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, rate);
        QFETCH(QList<ChapterMark>, marks);
        const QList<ChapterMark> seen = MarksInSpan(chapters, start, end, rate);
        QCOMPARE(seen.size(), marks.size());
        for (qsizetype i = 0; i < seen.size(); ++i) {
            QCOMPARE(seen[i].number, marks[i].number);
            // Marks are compared to within 1e-6 s, so frame arithmetic in doubles still passes.
            QVERIFY2(qAbs(seen[i].at - marks[i].at) < 1e-6,
                     qPrintable(QString::number(seen[i].at)));
        }
    }

    // The chapter list is shifted by the 1.2 s the transcoder skips. Chapter 5 at 0 starts at 1200
    // ms, chapter 6 at 2.5 s starts at 3700 ms, and the last chapter ends at 1.2 + 4 = 5.2 s, 5200
    // ms.
    void chapterMetadata() {
        // Written later by the part the transcoder skips, which it takes off again.
        QCOMPARE(ChapterMetadata({{5, 0}, {6, 2.5}}, 1.2, 4),
                 QByteArray(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=1200\nEND=3700\n"
                            "title=Chapter 05\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=3700\nEND=5200\n"
                            "title=Chapter 06\n"));
        QCOMPARE(ChapterTitle(12), QString("Chapter 12"));
        // Extensions match regardless of case and with or without the leading dot.
        QVERIFY(HoldsChapters(".MKV") && HoldsChapters(".m4v") && HoldsChapters("webm"));
        QVERIFY(!HoldsChapters(".avi") && !HoldsChapters(".mp3") && !HoldsChapters(".mpg"));
        // A profile's own -map_chapters makes MarksLeftToProgram false.
        QVERIFY(!MarksLeftToProgram({"-vcodec", "libx264", "-map_chapters", "-1"}));
    }

    // The subtitle pictures of a span (10 to 20 s of the title): one showing at its start is
    // there from its first moment and still clears when it would have.
    void subtitlesInSpan_data() {
        // Span 10–20 s. A picture from 8.5 s clearing 3 s later moves to 10 and clears 1.5 s after
        // it. One from 7 s clearing at 9.5 is dropped. Of two that never clear, the later, from 9
        // s, moves to 10. A picture at exactly 20 s, like one at 25, is outside the span.
        QTest::addColumn<QList<double>>("starts"); // title seconds
        QTest::addColumn<QList<double>>("clears"); // after each start; -1: never says
        QTest::addColumn<QList<double>>("kept");   // start, in title seconds
        QTest::addColumn<QList<double>>("keptClears");
        QTest::newRow("inside") << QList<double>{12} << QList<double>{2.0} << QList<double>{12}
                                << QList<double>{2.0};
        QTest::newRow("showing at the start")
            << QList<double>{8.5} << QList<double>{3.0} << QList<double>{10} << QList<double>{1.5};
        QTest::newRow("cleared before the start") << QList<double>{7, 12} << QList<double>{2.5, 1.0}
                                                  << QList<double>{12} << QList<double>{1.0};
        QTest::newRow("replaced before the start, the later one showing")
            << QList<double>{5, 9} << QList<double>{-1, -1} << QList<double>{10}
            << QList<double>{-1};
        QTest::newRow("at the end and after")
            << QList<double>{19.5, 20, 25} << QList<double>{1.0, 1.0, 1.0} << QList<double>{19.5}
            << QList<double>{1.0};
    }
    void subtitlesInSpan() {
        QFETCH(QList<double>, starts);
        QFETCH(QList<double>, clears);
        QFETCH(QList<double>, kept);
        QFETCH(QList<double>, keptClears);
        QList<Subpicture> pictures;
        for (qsizetype i = 0; i < starts.size(); ++i)
            pictures << Subpicture{starts[i], subpicture(clears[i])};
        const QList<Subpicture> inSpan = SubpicturesInSpan(pictures, 10, 20);
        QCOMPARE(inSpan.size(), kept.size());
        for (qsizetype i = 0; i < inSpan.size(); ++i) {
            QCOMPARE(inSpan[i].at, kept[i]);
            const SubpictureTimes times = ReadSubpictureTimes(inSpan[i].unit);
            QCOMPARE(times.show, 0.0);
            // The tolerance of 0.012 s is just over one date step, 1024 / 90000 ≈ 0.0114 s.
            QVERIFY2(qAbs(times.clear - keptClears[i]) < 0.012,
                     qPrintable(QString::number(times.clear)));
        }
        // On a frame with bars, a track's canvas takes them in, and its pictures move by half:
        // a display area of x 100–619, y 400–439 moves 80 lines down on a 16:9 picture boxed
        // into 4:3.
        QCOMPARE(FramedCanvas({720, 480}, {640, 360}, {640, 480}), QSize(720, 640));
        QCOMPARE(FramedCanvas({720, 576}, {480, 360}, {640, 360}), QSize(960, 576));
        QCOMPARE(FramedCanvas({720, 480}, {}, {}), QSize(720, 480));
        QByteArray area("\0\x0F\0\x04\0\0\0\x04\x05\x06\x42\x6B\x19\x01\xB7\xFF", 16);
        // The move is 0 columns right and 80 lines down, and only bytes 9 to 14 of the result are
        // compared.
        QCOMPARE(SubpictureMoved(area, 0, 80).mid(9, 6), QByteArray("\x06\x42\x6B\x1E\x02\x07", 6));
        // The disc's colours, in the video's range, as full-range RGB: white, black, yellow.
        QCOMPARE(PaletteRgb(0x00EB8080), 0xFFFFFFu);
        QCOMPARE(PaletteRgb(0x00108080), 0x000000u);
        QCOMPARE(PaletteRgb(0x00D29210), 0xFFFF00u);
    }

    // A positive lead trims that much from the sound's start, written with four places. A negative
    // lead adds silence in milliseconds: −0.05 s gives 50.0. The trim goes ahead of a profile's
    // own -filter:a. A lead as small as 0.0002 changes nothing, and neither -an nor a
    // -filter_complex is touched.
    void soundShift_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<double>("lead");
        QTest::addColumn<QStringList>("shifted");
        const QStringList aac{"-acodec", "aac"};
        QTest::newRow("sound ahead: its start dropped")
            << aac << 0.299
            << QStringList{"-acodec", "aac", "-af", "atrim=start=0.2990,asetpts=PTS-STARTPTS"};
        QTest::newRow("sound behind: silence first")
            << aac << -0.05 << QStringList{"-acodec", "aac", "-af", "adelay=delays=50.0:all=1"};
        QTest::newRow("before the profile's own filter")
            << QStringList{"-filter:a", "volume=2", "-ac", "2"} << 0.023
            << QStringList{"-filter:a", "atrim=start=0.0230,asetpts=PTS-STARTPTS,volume=2", "-ac",
                           "2"};
        QTest::newRow("in step already") << aac << 0.0002 << aac;
        QTest::newRow("no sound") << QStringList{"-an"} << 0.3 << QStringList{"-an"};
        QTest::newRow("a graph of its own")
            << QStringList{"-filter_complex", "[0:a]volume=2"} << 0.3
            << QStringList{"-filter_complex", "[0:a]volume=2"};
    }
    void soundShift() {
        QFETCH(QStringList, options);
        QFETCH(double, lead);
        QFETCH(QStringList, shifted);
        ToolCommand o;
        for (const QString& a : options)
            o.add(a);
        QCOMPARE(WithSoundShift(o, lead).arguments(), shifted);
        // The MP3 coder's delay at its rate; whole sound has none.
        EncoderMemory memory;
        EncoderOptionBlock({option("-ar", "44100")}, memory);
        // The MP3 coder's delay is 1105 samples at the recorded rate: 1105 / 44100 ≈ 0.0251 s. The
        // high-quality intermediate's sound has none.
        QCOMPARE(EncoderSoundDelay(memory), 1105.0 / 44100);
        EncoderOptionBlock({}, memory, Prefs::IntermediateHigh);
        QCOMPARE(EncoderSoundDelay(memory), 0.0);
    }

    // The sound coder's priming, which only an AVI cannot record, is taken off its sound.
    void outputPriming_data() {
        // The cut starts with a 0.01 s lead, and the AVI rows add 1105 samples at the rate the
        // output's MP3 sound uses. With -ar 44100, the 48000 input rate is ignored. With no sound
        // codec given and an input rate of 0, the delay is counted at 48000. -an and AC3 add
        // nothing, nor does Matroska.
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("inputRate");
        QTest::addColumn<double>("lead");
        QTest::newRow("AVI, MP3 at its own rate")
            << ".avi" << QStringList{"-acodec", "libmp3lame", "-ar", "44100"} << 48000
            << 1105.0 / 44100;
        QTest::newRow("AVI, the AVI's own coder at the intermediate's rate")
            << ".AVI" << QStringList{"-vcodec", "mpeg4"} << 0 << 1105.0 / 48000;
        QTest::newRow("AVI without sound") << ".avi" << QStringList{"-an"} << 0 << 0.0;
        QTest::newRow("AVI, AC3") << ".avi" << QStringList{"-c:a", "ac3"} << 0 << 0.0;
        QTest::newRow("Matroska records it")
            << ".mkv" << QStringList{"-acodec", "libmp3lame"} << 0 << 0.0;
    }
    void outputPriming() {
        QFETCH(QString, extension);
        QFETCH(QStringList, options);
        QFETCH(int, inputRate);
        QFETCH(double, lead);
        TranscodeCut cut{1.2, 5, 0.01};
        AllowForOutputPriming(cut, options, extension, inputRate);
        QCOMPARE(cut.soundLead, 0.01 + lead);
        // keepTimes is set exactly when a priming lead was added. The transcode command then ends
        // with -avoid_negative_ts disabled.
        QCOMPARE(cut.keepTimes, lead > 0);
        if (cut.keepTimes)
            QVERIFY(TranscodeCommand("/w/temp.avi", {}, "/o.avi", cut)
                        .text()
                        .endsWith(" -avoid_negative_ts disabled \"/o.avi\""));
    }

    // x264 is given six pictures under way where it would start fewer, unless the profile sets
    // its own count; other coders keep theirs.
    void encoderThreads_data() {
        // x264 gets -threads 6 on 2 or 3 cores, but not on 1 core or 4. A profile's own -threads
        // is kept as is, and a threads setting inside -x264-params stops any count being added.
        // Other video coders, and sound-only runs, are left alone.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("cores");
        QTest::addColumn<QString>("threads");
        const QStringList x264{"-vcodec", "libx264", "-b", "1200k"};
        QTest::newRow("x264, 2 cores") << x264 << 2 << "6";
        QTest::newRow("x264 as -c:v, 3 cores") << QStringList{"-c:v", "libx264"} << 3 << "6";
        QTest::newRow("4 cores: x264's own 6") << x264 << 4 << "";
        QTest::newRow("one core") << x264 << 1 << "";
        QTest::newRow("the profile's own count") << x264 + QStringList{"-threads", "1"} << 2 << "1";
        QTest::newRow("the profile's own count for x264")
            << x264 + QStringList{"-x264-params", "threads=2:ref=3"} << 2 << "";
        QTest::newRow("MPEG-4") << QStringList{"-vcodec", "mpeg4"} << 2 << "";
        QTest::newRow("audio only") << QStringList{"-vn", "-acodec", "libmp3lame"} << 2 << "";
    }
    void encoderThreads() {
        QFETCH(QStringList, options);
        QFETCH(int, cores);
        QFETCH(QString, threads);
        ToolCommand command;
        for (const QString& o : options)
            command.add(o);
        const QStringList out = WithEncoderThreads(command, cores).arguments();
        const qsizetype at = out.indexOf("-threads");
        QCOMPARE(at >= 0 ? out[at + 1] : QString(), threads);
        // The profile's arguments stay first and in order, so any thread count is added only after
        // them.
        QCOMPARE(out.mid(0, options.size()), options);
    }

    // Seconds always take three decimals, and hours are never split out: 3723 stays 3723.000.
    void secondsText() {
        QCOMPARE(SecondsText(0), QString("0.000"));
        QCOMPARE(SecondsText(75.5), QString("75.500"));
        QCOMPARE(SecondsText(3723), QString("3723.000"));
    }
};

// QTEST_APPLESS_MAIN creates no application object, which is enough for these tests: they only
// build command lines and compute values.
QTEST_APPLESS_MAIN(TestCommandLines)
#include "tst_commandlines.moc"
