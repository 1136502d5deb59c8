#include "datareaders.h"

#include "course.h"
#include "cp932.h"
#include "csvfieldreader.h"
#include "numbers.h"
#include "publicmodule.h"
#include "startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <limits>

namespace {

// What tells the three files apart for reading.
struct DataFileKind
{
    QString messagePrefix; // the file's name in messages: "駅データファイル"
    int capacity;
};

enum class OpenResult { Ok, NotFound, Error };

OpenResult openFile(const QString &path, QFile &file)
{
    const QFileInfo info(path);
    if (!info.exists())
        // A missing file in an existing folder is "not found"; a missing folder is another error.
        return info.absoluteDir().exists() ? OpenResult::NotFound : OpenResult::Error;
    file.setFileName(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return OpenResult::Error;
    return OpenResult::Ok;
}

void reportFailure(const PublicModule &state, const DataFileKind &kind, const QString &path,
                   bool notFound, const ReadMessageSink &sink)
{
    const QString text = kind.messagePrefix + u'（' + GetFileName(path) +
                         (notFound ? QStringLiteral("）が見つかりません。")
                                   : QStringLiteral("）を開くときにエラーが発生しました。"));
    if (sink)
        sink(state.strAppTitle, text);
}

enum class ParseResult { Ok, Failed, OverCapacity };

// Reads records from text into rows 0, 1, … until the text ends, a record fails or the table is
// full while text remains.
template <typename ReadRecord>
ParseResult parseRecords(QString text, int capacity, std::vector<int> *recordLines, int &rows,
                         ReadRecord &readRecord)
{
    if (recordLines)
        recordLines->clear();
    CsvFieldReader reader(std::move(text));
    int row = 0;
    while (!reader.atEnd()) {
        // The refused record's line is kept too, so that a report can point at it.
        if (recordLines)
            recordLines->push_back(reader.lineOfNextField());
        if (row > capacity)
            return ParseResult::OverCapacity;
        if (!readRecord(reader, row))
            return ParseResult::Failed;
        ++row;
    }
    rows = row;
    return ParseResult::Ok;
}

// Files up to this size are decoded whole at once; larger ones a growing prefix at a time.
constexpr qsizetype kFirstPrefixBytes = 1 << 20;

// Reads the records of a file's bytes one after another into rows 0, 1, … . readRecord reads
// one record's fields into the given row and returns false on any failure; then the failure is
// reported and false returned, with count left as it was.
//
// A file far larger than a full table is refused without decoding all of it: a prefix ending in
// a line end is decoded first. A line-end byte is never the second byte of a code page 932
// character, so the prefix decodes exactly as the same bytes of the whole file do, and the
// records that end before the prefix does are the whole file's. When the table fills up with
// text left in the prefix, the whole file would be refused the same way; any other outcome is
// decided on a longer prefix, in the end on the whole file.
template <typename ReadRecord>
bool readDataBytes(PublicModule &state, const DataFileKind &kind, const QByteArray &bytes,
                   const QString &path, const ReadMessageSink &sink, std::vector<int> *recordLines,
                   qint16 &count, ReadRecord readRecord)
{
    if (recordLines)
        recordLines->clear();
    qsizetype limit = kFirstPrefixBytes;
    while (true) {
        const bool whole = bytes.size() <= limit;
        qsizetype cut = bytes.size();
        if (!whole) {
            cut = std::max(bytes.lastIndexOf('\n', limit - 1), bytes.lastIndexOf('\r', limit - 1)) +
                  1;
        }
        if (whole || cut > 0) {
            int rows = 0;
            const ParseResult result = parseRecords(decodeCp932(bytes.left(cut)), kind.capacity,
                                                    recordLines, rows, readRecord);
            if (whole || result == ParseResult::OverCapacity) {
                // A file without even its header record would leave a count of -1, which no
                // list can show.
                if (result != ParseResult::Ok || rows == 0) {
                    reportFailure(state, kind, path, false, sink);
                    return false;
                }
                count = qint16(rows - 1);
                return true;
            }
        }
        limit = limit > bytes.size() / 4 ? bytes.size() : limit * 4;
    }
}

// The file's bytes, or nothing after reporting why it could not be read.
std::optional<QByteArray> readFileBytes(const PublicModule &state, const DataFileKind &kind,
                                        const QString &path, const ReadMessageSink &sink)
{
    QFile file;
    const OpenResult opened = openFile(path, file);
    if (opened != OpenResult::Ok) {
        reportFailure(state, kind, path, opened == OpenResult::NotFound, sink);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reportFailure(state, kind, path, false, sink);
        return std::nullopt;
    }
    return bytes;
}

// The part of a field from a 1-based position, the way fixed-position fields are cut: positions
// past the end give the empty string.
QStringView middle(QStringView text, qsizetype position, qsizetype length)
{
    if (position - 1 >= text.size())
        return {};
    return text.mid(position - 1, length);
}

std::optional<qint64> totalSeconds(QStringView degrees, QStringView minutes, QStringView seconds)
{
    const double d = roundHalfEven(leadingDecimal(degrees));
    const double m = roundHalfEven(leadingDecimal(minutes));
    const double s = roundHalfEven(leadingDecimal(seconds));
    const double total = d * 3600 + m * 60 + s;
    // The sum is formed in 32-bit arithmetic; a value beyond it is a read failure.
    if (!(total >= std::numeric_limits<qint32>::min() &&
          total <= std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint64(total);
}

// The next N fields of a record, or nothing when the text ends before the record does.
template <std::size_t N>
std::optional<std::array<QString, N>> readRecordFields(CsvFieldReader &reader)
{
    std::array<QString, N> fields;
    for (QString &field : fields) {
        auto value = reader.readField();
        if (!value)
            return std::nullopt;
        field = std::move(*value);
    }
    return fields;
}

QStringView lastTwo(QStringView field)
{
    return field.size() <= 2 ? field : field.right(2);
}

} // namespace

std::optional<qint16> LatitudeToMapY(QStringView field)
{
    const auto seconds = totalSeconds(middle(field, 1, 2), middle(field, 4, 2), lastTwo(field));
    if (!seconds)
        return std::nullopt;
    return roundToInt16(double(*seconds) / -18.15 + 9100);
}

std::optional<qint16> LongitudeToMapX(QStringView field)
{
    const auto seconds = totalSeconds(middle(field, 1, 3), middle(field, 5, 2), lastTwo(field));
    if (!seconds)
        return std::nullopt;
    return roundToInt16(double(*seconds) / 23.75 - 19447);
}

std::optional<qint16> StationRankFromField(QStringView field)
{
    const auto rank = roundToInt16(leadingDecimal(field));
    if (!rank)
        return std::nullopt;
    return qint16(std::clamp<int>(*rank, 1, 5));
}

std::optional<RouteExtent> CalcRouteExtent(const PublicModule &state, QStringView course)
{
    if (!course.contains(kCourseSeparator))
        return std::nullopt;
    const std::vector<CourseItem> items = SplitCourse(course);
    const StationNameIndex &stations = state.StationIndex();
    RouteExtent box;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The first item is looked up even when it is "＆" or empty, which gives row 0.
        if (i > 0 && items[i].text == QStringView(u"＆"))
            continue;
        const StationRecord &station = state.StationTable[stations.find(items[i].text)];
        if (i == 0) {
            box = {station.nStationX, station.nStationY, station.nStationX, station.nStationY};
            continue;
        }
        box.minX = std::min(box.minX, station.nStationX);
        box.minY = std::min(box.minY, station.nStationY);
        box.maxX = std::max(box.maxX, station.nStationX);
        box.maxY = std::max(box.maxY, station.nStationY);
    }
    return box;
}

namespace {

const DataFileKind kStationFile{QStringLiteral("駅データファイル"), kStationCapacity};
const DataFileKind kRouteFile{QStringLiteral("路線データファイル"), kRouteCapacity};
const DataFileKind kTrainFile{QStringLiteral("列車データファイル"), kTrainCapacity};

} // namespace

bool ReadStationData(PublicModule &state, const QString &path, const ReadMessageSink &sink,
                     std::vector<int> *recordLines)
{
    const auto bytes = readFileBytes(state, kStationFile, path, sink);
    return bytes && ReadStationBytes(state, *bytes, path, sink, recordLines);
}

bool ReadRouteData(PublicModule &state, const QString &path, const ReadMessageSink &sink,
                   std::vector<int> *recordLines)
{
    const auto bytes = readFileBytes(state, kRouteFile, path, sink);
    return bytes && ReadRouteBytes(state, *bytes, path, sink, recordLines);
}

bool ReadTrainData(PublicModule &state, const QString &path, const ReadMessageSink &sink,
                   std::vector<int> *recordLines)
{
    const auto bytes = readFileBytes(state, kTrainFile, path, sink);
    return bytes && ReadTrainBytes(state, *bytes, path, sink, recordLines);
}

bool ReadStationBytes(PublicModule &state, const QByteArray &bytes, const QString &path,
                      const ReadMessageSink &sink, std::vector<int> *recordLines)
{
    const bool ok = readDataBytes(state, kStationFile, bytes, path, sink, recordLines,
                                  state.nStationCount, [&state](CsvFieldReader &reader, int row) {
                                      const auto fields = readRecordFields<7>(reader);
                                      if (!fields)
                                          return false;
                                      StationRecord &station = state.StationTable[row];
                                      station.strStationName = (*fields)[0];
                                      station.strStationKana = (*fields)[1];
                                      station.strStationPref = (*fields)[2];
                                      const auto rank = StationRankFromField((*fields)[3]);
                                      if (!rank)
                                          return false;
                                      station.nStationRank = *rank;
                                      // The header's coordinate fields are read and ignored: row 0
                                      // stays at (0, 0).
                                      if (row > 0) {
                                          const auto y = LatitudeToMapY((*fields)[4]);
                                          const auto x = LongitudeToMapX((*fields)[5]);
                                          if (!y || !x)
                                              return false;
                                          station.nStationY = *y;
                                          station.nStationX = *x;
                                      }
                                      return true;
                                  });
    if (!ok)
        return false;
    for (int i = 1; i <= state.nStationCount; ++i)
        state.StationTable[i].nStationState = false;
    state.StationIndex(); // built now rather than by the first drawing
    return true;
}

bool ReadRouteBytes(PublicModule &state, const QByteArray &bytes, const QString &path,
                    const ReadMessageSink &sink, std::vector<int> *recordLines)
{
    const bool ok = readDataBytes(state, kRouteFile, bytes, path, sink, recordLines,
                                  state.nRouteCount, [&state](CsvFieldReader &reader, int row) {
                                      const auto fields = readRecordFields<3>(reader);
                                      if (!fields)
                                          return false;
                                      RouteRecord &route = state.RouteTable[row];
                                      route.strRouteName = (*fields)[0];
                                      route.strRouteKana = (*fields)[1];
                                      route.strRouteCourse = (*fields)[2];
                                      if (row == 0)
                                          return true;
                                      const auto box = CalcRouteExtent(state, route.strRouteCourse);
                                      if (!box)
                                          return false;
                                      route.nRouteMinX = box->minX;
                                      route.nRouteMinY = box->minY;
                                      route.nRouteMaxX = box->maxX;
                                      route.nRouteMaxY = box->maxY;
                                      route.Lookup();
                                      return true;
                                  });
    if (ok)
        state.RouteIndex(); // built now rather than by the first train drawn
    return ok;
}

bool ReadTrainBytes(PublicModule &state, const QByteArray &bytes, const QString &path,
                    const ReadMessageSink &sink, std::vector<int> *recordLines)
{
    return readDataBytes(state, kTrainFile, bytes, path, sink, recordLines, state.nTrainCount,
                         [&state](CsvFieldReader &reader, int row) {
                             const auto fields = readRecordFields<4>(reader);
                             if (!fields)
                                 return false;
                             TrainRecord &train = state.TrainTable[row];
                             train.strTrainKind = (*fields)[0];
                             train.strTrainName = (*fields)[1];
                             train.strTrainKana = (*fields)[2];
                             train.strTrainCourse = (*fields)[3];
                             return true;
                         });
}
