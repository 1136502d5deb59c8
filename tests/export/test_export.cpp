/*
 * Tests the export of map pictures. The topics are the ground scale of a pixel and the choice of
 * scale bar, the extent of a pick and of the whole map, banded drawing by MapExporter checked
 * pixel for pixel against MapCanvas, and PNG and PDF files under cancellation, write failure,
 * pipes, tiny views and refusals. It also covers the saved picture settings and page
 * magnification. The bundled data is loaded once into a static PublicModule. Each test that
 * changes a selection or scale copies it first, so no test sees another's changes. Picture
 * comparisons go through windowPicture and convert both sides to RGB32, so QImage equality depends
 * only on pixel values.
 */
#include "course.h"
#include "legend.h"
#include "mapcanvas.h"
#include "mapexporter.h"
#include "mappage.h"
#include "mapscale.h"
#include "mapview.h"
#include "pictureextent.h"
#include "picturefile.h"
#include "picturesettings.h"
#include "pngbandwriter.h"
#include "profilefile.h"
#include "publicmodule.h"
#include "startup.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <thread>

using testsupport::u8;

namespace {

// The bundled data, read once: real stations at their real positions.
const PublicModule &bundled()
{
    // A function-local static is initialised on the first call only. If the lambda throws, the
    // initialisation is not complete, and the next call tries again.
    static const PublicModule state = [] {
        PublicModule loaded;
        // The two-string callback is ignored. A failed startup throws, so every test depending on
        // the data fails loudly instead of running against an empty module.
        const bool ok = RunStartup(loaded, AppPathFromFolder(testsupport::sourcePath("data")),
                                   [](const QString &, const QString &) {});
        if (!ok)
            throw std::runtime_error("bundled data not readable");
        return loaded;
    }();
    // Callers get a const reference to the one shared copy and must copy it before changing any
    // selection.
    return state;
}

// FindFirstStationNo returns the first station of that name. The tests treat 0 as not found and
// assert against it before use.
qint16 station(const PublicModule &state, const char *name)
{
    return FindFirstStationNo(state, u8(name));
}

// Tables are indexed from 1 to count inclusive, and row 0 is never examined. The first matching
// row wins when names repeat, and 0 comes back when none matches. nameOf picks the name field of
// whichever record type the table holds.
template <typename Table, typename NameOf>
qint16 rowNamed(const Table &table, qint16 count, const char *name, NameOf nameOf)
{
    // With a count of 0 the loop never runs, and the result is 0.
    for (qint16 i = 1; i <= count; ++i) {
        if (nameOf(table[std::size_t(i)]) == u8(name))
            return i;
    }
    return 0;
}

// Matches strTrainName only, so the same name under two kinds gives the lower row.
qint16 train(const PublicModule &state, const char *name)
{
    return rowNamed(state.TrainTable, state.nTrainCount, name,
                    [](const TrainRecord &r) { return r.strTrainName; });
}

// Matches strRouteName, with the same first-row rule as train().
qint16 route(const PublicModule &state, const char *name)
{
    return rowNamed(state.RouteTable, state.nRouteCount, name,
                    [](const RouteRecord &r) { return r.strRouteName; });
}

// The bundled data with the named train, route and station selected; a null name selects none.
PublicModule bundledSelecting(const char *trainName, const char *routeName, const char *stationName)
{
    // A copy, so the selections set below do not reach the shared data.
    PublicModule state = bundled();
    // A null name leaves that selection as in the loaded data. A name that is not found sets it to
    // 0.
    if (trainName)
        state.nSelectTrain = train(state, trainName);
    if (routeName)
        state.nSelectRoute = route(state, routeName);
    if (stationName)
        state.nSelectStation = station(state, stationName);
    return state;
}

// The map window's picture of a view.
QImage windowPicture(PublicModule state, MapView view)
{
    // The state is taken by value because drawing writes into it (the view rectangle), and the
    // caller's copy must stay untouched.
    MapCanvas canvas(state, view);
    canvas.DrawMap();
    // Both sides of every comparison go through this conversion, so a format difference cannot
    // make equal pixels compare unequal.
    return canvas.image().convertToFormat(QImage::Format_RGB32);
}

// The drawing size is in screen pixels, and the centre is in map coordinates, narrowed to qint16
// as MapView stores it.
MapView viewOf(int width, int height, int centreX, int centreY)
{
    MapView view;
    view.setDrawingSize(width, height);
    view.nViewCenterX = qint16(centreX);
    view.nViewCenterY = qint16(centreY);
    return view;
}

// The first pixel where two pictures differ, for a readable failure.
std::string firstDifference(const QImage &a, const QImage &b)
{
    // Pictures of different sizes have no pixel to point at.
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // The scan runs row by row from the top, so the reported point is the topmost, then
            // leftmost, difference. Colours print as decimal QRgb values.
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first difference at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       std::to_string(a.pixel(x, y)) + " vs " + std::to_string(b.pixel(x, y));
        }
    }
    // Reached only when every pixel matches.
    return "equal";
}

} // namespace

