#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

struct PublicModule;

// Shows a reader's failure to the user: a message box with an OK button, no icon, the given
// title. The program shows a box; the command-line tools print to standard error.
using ReadMessageSink = std::function<void(const QString &title, const QString &text)>;

// Each reader fills its table from row 0 (the header record) and returns true when the whole file
// was read. On failure it reports through the sink and returns false; rows already read keep
// their new contents and the table's count keeps its previous value.
// recordLines, when given, receives the 1-based line on which each record starts (index = row).
bool ReadStationData(PublicModule &state, const QString &path, const ReadMessageSink &sink,
                     std::vector<int> *recordLines = nullptr);
bool ReadRouteData(PublicModule &state, const QString &path, const ReadMessageSink &sink,
                   std::vector<int> *recordLines = nullptr);
bool ReadTrainData(PublicModule &state, const QString &path, const ReadMessageSink &sink,
                   std::vector<int> *recordLines = nullptr);

// The same readers on a file's bytes already in memory: each reader above reads its whole file
// and hands the bytes to these. path only names the file in messages.
bool ReadStationBytes(PublicModule &state, const QByteArray &bytes, const QString &path,
                      const ReadMessageSink &sink, std::vector<int> *recordLines = nullptr);
bool ReadRouteBytes(PublicModule &state, const QByteArray &bytes, const QString &path,
                    const ReadMessageSink &sink, std::vector<int> *recordLines = nullptr);
bool ReadTrainBytes(PublicModule &state, const QByteArray &bytes, const QString &path,
                    const ReadMessageSink &sink, std::vector<int> *recordLines = nullptr);

// Map Y and map X of a latitude "dd?mm…ss" and a longitude "ddd?mm…ss" field: degrees and
// minutes at fixed positions, seconds in the last two characters. Nothing when the result does not
// fit into 16 bits.
std::optional<qint16> LatitudeToMapY(QStringView field);
std::optional<qint16> LongitudeToMapX(QStringView field);

// The station class of a class field: rounded half to even, then held to 1..5. Nothing when the
// number does not fit into 16 bits.
std::optional<qint16> StationRankFromField(QStringView field);

struct RouteExtent
{
    qint16 minX = 0;
    qint16 minY = 0;
    qint16 maxX = 0;
    qint16 maxY = 0;
};

// The bounding box of a course's stations in map pixels. A name not in the station table counts
// as row 0 at (0, 0); "＆" items after the first are skipped. Nothing for a course without "～".
std::optional<RouteExtent> CalcRouteExtent(const PublicModule &state, QStringView course);
