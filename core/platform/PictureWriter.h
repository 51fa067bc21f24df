#pragma once

#include "core/image/SxExportBitmap.h"

#include <juce_core/juce_core.h>

#include "core/platform/AtomicFileWrite.h"

// Writing the finished picture as a file that keeps the photo's resolution and camera data. One call does
// the whole write and leaves no state behind: it runs on any thread, two at once included.

/** The formats a picture is saved in. */
enum class SavedPictureFormat
{
    jpeg,
    jpeg2000,
    png,
    tiff
};

/** Writes picture (straight colour) as a file of the format at target, replacing any file there only once
    the new one is complete (replaceFileAtomically).
    - quality (0 to 1) is used by JPEG (getJpegLibraryQuality, FormatEncoders.h) and JPEG 2000 (1 is lossless; below that
      the compression ratio is 2 + 48 x (1 - quality)); PNG and TIFF are lossless.
    - dpiX and dpiY (dots per inch; 72 where not above 0) go into the format's own resolution fields and the
      camera data.
    - exif is the opened picture's camera data in its TIFF form, or empty; makeSavedCameraData says what of
      it is written. Without it only the resolution is written (for JPEG 2000, which has no resolution of its
      own here, as a block holding just that).
    - JPEG writes the colour only: the caller flattens a picture with transparency first.
    Answers ok, or a failure with a message for the user; a failed write leaves an existing file untouched.
*/
juce::Result writePictureFile (const SxExportBitmap& picture, SavedPictureFormat format, float quality,
                               double dpiX, double dpiY, const juce::MemoryBlock& exif, const juce::File& target,
                               const AtomicWriteFault* fault = nullptr);
