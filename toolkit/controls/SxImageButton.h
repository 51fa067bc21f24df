#pragma once

#include "framework/juce-additions/ComponentHooks.h"
#include "toolkit/base/SxCallbacks.h"

//==============================================================================
/**
    The base of the toolkit's picture buttons: a JUCE image button that takes part in a panel's update pass
    (its update does nothing). Message thread.

    No pictures are set here; subclasses and owners call setImages. JUCE keeps the options, opacities and
    overlays of its image button private, so setImages is declared again here and keeps a copy of them for
    subclasses that draw or hit-test the picture themselves. Call it through this class (or a subclass):
    a call through juce::ImageButton skips the copy. Clicks reach the button's listeners as usual.
*/
class SxImageButton : public WithComponentHooks<juce::ImageButton>,
                      public SxUpdateComponent
{
public:
    explicit SxImageButton (const juce::String& componentName = {});
    ~SxImageButton() override;

    /** juce::ImageButton::setImages, with the options, the three looks and the alpha threshold kept here. */
    void setImages (bool resizeButtonNowToFitThisImage, bool rescaleImagesWhenButtonSizeChanges,
                    bool preserveImageProportions,
                    const juce::Image& normalImage, float imageOpacityWhenNormal, juce::Colour overlayColourWhenNormal,
                    const juce::Image& overImage, float imageOpacityWhenOver, juce::Colour overlayColourWhenOver,
                    const juce::Image& downImage, float imageOpacityWhenDown, juce::Colour overlayColourWhenDown,
                    float hitTestAlphaThreshold = 0.0f);

    /** Names of the pictures shown, kept for subclasses and owners; empty after construction. */
    juce::String imageName, alternateImageName;

    /** The model value a subclass binds the button to; not owned, null after construction. */
    void* modelValue = nullptr;

protected:
    /** One state's look as given to setImages. */
    struct ImageLook
    {
        float opacity = 1.0f;
        juce::Colour overlay;
    };

    /** The down look when down, else the over look when over, else the normal look. */
    const ImageLook& getImageLook (bool over, bool down) const noexcept;

    /** The last setImages' options; before the first call, the values the subclass set up. */
    bool rescalesImages = true;
    bool preservesImageProportions = true;

    /** The last setImages' hit-test threshold as an alpha level, 0 to 255 (0: no alpha test). */
    juce::uint8 hitTestAlphaLevel = 0;

    /** False: JUCE's image button gets threshold 0 and never tests alpha itself (for subclasses that draw the
        picture where JUCE's own image bounds do not say).
    */
    bool juceTestsAlpha = true;

private:
    ImageLook normalLook, overLook, downLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxImageButton)
};
