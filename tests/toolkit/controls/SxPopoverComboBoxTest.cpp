/*
 * Checks a popover list: entries are added to a box, laid out in a scroller and shown in a modal
 * bubble that points at a target component. makeBox() creates and fills the box, showPopover()
 * lays it out and opens it, and the recorder notes what the box reports. A click on an entry
 * reports its index and closes the bubble, while escape or a click outside reports a dismissal.
 * The box owns the bubble and the entries, so resetting it has to end the modal state and delete
 * them all.
 */
#include "toolkit/controls/SxPopoverComboBox.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxScroller.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace
{
    // JUCE hands back two flags, one for the component and one for its children. Only the
    // component's own flag matters here.
    bool popoverTakesClicks (const juce::Component& component)
    {
        bool self = false, children = false;
        component.getInterceptsMouseClicks (self, children);
        return self;
    }

    const juce::Colour entryText (250, 250, 250);

    struct PopoverReport
    {
        SxPopoverComboBox* box;
        int index;            // -1: popoverControlChanged
        bool bubbleWasModal;
    };

    struct PopoverReportRecorder : public SxPopoverComboBoxCallback
    {
        void popoverItemSelected (SxPopoverComboBox* box, int index) override
        {
            // The modal state has to be read during the call. After a choice the bubble is gone,
            // so the order of report and closing could not be seen later.
            reports.push_back ({ box, index, box->callOutBox != nullptr && box->callOutBox->isCurrentlyModal() });
        }

        void popoverControlChanged (SxPopoverComboBox* box) override
        {
            reports.push_back ({ box, -1, false });
        }

        std::vector<PopoverReport> reports;
    };

    // Finds the label by its type among the direct children and gives null if there is none.
    juce::Label* buttonLabelOf (juce::Component& button)
    {
        for (auto* child : button.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    }

    // Keeps the order of the children, which the layout test relies on when it pairs separator i
    // with entry i.
    juce::Array<SxImageComponent*> separatorsIn (juce::Component& content)
    {
        juce::Array<SxImageComponent*> found;

        for (auto* child : content.getChildren())
            if (auto* separator = dynamic_cast<SxImageComponent*> (child))
                found.add (separator);

        return found;
    }

    bool samePopoverPixels (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        // Comparing the sizes as well keeps a picture from matching a larger one that merely
        // agrees where they overlap.
        return a.getBounds() == b.getBounds();
    }
}

/** A box of 150 x 150 at most, opened at a target button in the application component. */
class SxPopoverComboBoxTest : public ToolkitGuiFixture
{
protected:
    void SetUp() override
    {
        ToolkitGuiFixture::SetUp();

        target = new juce::TextButton ("open");
        windowContent().addAndMakeVisible (target);
        target->setBounds (400, 250, 60, 24);
    }

    // The box goes first, while the window that holds its bubble and target is still there.
    void TearDown() override
    {
        box.reset();
        ToolkitGuiFixture::TearDown();
    }

    SxPopoverComboBox& makeBox (int entries, int verticalOnly = 1, bool withCallback = true)
    {
        // The new box is built before the assignment destroys the old one. Loops therefore reset
        // the box at the end of each pass, so two boxes never exist at once. 150 x 150 is the
        // limit for the list, not its fixed size.
        box = std::make_unique<SxPopoverComboBox> ("duplicateLayerPopoverBox", 150, 150, verticalOnly);

        if (withCallback)
            box->callback = &recorder;

        for (int i = 0; i < entries; ++i)
            box->addTextItem ("Entry " + juce::String (i), 14, entryText);

        return *box;
    }

    juce::Component& entry (int index)      { return *box->items[index]->button; }

    /** The button drawn in a state, children included (JUCE keeps its paintButton protected). */
    static juce::Image paintInState (juce::Button& button, juce::Button::ButtonState state)
    {
        // The state has to be set before painting, since the picture is taken at once.
        button.setState (state);
        return paintToImage (button);
    }

    juce::TextButton* target = nullptr;     // owned by the application component
    PopoverReportRecorder recorder;
    std::unique_ptr<SxPopoverComboBox> box;
};

TEST_F (SxPopoverComboBoxTest, ListHeightIsTheEntriesUpToTheLimit)
{
    struct Case { int entries; int listHeight; int contentHeight; bool scrolls; };

    // Each entry takes 35 pixels, 32 for the button and 3 for the gap with its separator. Three
    // entries need 105 and fit. Six need 210, so the list stops at 150 and scrolls. With no
    // entries the height is 0, yet the bubble still opens.
    for (const auto& c : { Case { 3, 105, 105, false }, Case { 6, 150, 210, true }, Case { 0, 0, 0, false } })
    {
        SCOPED_TRACE (c.entries);
        makeBox (c.entries).showPopover (target);

        ASSERT_NE (nullptr, box->callOutBox);
        EXPECT_EQ (juce::Rectangle<int> (150, c.listHeight), box->scroller->getLocalBounds());
        EXPECT_EQ (juce::Rectangle<int> (0, 0, 150, c.contentHeight), box->content->getBounds());
        EXPECT_EQ (c.scrolls, box->scroller->canScrollVertically());
        EXPECT_EQ (&box->callOutBox->getContent(), box->scroller);
        EXPECT_TRUE (box->callOutBox->isCurrentlyModal());

        // Destroying the box while its bubble is open also has to end the modal state, or it would
        // carry over into the next pass.
        box.reset();
        EXPECT_EQ (0, juce::Component::getNumCurrentlyModalComponents());
    }
}

TEST_F (SxPopoverComboBoxTest, EntriesSitInAVerticalScrollerWithASeparatorUnderEach)
{
    // The height is set before showPopover(), which places the entries.
    makeBox (4).setItemHeight (40);
    box->showPopover (target);

    auto* scroller = box->scroller;
    EXPECT_EQ (juce::String ("SxPopoverComponentScroller"), scroller->getName());
    EXPECT_EQ (juce::String ("SxLayoutComponentScrollerInsideComponent"), box->content->getName());
    EXPECT_EQ (box->content, scroller->getViewedComponent());
    EXPECT_TRUE (scroller->isVerticalScrollBarShown());
    EXPECT_FALSE (scroller->isHorizontalScrollBarShown());
    EXPECT_EQ (10, scroller->getScrollBarThickness());
    EXPECT_FALSE (scroller->horizontal);

    const auto separators = separatorsIn (*box->content);
    ASSERT_EQ (4, separators.size());

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        auto& button = entry (i);
        // 40 pixels for the entry and 3 for the gap, so entry 2 starts at y 86.
        const int y = i * 43;

        EXPECT_EQ (juce::String (i), button.getName());
        EXPECT_EQ (box->content, button.getParentComponent());
        EXPECT_EQ (juce::Rectangle<int> (0, y, 150, 40), button.getBounds());

        auto* label = buttonLabelOf (button);
        ASSERT_NE (nullptr, label);
        EXPECT_EQ ("popovercomboBoxLabel" + juce::String (i), label->getName());
        EXPECT_EQ ("Entry " + juce::String (i), label->getText());
        EXPECT_EQ (button.getLocalBounds(), label->getBounds());
        EXPECT_FLOAT_EQ (14.0f, label->getFont().getHeight());
        EXPECT_EQ (entryText, label->findColour (juce::Label::textColourId));
        EXPECT_EQ (juce::Justification (juce::Justification::centred), label->getJustificationType());

        // The line is one pixel high in the middle of the 3 pixel gap: entry 0 ends at 40, the
        // line lies at 41 and entry 1 starts at 43. An inset of 3 on both sides leaves 144 of the
        // 150 pixels.
        EXPECT_EQ (juce::Rectangle<int> (3, y + 41, 144, 1), separators[i]->getBounds());
        // Separators must not catch the mouse, so a press that lands on one is not taken by it.
        EXPECT_FALSE (popoverTakesClicks (*separators[i]));
    }
}

