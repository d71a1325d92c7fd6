#include "convert/commandlines.h"
#include "core/preferences.h"
#include "dvd/tasknode.h"
#include "support/mediaprobe.h"

#include "realconversion.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <numeric>

// Real conversions, timed: the pictures at their own rate, the sound in step with them from
// the first minute to the last, and the chapter marks where their pictures begin.
class TestTiming : public QObject {
    Q_OBJECT
private:
    RealConversions m_conversions;

    // Whether the output's sound is as far from its picture (within 20 ms) as the film disc's
    // own over the same stretch of its title (each title has a title set of its own; the
    // titles of two parts, whose timestamps start again in the second, are held to the first
    // title's, made alike).
    static bool soundInStep(const QString& output, const QString& disc, int titleNumber,
                            const TItemSpan& span) {
        const bool parts = titleNumber == 4 || titleNumber == 5;
        const std::optional<double> own = SoundOffsetMs(
            disc +
                QString("/VIDEO_TS/VTS_%1_1.VOB").arg(parts ? 1 : titleNumber, 2, 10, QChar('0')),
            parts ? 0 : span.start, parts ? 1e6 : span.end - span.start);
        const std::optional<double> seen = SoundOffsetMs(output);
        if (own && seen && qAbs(*seen - *own) <= 20)
            return true;
        qWarning("sound %.1f ms after the picture, on the disc %.1f ms", seen.value_or(-1e6),
                 own.value_or(-1e6));
        return false;
    }

    // Whether both the picture and the sound last the span's length, within `tolerance` s.
    static bool lastsItsSpan(const QString& output, const TItemSpan& span, double tolerance) {
        const ProbedMedia media = ProbeMedia(output);
        for (const QString type : {"video", "audio"}) {
            const double lasts = media.first(type) ? media.first(type)->duration : -1;
            if (qAbs(lasts - (span.end - span.start)) > tolerance) {
                qWarning("%s lasts %.3f s of %.3f s", qPrintable(type), lasts,
                         span.end - span.start);
                return false;
            }
        }
        return true;
    }

    // The film disc's title (or its chapter, 0 for none), trimmed to `span` when one is given,
    // converted to MP4 by the first shipped profile showing `shown`, under the volume `name`.
    struct FilmConversion {
        QString output;
        QString failure; // empty when converted
        TItemSpan span;  // what was converted
        TItemSpan title; // the whole title
    };
    FilmConversion convertFilm(const QString& disc, int titleNumber, int chapter,
                               const QString& span, int intermediate, const QString& name,
                               const QHash<QString, QString>& shown = {}) const {
        OpenedDisc opened(disc);
        auto& [info, tree] = opened;
        const QModelIndex item = opened.only(titleNumber, chapter);
        if (!span.isEmpty())
            tree.setSpan(item, span.section('-', 0, 0), span.section('-', 1));
        info.VolumeName = name;
        const QList<ItemFailure> failures = m_conversions.convert(m_conversions.firstProfile("mp4"),
                                                                  tree, info, shown, intermediate);
        return {m_conversions.outputPath(name + "-" + tree.node(item)->OutputName + ".mp4"),
                failures.isEmpty() ? QString() : "failed: " + failures[0].reason,
                ConvertedSpan(*tree.node(item)),
                ConvertedSpan(*tree.node(tree.index(titleNumber - 1, 0)))};
    }

private slots:
    void initTestCase() { QVERIFY(QFile::exists(m_conversions.programDir() + "asapi.dll")); }

