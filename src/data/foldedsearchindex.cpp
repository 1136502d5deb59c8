#include "foldedsearchindex.h"

#include "publicmodule.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

enum Rank { Equal, StartsWith, Contains, NoMatch };

Rank rankOf(const QString &key, const QString &query)
{
    if (key.size() < query.size())
        return NoMatch;
    if (key.size() == query.size())
        return key == query ? Equal : NoMatch;
    if (key.startsWith(query))
        return StartsWith;
    return key.contains(query) ? Contains : NoMatch;
}

template <typename Record, typename Name, typename Reading>
bool tableDescribes(const std::vector<QString> &names, const std::vector<QString> &readings,
                    const std::vector<Record> &table, int count, Name name, Reading reading)
{
    if (count < 0 || size_t(count) != names.size() || size_t(count) >= table.size())
        return false;
    for (int i = 1; i <= count; ++i) {
        const QString &n = name(table[size_t(i)]);
        const QString &r = reading(table[size_t(i)]);
        const QString &builtName = names[size_t(i - 1)];
        const QString &builtReading = readings[size_t(i - 1)];
        if (n.constData() != builtName.constData() || n.size() != builtName.size() ||
            r.constData() != builtReading.constData() || r.size() != builtReading.size())
            return false;
    }
    return true;
}

} // namespace

bool FoldedSearchIndex::describes(const PublicModule &state) const
{
    return m_built &&
           tableDescribes(
               m_stations.sourceNames, m_stations.sourceReadings, state.StationTable,
               state.nStationCount,
               [](const StationRecord &r) -> const QString & { return r.strStationName; },
               [](const StationRecord &r) -> const QString & { return r.strStationKana; }) &&
           tableDescribes(
               m_routes.sourceNames, m_routes.sourceReadings, state.RouteTable, state.nRouteCount,
               [](const RouteRecord &r) -> const QString & { return r.strRouteName; },
               [](const RouteRecord &r) -> const QString & { return r.strRouteKana; }) &&
           tableDescribes(
               m_trains.sourceNames, m_trains.sourceReadings, state.TrainTable, state.nTrainCount,
               [](const TrainRecord &r) -> const QString & { return r.strTrainName; },
               [](const TrainRecord &r) -> const QString & { return r.strTrainKana; });
}

void FoldedSearchIndex::rebuild(const PublicModule &state)
{
    const auto collect = [](Table &table, const auto &records, int count, auto name, auto reading) {
        table = Table();
        // A count beyond the table (never made by the readers) is read as far as the table goes.
        count = std::clamp(count, 0, int(records.size()) - 1);
        table.sourceNames.reserve(size_t(count));
        table.sourceReadings.reserve(size_t(count));
        table.entries.reserve(size_t(count));
        for (int i = 1; i <= count; ++i) {
            const auto &record = records[size_t(i)];
            table.sourceNames.push_back(name(record));
            table.sourceReadings.push_back(reading(record));
            table.entries.push_back(
                {FoldForSearch(name(record)), FoldForSearch(reading(record)), {}});
        }
    };
    collect(
        m_stations, state.StationTable, state.nStationCount,
        [](const StationRecord &r) { return r.strStationName; },
        [](const StationRecord &r) { return r.strStationKana; });
    collect(
        m_routes, state.RouteTable, state.nRouteCount,
        [](const RouteRecord &r) { return r.strRouteName; },
        [](const RouteRecord &r) { return r.strRouteKana; });
    collect(
        m_trains, state.TrainTable, state.nTrainCount,
        [](const TrainRecord &r) { return r.strTrainName; },
        [](const TrainRecord &r) { return r.strTrainKana; });

    m_built = true;
    m_romanised = false;
}

void FoldedSearchIndex::romanise() const
{
    if (m_romanised)
        return;
    const std::array<const Table *, 3> tables = {&m_stations, &m_routes, &m_trains};
    QStringList readings;
    for (const Table *table : tables) {
        for (const Entry &entry : table->entries)
            readings.append(entry.reading);
    }
    const std::vector<RomanisedReading> latin = RomaniseReadings(readings);
    size_t next = 0;
    for (const Table *table : tables) {
        for (const Entry &entry : table->entries)
            entry.latin = latin[next++];
    }
    m_romanised = true;
}

void FoldedSearchIndex::rank(const Table &table, const QString &query, const QString &latin,
                             std::vector<qint16> &rows)
{
    std::array<std::vector<qint16>, NoMatch> ranked;
    for (size_t i = 0; i < table.entries.size(); ++i) {
        const Entry &entry = table.entries[i];
        Rank best = std::min(rankOf(entry.name, query), rankOf(entry.reading, query));
        if (!latin.isEmpty() && best != Equal)
            best = std::min(
                {best, rankOf(entry.latin.full, latin), rankOf(entry.latin.shortened, latin)});
        if (best != NoMatch)
            ranked[best].push_back(qint16(i + 1));
    }
    for (const std::vector<qint16> &group : ranked)
        rows.insert(rows.end(), group.begin(), group.end());
}

FoldedSearchResult FoldedSearchIndex::find(QStringView query) const
{
    FoldedSearchResult result;
    const QString folded = FoldForSearch(query).trimmed();
    if (folded.isEmpty() || IsTooShortForFoldedSearch(folded))
        return result;
    QString latin = LatinSearchForm(folded);
    if (latin.size() < 2)
        latin.clear(); // one letter would find nearly every romanised reading
    if (!latin.isEmpty())
        romanise();
    rank(m_stations, folded, latin, result.stations);
    rank(m_routes, folded, latin, result.routes);
    rank(m_trains, folded, latin, result.trains);
    return result;
}