// ---- Scale ----------------------------------------------------------------------------------

TEST(MapScale, PixelSizeOnTheGroundAtEachLatitude)
{
    // Reference values: the geodesic across one pixel on the WGS84 ellipsoid.
    struct Row
    {
        // mapY is the map row, and the two distances are kilometres per pixel at magnification 1.
        double mapY, eastWest, northSouth;
    };
    for (const Row &row : {Row{2023, 0.59722, 0.55939}, Row{1500, 0.57695, 0.55964},
                           Row{600, 0.53921, 0.56008}, Row{2600, 0.61812, 0.55912}}) {
        SCOPED_TRACE(row.mapY);
        // The tolerance 0.00005 km is five centimetres per pixel.
        EXPECT_NEAR(KilometresPerPixelX(row.mapY, 1), row.eastWest, 0.00005);
        EXPECT_NEAR(KilometresPerPixelY(row.mapY, 1), row.northSouth, 0.00005);
        // Magnification divides the ground size of a pixel, e.g. 0.59722 / 4 = 0.149305 km at row
        // 2023.
        EXPECT_NEAR(KilometresPerPixelX(row.mapY, 4), row.eastWest / 4, 0.00005);
    }
}

// The distance uses the scale at the mean row of the two stations, a flat approximation that must
// stay within 2 percent of the geodesic.
TEST(MapScale, DistancesBetweenBundledStationsMatchTheEllipsoidWithinTwoPercent)
{
    // Geodesic distances between the stations' positions in the data file, on the ellipsoid.
    struct Pair
    {
        const char *from, *to;
        double kilometres;
    };
    // Only reads positions, so the shared data is used without copying.
    const PublicModule &state = bundled();
    for (const Pair &pair :
         {Pair{"東京", "新大阪", 402.4}, Pair{"札幌", "旭川", 112.3},
          Pair{"博多", "鹿児島中央", 222.7}, Pair{"新潟", "仙台", 164.3},
          Pair{"稚内", "旭川", 191.6}, Pair{"青森", "盛岡", 130.0}, Pair{"釧路", "帯広", 96.4},
          Pair{"岡山", "松山", 141.2}, Pair{"金沢", "富山", 52.4}, Pair{"東京", "高崎", 98.4}}) {
        SCOPED_TRACE(std::string(pair.from) + "-" + pair.to);
        const qint16 a = station(state, pair.from);
        const qint16 b = station(state, pair.to);
        ASSERT_NE(a, 0);
        ASSERT_NE(b, 0);
        const StationRecord &p = state.StationTable[std::size_t(a)];
        const StationRecord &q = state.StationTable[std::size_t(b)];
        // For example, stations on rows 1900 and 2100 are measured with the scale of row 2000.
        const double middle = (p.nStationY + q.nStationY) / 2.0;
        const double east = (q.nStationX - p.nStationX) * KilometresPerPixelX(middle, 1);
        const double north = (q.nStationY - p.nStationY) * KilometresPerPixelY(middle, 1);
        // The tolerance grows with distance: 402.4 km may be off by up to 8.048 km.
        EXPECT_NEAR(std::hypot(east, north), pair.kilometres, pair.kilometres * 0.02);
    }
}

