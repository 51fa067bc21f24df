/*
 * Builds the preferences controls from stored settings and writes changes back as they happen. The
 * constructor reads each value with a fallback, so the panel also works without settings. The
 * check boxes and the colour row report to controlChanged, which stores the value, tells the
 * application component where needed, then saves and repaints. The two push buttons take the other
 * path, through buttonClicked, and touch no setting here.
 */
#include "toolkit/dialogs/SxPreferenceComponent.h"

#include "core/app/AppServices.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxCheckbox.h"
#include "toolkit/controls/SxLabelColorPicker.h"
#include "toolkit/controls/SxThreeImageButton.h"
#include "toolkit/dialogs/DropInDialog.h"

namespace
{
    const char* const useImageLocationKey = "useImageLocation";
    const char* const showToolTipsKey = "showToolTips";

    /** The application component's settings; null without a component or before its set-up. */
    juce::PropertiesFile* findSettings()
    {
        // Looked up again on each use instead of being kept, so no pointer to the settings can go
        // stale in the panel.
        auto* app = getAppServices();
        return app != nullptr ? app->getAppSettings() : nullptr;
    }

    bool readBool (juce::PropertiesFile* settings, const char* key, bool fallback)
    {
        return settings != nullptr ? settings->getBoolValue (key, fallback) : fallback;
    }

    /** A colour byte from the settings; values outside 0-255 (a hand-edited file) are clamped. */
    juce::uint8 readByte (juce::PropertiesFile* settings, const juce::String& key, int fallback)
    {
        const auto value = settings != nullptr ? settings->getIntValue (key, fallback) : fallback;
        // Clamping comes before the cast, which would otherwise wrap: 300 becomes 255 here, where
        // a bare cast would give 44, and -5 becomes 0.
        return (juce::uint8) juce::jlimit (0, 255, value);
    }

    // The panel holds the backing as a child and frees it in deleteAllChildren; the returned
    // pointer is for access only.
    SxColorComponent* addBacking (juce::Component& panel, SxPixel colour, const juce::String& layout)
    {
        auto* backing = new SxColorComponent();
        backing->setColour (colour);
        panel.addAndMakeVisible (backing);
        setLayoutExpression (*backing, layout);
        return backing;
    }

    SxCheckbox* addCheckbox (juce::Component& panel, SxControlChangedCallback& owner, const juce::String& name,
                             const juce::String& caption, int y, bool checked)
    {
        // The owner is handed over as the callback, so a click on the box arrives in the panel's
        // controlChanged with the box as sender.
        auto* box = new SxCheckbox (name, caption, &owner);
        box->setChecked (checked);
        panel.addAndMakeVisible (box);
        box->setBounds (25, y, 180, 15);
        return box;
    }
}