    // Chapter marks and sound on the chapters disc, whose picture turns colour at each chapter
    // and flashes in the middle of every second as a beep starts: every chapter inside the span
    // is marked where its picture begins, on a key frame, named by its number on the disc; the
    // sound is as far from the picture as on the disc (NTSC's sound starts 21 ms after its
    // picture, PAL's 17 ms before).
    void marksAndSoundInStep_data() {
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("chapter");  // 0: the title
        QTest::addColumn<QString>("span"); // trimmed to this; empty: as it is
        QTest::addColumn<QString>("type"); // the first shipped profile of this type
        QTest::addColumn<int>("intermediate");
        QTest::addColumn<bool>("marksOff");    // the profile's "Chapter Marks" row at No
        QTest::addColumn<QList<int>>("marks"); // the chapters marked, in order
        const QList<int> pal{1, 2, 3, 4};
        QTest::newRow("PAL title, MP4") << 2 << 0 << ""
                                        << "mp4" << 0 << false << pal;
        QTest::newRow("PAL title, MP4, high") << 2 << 0 << ""
                                              << "mp4" << 1 << false << pal;
        QTest::newRow("PAL 6 to 17 s, MKV, high") << 2 << 0 << "00:00:06-00:00:17"
                                                  << "mkv" << 1 << false << QList<int>{2, 3, 4};
        QTest::newRow("PAL chapter 3, WebM") << 2 << 3 << ""
                                             << "webm" << 0 << false << QList<int>{3};
        QTest::newRow("PAL title, AVI holds none") << 2 << 0 << ""
                                                   << "avi" << 0 << false << QList<int>{};
        QTest::newRow("PAL title, MP4, marks off") << 2 << 0 << ""
                                                   << "mp4" << 0 << true << QList<int>{};
        QTest::newRow("NTSC 0:45 to 2:05, MP4, high")
            << 1 << 0 << "00:00:45-00:02:05"
            << "mp4" << 1 << false << QList<int>{2, 3, 4, 5};
        QTest::newRow("NTSC 0:45 to 2:05, WebM") << 1 << 0 << "00:00:45-00:02:05"
                                                 << "webm" << 0 << false << QList<int>{2, 3, 4, 5};
        QTest::newRow("NTSC chapter 2, MKV") << 1 << 2 << ""
                                             << "mkv" << 0 << false << QList<int>{2};
        QTest::newRow("NTSC 12.5 to 25 s, MP4") << 1 << 0 << "00:00:12.500-00:00:25"
                                                << "mp4" << 0 << false << QList<int>{1};
        QTest::newRow("NTSC chapter 3, AVI, high") << 1 << 3 << ""
                                                   << "avi" << 1 << false << QList<int>{};
    }
    void marksAndSoundInStep() {
        QFETCH(int, title);
        QFETCH(int, chapter);
        QFETCH(QString, span);
        QFETCH(QString, type);
        QFETCH(int, intermediate);
        QFETCH(bool, marksOff);
        QFETCH(QList<int>, marks);
        const QString disc = qEnvironmentVariable("RIPVALE_CHAPTERS_DVD");
        if (!QDir(disc + "/VIDEO_TS").exists())
            QSKIP("The chapters disc has not been made (build the chapters_dvd target).");
        OpenedDisc opened(disc);
        auto& [info, tree] = opened;
        const QModelIndex item = opened.only(title, chapter);
        if (!span.isEmpty())
            tree.setSpan(item, span.section('-', 0, 0), span.section('-', 1));
        info.VolumeName = QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "_");
        const QList<ItemFailure> failures = m_conversions.convert(
            m_conversions.firstProfile(type), tree, info,
            marksOff ? QHash<QString, QString>{{"Chapter Marks", "No"}} : QHash<QString, QString>{},
            intermediate);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.value(0).reason));
        const TItemSpan converted = ConvertedSpan(*tree.node(item));
        const QString output = m_conversions.outputPath(info.VolumeName + "-" +
                                                        tree.node(item)->OutputName + "." + type);
        const ProbedMedia media = ProbeMedia(output);
        QCOMPARE(media.chapters.size(), marks.size());
        const double frame = title == 1 ? 1001 / 30000.0 : 0.04;
        const QList<FrameTime> frames = VideoFrameTimes(output);
        for (qsizetype m = 0; m < marks.size(); ++m) {
            const ProbedChapter& mark = media.chapters[m];
            QCOMPARE(mark.title, QString("Chapter %1").arg(marks[m], 2, 10, QChar('0')));
            if (m == 0) {
                QCOMPARE(mark.start, 0.0);
                continue;
            }
            // The chapter's first picture: the first frame from the mark on (a Matroska file's
            // are all a little later, by the sound coder's delay), a key frame within a frame
            // of the mark, the first of its colour.
            const auto at = std::find_if(frames.begin(), frames.end(),
                                         [&](auto f) { return f.pts >= mark.start - 0.001; });
            QVERIFY(at != frames.end() && at != frames.begin());
            QVERIFY2(at->pts - mark.start <= frame && at->key,
                     qPrintable(QString("mark at %1, frame at %2").arg(mark.start).arg(at->pts)));
            const int index = int(at - frames.begin());
            QVERIFY(!ColourOfFrame(output, index - 1).near(ColourOfFrame(output, index)));
            QVERIFY(ColourOfFrame(output, index).near(ColourOfFrame(output, index + 1)));
        }
        const std::optional<double> own =
            SoundOffsetMs(disc + QString("/VIDEO_TS/VTS_%1_1.VOB").arg(title, 2, 10, QChar('0')),
                          converted.start, converted.end - converted.start);
        const std::optional<double> seen = SoundOffsetMs(output);
        QVERIFY(own && seen);
        QVERIFY2(qAbs(*seen - *own) <= 20, qPrintable(QString("sound %1 ms after the picture, on "
                                                              "the disc %2 ms")
                                                          .arg(*seen)
                                                          .arg(*own)));
    }

    // Twenty minutes of NTSC keep their sound in step from the first minute to the last: the
    // seek's nominal seconds and the pictures' 1001/30000 s must not add up to a drift.
    void soundKeepsStepForTwentyMinutes() {
        const QString disc = qEnvironmentVariable("RIPVALE_CHAPTERS_DVD");
        if (!QDir(disc + "/VIDEO_TS").exists())
            QSKIP("The chapters disc has not been made (build the chapters_dvd target).");
        OpenedDisc opened(disc);
        auto& [info, tree] = opened;
        const QModelIndex item = opened.only(1, 0);
        tree.setSpan(item, "00:01:00", "00:21:00");
        info.VolumeName = "drift";
        const QList<ItemFailure> failures =
            m_conversions.convert(m_conversions.firstProfile("avi"), tree, info,
                                  {{"Video Size", "320x240"}}, Prefs::IntermediateHigh);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.value(0).reason));
        const QList<double> offsets = SoundOffsetsMs(m_conversions.outputPath("drift-Title01.avi"));
        QVERIFY2(offsets.size() >= 1190, qPrintable(QString::number(offsets.size())));
        const std::optional<double> own = SoundOffsetMs(disc + "/VIDEO_TS/VTS_01_1.VOB", 60, 1200);
        QVERIFY(own);
        const auto minute = [&](qsizetype from) {
            return std::accumulate(offsets.begin() + from, offsets.begin() + from + 60, 0.0) / 60;
        };
        const double first = minute(0), last = minute(offsets.size() - 60);
        QVERIFY2(qAbs(first - *own) <= 20 && qAbs(last - *own) <= 20 && qAbs(last - first) <= 5,
                 qPrintable(QString("first minute %1 ms, last %2 ms, on the disc %3 ms")
                                .arg(first)
                                .arg(last)
                                .arg(*own)));
    }

    // NTSC film (progressive pictures, pull-down flags) comes out at its own 23.976 a second:
    // every film picture once, for the span's length, the sound as long and in step with the
    // picture as on the disc (a flash and a beep every 1.001 s).
    // Hard-telecined film (title 3) is pulled back up to the same rate; the encoder's pullup
    // needs a few pictures to find the pattern, so its count is looser.
    void filmAtItsOwnRate_data() {
        QTest::addColumn<int>("titleNumber");
        QTest::addColumn<int>("chapter"); // 0: the whole title
        QTest::addColumn<int>("intermediate");
        QTest::addColumn<QString>("span"); // trimmed to this; empty: as it is
        QTest::newRow("title, standard intermediate") << 1 << 0 << 0 << "";
        QTest::newRow("title, high intermediate") << 1 << 0 << 1 << "";
        QTest::newRow("chapter 2, standard intermediate") << 1 << 2 << 0 << "";
        QTest::newRow("chapter 2, high intermediate") << 1 << 2 << 1 << "";
        QTest::newRow("7 to 16 s, standard intermediate") << 1 << 0 << 0 << "00:00:07-00:00:16";
        QTest::newRow("hard telecine, standard intermediate") << 3 << 0 << 0 << "";
        QTest::newRow("hard telecine, high intermediate") << 3 << 0 << 1 << "";
        QTest::newRow("video, then film") << 4 << 0 << 1 << "";
        QTest::newRow("film, then video") << 5 << 0 << 0 << "";
        QTest::newRow("video, then film, 20 to 45 s") << 4 << 0 << 0 << "00:00:20-00:00:45";
    }
    void filmAtItsOwnRate() {
        QFETCH(int, titleNumber);
        QFETCH(int, chapter);
        QFETCH(int, intermediate);
        QFETCH(QString, span);
        const bool telecine = titleNumber == 3;
        const QString disc = qEnvironmentVariable("RIPVALE_FILM_DVD");
        if (!QDir(disc + "/VIDEO_TS").exists())
            QSKIP("The film disc has not been made (build the film_dvd target).");
        const auto [output, failure, converted, whole] =
            convertFilm(disc, titleNumber, chapter, span, intermediate,
                        QString("film%1-%2-%3").arg(titleNumber).arg(chapter).arg(intermediate));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(lastsItsSpan(output, converted, telecine ? 0.2 : 0.1));
        QVERIFY(soundInStep(output, disc, titleNumber, converted));
        // The title's last picture is the one the encoder never writes.
        const bool toEnd = converted.end >= whole.end;
        const int frames =
            qRound((converted.end - converted.start) * FilmFrameRate) - (toEnd ? 1 : 0);
        QVERIFY2(qAbs(CountVideoFrames(output) - frames) <= (telecine || titleNumber > 3 ? 4 : 1),
                 qPrintable(QString("%1 of %2").arg(CountVideoFrames(output)).arg(frames)));
        if (telecine || titleNumber > 3) // woven pictures, or not title 1's to match
            return;
        // Its first picture is the film's own at the span's start, each once in between.
        const int first = qRound(converted.start * FilmFrameRate);
        QCOMPARE(MatchingSourceFrame(output, disc + "/VIDEO_TS/VTS_01_1.VOB", first - 2, first + 2),
                 first);
    }

    // Sound muxed up to half a second behind its picture, as ffmpeg muxes for DVD unless told
    // otherwise (title 6): all of it comes through, in step.
    void lateSoundComesWhole_data() {
        QTest::addColumn<int>("intermediate");
        QTest::addColumn<QString>("span"); // trimmed to this; empty: as it is
        QTest::newRow("title, high intermediate") << 1 << "";
        QTest::newRow("0 to 12 s, standard intermediate") << 0 << "00:00:00-00:00:12";
    }
    void lateSoundComesWhole() {
        QFETCH(int, intermediate);
        QFETCH(QString, span);
        const QString disc = qEnvironmentVariable("RIPVALE_FILM_DVD");
        if (!QDir(disc + "/VIDEO_TS").exists())
            QSKIP("The film disc has not been made (build the film_dvd target).");
        const auto [output, failure, converted, whole] =
            convertFilm(disc, 6, 0, span, intermediate, QString("late%1").arg(intermediate));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(lastsItsSpan(output, converted, 0.1));
        QVERIFY(soundInStep(output, disc, 6, converted));
    }

    // "Deinterlace" Auto, as the shipped profiles have it: interlaced pictures come out whole;
    // No keeps the fields. (Film keeps its pictures as they are under Auto: the film rows
    // above match them to the disc's. idet cannot judge the test picture's progressive frames,
    // whose fine lines it takes for fields.)
    void interlacedComesOutProgressive_data() {
        QTest::addColumn<int>("title");
        QTest::addColumn<QString>("deinterlace");
        QTest::addColumn<bool>("combed");
        QTest::newRow("interlaced video, Auto") << 2 << "" << false;
        QTest::newRow("interlaced video, No") << 2 << "No" << true;
    }
    void interlacedComesOutProgressive() {
        QFETCH(int, title);
        QFETCH(QString, deinterlace);
        const QString disc = qEnvironmentVariable("RIPVALE_FILM_DVD");
        if (!QDir(disc + "/VIDEO_TS").exists())
            QSKIP("The film disc has not been made (build the film_dvd target).");
        const auto [output, failure, converted, whole] = convertFilm(
            disc, title, 0, "", 0, QString("fields%1%2").arg(title).arg(deinterlace),
            deinterlace.isEmpty() ? QHash<QString, QString>{}
                                  : QHash<QString, QString>{{"Deinterlace", deinterlace}});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(soundInStep(output, disc, title, converted));
        const FieldCounts fields = JudgeFields(output);
        QVERIFY(fields.progressive >= 0);
        QFETCH(bool, combed);
        QVERIFY2(combed ? fields.interlaced > 10 * fields.progressive
                        : fields.progressive > 10 * fields.interlaced,
                 qPrintable(QString("%1 interlaced, %2 progressive")
                                .arg(fields.interlaced)
                                .arg(fields.progressive)));
    }
};

QTEST_GUILESS_MAIN(TestTiming)
#include "tst_timing.moc"
