#pragma once

#include "core/canvas/SxGeometry.h"

#include <juce_core/juce_core.h>

#include <cstdint>

class SxPropertySet;

//==============================================================================
/**
    The photo mat: one plain record describing the mounting of the card's photo (mat rings around a window,
    the cut of the outer edge, a trim, one extra, bevel, lift, caption space and an embossed frame), its
    enumeration names, the fourteen ready-made styles, and the one place that knows the record's saved
    "mat" keys.

    Thread: any; everything here is a plain value or a pure function (firstMatPaperName reads the content
    archive, which any thread may do).
*/
namespace HolidayPhotoMat
{
    /** The mat record, copied by value. Widths are fractions of the photo item's shorter side; colours are
        0xRRGGBB without alpha; a non-empty paper name cuts that mat from a paper of "Glintwood_Papers".
    */
    struct Spec
    {
        std::int32_t window = 0;
        std::int32_t edge = 0;
        std::int32_t trim = 0;
        std::int32_t extra = 0;
        float width[3] = { 0.0f, 0.0f, 0.0f };
        std::uint32_t colour[3] = { 0xF7EBD5, 0xC69E4E, 0x26543E };
        juce::String paper[3];
        std::uint32_t trimColour = 0xC69E4E;
        float bevel = 0.5f;
        float lift = 0.5f;
        float caption = 0.0f;
        float emboss = 0.0f;

        /** No mat at all: no width above 0, emboss not above 0, and window, edge and extra all 0. The trim,
            the colours, papers, bevel, lift and caption are not looked at.
        */
        bool isEmpty() const noexcept;
    };

    //==============================================================================
    /** The names the mat panel shows for each value of the four enumerated fields. */
    inline constexpr const char* windowNames[] = { "Rectangle", "Rounded", "Arch", "Oval" };
    inline constexpr const char* edgeNames[] = { "Straight", "Rounded", "Scalloped", "Postage Stamp", "Deckled", "Ticket" };
    inline constexpr const char* trimNames[] = { "None", "Foil Line", "Double Line", "Lines and Corners", "Stitching" };
    inline constexpr const char* extraNames[] = { "None", "Photo Corners", "Tape", "Paper Stack", "Clear Tape" };

    inline constexpr int numWindows = 4;
    inline constexpr int numEdges = 6;
    inline constexpr int numTrims = 5;
    inline constexpr int numExtras = 5;

    //==============================================================================
    /** A ready-made style: its name and the photo tilt in degrees the mat panel applies with it. */
    struct PresetStyle
    {
        const char* name;
        float tilt;
    };

    inline constexpr int numPresetStyles = 14;

    /** Row i names style i of makePresetSpec. */
    extern const PresetStyle presetStyles[numPresetStyles];

    /** The mat of ready-made style index (0 to 13); any other index gives the default mat. */
    Spec makePresetSpec (int index);

    /** The first item name of the papers category, without extension; empty when it has none. */
    juce::String firstMatPaperName();

    //==============================================================================
    /** A colour as lower-case hexadecimal digits without leading zeros (0 gives "0"). */
    juce::String colourToText (std::uint32_t colour);

    /** The hexadecimal digits of the text (every other character skipped), masked to 24 bits; 0 for none. */
    std::uint32_t colourFromText (const juce::String& text);

    /** A mat colour as the colour pickers show it: opaque. */
    SxPixel colourToPixel (std::uint32_t colour) noexcept;

    /** A picker's colour as a mat colour: red, green and blue; the record keeps no alpha. */
    std::uint32_t pixelToColour (SxPixel pixel) noexcept;

    //==============================================================================
    /** Writes the mat keys, in their order, into the set; nothing at all for an empty mat. */
    void saveToPropertySet (const Spec& spec, SxPropertySet& set);

    /** The mat the set stores: the default mat unless the set holds "matWindow"; with it every key is read
        (a missing number is 0, a missing text empty) and clamped into its range.
    */
    Spec loadFromPropertySet (const SxPropertySet& set);
}
