/*
 * Assembles the hover view once, in the constructor, from the button's path, picture and label
 * text; the button itself is not kept. The file's description is read first, because its presence
 * decides both the size and where the picture goes. The children are plain heap objects that the
 * destructor deletes.
 */
#include "panels/presets/PresetImageButtonHoverOverComponent.h"

#include "framework/presets/PresetContainerFile.h"
#include "panels/presets/PresetImageListButton.h"
#include "toolkit/base/SxLabel.h"

namespace
{
    /** True for a ".pre" or ".prel" file that starts with "VER2" or "VER3": only those carry a description. */
    bool isBinaryPreset (const juce::File& file)
    {
        const auto extension = file.getFileExtension().toLowerCase();

        // The extension is tested first, so other files are never opened.
        if (extension != ".pre" && extension != ".prel")
            return false;

        char magic[4] = {};
        juce::FileInputStream in (file);
        // A file shorter than four bytes fails the read count and is treated as not binary.
        return in.openedOk() && in.read (magic, 4) == 4
            && (juce::String (magic, 4) == "VER2" || juce::String (magic, 4) == "VER3");
    }

    /** The button's picture, stretched to fit its place. */
    class HoverPicture : public juce::Component
    {
    public:
        explicit HoverPicture (juce::Image picture) : image (std::move (picture))  { setInterceptsMouseClicks (false, false); }

        void paint (juce::Graphics& g) override
        {
            if (image.isValid())
                g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        }

    private:
        juce::Image image;
    };
}

PresetImageButtonHoverOverComponent::PresetImageButtonHoverOverComponent (const juce::String& componentName,
                                                                          PresetImageListButton* button)
{
    setName (componentName);
    colour = makeSxPixel (255, 52, 52, 52);
    setInterceptsMouseClicks (false, false);

    // A null button gives an empty path, which has no extension and so fails isBinaryPreset.
    const juce::File file (button != nullptr ? button->path : juce::String());

    if (isBinaryPreset (file))
        description = PresetContainerFile::readPresetDescription (file);

    const bool withDescription = description.isNotEmpty();
    // With a description the picture ends at 24 + 300 = 324 and the text runs from 326 to 380,
    // leaving 4 pixels at the bottom.
    setSize (300, withDescription ? 384 : 300);

    auto* picture = new HoverPicture (button != nullptr ? button->picture : juce::Image());
    addAndMakeVisible (picture);

    if (withDescription)
        picture->setBounds (0, 24, 300, 300);
    else
        setLayoutExpression (*picture, "0, 22, parent.width, parent.height");

    auto* title = new SxLabel ("presetHoverOverLabel", button != nullptr && button->nameLabel != nullptr
                                                          ? button->nameLabel->getText() : juce::String());
    title->setFont (juce::Font (17.0f));
    title->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    title->setJustificationType (juce::Justification::centredTop);
    title->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (title);
    // Centres a 250-pixel title: at width 300 its left edge is 150 - 125 = 25.
    title->setBounds ("(parent.width / 2) - (250 / 2), 3, left + 250, top + 45");

    if (withDescription)
    {
        auto* text = new SxLabel ("presetDescription", description);
        text->setFont (juce::Font (14.0f));
        text->setColour (juce::Label::textColourId, juce::Colour (236, 236, 236));
        text->setJustificationType (juce::Justification::centred);
        text->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (text);
        text->setBounds (12, 326, 276, 54);
    }
}

PresetImageButtonHoverOverComponent::~PresetImageButtonHoverOverComponent()
{
    // No other member owns the picture and labels, so they are freed here.
    deleteAllChildren();
}
