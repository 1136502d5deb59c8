#include "course.h"

#include "publicmodule.h"

#include <algorithm>

namespace {

// The position of the next "～" at or after from, or -1. A plain scan: Qt's indexOf(QChar) runs a
// general substring search, and courses are split on every redraw.
qsizetype nextSeparator(QStringView course, qsizetype from)
{
    const char16_t *begin = course.utf16();
    const char16_t *end = begin + course.size();
    const char16_t *found = std::find(begin + from, end, kCourseSeparator.unicode());
    return found == end ? -1 : found - begin;
}

} // namespace

std::vector<CourseItem> SplitCourse(QStringView course)
{
    std::vector<CourseItem> items;
    qsizetype start = 0;
    while (true) {
        const qsizetype separator = nextSeparator(course, start);
        const qsizetype end = separator < 0 ? course.size() : separator;
        items.push_back({course.mid(start, end - start), int(start) + 1});
        if (separator < 0)
            break;
        start = separator + 1;
    }
    return items;
}

qint16 FindStationNo(const PublicModule &state, QStringView name)
{
    return state.StationIndex().find(name);
}

qint16 FindFirstStationNo(const PublicModule &state, QStringView name)
{
    for (qint16 i = 1; i <= state.nStationCount; ++i) {
        if (state.StationTable[i].strStationName == name)
            return i;
    }
    return 0;
}

QStringView StripStopMarkView(QStringView item)
{
    if (!item.isEmpty() && (item.back() == kMarkPasses || item.back() == kMarkSomeLines))
        item.chop(1);
    return item;
}

QString StripStopMark(QStringView item)
{
    return StripStopMarkView(item).toString();
}

QString GetStopMark(QStringView item)
{
    if (!item.isEmpty() && (item.back() == kMarkPasses || item.back() == kMarkSomeLines))
        return QString(item.back());
    return QString();
}

QString GetCourseFirstStation(QStringView course)
{
    const qsizetype separator = course.indexOf(kCourseSeparator);
    return StripStopMark(separator < 0 ? course : course.left(separator));
}

QString GetCourseLastStation(QStringView course)
{
    const qsizetype separator = course.lastIndexOf(kCourseSeparator);
    return StripStopMark(separator < 0 ? course : course.mid(separator + 1));
}

int FindStationInCourse(QStringView course, QStringView name, bool &bFoundBefore)
{
    // Runs for every route and every pair of a selected train on each redraw, so it walks the
    // string in place instead of splitting it.
    qsizetype separator = nextSeparator(course, 0);
    const qsizetype firstEnd = separator < 0 ? course.size() : separator;
    if (StripStopMarkView(course.left(firstEnd)) == name)
        return 1;
    while (separator >= 0) {
        const qsizetype start = separator + 1;
        separator = nextSeparator(course, start);
        const qsizetype end = separator < 0 ? course.size() : separator;
        if (StripStopMarkView(course.mid(start, end - start)) != name)
            continue;
        if (bFoundBefore)
            return int(start) + 1;
        bFoundBefore = true;
    }
    return 0;
}

QString CourseSectionText(QStringView course)
{
    return GetCourseFirstStation(course) + kCourseSeparator + GetCourseLastStation(course);
}

QString RouteSectionText(QStringView routeName, QStringView routeCourse)
{
    // Lines with branches or a course written against their usual direction are shown by the
    // section people know them by.
    static const std::pair<QStringView, QStringView> kFixedSections[] = {
        {u"室蘭本線", u"長万部～岩見沢"},   {u"千歳線", u"平和～苫小牧"},
        {u"石勝線", u"南千歳～新得"},       {u"成田線", u"我孫子～銚子"},
        {u"上越線", u"長岡～高崎"},         {u"水郡線", u"郡山～水戸"},
        {u"小野田線", u"宇部新川～小野田"}, {u"予讃線", u"宇和島～高松"},
    };
    for (const auto &[name, section] : kFixedSections) {
        if (routeName == name)
            return section.toString();
    }
    return CourseSectionText(routeCourse);
}

namespace {

// FindStationInCourse answered from a course's lookup: the first item is position 1, and with
// the flag false the first later match is skipped.
int findInLookup(const CourseLookup &lookup, QStringView name, bool &bFoundBefore)
{
    const std::vector<int> *positions = lookup.positionsOf(name);
    if (!positions)
        return 0;
    if (positions->front() == 1 || bFoundBefore)
        return positions->front();
    bFoundBefore = true;
    return positions->size() > 1 ? (*positions)[1] : 0;
}

} // namespace

std::optional<QStringView> FindTrainStretch(const CourseLookup &route, QStringView a, QStringView b)
{
    const QString &routeCourse = route.course();
    bool foundBefore = true;
    int f = findInLookup(route, a, foundBefore);
    int g = findInLookup(route, b, foundBefore);
    if (f == 0 || g == 0)
        return std::nullopt;
    const int h = route.firstBreak();
    if (h != 0) {
        bool skipFirst = false;
        if (f < h && h < g)
            f = findInLookup(route, a, skipFirst);
        else if (g < h && h < f)
            g = findInLookup(route, b, skipFirst);
        if (f == 0 || g == 0)
            return std::nullopt;
    }
    return f < g ? QStringView(routeCourse).mid(f - 1, (g - f) + b.size())
                 : QStringView(routeCourse).mid(g - 1, (f - g) + a.size());
}
