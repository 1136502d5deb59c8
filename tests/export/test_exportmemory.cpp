// The largest picture the window offers within bounded memory: the whole of Japan at
// magnification 4, 11,200 x 12,000 pixels (537 MB as one 32-bit image), written in bands. A test
// program of its own, so that its peak memory is that of this one picture.

#include "mapexporter.h"
#include "peakmemory.h"
#include "picturefile.h"
#include "startup.h"
#include "testsupport.h"

#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using testsupport::u8;

TEST(ExportMemory, WholeJapanAtFourIsWrittenInUnderOneGigabyte)
{
    PublicModule state;
    ASSERT_TRUE(RunStartup(state, AppPathFromFolder(testsupport::sourcePath("data")),
                           [](const QString &, const QString &) {}));
    state.nSelectTrain = 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(u8("japan.png"));
    MapExporter exporter(state, MapView{}, {PictureExtent::Japan, 4, true, true});
    ASSERT_TRUE(exporter.refusal().isEmpty()) << exporter.refusal().toStdString();
    int bands = 0;
    const ExportResult result = WritePictureFile(exporter, path, [&bands](int done, int) {
        bands = done;
        return true;
    });
    ASSERT_EQ(result.status, ExportResult::Written) << result.error.toStdString();
    EXPECT_EQ(bands, exporter.bandCount());
    EXPECT_EQ(QImageReader(path).size(), QSize(11200, 12000));

    const qint64 peak = peakResidentKilobytes();
    ASSERT_GT(peak, 0);
    std::printf("Peak resident memory, whole of Japan at magnification 4: %lld MB in %d bands "
                "(at most %lld MB a band)\n",
                peak / 1024, bands, exporter.bandMemory() >> 20);
    RecordProperty("peak_resident_megabytes", int(peak / 1024));
    EXPECT_LT(peak, 1024 * 1024);
}