// The lengths are the chosen distance divided by kilometres per pixel and rounded to the nearest
// pixel. Whether it fits is decided on the unrounded length.
TEST(MapScale, ScaleBarTakesTheLongestRoundDistanceThatFits)
{
    struct Row
    {
        const char *name;
        double mapY;
        int magnification, maxLength;
        std::optional<ScaleBar> expected;
    };
    // Worked rows: at ×4 near Tokyo, 20 km is 20 / 0.149305 = 133.95, giving 134 px. At ×8, 1 km
    // is 13.39 px, which fits a limit of 14 but not 13 even though it is stored as 13. At ×8 on
    // row 1500, 5 km is 69.3 px, giving 69.
    const Row rows[] = {
        {"Tokyo x1: 200 km is 335 px", 2023, 1, 320, ScaleBar{100, 167}},
        {"Tokyo x4", 2023, 4, 320, ScaleBar{20, 134}},
        {"Hokkaido x1, wide picture", 600, 1, 700, ScaleBar{200, 371}},
        {"never beyond 200 km", 600, 1, 5000, ScaleBar{200, 371}},
        {"x8, narrow picture", 1500, 8, 100, ScaleBar{5, 69}},
        {"1 km is 13.4 px at x8 near Tokyo: fits in 14", 2023, 8, 14, ScaleBar{1, 13}},
        {"but not in 13", 2023, 8, 13, std::nullopt},
        {"not even 1 km fits", 2023, 1, 1, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // ChooseScaleBar gets only the kilometres per pixel and the maximum length. An empty
        // optional means no round distance fits.
        const auto bar =
            ChooseScaleBar(KilometresPerPixelX(row.mapY, row.magnification), row.maxLength);
        // Presence must agree before the fields can be compared.
        ASSERT_EQ(bar.has_value(), row.expected.has_value());
        if (bar) {
            EXPECT_EQ(bar->kilometres, row.expected->kilometres);
            EXPECT_EQ(bar->length, row.expected->length);
        }
    }
}

// ---- Extents --------------------------------------------------------------------------------

TEST(PictureExtent, PickBoxWithMarginMovedIntoTheMap)
{
    // An empty module has no selection, so there is nothing to pick.
    PublicModule state;
    MapView view;
    EXPECT_FALSE(PickExtent(state, view)); // nothing selected
    state.nStationCount = 2;
    // The station stands at map position (1000, 1200), which the expected square surrounds.
    state.StationTable[1] = {u8("中"), {}, {}, 3, 1000, 1200, false};
    state.StationTable[2] = {u8("端"), {}, {}, 3, 10, 2990, false};
    state.RebuildStationIndex();

    state.nSelectStation = 1;
    // A single point gets a 160-pixel square, x 921 to 1080 and y 1121 to 1280.
    EXPECT_EQ(PickExtent(state, view), QRect(921, 1121, 160, 160));
    state.nSelectStation = 2; // near the bottom-left corner: moved in, not cut
    // The square would reach past the left edge and below row 2999. It is shifted to x 0 and y
    // 2840, so its size stays 160 and it ends at row 2999 of the 3000-row map.
    EXPECT_EQ(PickExtent(state, view), QRect(0, 2840, 160, 160));

    state.nSelectStation = 0;
    state.nRouteCount = 1;
    RouteRecord &line = state.RouteTable[1];
    line.strRouteName = u8("線");
    line.strRouteCourse = u8("中～端");
    line.nRouteMinX = 10;
    line.nRouteMinY = 1200;
    line.nRouteMaxX = 1000;
    line.nRouteMaxY = 2990;
    // The station selection was cleared above, so the route box is what counts here.
    state.nSelectRoute = 1;
    // Larger side 1790, margin 179 + 20: the left edge at -189 is moved to 0, the bottom at
    // 2990 + 1 + 199 up to 3000.
    EXPECT_EQ(PickExtent(state, view), QRect(0, 811, 1389, 2189));

    // The whole map is 2800 by 3000 map pixels, whatever is selected.
    EXPECT_EQ(JapanExtent(view), QRect(0, 0, 2800, 3000));
}

// Checks containment of sample stations along the train's course, including the far end at 博多.
TEST(PictureExtent, TrainPickHoldsEveryStationOfItsRunningSection)
{
    PublicModule state = bundled();
    MapView view;
    state.nSelectTrain = train(state, "のぞみ");
    ASSERT_NE(state.nSelectTrain, 0);
    const auto extent = PickExtent(state, view);
    ASSERT_TRUE(extent);
    for (const char *name : {"東京", "名古屋", "新大阪", "博多", "小倉"}) {
        const StationRecord &s = state.StationTable[std::size_t(station(state, name))];
        // The station name is streamed so a failure shows which station fell outside.
        EXPECT_TRUE(extent->contains(s.nStationX, s.nStationY)) << name;
    }
}

// ---- Pictures in bands ----------------------------------------------------------------------

// The picture of the whole of Japan, cut into many small bands and tiles, equals the map's own
// drawing of it in one piece: every line crossing a band is drawn although its stations lie in
// other bands.
TEST(MapExporter, BandsAndTilesMakeTheSamePictureAsOneDrawing)
{
    struct Row
    {
        const char *name;
        const char *train;
        const char *route;
        const char *station;
    };
    // One row per kind of selection, since each draws different lines and colours.
    for (const Row &row : {Row{"nothing selected", nullptr, nullptr, nullptr},
                           Row{"Shinkansen のぞみ", "のぞみ", nullptr, nullptr},
                           Row{"route 中央本線", nullptr, "中央本線", nullptr},
                           Row{"station 札幌", nullptr, nullptr, "札幌"}}) {
        SCOPED_TRACE(row.name);
        PublicModule state = bundledSelecting(row.train, row.route, row.station);
        // At ×1, a 2800 by 3000 view centred at (1400, 1500) covers the whole map, the same area
        // as the Japan extent.
        const QImage whole = windowPicture(state, viewOf(2800, 3000, 1400, 1500));

        // The request fields are extent, magnification, legend and scale bar. Both extras are off
        // so the picture is pure map.
        MapExporter exporter(state, MapView{}, {PictureExtent::Japan, 1, false, false});
        // Such small limits cut the map into many pieces, as the band count check below confirms.
        exporter.setBandLimits(37, 290);
        // An empty refusal means the exporter accepts the request. Its text is printed otherwise.
        ASSERT_TRUE(exporter.refusal().isEmpty()) << exporter.refusal().toStdString();
        EXPECT_GT(exporter.bandCount(), 50);
        const QImage banded = exporter.image();
        ASSERT_EQ(banded.size(), QSize(2800, 3000));
        // Exact equality, with the first differing pixel for the message.
        EXPECT_TRUE(banded == whole) << firstDifference(banded, whole);
    }
}

// Another extent is the whole picture at that magnification, cut.
TEST(MapExporter, PickExtentAtTwoIsTheCutOfJapanAtTwo)
{
    PublicModule state = bundled();
    state.nSelectTrain = train(state, "あずさ");
    // The state's own scale must match the request's magnification so both drawings use ×2.
    state.nMapScale = 2;
    // At ×2, the whole 2800 by 3000 map needs a 5600 by 6000 view.
    const QImage whole = windowPicture(state, viewOf(5600, 6000, 1400, 1500));
    MapExporter exporter(state, MapView{}, {PictureExtent::Pick, 2, false, false});
    exporter.setBandLimits(23, 100);
    const QRect rect = exporter.mapRect();
    ASSERT_FALSE(rect.isEmpty());
    const QImage picture = exporter.image();
    // mapRect is in map pixels, so both corner and size are doubled. For example, a rect at (100,
    // 200) of size 300 by 400 is cut at (200, 400), 600 by 800.
    const QImage cut = whole.copy(QRect(rect.topLeft() * 2, rect.size() * 2));

    EXPECT_TRUE(picture == cut) << firstDifference(picture, cut);
}

// ---- Files ----------------------------------------------------------------------------------

TEST(PictureFile, SavedViewEqualsTheWindowPicturePixelForPixel)
{
    PublicModule state = bundled();
    state.nSelectTrain = train(state, "のぞみ");
    // The window and the exporter both draw at ×2, as the request below asks.
    state.nMapScale = 2;
    // An odd size that is no multiple of the magnification, as a window may have.
    const MapView view = viewOf(803, 601, 1700, 2050);
    const QImage window = windowPicture(state, view);

    QTemporaryDir dir;
    const QString path = dir.filePath(u8("view.png"));
    // The View extent reproduces exactly what the window shows.
    MapExporter plain(state, view, {PictureExtent::View, 2, false, false});
    ASSERT_EQ(WritePictureFile(plain, path).status, ExportResult::Written);
    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(saved == window) << firstDifference(saved, window);

    // With the legend and the scale bar: the same outside their boxes, their white inside.
    MapExporter dressed(state, view, {PictureExtent::View, 2, true, true});
    ASSERT_EQ(WritePictureFile(dressed, path).status, ExportResult::Written);
    const QImage withBoxes = QImage(path).convertToFormat(QImage::Format_RGB32);
    // The boxes are widened by one pixel on each side, so pixels touching their edges count as
    // inside.
    const QRect legend = dressed.legendBox().toAlignedRect().adjusted(-1, -1, 1, 1);
    const QRect bar = dressed.scaleBarBox().toAlignedRect().adjusted(-1, -1, 1, 1);
    ASSERT_FALSE(legend.isEmpty());
    ASSERT_FALSE(bar.isEmpty());
    // Before widening, the legend starts at (8, 8) and the bar ends at (794, 592), leaving 8
    // pixels of map beyond each box.
    EXPECT_EQ(legend.topLeft(), QPoint(7, 7));
    EXPECT_EQ(bar.bottomRight(), QPoint(803 - 8, 601 - 8));
    // Every pixel outside both boxes must match the plain window picture.
    int outsideDifferences = 0;
    for (int y = 0; y < 601; ++y) {
        for (int x = 0; x < 803; ++x) {
            if (!legend.contains(x, y) && !bar.contains(x, y))
                outsideDifferences += withBoxes.pixel(x, y) != window.pixel(x, y);
        }
    }
    EXPECT_EQ(outsideDifferences, 0);
    // These sample points lie three pixels inside the legend's top-right corner and the bar's
    // bottom-left corner.
    EXPECT_EQ(withBoxes.pixel(legend.right() - 3, legend.top() + 3), qRgb(255, 255, 255));
    EXPECT_EQ(withBoxes.pixel(bar.left() + 3, bar.bottom() - 3), qRgb(255, 255, 255));
    // The bar's black half, half-way along its height.
    const ScaleBar scale = *dressed.scaleBar();
    // The x coordinate lies a quarter of the bar length left of its centre, the middle of the left
    // half. For example, 160 px puts it 40 px left of the centre.
    const QPointF barMiddle(bar.center().x() - scale.length / 4.0, bar.bottom() - 1 - 6 - 3);
    EXPECT_EQ(withBoxes.pixel(barMiddle.toPoint()), qRgb(0, 0, 0));
}

// A train of a kind the program does not colour by its stops has its stations drawn in the
// route-station colour: the legend names them after the train, not after a route never chosen.
TEST(Legend, StationsOfATrainOfAnotherKindAreNamedAfterTheTrain)
{
    PublicModule state;
    state.nTrainCount = 1;
    state.TrainTable[1].strTrainKind = u8("快速");
    state.TrainTable[1].strTrainName = u8("ライナー");
    state.nSelectTrain = 1;
    LegendItems shown;
    // LegendItems is a set indexed by LegendItem, and only the items set produce entries, in the
    // order checked.
    shown.set(std::size_t(LegendItem::TrainSection));
    shown.set(std::size_t(LegendItem::RouteStation));
    const std::vector<LegendEntry> entries = LegendEntries(state, shown);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, u8("ライナーの走行区間"));
    EXPECT_EQ(entries[1].text, u8("ライナーの駅"));

    // With a route chosen, its stations keep the route's name.
    state.nSelectTrain = 0;
    state.nRouteCount = 1;
    state.RouteTable[1].strRouteName = u8("山手線");
    state.nSelectRoute = 1;
    EXPECT_EQ(LegendEntries(state, shown)[1].text, u8("山手線の駅"));
}

