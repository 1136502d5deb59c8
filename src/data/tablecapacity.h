#pragma once

// Table capacities: the number of data rows each table holds. Row 0 of every table holds the
// header record of its data file, so the tables have capacity + 1 rows.
inline constexpr int kStationCapacity = 1500;
inline constexpr int kRouteCapacity = 300;
inline constexpr int kTrainCapacity = 200;
