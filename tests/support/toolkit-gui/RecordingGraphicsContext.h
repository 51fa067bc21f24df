// A software renderer that also logs what it is asked to draw: fills (rectangles and path bounds), lines,
// glyphs with their font, images, each with the fill colour in force (opacity included). Tests read the
// log where anti-aliasing makes pixel probes unreliable; the image is drawn as usual. Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class RecordingGraphicsContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    enum class Kind { fill, line, glyph, image };

    struct Entry
    {
        Kind kind;
        juce::Rectangle<float> bounds;    // fill: the area (path bounds); glyph: origin in x, y; image: drawn area
        juce::Line<float> line;           // lines only
        juce::Colour colour;              // the fill colour, its alpha the current opacity
        float fontHeight = 0.0f;          // glyphs only
        juce::String typefaceName;        // glyphs only: the name the font asks for ("<Sans-Serif>" by default)
        juce::Image image;                // images only: the picture drawn (the same pixel data the caller passed)
        bool isGradient = false;
    };

    using Entries = std::vector<Entry>;

    /** The image a drawing call drew into, with the log of what it asked for. */
    struct Recording
    {
        juce::Image image;
        Entries entries;

        /** The entries of one kind, in drawing order. */
        Entries ofKind (Kind kind) const;
    };

    /** Runs draw on a transparent ARGB image of that size and records it. */
    static Recording record (int width, int height, const std::function<void (juce::Graphics&)>& draw);

    explicit RecordingGraphicsContext (const juce::Image& target);

    void fillRect (const juce::Rectangle<int>&, bool replaceExistingContents) override;
    void fillRect (const juce::Rectangle<float>&) override;
    void fillRectList (const juce::RectangleList<float>&) override;
    void fillPath (const juce::Path&, const juce::AffineTransform&) override;
    void drawImage (const juce::Image&, const juce::AffineTransform&) override;
    void drawLine (const juce::Line<float>&) override;
    void drawGlyph (int glyphNumber, const juce::AffineTransform&) override;

    Entries entries;

    /** The entries of one kind, in drawing order. */
    Entries ofKind (Kind kind) const;

private:
    Entry& log (Kind kind, juce::Rectangle<float> bounds);
};
