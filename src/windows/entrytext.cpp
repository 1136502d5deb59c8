/*
 * Builds the text and the map point for one row of the station, route or train table, the two
 * things a pick needs for the map's caption and its centre. Each function checks the index against
 * the count of its table before reading a row.
 */
#include "entrytext.h"

#include "course.h"
#include "publicmodule.h"

QString EntryCaption(const PublicModule &state, ListWindow kind, qint16 n)
{
    switch (kind) {
    case ListWindow::Station: {
        if (n <= 0 || n > state.nStationCount)
            return QString();
        const StationRecord &station = state.StationTable[n];
        // The reading and prefecture are joined with full-width brackets and a full-width slash.
        return station.strStationName + u'（' + station.strStationKana + u'／' +
               station.strStationPref + u'）';
    }
    case ListWindow::Route: {
        if (n <= 0 || n > state.nRouteCount)
            return QString();
        const RouteRecord &route = state.RouteTable[n];
        // A route's section text is built from its name as well as its course, a train's from its
        // course alone.
        return route.strRouteName + u'［' +
               RouteSectionText(route.strRouteName, route.strRouteCourse) + u'］';
    }
    case ListWindow::Train: {
        if (n <= 0 || n > state.nTrainCount)
            return QString();
        const TrainRecord &train = state.TrainTable[n];
        return train.strTrainKind + u' ' + train.strTrainName + u'［' +
               CourseSectionText(train.strTrainCourse) + u'］';
    }
    }
    return QString();
}

std::optional<QPoint> EntryMapPoint(const PublicModule &state, ListWindow kind, qint16 n)
{
    QStringView course;
    switch (kind) {
    case ListWindow::Station: {
        // Row 0 holds no station; its position (0, 0) ends at the map's corner.
        const StationRecord &station =
            state.StationTable[n >= 0 && n <= state.nStationCount ? n : 0];
        return QPoint(station.nStationX, station.nStationY);
    }
    case ListWindow::Route:
        // Row 0 of the route and train tables is the file's header record, not a course.
        if (n <= 0 || n > state.nRouteCount)
            return std::nullopt;
        course = state.RouteTable[n].strRouteCourse;
        break;
    case ListWindow::Train:
        if (n <= 0 || n > state.nTrainCount)
            return std::nullopt;
        course = state.TrainTable[n].strTrainCourse;
        break;
    }
    // The course is reduced to its first station's name, and that name to its row in the station
    // table, whose point is returned.
    const StationRecord &first =
        state.StationTable[FindStationNo(state, GetCourseFirstStation(course))];
    return QPoint(first.nStationX, first.nStationY);
}
