/*
 * Paints a strip in three pieces from left to right, the centre getting whatever width the two
 * caps leave.
 */
#include "toolkit/base/HorizontalTileComponent.h"

namespace
{
    // Scales the whole image into a box at the top edge. A strip narrower than its caps gives the
    // centre a negative width, which is dropped here.
    void drawStretched (juce::Graphics& g, const juce::Image& image, int x, int width, int height)
    {
        if (image.isNull() || width <= 0 || height <= 0)
            return;

        g.drawImage (image, x, 0, width, height, 0, 0, image.getWidth(), image.getHeight());
    }
}

HorizontalTileComponent::HorizontalTileComponent (const juce::Image& leftCap, const juce::Image& centre,
                                                  const juce::Image& rightCap)
    : leftImage (leftCap), centreImage (centre), rightImage (rightCap)
{
}

HorizontalTileComponent::~HorizontalTileComponent()
{
    deleteAllChildren();
}

void HorizontalTileComponent::paint (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);

    const auto w = getWidth();
    const auto h = getHeight();
    const auto leftWidth = leftImage.getWidth() / 2;     // a null image is 0 wide
    const auto rightWidth = rightImage.getWidth() / 2;

    drawStretched (g, leftImage, 0, leftWidth, h);
    // Caps 20 and 30 pixels wide in a strip of 100 take 10 and 15, leaving the centre 75 from x =
    // 10.
    drawStretched (g, centreImage, leftWidth, w - leftWidth - rightWidth, h);
    drawStretched (g, rightImage, w - rightWidth, rightWidth, h);
}
