#pragma once

// The stretch search read straight from its rule, by scanning the course string with
// FindStationInCourse: the reading the tests and the fuzz targets hold the program's lookup
// version (FindTrainStretch on a CourseLookup) to. Header-only, so both include the one copy.

#include "course.h"

#include <QStringView>

#include <optional>

namespace reference {

// The stretch of routeCourse joining the stations a and b (stop marks removed): from the earlier
// item to the end of the later one. When the first "＆" lies between them, the station before
// it is found again after the break. Nothing when the course does not hold both.
inline std::optional<QStringView> FindTrainStretch(QStringView routeCourse, QStringView a,
                                                   QStringView b)
{
    bool foundBefore = true;
    int f = FindStationInCourse(routeCourse, a, foundBefore);
    int g = FindStationInCourse(routeCourse, b, foundBefore);
    if (f == 0 || g == 0)
        return std::nullopt;
    const int h = int(routeCourse.indexOf(kCourseBreak)) + 1;
    if (h != 0) {
        bool skipFirst = false;
        if (f < h && h < g)
            f = FindStationInCourse(routeCourse, a, skipFirst);
        else if (g < h && h < f)
            g = FindStationInCourse(routeCourse, b, skipFirst);
        if (f == 0 || g == 0)
            return std::nullopt;
    }
    return f < g ? routeCourse.mid(f - 1, (g - f) + b.size())
                 : routeCourse.mid(g - 1, (f - g) + a.size());
}

} // namespace reference
