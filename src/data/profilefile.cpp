#include "profilefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Only ASCII letters fold: the names may be in any code page, and folding the bytes of one as
// if they were Latin-1 would match names that differ.
bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

// The section name of a "[name]" line, or nothing for other lines. Views into the line: the
// lines of a file are scanned for every key read, and copies would cost more than the scan.
std::optional<QByteArrayView> sectionName(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    if (trimmed.size() < 2 || trimmed.front() != '[')
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return trimmed.sliced(1, close - 1).trimmed();
}

// The key of a "key=value" line, or nothing for comments and other lines.
std::optional<QByteArrayView> keyName(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    if (trimmed.startsWith(';'))
        return std::nullopt;
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    return line.first(equals).trimmed();
}

// The line end between two positions. The usual ones share static data instead of each line
// holding a small copy of its own.
QByteArray lineEnd(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    static const QByteArray crLf = QByteArrayLiteral("\r\n");
    static const QByteArray lf = QByteArrayLiteral("\n");
    static const QByteArray cr = QByteArrayLiteral("\r");
    const QByteArrayView end(bytes.constData() + from, to - from);
    if (end.isEmpty())
        return QByteArray();
    if (end == crLf)
        return crLf;
    if (end == lf)
        return lf;
    if (end == cr)
        return cr;
    return end.toByteArray();
}

// Where a key lives in the lines of a file.
struct KeyLocation
{
    qsizetype sectionLine = -1; // the "[section]" line, -1 when the section is missing
    qsizetype keyLine = -1;     // the key's line, -1 when the key is missing
    qsizetype sectionEnd = -1;  // one past the section's last key line
};

template <typename Lines>
KeyLocation locate(const Lines &lines, QByteArrayView section, QByteArrayView key)
{
    KeyLocation found;
    bool inSection = false;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const QByteArray &text = lines[i].text;
        if (const auto name = sectionName(text)) {
            // The first section of the name is the one read and written.
            if (found.sectionLine >= 0)
                inSection = false;
            else if ((inSection = sameName(*name, section))) {
                found.sectionLine = i;
                found.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (const auto name = keyName(text)) {
            found.sectionEnd = i + 1;
            if (found.keyLine < 0 && sameName(*name, key))
                found.keyLine = i;
        }
    }
    return found;
}

bool hasLineEnd(QByteArrayView bytes)
{
    return bytes.contains('\r') || bytes.contains('\n');
}

bool isBlankPadded(const QByteArray &name)
{
    return name.isEmpty() || name.trimmed().size() != name.size();
}

// Whether a section name and a key can be written so that they are found again.
bool isWritableName(const QByteArray &section, const QByteArray &key)
{
    if (hasLineEnd(section) || section.contains(']') || isBlankPadded(section))
        return false;
    return !hasLineEnd(key) && !key.contains('=') && !isBlankPadded(key) && !key.startsWith(';') &&
           !key.startsWith('[');
}

// The line end new lines take: the kind most of the file's lines end with (a run of CRs before
// an LF counts as CR LF), CR LF when no line has one. Ties go to CR LF, then LF.
QByteArray dominantLineEnd(const auto &lines)
{
    int crLf = 0, lf = 0, cr = 0;
    for (const auto &line : lines) {
        if (line.end.endsWith("\r\n"))
            ++crLf;
        else if (line.end == "\n")
            ++lf;
        else if (!line.end.isEmpty())
            ++cr;
    }
    if (crLf >= lf && crLf >= cr)
        return QByteArrayLiteral("\r\n");
    return lf >= cr ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r");
}

} // namespace

std::optional<QByteArray> ProfileFile::Snapshot::value(const QString &section,
                                                       const QString &key) const
{
    const KeyLocation location = locate(m_lines, section.toUtf8(), key.toUtf8());
    if (location.keyLine < 0)
        return std::nullopt;
    const QByteArray &text = m_lines[location.keyLine].text;
    return text.mid(text.indexOf('=') + 1).trimmed();
}

qint64 ProfileFile::Snapshot::readInt(const QString &section, const QString &key,
                                      qint64 defaultValue) const
{
    const auto value = this->value(section, key);
    if (!value)
        return defaultValue;
    qsizetype i = 0;
    const bool negative = i < value->size() && value->at(i) == '-';
    if (negative)
        ++i;
    qint64 number = 0;
    for (; i < value->size() && value->at(i) >= '0' && value->at(i) <= '9'; ++i) {
        number = number * 10 + (value->at(i) - '0');
        if (number > std::numeric_limits<qint32>::max())
            number = qint64(std::numeric_limits<qint32>::max()) + 1;
    }
    number = negative ? -number : number;
    return std::clamp<qint64>(number, std::numeric_limits<qint32>::min(),
                              std::numeric_limits<qint32>::max());
}

QString ProfileFile::Snapshot::readString(const QString &section, const QString &key,
                                          const QString &defaultValue, int maxLength) const
{
    const auto value = this->value(section, key);
    return (value ? QString::fromUtf8(*value) : defaultValue).left(std::max(maxLength, 0));
}

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

bool ProfileFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

ProfileFile::Snapshot ProfileFile::load() const
{
    QFile file(m_path);
    if (!file.exists())
        return Snapshot();
    Snapshot refused;
    refused.m_status = Snapshot::Status::Refused;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return refused;
    // Read no more than the limit even when the file grew since its size was asked.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return refused;
    return Snapshot::fromBytes(bytes);
}

