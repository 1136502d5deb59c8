#include "picturefile.h"

#include "mapexporter.h"
#include "pngbandwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

ExportResult failed(const QString &name, const QString &reason)
{
    return {ExportResult::Failed, QStringLiteral("ファイル %1 に書き込めませんでした。\n%2")
                                      .arg(QDir::toNativeSeparators(name), reason)};
}

// The PDF page shows the picture at 96 pixels an inch, or finer where that would make a side
// longer than the 200 inches many readers accept.
constexpr int kPdfResolution = 96;
constexpr double kPdfLongestSideInches = 190;

} // namespace

bool IsPdfFileName(const QString &path)
{
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

ExportResult WritePng(MapExporter &exporter, QIODevice &device, const QString &name,
                      const ExportProgress &progress)
{
    if (!exporter.refusal().isEmpty())
        return {ExportResult::Failed, exporter.refusal()};
    PngBandWriter writer(device);
    if (!writer.begin(exporter.size().width(), exporter.size().height()))
        return failed(name, writer.errorString());
    const int total = exporter.bandCount();
    int done = 0;
    bool writeFailed = false;
    const bool complete = exporter.render([&](const QImage &band, int) {
        if (!writer.writeRows(band)) {
            writeFailed = true;
            return false;
        }
        ++done;
        return !progress || progress(done, total);
    });
    if (writeFailed)
        return failed(name, writer.errorString());
    if (!complete)
        return {ExportResult::Cancelled, {}};
    if (!writer.finish())
        return failed(name, writer.errorString());
    return {ExportResult::Written, {}};
}

ExportResult WritePdf(MapExporter &exporter, QIODevice &device, const QString &name,
                      const ExportProgress &progress)
{
    if (!exporter.refusal().isEmpty())
        return {ExportResult::Failed, exporter.refusal()};
    const QSize size = exporter.size();
    const int longest = std::max(size.width(), size.height());
    const int resolution =
        std::max(kPdfResolution, int(std::ceil(longest / kPdfLongestSideInches)));
    QPdfWriter writer(&device);
    writer.setResolution(resolution);
    writer.setPageSize(
        QPageSize(QSizeF(size.width() * 72.0 / resolution, size.height() * 72.0 / resolution),
                  QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(QStringLiteral("Quelbrin"));
    QPainter painter;
    if (!painter.begin(&writer))
        return failed(name, device.errorString());
    // Lossless: the map's one-pixel lines and borders would blur under JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // The page may have come out a little smaller than the picture in device pixels.
    const double fit = std::min(1.0, std::min(double(writer.width()) / size.width(),
                                              double(writer.height()) / size.height()));
    painter.scale(fit, fit);
    const int total = exporter.bandCount();
    int done = 0;
    const bool complete = exporter.render(
        [&](const QImage &band, int top) {
            // The target given in full: the PDF engine would otherwise size the image by its
            // own resolution, not the page's.
            painter.drawImage(QRectF(0, top, band.width(), band.height()), band);
            ++done;
            return !progress || progress(done, total);
        },
        false);
    if (complete)
        exporter.drawOverlays(painter);
    painter.end();
    if (!complete)
        return {ExportResult::Cancelled, {}};
    return {ExportResult::Written, {}};
}

ExportResult WritePictureFile(MapExporter &exporter, const QString &path,
                              const ExportProgress &progress)
{
    if (!exporter.refusal().isEmpty())
        return {ExportResult::Failed, exporter.refusal()};
    const auto write = [&](QIODevice &device) {
        return IsPdfFileName(path) ? WritePdf(exporter, device, path, progress)
                                   : WritePng(exporter, device, path, progress);
    };
    // A pipe or a device (a FIFO, /dev/stdout) is written through: the finished file that
    // replaces a regular one would take its place, and nothing could be taken back anyway.
    if (const QFileInfo info(path); info.exists() && !info.isFile() && !info.isDir()) {
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return failed(path, device.errorString());
        return write(device);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(path, file.errorString());
    const ExportResult result = write(file);
    if (result.status != ExportResult::Written) {
        file.cancelWriting();
        return result;
    }
    if (!file.commit())
        return failed(path, file.errorString());
    return result;
}
