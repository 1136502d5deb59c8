#include "datachecker.h"

#include "course.h"
#include "datareaders.h"
#include "publicmodule.h"
#include "startup.h"
#include "trainkinds.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double kLongGapKm = 40.0;
// A route "turns back" where a segment points within about 35 degrees of the opposite of the
// one before it.
constexpr double kTurnBackCosine = -0.82;
constexpr int kLandReach = 2;

const QStringList &prefectures()
{
    static const QStringList names =
        QString::fromUtf8("北海道 青森県 岩手県 宮城県 秋田県 山形県 福島県 茨城県 栃木県 群馬県 "
                          "埼玉県 千葉県 東京都 "
                          "神奈川県 新潟県 富山県 石川県 福井県 山梨県 長野県 岐阜県 静岡県 愛知県 "
                          "三重県 滋賀県 京都府 "
                          "大阪府 兵庫県 奈良県 和歌山県 鳥取県 島根県 岡山県 広島県 山口県 徳島県 "
                          "香川県 愛媛県 高知県 "
                          "福岡県 佐賀県 長崎県 熊本県 大分県 宮崎県 鹿児島県 沖縄県")
            .split(u' ');
    return names;
}

// A reading is hiragana, with the long-vowel mark, middle dot and blanks between words.
bool isKanaReading(const QString &reading)
{
    if (reading.isEmpty())
        return false;
    return std::all_of(reading.begin(), reading.end(), [](QChar c) {
        return (c >= u'ぁ' && c <= u'ゖ') || c == u'ー' || c == u'・' || c == u' ' || c == u'　';
    });
}

// Latitude and longitude in degrees of a map pixel, the inverse of the station reader's
// conversion.
struct GeoPoint
{
    double lat;
    double lon;
};

GeoPoint toGeo(const StationRecord &station)
{
    return {(9100.0 - station.nStationY) * 18.15 / 3600.0,
            (station.nStationX + 19447.0) * 23.75 / 3600.0};
}

double distanceKm(const StationRecord &a, const StationRecord &b)
{
    constexpr double kEarthRadiusKm = 6371.0;
    constexpr double kRadians = M_PI / 180.0;
    const GeoPoint p = toGeo(a), q = toGeo(b);
    const double dLat = (q.lat - p.lat) * kRadians;
    const double dLon = (q.lon - p.lon) * kRadians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(p.lat * kRadians) * std::cos(q.lat * kRadians) * std::sin(dLon / 2) *
                         std::sin(dLon / 2);
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

bool nearLand(const QImage &picture, int x, int y)
{
    for (int dy = -kLandReach; dy <= kLandReach; ++dy) {
        for (int dx = -kLandReach; dx <= kLandReach; ++dx) {
            if (dx * dx + dy * dy > kLandReach * kLandReach)
                continue;
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height())
                continue;
            const int index = picture.pixelIndex(px, py);
            if (index == 215 || index == 0)
                return true;
        }
    }
    return false;
}

class Checker
{
public:
    Checker(const QString &folder, const QImage &picture) : m_folder(folder), m_picture(picture) {}

    CheckReport run()
    {
        if (read())
            checkAll();
        std::stable_sort(m_report.findings.begin(), m_report.findings.end(),
                         [](const CheckFinding &a, const CheckFinding &b) {
                             const int fa = fileOrder(a.file), fb = fileOrder(b.file);
                             return fa != fb ? fa < fb : a.line < b.line;
                         });
        return std::move(m_report);
    }

private:
    static int fileOrder(const QString &file)
    {
        if (file == u"駅データ.csv")
            return 0;
        if (file == u"路線データ.csv")
            return 1;
        return 2;
    }

