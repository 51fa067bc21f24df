#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The camera data (EXIF) written into saved pictures, built and embedded with exiv2 (no XMP, no global
// state beyond its muted log). Any thread.

/** The block to write into a picture saved at width x height pixels and dpiX x dpiY dots per inch, made from
    the opened picture's block (TIFF form, as the picture reader hands it out): the camera tags of the first
    directory and the Exif, interoperability, GPS and maker-note directories are kept; the structure of the
    original file (sizes, strips, compression, embedded profile, sub-images) and the IFD1 thumbnail, which
    shows the unedited photo, are dropped; Orientation becomes 1, X/YResolution and ResolutionUnit inch the
    saved resolution, PixelX/YDimension the saved size.
    When the result exceeds maxBytes the maker notes are dropped; when it still does, or the source block is
    empty or cannot be read, the result is empty.
*/
juce::MemoryBlock makeSavedCameraData (const juce::MemoryBlock& source, double dpiX, double dpiY,
                                       int width, int height, std::size_t maxBytes);

/** A block holding only the resolution (X/YResolution, ResolutionUnit inch): for formats that carry their
    resolution nowhere else.
*/
juce::MemoryBlock makeResolutionCameraData (double dpiX, double dpiY);

/** Writes the block into the picture file held in file (TIFF or JPEG 2000), adding its tags to those the
    file's own structure already holds. False, with file unchanged, when exiv2 cannot.
*/
bool embedCameraData (juce::MemoryBlock& file, const juce::MemoryBlock& exif);