TEST(Legend, ALongNameIsShortenedToFitTheWidthGiven)
{
    PublicModule state;
    state.nTrainCount = 1;
    state.TrainTable[1].strTrainKind = u8("特急");
    // Sixty characters make the section text far wider than the limit used below.
    state.TrainTable[1].strTrainName = QString(60, QChar(u'長'));
    state.nSelectTrain = 1;
    LegendItems shown;
    shown.set(std::size_t(LegendItem::TrainSection));
    shown.set(std::size_t(LegendItem::Station));
    std::vector<LegendEntry> entries = LegendEntries(state, shown);
    const QString station = entries[1].text;
    // This precondition makes sure the shortening really has work to do.
    ASSERT_GT(LegendBoxSize(entries, 1).width(), 300);

    // Takes the same second argument as LegendBoxSize, so the fitted width is measured the same
    // way.
    FitLegendEntries(entries, 1, 300);
    EXPECT_LE(LegendBoxSize(entries, 1).width(), 300);
    // The shortened text keeps its start and marks the cut with an ellipsis.
    EXPECT_TRUE(entries[0].text.startsWith(u8("長長")));
    EXPECT_TRUE(entries[0].text.endsWith(QChar(u'…'))) << entries[0].text.toStdString();
    EXPECT_EQ(entries[1].text, station); // a short text stays whole
}

