// DrawMap on a full-HD drawing area with the bundled data, at every magnification, with no
// selection and with a train selected; then with generated worst-case data filling the tables
// (a train whose consecutive stations share no route); beside it the floor: copying one full-HD
// frame of 32-bit pixels with memcpy. Prints each case's time and its ratio to the floor.

#include "course.h"
#include "datareaders.h"
#include "mapcanvas.h"
#include "mapview.h"
#include "publicmodule.h"
#include "startup.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

PublicModule &bundledData()
{
    static PublicModule state = [] {
        PublicModule loaded;
        if (!RunStartup(loaded, GetAppPath(), [](const QString &, const QString &text) {
                std::fprintf(stderr, "%s\n", qPrintable(text));
            }))
            std::exit(1);
        return loaded;
    }();
    return state;
}

// The train whose running section has the most items: the heaviest selection to draw.
qint16 longestTrain(const PublicModule &state)
{
    qint16 best = 0;
    qsizetype most = -1;
    for (qint16 i = 1; i <= state.nTrainCount; ++i) {
        const qsizetype items = state.TrainTable[i].strTrainCourse.count(QChar(0xFF5E));
        if (items > most) {
            most = items;
            best = i;
        }
    }
    return best;
}

void BM_MemcpyFloor(benchmark::State &bench)
{
    std::vector<quint32> from(std::size_t(kWidth) * kHeight, 0x336666u);
    std::vector<quint32> to(from.size());
    for (auto _ : bench) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(quint32));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFloor)->Unit(benchmark::kMillisecond);

void BM_DrawMap(benchmark::State &bench)
{
    PublicModule &state = bundledData();
    state.nMapScale = qint16(bench.range(0));
    state.nSelectStation = state.nSelectRoute = 0;
    state.nSelectTrain = bench.range(1) ? longestTrain(state) : 0;
    MapView view;
    view.setDrawingSize(kWidth, kHeight);
    // The densest part of the network: Kanto, around Tokyo.
    const qint16 tokyo = FindFirstStationNo(state, u"東京");
    view.nViewCenterX = state.StationTable[tokyo].nStationX;
    view.nViewCenterY = state.StationTable[tokyo].nStationY;
    MapCanvas canvas(state, view);
    for (auto _ : bench) {
        canvas.DrawMap();
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    bench.SetLabel(bench.range(1)
                       ? "train " + state.TrainTable[state.nSelectTrain].strTrainName.toStdString()
                       : "no selection");
}
BENCHMARK(BM_DrawMap)
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->ArgNames({"scale", "train"})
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
    for (auto _ : bench) {
        canvas.DrawMap();
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    bench.SetLabel(std::string(bench.range(0) ? "train 1" : "no selection") +
                   (corner ? ", corner in view" : ", whole network in view"));
}
BENCHMARK(BM_DrawMapWorstCaseTrain)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"train", "corner"})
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
            if (wanted)
                m_times.emplace_back(run.run_name.function_name +
                                         (run.run_name.args.empty() ? "" : "/" + run.run_name.args),
                                     run.GetAdjustedRealTime());
        }
    }
    void printRatios() const
    {
        double floor = 0;
        for (const auto &[name, time] : m_times) {
            if (name.rfind("BM_MemcpyFloor", 0) == 0)
                floor = time;
        }
        if (floor <= 0)
            return;
        std::printf("\n%-40s %12s %8s\n", "case", "time (ms)", "x floor");
        for (const auto &[name, time] : m_times)
            std::printf("%-40s %12.3f %8.2f\n", name.c_str(), time, time / floor);
    }

private:
    std::vector<std::pair<std::string, double>> m_times;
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
