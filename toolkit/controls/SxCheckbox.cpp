/*
 * Builds a checkbox from an image button and a label, tinting both state pictures once in the
 * constructor. The button's normal picture is the only record of the state: setChecked swaps the
 * pictures, isChecked compares them, and a click goes through both before the callback hears of
 * it. The two pictures therefore have to exist before the first setChecked.
 */
#include "toolkit/controls/SxCheckbox.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxCheckboxImageButton.h"

namespace
{
    const juce::Colour turquoise (81, 196, 212);
    const juce::Colour captionColour (240, 240, 240);
    constexpr int captionFontHeight = 11;

    /** A private ARGB copy: the base pictures are shared through the picture cache and must stay as they are. */
    juce::Image argbCopy (const juce::Image& base)
    {
        // convertedToFormat hands back the same shared pixels when the picture is already ARGB, so
        // the copy has to come first.
        return base.createCopy().convertedToFormat (juce::Image::ARGB);
    }

    /** The caption starts 6 px right of the drawn box (0.65 of the height wide) and is centred on the box. */
    juce::String captionLayout()
    {
        // The integer division 11 / 2 puts 5 into the text. In a 31 px high row, x is 0.65 * 31 +
        // 6 = 26.15 and y is 14.5 - 13 = 1.5, before any rounding.
        return "parent.height * 0.65 + 6, (parent.height/2-1) - (parent.height - "
               + juce::String (captionFontHeight / 2) + ")/2 , parent.width, parent.height";
    }
}

SxCheckbox::SxCheckbox (const juce::String& componentName, const juce::String& caption,
                        SxControlChangedCallback* changeCallback)
    : SxComponent (componentName), callback (changeCallback)
{
    setBounds (0, 0, 190, 31);

    uncheckedImage = makeUncheckedImage (InterfacePictures::get ("checkbox_unchecked_base"));
    checkedImage = makeCheckedImage (InterfacePictures::get ("checkbox_checked_base"));

    button = new SxCheckboxImageButton (componentName);
    addAndMakeVisible (button);
    button->setBounds ("0,0, parent.width, parent.height");
    setChecked (false);
    button->addListener (this);

    label = new juce::Label ("SxPanelComponentTitleLabel", caption);
    label->setColour (juce::Label::textColourId, captionColour);
    label->setFont (juce::Font ((float) captionFontHeight));
    label->setJustificationType (juce::Justification::centredLeft);
    label->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
    setLayoutExpression (*label, captionLayout());

    // Above the caption, so a click on the caption reaches the button too.
    button->toFront (false);
}

SxCheckbox::~SxCheckbox()
{
    // The button and the label are raw pointers that nothing else here deletes.
    deleteAllChildren();
}

bool SxCheckbox::isChecked() const
{
    // Image equality asks whether both share the same pixel data, not whether the pixels look
    // alike.
    return button->getNormalImage() == checkedImage;
}

void SxCheckbox::setChecked (bool shouldBeChecked)
{
    // The down picture is the other state: a held button shows what a release will make of it.
    const auto& shown = shouldBeChecked ? checkedImage : uncheckedImage;
    const auto& pressed = shouldBeChecked ? uncheckedImage : checkedImage;
    const auto none = juce::Colours::transparentBlack;

    // Hover uses the same picture as normal, and the transparent overlays add no tint.
    button->setImages (false, true, true, shown, 1.0f, none, shown, 1.0f, none, pressed, 1.0f, none, 0.0f);
}

void SxCheckbox::buttonClicked (juce::Button*)
{
    setChecked (! isChecked());

    if (callback != nullptr)
        callback->controlChanged (this);
}

//==============================================================================
juce::Image SxCheckbox::makeUncheckedImage (const juce::Image& base)
{
    auto image = argbCopy (base);

    if (image.isValid())
    {
        juce::Graphics g (image);
        g.setColour (turquoise);
        // The 2 px line is centred on its path, so the 1 px inset keeps the whole stroke inside
        // the picture.
        g.drawRoundedRectangle (juce::Rectangle<float> (1.0f, 1.0f,
                                                        (float) juce::jmax (0, image.getWidth() - 2),
                                                        (float) juce::jmax (0, image.getHeight() - 2)),
                                2.0f, 2.0f);
    }

    return image;
}

juce::Image SxCheckbox::makeCheckedImage (const juce::Image& base)
{
    auto image = argbCopy (base);

    // An invalid base goes back as it is, since there are no pixels to map.
    if (! image.isValid())
        return image;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // The colour comes back with alpha divided out, so a half-transparent white pixel
            // still counts as fully bright.
            const auto colour = pixels.getPixelColour (x, y);
            const auto brightest = juce::jmax (colour.getRed(), colour.getGreen(), colour.getBlue());
            // A brightest channel of 51 or less gives 0 and plain turquoise; 153 gives 0.5, which
            // lifts red from 81 to 168; 255 gives 1, which is white.
            const auto towardsWhite = juce::jlimit (0.0f, 1.0f, ((float) brightest / 255.0f - 0.2f) / 0.8f);

            const auto lighten = [towardsWhite] (juce::uint8 channel)
            {
                return (juce::uint8) ((float) channel + (255.0f - (float) channel) * towardsWhite);
            };

            pixels.setPixelColour (x, y, juce::Colour (lighten (turquoise.getRed()), lighten (turquoise.getGreen()),
                                                       lighten (turquoise.getBlue()), colour.getAlpha()));
        }
    }

    return image;
}
