#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>

// JUCE's JPEG format on the program's own libjpeg-turbo reader and writer. The writer takes its density,
// chroma sampling and extra markers from the image's properties (ImageResolutionProperties); JUCE's own
// writer sets the density before the library's defaults reset it. The reader survives damaged files, which
// JUCE's does not. Decoding and writing change nothing in the object; any thread.

class SxJPEGImageFormat : public juce::JPEGImageFormat
{
public:
    SxJPEGImageFormat() = default;

    /** The quality of the pictures written, 0 to 1; negative (the default) means 0.85. Call it before the
        object is shared: it hides JUCE's setQuality, whose value cannot be read back.
    */
    void setQuality (float newQuality) noexcept;

    juce::Image decodeImage (juce::InputStream& input) override;

    /** A baseline JPEG of the colour (alpha is dropped, colour unpremultiplied):
        - density "resX" x "resY" by getJpegDensity, unit dots per inch;
        - quality round (q x 100) clamped to 1 to 100;
        - "fullChroma" true: no chroma subsampling;
        - "markerCount" extra markers, "Marker" + i the code and "MarkerData" + i the payload, written before
          the first scan line, except an APP0 (224) payload beginning "JFIF\0" or "Adobe", which would repeat
          the header the library writes itself.
        False when the picture or a marker cannot be written.
    */
    bool writeImageToStream (const juce::Image& image, juce::OutputStream& output) override;

private:
    std::atomic<float> quality { -1.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxJPEGImageFormat)
};