TEST(PictureFile, LegendListsOnlyWhatThePictureShows)
{
    using Items = std::vector<LegendItem>;
    struct Row
    {
        const char *name;
        PictureExtent extent;
        const char *train;
        const char *route;
        const char *station;
        MapView view;
        Items expected;
    };
    // Both views are 800 by 600. The first is centred near Tokyo, and the second far north, away
    // from the のぞみ course.
    const MapView tokyo = viewOf(800, 600, 1739, 2023);
    const MapView hokkaido = viewOf(800, 600, 1979, 557);
    const Row rows[] = {
        {"nothing selected",
         PictureExtent::View,
         nullptr,
         nullptr,
         nullptr,
         tokyo,
         {LegendItem::Station, LegendItem::Line}},
        {"のぞみ over Japan",
         PictureExtent::Japan,
         "のぞみ",
         nullptr,
         nullptr,
         tokyo,
         {LegendItem::TrainSection, LegendItem::TrainStopAll, LegendItem::TrainStopSome,
          LegendItem::TrainPasses, LegendItem::Station, LegendItem::Line}},
        {"のぞみ out of a view of Hokkaido",
         PictureExtent::View,
         "のぞみ",
         nullptr,
         nullptr,
         hokkaido,
         {LegendItem::Station, LegendItem::Line}},
        {"a route and its stations",
         PictureExtent::Pick,
         nullptr,
         "中央本線",
         nullptr,
         tokyo,
         {LegendItem::Route, LegendItem::RouteStation, LegendItem::Station, LegendItem::Line}},
        {"a station",
         PictureExtent::View,
         nullptr,
         nullptr,
         "東京",
         tokyo,
         {LegendItem::SelectedStation, LegendItem::Station, LegendItem::Line}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PublicModule state = bundledSelecting(row.train, row.route, row.station);
        // The legend is on and the scale bar off at ×1. The entries listed depend on what the
        // picture contains.
        MapExporter exporter(state, row.view, {row.extent, 1, true, false});
        Items items;
        for (const LegendEntry &entry : exporter.legendEntries())
            items.push_back(entry.item);
        EXPECT_EQ(items, row.expected);
    }
    // The texts, in the current colours.
    PublicModule state = bundled();
    state.nSelectTrain = train(state, "のぞみ");
    // The colour set for the selected train must reach the legend entry, which comes out as
    // QColor(255, 0, 255).
    state.lColor[lColorSelectTrain] = 0x00FF00FF;
    MapExporter exporter(state, tokyo, {PictureExtent::View, 1, true, false});
    const LegendEntry &first = exporter.legendEntries().front();
    EXPECT_EQ(first.text, u8("のぞみの走行区間"));
    EXPECT_EQ(first.colour, QColor(255, 0, 255));
    // The train section is drawn as a line in the legend, not as a point.
    EXPECT_TRUE(first.isLine);
}

TEST(PictureFile, PdfPageShowsTheMapInARealReader)
{
    PublicModule state = bundled();
    state.nSelectTrain = train(state, "のぞみ");
    const MapView view = viewOf(640, 480, 1739, 2023);
    const QImage window = windowPicture(state, view);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u8("map.pdf"));
    MapExporter exporter(state, view, {PictureExtent::View, 1, true, true});
    ASSERT_EQ(WritePictureFile(exporter, pdf).status, ExportResult::Written);

    QProcess reader;
    // pdftoppm renders the page to PNG at 96 dpi. With -singlefile it writes page.png without a
    // page-number suffix.
    reader.start(u8("pdftoppm"), {u8("-png"), u8("-r"), u8("96"), u8("-singlefile"), pdf,
                                  dir.filePath(u8("page"))});
    // Fails after 60 seconds, or at once if the tool cannot be started.
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QImage page = QImage(dir.filePath(u8("page.png"))).convertToFormat(QImage::Format_RGB32);
    // The rendered page must have exactly the window's pixel size before any comparison.
    ASSERT_EQ(page.size(), window.size());
    // The reader smooths the picture a little; outside the legend and the scale bar the page
    // is the map: near in colour on the whole, and every larger station point in its colour.
    const QRect legend = exporter.legendBox().toAlignedRect().adjusted(-2, -2, 2, 2);
    const QRect bar = exporter.scaleBarBox().toAlignedRect().adjusted(-2, -2, 2, 2);
    auto near = [](QRgb a, QRgb b, int tolerance) {
        return std::abs(qRed(a) - qRed(b)) <= tolerance &&
               std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
               std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    };
    qint64 compared = 0, difference = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (legend.contains(x, y) || bar.contains(x, y))
                continue;
            const QRgb a = page.pixel(x, y), b = window.pixel(x, y);
            ++compared;
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
        }
    }
    // This is the mean absolute difference per colour channel, in integer division. For example,
    // 3,000,000 summed over 100,000 pixels gives 10, which passes.
    EXPECT_LT(difference / (3 * compared), 12);
    int points = 0, pointsInColour = 0;
    // A copy of the view, used only to let the probe drawing set the state's view rectangle for
    // MapToScreen.
    MapView probeView = view;
    MapCanvas probe(state, probeView);
    probe.DrawMap(); // sets the view rectangle of the state
    for (qint16 i = 1; i <= state.nStationCount; ++i) {
        const StationRecord &s = state.StationTable[std::size_t(i)];
        const QPoint at = MapToScreen(state, s.nStationX, s.nStationY);
        // Only stations of rank 3 or lower are checked, and only those on the page and outside
        // both boxes.
        if (s.nStationRank > 3 || !QRect(QPoint(0, 0), page.size()).contains(at) ||
            legend.contains(at) || bar.contains(at))
            continue;
        ++points;
        // Each channel may differ by up to 24.
        pointsInColour += near(page.pixel(at), window.pixel(at), 24);
    }
    EXPECT_GT(points, 10);
    // The test needs at least 90 percent in integer terms. With 15 points, 13 must match.
    EXPECT_GE(pointsInColour, points * 9 / 10);
    // The legend's box is white on the page.
    EXPECT_EQ(page.pixel(legend.right() - 6, legend.top() + 6), qRgb(255, 255, 255));
}

