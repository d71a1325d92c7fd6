/*
 * Judges a finished output against what its item asked for, and names why a tool's pass failed.
 * ExpectationFor derives the expected streams from the transcoder's arguments and the output type.
 * JudgeOutput parses ffprobe's JSON, fetched with ProbeArguments, and compares stream counts,
 * lengths, picture against sound, frame count, subtitle tracks and chapter marks, within
 * DurationTolerance and SyncTolerance. PassFailure, SystemCause and FolderFull explain a failed
 * pass from its exit, its printed output and the room left in its folder.
 */
#include "convert/outputcheck.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStorageInfo>

#include <algorithm>

#include <unistd.h>

namespace {

// ffprobe prints lengths as strings such as "12.345"; a missing value or one that is no number
// gives -1, the mark for unknown.
double seconds(const QJsonValue& value) {
    bool ok = false;
    const double d = value.toString().toDouble(&ok);
    return ok ? d : -1;
}

// Matroska and WebM keep a stream's length in a "DURATION" tag as hh:mm:ss.fraction.
double taggedSeconds(const QJsonObject& stream) {
    const QJsonObject tags = stream[QLatin1String("tags")].toObject();
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        if (it.key().compare(QLatin1String("DURATION"), Qt::CaseInsensitive) != 0)
            continue;
        // The first DURATION key, in any case, with three colon parts wins: "00:01:30.500" gives
        // 0·3600 + 1·60 + 30.5 = 90.5; a key of another shape is passed over.
        const QStringList parts = it.value().toString().split(u':');
        if (parts.size() == 3)
            return parts[0].toDouble() * 3600 + parts[1].toDouble() * 60 + parts[2].toDouble();
    }
    return -1;
}

// One decimal place, as in "lasts 0.2 s of 10.0 s".
QString figure(double s) {
    return QString::number(s, 'f', 1);
}

// "24000/1001" as a number; -1 when it is none.
double rate(const QJsonValue& value) {
    // "0/0", or text without a slash, has no denominator above zero and gives -1.
    const QStringList parts = value.toString().split(u'/');
    const double denominator = parts.size() == 2 ? parts[1].toDouble() : 0;
    return denominator > 0 ? parts[0].toDouble() / denominator : -1;
}

} // namespace

OutputExpectation ExpectationFor(const QStringList& transcoderArguments, double span,
                                 const QString& outputExtension) {
    static const QStringList audioOnly = {
        QStringLiteral("mp3"), QStringLiteral("m4a"),  QStringLiteral("aac"),
        QStringLiteral("ac3"), QStringLiteral("flac"), QStringLiteral("wav"),
        QStringLiteral("ogg"), QStringLiteral("oga"),  QStringLiteral("opus"),
        QStringLiteral("wma"), QStringLiteral("mka"),  QStringLiteral("mp2")};
    // The leading dot is dropped and case ignored, so ".MP3" counts as audio-only.
    const QString type =
        outputExtension.startsWith(u'.') ? outputExtension.mid(1) : outputExtension;
    OutputExpectation e;
    // Picture is expected unless "-vn" is an argument or the type holds sound only; sound is
    // expected unless "-an" is an argument, whatever the type.
    e.video = !transcoderArguments.contains(QLatin1String("-vn")) &&
              !audioOnly.contains(type, Qt::CaseInsensitive);
    e.audio = !transcoderArguments.contains(QLatin1String("-an"));
    e.span = span;
    return e;
}

double DurationTolerance(double span) {
    // A 30 s span allows 1 s; an hour allows 72 s.
    return std::max(1.0, 0.02 * span);
}

double SyncTolerance(double span) {
    // A 30 s span allows 0.5 s; an hour allows 7.2 s.
    return std::max(0.5, 0.002 * span);
}

QStringList ProbeArguments(const QString& path) {
    return {QStringLiteral("-v"),
            QStringLiteral("error"),
            QStringLiteral("-show_streams"),
            QStringLiteral("-show_format"),
            QStringLiteral("-show_chapters"),
            QStringLiteral("-of"),
            QStringLiteral("json"),
            path};
}

