/*
 * Lays labelled picture tiles side by side and marks one as selected by swapping its pictures.
 * Tiles and label texts gather in two parallel arrays; the layout step then works out the widths,
 * puts the tiles in a fresh row and selects the first. From there a click is turned into an index
 * through the tile's name, changes the selection and goes on to the callback. The selected tile's
 * own pictures are kept aside until another selection gives them back.
 */
#include "toolkit/controls/PresetSegmentController.h"

#include "toolkit/base/ColorComponent.h"
#include "toolkit/controls/SxColorSelector.h"

namespace
{
    constexpr float labelFontHeight = 14.0f;
    constexpr int labelPadding = 32;
    constexpr int minimumLabelWidth = 190;
    constexpr int labelHeight = 23;
    constexpr float hitTestAlphaThreshold = 0.5f;
}

const juce::String PresetSegmentController::labelIdentifier ("SxTiledButtonsLabel");

PresetSegmentController::PresetSegmentController (bool shouldCentre)
    : centred (shouldCentre)
{
}

PresetSegmentController::~PresetSegmentController()
{
    // Plain image buttons keep their children: their labels go first, then the tiles, wherever they are.
    deleteLabels();

    // A deleted tile takes itself out of its parent, so deleteAllChildren below meets the row
    // without its tiles and frees nothing twice.
    for (auto* tile : buttons)
        delete tile;

    deleteAllChildren();
}

void PresetSegmentController::deleteLabels()
{
    // Deleting a label takes it out of its tile, so the search finds the next one or null, which
    // ends the loop.
    for (auto* tile : buttons)
        while (auto* label = tile->findChildWithID (labelIdentifier))
            delete label;
}

void PresetSegmentController::setTilePictures (juce::ImageButton& tile, const juce::Image& normal,
                                               const juce::Image& over, const juce::Image& down)
{
    const auto none = juce::Colours::transparentBlack;
    // Pictures stretch to the tile's size, ignoring their proportions, and do not resize the tile.
    tile.setImages (false, true, false, normal, 1.0f, none, over, 1.0f, none, down, 1.0f, none, hitTestAlphaThreshold);
}

void PresetSegmentController::setLabelColour (juce::ImageButton& tile, SxPixel colour)
{
    if (auto* label = tile.findChildWithID (labelIdentifier))
        label->setColour (juce::Label::textColourId, sxPixelToColour (colour));
}

//==============================================================================
void PresetSegmentController::addButton (const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                                         const juce::String& label)
{
    auto* tile = new juce::ImageButton ("newButton");
    setTilePictures (*tile, normal, over, down);

    buttons.add (tile);
    labels.add (label);

    // Measured from the first tile on every add, so a 300 px picture there gives 150 whatever is
    // added later. The height is also read on each add, so the controller needs its height before
    // the last one.
    defaultButtonWidth = buttons.getFirst()->getNormalImage().getWidth() / 2;
    buttonHeight = getHeight();
}

int PresetSegmentController::getButtonWidth (int index)
{
    return juce::isPositiveAndBelow (index, buttonWidths.size()) ? buttonWidths[index] : defaultButtonWidth;
}

int PresetSegmentController::getWidthOfFirstButtons (int count)
{
    int total = 0;

    // A count past the end stops at the last tile. Widths 100, 120 and 90 with count 2 give 220.
    for (int i = 0; i < juce::jmin (count, buttons.size()); ++i)
        total += getButtonWidth (i);

    return total;
}

int PresetSegmentController::getTotalButtonWidth()
{
    return getWidthOfFirstButtons (buttons.size());
}

int PresetSegmentController::getMaxButtonWidth()
{
    int widest = defaultButtonWidth;

    for (int i = 0; i < buttons.size(); ++i)
        widest = juce::jmax (widest, getButtonWidth (i));

    return widest;
}

//==============================================================================
void PresetSegmentController::layoutButtons()
{
    const juce::Font font (labelFontHeight, juce::Font::plain);

    buttonWidths.clearQuick();

    for (int i = 0; i < buttons.size(); ++i)
    {
        auto width = defaultButtonWidth;

        // A 170 px label needs 202, so a 150 px default widens to 202; a 90 px label needs 122 and
        // leaves it at 150.
        if (autoWidth)
            width = juce::jmax (width, font.getStringWidth (labels[i]) + labelPadding);

        buttonWidths.add (width);
    }

    // A second layout starts from bare tiles in a new row.
    deleteLabels();

    for (auto* tile : buttons)
        if (auto* parent = tile->getParentComponent())
            parent->removeChildComponent (tile);

    // The tiles were detached above, so they outlive the old row; on the first layout this deletes
    // null.
    delete row;

    const auto total = juce::String (getTotalButtonWidth());

    row = new ColorComponent();
    row->colour = juce::Colours::transparentBlack;
    addAndMakeVisible (row);
    row->setBounds ("0, 0, left + " + total + ", top + parent.height");

    int x = 0;

    for (int i = 0; i < buttons.size(); ++i)
    {
        auto* tile = buttons[i];
        const auto width = buttonWidths[i];

        tile->setName (juce::String (i));
        tile->setBounds (x, 0, width, buttonHeight);
        tile->addListener (this);
        row->addAndMakeVisible (tile);

        auto* label = new juce::Label (labelIdentifier, labels[i]);
        label->setComponentID (labelIdentifier);
        label->setFont (font);
        label->setColour (juce::Label::textColourId, sxPixelToColour (labelColour));
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
        // On a 120 px tile the label is still 190 px wide; centred at 60 it starts at -35 and
        // overhangs both sides equally, which keeps the text in the middle.
        label->setSize (juce::jmax (minimumLabelWidth, width), labelHeight);
        label->setCentrePosition (tile->getLocalBounds().getCentre());
        tile->addAndMakeVisible (label);

        x += width;
    }

    if (centred)
        row->setBounds ("(parent.width - " + total + ") / 2, 0, left + " + total + ", top + parent.height");

    setSelectedButton (0);
}

void PresetSegmentController::setSelectedButton (int index)
{
    if (auto* previous = std::exchange (selectedButton, nullptr))
    {
        // Must come before the new tile's pictures are saved: selecting the same tile again would
        // otherwise save its pressed picture as its normal one.
        setTilePictures (*previous, savedNormal, savedOver, savedDown);
        previous->addListener (this);
        setLabelColour (*previous, labelColour);
    }

    if (! juce::isPositiveAndBelow (index, buttons.size()))
        return;

    auto* tile = buttons[index];
    savedNormal = tile->getNormalImage();
    savedOver = tile->getOverImage();
    savedDown = tile->getDownImage();

    setTilePictures (*tile, savedDown, savedDown, savedDown);
    setLabelColour (*tile, selectedLabelColour);

    // The selected tile's clicks are not reported.
    tile->removeListener (this);
    selectedButton = tile;
}

void PresetSegmentController::buttonClicked (juce::Button* button)
{
    if (! enabled)
        return;

    const auto index = button->getName().getIntValue();
    setSelectedButton (index);

    // Told last, so the callback already sees the new selection.
    if (callback != nullptr)
        callback->presetSegmentSelected (index, this, button);
}

void PresetSegmentController::setEnabled (bool shouldBeEnabled)
{
    WithComponentHooks<juce::Component>::setEnabled (shouldBeEnabled);
    enabled = shouldBeEnabled;
}

void PresetSegmentController::paint (juce::Graphics&)
{
}
