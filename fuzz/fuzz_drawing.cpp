// The map drawing with arbitrary courses, centres and magnifications into a small canvas: up to
// eight stations at positions from the input (some far off the map), up to four routes and two
// trains whose courses are read in a small alphabet, a selection, a centre and a scale of 1, 2,
// 4 or 8. Whatever the input, the picture keeps the drawing area's size and the drawing stays
// inside it.

#include "mapcanvas.h"
#include "mapview.h"
#include "publicmodule.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    qint16 int16() { return qint16(byte() | (byte() << 8)); }
    // A course of up to 24 characters: the separator, the break, the stop marks and the names
    // of the stations (names may be two characters long, so items need not be stations).
    QString course()
    {
        static const char16_t alphabet[] = u"～＆●○ABCDEFGH";
        QString text;
        for (int length = byte() % 25; length > 0; --length)
            text += QChar(alphabet[byte() % 12]);
        return text;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Input in(data, size);
    // One state for the whole run: building and tearing down its two thousand empty table rows
    // for every input cost more than the drawing. Everything the drawing reads is set below.
    static PublicModule state;
    state.lColor = kDefaultColors;
    state.nStationCount = qint16(in.byte() % 9);
    for (int i = 1; i <= state.nStationCount; ++i) {
        StationRecord &station = state.StationTable[i];
        station.strStationName = QString(QChar(u'A' + (i - 1)));
        station.nStationRank = qint16(1 + in.byte() % 5);
        // Mostly on the map, now and then anywhere a 16-bit position can be.
        const bool wild = in.byte() % 8 == 0;
        station.nStationX = wild ? in.int16() : qint16(in.int16() & 0x0FFF);
        station.nStationY = wild ? in.int16() : qint16(in.int16() & 0x0FFF);
        station.nStationState = false;
    }
    state.nRouteCount = qint16(in.byte() % 5);
    for (int j = 1; j <= state.nRouteCount; ++j) {
        RouteRecord &route = state.RouteTable[j];
        route.strRouteName = in.byte() % 2 ? QStringLiteral("新幹線") : QStringLiteral("線");
        route.strRouteCourse = in.course();
        route.nRouteMinX = in.int16();
        route.nRouteMinY = in.int16();
        route.nRouteMaxX = in.int16();
        route.nRouteMaxY = in.int16();
    }
    state.nTrainCount = 2;
    for (int t = 0; t <= state.nTrainCount; ++t) {
        TrainRecord &train = state.TrainTable[t];
        static const QString kinds[] = {QStringLiteral("新幹線"), QStringLiteral("特急"),
                                        QStringLiteral("寝台特急"), QStringLiteral("種別")};
        train.strTrainKind = kinds[in.byte() % 4];
        train.strTrainCourse = in.course();
    }
    const int selection = in.byte();
    state.nSelectStation =
        selection % 4 == 1 ? qint16(selection / 4 % (state.nStationCount + 1)) : 0;
    state.nSelectRoute = selection % 4 == 2 ? qint16(selection / 4 % (state.nRouteCount + 1)) : 0;
    state.nSelectTrain = selection % 4 == 3 ? qint16(selection / 4 % 3) : 0;
    static const qint16 scales[] = {1, 2, 4, 8};
    state.nMapScale = scales[in.byte() % 4];

    MapView view;
    const int width = 1 + in.byte() % 64, height = 1 + in.byte() % 48;
    view.setDrawingSize(width, height);
    view.nViewCenterX = in.int16();
    view.nViewCenterY = in.int16();
    MapCanvas canvas(state, view);
    canvas.DrawMap();
    if (canvas.image().width() != width || canvas.image().height() != height)
        std::abort();
    return 0;
}
