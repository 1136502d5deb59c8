#pragma once

#include "courselookup.h"

#include <QString>
#include <QStringView>

#include <unordered_map>
#include <vector>

struct StationRecord;

// Station name -> the last row 1..count with that name, so that courses do not scan the station
// table for every item. It describes one state of the table: the names it was built from are
// held (shared, not copied), and describes() compares them with the table's names by identity,
// so any assignment to a name, a row swap or another count makes it stale.
class StationNameIndex
{
public:
    bool describes(const std::vector<StationRecord> &table, int count) const;
    void rebuild(const std::vector<StationRecord> &table, int count);
    void clear();

    // The row, or 0 when no row has that name or the name is empty (an empty item names no
    // station, even where a row's name is empty).
    qint16 find(QStringView name) const
    {
        if (name.isEmpty())
            return 0;
        const auto it = m_rows.find(name);
        return it == m_rows.end() ? 0 : it->second;
    }

private:
    std::vector<QString> m_names; // index i - 1: the name of row i when built
    std::unordered_map<QString, qint16, StationNameHash, std::equal_to<>> m_rows;
    bool m_built = false;
};
