/*
 * Runs drawing code against a software renderer that logs calls as it draws, so a test can check
 * both the pixels and the calls behind them. The record function does the whole round: it makes
 * the image, runs the callback and hands back image and entries together. The overrides share log,
 * which stores the common fields, and then forward to the base class; the constructor serves tests
 * that supply their own image.
 */
#include "tests/support/toolkit-gui/RecordingGraphicsContext.h"

namespace
{
    // Returns copies in drawing order, or an empty list when nothing matches. Shared by the live
    // context and a finished Recording.
    RecordingGraphicsContext::Entries select (const RecordingGraphicsContext::Entries& entries,
                                              RecordingGraphicsContext::Kind kind)
    {
        RecordingGraphicsContext::Entries result;

        for (auto& entry : entries)
            if (entry.kind == kind)
                result.push_back (entry);

        return result;
    }
}

RecordingGraphicsContext::Entries RecordingGraphicsContext::Recording::ofKind (Kind kind) const
{
    return select (entries, kind);
}

RecordingGraphicsContext::Recording RecordingGraphicsContext::record (int width, int height,
                                                                      const std::function<void (juce::Graphics&)>& draw)
{
    // The image starts out transparent, so any pixel with alpha was drawn by the callback.
    Recording result { juce::Image (juce::Image::ARGB, width, height, true), {} };
    RecordingGraphicsContext context (result.image);

    {
        // The inner scope ends the Graphics object before the entries are collected and the
        // context goes away.
        juce::Graphics g (context);
        draw (g);
    }

    // The context dies with this function, so its entries are copied into the result.
    result.entries = context.entries;
    return result;
}

RecordingGraphicsContext::RecordingGraphicsContext (const juce::Image& target)
    : juce::LowLevelGraphicsSoftwareRenderer (target)
{
}

RecordingGraphicsContext::Entries RecordingGraphicsContext::ofKind (Kind kind) const
{
    return select (entries, kind);
}

// The reference lets a caller add fields that belong to one kind of call. Use it at once, since
// logging another entry may move the stored ones.
RecordingGraphicsContext::Entry& RecordingGraphicsContext::log (Kind kind, juce::Rectangle<float> bounds)
{
    Entry entry;
    entry.kind = kind;
    entry.bounds = bounds;
    entry.colour = stack->fillType.colour;
    entry.isGradient = stack->fillType.isGradient();
    entries.push_back (entry);
    return entries.back();
}

void RecordingGraphicsContext::fillRect (const juce::Rectangle<int>& r, bool replaceExistingContents)
{
    log (Kind::fill, r.toFloat());
    juce::LowLevelGraphicsSoftwareRenderer::fillRect (r, replaceExistingContents);
}

void RecordingGraphicsContext::fillRect (const juce::Rectangle<float>& r)
{
    log (Kind::fill, r);
    juce::LowLevelGraphicsSoftwareRenderer::fillRect (r);
}

void RecordingGraphicsContext::fillRectList (const juce::RectangleList<float>& list)
{
    for (auto& r : list)
        log (Kind::fill, r);

    juce::LowLevelGraphicsSoftwareRenderer::fillRectList (list);
}

void RecordingGraphicsContext::fillPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    // Records the box around the transformed path, so a 10 x 10 shape scaled by 3 gives 30 x 30.
    log (Kind::fill, path.getBoundsTransformed (transform));
    juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, transform);
}

void RecordingGraphicsContext::drawImage (const juce::Image& image, const juce::AffineTransform& transform)
{
    // A juce::Image is a shared handle, so the entry keeps the pixels alive and also shows later
    // changes to them.
    log (Kind::image, image.getBounds().toFloat().transformedBy (transform)).image = image;
    juce::LowLevelGraphicsSoftwareRenderer::drawImage (image, transform);
}

void RecordingGraphicsContext::drawLine (const juce::Line<float>& line)
{
    // Lines leave bounds empty; their end points are in the line field.
    log (Kind::line, {}).line = line;
    juce::LowLevelGraphicsSoftwareRenderer::drawLine (line);
}

void RecordingGraphicsContext::drawGlyph (int glyphNumber, const juce::AffineTransform& transform)
{
    auto& entry = log (Kind::glyph, { transform.getTranslationX(), transform.getTranslationY(), 0.0f, 0.0f });
    // The height of the font itself; any scaling in the glyph's transform is not included.
    entry.fontHeight = stack->font.getHeight();
    entry.typefaceName = stack->font.getTypefaceName();
    juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
}
