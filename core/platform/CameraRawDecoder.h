#pragma once

#include "core/platform/PlatformPicture.h"

#include <juce_core/juce_core.h>

// Camera RAW files through libraw's thread-safe build. Any thread.

/** Develops a camera RAW file (libraw identifies the camera by content): camera white balance, sRGB output,
    8 bits, turned upright by libraw itself, with the file's camera data (orientation 1). A file libraw cannot
    open or develop gives notAPicture.
*/
PlatformPicture decodeCameraRawFile (const juce::File& file);
