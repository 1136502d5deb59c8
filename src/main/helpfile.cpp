/*
 * Reads a UTF-8 Markdown help file and splits it into topics, each starting at a "# number title"
 * line outside a code fence. Each topic keeps a cleaned body and a plain-text form used for
 * searching. load() records the file's existence, time and size before any check, so fileChanged()
 * can later tell whether a reload is needed, even after a failed load. Topics are found by context
 * number, or by a search that ignores case and compatibility forms.
 */
#include "helpfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>

namespace {

// A help file is a few hundred kilobytes at most; anything far larger is not one, and reading it
// whole would only stall the viewer.
constexpr qint64 MaxHelpFileSize = 16 * 1024 * 1024;

// Paths in error messages use the platform's separators.
QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The Markdown is rendered and taken back as plain text, so search matches what the reader sees
// rather than the markup; the title leads so that it is searched too.
QString displayedText(const QString &title, const QString &markdown)
{
    QTextDocument document;
    document.setMarkdown(markdown);
    return title + QLatin1Char('\n') + document.toPlainText();
}

// The form in which texts are compared by search: compatibility forms unified (full-width Latin
// letters and half-width katakana become their ordinary forms) and case folded.
QString searchKey(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

// Covers CJK punctuation, hiragana and katakana, CJK ideographs with their extension A and
// compatibility blocks, and half-width and full-width forms.
bool isJapanese(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF);
}

// Markdown shows a line break inside a paragraph as a blank, which Japanese text does not have:
// a break between two Japanese characters is removed. A line that starts with a Japanese
// character cannot start a list item, a table row or a heading, so only continuation lines join.
QStringList joinJapaneseLineBreaks(const QStringList &lines)
{
    // Fence lines toggle inCode; the fence line itself and every line inside the fence count as
    // code, and are never joined or joined onto.
    static const QRegularExpression fence(QStringLiteral("^ {0,3}(```|~~~)"));
    QStringList joined;
    bool inCode = false;
    bool previousIsCode = false;
    for (const QString &line : lines) {
        const bool isFence = fence.match(line).hasMatch();
        const bool isCode = inCode || isFence;
        if (isFence)
            inCode = !inCode;
        const QString continuation = line.trimmed();
        // Example: "駅の" followed by "  一覧" becomes "駅の一覧", with the continuation's leading blanks
        // dropped; a blank line on either side keeps the break.
        if (!isCode && !previousIsCode && !joined.isEmpty() && !joined.back().isEmpty() &&
            !continuation.isEmpty() && isJapanese(joined.back().back()) &&
            isJapanese(continuation.front()))
            joined.back() += continuation;
        else
            joined.append(line);
        // This also stops the first line after a closing fence from being joined onto the fence
        // line.
        previousIsCode = isCode;
    }
    return joined;
}

// Drops blank lines at both ends and joins the rest; if every line is blank the result is an empty
// string.
QString trimmedLines(const QStringList &lines)
{
    qsizetype first = 0;
    qsizetype last = lines.size();
    while (first < last && lines.at(first).trimmed().isEmpty())
        ++first;
    while (last > first && lines.at(last - 1).trimmed().isEmpty())
        --last;
    return lines.mid(first, last - first).join(QLatin1Char('\n'));
}

} // namespace