TEST_F (SxPopoverComboBoxTest, DraggingOnTheEntriesScrollsTheListWithoutChoosing)
{
    showOnDesktop();
    // Ten entries are 350 pixels high against a limit of 150, so there are 200 pixels to scroll.
    makeBox (10).showPopover (target);
    ASSERT_EQ (0, box->scroller->getViewPositionY());

    pressAt (entry (2), { 75.0f, 20.0f });
    // Six steps of 10 carry the pointer from y 20 up to y -40. The release there has to end a
    // scroll and not count as a click, so nothing is reported and the bubble stays open.
    for (int step = 1; step <= 6; ++step)
        dragTo (entry (2), { 75.0f, 20.0f - 10.0f * (float) step });
    releaseAt (entry (2), { 75.0f, -40.0f });

    EXPECT_GT (box->scroller->getViewPositionY(), 20);
    EXPECT_TRUE (recorder.reports.empty());
    EXPECT_NE (nullptr, box->callOutBox);
}

TEST_F (SxPopoverComboBoxTest, AClickReportsTheEntryWhileTheBubbleIsUpThenClosesIt)
{
    showOnDesktop();
    makeBox (3).showPopover (target);
    pumpFor (20);

    clickAt (entry (1), { 75.0f, 16.0f });

    ASSERT_EQ (1u, recorder.reports.size());
    EXPECT_EQ (box.get(), recorder.reports[0].box);
    EXPECT_EQ (1, recorder.reports[0].index);
    EXPECT_TRUE (recorder.reports[0].bubbleWasModal) << "told before the bubble closes";
    // After a choice the bubble is deleted and the pointer cleared. A dismissed bubble is only
    // hidden and stays with the box.
    EXPECT_EQ (nullptr, box->callOutBox);
    EXPECT_EQ (0, juce::Component::getNumCurrentlyModalComponents());
    EXPECT_TRUE (services().alertSoundAllowed);
}

