// The background panel as a view: its controls at their table bounds, the controls each style shows with
// its caption, the Strength slider that never shows, and the reports it passes on.

#include "card/panels/BackgroundMainUI.h"
#include "tests/card/layers/CardLayerTestSupport.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/GenericImageList.h"
#include "toolkit/controls/SegmentController.h"
#include "toolkit/controls/SxLabelSegmentController.h"
#include "toolkit/controls/SxLabelSlider.h"
#include "toolkit/controls/SxSegmentButton.h"

#include <gtest/gtest.h>

namespace
{
    // Keeps the reports in order of arrival, so a test can check how many came and from whom. The
    // entries of lists and indexes belong together by position. The pointers are kept for
    // comparison and are not owned.
    struct CountingOwner : public SxUIComponentCallback
    {
        void controlChanged (juce::Component* sender) override                   { senders.add (sender); }
        void imageListItemChosen (GenericImageList* list, int index) override    { lists.add (list); indexes.add (index); }

        juce::Array<juce::Component*> senders;
        juce::Array<GenericImageList*> lists;
        juce::Array<int> indexes;
    };

    class BackgroundPanelTest : public testing::Test
    {
    public:
        /** The names of the panel's controls that are visible, in table order. */
        juce::String visibleControls()
        {
            // The names follow the fixed order of the list below, so an expected text must use
            // that order too. isVisible reads each control's own flag and does not ask whether its
            // parents are on screen, so the panel needs no window.
            juce::StringArray names;

            for (auto* c : std::initializer_list<juce::Component*> {
                     panel.backgroundPaperImageList, panel.backgroundColorStrengthSlider,
                     panel.imageBackgroundColorSlider, panel.tileBackgroundColorPicker2, panel.paperTintColorPicker })
                if (c->isVisible())
                    names.add (c->getName());

            return names.joinIntoString (",");
        }

        juce::String caption()      { return panel.imageStyleSegmentController->label->getText(); }

        // Ties the panel to the fixture's variables. The style is bound twice to the same int: the
        // segments write it, and the panel reads it to choose what to show. If the two pointed at
        // different variables, a click would not change the visible controls.
        void bind()
        {
            panel.callback = &owner;
            panel.boundStyle = &style;
            panel.imageStyleSegmentController->setValuePointer (&style);
            panel.backgroundColorStrengthSlider->setValuePointer (&strength);
            panel.imageBackgroundColorSlider->setValuePointer (&tint);
            panel.tileBackgroundColorPicker2->boundColour = &colour;
            panel.paperTintColorPicker->boundColour = &paperColour;
        }

        // The data folder and the application come first because members are built in this order,
        // and both must exist before the panel is made.
        TempDataFolder data;
        CardTestAppComponent app;
        CountingOwner owner;
        BackgroundMainUI panel;
        int style = 1;
        float strength = 1.0f, tint = 0.3f;
        SxPixel colour = makeSxPixel (255, 200, 20, 20), paperColour = makeSxPixel (255, 255, 255, 255);
    };

    // Written in the order visibleControls uses, including the Strength slider, which is still
    // visible until a style is bound and applied.
    const char* const allControls = "backgroundPaperImageList,backgroundColorStrengthSlider,imageBackgroundColorSlider,"
                                    "tileBackgroundColorPicker2,paperTintColorPicker";

