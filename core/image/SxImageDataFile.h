#pragma once

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;

// Writing a picture's raw file into the application's data folder. Any thread, while no other thread
// changes the picture's pixels.

/** SxImageRgbaBytes::writeToDataFile (which waits for the disk). With waitForDisk off the file is complete
    for every reader on this system when this returns, but the disk is not waited for (no fsync): for a file
    that serves one session only, such as the raw copy the crop cuts from.
*/
bool writeImageDataFile (const SxImageRgbaBytes& image, const juce::String& fileName, bool waitForDisk);