TEST_F (SxPopoverComboBoxTest, WithoutACallbackAClickStillClosesTheBubble)
{
    showOnDesktop();
    // The box has nobody to tell here, so the click must get past the missing callback and still
    // close the bubble.
    makeBox (3, 1, false).showPopover (target);
    pumpFor (20);

    clickAt (entry (0), { 75.0f, 16.0f });

    EXPECT_EQ (nullptr, box->callOutBox);
    EXPECT_EQ (0, juce::Component::getNumCurrentlyModalComponents());
}

TEST_F (SxPopoverComboBoxTest, EscapeOrAClickOutsideCloseItWithoutAChoice)
{
    showOnDesktop();

    for (const bool escape : { true, false })
    {
        SCOPED_TRACE (escape ? "escape" : "click outside");
        // The recorder outlives the box made in each pass, so the report from the escape pass has
        // to be dropped before the next one.
        recorder.reports.clear();
        makeBox (3).showPopover (target);
        pumpFor (20);

        if (escape)
            EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
        else
            clickAt (windowContent(), { 900.0f, 600.0f });

        ASSERT_EQ (1u, recorder.reports.size());
        // -1 is the recorder's mark for popoverControlChanged, so both ways of closing arrive as a
        // dismissal and never as a chosen entry.
        EXPECT_EQ (-1, recorder.reports[0].index);
        EXPECT_EQ (box.get(), recorder.reports[0].box);
        ASSERT_NE (nullptr, box->callOutBox) << "the dismissed bubble stays with the box";
        EXPECT_FALSE (box->callOutBox->isVisible());
        EXPECT_EQ (0, juce::Component::getNumCurrentlyModalComponents());

        box.reset();
    }
}

TEST_F (SxPopoverComboBoxTest, VerticalOnlyKeepsTheBubbleAboveOrBelowItsTarget)
{
    // A target as tall as the window leaves no room above or below: a free bubble goes to its left.
    target->setBounds (960, 10, 40, 640);

    for (const int verticalOnly : { 1, 0 })
    {
        SCOPED_TRACE (verticalOnly);
        makeBox (3, verticalOnly).showPopover (target);

        // The arrow points at the middle of the side the bubble took.
        const auto area = box->callOutBox->getTargetArea().toFloat();
        const auto tip = box->callOutBox->getTargetPoint();
        // Above or below, the tip sits at the middle of the target's top or bottom edge. Beside
        // it, the tip sits at the middle of the left or right edge. The two exclude each other,
        // because the tip's y can't be on an edge and at the centre of a target 640 pixels high.
        // In the content's coordinates the centre is x 980, y 330.
        const bool aboveOrBelow = tip.x == area.getCentreX() && (tip.y == area.getY() || tip.y == area.getBottom());
        const bool beside = tip.y == area.getCentreY() && (tip.x == area.getX() || tip.x == area.getRight());
        EXPECT_EQ (verticalOnly == 1, aboveOrBelow) << tip.toString();
        EXPECT_EQ (verticalOnly == 0, beside) << tip.toString();

        box.reset();
    }
}