ProfileFile::Snapshot ProfileFile::Snapshot::fromBytes(const QByteArray &bytes)
{
    Snapshot snapshot;
    snapshot.m_status = Status::Refused;
    if (bytes.size() > kMaxFileSize)
        return snapshot;
    snapshot.m_status = Status::Read;

    qsizetype start = 0;
    if (bytes.startsWith(kByteOrderMark)) {
        snapshot.m_byteOrderMark = bytes.left(3);
        start = 3;
    }
    // A line ends at an LF, or at a run of CRs with the LF that may follow it: files from old
    // systems end lines with CR alone, and a CR CR LF stays one line end instead of growing or
    // losing a CR with each save.
    const qsizetype size = bytes.size();
    snapshot.m_lines.reserve(std::size_t(bytes.count('\n') + 1));
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        qsizetype next = end;
        while (next < size && bytes[next] == '\r')
            ++next;
        if (next < size && bytes[next] == '\n')
            ++next;
        snapshot.m_lines.push_back({bytes.mid(start, end - start), lineEnd(bytes, end, next)});
        start = next;
    }
    return snapshot;
}

qint64 ProfileFile::readInt(const QString &section, const QString &key, qint64 defaultValue) const
{
    return load().readInt(section, key, defaultValue);
}

QString ProfileFile::readString(const QString &section, const QString &key,
                                const QString &defaultValue, int maxLength) const
{
    return load().readString(section, key, defaultValue, maxLength);
}

bool ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    return writeStrings(section, {{key, value}});
}

bool ProfileFile::writeStrings(const QString &section, const std::vector<KeyValue> &values)
{
    bool changed = false;
    const auto bytes = load().withValues(section, values, &changed);
    if (!bytes)
        return false;
    if (!changed)
        return true;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(*bytes);
    return file.commit();
}

std::optional<QByteArray> ProfileFile::Snapshot::withValues(const QString &section,
                                                            const std::vector<KeyValue> &values,
                                                            bool *changedOut) const
{
    if (changedOut)
        *changedOut = false;
    const QByteArray sectionBytes = section.toUtf8();
    std::vector<std::pair<QByteArray, QByteArray>> encoded;
    for (const auto &[key, value] : values) {
        encoded.emplace_back(key.toUtf8(), value.toUtf8());
        if (!isWritableName(sectionBytes, encoded.back().first) ||
            hasLineEnd(encoded.back().second))
            return std::nullopt;
    }

    if (m_status == Status::Refused)
        return std::nullopt;
    std::vector<Line> lines = m_lines;
    const QByteArray lineEnd = dominantLineEnd(lines);
    bool changed = false;
    auto insert = [&](qsizetype at, QByteArray text) {
        // A last line without a line end gets one before anything follows it.
        if (at == qsizetype(lines.size()) && !lines.empty() && lines.back().end.isEmpty())
            lines.back().end = lineEnd;
        // Before a blank line, a CR alone would join the blank line's end when the file is read
        // again, and the lines after it would shift; CR LF keeps them apart.
        QByteArray end = lineEnd;
        if (end == "\r" && at < qsizetype(lines.size()) && lines[at].text.isEmpty())
            end += '\n';
        lines.insert(lines.begin() + at, {std::move(text), std::move(end)});
        changed = true;
    };

    for (const auto &[key, value] : encoded) {
        const KeyLocation location = locate(lines, sectionBytes, key);
        if (location.keyLine >= 0) {
            // The key keeps its spelling and the blanks around "="; only the value changes.
            QByteArray &text = lines[location.keyLine].text;
            qsizetype valueStart = text.indexOf('=') + 1;
            while (valueStart < text.size() &&
                   (text[valueStart] == ' ' || text[valueStart] == '\t'))
                ++valueStart;
            const QByteArray replaced = text.left(valueStart) + value;
            if (replaced != text) {
                text = replaced;
                changed = true;
            }
        } else if (location.sectionLine >= 0) {
            insert(location.sectionEnd, key + '=' + value);
        } else {
            // A blank line sets the new section apart, except after a line that ends in CR: the
            // blank line's end would join that run of CRs, and a second reading would not find
            // the line that was written.
            if (!lines.empty() && !lines.back().text.trimmed().isEmpty()) {
                const QByteArray &previousEnd =
                    lines.back().end.isEmpty() ? lineEnd : lines.back().end;
                if (!previousEnd.endsWith('\r'))
                    insert(qsizetype(lines.size()), QByteArray());
            }
            insert(qsizetype(lines.size()), '[' + sectionBytes + ']');
            insert(qsizetype(lines.size()), key + '=' + value);
        }
    }
    qsizetype total = m_byteOrderMark.size();
    for (const auto &line : lines)
        total += line.text.size() + line.end.size();
    QByteArray bytes;
    bytes.reserve(total);
    bytes += m_byteOrderMark;
    for (const auto &line : lines) {
        bytes += line.text;
        bytes += line.end;
    }
    // A file the next start would refuse to read is not written.
    if (bytes.size() > kMaxFileSize)
        return std::nullopt;
    if (changedOut)
        *changedOut = changed;
    return bytes;
}

int ProfileFile::removeLeftoverSaveFiles() const
{
    // The atomic save writes a temporary file named after the settings file and renames it over
    // the file; only a kill between the two leaves it behind.
    const QFileInfo settings(m_path);
    const QString prefix = settings.fileName() + u'.';
    const QDir folder = settings.absoluteDir();
    int removed = 0;
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix) || entry.isSymLink())
            continue;
        const QStringView suffix = QStringView(name).mid(prefix.size());
        const bool random = std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
            return c.unicode() < 128 && c.isLetterOrNumber();
        });
        if (random && QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}
