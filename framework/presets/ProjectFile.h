#pragma once

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/AtomicFileWrite.h"
#include "core/propertyset/SxPropertySet.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

//==============================================================================
/**
    A project: the whole layer stack, the colour history and the opened picture in one "VER3" preset
    container, so that work can be put away and taken up again. Besides the stack's own keys the set holds
    "ORIG_IMAGE" (the opened picture in its compressed property-set form, key "ORIG_IMAGE_data") and the
    picture's resolution as "doc_WidthDPI" and "doc_HeightDPI".

    The reader also takes "VER2" and the older project form (an int32, the set's XML text ended by a NUL
    byte, then the opened picture as an image stream). A project is outside bytes: it is read only whole,
    under one read's pixel budget, and anything that is not a complete project (a short file, a bad header,
    a cut stream, a missing or broken picture) is refused with a reason, so the caller changes nothing.

    Pure; any thread.
*/
namespace ProjectFile
{
    /** The key prefix of the opened picture and the resolution keys. */
    extern const char* const originalImageKey;
    extern const char* const widthDpiKey;
    extern const char* const heightDpiKey;

    /** Resolution read from a project without one. */
    constexpr int defaultDpi = 72;

    struct PictureReleaser
    {
        void operator() (SxImageRgbaBytes* picture) const noexcept     { if (picture != nullptr) picture->release(); }
    };

    using OwnedPicture = std::unique_ptr<SxImageRgbaBytes, PictureReleaser>;

    /** What a project holds once read. */
    struct Contents
    {
        /** The stack's and the colour history's keys, and the document keys. */
        SxPropertySet settings;

        /** The opened picture, owned. */
        OwnedPicture original;

        int dpiX = defaultDpi, dpiY = defaultDpi;
    };

    /** Adds the opened picture and its resolution to settings (the stack and colour history already in it)
        and writes the "VER3" file through replaceFileAtomically: the target is replaced only by a complete
        file. Fails, with the target untouched, when the picture cannot be stored or the file not written.
    */
    juce::Result write (const juce::File& target, SxPropertySet& settings, const SxImageRgbaBytes& original,
                        int dpiX, int dpiY, const juce::Image& thumbnail, bool compress,
                        const AtomicWriteFault* fault = nullptr);

    /** Reads a project in any of its three forms. On failure contents is left empty and the result says
        why.
    */
    juce::Result read (const juce::File& file, Contents& contents);

    /** The same for bytes already in memory. */
    juce::Result read (const void* data, size_t size, Contents& contents);
}