TEST_F (SxPopoverComboBoxTest, TheTargetIsFoundInTheWindowsCoordinates)
{
    // The extra parent makes the target's own position, 20, 30, differ from its place in the
    // content, 120, 110. A box that used the target's bounds unconverted would point at the wrong
    // spot.
    auto* holder = new juce::Component();
    windowContent().addAndMakeVisible (holder);
    holder->setBounds (100, 80, 300, 300);
    holder->addAndMakeVisible (target);
    target->setBounds (20, 30, 60, 24);

    makeBox (3).showPopover (target);

    auto& window = *windowContent().getTopLevelComponent();
    EXPECT_EQ (&window, box->callOutBox->getParentComponent());
    EXPECT_EQ (window.getLocalArea (holder, target->getBounds()), box->callOutBox->getTargetArea());
    // The bubble tells the box about being closed through this pointer.
    EXPECT_EQ (box.get(), box->callOutBox->closeCallback);
    EXPECT_FALSE (box->callOutBox->documentPassthrough);
    EXPECT_FLOAT_EQ (1.0f, box->callOutBox->boxAlpha);

    // The order matters: the box closes its bubble first, then the target goes back to the content
    // that owns it, and only then is the holder deleted. Deleting a juce::Component detaches its
    // children without deleting them, so a target left inside would have no owner.
    box.reset();
    windowContent().addAndMakeVisible (target);
    delete holder;
}

TEST_F (SxPopoverComboBoxTest, SharedTextDisablesEveryEntryThatCarriesIt)
{
    makeBox (0);
    box->addTextItem ("Same", 14, entryText);
    box->addTextItem ("Other", 14, entryText);
    box->addTextItem ("Same", 14, entryText);

    // The text is the key, so both entries named "Same" change and "Other" does not.
    box->setItemEnabled ("Same", false);
    EXPECT_FALSE (entry (0).isEnabled());
    EXPECT_TRUE (entry (1).isEnabled());
    EXPECT_FALSE (entry (2).isEnabled());

    box->setItemEnabled ("same", true);
    EXPECT_FALSE (entry (0).isEnabled()) << "only the exact text";
}

TEST_F (SxPopoverComboBoxTest, ANoDisableEntryPaintsTheSameWhenDisabled)
{
    makeBox (0);
    box->addTextItemNoDisable ("Header", 14, entryText);
    box->addTextItem ("Plain", 14, entryText);

    // Entry 0 must look the same in both states. Entry 1 is the counter-check: it has to differ,
    // which proves that the comparison would notice the dimming.
    for (int i = 0; i < 2; ++i)
    {
        // The box is never shown here, so no layout gives the entry a size and the test has to set
        // one before painting.
        entry (i).setSize (150, 32);
        entry (i).setEnabled (true);
        const auto enabled = paintToImage (entry (i));
        entry (i).setEnabled (false);
        EXPECT_EQ (i == 0, samePopoverPixels (enabled, paintToImage (entry (i)))) << i;
    }
}

