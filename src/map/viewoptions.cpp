/*
 * Turns the map options of a command line into a ViewRequest in two passes: checkValues() tests
 * only the form of the values, and read() then resolves a pick against the tables of the state
 * read. Both passes use parseCenter and parseScale, so a value the first pass accepted parses the
 * same way in the second. findRow treats any integer text as an index and tries names only for
 * other text.
 */
#include "viewoptions.h"

#include "publicmodule.h"

#include <QCommandLineParser>

#include <functional>
#include <utility>

namespace {

// The pair is range-checked before narrowing, so "40000,0" is refused instead of wrapping to a
// negative coordinate.
std::optional<MapPoint> parseCenter(const QString &text)
{
    const auto pair = ParseIntegerPair(text, u',');
    if (!pair || pair->first < -32768 || pair->first > 32767 || pair->second < -32768 ||
        pair->second > 32767)
        return std::nullopt;
    return MapPoint{qint16(pair->first), qint16(pair->second)};
}

// 0 stands for both text that is no integer and a number outside 1, 2, 4, 8; "3" gives 0, as does
// "x".
qint16 parseScale(const QString &text)
{
    bool ok = false;
    const int scale = text.toInt(&ok);
    return ok && IsMagnification(scale) ? qint16(scale) : 0;
}

// A row given by its index (1..count) or by its exact name: the first row of that name.
std::optional<qint16> findRow(const QString &value, qint16 count,
                              const std::function<const QString &(qint16)> &nameOf)
{
    bool isNumber = false;
    const int index = value.toInt(&isNumber);
    // Integer text is only ever an index: "12" never matches a row named "12", and an out-of-range
    // number fails without trying the names.
    if (isNumber)
        return (index >= 1 && index <= count) ? std::optional<qint16>(qint16(index)) : std::nullopt;
    // Rows start at 1, and the first match wins when names repeat.
    for (qint16 i = 1; i <= count; ++i) {
        if (nameOf(i) == value)
            return i;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::pair<int, int>> ParseIntegerPair(const QString &text, QChar separator)
{
    // Three parts ("1,2,3") are refused here; an empty part (",5") passes the split but fails
    // toInt below.
    const QStringList parts = text.split(separator);
    if (parts.size() != 2)
        return std::nullopt;
    bool okFirst = false, okSecond = false;
    // Trimming each part allows blanks such as "1681, 2082".
    const int first = parts[0].trimmed().toInt(&okFirst);
    const int second = parts[1].trimmed().toInt(&okSecond);
    if (!okFirst || !okSecond)
        return std::nullopt;
    return std::make_pair(first, second);
}

ViewOptions::ViewOptions(QCommandLineParser &parser, const QString &centerDefault,
                         const QString &scaleDefault)
    : m_station(QStringLiteral("station"), QStringLiteral("Select a station by index or name."),
                QStringLiteral("N|NAME")),
      m_route(QStringLiteral("route"), QStringLiteral("Select a route by index or name."),
              QStringLiteral("N|NAME")),
      m_train(QStringLiteral("train"), QStringLiteral("Select a train by index or name."),
              QStringLiteral("N|NAME")),
      m_center(QStringLiteral("center"),
               QStringLiteral("View centre in map pixels (default: %1).").arg(centerDefault),
               QStringLiteral("X,Y")),
      m_scale(QStringLiteral("scale"),
              QStringLiteral("Magnification 1, 2, 4 or 8 (default: %1).").arg(scaleDefault),
              QStringLiteral("S"))
{
    parser.addOptions({m_center, m_scale, m_station, m_route, m_train});
}

QString ViewOptions::checkValues(const QCommandLineParser &parser) const
{
    // Adding the three flags as integers rejects any two or more picks, whichever they are.
    if (int(parser.isSet(m_station)) + int(parser.isSet(m_route)) + int(parser.isSet(m_train)) > 1)
        return QStringLiteral("at most one of --station, --route, --train");
    if (parser.isSet(m_scale) && parseScale(parser.value(m_scale)) == 0)
        return QStringLiteral("--scale must be 1, 2, 4 or 8");
    if (parser.isSet(m_center) && !parseCenter(parser.value(m_center)))
        return QStringLiteral("--center must be X,Y in map pixels");
    return QString();
}

QString ViewOptions::read(const QCommandLineParser &parser, const PublicModule &state,
                          ViewRequest &request) const
{
    // Resetting first leaves every field not given at its empty value (no centre, scale 0, pick 0)
    // and keeps nothing from an earlier request.
    request = ViewRequest();
    if (parser.isSet(m_scale))
        request.scale = parseScale(parser.value(m_scale));
    if (parser.isSet(m_center))
        request.center = parseCenter(parser.value(m_center));

    struct Pick
    {
        const QCommandLineOption &option;
        const char *what;
        ListWindow kind;
        qint16 count;
        std::function<const QString &(qint16)> nameOf;
    };
    // The lambdas capture state by reference and return references into its tables, so they serve
    // only during this call.
    const Pick picks[] = {
        {m_station, "station", ListWindow::Station, state.nStationCount,
         [&](qint16 i) -> const QString & { return state.StationTable[i].strStationName; }},
        {m_route, "route", ListWindow::Route, state.nRouteCount,
         [&](qint16 i) -> const QString & { return state.RouteTable[i].strRouteName; }},
        {m_train, "train", ListWindow::Train, state.nTrainCount,
         [&](qint16 i) -> const QString & { return state.TrainTable[i].strTrainName; }},
    };
    // checkValues() allows at most one pick option; without it a later option in this order would
    // overwrite the pick of an earlier one.
    for (const Pick &pick : picks) {
        if (!parser.isSet(pick.option))
            continue;
        const QString value = parser.value(pick.option);
        const std::optional<qint16> row = findRow(value, pick.count, pick.nameOf);
        if (!row)
            return QStringLiteral("no such %1: %2").arg(QString::fromLatin1(pick.what), value);
        request.pickKind = pick.kind;
        request.pick = *row;
    }
    return QString();
}
