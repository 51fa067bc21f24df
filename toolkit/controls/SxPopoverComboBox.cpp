/*
 * Builds a list of buttons, shows it in a modal bubble and turns a click back into an entry index.
 * Entries are added first and stay parentless until showPopover moves them into the scroller's
 * content, which is made once and reused for later openings. Each button's name carries its index,
 * which buttonClicked reads back. The callback pointer receives both choices and dismissals, while
 * closeBubble is the shared silent way to remove a bubble, used before reopening, after a choice
 * and on destruction.
 */
#include "toolkit/controls/SxPopoverComboBox.h"

#include "core/app/AppServices.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxScroller.h"
#include "toolkit/lookandfeel/SxNoDisableButton.h"

namespace
{
    // Every entry is followed by a 3 px gap that holds its separator.
    constexpr int entryGap = 3;
    constexpr int scrollBarThickness = 10;
    constexpr int imageEntryFontHeight = 14;
    const juce::Colour imageEntryTextColour (250, 250, 250);

    /** Ends a bubble's modal state through the application component (which also re-enables the controls). */
    void endModalState (SxCallOutBox& bubble)
    {
        // False makes the test true for a bubble anywhere in the modal stack, not just the
        // foremost. A bubble that is no longer modal needs no further ending.
        if (! bubble.isCurrentlyModal (false))
            return;

        if (auto* app = getAppServices())
            app->hideModalOverlay (&bubble);
        else
            bubble.exitModalState (0);
    }
}

SxPopoverComboBox::SxPopoverComboBox (const juce::String& componentName, int width, int maxHeight, int vertical)
    : SxComponent (componentName), popoverWidth (width), maxPopoverHeight (maxHeight), verticalOnly (vertical)
{
}

SxPopoverComboBox::~SxPopoverComboBox()
{
    // The order matters: the bubble goes first, leaving the list on its own. Parentless buttons
    // are then deleted while every button pointer is still valid, because deleting the scroller
    // also deletes the buttons inside its content.
    closeBubble();

    // Buttons of a box that was never shown belong to nobody else.
    for (auto* item : items)
        if (item->button->getParentComponent() == nullptr)
            delete item->button;

    // The list lives in the bubble while it is open and on its own after; deleting it deletes its content
    // with the entry buttons and separators in it.
    if (scroller != nullptr && scroller->getParentComponent() != this)
        delete scroller;

    deleteAllChildren();
}

void SxPopoverComboBox::closeBubble()
{
    if (callOutBox == nullptr)
        return;

    // The member is cleared before the bubble is taken down, so a nested call to closeBubble finds
    // null and returns instead of deleting the same bubble twice.
    auto* bubble = std::exchange (callOutBox, nullptr);

    // A bubble deleted on purpose reports nothing.
    bubble->closeCallback = nullptr;
    bubble->closing = true;
    endModalState (*bubble);
    delete bubble;
}

//==============================================================================
void SxPopoverComboBox::setItemHeight (int newItemHeight)
{
    itemHeight = newItemHeight;
}

juce::Label* SxPopoverComboBox::addEntry (const juce::String& text, const juce::Image& picture, float normalOpacity,
                                          int fontHeight, juce::Colour textColour)
{
    // Taken before the entry is added, so it equals the entry's position: the third entry is named
    // "2", and buttonClicked reports 2.
    const auto index = items.size();
    const auto none = juce::Colours::transparentBlack;

    auto* button = new SxImageButton (juce::String (index));
    // One picture serves all three states and only its opacity changes. Text entries pass 0.0 for
    // the normal state, so their highlight is invisible until the pointer is over them; image
    // entries pass 0.9. The picture stretches to the entry's size without keeping its proportions.
    button->setImages (false, true, false, picture, normalOpacity, none, picture, 1.0f, none, picture, 1.0f, none, 0.0f);
    button->addListener (this);
    button->setEnabled (true);

    auto* label = new juce::Label ("popovercomboBoxLabel" + juce::String (index), text);
    label->setFont (juce::Font ((float) fontHeight, juce::Font::plain));
    label->setColour (juce::Label::textColourId, textColour);
    label->setJustificationType (juce::Justification::centred);
    // The label covers the whole button, so it has to let clicks through for the button to receive
    // them.
    label->setInterceptsMouseClicks (false, false);
    button->addAndMakeVisible (label);
    setLayoutExpression (*label, "0, 0, left + parent.width, top + parent.height");

    items.add (new SxPopoverComboBoxItem { text, button });
    return label;
}

void SxPopoverComboBox::addTextItem (const juce::String& text, int fontHeight, juce::Colour textColour)
{
    addEntry (text, InterfacePictures::get ("popover_entry_highlight"), 0.0f, fontHeight, textColour);
}

