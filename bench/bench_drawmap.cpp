// DrawMap on a full-HD drawing area with the bundled data, at every magnification, with no
// selection and with a train selected; then with generated worst-case data filling the tables
// (a train whose consecutive stations share no route); beside it the floor: copying one full-HD
// frame of 32-bit pixels with memcpy. Prints each case's time and its ratio to the floor.

#include "benchdata.h"
#include "course.h"
#include "datareaders.h"
#include "mapcanvas.h"
#include "mapview.h"
#include "publicmodule.h"
#include "startup.h"

#include <QCoreApplication>
#include <QPointF>

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

using benchdata::bundledData;
using benchdata::longestTrain;

// Every case is timed on this thread's own processor clock: on a machine shared with other work
// the wall clock also counts the time the thread waits for a processor, which says nothing
// about the drawing.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_MemcpyFloor(benchmark::State &bench)
{
    std::vector<quint32> from(std::size_t(kWidth) * kHeight, 0x336666u);
    std::vector<quint32> to(from.size());
    for (auto _ : bench) {
        const double start = threadSeconds();
        std::memcpy(to.data(), from.data(), from.size() * sizeof(quint32));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        bench.SetIterationTime(threadSeconds() - start);
    }
}
BENCHMARK(BM_MemcpyFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor measured beside each frame: on a shared machine the speed of memory wanders from
// second to second, so each case's ratio compares its frames with copies made at the same time.
class PairedFloor
{
public:
    PairedFloor() : m_from(std::size_t(kWidth) * kHeight, 0x336666u), m_to(m_from.size()) {}

    // Copies one frame and returns the seconds it took.
    double copy()
    {
        const double start = threadSeconds();
        std::memcpy(m_to.data(), m_from.data(), m_from.size() * sizeof(quint32));
        benchmark::DoNotOptimize(m_to.data());
        benchmark::ClobberMemory();
        const double seconds = threadSeconds() - start;
        m_total += seconds;
        return seconds;
    }
    double total() const { return m_total; }

private:
    std::vector<quint32> m_from, m_to;
    double m_total = 0;
};

double timeDrawMap(MapCanvas &canvas)
{
    const double start = threadSeconds();
    canvas.DrawMap();
    benchmark::DoNotOptimize(canvas.image().constBits());
    return threadSeconds() - start;
}

// Sets the bundled data up for a case: the magnification from the case's first argument, the
// longest train selected when its second is set, and a full-HD view of the densest part of the
// network, Kanto, around Tokyo.
MapView bundledCase(benchmark::State &bench, PublicModule &state)
{
    state.nMapScale = qint16(bench.range(0));
    state.nSelectStation = state.nSelectRoute = 0;
    state.nSelectTrain = bench.range(1) ? longestTrain(state) : 0;
    MapView view;
    view.setDrawingSize(kWidth, kHeight);
    const qint16 tokyo = FindFirstStationNo(state, u"東京");
    view.nViewCenterX = state.StationTable[tokyo].nStationX;
    view.nViewCenterY = state.StationTable[tokyo].nStationY;
    return view;
}

void BM_DrawMap(benchmark::State &bench)
{
    PublicModule &state = bundledData();
    MapView view = bundledCase(bench, state);
    MapCanvas canvas(state, view);
    for (auto _ : bench)
        bench.SetIterationTime(timeDrawMap(canvas));
    bench.SetLabel(bench.range(1)
                       ? "train " + state.TrainTable[state.nSelectTrain].strTrainName.toStdString()
                       : "no selection");
}
BENCHMARK(BM_DrawMap)
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->ArgNames({"scale", "train"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A drag: every iteration moves the view to the next point of a loop of 64 steps of 8 to 40
// screen pixels around the centre, so that each frame shows a new view of an area the map has
// shown before (the common case: a hand moving the map back and forth).
QPointF dragStep(std::int64_t iteration)
{
    constexpr double kPi = 3.14159265358979323846;
    const double angle = double(iteration % 64) * (2 * kPi / 64);
    const double radius = 120 + 80 * std::sin(3 * angle);
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

void runDrag(benchmark::State &bench, PublicModule &state, MapView &view)
{
    MapCanvas canvas(state, view);
    canvas.DrawMap(); // the first view, before the drag
    PairedFloor floor;
    double drawing = 0;
    std::int64_t iteration = 0;
    for (auto _ : bench) {
        const QPointF offset = dragStep(iteration++);
        view.nDragOffsetX = float(offset.x());
        view.nDragOffsetY = float(offset.y());
        floor.copy();
        const double seconds = timeDrawMap(canvas);
        drawing += seconds;
        bench.SetIterationTime(seconds);
    }
    view.nDragOffsetX = view.nDragOffsetY = 0;
    if (floor.total() > 0)
        bench.counters["x_floor"] = drawing / floor.total();
}

// A drag over an area never shown before: every frame moves the view 64 screen pixels right and
// 24 down from where a fresh canvas drew, so each one uncovers new strips. The time is the mean
// of those frames (the first drawing is not counted); the slowest is reported beside it.
void runUncovering(benchmark::State &bench, PublicModule &state, MapView &view)
{
    std::vector<double> slowestOfEach; // ms
    double drawing = 0;
    PairedFloor floor;
    constexpr int kFrames = 16;
    for (auto _ : bench) {
        auto canvas = std::make_unique<MapCanvas>(state, view);
        view.nDragOffsetX = view.nDragOffsetY = 0;
        canvas->DrawMap();
        double total = 0;
        double slowest = 0;
        for (int frame = 1; frame <= kFrames; ++frame) {
            view.nDragOffsetX = float(-64 * frame);
            view.nDragOffsetY = float(-24 * frame);
            floor.copy();
            const double seconds = timeDrawMap(*canvas);
            total += seconds;
            drawing += seconds;
            slowest = std::max(slowest, seconds * 1000);
        }
        bench.SetIterationTime(total / kFrames);
        slowestOfEach.push_back(slowest);
    }
    view.nDragOffsetX = view.nDragOffsetY = 0;
    // The slowest frame of a typical pass: the median over the passes, so that one pass slowed by
    // the rest of the machine does not stand for the drawing.
    if (!slowestOfEach.empty()) {
        std::nth_element(slowestOfEach.begin(),
                         slowestOfEach.begin() + std::ptrdiff_t(slowestOfEach.size() / 2),
                         slowestOfEach.end());
        bench.counters["slowest_frame_ms"] = slowestOfEach[slowestOfEach.size() / 2];
    }
    if (floor.total() > 0)
        bench.counters["x_floor"] = drawing / floor.total();
}

// A drag over the bundled data set up as for BM_DrawMap, run by `run`; `what` begins the label.
void dragBundled(benchmark::State &bench,
                 void (*run)(benchmark::State &, PublicModule &, MapView &), const char *what)
{
    PublicModule &state = bundledData();
    MapView view = bundledCase(bench, state);
    run(bench, state, view);
    bench.SetLabel(std::string(what) + (bench.range(1) ? ", longest train" : ", no selection"));
}

void BM_DragMap(benchmark::State &bench)
{
    dragBundled(bench, runDrag, "moving");
}
BENCHMARK(BM_DragMap)
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->ArgNames({"scale", "train"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DragUncovering(benchmark::State &bench)
{
    dragBundled(bench, runUncovering, "new area");
}
// A fixed number of passes: each one also draws a first frame that is not counted.
BENCHMARK(BM_DragUncovering)
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->ArgNames({"scale", "train"})
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Valid data at the table capacities that makes the stretch search work hard: stations lie in
// row order along a winding line, every route holds 200 stations of one parity in a row (the
// routes start at different places, so every station lies on about 40 routes), and every train
// runs through all stations in row order, so no two consecutive stations of it share a route.
PublicModule &worstCaseData()
{
    static PublicModule state = [] {
        PublicModule data;
        data.nStationCount = kStationCapacity;
        for (int i = 1; i <= kStationCapacity; ++i) {
            StationRecord &station = data.StationTable[i];
            station.strStationName = QStringLiteral("駅%1").arg(i, 4, 10, QChar(u'0'));
            station.nStationRank = qint16(1 + i % 5);
            const int row = (i - 1) / 50, column = (i - 1) % 50;
            station.nStationX = qint16(900 + 20 * (row % 2 ? 49 - column : column));
            station.nStationY = qint16(1100 + 25 * row);
        }
        data.nRouteCount = kRouteCapacity;
        for (int j = 1; j <= kRouteCapacity; ++j) {
            QStringList names;
            constexpr int kRouteLength = 200;
            const int first = (j * 5) % (kStationCapacity / 2 - kRouteLength);
            for (int k = 0; k < kRouteLength; ++k) {
                const int station = 1 + (j % 2) + 2 * (first + k);
                names.append(data.StationTable[station].strStationName);
            }
            RouteRecord &route = data.RouteTable[j];
            route.strRouteName = QStringLiteral("線%1").arg(j);
            route.strRouteCourse = names.join(QChar(0xFF5E));
            const auto box = CalcRouteExtent(data, route.strRouteCourse);
            route.nRouteMinX = box->minX;
            route.nRouteMinY = box->minY;
            route.nRouteMaxX = box->maxX;
            route.nRouteMaxY = box->maxY;
        }
        data.nTrainCount = kTrainCapacity;
        for (int t = 1; t <= kTrainCapacity; ++t) {
            QStringList names;
            for (int i = 1; i <= kStationCapacity; ++i)
                names.append(data.StationTable[1 + (i + t - 1) % kStationCapacity].strStationName);
            TrainRecord &train = data.TrainTable[t];
            train.strTrainKind = QStringLiteral("特急");
            train.strTrainName = QStringLiteral("列車%1").arg(t);
            train.strTrainCourse = names.join(QChar(0xFF5E));
        }
        return data;
    }();
    return state;
}

void BM_DrawMapWorstCaseTrain(benchmark::State &bench)
{
    PublicModule &state = worstCaseData();
    state.nMapScale = 1;
    state.nSelectStation = state.nSelectRoute = 0;
    state.nSelectTrain = qint16(bench.range(0));
    MapView view;
    view.setDrawingSize(kWidth, kHeight);
    // Over the whole network, where its 60,000 route segments are all in view (drawn once into
    // the canvas's base picture, which later drawings of the same view copy), or with only its
    // north-west corner in view, where the time is mostly the train's stretch search, which
    // runs over every pair of the train wherever the view is.
    const bool corner = bench.range(1) != 0;
    view.nViewCenterX = corner ? 0 : 1400;
    view.nViewCenterY = corner ? 700 : 1500;
    MapCanvas canvas(state, view);
    for (auto _ : bench)
        bench.SetIterationTime(timeDrawMap(canvas));
    bench.SetLabel(std::string(bench.range(0) ? "train 1" : "no selection") +
                   (corner ? ", corner in view" : ", whole network in view"));
}
BENCHMARK(BM_DrawMapWorstCaseTrain)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"train", "corner"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DragWorstCase(benchmark::State &bench)
{
    PublicModule &state = worstCaseData();
    state.nMapScale = qint16(bench.range(0));
    state.nSelectStation = state.nSelectRoute = 0;
    state.nSelectTrain = qint16(bench.range(1));
    MapView view;
    view.setDrawingSize(kWidth, kHeight);
    view.nViewCenterX = 1400;
    view.nViewCenterY = 1500;
    if (bench.range(2))
        runUncovering(bench, state, view);
    else
        runDrag(bench, state, view);
    bench.SetLabel(std::string(bench.range(2) ? "new area" : "moving") +
                   (bench.range(1) ? ", train 1" : ", no selection"));
}
BENCHMARK(BM_DragWorstCase)
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}, {0, 1}})
    ->ArgNames({"scale", "train", "new"})
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Collects each case's time per iteration to print the ratios after the usual table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median of each case; otherwise its one measurement.
        const bool repeated = std::any_of(runs.begin(), runs.end(), [](const Run &run) {
            return run.run_type == Run::RT_Aggregate;
        });
        for (const Run &run : runs) {
            const bool wanted =
                repeated ? run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"
                         : run.run_type == Run::RT_Iteration && run.iterations > 0;
            if (wanted) {
                const auto paired = run.counters.find("x_floor");
                const auto slowest = run.counters.find("slowest_frame_ms");
                m_times.push_back({run.run_name.function_name +
                                       (run.run_name.args.empty() ? "" : "/" + run.run_name.args),
                                   run.GetAdjustedRealTime(),
                                   paired != run.counters.end() ? double(paired->second) : -1,
                                   slowest != run.counters.end() ? double(slowest->second) : -1});
            }
        }
    }
    // Each case's time against the floor measured first; a drag case also against the copies
    // made beside its own frames, which a busy machine slows down alike.
    void printRatios() const
    {
        double floor = 0;
        for (const Result &result : m_times) {
            if (result.name.rfind("BM_MemcpyFloor", 0) == 0)
                floor = result.time;
        }
        if (floor <= 0)
            return;
        std::printf("\n%-42s %10s %8s %8s %12s\n", "case", "time (ms)", "x floor", "x paired",
                    "slowest (ms)");
        for (const Result &result : m_times) {
            std::printf("%-42s %10.3f %8.2f", result.name.c_str(), result.time,
                        result.time / floor);
            if (result.paired >= 0)
                std::printf(" %8.2f", result.paired);
            else
                std::printf(" %8s", "");
            if (result.slowest >= 0)
                std::printf(" %12.2f", result.slowest);
            std::printf("\n");
        }
    }

private:
    struct Result
    {
        std::string name;
        double time = 0;
        double paired = -1;  // time against the floor copied beside each frame
        double slowest = -1; // slowest single frame, ms
    };
    std::vector<Result> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A shared machine's timings wander; by default each case runs five times and the ratios
    // use the medians. Any option given on the command line replaces these defaults.
    std::vector<char *> arguments(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    if (argc == 1) {
        arguments.push_back(repetitions);
        arguments.push_back(aggregatesOnly);
    }
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
