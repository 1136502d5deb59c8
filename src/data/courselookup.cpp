#include "courselookup.h"

#include "course.h"
#include "publicmodule.h"

CourseLookup::CourseLookup(const QString &course) : m_course(course), m_built(true)
{
    for (const CourseItem &item : SplitCourse(course))
        m_positions[StripStopMarkView(item.text).toString()].push_back(item.position);
    m_firstBreak = int(course.indexOf(kCourseBreak)) + 1;
}

const std::vector<int> *CourseLookup::positionsOf(QStringView name) const
{
    const auto it = m_positions.find(name);
    return it == m_positions.end() ? nullptr : &it->second;
}

bool RouteStationIndex::describes(const PublicModule &state) const
{
    const int count = std::clamp<int>(state.nRouteCount, 0, kRouteCapacity);
    if (m_courses.size() != std::size_t(count) + 1)
        return false;
    for (int j = 1; j <= count; ++j) {
        const QString &now = state.RouteTable[std::size_t(j)].strRouteCourse;
        const QString &then = m_courses[std::size_t(j)];
        if (now.constData() != then.constData() || now.size() != then.size())
            return false;
    }
    return true;
}

void RouteStationIndex::rebuild(const PublicModule &state)
{
    const int count = std::clamp<int>(state.nRouteCount, 0, kRouteCapacity);
    m_courses.assign(std::size_t(count) + 1, QString());
    m_routes.clear();
    for (int j = 1; j <= count; ++j) {
        const RouteRecord &route = state.RouteTable[std::size_t(j)];
        const CourseLookup &lookup = route.Lookup();
        m_courses[std::size_t(j)] = lookup.course();
        lookup.forEachName([this, j](const QString &name) { m_routes[name].set(std::size_t(j)); });
    }
}

const RouteStationIndex::RouteSet *RouteStationIndex::routesHolding(QStringView name) const
{
    const auto it = m_routes.find(name);
    return it == m_routes.end() ? nullptr : &it->second;
}
