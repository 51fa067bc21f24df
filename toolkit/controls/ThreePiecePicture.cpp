#include "toolkit/controls/ThreePiecePicture.h"

namespace
{
    /** Draws the middle piece stretched over (x, 0, width, height). JUCE fades a stretched picture's outer
        source column into transparency, which would show as a seam at each cap; the middle piece is the same
        in every column, so it is drawn one stretched column wider on each side and clipped to its area.
    */
    void drawStretchedMiddle (juce::Graphics& g, const juce::Image& image, int x, int width, int height)
    {
        if (image.isNull() || width <= 0 || height <= 0)
            return;

        const auto overhang = (width + image.getWidth() - 1) / image.getWidth();

        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (x, 0, width, height);
        g.drawImage (image, x - overhang, 0, width + 2 * overhang, height, 0, 0, image.getWidth(), image.getHeight());
    }

    void drawWhole (juce::Graphics& g, const juce::Image& image, int x, int width, int height)
    {
        if (image.isValid() && width > 0 && height > 0)
            g.drawImage (image, x, 0, width, height, 0, 0, image.getWidth(), image.getHeight());
    }
}

void drawThreePiecePicture (juce::Graphics& g, const juce::Image& left, const juce::Image& middle,
                            const juce::Image& right, int width, int height)
{
    const auto leftWidth = left.getWidth() / 2;
    const auto rightWidth = right.getWidth() / 2;

    drawWhole (g, left, 0, leftWidth, height);
    drawStretchedMiddle (g, middle, leftWidth, width - 12, height);
    drawWhole (g, right, width - rightWidth, rightWidth, height);
}