TEST(PictureFile, CancelHalfwayLeavesNoFileAndKeepsAnOlderOne)
{
    PublicModule state = bundled();
    QTemporaryDir dir;
    // Both writers are tested, since PNG and PDF are written by different paths.
    for (const char *name : {"japan.png", "japan.pdf"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(u8(name));
        MapExporter exporter(state, MapView{}, {PictureExtent::Japan, 2, true, true});
        // These limits give at least four bands, so stopping half way leaves bands unwritten.
        exporter.setBandLimits(300, 0);
        const int total = exporter.bandCount();
        ASSERT_GE(total, 4);
        int seen = 0;
        // The callback gets bands done and bands total and returns whether to go on. With 10 bands
        // it returns true up to 4 and false at 5, so seen ends at 5.
        const ExportResult result = WritePictureFile(exporter, path, [&](int done, int all) {
            EXPECT_EQ(all, total);
            seen = done;
            return done < total / 2;
        });
        EXPECT_EQ(result.status, ExportResult::Cancelled);
        EXPECT_EQ(seen, total / 2);
        // Neither the final file nor any partial file may remain in the directory.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty())
            << QDir(dir.path()).entryList(QDir::Files).join(u' ').toStdString();
    }
    // A file of that name from before stays as it was.
    const QString path = dir.filePath(u8("older.png"));
    // A file is already in place before the export, so a cancelled export must leave it untouched.
    testsupport::writeBytes(path, "older");
    MapExporter exporter(state, MapView{}, {PictureExtent::Japan, 1, false, false});
    // Cancelling at the first report must not replace or remove the older file.
    EXPECT_EQ(WritePictureFile(exporter, path, [](int, int) { return false; }).status,
              ExportResult::Cancelled);
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u8("older.png")});
}

