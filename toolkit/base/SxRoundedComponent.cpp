/*
 * Turns the component's size into three paths and a shadow image, then paints from those alone.
 * rebuildOutline does the geometry at each resize, and paint only reads the results. The drawing
 * order is fixed as shadow, body, bottom bar, title strip, white line, because the later ones lie
 * over the earlier ones.
 */
#include "toolkit/base/SxRoundedComponent.h"

#include "framework/juce-additions/PathAdditions.h"

namespace
{
    constexpr float cornerSize = 10.0f;
    constexpr float titleStripHeight = 25.0f;

    juce::Colour grey (juce::uint8 level)   { return juce::Colour (level, level, level); }
}

SxRoundedComponent::SxRoundedComponent (const juce::String& componentName, bool titleStrip_,
                                        bool squareBottomCorners_, int shadowStyle_, bool bottomBar_,
                                        float size)
    : SxComponent (componentName),
      storedSize ((int) size),
      hasTitleStrip (titleStrip_),
      squareBottomCorners (squareBottomCorners_),
      hasBottomBar (bottomBar_),
      shadowStyle (shadowStyle_)
{
    juce::ignoreUnused (storedSize);
    // A new component has no size yet, so the three paths stay empty until the first resize.
    // Called from a constructor, this virtual method runs in this class's version even if a
    // subclass overrides it.
    rebuildOutline();
}

SxRoundedComponent::~SxRoundedComponent()
{
    deleteAllChildren();
}

void SxRoundedComponent::resized()
{
    rebuildOutline();
}

void SxRoundedComponent::rebuildOutline()
{
    repaint();
    outline.clear();
    titleStrip.clear();
    bottomBar.clear();

    const auto w = getWidth();
    const auto h = getHeight();
    const auto body = getLocalBounds().toFloat().reduced (shadowStyle == 0 ? 2.0f : 30.0f);

    // A body squeezed to nothing leaves every path empty rather than holding a degenerate outline.
    if (! body.isEmpty())
    {
        if (squareBottomCorners)
            addTopRoundedRectangle (outline, body, cornerSize);
        else
            outline.addRoundedRectangle (body, cornerSize);

        addTopRoundedRectangle (titleStrip, body.withHeight (titleStripHeight), cornerSize);
    }

    // At 300 by 200 the bar covers x 25 to 275 and y 140 to 170. With shadow style 1 the body
    // covers x 30 to 270 and also ends at 170, so the clip in paint trims 5 px off each end.
    const auto bar = juce::Rectangle<int> (25, h - 30 - bottomBarHeight, w - 50, bottomBarHeight);

    if (! bar.isEmpty())
        bottomBar.addRectangle (bar);

    if (shadowStyle == 1 && w >= 1 && h >= 1 && shadowImage.isNull())
    {
        shadowImage = juce::Image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (shadowImage);
        juce::DropShadow (juce::Colours::black, 25, {}).drawForPath (g, outline);
    }
}

void SxRoundedComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (shadowStyle == 1 && shadowImage.isValid())
        g.drawImage (shadowImage, 0, 0, w, h, 0, 0, shadowImage.getWidth(), shadowImage.getHeight());

    g.setColour (grey (53));
    g.fillPath (outline);

    if (hasBottomBar)
    {
        // The clip stays on the outline for the rest of the paint.
        g.reduceClipRegion (outline);
        g.setColour (grey (61));
        g.fillPath (bottomBar);
        g.reduceClipRegion (0, 0, w, h);
    }

    if (hasTitleStrip)
    {
        g.setColour (grey (77));
        g.fillPath (titleStrip);
    }

    // The line is centred on the outline, 1.5 px to each side; with a bottom bar the clip lets
    // only the inner half show.
    g.setColour (juce::Colour ((juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 204));
    g.strokePath (outline, juce::PathStrokeType (strokeThickness, juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::butt));
}
