#pragma once

// Photo-like pictures and files for the benchmarks that read or open pictures. Any thread.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** Smooth colour with fine grain, about what a photo costs to decode: rows of RGB (channels 3) or RGBA
    (channels 4) samples, the same for the same size.
*/
std::vector<std::uint8_t> makePhotoSamples (int width, int height, int channels);

/** Writes such a photo as a JPEG of quality 90 into the file and returns the file. Camera data (EXIF in
    TIFF form, as makeCameraData gives) goes into an APP1 segment as a camera writes it.
*/
juce::File writeJpegPhoto (const juce::File& file, int width, int height, const juce::MemoryBlock& cameraData = {});

/** A small camera-data block (EXIF in TIFF form: make, model, date, exposure), as a photo carries. */
juce::MemoryBlock makeCameraData();

/** The processor time (user and system, in milliseconds) of the child processes this process has waited
    for so far: what a peer program run through juce::ChildProcess cost, without its start-up's wall time.
*/
double waitedChildrenProcessorMilliseconds();
