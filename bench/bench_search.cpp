// The search that ignores script, width and case, over the bundled data: one search as the user
// types (goal: under 2 ms), building the folded index at start-up (goal: under 20 ms), and
// romanising every reading, which the first Latin query pays once. The first romanising in a
// run also makes ICU's converters; its time is printed before the benchmarks.

#include "datareaders.h"
#include "foldedsearchindex.h"
#include "publicmodule.h"
#include "startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// The bundled data, read without the start-up sequence, which would build the index itself.
PublicModule &bundledData()
{
    static PublicModule state = [] {
        PublicModule loaded;
        const ReadMessageSink sink = [](const QString &, const QString &text) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        };
        const QString folder = GetAppPath();
        if (!ReadStationData(loaded, folder + QStringLiteral("駅データ.csv"), sink) ||
            !ReadRouteData(loaded, folder + QStringLiteral("路線データ.csv"), sink) ||
            !ReadTrainData(loaded, folder + QStringLiteral("列車データ.csv"), sink))
            std::exit(1);
        return loaded;
    }();
    return state;
}

// Queries of each kind: Latin (compared with the romanised readings too), kana in both scripts
// and widths, and one kanji that finds many entries.
const std::array<const char16_t *, 5> kQueries = {u"tokyo", u"shinkansen", u"しんかんせん",
                                                  u"ﾄｳｷｮｳ", u"東"};

void BM_FoldedSearch(benchmark::State &bench)
{
    const FoldedSearchIndex &index = bundledData().FoldedSearch();
    index.romanise(); // made once per run, before the first Latin query; measured below
    const QString query = QString::fromUtf16(kQueries[size_t(bench.range(0))]);
    size_t found = 0;
    for (auto _ : bench) {
        const FoldedSearchResult result = index.find(query);
        found = result.stations.size() + result.routes.size() + result.trains.size();
        benchmark::DoNotOptimize(found);
    }
    bench.SetLabel(query.toStdString());
    bench.counters["found"] = double(found);
}
BENCHMARK(BM_FoldedSearch)->DenseRange(0, int(kQueries.size()) - 1)->Unit(benchmark::kMicrosecond);

void BM_BuildFoldedSearchIndex(benchmark::State &bench)
{
    const PublicModule &state = bundledData();
    FoldedSearchIndex index;
    for (auto _ : bench)
        index.rebuild(state);
    bench.counters["entries"] = state.nStationCount + state.nRouteCount + state.nTrainCount;
}
BENCHMARK(BM_BuildFoldedSearchIndex)->Unit(benchmark::kMillisecond);

void BM_RomaniseEveryReading(benchmark::State &bench)
{
    const PublicModule &state = bundledData();
    FoldedSearchIndex index;
    for (auto _ : bench) {
        bench.PauseTiming();
        index.rebuild(state);
        bench.ResumeTiming();
        index.romanise();
    }
}
BENCHMARK(BM_RomaniseEveryReading)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    {
        PublicModule &state = bundledData();
        FoldedSearchIndex first;
        first.rebuild(state);
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpuStart = std::clock();
        first.romanise();
        const double cpu = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        std::printf("First romanising of every reading in this run (with making ICU's "
                    "converters): %.3f ms, CPU %.3f ms\n",
                    double(timer.nsecsElapsed()) / 1e6, cpu);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
