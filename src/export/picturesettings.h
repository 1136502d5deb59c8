#pragma once

#include "mapexporter.h"

class ProfileFile;

// The choices of the last picture saved, kept in the settings file's section "SavePicture":
// Extent (0 the view, 1 the whole of Japan, 2 the pick), Magnification (1, 2, 4 or 8), Legend
// and ScaleBar (1 on, 0 off). A missing or unreadable value gives its default: the view at
// magnification 1 with the legend and the scale bar.
PictureRequest LoadPictureRequest(const ProfileFile &file);

// Writes the four keys; false when the settings file could not be written.
bool SavePictureRequest(ProfileFile &file, const PictureRequest &request);