void SxPopoverComboBox::addTextItemNoDisable (const juce::String& text, int fontHeight, juce::Colour textColour)
{
    // The look goes on the label alone; the button keeps the one it inherits.
    addEntry (text, InterfacePictures::get ("popover_entry_highlight"), 0.0f, fontHeight, textColour)
        ->setLookAndFeel (getSxNoDisableButton());
}

void SxPopoverComboBox::addImageItem (const juce::String& text, const juce::Image& image)
{
    addEntry (text, image, 0.9f, imageEntryFontHeight, imageEntryTextColour);
}

void SxPopoverComboBox::setItemEnabled (const juce::String& text, bool shouldBeEnabled)
{
    // The loop does not stop at the first match, so entries sharing a text change together.
    for (auto* item : items)
        if (item->text == text)
            item->button->setEnabled (shouldBeEnabled);
}

juce::String SxPopoverComboBox::getItemText (int index)
{
    // The array yields null for an index out of range, negative ones included.
    if (auto* item = items[index])
        return item->text;

    return {};
}

//==============================================================================
void SxPopoverComboBox::makeScroller()
{
    scroller = new SxScroller ("SxPopoverComponentScroller");
    scroller->setInterceptsMouseClicks (true, true);
    scroller->setScrollBarsShown (true, false);
    scroller->setScrollBarThickness (scrollBarThickness);
    scroller->horizontal = false;

    content = new SxComponent ("SxLayoutComponentScrollerInsideComponent");
    // True hands the content to the scroller, which deletes it along with itself.
    scroller->setViewedComponent (content, true);

    // Drags that start on an entry scroll the list.
    content->addMouseListener (scroller, true);
}

void SxPopoverComboBox::showPopover (juce::Component* target)
{
    auto* app = getAppServices();

    // This check comes before anything is changed, so a call that cannot open leaves the current
    // bubble and separators as they are.
    if (target == nullptr || app == nullptr)
        return;

    // Showing again replaces the bubble and the separators; the entries are laid out afresh.
    closeBubble();

    for (auto* separator : separators)
        delete separator;

    separators.clear();

    const auto count = items.size();
    // With 10 entries of the default height 32, the content is (32 + 3) * 10 = 350 px high. A
    // limit of 200 makes the list 200 px high and the rest is reached by scrolling; with a limit
    // of 400 the list is 350 px.
    const auto contentHeight = (itemHeight + entryGap) * count;
    const auto listHeight = juce::jmin (contentHeight, maxPopoverHeight);

    if (scroller == nullptr)
        makeScroller();

    addAndMakeVisible (scroller);
    scroller->setBounds (0, 0, popoverWidth, listHeight);
    content->setSize (popoverWidth, contentHeight);

    const auto separatorPicture = InterfacePictures::get ("popover_separator");
    int y = 0;

    for (auto* item : items)
    {
        content->addAndMakeVisible (item->button);
        item->button->setBounds (0, y, content->getWidth(), itemHeight);

        auto* separator = new SxImageComponent();
        separator->setImage (separatorPicture, juce::RectanglePlacement::stretchToFit);
        separator->setInterceptsMouseClicks (false, false);
        content->addAndMakeVisible (separator);
        // With the default height 32, the first entry covers y 0 to 31, its separator starts at 33
        // and the next entry at 35. The picture is drawn at half its pixel height, inset 3 px on
        // both sides.
        separator->setBounds (3, y + itemHeight + 1, content->getWidth() - 6, separatorPicture.getHeight() / 2);
        separators.add (separator);

        y += itemHeight + entryGap;
    }

    auto* window = app->getOverlayHost().getTopLevelComponent();
    // These bounds are relative to the target's parent, so they are converted to the window's
    // coordinates before the bubble uses them.
    auto area = target->getBounds();

    if (auto* targetParent = target->getParentComponent())
        area = window->getLocalArea (targetParent, area);

    callOutBox = new SxCallOutBox (*scroller, area, window, verticalOnly != 0);
    // The callback and flags are set before the bubble is shown, so a dismissal can already be
    // reported.
    callOutBox->closeCallback = this;
    callOutBox->boxAlpha = 1.0f;
    callOutBox->closing = false;
    callOutBox->documentPassthrough = false;

    app->showModalOverlay (callOutBox, false);
}

//==============================================================================
void SxPopoverComboBox::buttonClicked (juce::Button* button)
{
    const auto index = button->getName().getIntValue();
    // The callback may delete this box, and the weak pointer then turns null so that no member is
    // touched afterwards.
    juce::Component::SafePointer<SxPopoverComboBox> self (this);

    // The owner hears of the choice while the list is still up.
    if (callback != nullptr)
        callback->popoverItemSelected (this, index);

    if (self != nullptr)
        closeBubble();
}

void SxPopoverComboBox::controlChanged (juce::Component*)
{
    // callOutBox is left set here; the dismissed bubble is deleted by the next closeBubble, from a
    // new showPopover or the destructor.
    if (callback != nullptr)
        callback->popoverControlChanged (this);
}
