#include "convert/transcodestreams.h"

#include "convert/commandlines.h"

#include <QLocale>

namespace {

QString typeOf(const QString& outputExtension) {
    return (outputExtension.startsWith(u'.') ? outputExtension.mid(1) : outputExtension).toLower();
}

// The value after the first of `names` in `arguments`, and where that option stands; -1 when
// none is there.
std::pair<QString, qsizetype> optionValue(const QStringList& arguments,
                                          std::initializer_list<const char*> names) {
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i)
        for (const char* name : names)
            if (arguments[i] == QLatin1String(name))
                return {arguments[i + 1], i};
    return {QString(), -1};
}

QString joined(const QString& first, const QString& second) {
    return first.isEmpty() ? second : second.isEmpty() ? first : first + u',' + second;
}

// Output sound track `index` named by `language` and `title` (when known), the first the
// default.
void tagSound(ToolCommand& c, qsizetype index, const QString& language, const QString& title) {
    c.add(QStringLiteral("-metadata:s:a:%1").arg(index))
        .add(QStringLiteral("language=") + language);
    if (!title.isEmpty())
        c.add(QStringLiteral("-metadata:s:a:%1").arg(index))
            .addQuoted(QStringLiteral("title=") + title);
    c.add(QStringLiteral("-disposition:a:%1").arg(index))
        .add(index == 0 ? QStringLiteral("default") : QStringLiteral("0"));
}

} // namespace

ToolCommand StreamInputs(const TranscodeStreams& streams) {
    ToolCommand c;
    for (const ExtraSound& s : streams.sounds)
        c.add(QStringLiteral("-itsoffset"))
            .add(QString::number(s.offset, 'f', 4))
            .add(QStringLiteral("-i"))
            .addQuoted(s.path);
    for (const SubtitleTrack& t : streams.subtitles)
        c.add(QStringLiteral("-i")).addQuoted(t.indexPath);
    if (streams.drawing)
        c.add(QStringLiteral("-i")).addQuoted(streams.drawing->indexPath);
    return c;
}

