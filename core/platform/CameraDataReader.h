#pragma once

#include "core/platform/DecodedRaster.h"

#include <juce_core/juce_core.h>

// Reading a picture's camera data (EXIF) with exiv2. Any thread.

/** The camera data of the picture in data: its orientation, its EXIF/TIFF resolution and the EXIF block
    handed out with the picture (orientation set to 1). tiffContainer says the bytes are a TIFF file, whose
    first directory holds the picture's own structure: such a file has camera data only when it carries tags
    beyond that directory. Damaged or absent data gives the defaults (orientation 1, no resolution, no block).
*/
CameraData readCameraData (const void* data, std::size_t size, bool tiffContainer);

/** The same for a file on disk (camera RAW files). */
CameraData readCameraDataFromFile (const juce::File& file);
