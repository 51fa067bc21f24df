// The save-and-share list on its own: where headings and entries go, what a click and Escape report, and that
// tearing down leaves a list that builds again from the top.
#include "framework/services/SxProShareController.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxScroller.h"
#include "tests/support/MessagePump.h"
#include "tests/support/gui/ChildrenOfType.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    // Stands in for the owner of the list. It keeps the ids in the order they arrive and counts
    // close requests, so a test can also see that a report did not come.
    struct ShareRecorder : public SxProShareDialogCallback
    {
        void shareMenuItemChosen (int id) override      { chosen.add (id); }
        void shareDialogClosed() override               { ++closings; }

        juce::Array<int> chosen;
        int closings = 0;
    };

    // An opaque icon made in memory. Its 8 by 8 size differs from the 28 by 28 area an entry gives
    // it, so the layout checks cannot pass by taking over the picture's own size.
    juce::Image tinyIcon()
    {
        juce::Image icon (juce::Image::ARGB, 8, 8, true);
        icon.clear (icon.getBounds(), juce::Colours::gold);
        return icon;
    }

    /** The list at the menu's width, built. */
    struct BuiltList
    {
        BuiltList()
        {
            // The widths expected in the tests follow from this 280: content 280, entry buttons
            // 240, heading dividers 260.
            list.setSize (280, 1640);
            list.buildInterface();
        }

        // Valid only while the list is built. After layoutButtons the content pointer is null and
        // this would dereference it.
        SxColorComponent& content() const   { return *list.content; }

        // Declared before the list because the list is given its address. Members are destroyed in
        // reverse order, so the recorder also outlives the list.
        ShareRecorder recorder;
        SxProShareController list { &recorder };
    };
}

TEST (SxProShareController, BuildsATransparentScrollingContentThatFillsTheList)
{
    BuiltList b;
    auto& list = b.list;

    ASSERT_NE (list.scroller, nullptr);
    EXPECT_TRUE (list.built);
    EXPECT_EQ (list.scroller->getName(), "SxProShareControllerScroller");
    EXPECT_EQ (list.scroller->getComponentID(), "scrollerComponent");
    EXPECT_EQ (list.scroller->getBounds(), list.getLocalBounds());
    EXPECT_EQ (list.scroller->getScrollBarThickness(), 10);
    EXPECT_FALSE (list.scroller->horizontal) << "drags scroll vertically";
    EXPECT_EQ (list.scroller->getViewedComponent(), list.content);
    // The two checks belong together: an opaque component promises JUCE that it fills its whole
    // area, which a colour with alpha 0 cannot do.
    EXPECT_EQ (getSxPixelAlpha (b.content().colour), 0);
    EXPECT_FALSE (b.content().isOpaque());
    EXPECT_EQ (b.content().getBounds(), juce::Rectangle<int> (0, 0, 280, 13)) << "y 8 + 5";
}

