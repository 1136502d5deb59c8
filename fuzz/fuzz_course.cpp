// The course functions against plain readings of their rules: the item search against one
// written out here, the stretch lookup against the reference scan the tests share. The input is
// read as characters of a small alphabet (separator, break, both stop marks and four station
// names), so that the interesting shapes come up often: the first part is a route's course, the
// next two are the names of a train's pair of stations.

#include "course.h"
#include "courselookup.h"
#include "reference/coursereference.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QStringView strip(QStringView item)
{
    if (item.endsWith(u'●') || item.endsWith(u'○'))
        item.chop(1);
    return item;
}

// The items of a course and the 1-based position of each, split once per input.
struct Items
{
    QList<QStringView> texts;
    std::vector<int> positions;

    explicit Items(QStringView course) : texts(course.split(u'～'))
    {
        int position = 1;
        for (const QStringView text : texts) {
            positions.push_back(position);
            position += int(text.size()) + 1;
        }
    }
};

// The first item counts whatever the flag; later matches are skipped once when the flag is
// false.
int findReference(const Items &items, QStringView name, bool &foundBefore)
{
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

// Courses of the data files hold a few hundred characters at most; longer inputs add nothing
// but time and memory for the sanitizers to keep.
constexpr std::size_t kMaxCharacters = 512;

const char16_t kAlphabet[] = u"～＆●○東品大京";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString parts[3];
    parts[0].reserve(qsizetype(std::min(size, kMaxCharacters)));
    int part = 0;
    for (std::size_t i = 0; i < size && i < kMaxCharacters && part < 3; ++i) {
        if (data[i] == 0xFF) {
            ++part;
            continue;
        }
        parts[part] += QChar(kAlphabet[data[i] % 8]);
    }
    const QString &course = parts[0];
    const QStringView a = strip(parts[1]);
    const QStringView b = strip(parts[2]);
    const Items reference(course);

    // Splitting: the items are the course's own, in order, with their positions.
    const std::vector<CourseItem> items = SplitCourse(course);
    check(qsizetype(items.size()) == reference.texts.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        check(items[k].text == reference.texts[qsizetype(k)]);
        check(items[k].position == reference.positions[k]);
        if (!items[k].text.isEmpty())
            check(items[k].text.constData() == course.constData() + items[k].position - 1);
    }
    check(GetCourseFirstStation(course) == strip(reference.texts.front()));
    check(GetCourseLastStation(course) == strip(reference.texts.back()));

    for (const bool flag : {true, false}) {
        bool mine = flag, theirs = flag;
        check(FindStationInCourse(course, a, mine) == findReference(reference, a, theirs));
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
