/*
 * Paints a chevron in a 41-pixel column and the button text beside it, both faded by one alpha
 * that is chosen in the order disabled, pressed, hovered, normal.
 */
#include "panels/presets/PresetGroupButton.h"

#include "resources/pictures/InterfacePictures.h"

PresetGroupButton::PresetGroupButton()
    : juce::Button ("presetGroupButton")
{
    setComponentID ("presetGroupButton");
}

void PresetGroupButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float alpha = ! isEnabled() ? 0.4f : (down ? 0.5f : (highlighted ? 0.75f : 1.0f));
    g.setOpacity (alpha);
    g.drawImage (InterfacePictures::get ("preset_chevron_down"), juce::Rectangle<float> (0.0f, 0.0f, 41.0f, (float) getHeight()),
                 juce::RectanglePlacement::centred);

    // setColour replaces the opacity set above, so alpha is multiplied in again for the text.
    g.setColour (textColour.withMultipliedAlpha (alpha));
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    // A 100-pixel button leaves 58 for the text; jmax stops a negative width below 42.
    g.drawFittedText (getButtonText(), juce::Rectangle<int> (38, 0, juce::jmax (0, getWidth() - 42), getHeight()),
                      juce::Justification::centredLeft, 1, 0.8f);
}
