#include "toolkit/controls/SxThreeImageButton.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/ButtonCaption.h"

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
}

SxThreeImageButton::SxThreeImageButton (const juce::String& name, const juce::String& captionText, int buttonStyle)
    : WithComponentHooks<juce::Button> (name),
      caption (captionText),
      style (buttonStyle)
{
    loadPictures();
    captionLabel = addButtonCaption (*this, name, caption);
    repaint();
}

SxThreeImageButton::~SxThreeImageButton()
{
    deleteAllChildren();
}

SxLabel* SxThreeImageButton::getLabel()
{
    return captionLabel;
}

void SxThreeImageButton::setEnabled (bool shouldBeEnabled)
{
    WithComponentHooks<juce::Button>::setEnabled (shouldBeEnabled);
    loadPictures();
}

void SxThreeImageButton::loadPictures()
{
    outlineLeft = InterfacePictures::get ("capsule_outline_left");
    outlineMiddle = InterfacePictures::get ("capsule_outline_middle");
    outlineRight = InterfacePictures::get ("capsule_outline_right");
    filledLeft = InterfacePictures::get ("capsule_filled_left");
    filledMiddle = InterfacePictures::get ("capsule_filled_middle");
    filledRight = InterfacePictures::get ("capsule_filled_right");

    if (style == 1 && isEnabled())
    {
        outlineLeft = filledLeft;
        outlineMiddle = filledMiddle;
        outlineRight = filledRight;
    }
}

void SxThreeImageButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    const bool filled = selected || isButtonDown;
    const auto& left = filled ? filledLeft : outlineLeft;
    const auto& middle = filled ? filledMiddle : outlineMiddle;
    const auto& right = filled ? filledRight : outlineRight;
    const bool fullOpacity = selected || (isMouseOverButton && ! isButtonDown);

    const auto w = getWidth();
    const auto h = getHeight();
    const auto leftWidth = left.getWidth() / 2;
    const auto rightWidth = right.getWidth() / 2;

    const auto draw = [&g, h] (const juce::Image& image, int x, int width)
    {
        if (image.isValid() && width > 0 && h > 0)
            g.drawImage (image, x, 0, width, h, 0, 0, image.getWidth(), image.getHeight());
    };

    g.setOpacity (fullOpacity ? 1.0f : 0.9f);
    draw (left, 0, leftWidth);
    drawStretchedMiddle (g, middle, leftWidth, w - 12, h);   // the caps of the embedded capsule are 6 px each
    draw (right, w - rightWidth, rightWidth);
}
