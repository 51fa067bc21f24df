/*
 * Stores the options, looks and threshold given to setImages, but not the pictures, then passes
 * the call on to JUCE's image button. Drawing code picks the stored look for a state with
 * getImageLook. Each setImages call replaces the whole copy.
 */
#include "toolkit/controls/SxImageButton.h"

SxImageButton::SxImageButton (const juce::String& componentName)
    : WithComponentHooks<juce::ImageButton> (componentName)
{
}

SxImageButton::~SxImageButton()
{
    // A child its owner deleted earlier has already left the child list, so it is not deleted
    // twice.
    deleteAllChildren();
}

void SxImageButton::setImages (bool resizeButtonNowToFitThisImage, bool rescaleImagesWhenButtonSizeChanges,
                               bool preserveImageProportions,
                               const juce::Image& normalImage, float imageOpacityWhenNormal,
                               juce::Colour overlayColourWhenNormal,
                               const juce::Image& overImage, float imageOpacityWhenOver,
                               juce::Colour overlayColourWhenOver,
                               const juce::Image& downImage, float imageOpacityWhenDown,
                               juce::Colour overlayColourWhenDown,
                               float hitTestAlphaThreshold)
{
    rescalesImages = rescaleImagesWhenButtonSizeChanges;
    preservesImageProportions = preserveImageProportions;
    normalLook = { imageOpacityWhenNormal, overlayColourWhenNormal };
    overLook = { imageOpacityWhenOver, overlayColourWhenOver };
    downLook = { imageOpacityWhenDown, overlayColourWhenDown };
    // Clamped to fit a byte: 0.25 gives 63.75, kept as 64, and 1.5 is held at 255.
    hitTestAlphaLevel = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (255.0f * hitTestAlphaThreshold));

    // Runs after the copy is stored, since it can resize the button and so call a subclass's
    // resized.
    juce::ImageButton::setImages (resizeButtonNowToFitThisImage, rescaleImagesWhenButtonSizeChanges,
                                  preserveImageProportions,
                                  normalImage, imageOpacityWhenNormal, overlayColourWhenNormal,
                                  overImage, imageOpacityWhenOver, overlayColourWhenOver,
                                  downImage, imageOpacityWhenDown, overlayColourWhenDown,
                                  juceTestsAlpha ? hitTestAlphaThreshold : 0.0f);
}

const SxImageButton::ImageLook& SxImageButton::getImageLook (bool over, bool down) const noexcept
{
    // Down wins when both flags are set, as during a press.
    return down ? downLook : (over ? overLook : normalLook);
}