ToolCommand WithStreams(const ToolCommand& options, const TranscodeStreams& streams, int firstInput,
                        double soundLead) {
    const QStringList in = options.arguments();
    const bool noSound = in.contains(QLatin1String("-an"));
    const bool ownNamed = !streams.language.isEmpty() && !noSound;
    if (!streams.any()) {
        ToolCommand c = WithSoundShift(options, soundLead);
        if (ownNamed)
            tagSound(c, 0, streams.language, streams.title);
        return c;
    }
    const bool noVideo = in.contains(QLatin1String("-vn"));
    const bool ownGraph =
        in.contains(QLatin1String("-filter_complex")) || in.contains(QLatin1String("-lavfi"));
    const bool draw = streams.drawing && !noVideo && !ownGraph;
    const bool tracks = !streams.sounds.isEmpty() && !noSound;
    const auto [videoFilter, videoAt] = optionValue(in, {"-vf", "-filter:v"});
    const auto [soundFilter, soundAt] = optionValue(in, {"-af", "-filter:a"});

    // The profile's options, less the filters that move into a graph or onto each track.
    ToolCommand c;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if ((draw && i == videoAt) || (tracks && i == soundAt)) {
            ++i;
            continue;
        }
        c.add(in[i]);
    }
    if (!tracks) {
        c = WithSoundShift(c, soundLead);
    } else if (!ownGraph) {
        const QString first = joined(SoundShiftFilter(soundLead), soundFilter);
        if (!first.isEmpty())
            c.add(QStringLiteral("-filter:a:0")).add(first);
        if (!soundFilter.isEmpty())
            for (qsizetype k = 1; k <= streams.sounds.size(); ++k)
                c.add(QStringLiteral("-filter:a:%1").arg(k)).add(soundFilter);
    }

    int input = firstInput;
    const int firstSound = input;
    input += int(streams.sounds.size());
    const int firstSubtitle = input;
    input += int(streams.subtitles.size());
    if (draw) {
        const SubtitleDrawing& d = *streams.drawing;
        QString graph, picture = QStringLiteral("[0:v]");
        if (!videoFilter.isEmpty()) {
            graph = QStringLiteral("[0:v]") + videoFilter + QStringLiteral("[p];");
            picture = QStringLiteral("[p]");
        }
        graph += QStringLiteral("[%1:s]scale=%2:%3[s];%4[s]overlay=%5:%6[v]")
                     .arg(input)
                     .arg(d.place.width())
                     .arg(d.place.height())
                     .arg(picture)
                     .arg(d.at.x())
                     .arg(d.at.y());
        c.add(QStringLiteral("-filter_complex")).add(graph);
        c.add(QStringLiteral("-map")).add(QStringLiteral("[v]"));
    } else {
        c.add(QStringLiteral("-map")).add(QStringLiteral("0:v?"));
    }
    c.add(QStringLiteral("-map")).add(QStringLiteral("0:a?"));
    if (tracks) {
        for (qsizetype k = 0; k < streams.sounds.size(); ++k)
            c.add(QStringLiteral("-map")).add(QStringLiteral("%1:a").arg(firstSound + k));
        tagSound(c, 0, streams.language, streams.title);
        for (qsizetype k = 0; k < streams.sounds.size(); ++k)
            tagSound(c, k + 1, streams.sounds[k].language, streams.sounds[k].title);
    } else if (ownNamed) {
        tagSound(c, 0, streams.language, streams.title);
    }
    for (qsizetype k = 0; k < streams.subtitles.size(); ++k) {
        c.add(QStringLiteral("-map")).add(QStringLiteral("%1:s").arg(firstSubtitle + k));
        c.add(QStringLiteral("-metadata:s:s:%1").arg(k))
            .add(QStringLiteral("language=") + streams.subtitles[k].language);
        c.add(QStringLiteral("-disposition:s:%1").arg(k))
            .add(k == 0 && streams.firstSubtitleShown ? QStringLiteral("default")
                                                      : QStringLiteral("0"));
    }
    if (!streams.subtitles.isEmpty())
        c.add(QStringLiteral("-c:s")).add(QStringLiteral("copy"));
    return c;
}

bool HoldsSoundTracks(const QString& outputExtension) {
    static const QStringList types = {QStringLiteral("mkv"), QStringLiteral("webm"),
                                      QStringLiteral("mp4"), QStringLiteral("m4v"),
                                      QStringLiteral("mov")};
    return types.contains(typeOf(outputExtension));
}

bool HoldsSubtitleTracks(const QString& outputExtension) {
    static const QStringList types = {QStringLiteral("mkv"), QStringLiteral("mp4"),
                                      QStringLiteral("m4v"), QStringLiteral("mov")};
    return types.contains(typeOf(outputExtension));
}

QString LanguageTag(const QString& twoLetters) {
    const QLocale::Language language =
        twoLetters.size() == 2 ? QLocale::codeToLanguage(twoLetters.toLower(), QLocale::ISO639Part1)
                               : QLocale::AnyLanguage;
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return QStringLiteral("und");
    for (const QLocale::LanguageCodeType type : {QLocale::ISO639Part2B, QLocale::ISO639Part2T}) {
        const QString code = QLocale::languageToCode(language, type);
        if (!code.isEmpty())
            return code;
    }
    return QStringLiteral("und");
}

QString SoundTrackTitle(const QString& shown, int channels) {
    static const QStringList layouts = {QString(),
                                        QStringLiteral("mono"),
                                        QStringLiteral("2.0"),
                                        QStringLiteral("2.1"),
                                        QStringLiteral("4.0"),
                                        QStringLiteral("4.1"),
                                        QStringLiteral("5.1"),
                                        QStringLiteral("6.1"),
                                        QStringLiteral("7.1")};
    const QString layout = channels > 0 && channels < layouts.size()
                               ? layouts[channels]
                               : QStringLiteral("%1ch").arg(channels);
    const qsizetype last = shown.lastIndexOf(u' ');
    const QString words =
        last > 0 && shown.endsWith(QLatin1String("ch")) ? shown.left(last) : shown;
    return (words + u' ' + layout).trimmed();
}