    //==============================================================================
    TEST_F (BackgroundPanelTest, EachStyleShowsOnlyItsControlsAndStrengthNever)
    {
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 256, 96));
        EXPECT_EQ (caption(), "Choose a Background Style");
        EXPECT_EQ (visibleControls(), allControls) << "before binding every control shows";
        // No style is bound yet, so the panel has nothing to choose by and leaves visibility and
        // caption alone.
        panel.update();
        EXPECT_EQ (visibleControls(), allControls) << "an update without a style changes nothing";

        bind();

        // The segment number equals the style number. Style 2 shows none of the five controls,
        // hence its empty text.
        struct Row { int style; const char* visible; const char* caption; int segment; };
        const Row rows[] = {
            { 1, "backgroundPaperImageList,imageBackgroundColorSlider,paperTintColorPicker", "Background Style : Paper", 1 },
            { 0, "tileBackgroundColorPicker2", "Background Style : Color", 0 },
            { 2, "", "Background Style : Image", 2 },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.style);
            // Writing the variable changes nothing on screen by itself; update reads it through
            // the bound pointer.
            style = row.style;
            panel.update();

            EXPECT_EQ (visibleControls(), row.visible);
            EXPECT_EQ (caption(), row.caption);
            EXPECT_FALSE (panel.backgroundColorStrengthSlider->isVisible());
            EXPECT_EQ (panel.imageStyleSegmentController->selectedIndex, row.segment);
            // If a refresh reported, the owner would take it for a change made by the user.
            EXPECT_TRUE (owner.senders.isEmpty()) << "a refresh tells nobody";
        }

        // The bound values reached the controls even though both are hidden in style 2, the last
        // row. The fixture's colour 200, 20, 20 is C8, 14, 14 in hex.
        EXPECT_FLOAT_EQ ((float) panel.imageBackgroundColorSlider->slider->getValue(), 0.3f);
        EXPECT_EQ (panel.tileBackgroundColorPicker2->colour.getARGB(), 0xFFC81414u);
    }

    TEST_F (BackgroundPanelTest, ControlsSitAtTheirBoundsAndReportsGoOn)
    {
        // Bounds are x, y, width, height. The expression gives right and bottom relative to the
        // control's own left and top, so its size does not depend on the panel's.
        struct Placement { juce::Component* c; juce::Rectangle<int> bounds; const char* expression; };
        // Two pairs share the same place: the paper list with the colour picker, and Strength with
        // Paper Tint. This works because the styles never show both of a pair, so a change to the
        // visibility rules can make controls overlap.
        const Placement table[] = {
            { panel.mainTab, { 6, 4, 235, 90 }, "6, 4, left + 235, top + 90" },
            { panel.imageStyleSegmentController, { 3, 0, 186, 51 }, "3, 0, left + 186, top + 51" },
            { panel.backgroundPaperImageList, { 197, 18, 30, 30 }, "197, 18, left + 30, top + 30" },
            { panel.backgroundColorStrengthSlider, { 5, 49, 184, 40 }, "5, 49, left + 184, top + 40" },
            { panel.imageBackgroundColorSlider, { 5, 49, 184, 40 }, "5, 49, left + 184, top + 40" },
            { panel.tileBackgroundColorPicker2, { 197, 18, 30, 30 }, "197, 18, left + 30, top + 30" },
            { panel.paperTintColorPicker, { 200, 54, 24, 24 }, "200, 54, left + 24, top + 24" },
        };

        for (const auto& p : table)
        {
            SCOPED_TRACE (p.c->getName());
            EXPECT_EQ (p.c->getBoundsInParent(), p.bounds);
            EXPECT_EQ (getLayoutExpression (*p.c), juce::String (p.expression));
        }

        EXPECT_EQ (panel.backgroundPaperImageList->sourceName, "Thumbnail_Glintwood_Papers");
        EXPECT_EQ (panel.backgroundPaperImageList->columns, 3);
        EXPECT_EQ (panel.backgroundPaperImageList->title, "Papers");
        EXPECT_EQ (panel.backgroundColorStrengthSlider->label->getText(), "Strength");
        EXPECT_EQ (panel.imageBackgroundColorSlider->label->getText(), "Paper Tint");

        // Starting from style 0 makes the click on segment 1 below a real change.
        bind();
        style = 0;
        panel.update();

        // "Paper": the index goes into the bound style, the owner hears once, the panel shows the paper controls.
        auto& segments = *panel.imageStyleSegmentController->segmentController;
        // The handler is called directly, so no message loop is needed. When it returns, the style
        // is written, the owner has been told and the caption is new, without a call to update
        // here.
        segments.buttonClicked (segments.segmentButtons[1]);
        EXPECT_EQ (style, 1);
        ASSERT_EQ (owner.senders.size(), 1);
        EXPECT_EQ (owner.senders[0], panel.imageStyleSegmentController);
        EXPECT_EQ (caption(), "Background Style : Paper");

        // The synchronous notification runs the listeners before setValue returns, so the value
        // and the report can be checked at once.
        panel.imageBackgroundColorSlider->slider->setValue (0.8, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (tint, 0.8f);
        ASSERT_EQ (owner.senders.size(), 2);
        EXPECT_EQ (owner.senders[1], panel.imageBackgroundColorSlider);

        // The report names the picker and carries no colour.
        panel.colorPickerChanged (panel.paperTintColorPicker, makeSxPixel (255, 1, 2, 3));
        ASSERT_EQ (owner.senders.size(), 3);
        EXPECT_EQ (owner.senders[2], panel.paperTintColorPicker);

        // A choice from the list arrives with its index through its own callback and adds nothing
        // to senders.
        panel.imageListItemChosen (panel.backgroundPaperImageList, 7);
        ASSERT_EQ (owner.lists.size(), 1);
        EXPECT_EQ (owner.lists[0], panel.backgroundPaperImageList);
        EXPECT_EQ (owner.indexes[0], 7);

        // A slider the panel does not own goes nowhere.
        SxLabelSlider stranger ("someOtherSlider", nullptr, {}, 0);
        panel.sliderValueChanged (stranger.slider);
        // Still the three reports from the segments, the tint slider and the tint colour.
        EXPECT_EQ (owner.senders.size(), 3);
    }
}
