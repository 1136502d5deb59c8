// Pictures of the whole of Japan written as PNG in bands, at magnifications 1, 2 and 4 with the
// longest train selected, legend and scale bar included: the time of each and, as counters, the
// picture's size and the most memory a band takes. The process's peak resident memory is
// printed at the end.

#include "benchdata.h"
#include "mapexporter.h"
#include "peakmemory.h"
#include "picturefile.h"
#include "publicmodule.h"
#include "startup.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Writes into a device that keeps only the count of bytes, so that the disc does not count.
class CountingDevice : public QIODevice
{
public:
    CountingDevice() { open(QIODevice::WriteOnly); }
    qint64 bytes = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        bytes += length;
        return length;
    }
};

void BM_WriteJapanPng(benchmark::State &run)
{
    const int magnification = int(run.range(0));
    PublicModule &state = benchdata::bundledData();
    state.nSelectTrain = benchdata::longestTrain(state);
    for (auto _ : run) {
        MapExporter exporter(state, MapView{}, {PictureExtent::Japan, magnification, true, true});
        CountingDevice device;
        const ExportResult result = WritePng(exporter, device, QStringLiteral("bench"));
        if (result.status != ExportResult::Written)
            run.SkipWithError("not written");
        run.counters["megapixels"] =
            double(exporter.size().width()) * exporter.size().height() / 1e6;
        run.counters["band_MB"] = double(exporter.bandMemory() >> 20);
        run.counters["file_MB"] = double(device.bytes) / (1 << 20);
    }
}
BENCHMARK(BM_WriteJapanPng)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // fonts for the legend, no window
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("Peak resident memory: %lld MB\n", peakResidentKilobytes() / 1024);
    return 0;
}
