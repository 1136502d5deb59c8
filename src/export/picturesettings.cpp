/*
 * Loads and saves the last picture's choices as integers in the settings file's "SavePicture"
 * section. Load reads all four keys from one snapshot and maps each to a valid choice. Save writes
 * the same four keys with the same numbering, so a saved request loads back unchanged.
 */
#include "picturesettings.h"

#include "profilefile.h"

namespace {

const QString kSection = QStringLiteral("SavePicture");
const QString kExtent = QStringLiteral("Extent");
const QString kMagnification = QStringLiteral("Magnification");
const QString kLegend = QStringLiteral("Legend");
const QString kScaleBar = QStringLiteral("ScaleBar");

} // namespace

PictureRequest LoadPictureRequest(const ProfileFile &file)
{
    // A single snapshot gives all four values from the same reading of the file.
    const ProfileFile::Snapshot snapshot = file.load();
    PictureRequest request;
    switch (snapshot.readInt(kSection, kExtent, 0)) {
    case 1:
        request.extent = PictureExtent::Japan;
        break;
    case 2:
        request.extent = PictureExtent::Pick;
        break;
    // 0 and any number besides 1 and 2 mean the view.
    default:
        request.extent = PictureExtent::View;
    }
    const qint64 magnification = snapshot.readInt(kSection, kMagnification, 1);
    // A value that is not a magnification falls back to 1; for example, 3 loads as 1.
    request.magnification = IsMagnification(magnification) ? int(magnification) : 1;
    // Any non-zero number counts as on.
    request.legend = snapshot.readInt(kSection, kLegend, 1) != 0;
    request.scaleBar = snapshot.readInt(kSection, kScaleBar, 1) != 0;
    return request;
}

bool SavePictureRequest(ProfileFile &file, const PictureRequest &request)
{
    // The same numbering that LoadPictureRequest reads back.
    const int extent = request.extent == PictureExtent::Japan  ? 1
                       : request.extent == PictureExtent::Pick ? 2
                                                               : 0;
    return file.writeStrings(kSection, {{kExtent, QString::number(extent)},
                                        {kMagnification, QString::number(request.magnification)},
                                        {kLegend, QString::number(request.legend ? 1 : 0)},
                                        {kScaleBar, QString::number(request.scaleBar ? 1 : 0)}});
}
