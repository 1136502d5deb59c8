#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

struct PublicModule;
class CourseLookup;

// Course strings name stations in order, joined by "～". A train's items may end in a stop mark
// ("●" passes, "○" stops on some lines); a route may hold the break item "＆", after which a new
// chain starts. Positions are 1-based indices of UTF-16 characters into the course string.
inline constexpr QChar kCourseSeparator = u'～';
inline constexpr QChar kCourseBreak = u'＆';
inline constexpr QChar kMarkPasses = u'●';
inline constexpr QChar kMarkSomeLines = u'○';

struct CourseItem
{
    QStringView text; // the item as written, stop mark included
    int position;     // 1-based position of its first character
};

// Splits a course into its items. Every item is taken whole, the last one included, so a long
// station name at the end of a course is found like any other. A course without "～" is one item.
std::vector<CourseItem> SplitCourse(QStringView course);

// The last row 1..nStationCount whose name equals the given one exactly; 0 when none matches or
// the name is empty. Row 0, the header, is never compared.
qint16 FindStationNo(const PublicModule &state, QStringView name);

// The item without its last character when that is a stop mark; at most one mark is removed.
QString StripStopMark(QStringView item);

// The same without copying: a view into the item.
QStringView StripStopMarkView(QStringView item);

// The first row 1..nStationCount named exactly so, or 0. The map opens on the first "東京".
qint16 FindFirstStationNo(const PublicModule &state, QStringView name);

// "●" or "○" when the item ends in that mark, otherwise the empty string.
QString GetStopMark(QStringView item);

// The first and last item without stop mark. A course without "～" has one item, which is then
// both its first and its last station.
QString GetCourseFirstStation(QStringView course);
QString GetCourseLastStation(QStringView course);

// The position of the item that equals name once its stop mark is removed, or 0. A match on the
// first item is returned as 1 whatever the flag. For the later items: with bFoundBefore true the
// first match is returned; with false the first match is skipped (the flag becomes true) and the
// next one is returned. The route drawing uses the skip to find a junction station again on the
// far side of a "＆".
int FindStationInCourse(QStringView course, QStringView name, bool &bFoundBefore);

// The section a list shows for a course: its first station, "～" and its last station, stop marks
// removed. A course of one item shows that item at both ends; an empty course shows "～".
QString CourseSectionText(QStringView course);

// The section text of a route: a fixed text for the eight lines whose course does not read well
// from end to end (names compared exactly), the course's section text for every other route.
QString RouteSectionText(QStringView routeName, QStringView routeCourse);

// The stretch of a route's course that joins two consecutive stations a and b of a train (stop
// marks removed): from the earlier of the two items to the end of the later one, in the route's
// order. When the route's first "＆" lies between the two, the station before it is looked for
// again on the far side, so that the stretch lies on one chain. Nothing when the route does not
// hold both.
// Found through the route's lookup, without a scan of its course: a view into the course the
// lookup describes.
std::optional<QStringView> FindTrainStretch(const CourseLookup &route, QStringView a,
                                            QStringView b);
