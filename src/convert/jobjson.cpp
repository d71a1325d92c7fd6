/*
 * Turns a ConversionJob into a JSON object and back, key by key, so a stored run converts as it
 * would have. JobToJson writes each item (its encode settings, chapters and title source with
 * cells and palette), then the job's folders, overwrite rule, encoder memory and both tools'
 * argument lists. JobFromJson reads the same keys after checking the format number and that
 * "items" is an array. Numbers travel as JSON doubles, enums as ints clamped back into range on
 * read, and a missing key reads as 0, false or empty.
 */
#include "convert/jobjson.h"

#include <QJsonArray>

namespace {

// Written as "format"; JobFromJson refuses any object whose format differs, so a change of layout
// calls for a new number here.
constexpr int jobFormat = 1;

QJsonArray strings(const QStringList& list) {
    return QJsonArray::fromStringList(list);
}

QStringList stringsOf(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& v : value.toArray())
        list << v.toString();
    return list;
}

// Every number goes out as a double, the only number type JSON holds; quint32 sectors and palette
// entries fit exactly.
template <typename Number> QJsonArray numbers(const QList<Number>& list) {
    QJsonArray array;
    for (const Number n : list)
        array.append(double(n));
    return array;
}

// A missing or non-array value gives an empty list, and an entry that is no number reads as 0; the
// cast to Number drops any fraction.
template <typename Number> QList<Number> numbersOf(const QJsonValue& value) {
    QList<Number> list;
    for (const QJsonValue& v : value.toArray())
        list << Number(v.toDouble());
    return list;
}

// Rebuilds a tool command by adding each stored argument in the order it was written.
ToolCommand commandOf(const QJsonValue& value) {
    ToolCommand c;
    for (const QString& a : stringsOf(value))
        c.add(a);
    return c;
}

QJsonObject sourceJson(const TTitleSource& s) {
    QJsonArray cells;
    // Each cell is a four-entry array: first sector, last sector, ticks, further-angle flag;
    // sourceOf reads them by position, so the order here must match.
    for (const TCell& c : s.Cells)
        cells.append(QJsonArray{double(c.FirstSector), double(c.LastSector), double(c.Ticks),
                                c.FurtherAngle});
    return {{QStringLiteral("titleSet"), s.TitleSet},
            {QStringLiteral("cells"), cells},
            {QStringLiteral("palette"), numbers(s.Palette)},
            {QStringLiteral("audioCodings"), strings(s.AudioCodings)},
            {QStringLiteral("audioChannels"), numbers(s.AudioChannels)},
            {QStringLiteral("subtitleLanguages"), strings(s.SubtitleLanguages)},
            {QStringLiteral("subtitleStreamIds"), numbers(s.SubtitleStreamIds)}};
}

TTitleSource sourceOf(const QJsonObject& o) {
    TTitleSource s;
    s.TitleSet = o[QLatin1String("titleSet")].toInt();
    for (const QJsonValue& v : o[QLatin1String("cells")].toArray()) {
        const QJsonArray c = v.toArray();
        // Positions 0 to 3 mirror sourceJson's cell layout.
        s.Cells << TCell{quint32(c[0].toDouble()), quint32(c[1].toDouble()),
                         qint64(c[2].toDouble()), c[3].toBool()};
    }
    s.Palette = numbersOf<quint32>(o[QLatin1String("palette")]);
    s.AudioCodings = stringsOf(o[QLatin1String("audioCodings")]);
    s.AudioChannels = numbersOf<int>(o[QLatin1String("audioChannels")]);
    s.SubtitleLanguages = stringsOf(o[QLatin1String("subtitleLanguages")]);
    s.SubtitleStreamIds = numbersOf<int>(o[QLatin1String("subtitleStreamIds")]);
    return s;
}

QJsonObject itemJson(const ConversionItem& i) {
    const EncodeItem& e = i.encode;
    QJsonArray chapters;
    // Each chapter mark is a [number, at] pair, read back by position in itemOf.
    for (const ChapterMark& c : i.chapters)
        chapters.append(QJsonArray{c.number, c.at});
    return {
        {QStringLiteral("title"), e.titleNumber},
        {QStringLiteral("start"), e.startText},
        {QStringLiteral("end"), e.endText},
        {QStringLiteral("audioLanguages"), strings(e.audioLanguages)},
        {QStringLiteral("audioStreamIds"), numbers(e.audioStreamIds)},
        {QStringLiteral("audio"), e.audioLanguageIndex},
        {QStringLiteral("subtitle"), e.subtitleIndex},
        {QStringLiteral("aspect"), e.titleAspect},
        {QStringLiteral("titleLength"), e.titleLengthSeconds},
        {QStringLiteral("output"), i.outputName},
        {QStringLiteral("duration"), i.durationSeconds},
        {QStringLiteral("frameRate"), i.frameRate},
        {QStringLiteral("chapters"), chapters},
        {QStringLiteral("source"), sourceJson(i.source)},
        {QStringLiteral("audioTracks"), strings(i.audioTracks)},
        {QStringLiteral("subtitles"), strings(i.subtitles)},
        {QStringLiteral("storedFrame"), QJsonArray{i.storedFrame.width(), i.storedFrame.height()}}};
}

