/*
 * Turns the arguments after the program name into a CliOptions value or a single error text, and
 * supplies the time, number-list and profile-name parsers and the usage text. ParseCliOptions
 * registers every flag and value option with QCommandLineParser, passes each value to setValue in
 * the order given, and then settles the mode from the flags: help, version, resume, profiles, and
 * then exactly one of list or convert with one disc. ValueOptions and ConvertFlags decide both
 * what is registered and what --list, --resume and --profiles refuse. The first error found ends
 * the parse and is returned in CliParse.error.
 */
#include "cli/clioptions.h"

#include "core/preferences.h"
#include "core/timetext.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

// Stored with their dashes; ParseCliOptions registers each one without the leading "--". Any of
// them, once given, is recorded as convert-only and is refused with --list, --resume and
// --profiles.
const QStringList ValueOptions = {
    QStringLiteral("--profile"),     QStringLiteral("--output"),   QStringLiteral("--work-dir"),
    QStringLiteral("--set"),         QStringLiteral("--titles"),   QStringLiteral("--chapters"),
    QStringLiteral("--audio"),       QStringLiteral("--subtitle"), QStringLiteral("--start"),
    QStringLiteral("--end"),         QStringLiteral("--volume"),   QStringLiteral("--overwrite"),
    QStringLiteral("--intermediate")};

// The flags that belong to --convert alone.
const QStringList ConvertFlags = {QStringLiteral("--all-audio"), QStringLiteral("--subtitle-track"),
                                  QStringLiteral("--all-subtitles")};

} // namespace