    void add(const QString &file, int line, bool error, const QString &text)
    {
        m_report.findings.push_back({file, line, error, text});
    }
    void stationFinding(int row, bool error, const QString &text)
    {
        add(stationFile(), line(m_stationLines, row), error, text);
    }
    void routeFinding(int row, bool error, const QString &text)
    {
        add(routeFile(), line(m_routeLines, row), error, text);
    }
    void trainFinding(int row, bool error, const QString &text)
    {
        add(trainFile(), line(m_trainLines, row), error, text);
    }
    static int line(const std::vector<int> &lines, int row)
    {
        return row >= 0 && row < int(lines.size()) ? lines[row] : 0;
    }
    QString stationFile() const { return GetFileName(m_state.strStationFile); }
    QString routeFile() const { return GetFileName(m_state.strRouteFile); }
    QString trainFile() const { return GetFileName(m_state.strTrainFile); }

    // Reads the files in the program's order; a refused file ends the check, since the files
    // after it depend on it.
    bool read()
    {
        m_state.strAppTitle = QStringLiteral("Quelbrin");
        m_state.strStationFile = m_folder + QStringLiteral("駅データ.csv");
        m_state.strRouteFile = m_folder + QStringLiteral("路線データ.csv");
        m_state.strTrainFile = m_folder + QStringLiteral("列車データ.csv");
        auto failed = [this](const QString &file, const std::vector<int> &lines) {
            return [this, file, &lines](const QString &, const QString &text) {
                // The record the reader stopped at (for a full table, the first one refused); the
                // whole file when it could not be opened.
                add(file, lines.empty() ? 0 : lines.back(), true, text);
            };
        };
        if (!ReadStationData(m_state, m_state.strStationFile, failed(stationFile(), m_stationLines),
                             &m_stationLines))
            return false;
        m_report.stations = m_state.nStationCount;
        if (!ReadRouteData(m_state, m_state.strRouteFile, failed(routeFile(), m_routeLines),
                           &m_routeLines))
            return false;
        m_report.routes = m_state.nRouteCount;
        if (!ReadTrainData(m_state, m_state.strTrainFile, failed(trainFile(), m_trainLines),
                           &m_trainLines))
            return false;
        m_report.trains = m_state.nTrainCount;
        return true;
    }

    void checkAll()
    {
        checkStations();
        checkRoutes();
        checkTrains();
    }

    void checkStations()
    {
        std::map<QString, int> firstRow;
        for (int i = 1; i <= m_state.nStationCount; ++i) {
            const StationRecord &station = m_state.StationTable[i];
            const auto [it, inserted] = firstRow.emplace(station.strStationName, i);
            if (!inserted)
                stationFinding(i, true,
                               QStringLiteral("station %1 is named twice (first on line %2); "
                                              "courses find only this one")
                                   .arg(station.strStationName)
                                   .arg(line(m_stationLines, it->second)));
            if (!isKanaReading(station.strStationKana))
                stationFinding(i, false,
                               QStringLiteral("%1: reading %2 is not in hiragana")
                                   .arg(station.strStationName, station.strStationKana));
            if (!prefectures().contains(station.strStationPref))
                stationFinding(i, true,
                               QStringLiteral("%1: %2 is not one of the 47 prefectures")
                                   .arg(station.strStationName, station.strStationPref));
            const int x = station.nStationX, y = station.nStationY;
            if (x < 0 || y < 0 || x >= m_picture.width() || y >= m_picture.height())
                stationFinding(i, true,
                               QStringLiteral("%1 lies outside the map picture, at (%2, %3)")
                                   .arg(station.strStationName)
                                   .arg(x)
                                   .arg(y));
            else if (!nearLand(m_picture, x, y))
                stationFinding(i, true,
                               QStringLiteral("%1 lies on sea on the map, at (%2, %3)")
                                   .arg(station.strStationName)
                                   .arg(x)
                                   .arg(y));
        }
    }

