// Fuzz target for the settings file: arbitrary bytes as the file, then writes, all in memory
// through the same reading and writing the file goes through.
//
// Input: the first byte picks a section, a key and a value from small tables (case variants,
// non-ASCII names, values with "=", ";" and blanks); the remaining bytes are the file. After the
// write, the value must read back, every line of the file other than the one written or the
// ones added must be there byte for byte (a last line without a line end may gain one), a
// repeated write must change nothing, and writes that could inject lines must be refused. Any
// violation aborts.

#include "profilefile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char *const kSections[] = {"s", "S", "frmMap", "frmInfoTrain", "東京", "a b"};
const char *const kKeys[] = {"k", "K", "Height", "grdInfo.ColWidth(0)", "駅", "x y"};
const char *const kValues[] = {"", "0", "-42", "True", "東京～大阪", "a=b ; c", "[s]"};

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "settings file invariant broken: %s\n", what);
        std::abort();
    }
}

struct Line
{
    QByteArrayView text;
    QByteArrayView end;
    bool operator==(const Line &other) const { return text == other.text && end == other.end; }
};

// A plain reading of the line rule: a line ends at LF, or at CRs followed by an optional LF.
// Views into bytes, which must outlive them.
std::vector<Line> splitLines(QByteArrayView bytes)
{
    if (bytes.startsWith(kByteOrderMark))
        bytes = bytes.sliced(3);
    std::vector<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        const qsizetype endStart = i;
        if (c == '\r') {
            while (i + 1 < bytes.size() && bytes[i + 1] == '\r')
                ++i;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        }
        lines.push_back(
            {bytes.sliced(start, endStart - start), bytes.sliced(endStart, i + 1 - endStart)});
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back({bytes.sliced(start), QByteArrayView()});
    return lines;
}

bool isKeyLineOf(QByteArrayView text, const QByteArray &key)
{
    const qsizetype equals = text.indexOf('=');
    return equals >= 0 && !text.trimmed().startsWith(';') &&
           text.first(equals).trimmed().toByteArray().toLower() == key.toLower();
}

// Every line of before is in after, apart from the key's own line, whose value alone may
// change; the lines added are a blank line, the section header and the key's line.
void checkOtherLinesKept(const QByteArray &beforeBytes, const QByteArray &afterBytes,
                         const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    check(beforeBytes.startsWith(kByteOrderMark) == afterBytes.startsWith(kByteOrderMark),
          "byte order mark added or lost");
    const std::vector<Line> before = splitLines(beforeBytes);
    const std::vector<Line> after = splitLines(afterBytes);
    size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::vector<Line> removed(before.begin() + prefix, before.end() - suffix);
    std::vector<Line> added(after.begin() + prefix, after.end() - suffix);

    check(removed.size() <= 1, "more than one line changed or lost");
    if (removed.size() == 1) {
        check(!added.empty(), "a line was lost");
        const Line &old = removed.front();
        Line &now = added.front();
        if (old.text == now.text) {
            // A last line without a line end gets one when lines follow it.
            check(old.end.isEmpty() && !now.end.isEmpty() && prefix + 1 == before.size(),
                  "a kept line changed its line end");
        } else {
            check(old.end == now.end, "the written line lost its line end");
            check(isKeyLineOf(old.text, key), "a line other than the key's changed");
            check(now.text.endsWith(value) &&
                      now.text.first(now.text.size() - value.size()).trimmed() ==
                          old.text.first(old.text.indexOf('=') + 1).trimmed(),
                  "the key's line changed beyond its value");
        }
        added.erase(added.begin());
    }
    check(added.size() <= 3, "too many lines added");
    for (const Line &line : added) {
        check(line.text.isEmpty() || line.text == '[' + section + ']' ||
                  line.text == key + '=' + value,
              "an unexpected line was added");
        check(!line.end.isEmpty(), "an added line has no line end");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;

    const unsigned selector = data[0];
    const QByteArray section = kSections[selector % 6];
    const QByteArray key = kKeys[(selector / 6) % 6];
    const QByteArray value = kValues[(selector / 36) % 7];
    const QByteArray before(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    using Snapshot = ProfileFile::Snapshot;
    const Snapshot snapshot = Snapshot::fromBytes(before);
    const QString sectionText = QString::fromUtf8(section);
    const QString keyText = QString::fromUtf8(key);
    const QString valueText = QString::fromUtf8(value);
    auto write = [&](const Snapshot &file, const QString &s, const QString &k, const QString &v,
                     bool *changed = nullptr) {
        return file.withValues(s, {{k, v}}, changed);
    };

    // Reads of anything must be safe.
    snapshot.readInt(sectionText, keyText, 1);
    snapshot.readString(QStringLiteral("frmMap"), QStringLiteral("Visible"), QString(), 9);

    // Writes that would inject a section or break a line are refused.
    check(!write(snapshot, sectionText, keyText, QStringLiteral("1\r\n[Evil]\r\nx=1")),
          "a value with line ends was written");
    check(!write(snapshot, sectionText, QStringLiteral("a=b"), valueText),
          "a key with = was written");
    check(!write(snapshot, QStringLiteral("s]x"), keyText, valueText),
          "a section name with ] was written");

    if (before.size() > ProfileFile::kMaxFileSize) {
        check(snapshot.status() == Snapshot::Status::Refused, "an oversized file was read");
        check(!write(snapshot, sectionText, keyText, valueText), "oversized file written");
        return 0;
    }

    bool changed = false;
    const auto after = write(snapshot, sectionText, keyText, valueText, &changed);
    check(after.has_value(), "write failed");
    check(changed || *after == before, "an unchanged file was given other bytes");
    const Snapshot reread = Snapshot::fromBytes(*after);
    check(reread.readString(sectionText, keyText, QStringLiteral("\x01missing"), 1 << 20) ==
              valueText,
          "the value does not read back");
    checkOtherLinesKept(before, *after, section, key, value);

    const auto again = write(reread, sectionText, keyText, valueText, &changed);
    check(again && *again == *after && !changed, "a repeated write changed the file");
    return 0;
}
