/*
 * Keeps a row of tab buttons with one selected and passes selections on to the linked controller.
 * Buttons are added first, then layoutTabButtons builds the row and selects the first tab. From
 * then on a click runs through buttonClicked into setSelectedTab, which swaps the pictures, tells
 * the owner and repaints the highlight.
 */
#include "toolkit/controls/SxTabSegmentController.h"

#include "toolkit/controls/SxColorSelector.h"
#include "toolkit/controls/SxMainTabController.h"
#include "toolkit/controls/SxTabSegmentButton.h"
#include "toolkit/controls/SxTabTextAnimationComponent.h"

SxTabSegmentController::SxTabSegmentController() = default;

SxTabSegmentController::~SxTabSegmentController()
{
    // A deleted JUCE component leaves its parent, so the row is already empty when
    // deleteAllChildren reaches it.
    for (auto* button : tabButtons)
        delete button;

    tabButtons.clear();
    deleteAllChildren();
}

void SxTabSegmentController::addTabButton (SxTabSegmentButton* button)
{
    if (button == nullptr)
        return;

    button->addListener (this);
    // buttonClicked reads this name back as the tab's index, so it must not be changed while the
    // strip holds the button.
    button->setName (juce::String (tabButtons.size()));
    button->heldByStrip = true;
    tabButtons.add (button);
}

void SxTabSegmentController::setSelectedTab (int index, bool notifyOwner, bool storeInModel)
{
    if (! juce::isPositiveAndBelow (index, tabButtons.size()))
        return;

    if (selectedButton != nullptr)
    {
        // The previous button gets its look and clicks back before the new one is set, so
        // selecting the same tab again still ends in the selected state.
        selectedButton->showPictures (selectedButton->normalImage, 1.0f, selectedButton->normalImage,
                                      selectedButton->downImage);
        selectedButton->setInterceptsMouseClicks (true, true);
    }

    selectedButton = tabButtons[index];
    selectedButton->showPictures (selectedButton->selectedImage, 1.0f, selectedButton->selectedImage,
                                  selectedButton->selectedImage);
    selectedButton->setInterceptsMouseClicks (false, false);

    if (notifyOwner && owner != nullptr)
        owner->setCurrentTabIndex (index, storeInModel);

    repaint();
}

void SxTabSegmentController::buttonClicked (juce::Button* button)
{
    if (owner == nullptr || button == selectedButton)
        return;

    const auto index = button->getName().getIntValue();

    // The bubble runs on its own and deletes itself once it has faded out.
    auto* caption = new SxTabTextAnimationComponent();
    // The text comes before the placing, because the bubble's width is measured from it.
    caption->setMessageText (static_cast<SxTabSegmentButton*> (button)->title);
    caption->showMessageAbove (button, -5);
    caption->showMessage (300);

    setSelectedTab (index, true, true);
}

void SxTabSegmentController::removeAllTabButtons()
{
    for (auto* button : tabButtons)
        delete button;

    tabButtons.clear();
    // Both setSelectedTab and paint use this pointer, so it must not outlive the buttons. Clearing
    // the row as well lets layoutTabButtons build a new one.
    selectedButton = nullptr;

    if (buttonRow != nullptr)
    {
        buttonRow->removeAllChildren();
        delete buttonRow;
        buttonRow = nullptr;
    }
}

bool SxTabSegmentController::showsRow() const
{
    return ! (hideSingleTab && tabButtons.size() < 2);
}

void SxTabSegmentController::layoutTabButtons()
{
    // An existing row is never extended, so the buttons have to be added before this call.
    if (tabButtons.isEmpty() || buttonRow != nullptr)
        return;

    const auto pictureWidth = tabButtons.getFirst()->selectedImage.getWidth();
    // Pictures are twice the drawn size: three tabs with pictures 48 px wide and a spacing of 14
    // give 3 * (24 + 14) = 114.
    const auto rowWidth = tabButtons.size() * (pictureWidth / 2 + spacing);

    buttonRow = new SxComponent();
    addAndMakeVisible (buttonRow);

    if (centred)
        setLayoutExpression (*buttonRow, juce::String::formatted ("(parent.width / 2) - (%d), 0, left + %d, top + parent.height",
                                                                  rowWidth / 2, rowWidth));
    else
        setLayoutExpression (*buttonRow, juce::String::formatted ("0, 0, left + %d, top + parent.height", rowWidth));

    // Half a gap goes before the first button: with buttons 24 px wide and a spacing of 14, they
    // start at 7, 45 and 83.
    auto x = spacing / 2;

    for (auto* button : tabButtons)
    {
        buttonRow->addAndMakeVisible (button);
        button->setTopLeftPosition (x, (int) ((buttonRow->getHeight() - button->getHeight()) * 0.5));
        x += button->getWidth() + spacing;
    }

    if (selectedButton == nullptr)
        selectedButton = tabButtons.getFirst();

    buttonRow->setVisible (showsRow());
    setSelectedTab (0, true, false);
}

void SxTabSegmentController::paint (juce::Graphics& g)
{
    g.fillAll (sxPixelToColour (backgroundColour));

    if (selectedButton == nullptr || buttonRow == nullptr || ! showsRow())
        return;

    g.setColour (sxPixelToColour (highlightColour));
    // The button's position is relative to the row, so the row's own is added. A button at 45 in a
    // row at 100, with a spacing of 14, gives a highlight starting at 138.
    g.fillRect (selectedButton->getX() + buttonRow->getX() - spacing / 2, 0,
                selectedButton->getWidth() + spacing, buttonRow->getHeight());
}