TEST (SxProShareController, HeadingsAndEntriesAdvanceByTheirFixedSteps)
{
    BuiltList b;
    auto& list = b.list;
    const int width = b.content().getWidth();

    // Two headings and three entries; the y each row starts at and where it leaves the running y.
    struct Row { const char* heading; const char* entry; int id; int yBefore; int yAfter; };
    // A heading moves the running y by 15, or by 30 when something stands above it. An entry moves
    // it by 45: the 32 high button, 5 down to the divider and the gap of 8, so 23 becomes 68.
    const Row rows[] = {
        { "Save",   nullptr,       0,   8,  23 },     // first heading: no 15 above, 10 + 5 after
        { nullptr,  "Save",        0,  23,  68 },
        { nullptr,  "Save Preset", 2,  68, 113 },
        { "Social", nullptr,       0, 113, 143 },     // 15 above, then 10 + 5
        { nullptr,  "Follow Us",   8, 143, 188 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.heading != nullptr ? row.heading : row.entry);
        // Checked before the row is added, so a wrong step shows up at the row where it arises.
        EXPECT_EQ (list.runningY, row.yBefore);

        if (row.heading != nullptr)
        {
            list.addShareButton (row.heading);
            // getLast relies on the helper listing children in the order they were added; the last
            // one is then the label of this heading.
            auto* label = findChildrenOfType<SxLabel> (b.content()).getLast();
            ASSERT_NE (label, nullptr);
            // For "Save" this gives 23 - 15 = 8, so the label's y is -2 and the divider's is 18.
            // For "Social" it gives 143 - 15 = 128, with 118 and 138.
            const int top = row.yAfter - 15;      // where the heading's y stood once the space above was added
            EXPECT_EQ (label->getName(), "SxShareDialogButtonLabel");
            EXPECT_EQ (label->getText(), row.heading);
            EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (5, top - 10, 260, 20));
            EXPECT_EQ (label->getFont().getHeight(), 18.0f);
            EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (250, 250, 250));

            auto* divider = findChildrenOfType<SxImageComponent> (b.content()).getLast();
            ASSERT_NE (divider, nullptr);
            EXPECT_EQ (divider->getBounds(), juce::Rectangle<int> (10, top + 10, width - 20, 1));
        }
        else
        {
            list.addShareTarget (row.entry, tinyIcon(), row.id);
            auto* button = findChildrenOfType<SxImageButton> (b.content()).getLast();
            ASSERT_NE (button, nullptr);
            // The button carries its id as its name, in decimal.
            EXPECT_EQ (button->getName(), juce::String (row.id));
            EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (20, row.yBefore, width - 40, 32));

            auto* icon = findChildrenOfType<SxImageComponent> (*button).getFirst();
            auto* name = findChildrenOfType<SxLabel> (*button).getFirst();
            ASSERT_NE (icon, nullptr);
            ASSERT_NE (name, nullptr);
            EXPECT_EQ (icon->getBounds(), juce::Rectangle<int> (5, 2, 28, 28));
            EXPECT_EQ (name->getBounds(), juce::Rectangle<int> (36, 7, 190, 20));
            EXPECT_EQ (name->getText(), row.entry);
            EXPECT_EQ (name->getFont().getHeight(), 14.0f);

            // Both start as true, so the false expected below can only have been written by the
            // icon.
            bool self = true, children = true;
            icon->getInterceptsMouseClicks (self, children);
            EXPECT_FALSE (self) << "a click on the icon is the button's";

            auto* divider = findChildrenOfType<SxImageComponent> (b.content()).getLast();
            // With a width of 280 the divider runs from x 23 to 270, and for the first entry it
            // lies at y 23 + 37 = 60.
            EXPECT_EQ (divider->getBounds(), juce::Rectangle<int> (23, row.yBefore + 37, width - 33, 1));
        }

        EXPECT_EQ (list.runningY, row.yAfter);
        // The content grows with each row and stays 5 below the running y, which gives the
        // scroller its range.
        EXPECT_EQ (b.content().getHeight(), row.yAfter + 5);
    }

    // Headings are not counted as entries: five rows leave three, and index 1 is the second entry,
    // not the second row.
    ASSERT_EQ (list.entries.size(), 3);
    EXPECT_EQ (list.entries[1]->name, "Save Preset");
    EXPECT_EQ (list.entries[1]->id, 2);
}

TEST (SxProShareController, TheEntryBarShowsOnlyUnderThePointer)
{
    BuiltList b;
    b.list.addShareTarget ("Save", tinyIcon(), 0);
    auto* button = findChildrenOfType<SxImageButton> (b.content()).getFirst();
    ASSERT_NE (button, nullptr);

    EXPECT_EQ (button->getNormalImage().getBounds(), InterfacePictures::get ("popover_entry_highlight").getBounds());

    // Painted at rest, the button leaves the transparent content as it was; pressed, it is the grey bar.
    const auto atRest = button->createComponentSnapshot (button->getLocalBounds(), false);
    // The point lies at half the button's height and to the right of the icon, which ends at x 33,
    // so neither the icon nor the short name colours it.
    EXPECT_EQ (atRest.getPixelAt (100, 16).getAlpha(), 0);

    // Setting the state directly shows the pressed look without a real mouse.
    button->setState (juce::Button::buttonDown);
    const auto pressed = button->createComponentSnapshot (button->getLocalBounds(), false);
    EXPECT_EQ (pressed.getPixelAt (100, 16), juce::Colour (129, 129, 129));
}