OutputVerdict JudgeOutput(const QByteArray& probeJson, const OutputExpectation& expected) {
    // Bytes that are not JSON give an empty object, which lacks "format" and is judged unreadable.
    const QJsonObject root = QJsonDocument::fromJson(probeJson).object();
    if (!root.contains(QLatin1String("format")))
        return {false, QStringLiteral("the file cannot be read as a video or audio file")};
    // The container's length stands in for a stream with neither its own length nor a DURATION
    // tag.
    const double container =
        seconds(root[QLatin1String("format")].toObject()[QLatin1String("duration")]);

    QStringList problems;
    // Index 0 is the picture, 1 the sound; each stays -1 when its type is not wanted, so the sync
    // check is then skipped.
    double lengths[2] = {-1, -1}; // the picture's and the sound's, where known
    double pictureFrames = -1, pictureRate = -1;
    // For a wanted type, counts its streams, takes each one's length from the stream, then its
    // tag, then the container, and keeps the longest and shortest; at most one problem is reported
    // per type.
    const auto check = [&](const QString& type, bool wanted) {
        if (!wanted)
            return;
        double longest = -1, shortest = -1;
        int found = 0;
        for (const QJsonValue& v : root[QLatin1String("streams")].toArray()) {
            const QJsonObject s = v.toObject();
            if (s[QLatin1String("codec_type")].toString() != type)
                continue;
            // A cover picture is no video stream.
            if (s[QLatin1String("disposition")].toObject()[QLatin1String("attached_pic")].toInt())
                continue;
            ++found;
            double d = seconds(s[QLatin1String("duration")]);
            if (d < 0)
                d = taggedSeconds(s);
            if (d < 0)
                d = container;
            longest = std::max(longest, d);
            // The first stream found sets the shortest, so it does not start from -1.
            shortest = found == 1 ? d : std::min(shortest, d);
            if (type == QLatin1String("video")) {
                // With several video streams, the frame count and rate of the last one are kept.
                pictureFrames = seconds(s[QLatin1String("nb_frames")]);
                pictureRate = rate(s[QLatin1String("avg_frame_rate")]);
            }
        }
        lengths[type == QLatin1String("video") ? 0 : 1] = longest;
        // Sound must bring at least soundTracks streams, and at least one; picture needs one.
        const int streamsWanted =
            type == QLatin1String("audio") ? std::max(1, expected.soundTracks) : 1;
        // The length reported is whichever is farther from the span: for a 10 s span with sound
        // tracks of 9.5 s and 0.2 s, 0.2 s is off by 9.8 s, beyond the 1 s allowed, giving "audio
        // lasts 0.2 s of 10.0 s".
        if (!found)
            problems << QStringLiteral("no %1 stream").arg(type);
        else if (found < streamsWanted)
            problems << QStringLiteral("%1 of %2 sound tracks").arg(found).arg(streamsWanted);
        else if (longest < 0 || shortest < 0)
            problems << QStringLiteral("the length of the %1 is unknown").arg(type);
        else if (const double off =
                     std::abs(longest - expected.span) > std::abs(shortest - expected.span)
                         ? longest
                         : shortest;
                 std::abs(off - expected.span) > DurationTolerance(expected.span))
            problems << QStringLiteral("%1 lasts %2 s of %3 s")
                            .arg(type, figure(off), figure(expected.span));
    };
    check(QStringLiteral("video"), expected.video);
    check(QStringLiteral("audio"), expected.audio);
    // A picture that runs off its sound, or holds more pictures than its span has room for at
    // its own rate, plays too fast or too slow, whatever the lengths.
    if (problems.isEmpty() && lengths[0] >= 0 && lengths[1] >= 0 &&
        std::abs(lengths[0] - lengths[1]) > SyncTolerance(expected.span))
        problems << QStringLiteral("the picture lasts %1 s, its sound %2 s")
                        .arg(figure(lengths[0]), figure(lengths[1]));
    // Runs only when nothing was found before it: a 10 s span at 25 frames a second has room for
    // 250 frames plus 2 spare, so 260 frames are reported.
    if (problems.isEmpty() && pictureFrames > 0 && pictureRate > 0 &&
        pictureFrames > expected.span * pictureRate + 2)
        problems << QStringLiteral("the picture holds %1 frames, more than the %2 of %3 s at "
                                   "%4 a second")
                        .arg(qint64(pictureFrames))
                        .arg(qRound64(expected.span * pictureRate))
                        .arg(figure(expected.span), QString::number(pictureRate, 'f', 3));
    // The subtitle streams must match the expected count exactly, both fewer and more being
    // reported.
    if (expected.subtitleTracks > 0) {
        int subtitles = 0;
        for (const QJsonValue& v : root[QLatin1String("streams")].toArray())
            subtitles +=
                v.toObject()[QLatin1String("codec_type")].toString() == QLatin1String("subtitle");
        if (subtitles != expected.subtitleTracks)
            problems << QStringLiteral("%1 of %2 subtitle tracks")
                            .arg(subtitles)
                            .arg(expected.subtitleTracks);
    }
    // With chapters at -1 the marks are not counted; otherwise a file without a chapters array
    // counts 0 marks.
    if (const qsizetype marks = root[QLatin1String("chapters")].toArray().size();
        expected.chapters >= 0 && marks != expected.chapters)
        problems << QStringLiteral("%1 of %2 chapter marks").arg(marks).arg(expected.chapters);
    // Complete only when no problem was found; the problems are joined with commas into one line.
    return {problems.isEmpty(), problems.join(QStringLiteral(", "))};
}

QString PassFailure(const QString& tool, int exitCode, bool crashed, const QString& path,
                    const QString& fileWord) {
    // A crash is checked before the exit status, which Qt only gives meaningfully for a normal
    // exit.
    if (crashed)
        return tool + QStringLiteral(" stopped unexpectedly");
    if (exitCode != 0)
        return tool + QStringLiteral(" failed with exit status %1").arg(exitCode);
    if (path.isEmpty())
        return {};
    const QFileInfo file(path);
    // A missing file and an empty one fail alike.
    if (!file.exists() || file.size() == 0)
        return tool + QStringLiteral(" wrote no %1").arg(fileWord);
    return {};
}

QString SystemCause(const QString& toolOutput) {
    static const QStringList causes = {
        QStringLiteral("No space left on device"),  QStringLiteral("Disk quota exceeded"),
        QStringLiteral("File too large"),           QStringLiteral("Read-only file system"),
        QStringLiteral("Permission denied"),        QStringLiteral("Input/output error"),
        QStringLiteral("No such file or directory")};
    // The first cause in list order wins, with case ignored: output naming both "Permission
    // denied" and "No such file or directory" gives "Permission denied".
    for (const QString& cause : causes)
        if (toolOutput.contains(cause, Qt::CaseInsensitive))
            return cause;
    return {};
}

bool FolderFull(const QString& folder) {
    const QStorageInfo storage(folder);
    // A file system whose size cannot be read is not called full.
    if (!storage.isValid() || storage.bytesTotal() <= 0)
        return false;
    constexpr qint64 room = 256 * 1024;
    // Less than 256 KiB left counts as full; only the system's own user, effective id 0, may count
    // the reserved room that bytesFree includes and bytesAvailable leaves out.
    return (::geteuid() == 0 ? storage.bytesFree() : storage.bytesAvailable()) < room;
}