ConversionItem itemOf(const QJsonObject& o) {
    ConversionItem i;
    EncodeItem& e = i.encode;
    e.titleNumber = o[QLatin1String("title")].toInt();
    e.startText = o[QLatin1String("start")].toString();
    e.endText = o[QLatin1String("end")].toString();
    e.audioLanguages = stringsOf(o[QLatin1String("audioLanguages")]);
    e.audioStreamIds = numbersOf<int>(o[QLatin1String("audioStreamIds")]);
    e.audioLanguageIndex = o[QLatin1String("audio")].toInt();
    e.subtitleIndex = o[QLatin1String("subtitle")].toInt();
    e.titleAspect = o[QLatin1String("aspect")].toString();
    e.titleLengthSeconds = o[QLatin1String("titleLength")].toDouble();
    i.outputName = o[QLatin1String("output")].toString();
    i.durationSeconds = o[QLatin1String("duration")].toDouble();
    i.frameRate = o[QLatin1String("frameRate")].toDouble();
    // A chapter pair is read by position, number first, then its time.
    for (const QJsonValue& v : o[QLatin1String("chapters")].toArray())
        i.chapters << ChapterMark{v.toArray()[0].toInt(), v.toArray()[1].toDouble()};
    i.source = sourceOf(o[QLatin1String("source")].toObject());
    i.audioTracks = stringsOf(o[QLatin1String("audioTracks")]);
    i.subtitles = stringsOf(o[QLatin1String("subtitles")]);
    // The stored frame is a [width, height] pair written by itemJson.
    const QJsonArray frame = o[QLatin1String("storedFrame")].toArray();
    i.storedFrame = QSize(frame[0].toInt(), frame[1].toInt());
    return i;
}

} // namespace

QJsonObject JobToJson(const ConversionJob& job) {
    QJsonArray items;
    for (const ConversionItem& i : job.items)
        items.append(itemJson(i));
    // The tools' options are kept as their finished argument lists, so reading them back needs
    // neither the profile nor the settings they came from.
    const EncoderMemory& m = job.encoderMemory;
    return {{QStringLiteral("format"), jobFormat},
            {QStringLiteral("items"), items},
            {QStringLiteral("outputDir"), job.outputDir},
            {QStringLiteral("volumeName"), job.volumeName},
            {QStringLiteral("outputExtension"), job.outputExtension},
            {QStringLiteral("frameRate"), job.frameRate},
            {QStringLiteral("discPath"), job.discPath},
            {QStringLiteral("workDir"), job.workDir},
            {QStringLiteral("overwrite"), int(job.overwrite)},
            {QStringLiteral("encoderOptions"), strings(job.encoderOptionBlock.arguments())},
            {QStringLiteral("encoderMemory"),
             QJsonObject{{QStringLiteral("frameSize"), m.frameSize},
                         {QStringLiteral("width"), m.widthText},
                         {QStringLiteral("aspect"), m.aspect},
                         {QStringLiteral("raw"), m.rawVideo},
                         {QStringLiteral("sampleRate"), m.sampleRate}}},
            {QStringLiteral("transcoderOptions"), strings(job.transcoderOptions.arguments())},
            {QStringLiteral("audioTracks"), int(job.audioTracks)},
            {QStringLiteral("subtitles"), int(job.subtitles)}};
}

std::optional<ConversionJob> JobFromJson(const QJsonObject& o) {
    // Only a wrong format number or a non-array "items" is refused; an empty items array passes
    // and gives a job with no items.
    if (o[QLatin1String("format")].toInt() != jobFormat || !o[QLatin1String("items")].isArray())
        return std::nullopt;
    ConversionJob job;
    for (const QJsonValue& v : o[QLatin1String("items")].toArray())
        job.items << itemOf(v.toObject());
    job.outputDir = o[QLatin1String("outputDir")].toString();
    job.volumeName = o[QLatin1String("volumeName")].toString();
    job.outputExtension = o[QLatin1String("outputExtension")].toString();
    job.frameRate = o[QLatin1String("frameRate")].toDouble();
    job.discPath = o[QLatin1String("discPath")].toString();
    job.workDir = o[QLatin1String("workDir")].toString();
    // The clamp keeps the cast within the three overwrite values: a stored 5 becomes 2, a stored
    // -1 becomes 0.
    job.overwrite = OverwriteChoice(std::clamp(o[QLatin1String("overwrite")].toInt(), 0, 2));
    job.encoderOptionBlock = commandOf(o[QLatin1String("encoderOptions")]);
    const QJsonObject m = o[QLatin1String("encoderMemory")].toObject();
    // Brace order fills EncoderMemory in its member order: frame size, width text, aspect, raw
    // flag, sample rate.
    job.encoderMemory = {m[QLatin1String("frameSize")].toString(),
                         m[QLatin1String("width")].toString(),
                         m[QLatin1String("aspect")].toString(), m[QLatin1String("raw")].toBool(),
                         m[QLatin1String("sampleRate")].toInt()};
    job.transcoderOptions = commandOf(o[QLatin1String("transcoderOptions")]);
    // Audio has two choices, hence 0 to 1; subtitles have three, hence 0 to 2.
    job.audioTracks = AudioTracksChoice(std::clamp(o[QLatin1String("audioTracks")].toInt(), 0, 1));
    job.subtitles = SubtitlesChoice(std::clamp(o[QLatin1String("subtitles")].toInt(), 0, 2));
    return job;
}