// The hours take up to three digits and the minutes up to two, so the largest form is 999:59:59.x.
// Examples: "90" gives 90, "1:30" gives 90, and "0:01:30.5" gives 0*3600 + 1*60 + 30.5 = 90.5.
std::optional<double> ParseCliTime(const QString& text) {
    // ss, mm:ss or hh:mm:ss; the seconds may have a fraction, the minutes and seconds after a
    // colon stay under 60.
    static const QRegularExpression form(
        QStringLiteral("^(?:(?:(\\d{1,3}):)?(\\d{1,2}):)?(\\d+(?:\\.\\d+)?)$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The seconds are bounded only when a colon comes before them. A bare "75" is accepted as 75
    // seconds, but "1:75" is refused.
    const bool hasMinutes = m.hasCaptured(2) && !m.captured(2).isEmpty();
    const double hours = m.captured(1).toDouble();
    const double minutes = m.captured(2).toDouble();
    const double seconds = m.captured(3).toDouble();
    if (hasMinutes && seconds >= 60)
        return std::nullopt;
    // The minutes are bounded only when hours are present, so "75:00" is accepted as 4500 seconds.
    if (!m.captured(1).isEmpty() && minutes >= 60)
        return std::nullopt;
    return hours * 3600 + minutes * 60 + seconds;
}

namespace {

// Accepts a number from 1 to 999 with no leading zero, or two or three ASCII letters. The letters
// are not checked against any list of languages.
bool isTrackChoice(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^([1-9]\\d{0,2}|[A-Za-z]{2,3})$"));
    return form.match(text).hasMatch();
}

// Checks one value option and stores it into o. It returns the error text, or an empty string when
// the value is good; an option name it does not handle is ignored. For the single-value options a
// later repeat overwrites the earlier value.
QString setValue(CliOptions& o, const QString& name, const QString& value) {
    // The message quotes the value as typed together with the option's name.
    const auto bad = [&](const QString& expected) {
        return QStringLiteral("invalid value \"%1\" for %2: expected %3")
            .arg(value, name, expected);
    };
    if (name == u"--profile") {
        if (value.isEmpty())
            return bad(QStringLiteral("a profile name"));
        o.profile = value;
    } else if (name == u"--output" || name == u"--work-dir") {
        if (value.isEmpty())
            return bad(QStringLiteral("a folder"));
        (name == u"--output" ? o.outputDir : o.workDir) = value;
    } else if (name == u"--intermediate") {
        if (value == u"standard")
            o.intermediate = Prefs::IntermediateStandard;
        else if (value == u"high")
            o.intermediate = Prefs::IntermediateHigh;
        else
            return bad(QStringLiteral("standard or high"));
    } else if (name == u"--set") {
        // The split is at the first '=' only, so "A=B=C" gives row "A" and value "B=C". A result
        // of -1 (no '=') or 0 (a leading '=') is refused, as is a row that is only blanks. An
        // empty value after '=' is allowed.
        const int equals = value.indexOf(u'=');
        if (equals <= 0 || value.left(equals).trimmed().isEmpty())
            return bad(QStringLiteral("ROW=VALUE such as \"Video Size=640x360\""));
        // Each --set appends, so repeats are kept in the order given.
        o.sets.append({value.left(equals).trimmed(), value.mid(equals + 1).trimmed()});
    } else if (name == u"--titles") {
        const std::optional<QList<int>> list = ParseNumberList(value);
        if (!list)
            return bad(QStringLiteral("title numbers such as 1,3-4"));
        // Repeated --titles options append. Duplicates are removed only within one list.
        o.titles << *list;
    } else if (name == u"--chapters") {
        // Example: "2:1-3" gives colon 1 and title 2, and the list "1-3" adds 1, 2 and 3 to
        // chapters[2]. With no colon, or a colon first, ok stays false and the value is refused. A
        // non-numeric or zero title is refused as well.
        const int colon = value.indexOf(u':');
        bool ok = false;
        const int title = colon > 0 ? value.left(colon).toInt(&ok) : 0;
        const std::optional<QList<int>> list =
            ok && title > 0 ? ParseNumberList(value.mid(colon + 1)) : std::nullopt;
        if (!list)
            return bad(QStringLiteral("TITLE:CHAPTERS such as 1:2-4"));
        // Repeating a title adds to its chapter list instead of replacing it.
        o.chapters[title] << *list;
    } else if (name == u"--audio") {
        if (!isTrackChoice(value))
            return bad(QStringLiteral("a language code or a track number"));
        o.audio = value;
    } else if (name == u"--subtitle") {
        // "none" is matched in any letter case and is stored as it was typed.
        if (value.compare(u"none", Qt::CaseInsensitive) != 0 && !isTrackChoice(value))
            return bad(QStringLiteral("a language code, a subtitle number or none"));
        o.subtitle = value;
    } else if (name == u"--start" || name == u"--end") {
        // Each time is checked on its own here. Whether --end comes after --start is checked only
        // after all values have been read.
        const std::optional<double> t = ParseCliTime(value);
        if (!t)
            return bad(QStringLiteral("a time as ss, mm:ss or hh:mm:ss"));
        (name == u"--start" ? o.start : o.end) = t;
    } else if (name == u"--volume") {
        // Stored without any check, so an empty value still sets the optional.
        o.volume = value;
    } else if (name == u"--overwrite") {
        // Only the exact lowercase words are accepted.
        if (value == u"ask")
            o.overwrite = CliOptions::Overwrite::Ask;
        else if (value == u"yes")
            o.overwrite = CliOptions::Overwrite::Yes;
        else if (value == u"rename")
            o.overwrite = CliOptions::Overwrite::Rename;
        else
            return bad(QStringLiteral("ask, yes or rename"));
    }
    return {};
}

} // namespace

// Each comma-separated piece is a number or a range of up to four digits. Example: "3-4,1,4" gives
// 3, 4, 1, because a repeat keeps its first place. An empty text, an empty piece such as from a
// trailing comma, a zero, or a reversed range like "4-3" returns nothing.
std::optional<QList<int>> ParseNumberList(const QString& text) {
    static const QRegularExpression part(QStringLiteral("^(\\d{1,4})(?:-(\\d{1,4}))?$"));
    QList<int> numbers;
    for (const QString& piece : text.split(u',')) {
        const QRegularExpressionMatch m = part.match(piece);
        if (!m.hasMatch())
            return std::nullopt;
        const int first = m.captured(1).toInt();
        const int last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
        if (first < 1 || last < first)
            return std::nullopt;
        for (int n = first; n <= last; ++n)
            if (!numbers.contains(n))
                numbers << n;
    }
    return numbers;
}

namespace {

// Qt's texts for a malformed option, in this program's words.
QString parserError(const QCommandLineParser& parser) {
    // Unknown options are reported before any other error, always written with two dashes,
    // whatever the user typed.
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("unknown option --%1").arg(parser.unknownOptionNames().first());
    // The option name is taken from the first single-quoted part of Qt's message, with its dashes
    // stripped, and "--" is then put in front. Qt messages that start with neither known phrase
    // are passed through unchanged.
    static const QRegularExpression quoted(QStringLiteral("'-*([^']*)'"));
    const QString text = parser.errorText();
    const QString name = QStringLiteral("--") + quoted.match(text).captured(1);
    if (text.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("option %1 needs a value").arg(name);
    if (text.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("option %1 takes no value").arg(name);
    return text;
}

} // namespace

CliParse ParseCliOptions(const QStringList& arguments) {
    CliParse r;
    CliOptions& o = r.options;
    QCommandLineParser parser;
    // Options may follow the disc, as in "DISC --json".
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // A single-dash word such as "-list" is read as "--list", and "-h" matches the short name of
    // help.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* flag : {"list", "convert", "resume", "profiles", "json", "version"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(flag)));
    for (const QString& flag : ConvertFlags)
        parser.addOption(QCommandLineOption(flag.mid(2)));
    // One option with two names, so isSet("help") covers both -h and --help.
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    for (const QString& name : ValueOptions)
        parser.addOption(QCommandLineOption(name.mid(2), QString(), QStringLiteral("value")));
    // parse() treats the first entry as the program name and skips it, so a fixed name is put in
    // front.
    if (!parser.parse(QStringList{QStringLiteral("ripvale")} + arguments)) {
        r.error = parserError(parser);
        return r;
    }
    // Values in the order given, a repeated option's each in turn.
    QMap<QString, int> taken;
    QStringList convertOnly;
    for (const QString& name : parser.optionNames()) {
        const QString option = QStringLiteral("--") + name;
        if (!ValueOptions.contains(option))
            continue;
        // optionNames() lists a name once for each time it appears, and taken counts how many of
        // that name's values have been used. For "--set a=1 --titles 2 --set b=2", the first set
        // gets values("set")[0] and the second gets [1].
        const QString value = parser.values(name).value(taken[name]++);
        r.error = setValue(o, option, value);
        if (!r.error.isEmpty())
            return r;
        // Every value option is recorded here, not only the convert-specific ones, so for example
        // --list with --profile is refused.
        convertOnly << option;
    }
    for (const QString& flag : ConvertFlags)
        if (parser.isSet(flag.mid(2)))
            convertOnly << flag;
    o.allAudio = parser.isSet(QStringLiteral("all-audio"));
    o.subtitleTrack = parser.isSet(QStringLiteral("subtitle-track"));
    o.allSubtitles = parser.isSet(QStringLiteral("all-subtitles"));
    const bool list = parser.isSet(QStringLiteral("list"));
    const bool convert = parser.isSet(QStringLiteral("convert"));
    const bool profiles = parser.isSet(QStringLiteral("profiles"));
    o.json = parser.isSet(QStringLiteral("json"));
    // Help and version win over any clash between flags. They are reached only after every value
    // has parsed, though, so a bad value still gives an error.
    if (parser.isSet(QStringLiteral("help"))) {
        o.mode = CliOptions::Mode::Help;
        return r;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        o.mode = CliOptions::Mode::Version;
        return r;
    }
    // --json is the only other option left unchecked.
    if (parser.isSet(QStringLiteral("resume"))) {
        if (list || convert || profiles || !convertOnly.isEmpty() ||
            !parser.positionalArguments().isEmpty()) {
            r.error = QStringLiteral("--resume takes no disc and no other option but --json");
            return r;
        }
        o.mode = CliOptions::Mode::Resume;
        return r;
    }
    if (profiles) {
        if (list || convert || !convertOnly.isEmpty() || !parser.positionalArguments().isEmpty()) {
            r.error = QStringLiteral("--profiles takes no disc and no other option");
            return r;
        }
        o.mode = CliOptions::Mode::Profiles;
        return r;
    }
    // This is true both when neither flag is given and when both are.
    if (list == convert) {
        r.error = list ? QStringLiteral("--list and --convert cannot be used together")
                       : QStringLiteral("one of --list or --convert is needed");
        return r;
    }
    o.mode = list ? CliOptions::Mode::List : CliOptions::Mode::Convert;
    // The option named is the first one recorded: value options in the order given, then the
    // ConvertFlags.
    if (list && !convertOnly.isEmpty()) {
        r.error = QStringLiteral("option %1 belongs to --convert").arg(convertOnly.first());
        return r;
    }
    const QStringList discs = parser.positionalArguments();
    if (discs.size() != 1) {
        r.error = discs.isEmpty() ? QStringLiteral("a disc folder is needed")
                                  : QStringLiteral("only one disc folder can be given");
        return r;
    }
    o.disc = discs.first();
    // The check applies only when both times are given, and equal times are refused. The mode and
    // disc stay set alongside the error.
    if (o.start && o.end && *o.end <= *o.start)
        r.error = QStringLiteral("--end must come after --start");
    return r;
}

// The checks run in order: an exact, case-sensitive name; then a number from 1; then a
// case-insensitive prefix. For names {"Phone", "Player", "TV"}, "2" gives "Player" and "ph" gives
// "Phone". "p" matches two names and gives the ambiguity error. A profile named "3" wins over the
// third profile because the exact match comes first.
ProfileName ResolveProfileName(const QStringList& names, const QString& requested) {
    if (names.contains(requested))
        return {requested, {}};
    bool isNumber = false;
    const int number = requested.toInt(&isNumber);
    if (isNumber && number >= 1 && number <= names.size())
        return {names[number - 1], {}};
    QStringList starting;
    for (const QString& name : names)
        if (name.startsWith(requested, Qt::CaseInsensitive))
            starting << name;
    if (starting.size() == 1)
        return {starting.first(), {}};
    // The separator, together with the outer quotes in each message, quotes every name. The list
    // names every profile when nothing matched, and only the matching ones when the request is
    // ambiguous.
    const QString list = (starting.isEmpty() ? names : starting).join(QStringLiteral("\", \""));
    if (starting.isEmpty())
        return {{},
                QStringLiteral("unknown profile \"%1\"; the profiles are: \"%2\"")
                    .arg(requested, list)};
    return {{}, QStringLiteral("\"%1\" names more than one profile: \"%2\"").arg(requested, list)};
}

// The help text. Each option it lists is one that ParseCliOptions registers.
QString CliUsage() {
    return QStringLiteral(
        "Usage: ripvale [FOLDER|FILE|IMAGE.iso|LIST.tmp]...\n"
        "       ripvale --list DISC [--json]\n"
        "       ripvale --convert DISC [OPTIONS]\n"
        "       ripvale --resume [--json]\n"
        "       ripvale --profiles\n"
        "\n"
        "Without options the window opens with the given discs.\n"
        "\n"
        "  --list                 print the disc's titles and chapters as the task list shows "
        "them\n"
        "  --convert              convert without a window\n"
        "  --profiles             list the output profiles with their numbers\n"
        "  --resume               convert what an interrupted conversion had left, on the same\n"
        "                         disc with the same profile and choices\n"
        "  --json                 print JSON: the listing, or one object per line for each\n"
        "                         progress step, each item and the end of the run\n"
        "  --profile NAME|N       output profile by name, number or the start of its name\n"
        "                         (default: the one chosen last in the window)\n"
        "  --set ROW=VALUE        for this run, a profile row's caption or a free row's text,\n"
        "                         such as --set \"Video Size=640x360\" (repeatable)\n"
        "  --output DIR           output folder (default: the stored output folder)\n"
        "  --work-dir DIR         folder for the intermediate files (default: the stored one)\n"
        "  --intermediate standard|high  the intermediate file: standard (small, encoded\n"
        "                         twice) or high (streamed whole: the output is encoded\n"
        "                         once, no work space needed)\n"
        "  --titles LIST          titles to convert, such as 1,3-4 (default: the longest title)\n"
        "  --chapters TITLE:LIST  chapters of a title to convert, such as 2:1-3\n"
        "  --audio LANG|N         audio track by language code or number from 1\n"
        "  --subtitle LANG|N|none subtitle by language code or number from 1, or none\n"
        "  --all-audio            every audio track of the title, the chosen one first\n"
        "  --subtitle-track       the chosen subtitle as a track a player can switch on and\n"
        "                         off, not drawn into the picture (where the type holds one)\n"
        "  --all-subtitles        every subtitle stream of the title as such a track\n"
        "  --start TIME           start this far into each item (ss, mm:ss or hh:mm:ss;\n"
        "                         seconds may have a fraction: 90, 1:30, 0:01:30.5)\n"
        "  --end TIME             end this far into each item\n"
        "  --volume NAME          prefix of the output file names\n"
        "  --overwrite ask|yes|rename  what to do with an existing output file\n"
        "                         (ask: asked on a terminal; skipped without one)\n"
        "  -h, --help             show this help and exit\n"
        "  --version              show the version and exit\n"
        "\n"
        "Exit status: 0 when every item is converted, 1 on a failure or cancel, 2 on bad "
        "usage,\n3 when every item was done but some were skipped.\n");
}
