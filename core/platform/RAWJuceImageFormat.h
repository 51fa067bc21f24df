#pragma once

#include <juce_graphics/juce_graphics.h>

// The raw "JRA" picture format: a JUCE image's pixel rows as they lie in memory behind a small header
// (little-endian):
//   'J', 'R', 'A'; int32 width; int32 height; int32 flag (0: RGB, 1: ARGB);
//   then stride x height bytes, stride = width x 3 rounded up to a multiple of 4 for RGB (blue, green,
//   red), width x 4 for ARGB (blue, green, red, alpha, premultiplied).
// Stateless: one object may serve several threads.

class RAWJuceImageFormat : public juce::ImageFileFormat
{
public:
    RAWJuceImageFormat() = default;

    juce::String getFormatName() override;

    /** True when the file's extension is "jra" (any case). */
    bool usesFileExtension (const juce::File& file) override;

    /** True when the stream starts with the bytes 'J', 'R', 'A'. */
    bool canUnderstand (juce::InputStream& input) override;

    /** The image the stream holds, or the null image when anything is wrong: the magic, a side below 1 or
        beyond the picture limits, a flag other than 0 or 1, or fewer than stride x height bytes of rows. The
        header is checked before anything is allocated.
    */
    juce::Image decodeImage (juce::InputStream& input) override;

    /** Writes the header and the rows. RGB images are written with 3-byte pixels and flag 0; every other
        image as ARGB with flag 1 (a single-channel image is converted first). False when a write fails.
    */
    bool writeImageToStream (const juce::Image& image, juce::OutputStream& output) override;

    /** The bytes of one row in the file. */
    static std::size_t getRowStride (int width, bool hasAlpha) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAWJuceImageFormat)
};
