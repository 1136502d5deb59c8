// The course functions against plain readings of their rules: the item search against one
// written out here, the stretch lookup against the reference scan the tests share. The input is
// read as characters of a small alphabet (separator, break, both stop marks and four station
// names), so that the interesting shapes come up often: the first part is a route's course, the
// next two are the names of a train's pair of stations.

#include "course.h"
#include "courselookup.h"
#include "reference/coursereference.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString strip(const QString &item)
{
    if (item.endsWith(u'●') || item.endsWith(u'○'))
        return item.left(item.size() - 1);
    return item;
}

// The items of a course and the 1-based position of each.
struct Items
{
    QStringList texts;
    std::vector<int> positions;
};

Items split(const QString &course)
{
    Items items;
    items.texts = course.split(u'～');
    int position = 1;
    for (const QString &text : items.texts) {
        items.positions.push_back(position);
        position += int(text.size()) + 1;
    }
    return items;
}

// The first item counts whatever the flag; later matches are skipped once when the flag is
// false.
int findReference(const QString &course, const QString &name, bool &foundBefore)
{
    const Items items = split(course);
    if (strip(items.texts[0]) == name)
        return 1;
    for (qsizetype i = 1; i < items.texts.size(); ++i) {
        if (strip(items.texts[i]) != name)
            continue;
        if (foundBefore)
            return items.positions[std::size_t(i)];
        foundBefore = true;
    }
    return 0;
}

const char16_t kAlphabet[] = u"～＆●○東品大京";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString parts[3];
    int part = 0;
    for (std::size_t i = 0; i < size && part < 3; ++i) {
        if (data[i] == 0xFF) {
            ++part;
            continue;
        }
        parts[part] += QChar(kAlphabet[data[i] % 8]);
    }
    const QString &course = parts[0];
    const QString a = strip(parts[1]);
    const QString b = strip(parts[2]);

    // Splitting: the items joined again give the course, and each position is its item's.
    const std::vector<CourseItem> items = SplitCourse(course);
    QStringList texts;
    for (const CourseItem &item : items) {
        check(course.mid(item.position - 1, item.text.size()) == item.text);
        texts.append(item.text.toString());
    }
    check(texts.join(u'～') == course);
    check(GetCourseFirstStation(course) == strip(texts.front()));
    check(GetCourseLastStation(course) == strip(texts.back()));

    for (const bool flag : {true, false}) {
        bool mine = flag, theirs = flag;
        check(FindStationInCourse(course, a, mine) == findReference(course, a, theirs));
        check(mine == theirs);
    }

    const auto expected = reference::FindTrainStretch(course, a, b);
    const CourseLookup lookup(course);
    const auto looked = FindTrainStretch(lookup, a, b);
    check(looked.has_value() == expected.has_value());
    if (expected)
        check(*looked == *expected);
    return 0;
}
