// The lists with the bundled data, as the user meets them: filling the station list, sorting it
// by each column, and selecting a row by a click with the map drawing and repaint it causes.
// Runs under the offscreen platform: `make bench` sets it.

#include "frminfolist.h"
#include "frminfostation.h"
#include "frminfotrain.h"
#include "frmmainmdi.h"
#include "frmmap.h"
#include "listgrid.h"
#include "publicmodule.h"
#include "startup.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

PublicModule g_state;
std::unique_ptr<frmMainMDI> g_frame;

void click(ListGrid *grid, int row, int column)
{
    const auto [widget, point] = grid->cellPoint(row, column);
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
}

void BM_FillStationList(benchmark::State &bench)
{
    frmInfoStation *list = g_frame->windows().station;
    for (auto _ : bench)
        list->SetData();
    bench.counters["rows"] = list->grdInfo->rowCount() - 1;
}
BENCHMARK(BM_FillStationList)->Unit(benchmark::kMillisecond);

void BM_SortStationList(benchmark::State &bench)
{
    frmInfoStation *list = g_frame->windows().station;
    list->SetData();
    const int column = int(bench.range(0));
    for (auto _ : bench) {
        // Each click on the same title flips the order, so every run sorts for real.
        click(list->grdInfo, 0, column);
    }
}
BENCHMARK(BM_SortStationList)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_SelectRowWithMapRedraw(benchmark::State &bench)
{
    const bool train = bench.range(0) == 1;
    frmInfoList *list = train ? static_cast<frmInfoList *>(g_frame->windows().train)
                              : static_cast<frmInfoList *>(g_frame->windows().station);
    list->SetData();
    frmMap *map = g_frame->map();
    int row = 1;
    const int rows = list->grdInfo->rowCount() - 1;
    for (auto _ : bench) {
        row = row % std::min(rows, 40) + 1;
        click(list->grdInfo, row, 1);
        map->repaint();
    }
}
BENCHMARK(BM_SelectRowWithMapRedraw)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("train")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!RunStartup(g_state, GetAppPath(), [](const QString &, const QString &text) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }))
        return 1;
    // A settings file of its own, so that the benchmark never touches the user's.
    QTemporaryDir settingsFolder;
    g_frame = std::make_unique<frmMainMDI>(g_state, AppPathFromFolder(settingsFolder.path()));
    g_frame->resize(1600, 1000);
    g_frame->show();
    g_frame->mnuWindowStandard_Click();
    g_frame->map()->repaint();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_frame.reset();
    return 0;
}