namespace {

// A device that takes a given number of bytes and then fails, as a full disc does.
class FullDevice : public QIODevice
{
public:
    // The device opens itself write-only, so a writer can use it at once.
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // A write longer than the remaining room fails whole, and partial writes are never accepted.
    // With room 100000, a write of 60000 succeeds, and a following write of 50000 fails.
    qint64 writeData(const char *, qint64 length) override
    {
        if (length > m_room) {
            setErrorString(u8("No space left on device"));
            return -1;
        }
        m_room -= length;
        return length;
    }

private:
    // The bytes the device will still accept.
    qint64 m_room;
};

} // namespace

TEST(PictureFile, WriteFailureNamesTheFile)
{
    PublicModule state = bundled();
    MapExporter exporter(state, MapView{}, {PictureExtent::Japan, 1, false, false});
    FullDevice full(100000);
    // The name appears only in the message, since the bytes go to the device.
    const ExportResult result = WritePng(exporter, full, u8("/媒体/地図.png"), {});
    EXPECT_EQ(result.status, ExportResult::Failed);
    // The message names the file, then gives the device's own error string on a second line.
    EXPECT_EQ(result.error, u8("ファイル /媒体/地図.png に書き込めませんでした。\n"
                               "No space left on device"));

    QTemporaryDir dir;
    // The parent directory does not exist, so opening must fail.
    const QString nowhere = dir.filePath(u8("無い/地図.png"));
    const ExportResult missing = WritePictureFile(exporter, nowhere);
    EXPECT_EQ(missing.status, ExportResult::Failed);
    // The message uses the platform's separators, so it is compared in that form.
    EXPECT_TRUE(missing.error.contains(QDir::toNativeSeparators(nowhere)))
        << missing.error.toStdString();
    // A failed open must not leave a file behind.
    EXPECT_FALSE(QFile::exists(nowhere));
}

// A pipe or a device (a FIFO, /dev/stdout, a shell's process substitution) cannot take a finished
// file in its place: the picture goes through it, and it stays what it was.
TEST(PictureFile, PipeGetsThePictureAndStaysAPipe)
{
    PublicModule state = bundled();
    QTemporaryDir dir;
    for (const char *name : {"pipe.png", "pipe.pdf"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(u8(name));
        // A FIFO at the target path, readable and writable by the owner only.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Opened for reading and writing, the pipe opens at once whatever the code under test
        // does with it; a thread drains it while the picture is written.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        std::atomic<bool> written{false};
        QByteArray received;
        // The reader polls in 200 ms slices. It stops only once the writer has finished and a poll
        // finds nothing, so everything written is drained.
        std::thread reader([&] {
            char buffer[65536];
            for (;;) {
                pollfd poller{fd, POLLIN, 0};
                if (::poll(&poller, 1, 200) <= 0) {
                    if (written)
                        break;
                    continue;
                }
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got > 0)
                    received.append(buffer, qsizetype(got));
            }
        });
        MapExporter exporter(state, viewOf(320, 200, 1700, 2050),
                             {PictureExtent::View, 1, false, false});
        const ExportResult result = WritePictureFile(exporter, path);
        // Set after the write returns. The reader still empties what remains before its next idle
        // timeout.
        written = true;
        reader.join();
        ::close(fd);
        EXPECT_EQ(result.status, ExportResult::Written) << result.error.toStdString();
        struct stat info = {};
        // lstat does not follow links, so this sees the path itself, which must still be a FIFO
        // and not a regular file put in its place.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
        // These are the standard leading bytes of a PDF file and of a PNG file.
        EXPECT_TRUE(received.startsWith(IsPdfFileName(path) ? "%PDF" : "\x89PNG"))
            << received.left(8).toStdString();
        if (!IsPdfFileName(path)) {
            // The PNG that came through the pipe decodes to the view's own size.
            EXPECT_EQ(QImage::fromData(received).size(), QSize(320, 200));
        }
    }
}

