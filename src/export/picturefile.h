#pragma once

#include <QString>

#include <functional>

class MapExporter;
class QIODevice;

// Called after each band with the bands done and their number; returns false to cancel.
using ExportProgress = std::function<bool(int done, int total)>;

struct ExportResult
{
    enum Status { Written, Cancelled, Failed };
    Status status = Failed;
    QString error; // for Failed: a sentence naming the file and the reason
};

// True when the file name asks for PDF (it ends in .pdf, any case); anything else is PNG.
bool IsPdfFileName(const QString &path);

// Writes the picture to a file, PNG or PDF by its name. The file appears only when it is
// complete: it is written under a temporary name beside it and renamed at the end, so a
// cancel or a failure leaves no file, and an older file of that name stays until then.
ExportResult WritePictureFile(MapExporter &exporter, const QString &path,
                              const ExportProgress &progress = {});

// The two formats into an open device; `name` is what an error message calls the file.
ExportResult WritePng(MapExporter &exporter, QIODevice &device, const QString &name,
                      const ExportProgress &progress = {});
ExportResult WritePdf(MapExporter &exporter, QIODevice &device, const QString &name,
                      const ExportProgress &progress = {});
