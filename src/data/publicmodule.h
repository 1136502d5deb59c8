#pragma once

#include "courselookup.h"
#include "stationnameindex.h"
#include "tablecapacity.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

struct StationRecord
{
    QString strStationName; // the key by which course strings name the station
    QString strStationKana;
    QString strStationPref;
    qint16 nStationRank = 0;    // 1 (drawn largest) to 5
    qint16 nStationX = 0;       // map pixels, from the longitude
    qint16 nStationY = 0;       // map pixels, from the latitude
    bool nStationState = false; // on the course currently drawn as selected
};

struct RouteRecord
{
    QString strRouteName;
    QString strRouteKana;
    QString strRouteCourse;
    // Bounding box of the course's stations in map pixels, computed when the route file is read.
    qint16 nRouteMinX = 0;
    qint16 nRouteMinY = 0;
    qint16 nRouteMaxX = 0;
    qint16 nRouteMaxY = 0;

    // The course's items by name. The route reader builds it; when the course has changed
    // since, it is built again on first use, so it always describes strRouteCourse.
    const CourseLookup &Lookup() const
    {
        if (!courseLookup.describes(strRouteCourse))
            courseLookup = CourseLookup(strRouteCourse);
        return courseLookup;
    }
    mutable CourseLookup courseLookup;
};

struct TrainRecord
{
    QString strTrainKind; // "新幹線", "寝台特急" or "特急"; stored unchecked
    QString strTrainName;
    QString strTrainKana;
    QString strTrainCourse; // running section with stop marks
};

// The slots of the eight highlight colours. The order is shared by the colour dialog and the
// settings file, so it must never change.
enum ColorSlot : int {
    lColorSelectStation,
    lColorSelectRoute,
    lColorSelectRouteStation,
    lColorSelectTrain,
    lColorSelectTrainStationNone,
    lColorSelectTrainStationPart,
    lColorSelectTrainStationAll,
    lColorNoSelectStation,
    kColorSlotCount
};

// The settings key of each colour slot, in slot order.
extern const std::array<const char *, kColorSlotCount> kColorSlotNames;

// Colours are 0x00BBGGRR: blue in the high byte, red in the low byte.
using ColorValue = quint32;

// Defaults set at start-up, in slot order.
inline constexpr std::array<ColorValue, kColorSlotCount> kDefaultColors = {
    0x00FF00, 0xFFC000, 0x00FF00, 0x0000FF, 0xC0FFFF, 0xFFC000, 0x00FF00, 0x0080FF};

// The whole state of a run. Windows, readers and tests receive it by reference; there is no
// other mutable global, so every test starts from a fresh state.
struct PublicModule
{
    PublicModule();

    std::vector<StationRecord> StationTable; // rows 0..kStationCapacity
    std::vector<RouteRecord> RouteTable;     // rows 0..kRouteCapacity
    std::vector<TrainRecord> TrainTable;     // rows 0..kTrainCapacity

    qint16 nStationCount = 0;

    // The station name index of rows 1..nStationCount. It is built again whenever the table no
    // longer holds the names it was built from, so callers never see a stale answer; code that
    // looks up many names takes it once and asks it directly.
    const StationNameIndex &StationIndex() const
    {
        if (!stationIndex.describes(StationTable, nStationCount))
            stationIndex.rebuild(StationTable, nStationCount);
        return stationIndex;
    }
    void RebuildStationIndex() { stationIndex.rebuild(StationTable, nStationCount); }
    mutable StationNameIndex stationIndex;

    qint16 nRouteCount = 0;
    qint16 nTrainCount = 0;

    // Which routes hold each name, for a train's stretch search; rebuilt on use when a course
    // has changed.
    const RouteStationIndex &RouteIndex() const
    {
        if (!routeIndex.describes(*this))
            routeIndex.rebuild(*this);
        return routeIndex;
    }
    mutable RouteStationIndex routeIndex;

    // At most one of the three is non-zero.
    qint16 nSelectStation = 0;
    qint16 nSelectRoute = 0;
    qint16 nSelectTrain = 0;
    // Leaves no station, route or train selected.
    void ClearSelection() { nSelectStation = nSelectRoute = nSelectTrain = 0; }

    std::array<ColorValue, kColorSlotCount> lColor{};

    qint16 nMapScale = 1;
    // The map rectangle last drawn, in map pixels.
    qint16 nViewLeft = 0;
    qint16 nViewTop = 0;
    qint16 nViewRight = 0;
    qint16 nViewBottom = 0;

    QString strStationFile;
    QString strRouteFile;
    QString strTrainFile;
    QString strIniFile;
    QString strHelpFile;

    bool bDialogClosed = true;

    QString strAppTitle;
    QString strAppVersion;
};
