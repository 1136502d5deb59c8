#pragma once

// The help file QUELBRIN.HLP: UTF-8 Markdown that anyone can edit with a text editor, cut into
// topics by marker lines.
//
// Format:
// - A topic starts at a marker line: "#", one or more blanks, the topic's context number (a
//   positive decimal number), then optionally one or more blanks and the title, e.g.
//   "# 16 路線地図ウィンドウ". A marker without a title gets the title "トピック <number>".
// - The topic's body is every line after its marker up to the next marker or the end of the file,
//   kept as Markdown (trimmed of blank lines at both ends). A line break between two Japanese
//   characters is removed, so that a sentence can be wrapped in the file without a blank
//   appearing in it on screen. Use "##" and deeper headings inside a
//   body; a level-1 heading whose text does not start with a number and a blank ("# 2024年")
//   is body text too.
// - Lines inside fenced code blocks (``` or ~~~) are never markers.
// - Text before the first marker is a preamble for the people who edit the file; it is no topic.
// - Links between topics use the scheme "topic:", e.g. [駅一覧](topic:17).
// - A leading byte order mark and CR LF line ends are accepted.
// When a context number is used twice, both topics are kept in file order and topic() finds the
// first.

#include <QDateTime>
#include <QString>

#include <vector>

struct HelpTopic
{
    int contextId = 0;
    QString title;
    QString body;      // Markdown
    QString plainText; // title and body as displayed, without Markdown markup: what search reads
};

class HelpFile
{
public:
    // Reads and parses the file. On failure returns false, leaves no topics and sets an error
    // text that names the path: the file is missing, is a folder, cannot be read, is not UTF-8,
    // is too large to be a help file or holds no topic.
    bool load(const QString &path);

    const QString &path() const { return m_path; }
    const QString &errorString() const { return m_error; }
    bool isLoaded() const { return !m_topics.empty(); }

    // The topics in file order.
    const std::vector<HelpTopic> &topics() const { return m_topics; }

    // The first topic with this context number, or nullptr.
    const HelpTopic *topic(int contextId) const;

    // The topics whose title or displayed body contains text, in file order. The comparison
    // ignores case and the difference between full-width and half-width forms ("ｷｬﾝｾﾙ" finds
    // "キャンセル", "ｃｔｒｌ" finds "Ctrl"). Blank text (only spaces) matches every topic.
    std::vector<const HelpTopic *> search(const QString &text) const;

    // Whether the file on disk differs (in time stamp or size, or by appearing or vanishing)
    // from what the last load read, so that a viewer can pick up an edited file.
    bool fileChanged() const;

    // Parses help file text; a pure function of the text, for the loader and for tests.
    static std::vector<HelpTopic> parse(const QString &text);

private:
    QString m_path;
    QString m_error;
    std::vector<HelpTopic> m_topics;
    bool m_existed = false;
    QDateTime m_modified;
    qint64 m_size = -1;
};
