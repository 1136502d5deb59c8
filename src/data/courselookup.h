#pragma once

#include "tablecapacity.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <bit>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

struct PublicModule;

// FNV-1a over the UTF-16 units: station names are a few characters long, and Qt's seeded hash
// costs more than the lookup it serves. Transparent, so a QStringView finds a QString key.
struct StationNameHash
{
    using is_transparent = void;
    std::size_t operator()(QStringView name) const noexcept
    {
        std::size_t hash = 14695981039346656037ull;
        for (const QChar c : name) {
            hash ^= c.unicode();
            hash *= 1099511628211ull;
        }
        return hash;
    }
};

// The items of one course by name: for every item (stop mark removed) the 1-based positions at
// which it starts, ascending, and the position of the course's first "＆" character. It answers
// what a scan of the course string answers, without the scan. It describes one course string and
// says so: describes() is false once the course has been assigned or changed, since a changed
// QString no longer shares the data this lookup holds on to.
class CourseLookup
{
public:
    CourseLookup() = default;
    explicit CourseLookup(const QString &course);

    bool describes(const QString &course) const
    {
        return m_built && m_course.constData() == course.constData() &&
               m_course.size() == course.size();
    }

    const QString &course() const { return m_course; }

    // The positions of the items equal to name, ascending; null when there is none.
    const std::vector<int> *positionsOf(QStringView name) const;

    // The 1-based position of the first "＆" character of the course, 0 when it has none.
    int firstBreak() const { return m_firstBreak; }

    // Calls visit(name) once for every distinct item.
    template <typename Visit> void forEachName(Visit visit) const
    {
        for (const auto &entry : m_positions)
            visit(entry.first);
    }

private:
    QString m_course;
    std::unordered_map<QString, std::vector<int>, StationNameHash, std::equal_to<>> m_positions;
    int m_firstBreak = 0;
    bool m_built = false;
};

// Which routes hold each item name, so that a train's pair of stations finds its common routes
// without asking every route. Built from the routes' own lookups; describes the route table for
// as long as every course is the string it was built from.
class RouteStationIndex
{
public:
    // A set of route rows 0..kRouteCapacity.
    class RouteSet
    {
    public:
        void set(std::size_t row) { m_words[row / 64] |= quint64(1) << (row % 64); }
        bool test(std::size_t row) const { return m_words[row / 64] >> (row % 64) & 1; }
        RouteSet operator&(const RouteSet &other) const
        {
            RouteSet both;
            for (std::size_t i = 0; i < m_words.size(); ++i)
                both.m_words[i] = m_words[i] & other.m_words[i];
            return both;
        }
        // Calls visit(row) for every row in the set, ascending.
        template <typename Visit> void forEach(Visit visit) const
        {
            for (std::size_t i = 0; i < m_words.size(); ++i) {
                for (quint64 word = m_words[i]; word != 0; word &= word - 1)
                    visit(int(i * 64 + std::size_t(std::countr_zero(word))));
            }
        }

    private:
        std::array<quint64, (kRouteCapacity + 64) / 64> m_words{};
    };

    bool describes(const PublicModule &state) const;
    void rebuild(const PublicModule &state);

    // The routes whose course holds name; null when none does.
    const RouteSet *routesHolding(QStringView name) const;

private:
    std::vector<QString> m_courses; // row j: the course of route j it was built from
    std::unordered_map<QString, RouteSet, StationNameHash, std::equal_to<>> m_routes;
};
