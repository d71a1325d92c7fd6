/*
 * Reads and writes INI text by one set of rules. StandardIniText splits the bytes into lines and
 * keeps a UTF-8 decoded copy of each at the same index. It answers every query with one pass of
 * locate over the decoded lines, and its writes insert into or replace in both lists together so
 * the indexes stay aligned. StandardIni holds only a path: each call reads the whole file into a
 * fresh StandardIniText, so nothing is kept between calls, and a write hands the edited copy's
 * joined text to replaceFile.
 */
#include "profiles/standardini.h"
#include "profiles/replacefile.h"

#include <QFile>

#include <limits>
#include <optional>

namespace {

// The file's bytes; nothing when it cannot be read.
QByteArray fileText(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives empty bytes, which read as a file with no sections: reads
    // return their defaults and a write starts from nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The section name of a header line, whose trimmed text starts with "[" and ends with "]"; nothing
// for any other line, so that the two INI readers of the program agree on where sections are.
std::optional<QString> sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return std::nullopt;
    // Blanks inside the brackets stay: "[ Main ]" gives " Main ", which does not match "Main", and
    // "[]" gives an empty name.
    return t.mid(1, t.size() - 2);
}

// True when the trimmed line, not a ";" comment, has `key` as its whole name before the first "=",
// ignoring case; e.g. "  Size = 640 = x " gives name "Size" and value "640 = x". A line with no
// "=" matches as a bare name with an empty value.
bool isKeyLine(const QString& line, const QString& key, QString* value) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';'))
        return false;
    const qsizetype eq = t.indexOf(u'=');
    const QString name = (eq < 0 ? t : t.left(eq)).trimmed();
    if (name.compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = eq < 0 ? QString() : t.mid(eq + 1).trimmed();
    return true;
}

// What locate found; lastKey starts at the header, so a key added to an empty section goes right
// below it.
struct Located {
    qsizetype header = -1;  // line of the section header, -1 when the section is missing
    qsizetype keyLine = -1; // line of the key, -1 when missing
    qsizetype lastKey = -1; // last non-blank line of the section body
    QString value;
};

// The scan stops at the header that follows the matching section, and the first matching key wins.
// lastKey counts comment lines but not blank ones, so for "[A]", "x=1", "", "[B]" a new key is
// inserted at index 2, ahead of the blank line.
Located locate(const QStringList& lines, const QString& section, const QString& key) {
    Located at;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (const auto name = sectionName(line)) {
            if (inSection)
                break; // only the first section of that name counts
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                at.header = at.lastKey = i;
            continue;
        }
        if (!inSection)
            continue;
        if (!line.trimmed().isEmpty())
            at.lastKey = i;
        if (at.keyLine < 0 && isKeyLine(line, key, &at.value))
            at.keyLine = i;
    }
    return at;
}

