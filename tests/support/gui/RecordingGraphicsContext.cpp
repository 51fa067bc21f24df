/*
 * Draws like JUCE's software renderer while keeping a list of the drawing calls it receives. Each
 * override appends its entries first and then passes the call on, so the target image still gets
 * its pixels and the list follows drawing order. Bounds are in the coordinates the caller passed,
 * before the context's own origin, transform and clip are applied.
 */
#include "tests/support/gui/RecordingGraphicsContext.h"

RecordingGraphicsContext::RecordingGraphicsContext (const juce::Image& target)
    : juce::LowLevelGraphicsSoftwareRenderer (target)
{
}

// Copies the fill that is current at the time of the call, so later colour changes leave the entry
// alone. Check isGradient before reading colour, since a gradient's colours are not stored here.
RecordingGraphicsContext::Entry RecordingGraphicsContext::makeEntry (Kind kind) const
{
    Entry entry;
    entry.kind = kind;
    entry.colour = stack->fillType.colour;
    entry.isGradient = stack->fillType.isGradient();
    return entry;
}

void RecordingGraphicsContext::fillRect (const juce::Rectangle<int>& r, bool replaceExistingContents)
{
    auto entry = makeEntry (Kind::fill);
    entry.bounds = r.toFloat();
    entries.push_back (entry);
    juce::LowLevelGraphicsSoftwareRenderer::fillRect (r, replaceExistingContents);
}

void RecordingGraphicsContext::fillRect (const juce::Rectangle<float>& r)
{
    auto entry = makeEntry (Kind::fill);
    entry.bounds = r;
    entries.push_back (entry);
    juce::LowLevelGraphicsSoftwareRenderer::fillRect (r);
}

void RecordingGraphicsContext::fillRectList (const juce::RectangleList<float>& list)
{
    // One entry per rectangle: a list of three adds three fills, and an empty list adds none.
    for (auto& r : list)
    {
        auto entry = makeEntry (Kind::fill);
        entry.bounds = r;
        entries.push_back (entry);
    }

    juce::LowLevelGraphicsSoftwareRenderer::fillRectList (list);
}

void RecordingGraphicsContext::fillPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    auto entry = makeEntry (Kind::fill);
    // The box around the transformed path, not its outline, so different shapes can give equal
    // bounds.
    entry.bounds = path.getBoundsTransformed (transform);
    entries.push_back (entry);
    juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, transform);
}

void RecordingGraphicsContext::drawImage (const juce::Image& image, const juce::AffineTransform& transform)
{
    auto entry = makeEntry (Kind::image);
    // A 100 x 50 image scaled by 2 and moved to (10, 20) is recorded as 10, 20, 200, 100.
    entry.bounds = image.getBounds().toFloat().transformedBy (transform);
    entries.push_back (entry);
    juce::LowLevelGraphicsSoftwareRenderer::drawImage (image, transform);
}

void RecordingGraphicsContext::drawLine (const juce::Line<float>& line)
{
    auto entry = makeEntry (Kind::line);
    entry.line = line;
    entries.push_back (entry);
    juce::LowLevelGraphicsSoftwareRenderer::drawLine (line);
}

void RecordingGraphicsContext::drawGlyph (int glyphNumber, const juce::AffineTransform& transform)
{
    auto entry = makeEntry (Kind::glyph);
    // The glyph's origin on the baseline with no size, so tests should compare positions and not
    // look for overlaps.
    entry.bounds = { transform.getTranslationX(), transform.getTranslationY(), 0.0f, 0.0f };
    entry.fontHeight = stack->font.getHeight();
    entry.typefaceName = stack->font.getTypefaceName();
    entries.push_back (entry);
    juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
}

std::vector<RecordingGraphicsContext::Entry> RecordingGraphicsContext::ofKind (Kind kind) const
{
    std::vector<Entry> result;

    for (auto& entry : entries)
        if (entry.kind == kind)
            result.push_back (entry);

    return result;
}
