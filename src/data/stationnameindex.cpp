#include "stationnameindex.h"

#include "publicmodule.h"

bool StationNameIndex::describes(const std::vector<StationRecord> &table, int count) const
{
    if (!m_built || count < 0 || std::size_t(count) != m_names.size() ||
        std::size_t(count) >= table.size())
        return false;
    for (int i = 1; i <= count; ++i) {
        const QString &now = table[std::size_t(i)].strStationName;
        const QString &then = m_names[std::size_t(i - 1)];
        // Every change of a QString that another QString shares detaches it, so equal data
        // pointers mean the name is the one indexed.
        if (now.constData() != then.constData() || now.size() != then.size())
            return false;
    }
    return true;
}

void StationNameIndex::rebuild(const std::vector<StationRecord> &table, int count)
{
    clear();
    if (count < 0 || std::size_t(count) >= table.size())
        return;
    m_names.reserve(std::size_t(count));
    m_rows.reserve(std::size_t(count));
    for (int i = 1; i <= count; ++i) {
        const QString &name = table[std::size_t(i)].strStationName;
        m_names.push_back(name);
        m_rows[name] = qint16(i); // later rows overwrite earlier ones
    }
    m_built = true;
}

void StationNameIndex::clear()
{
    m_names.clear();
    m_rows.clear();
    m_built = false;
}
