#pragma once

#include "searchfold.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <vector>

struct PublicModule;

// What a folded search found: table rows of each kind, best first (name or reading equal to the
// query, then starting with it, then containing it), each rank in table order.
struct FoldedSearchResult
{
    std::vector<qint16> stations;
    std::vector<qint16> routes;
    std::vector<qint16> trains;

    bool empty() const { return stations.empty() && routes.empty() && trains.empty(); }
};

// The names and readings of every station, route and train in their folded form (see
// FoldForSearch), with the readings romanised, so that a search while the user types folds only
// the query. The romanised readings are made when a Latin query first needs them. It describes one
// state of the tables: the texts it was built from are held (shared, not copied), and describes()
// compares them by identity, so a reload or any edit of a name or reading makes it stale.
class FoldedSearchIndex
{
public:
    bool describes(const PublicModule &state) const;
    void rebuild(const PublicModule &state);

    // The rows whose folded name or reading contains the folded query, or whose romanised
    // reading contains a Latin query. A blank query, or one of a single kana or Latin letter,
    // finds nothing.
    FoldedSearchResult find(QStringView query) const;

    // Makes the romanised readings now rather than at the first Latin query. Romanising costs
    // about ten times as much as folding, so a run in which nobody types Latin never pays it.
    void romanise() const;

private:
    struct Entry
    {
        QString name;                   // folded
        QString reading;                // folded
        mutable RomanisedReading latin; // made by romanise()
    };
    struct Table
    {
        std::vector<QString> sourceNames;    // row i - 1: the name of row i when built
        std::vector<QString> sourceReadings; // row i - 1: the reading of row i when built
        std::vector<Entry> entries;          // row i - 1
    };

    static void rank(const Table &table, const QString &query, const QString &latin,
                     std::vector<qint16> &rows);

    Table m_stations;
    Table m_routes;
    Table m_trains;
    bool m_built = false;
    mutable bool m_romanised = false;
};
