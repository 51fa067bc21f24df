#pragma once

#include "core/canvas/SxGeometry.h"
#include "core/image/SxSmartPtr.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>

class SxPropertySet;

//==============================================================================
/**
    A one-byte-a-pixel mask (0 nothing, 255 full), rows packed top to bottom, always owning its bytes.
    Shared by reference count (see SxSmartPtr).

    Thread: any, one thread at a time (no lock).
*/
class SxImageAlphaByte : public SxSmartPtr
{
public:
    /** width x height zero bytes. Negative sizes count as 0. */
    SxImageAlphaByte (int width, int height);
    ~SxImageAlphaByte() override;

    /** width * height. */
    size_t getNumBytes() const noexcept;

    /** Sets every byte from the truncated left to right and top to bottom, both ends included; nothing when
        right < left or bottom < top. Callers pass a rectangle inside the mask; a part outside it is not
        written.
    */
    void fillRect (const SxRect& rect, std::uint8_t value) noexcept;

    /** As SxImageRgbaBytes::saveToPropertySet, one byte a pixel. */
    bool saveToPropertySet (SxPropertySet& set, const juce::String& keyPrefix, bool raw) const override;

    /** As SxImageRgbaBytes::loadFromPropertySet, one byte a pixel; a new mask owned by the caller, or null. */
    static SxImageAlphaByte* loadFromPropertySet (const SxPropertySet& set, const juce::String& keyPrefix, bool raw);

    /** A JUCE ARGB image of the mask's size in which each byte v becomes the opaque grey (v, v, v); a null
        image when a side is 0. (SxImageAlphaByteBridge.cpp)
    */
    juce::Image createJuceImage() const;

    std::uint8_t* pixels = nullptr;  // width * height bytes, or null for an empty mask
    int width = 0;
    int height = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxImageAlphaByte)
};
