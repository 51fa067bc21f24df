/*
 * Paints a capsule from one of two picture sets, chosen on each paint by selection and press. The
 * style is settled earlier, in loadPictures, which may put the filled pictures into the outline
 * slots, so paintButton never looks at it.
 */
#include "toolkit/controls/SxThreeImageButton.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/ButtonCaption.h"
#include "toolkit/controls/ThreePiecePicture.h"

SxThreeImageButton::SxThreeImageButton (const juce::String& name, const juce::String& captionText, int buttonStyle)
    : WithComponentHooks<juce::Button> (name),
      caption (captionText),
      style (buttonStyle)
{
    // Reads style, which the initialiser list has already set.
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
    // Must follow the base call, because loadPictures asks isEnabled().
    loadPictures();
}

void SxThreeImageButton::loadPictures()
{
    // The outline slots are fetched anew each time, because an earlier call may have filled them
    // with the other set; otherwise a disabled style-1 button would stay filled.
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
    // Pressing removes the mouse-over brightening, so a held button that is not selected is drawn
    // at 0.9.
    const bool fullOpacity = selected || (isMouseOverButton && ! isButtonDown);

    g.setOpacity (fullOpacity ? 1.0f : 0.9f);
    drawThreePiecePicture (g, left, middle, right, getWidth(), getHeight());
}
