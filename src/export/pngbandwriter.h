#pragma once

#include <QString>

class QImage;
class QIODevice;

// Writes a PNG picture row by row into a device, so that a picture far larger than memory is
// never held whole: the caller hands it bands of rows, top to bottom. 8-bit RGB, no alpha.
class PngBandWriter
{
public:
    explicit PngBandWriter(QIODevice &device);
    ~PngBandWriter();
    PngBandWriter(const PngBandWriter &) = delete;
    PngBandWriter &operator=(const PngBandWriter &) = delete;

    // Starts a picture of the given size. False on failure, with errorString() set.
    bool begin(int width, int height);

    // Writes the rows of a band (a 32-bit RGB image as wide as the picture). False on failure;
    // the writer is then of no further use.
    bool writeRows(const QImage &band);

    // Ends the picture once every row is written.
    bool finish();

    QString errorString() const { return m_error; }

private:
    struct Png;

    // Records the reason and leaves the writer of no further use; returns false.
    bool fail(const QString &reason);

    QIODevice &m_device;
    Png *m_png = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_rowsWritten = 0;
    bool m_failed = false;
    QString m_error;
};
