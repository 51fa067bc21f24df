// A host's image file (".QuilImg.dat") made by hand, as an exchange-file host's plug-in writes it, with
// every stated length open to a lie. Header only: tests, the fuzz seeds and the host test program use it.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

struct HostImageFileBuilder
{
    juce::String categoryName { "Glow" };
    juce::MemoryBlock actionData;

    // The host record in file order.
    std::int32_t lastPlane = 2, firstPlane = 0;
    std::int32_t left = 0, top = 0, right = 1, bottom = 1;
    std::int32_t imageMode = 3, rowBytes = 3;
    std::int32_t maskFlag = 0;
    std::int32_t maskLeft = 0, maskTop = 0, maskRight = 0, maskBottom = 0, maskRowBytes = 0;

    juce::MemoryBlock profile, pixels, mask;

    // Stated lengths that differ from the bytes that follow them.
    std::optional<std::int32_t> statedNameLength, statedActionLength, statedProfileLength, statedPixelLength,
                                statedMaskLength;

    /** Sets the sides, mode, planes and row bytes of a picture; the row bytes default to width x bytes. */
    HostImageFileBuilder& picture (int width, int height, int mode, int planes, int bytesPerPixel, int padding = 0)
    {
        left = 10; top = 20; right = 10 + width; bottom = 20 + height;
        imageMode = mode;
        firstPlane = 0; lastPlane = planes - 1;
        rowBytes = width * bytesPerPixel + padding;
        return *this;
    }

    juce::MemoryBlock build() const
    {
        juce::MemoryOutputStream out;
        const auto name = categoryName.toStdString();

        out.writeInt (statedNameLength.value_or ((std::int32_t) name.size() + 1));
        out.write (name.c_str(), name.size() + 1);
        out.writeInt (statedActionLength.value_or ((std::int32_t) actionData.getSize()));
        out.write (actionData.getData(), actionData.getSize());

        for (auto v : { lastPlane, firstPlane, left, top, right, bottom, imageMode, rowBytes, maskFlag,
                        maskLeft, maskTop, maskRight, maskBottom, maskRowBytes })
            out.writeInt (v);

        out.writeInt (statedProfileLength.value_or ((std::int32_t) profile.getSize()));
        out.write (profile.getData(), profile.getSize());
        out.writeInt (statedPixelLength.value_or ((std::int32_t) pixels.getSize()));
        out.write (pixels.getData(), pixels.getSize());
        out.writeInt (statedMaskLength.value_or ((std::int32_t) mask.getSize()));
        out.write (mask.getData(), mask.getSize());
        return out.getMemoryBlock();
    }

    /** Little-endian 16-bit samples as bytes. */
    static juce::MemoryBlock samples16 (std::initializer_list<int> values)
    {
        juce::MemoryOutputStream out;
        for (auto v : values)
            out.writeShort ((short) (std::uint16_t) v);
        return out.getMemoryBlock();
    }

    static juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryOutputStream out;
        for (auto v : values)
            out.writeByte ((char) (std::uint8_t) v);
        return out.getMemoryBlock();
    }
};