SxPreferenceComponent::SxPreferenceComponent()
{
    auto* settings = findSettings();

    // The backings are added first because later children draw in front of earlier ones. The
    // second is inset by 4 px at the left, right and bottom, so the darker one shows as a border
    // there: in a 300 x 400 panel it covers x 4 to 296 and y 0 to 396.
    addBacking (*this, makeSxPixel (255, 45, 45, 45), "0, 0, left + parent.width, top + parent.height");
    addBacking (*this, makeSxPixel (255, 65, 65, 65), "4, 0, left + parent.width - 8, top + parent.height - 4");

    auto* heading = new SxLabel ("SxPreferenceComponentLabel", "Save Info:");
    heading->setFont (juce::Font (12.0f));
    heading->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    heading->setJustificationType (juce::Justification::centredLeft);
    heading->setSize (190, 23);
    addAndMakeVisible (heading);
    setLayoutExpression (*heading, "5, 30, left + 190, top + 23");

    // One stored flag drives both location boxes, the second with the negated value, so exactly
    // one of them starts ticked.
    const auto useImageLocation = readBool (settings, useImageLocationKey, true);
    imageLocationCheckbox = addCheckbox (*this, *this, "useImageLocationCheckbox", "Use Image Location", 55, useImageLocation);
    saveLocationCheckbox = addCheckbox (*this, *this, "useSaveLocationCheckbox", "Last Saved Location", 73, ! useImageLocation);
    tooltipsCheckbox = addCheckbox (*this, *this, "showTooltips", "Show Tooltips", 100, readBool (settings, showToolTipsKey, true));

    // The parts are passed alpha first. Without stored values the colour is white with alpha 0,
    // which is fully transparent.
    backgroundColour = makeSxPixel (readByte (settings, "backgroundColor.alpha", 0),
                                    readByte (settings, "backgroundColor.red", 255),
                                    readByte (settings, "backgroundColor.green", 255),
                                    readByte (settings, "backgroundColor.blue", 255));

    // The row receives the address of backgroundColour and works on the member itself. The member
    // therefore has to outlive the row, which holds because the destructor body deletes the
    // children before the members go.
    colourRow = new SxLabelColorPicker ("backgroundColorChip", "Background Color", &backgroundColour, false, false);
    colourRow->chip->setShowAlpha (true);
    colourRow->setPositioner (nullptr);
    addAndMakeVisible (colourRow);
    colourRow->setBounds (170, 52, 120, 35);

    // The row is narrower than its right-aligned caption, which reaches out to its left over the panel's
    // free space; clipped to the row, the caption would lose its first letters.
    colourRow->setPaintingIsUnclipped (true);
    colourRow->callback = this;
    colourRow->update();

    rebuildButton = makeCaptionedPictureButton ("rebuildButton", InterfacePictures::get ("preferences_rebuild_bar"),
                                                InterfacePictures::get ("preferences_rebuild_bar_down"),
                                                "rebuildLabel", "Rebuild Default Presets");
    rebuildButton->setTooltip ("Click to rebuild the default presets, will not overwrite custom ones.");
    addAndMakeVisible (rebuildButton);
    // The size comes from the finished button and is written into the expression as numbers, so
    // different pictures need no change here. The left edge is half the panel's width minus half
    // the button's.
    setLayoutExpression (*rebuildButton, "(parent.width / 2) - (width / 2), parent.height - 72, left + "
                                             + juce::String (rebuildButton->getWidth()) + ", top + "
                                             + juce::String (rebuildButton->getHeight()));
    rebuildButton->addListener (this);

    doneButton = new SxThreeImageButton ("savePreferenceDoneButton", "Done", 0);
    // The size is set before the layout, whose centring term uses width: in a panel 300 wide, 150
    // - 46 puts the left edge at 104.
    doneButton->setSize (92, 23);
    addAndMakeVisible (doneButton);
    setLayoutExpression (*doneButton, "(parent.width / 2) - (width / 2), parent.height - 33, left + 92, top + 23");
    doneButton->addListener (this);
}

SxPreferenceComponent::~SxPreferenceComponent()
{
    // Frees the backings, heading, boxes, colour row and buttons, which the members only point to.
    deleteAllChildren();
}

void SxPreferenceComponent::buttonClicked (juce::Button* button)
{
    auto* app = getAppServices();

    if (app == nullptr || button == nullptr)
        return;

    // Buttons are told apart by component name, so the strings given in the constructor and the
    // ones here must stay equal.
    if (button->getName() == "savePreferenceDoneButton")
        app->controlChanged (button);
    else if (button->getName() == "rebuildButton")
        app->restoreStockPresets();
}

void SxPreferenceComponent::controlChanged (juce::Component* sender)
{
    auto* app = getAppServices();
    // Null whenever app is null, but it can also be null on its own, which is why the two pointers
    // are tested separately below.
    auto* settings = findSettings();

    if (sender == nullptr)
        return;

    if (sender->getName() == "showTooltips")
    {
        if (settings != nullptr)
            settings->setValue (showToolTipsKey, tooltipsCheckbox->isChecked());

        if (app != nullptr)
        {
            // The stored value is read back, so the write above has to come first.
            if (readBool (settings, showToolTipsKey, true))
                app->updateTooltipWindow();
            else
                app->closeTooltipWindow();
        }
    }
    else if (sender == imageLocationCheckbox || sender == saveLocationCheckbox)
    {
        // Exclusive: the clicked box ends ticked, even when the click unticked it.
        const bool useImageLocation = sender == imageLocationCheckbox;
        imageLocationCheckbox->setChecked (useImageLocation);
        saveLocationCheckbox->setChecked (! useImageLocation);

        if (app != nullptr)
            app->setUseImageLocation (useImageLocation);

        if (settings != nullptr)
            settings->setValue (useImageLocationKey, useImageLocation);
    }
    else if (sender->getName() == "backgroundColorChip" && settings != nullptr)
    {
        settings->setValue ("backgroundColor.red", (int) getSxPixelRed (backgroundColour));
        settings->setValue ("backgroundColor.blue", (int) getSxPixelBlue (backgroundColour));
        settings->setValue ("backgroundColor.green", (int) getSxPixelGreen (backgroundColour));
        settings->setValue ("backgroundColor.alpha", (int) getSxPixelAlpha (backgroundColour));
    }

    // Shared by all the branches, so a sender that matches none of them still gets this far.
    // saveIfNeeded touches the file only when a value has really changed.
    if (settings != nullptr)
        settings->saveIfNeeded();

    if (app != nullptr)
        app->getOverlayHost().repaint();
}