TEST (SxProShareController, ClicksReportTheIdAndEscapeAsksToClose)
{
    BuiltList b;
    b.list.addShareTarget ("Save Preset", tinyIcon(), 2);
    b.list.addShareTarget ("Follow Us", tinyIcon(), 8);

    auto buttons = findChildrenOfType<SxImageButton> (b.content());
    ASSERT_EQ (buttons.size(), 2);
    // triggerClick posts a message and returns at once. Without running the message loop
    // afterwards, the recorder would still be empty at the check.
    buttons[0]->triggerClick();
    pumpMessagesFor (50);
    // This array holds the single element 2; it is not an array of two elements.
    EXPECT_EQ (b.recorder.chosen, juce::Array<int> (2));

    // A button called "closeImage" closes instead of choosing.
    SxImageButton close ("closeImage");
    // The button is not a child of the list, so the name alone must decide. The direct call
    // reports before it returns and needs no message loop.
    b.list.buttonClicked (&close);
    EXPECT_EQ (b.recorder.closings, 1);
    EXPECT_EQ (b.recorder.chosen.size(), 1);

    // Returning false leaves the key for other components to handle; true marks it as used.
    EXPECT_FALSE (b.list.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (b.list.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (b.recorder.closings, 2);

    // Without a callback nothing is reported, and nothing breaks.
    b.list.callback = nullptr;
    // Escape still counts as handled with no callback set, and the count of closings stays at 2.
    EXPECT_TRUE (b.list.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    b.list.buttonClicked (buttons[1]);
    EXPECT_EQ (b.recorder.closings, 2);
}

TEST (SxProShareController, TearingDownEmptiesTheListAndTheNextBuildStartsAtTheTop)
{
    BuiltList b;
    auto& list = b.list;
    list.addShareButton ("Save");
    list.addShareTarget ("Save", tinyIcon(), 0);
    // These three values differ from the defaults, so the checks below prove that the teardown
    // puts them back rather than leaving them alone.
    list.entryHeight = 40;
    list.gap = 3;
    list.leftMargin = 7;

    // In a built list this call removes the scroller, content and entries, so component pointers
    // fetched earlier must not be used after it.
    list.layoutButtons();

    EXPECT_FALSE (list.built);
    EXPECT_EQ (list.scroller, nullptr);
    EXPECT_EQ (list.content, nullptr);
    EXPECT_EQ (list.getNumChildComponents(), 0);
    EXPECT_TRUE (list.entries.isEmpty());
    EXPECT_EQ (list.entryHeight, 32);
    EXPECT_EQ (list.gap, 8);
    EXPECT_EQ (list.leftMargin, 20);
    EXPECT_EQ (list.runningY, 8);
    EXPECT_FALSE (list.isOpaque()) << "it paints nothing: opaque, its area would go unpainted";

    list.layoutButtons();   // nothing built: nothing happens
    EXPECT_FALSE (list.built);

    list.buildInterface();
    list.addShareButton ("Save");
    auto* label = findChildrenOfType<SxLabel> (*list.content).getFirst();
    ASSERT_NE (label, nullptr);
    // The running y is back at 8 and the label sits 10 above it. Had the list still counted an
    // earlier heading, 15 would be added first and the label would stand at 13.
    EXPECT_EQ (label->getY(), -2) << "the first heading again, with no space above";
    EXPECT_EQ (list.runningY, 23);
}

TEST (SxProShareController, RecommendedAppsTakeAllOfAFewCandidatesOrThreeDistinctOnes)
{
    // 3 and 4 lie on either side of the limit: up to three candidates are all taken, and from four
    // on three are picked.
    for (int count : { 0, 1, 3, 4, 9 })
    {
        SCOPED_TRACE (count);
        BuiltList b;

        for (int i = 0; i < count; ++i)
            b.list.candidates.add (new ProShareObject ("App " + juce::String (i), tinyIcon(), i));

        b.list.addRecommendedApps();

        const int expectedPicks = count < 4 ? count : 3;
        ASSERT_EQ (b.list.picked.size(), expectedPicks);
        // A set drops repeated pointers, so a candidate picked twice would make it smaller than
        // expected. Which candidates are picked is left open.
        EXPECT_EQ (std::set<ProShareObject*> (b.list.picked.begin(), b.list.picked.end()).size(), (size_t) expectedPicks);

        auto buttons = findChildrenOfType<SxImageButton> (b.content());
        ASSERT_EQ (buttons.size(), expectedPicks);

        for (int i = 0; i < expectedPicks; ++i)
            EXPECT_EQ (buttons[i]->getName(), juce::String (15050 + i));

        // The heading is expected even with no candidates, and it must come before the labels of
        // the entries.
        EXPECT_EQ (findChildrenOfType<SxLabel> (b.content()).getFirst()->getText(), "Recommended Apps");
    }
}

TEST (ProShareObject, DefaultsToABlankEntryWithThePlaceholderIcon)
{
    ProShareObject blank;
    EXPECT_EQ (blank.name, "Blank");
    // Id 0 does not mean "no entry" here, since the "Save" entries in the tests above use it too.
    EXPECT_EQ (blank.id, 0);
    EXPECT_EQ (blank.icon.getBounds(), juce::Rectangle<int> (0, 0, 57, 57));
}