QString unquote(QString value) {
    // One pair only, and only when both ends are the same quote mark.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

// The value as written so that reading gives it back whole: one that reading would trim or
// unquote is put in quotes of its own.
QString quotedForReading(const QString& value) {
    // E.g. " a" trims to "a", so it is written in quotes and reads back as " a"; a value already
    // in quotes gains a second pair, and reading strips only the outer one.
    return unquote(value.trimmed()) == value ? value : u'"' + value + u'"';
}

QByteArrayList splitText(QByteArray text) {
    text.replace("\r\n", "\n");
    QByteArrayList lines = text.split('\n');
    // The final line end leaves one empty last element; dropping it lets text(), which ends every
    // line with CR LF, give back the same lines. Empty input gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

StandardIniText::StandardIniText(const QByteArray& text) : m_lines(splitText(text)) {
    for (const QByteArray& line : m_lines)
        m_text << QString::fromUtf8(line);
}

bool StandardIniText::hasKey(const QString& section, const QString& key) const {
    return locate(m_text, section, key).keyLine >= 0;
}

QString StandardIniText::readString(const QString& section, const QString& key,
                                    const QString& defaultValue) const {
    const Located at = locate(m_text, section, key);
    const QString value = at.keyLine < 0 ? defaultValue : unquote(at.value);
    // The cut applies to the default as well as to a found value.
    return value.left(StandardIni::MaxValueLength);
}

int StandardIniText::readInteger(const QString& section, const QString& key,
                                 int defaultValue) const {
    const Located at = locate(m_text, section, key);
    int value = defaultValue;
    // parseInteger writes `value` only on success, so a missing key and a non-number both give the
    // default.
    if (at.keyLine < 0 || !StandardIni::parseInteger(unquote(at.value), value))
        return defaultValue;
    return value;
}

bool StandardIniText::readBool(const QString& section, const QString& key,
                               bool defaultValue) const {
    // The default travels as 1 or 0, so a missing or non-numeric value gives it back; any non-zero
    // number, such as "-3" or "0x10", is true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void StandardIniText::writeString(const QString& section, const QString& key,
                                  const QString& value) {
    const Located at = locate(m_text, section, key);
    const QByteArray line = (key + u'=' + quotedForReading(value)).toUtf8();
    // The bytes and their text kept alike; untouched lines stay byte for byte.
    const auto put = [this](qsizetype at, const QByteArray& bytes) {
        m_lines.insert(at, bytes);
        m_text.insert(at, QString::fromUtf8(bytes));
    };
    if (at.keyLine >= 0) {
        m_lines[at.keyLine] = line;
        m_text[at.keyLine] = QString::fromUtf8(line);
    } else if (at.header >= 0) {
        put(at.lastKey + 1, line);
    } else {
        // A new section goes at the end, after one blank line unless the file is empty or already
        // ends with a blank line.
        if (!m_text.isEmpty() && !m_text.last().trimmed().isEmpty())
            put(m_lines.size(), QByteArray());
        put(m_lines.size(), (u'[' + section + u']').toUtf8());
        put(m_lines.size(), line);
    }
}

QByteArray StandardIniText::text() const {
    // Even an empty list gives one CR LF.
    return m_lines.join("\r\n") + "\r\n";
}

StandardIni::StandardIni(QString path) : m_path(std::move(path)) {}

bool StandardIni::hasKey(const QString& section, const QString& key) const {
    return StandardIniText(fileText(m_path)).hasKey(section, key);
}

QString StandardIni::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    return StandardIniText(fileText(m_path)).readString(section, key, defaultValue);
}

bool StandardIni::parseInteger(const QString& text, int& value) {
    QString t = text.trimmed();
    bool negative = false;
    // At most one sign; the checks below stop toLongLong taking a second one or a blank, as in
    // "+-5", "0x-1" or "- 5".
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.front() == u'-';
        t.remove(0, 1);
    }
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(2);
        ok = !digits.isEmpty() && !digits.startsWith(u'+') && !digits.startsWith(u'-');
        if (ok)
            v = digits.toLongLong(&ok, 16);
    } else {
        ok = !t.isEmpty() && t.front().isDigit();
        if (ok)
            v = t.toLongLong(&ok, 10);
    }
    if (!ok)
        return false;
    if (negative)
        v = -v;
    // Parsed as 64 bits, then range-checked: "-0x80000000" gives the smallest int, while
    // "0x80000000" is refused.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

int StandardIni::readInteger(const QString& section, const QString& key, int defaultValue) const {
    return StandardIniText(fileText(m_path)).readInteger(section, key, defaultValue);
}

bool StandardIni::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool StandardIni::writeString(const QString& section, const QString& key, const QString& value,
                              QString* error) {
    StandardIniText text(fileText(m_path));
    text.writeString(section, key, value);
    // `error` is filled by replaceFile when the write fails.
    return replaceFile(m_path, text.text(), error);
}

bool StandardIni::writeInteger(const QString& section, const QString& key, int value,
                               QString* error) {
    return writeString(section, key, QString::number(value), error);
}

bool StandardIni::writeBool(const QString& section, const QString& key, bool value,
                            QString* error) {
    return writeInteger(section, key, value ? 1 : 0, error);
}