    void checkRoutes()
    {
        const StationNameIndex &stationIndex = m_state.StationIndex();
        for (int j = 1; j <= m_state.nRouteCount; ++j) {
            const RouteRecord &route = m_state.RouteTable[j];
            if (!isKanaReading(route.strRouteKana))
                routeFinding(j, false,
                             QStringLiteral("%1: reading %2 is not in hiragana")
                                 .arg(route.strRouteName, route.strRouteKana));
            const std::vector<CourseItem> items = SplitCourse(route.strRouteCourse);
            int stations = 0;
            for (std::size_t k = 0; k < items.size(); ++k) {
                const QStringView item = items[k].text;
                if (item == kCourseBreak) {
                    const bool misplaced = k == 0 || k + 2 >= items.size() ||
                                           items[k + 1].text == kCourseBreak ||
                                           items[k + 2].text == kCourseBreak;
                    if (misplaced)
                        routeFinding(j, true,
                                     QStringLiteral("%1: misplaced ＆ at item %2; a break "
                                                    "needs a station before it and two after it")
                                         .arg(route.strRouteName)
                                         .arg(k + 1));
                    continue;
                }
                ++stations;
                const qint16 station = stationIndex.find(item);
                if (station == 0)
                    routeFinding(j, true,
                                 QStringLiteral("%1: %2 is not a station")
                                     .arg(route.strRouteName, item.toString()));
                else
                    m_namedStations.insert(station);
            }
            if (stations < 2)
                routeFinding(j, true,
                             QStringLiteral("%1: a route needs at least two stations")
                                 .arg(route.strRouteName));
            checkRouteGeometry(j, items);
        }
        for (int i = 1; i <= m_state.nStationCount; ++i) {
            if (!m_namedStations.contains(i))
                stationFinding(i, false,
                               QStringLiteral("%1 is on no route")
                                   .arg(m_state.StationTable[i].strStationName));
        }
    }

    // Long gaps and turn-backs along each chain of a route.
    void checkRouteGeometry(int j, const std::vector<CourseItem> &items)
    {
        const RouteRecord &route = m_state.RouteTable[j];
        const StationNameIndex &stationIndex = m_state.StationIndex();
        std::vector<qint16> chain;
        auto finishChain = [&] {
            for (std::size_t k = 1; k < chain.size(); ++k) {
                const StationRecord &a = m_state.StationTable[chain[k - 1]];
                const StationRecord &b = m_state.StationTable[chain[k]];
                const double km = distanceKm(a, b);
                if (km > kLongGapKm)
                    routeFinding(j, false,
                                 QStringLiteral("%1: %2～%3 are %4 km apart")
                                     .arg(route.strRouteName, a.strStationName, b.strStationName)
                                     .arg(km, 0, 'f', 1));
                if (k + 1 < chain.size()) {
                    const StationRecord &c = m_state.StationTable[chain[k + 1]];
                    const double x1 = b.nStationX - a.nStationX, y1 = b.nStationY - a.nStationY;
                    const double x2 = c.nStationX - b.nStationX, y2 = c.nStationY - b.nStationY;
                    const double lengths = std::hypot(x1, y1) * std::hypot(x2, y2);
                    if (lengths > 0 && (x1 * x2 + y1 * y2) / lengths < kTurnBackCosine)
                        routeFinding(j, false,
                                     QStringLiteral("%1 turns back on itself at %2 (%3～%2～%4)")
                                         .arg(route.strRouteName, b.strStationName,
                                              a.strStationName, c.strStationName));
                }
            }
            chain.clear();
        };
        for (const CourseItem &item : items) {
            if (item.text == kCourseBreak) {
                finishChain();
                continue;
            }
            const qint16 station = stationIndex.find(item.text);
            if (station != 0)
                chain.push_back(station);
        }
        finishChain();
    }