// A window smaller than one map pixel at its magnification still shows a picture, and saving it
// gives that picture rather than a refusal.
TEST(PictureFile, ViewSmallerThanOneMapPixelIsSavedAsTheWindowShowsIt)
{
    PublicModule state = bundled();
    // The state's scale matches the request's ×8, so the window and the file draw alike.
    state.nMapScale = 8;
    QTemporaryDir dir;
    const QString path = dir.filePath(u8("tiny.png"));
    // Each size is under 8 pixels in at least one direction, less than one map pixel at ×8.
    for (const QSize size : {QSize(7, 3), QSize(3, 7), QSize(1, 1), QSize(800, 2)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const MapView view = viewOf(size.width(), size.height(), 1700, 2050);
        MapExporter exporter(state, view, {PictureExtent::View, 8, false, false});
        EXPECT_EQ(exporter.refusal(), QString());
        ASSERT_EQ(WritePictureFile(exporter, path).status, ExportResult::Written);
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        const QImage window = windowPicture(state, view);
        EXPECT_TRUE(saved == window) << firstDifference(saved, window);
    }
    // No drawing area at all is still nothing to draw, at the window's magnification or another.
    for (const int magnification : {8, 1}) {
        MapExporter none(state, viewOf(0, 0, 1700, 2050),
                         {PictureExtent::View, magnification, false, false});
        EXPECT_EQ(none.refusal(), u8("地図の範囲に描くものがありません。"));
    }
}

TEST(PictureFile, RefusesWhatCannotBeDrawn)
{
    PublicModule state = bundled();
    // Pick with no station, route or train selected has nothing to frame.
    MapExporter noPick(state, MapView{}, {PictureExtent::Pick, 1, true, true});
    EXPECT_EQ(noPick.refusal(), u8("駅、路線、列車のいずれも選択されていません。"));
    QTemporaryDir dir;
    const ExportResult result = WritePictureFile(noPick, dir.filePath(u8("pick.png")));
    EXPECT_EQ(result.status, ExportResult::Failed);
    // WritePictureFile reports the refusal itself as its error text.
    EXPECT_EQ(result.error, noPick.refusal());
    // Magnification 3 is refused, while the other tests accept 1, 2, 4 and 8.
    MapExporter badScale(state, MapView{}, {PictureExtent::Japan, 3, true, true});
    EXPECT_FALSE(badScale.refusal().isEmpty());
}

// ---- Settings and pages ---------------------------------------------------------------------

TEST(PictureSettings, RoundTripDefaultsAndHandEditedValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u8("Quelbrin.ini"));
    // The path does not exist yet, so the first load shows the defaults.
    ProfileFile file(path);
    // No file: the view at magnification 1, legend and scale bar on.
    PictureRequest loaded = LoadPictureRequest(file);
    EXPECT_EQ(loaded.extent, PictureExtent::View);
    EXPECT_EQ(loaded.magnification, 1);
    EXPECT_TRUE(loaded.legend);
    EXPECT_TRUE(loaded.scaleBar);

    // Saving must succeed before the values read back can be trusted.
    ASSERT_TRUE(SavePictureRequest(file, {PictureExtent::Pick, 4, false, true}));
    loaded = LoadPictureRequest(file);
    EXPECT_EQ(loaded.extent, PictureExtent::Pick);
    EXPECT_EQ(loaded.magnification, 4);
    EXPECT_FALSE(loaded.legend);
    EXPECT_TRUE(loaded.scaleBar);

    // The extent 7 and the magnification 3 are out of range and fall back to View and 1.
    testsupport::writeBytes(path, "[SavePicture]\r\nExtent=7\r\nMagnification=3\r\n"
                                  "Legend=abc\r\nScaleBar=-1\r\n");
    loaded = LoadPictureRequest(file);
    EXPECT_EQ(loaded.extent, PictureExtent::View);
    EXPECT_EQ(loaded.magnification, 1);
    EXPECT_FALSE(loaded.legend); // a value without a number reads 0
    EXPECT_TRUE(loaded.scaleBar);
}

TEST(MapPage, PageMagnificationKeepsThePictureNearFourThousandPixels)
{
    // Each case picks the largest of 1, 2, 4 and 8 that keeps size times magnification at most
    // 4000. For example, 501 × 8 = 4008 is too large, so 501 gets 4.
    EXPECT_EQ(PageMagnification(3000), 1); // the whole of Japan
    EXPECT_EQ(PageMagnification(2000), 2);
    EXPECT_EQ(PageMagnification(1000), 4);
    EXPECT_EQ(PageMagnification(500), 8);
    EXPECT_EQ(PageMagnification(501), 4);
}
