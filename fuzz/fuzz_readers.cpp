// The three data file readers on arbitrary bytes. The first byte picks the reader (station,
// route, train); the rest is the file. Routes and trains are read after a small valid station
// file, as the program reads them. Whatever the bytes, a reader either fills its table within
// its capacity or refuses, and every course it reads answers the stretch search the same way
// through its lookup as through the reference scan. The bytes go straight to the readers'
// in-memory entries, the code the program runs once it has read a file.

#include "course.h"
#include "cp932.h"
#include "datareaders.h"
#include "publicmodule.h"
#include "reference/coursereference.h"

#include <cstdint>
#include <cstdlib>

namespace {

const QByteArray kStations =
    encodeCp932(QStringLiteral("駅名,読み,都道府県,ランク,緯度,経度,備考\r\n"
                               "東京,とうきょう,東京都,1,35?40?52,139?46?00,\r\n"
                               "品川,しながわ,東京都,2,35?37?43,139?44?25,\r\n"
                               "大宮,おおみや,埼玉県,2,35?54?22,139?37?26,\r\n"));

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Two states kept for the whole run: building and tearing down the tables' two thousand
    // empty rows for every input cost more than reading it. The counts are reset for each
    // input, and every reader fills its rows from the first, so no input sees another's rows.
    static PublicModule stations;
    static PublicModule network = [] {
        PublicModule state;
        check(ReadStationBytes(state, kStations, QStringLiteral("stations.csv"), {}));
        return state;
    }();
    static std::vector<int> lines;
    if (size == 0)
        return 0;
    const int reader = data[0] % 3;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString path = QStringLiteral("file.csv");

    if (reader == 0) {
        PublicModule &state = stations;
        state.nStationCount = 0;
        if (ReadStationBytes(state, bytes, path, {}, &lines)) {
            check(state.nStationCount >= 0 && state.nStationCount <= kStationCapacity);
            check(int(lines.size()) == state.nStationCount + 1);
        }
        return 0;
    }
    PublicModule &state = network;
    state.nRouteCount = 0;
    state.nTrainCount = 0;
    if (reader == 1) {
        if (!ReadRouteBytes(state, bytes, path, {}, &lines))
            return 0;
        check(state.nRouteCount >= 0 && state.nRouteCount <= kRouteCapacity);
        check(int(lines.size()) == state.nRouteCount + 1);
        for (int j = 1; j <= state.nRouteCount; ++j) {
            const RouteRecord &route = state.RouteTable[j];
            const std::vector<CourseItem> items = SplitCourse(route.strRouteCourse);
            for (std::size_t k = 0; k + 1 < items.size() && k < 8; ++k) {
                const QStringView a = StripStopMarkView(items[k].text);
                const QStringView b = StripStopMarkView(items[k + 1].text);
                check(reference::FindTrainStretch(route.strRouteCourse, a, b) ==
                      FindTrainStretch(route.Lookup(), a, b));
            }
        }
    } else {
        if (ReadTrainBytes(state, bytes, path, {}, &lines)) {
            check(state.nTrainCount >= 0 && state.nTrainCount <= kTrainCapacity);
            check(int(lines.size()) == state.nTrainCount + 1);
        }
    }
    return 0;
}