    void checkTrains()
    {
        if (IsTrainKind(m_state.TrainTable[0].strTrainKind))
            trainFinding(0, true,
                         QStringLiteral("the header's first field %1 reads as a train kind; "
                                        "with no train selected the map would colour "
                                        "stations as a train's")
                             .arg(m_state.TrainTable[0].strTrainKind));
        const StationNameIndex &stationIndex = m_state.StationIndex();
        const RouteStationIndex &routeIndex = m_state.RouteIndex();
        RouteStationIndex::RouteSet shinkansenRoutes, otherRoutes;
        for (int j = 1; j <= m_state.nRouteCount; ++j)
            (m_state.RouteTable[j].strRouteName.endsWith(kShinkansen) ? shinkansenRoutes
                                                                      : otherRoutes)
                .set(std::size_t(j));
        for (int t = 1; t <= m_state.nTrainCount; ++t) {
            const TrainRecord &train = m_state.TrainTable[t];
            if (!IsTrainKind(train.strTrainKind))
                trainFinding(t, false,
                             QStringLiteral("%1: kind %2 is none of 新幹線, 寝台特急, 特急")
                                 .arg(train.strTrainName, train.strTrainKind));
            if (!isKanaReading(train.strTrainKana))
                trainFinding(t, false,
                             QStringLiteral("%1: reading %2 is not in hiragana")
                                 .arg(train.strTrainName, train.strTrainKana));
            const std::vector<CourseItem> items = SplitCourse(train.strTrainCourse);
            if (items.size() < 2)
                trainFinding(t, true,
                             QStringLiteral("%1: a running section needs at least two stations")
                                 .arg(train.strTrainName));
            for (const CourseItem &item : items) {
                const QStringView name = StripStopMarkView(item.text);
                if (name == kCourseBreak)
                    trainFinding(
                        t, true,
                        QStringLiteral("%1: ＆ belongs to routes, not to a running section")
                            .arg(train.strTrainName));
                else if (stationIndex.find(name) == 0)
                    trainFinding(t, true,
                                 QStringLiteral("%1: %2 is not a station")
                                     .arg(train.strTrainName, name.toString()));
            }
            const bool shinkansen = train.strTrainKind == kShinkansen;
            for (std::size_t k = 0; k + 1 < items.size(); ++k) {
                const QStringView a = StripStopMarkView(items[k].text);
                const QStringView b = StripStopMarkView(items[k + 1].text);
                if (a == kCourseBreak || b == kCourseBreak)
                    continue;
                // Only routes that hold both stations can join them.
                const RouteStationIndex::RouteSet *routesA = routeIndex.routesHolding(a);
                const RouteStationIndex::RouteSet *routesB = routeIndex.routesHolding(b);
                bool joined = false;
                if (routesA && routesB)
                    (*routesA & *routesB & (shinkansen ? shinkansenRoutes : otherRoutes))
                        .forEach([&](int j) {
                            joined =
                                joined ||
                                FindTrainStretch(m_state.RouteTable[j].Lookup(), a, b).has_value();
                        });
                if (!joined)
                    trainFinding(t, true,
                                 QStringLiteral("%1: %2～%3 lie on no common %4 route; "
                                                "the map shows a gap there")
                                     .arg(train.strTrainName, a.toString(), b.toString(),
                                          shinkansen ? kShinkansen.toString()
                                                     : QStringLiteral("conventional")));
            }
        }
    }

    QString m_folder;
    const QImage &m_picture;
    PublicModule m_state;
    std::vector<int> m_stationLines, m_routeLines, m_trainLines;
    QSet<int> m_namedStations;
    CheckReport m_report;
};

} // namespace

QString CheckFinding::toString() const
{
    return QStringLiteral("%1:%2: %3: %4")
        .arg(file)
        .arg(line)
        .arg(error ? QStringLiteral("error") : QStringLiteral("warning"), text);
}

int CheckReport::errorCount() const
{
    return int(std::count_if(findings.begin(), findings.end(),
                             [](const CheckFinding &f) { return f.error; }));
}

int CheckReport::warningCount() const
{
    return int(findings.size()) - errorCount();
}

QString CheckReport::summary() const
{
    return QStringLiteral("%1 stations, %2 routes, %3 trains: %4 errors, %5 warnings")
        .arg(stations)
        .arg(routes)
        .arg(trains)
        .arg(errorCount())
        .arg(warningCount());
}

CheckReport CheckDataFolder(const QString &folder, const QImage &landPicture)
{
    return Checker(folder, landPicture).run();
}