TEST_F (SxPopoverComboBoxTest, AnImageEntryShowsItsPictureDimmedUntilHoveredWithA14PixelLabel)
{
    makeBox (0);
    juce::Image picture (juce::Image::ARGB, 40, 20, false);
    picture.clear (picture.getBounds(), juce::Colours::red);
    box->addImageItem ("Snow", picture);

    auto& button = *box->items[0]->button;
    button.setSize (150, 32);
    // Hides the text, so that the pixels read below come from the picture alone.
    buttonLabelOf (button)->setVisible (false);

    // 0.9 of 255 is 229.5, so the tolerance has to accept 229 as well as 230.
    EXPECT_NEAR (0.9f * 255.0f, paintInState (button, juce::Button::buttonNormal).getPixelAt (2, 2).getAlpha(), 1.5f);
    EXPECT_EQ (255, paintInState (button, juce::Button::buttonOver).getPixelAt (2, 2).getAlpha());
    EXPECT_EQ (255, paintInState (button, juce::Button::buttonDown).getPixelAt (147, 30).getAlpha()) << "stretched over the button";

    auto* label = buttonLabelOf (button);
    EXPECT_EQ (juce::String ("Snow"), label->getText());
    EXPECT_FLOAT_EQ (14.0f, label->getFont().getHeight());
    EXPECT_EQ (entryText, label->findColour (juce::Label::textColourId));
}

TEST_F (SxPopoverComboBoxTest, TextEntriesLightUpGreyOnlyUnderThePointer)
{
    makeBox (1);
    auto& button = *box->items[0]->button;
    button.setSize (150, 32);
    buttonLabelOf (button)->setVisible (false);

    // With the label hidden, an alpha of 0 shows that the entry draws no background at rest. Under
    // the pointer and when pressed it is the same grey, read once at the centre and once near a
    // corner.
    EXPECT_EQ (0, paintInState (button, juce::Button::buttonNormal).getPixelAt (75, 16).getAlpha());
    EXPECT_EQ (juce::Colour (129, 129, 129), paintInState (button, juce::Button::buttonOver).getPixelAt (75, 16));
    EXPECT_EQ (juce::Colour (129, 129, 129), paintInState (button, juce::Button::buttonDown).getPixelAt (140, 28));
}

TEST_F (SxPopoverComboBoxTest, AnIndexOutsideTheEntriesGivesEmptyText)
{
    makeBox (2);

    EXPECT_EQ (juce::String ("Entry 1"), box->getItemText (1));
    // With two entries the valid indices are 0 and 1. 2 is the first one past the end, and -1 lies
    // below the start.
    EXPECT_EQ (juce::String(), box->getItemText (2));
    EXPECT_EQ (juce::String(), box->getItemText (-1));
}

TEST_F (SxPopoverComboBoxTest, DestroyingTheBoxWhileOpenEndsTheModalState)
{
    makeBox (4).showPopover (target);
    // A SafePointer turns null when its component is deleted, so the test can tell a deleted
    // bubble from a hidden one.
    juce::Component::SafePointer<juce::Component> bubble (box->callOutBox);
    ASSERT_EQ (1, juce::Component::getNumCurrentlyModalComponents());

    box.reset();

    EXPECT_EQ (nullptr, bubble.getComponent());
    EXPECT_EQ (0, juce::Component::getNumCurrentlyModalComponents());
    EXPECT_TRUE (services().alertSoundAllowed);
    EXPECT_TRUE (recorder.reports.empty()) << "closing on purpose reports nothing";
}

TEST_F (SxPopoverComboBoxTest, ShowingAgainReplacesTheBubbleAndItsSeparators)
{
    makeBox (3).showPopover (target);
    juce::Component::SafePointer<juce::Component> first (box->callOutBox);

    box->showPopover (target);

    EXPECT_EQ (nullptr, first.getComponent());
    ASSERT_NE (nullptr, box->callOutBox);
    // Three and not six: the second call has to clear the separators of the first before it adds
    // its own. There is also just one modal bubble left.
    EXPECT_EQ (3, separatorsIn (*box->content).size());
    EXPECT_EQ (1, juce::Component::getNumCurrentlyModalComponents());
}

TEST_F (SxPopoverComboBoxTest, ABoxNeverShownDeletesItsEntries)
{
    makeBox (3);
    // Nothing was opened here, so deleting the entries can't depend on a bubble having been shown.
    // The box has to do it by itself.
    juce::Component::SafePointer<juce::Component> button (&entry (0));

    box.reset();
    EXPECT_EQ (nullptr, button.getComponent());
}
