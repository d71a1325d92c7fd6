#include "profiles/newinifile.h"
#include "profiles/replacefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace {

// Lines ended by CR, LF or CR LF; a line end at the very end adds no empty line.
template <typename Text> QList<Text> splitLines(const Text& text) {
    using Char = typename Text::value_type;
    QList<Text> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Char c = text.at(i);
        if (c != Char(u'\r') && c != Char(u'\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == Char(u'\r') && i + 1 < text.size() && text.at(i + 1) == Char(u'\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// Only A to Z are folded, so positions in the lowered text are positions in the original.
QString asciiLower(QString text) {
    for (QChar& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

// The same comparison without making either text anew.
bool sameIgnoringAsciiCase(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    const auto lower = [](QChar c) {
        return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Whether the line is the header of `section`: its trimmed text is "[" + name + "]". A line
// that only holds a "[" somewhere, such as a value naming a folder "work [1]", is not a header.
bool isHeaderOf(QStringView line, const QString& section) {
    const QStringView t = line.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']') && t.size() >= 2 &&
           sameIgnoringAsciiCase(t.mid(1, t.size() - 2), section);
}

bool isHeader(QStringView line) {
    const QStringView t = line.trimmed();
    return t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']');
}

// Index of the first line whose name, the whole text before its first "=" without the blanks
// around it, is `key`; the rest of that line after the "=" goes to `value`, verbatim.
qsizetype keyLine(const QString& key, const QStringList& lines, QString* value) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf(u'=');
        if (eq < 0 || !sameIgnoringAsciiCase(QStringView(lines[i]).left(eq).trimmed(), key))
            continue;
        if (value)
            *value = lines[i].mid(eq + 1);
        return i;
    }
    return -1;
}

std::optional<int> decimal(const QString& text) {
    static const QRegularExpression form(QRegularExpression::anchoredPattern("[+-]?[0-9]+"));
    bool ok = false;
    const int value = form.match(text).hasMatch() ? text.toInt(&ok, 10) : 0;
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Whether `text` is a decimal number (fraction and exponent allowed), and whether it is zero.
std::optional<bool> numberIsNonZero(const QString& text) {
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern("[+-]?([0-9]*)\\.?([0-9]*)([eE][+-]?[0-9]+)?"));
    const QRegularExpressionMatch m = form.match(text);
    const QString mantissa = m.captured(1) + m.captured(2);
    if (!m.hasMatch() || mantissa.isEmpty())
        return std::nullopt;
    return mantissa.count(u'0') != mantissa.size();
}

} // namespace

EInifileError::EInifileError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

TNewInifile::TNewInifile(QString fileName) : m_fileName(std::move(fileName)) {
    if (!QFileInfo::exists(m_fileName))
        return;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInifileError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(m_fileName, file.errorString()));
    setLines(splitLines(file.readAll()));
}

std::unique_ptr<TNewInifile> TNewInifile::Create(const QString& fileName) {
    return std::make_unique<TNewInifile>(fileName);
}

std::unique_ptr<TNewInifile> TNewInifile::FromBytes(const QByteArray& text) {
    std::unique_ptr<TNewInifile> ini(new TNewInifile());
    ini->setLines(splitLines(text));
    return ini;
}

void TNewInifile::SaveAndFree(std::unique_ptr<TNewInifile>& ini) {
    if (!ini)
        return;
    ini->save();
    ini.reset();
}

void TNewInifile::save() const {
    QString reason;
    if (!replaceFile(m_fileName, Bytes(), &reason))
        throw EInifileError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(m_fileName, reason));
}

QByteArray TNewInifile::Bytes() const {
    QByteArray bytes;
    for (const QByteArray& line : m_lines)
        bytes.append(line).append("\r\n");
    return bytes;
}

QString TNewInifile::SectionText(const QString& section) const {
    const qsizetype h = FindSectionLine(section);
    if (h < 0)
        return {};
    // Line 0 is what follows the header's "]" on its line: nothing, for a header line.
    QString body = QStringLiteral("\r\n");
    for (qsizetype i = h + 1; i < m_text.size(); ++i) {
        if (isHeader(m_text[i]))
            break;
        body += m_text[i] + QStringLiteral("\r\n");
    }
    return body;
}

QString TNewInifile::FindValue(const QString& key, const QStringList& bodyLines,
                               const QString& defaultValue) {
    QString value;
    return keyLine(key, bodyLines, &value) < 0 ? defaultValue : value;
}

QString TNewInifile::ReadString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    QString value;
    return bodyKeyLine(section, key, &value) < 0 ? defaultValue : value;
}

qsizetype TNewInifile::bodyKeyLine(const QString& section, const QString& key,
                                   QString* value) const {
    // As FindValue over SectionText's lines, read where they lie.
    const qsizetype h = FindSectionLine(section);
    if (h < 0)
        return -1;
    for (qsizetype i = h + 1; i < m_text.size() && !isHeader(m_text[i]); ++i) {
        const QString& line = m_text[i];
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || !sameIgnoringAsciiCase(QStringView(line).left(eq).trimmed(), key))
            continue;
        if (value)
            *value = line.mid(eq + 1);
        return i - h;
    }
    return -1;
}

int TNewInifile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    return decimal(ReadString(section, key, QString::number(defaultValue))).value_or(defaultValue);
}

bool TNewInifile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    const QString value = asciiLower(ReadString(section, key, defaultValue ? "-1" : "0"));
    if (value == u"true")
        return true;
    if (value == u"false")
        return false;
    return numberIsNonZero(value).value_or(defaultValue);
}

qsizetype TNewInifile::FindSectionLine(const QString& section) const {
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        if (isHeaderOf(m_text[i], section))
            return i;
    }
    return -1;
}

qsizetype TNewInifile::FindKeyLine(const QString& section, const QString& key) const {
    return bodyKeyLine(section, key, nullptr);
}

void TNewInifile::WriteString(const QString& section, const QString& key, const QString& value) {
    // A line break inside a name or value makes more than one line, as it would after a reload;
    // held as one it would shift the line numbers that FindKeyLine counts.
    const QByteArrayList entry = splitLines((key + u'=' + value).toUtf8());
    const qsizetype h = FindSectionLine(section);
    QByteArrayList lines = m_lines;
    if (h < 0) {
        lines += splitLines((u'[' + section + u']').toUtf8());
        lines += entry;
    } else {
        const qsizetype k = FindKeyLine(section, key);
        if (k >= 0)
            lines.remove(h + k);
        const qsizetype at = k < 0 ? h + 1 : h + k;
        for (qsizetype i = 0; i < entry.size(); ++i)
            lines.insert(at + i, entry[i]);
    }
    setLines(std::move(lines));
}

void TNewInifile::setLines(QByteArrayList lines) {
    m_lines = std::move(lines);
    m_text.clear();
    m_text.reserve(m_lines.size());
    for (const QByteArray& line : m_lines)
        m_text << QString::fromUtf8(line);
}

void TNewInifile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TNewInifile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}