std::vector<HelpTopic> HelpFile::parse(const QString &text)
{
    // Example: "# 12 Stations" gives context number 12 and the title "Stations"; "# 12" alone gets
    // a numbered default title.
    static const QRegularExpression marker(QStringLiteral("^#[ \\t]+([0-9]+)(?:[ \\t]+(.*))?$"));
    static const QRegularExpression fence(QStringLiteral("^ {0,3}(```|~~~)"));

    // A leading byte order mark is removed and CR or CRLF line ends are normalised first, so the
    // patterns see plain lines.
    QString normalised = text;
    if (normalised.startsWith(QChar(0xFEFF)))
        normalised.remove(0, 1);
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));

    std::vector<HelpTopic> topics;
    QStringList body;
    bool inTopic = false;
    QString openFence;
    // Stores the collected body on the last topic; lines before the first marker are never kept.
    auto finish = [&] {
        if (inTopic) {
            topics.back().body = trimmedLines(joinJapaneseLineBreaks(body));
            topics.back().plainText = displayedText(topics.back().title, topics.back().body);
        }
        body.clear();
    };

    for (const QString &line : lines) {
        const QRegularExpressionMatch fenceMatch = fence.match(line);
        // A fence closes only with the same kind that opened it, so ``` inside a ~~~ block stays
        // code, and marker-like lines inside any fence stay body text.
        if (fenceMatch.hasMatch()) {
            if (openFence.isEmpty())
                openFence = fenceMatch.captured(1);
            else if (fenceMatch.captured(1) == openFence)
                openFence.clear();
        }
        const QRegularExpressionMatch match =
            openFence.isEmpty() ? marker.match(line) : QRegularExpressionMatch();
        bool ok = false;
        const int contextId = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
        // A number too large for an int or zero is no context number; the line stays body text.
        if (ok && contextId > 0) {
            finish();
            HelpTopic topic;
            topic.contextId = contextId;
            topic.title = match.captured(2).trimmed();
            if (topic.title.isEmpty())
                topic.title = QStringLiteral("トピック %1").arg(contextId);
            // A repeated context number makes a second topic; topic() returns the first.
            topics.push_back(topic);
            inTopic = true;
        } else if (inTopic) {
            body.append(line);
        }
    }
    // Closes the last topic, which no following marker ends.
    finish();
    return topics;
}

bool HelpFile::load(const QString &path)
{
    // Previous results are cleared first, so a failed load leaves no topics and one error message.
    m_path = path;
    m_error.clear();
    m_topics.clear();

    const QFileInfo info(path);
    // Recorded before the checks, so fileChanged() compares against this attempt, even a failed
    // one.
    m_existed = info.exists();
    m_modified = info.lastModified();
    m_size = info.exists() ? info.size() : -1;

    if (!info.exists()) {
        m_error = QStringLiteral("ヘルプファイル %1 が見つかりません。").arg(shownPath(path));
        return false;
    }
    if (info.isDir()) {
        m_error = QStringLiteral("ヘルプファイル %1 はフォルダーです。").arg(shownPath(path));
        return false;
    }
    if (info.size() > MaxHelpFileSize) {
        m_error = QStringLiteral("ヘルプファイル %1 は大きすぎます（%2 バイト）。")
                      .arg(shownPath(path))
                      .arg(info.size());
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("ヘルプファイル %1 を読み込めません（%2）。")
                      .arg(shownPath(path), file.errorString());
        return false;
    }
    // At most one byte past the size limit is read.
    const QByteArray bytes = file.read(MaxHelpFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("ヘルプファイル %1 を読み込めません（%2）。")
                      .arg(shownPath(path), file.errorString());
        return false;
    }

    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // Invalid UTF-8 anywhere rejects the file.
    if (decoder.hasError()) {
        m_error = QStringLiteral("ヘルプファイル %1 は UTF-8 のテキストではありません。")
                      .arg(shownPath(path));
        return false;
    }

    // A readable file with no topic marker is also a failure.
    m_topics = parse(text);
    if (m_topics.empty()) {
        m_error = QStringLiteral("ヘルプファイル %1 にトピックがありません"
                                 "（「# 番号 題名」の行で始まるトピックが必要です）。")
                      .arg(shownPath(path));
        return false;
    }
    return true;
}

// A linear search returning the first topic with the number, or null when none has it.
const HelpTopic *HelpFile::topic(int contextId) const
{
    for (const HelpTopic &topic : m_topics)
        if (topic.contextId == contextId)
            return &topic;
    return nullptr;
}

std::vector<const HelpTopic *> HelpFile::search(const QString &text) const
{
    // An empty or blank query matches every topic, in file order.
    const QString key = searchKey(text.trimmed());
    std::vector<const HelpTopic *> found;
    for (const HelpTopic &topic : m_topics)
        if (key.isEmpty() || searchKey(topic.plainText).contains(key))
            found.push_back(&topic);
    return found;
}

bool HelpFile::fileChanged() const
{
    // Nothing has been loaded yet, so there is nothing to compare.
    if (m_path.isEmpty())
        return false;
    const QFileInfo info(m_path);
    if (info.exists() != m_existed)
        return true;
    // The file appearing or disappearing counts as a change; otherwise a different modification
    // time or size does.
    return info.exists() && (info.lastModified() != m_modified || info.size() != m_size);
}
