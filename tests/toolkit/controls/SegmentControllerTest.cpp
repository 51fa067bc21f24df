/*
 * Tests two segmented controls: one that shares its width among its segments, and one that gives
 * them a fixed width inside a scroller with arrow buttons. In both, labels are added first and
 * buildSegments then makes the buttons from them and selects the first; building again starts
 * afresh from the labels kept so far. Clicks go through the desktop window, and a new choice
 * reaches the recorder, while setSelectedIndex changes the selection silently. Painting is checked
 * by calling a segment's paintButton on a recording graphics context, so the pictures, their
 * places and their opacity can be read without a window.
 */
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/SegmentController.h"
#include "toolkit/controls/SxScrollingSegmentController.h"
#include "toolkit/controls/SxSegmentCenterButton.h"
#include "toolkit/controls/SxSegmentLeftButton.h"
#include "toolkit/controls/SxSegmentRightButton.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"
#include "tests/support/toolkit-gui/RecordingGraphicsContext.h"

#include <vector>

namespace
{
    using Kind = RecordingGraphicsContext::Kind;

    struct Report
    {
        int index;
        juce::Component* sender;
    };

    struct ReportRecorder : public SegmentControllerCallback
    {
        void segmentSelected (int index, juce::Component* sender) override   { reports.push_back ({ index, sender }); }

        std::vector<Report> reports;
    };

    enum class SegmentKind { left, centre, right };

    // The kind is read from the concrete class. What is neither left nor right has to be a centre
    // segment, so a null pointer or an unknown class fails the expectation instead of passing as a
    // centre.
    SegmentKind kindOf (SxSegmentButton* segment)
    {
        if (dynamic_cast<SxSegmentLeftButton*> (segment) != nullptr)    return SegmentKind::left;
        if (dynamic_cast<SxSegmentRightButton*> (segment) != nullptr)   return SegmentKind::right;
        EXPECT_NE (nullptr, dynamic_cast<SxSegmentCenterButton*> (segment));
        return SegmentKind::centre;
    }

    // Looks the label up by component name, since it has no fixed place among the children; null
    // means that there is no such child or that it is not a label.
    juce::Label* segmentLabelOf (juce::Component& segment)
    {
        for (auto* child : segment.getChildren())
            if (child->getName() == "SxSegmentButtonsLabel")
                return dynamic_cast<juce::Label*> (child);

        return nullptr;
    }

    // Calls paintButton directly on a context of the segment's own size, with the pointer not over
    // it, and keeps just the image draws in the order they were made.
    RecordingGraphicsContext::Entries paintRecorded (SxSegmentButton& segment, bool down = false)
    {
        return RecordingGraphicsContext::record (segment.getWidth(), segment.getHeight(), [&] (juce::Graphics& g)
        {
            segment.paintButton (g, false, down);
        }).ofKind (Kind::image);
    }

    // Counts the flags on the segments themselves. The controller also keeps a selectedButton
    // pointer, and the two could disagree, for example when the old segment's flag is not cleared.
    int selectedCount (const juce::Array<SxSegmentButton*>& segments)
    {
        int count = 0;

        for (auto* segment : segments)
            count += segment->selected ? 1 : 0;

        return count;
    }
}

//==============================================================================
/** Controllers live in the application component, which is on the desktop, so clicks go through the peer. */
class SegmentControllerTest : public ToolkitGuiFixture
{
protected:
    void TearDown() override
    {
        // The controllers must go before the base class tears down. Their destructors take them
        // out of the application component, which deletes the children it still has; those would
        // then be deleted a second time by this array.
        owned.clear();
        ToolkitGuiFixture::TearDown();
    }

    template <typename Controller>
    Controller& add (Controller* controller, juce::Rectangle<int> bounds)
    {
        // The bounds are set before the segments are built, because buildSegments works out the
        // segment sizes from them.
        controller->setBounds (bounds);
        windowContent().addAndMakeVisible (controller);
        owned.add (controller);
        return *controller;
    }

    SegmentController& makeSegments (int style, int width, int count, int height = 27)
    {
        auto& controller = add (new SegmentController (style), { 10, 40, width, height });
        // An empty text makes the controller number the segments from 1, so tests that need no
        // names can pass just a count.
        controller.addSegments ({}, count);
        controller.buildSegments();
        // The recorder is attached after the build, so it holds just what happens from here on and
        // not the first selection.
        controller.callback = &recorder;
        return controller;
    }

    void clickSegment (juce::Component& segment)
    {
        // The centre of a segment lies under its label, so this click arrives at the segment only
        // because the label lets clicks through.
        clickAt (segment, segment.getLocalBounds().getCentre().toFloat());
    }

    ReportRecorder recorder;
    juce::OwnedArray<juce::Component> owned;
};

//==============================================================================
TEST_F (SegmentControllerTest, SegmentsShareTheWidthByStyleAndTheLastEndsAtTheEdge)
{
    struct Case { int style; int count; std::vector<int> widths; std::vector<SegmentKind> kinds; };

    // Style 0 keeps 10 px back before dividing, and style 1 divides the full width; in both the
    // last segment takes what is left. For 210 and four segments, style 0 gives (210 - 10) / 4 =
    // 50 and a last one of 210 - 150 = 60, while style 1 gives 210 / 4 = 52 and a last one of 210
    // - 156 = 54. A single segment is built as a left end.
    const Case cases[] = {
        { 0, 4, { 50, 50, 50, 60 }, { SegmentKind::left, SegmentKind::centre, SegmentKind::centre, SegmentKind::right } },
        { 1, 4, { 52, 52, 52, 54 }, { SegmentKind::left, SegmentKind::centre, SegmentKind::centre, SegmentKind::right } },
        { 0, 2, { 100, 110 },       { SegmentKind::left, SegmentKind::right } },
        { 1, 1, { 210 },            { SegmentKind::left } },
    };

    for (const auto& c : cases)
    {
        auto& controller = makeSegments (c.style, 210, c.count);
        ASSERT_EQ ((int) c.widths.size(), controller.segmentButtons.size());

        int x = 0;

        for (int i = 0; i < controller.segmentButtons.size(); ++i)
        {
            auto* segment = controller.segmentButtons[i];
            SCOPED_TRACE ("style " + std::to_string (c.style) + " count " + std::to_string (c.count) + " segment " + std::to_string (i));
            EXPECT_EQ (juce::Rectangle<int> (x, 0, c.widths[(size_t) i], 27), segment->getBounds());
            EXPECT_TRUE (kindOf (segment) == c.kinds[(size_t) i]);
            EXPECT_EQ (juce::String (i), segment->getName());
            EXPECT_EQ (&controller, segment->owner);
            // The expected x is the sum of the widths before it, so a gap or an overlap between
            // neighbours fails as well as a wrong width.
            x += c.widths[(size_t) i];
        }

        EXPECT_EQ (controller.segmentButtons.getFirst(), controller.selectedButton);
        EXPECT_EQ (1, selectedCount (controller.segmentButtons));
    }
}

TEST_F (SegmentControllerTest, EmptyLabelsNumberTheSegmentsAndEachLabelIsCentredAndIgnoresClicks)
{
    auto& controller = add (new SegmentController (0), { 0, 0, 160, 30 });
    // Set before buildSegments, which creates the labels with this font height.
    controller.fontHeight = 11;
    controller.addSegments ({}, 3);
    // Labels add up over several calls: three numbered ones first, then the given text.
    controller.addSegments ("Wide", 1);
    ASSERT_EQ (juce::StringArray ({ "1", "2", "3", "Wide" }), controller.labels);

    controller.buildSegments();
    ASSERT_EQ (4, controller.segmentButtons.size());

    for (auto* segment : controller.segmentButtons)
    {
        auto* label = segmentLabelOf (*segment);
        ASSERT_NE (nullptr, label) << segment->getName();
        // A segment's name is its index, so it can be used to look up the text that the segment
        // should show.
        EXPECT_EQ (controller.labels[segment->getName().getIntValue()], label->getText());
        EXPECT_EQ (juce::Rectangle<int> (32, 23), label->getBounds().withZeroOrigin());   // (160 - 10) / 4 - 5
        EXPECT_EQ (segment->getLocalBounds().getCentre(), label->getBounds().getCentre());
        EXPECT_EQ (juce::Colour (250, 250, 250), label->findColour (juce::Label::textColourId));
        EXPECT_FLOAT_EQ (11.0f, label->getFont().getHeight());
        EXPECT_EQ (juce::Justification (juce::Justification::centred), label->getJustificationType());
        // Both flags start as true, so the false values checked below must come from the label.
        bool clicks = true, childClicks = true;
        label->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
        EXPECT_FALSE (childClicks);
    }
}

TEST_F (SegmentControllerTest, TooltipsComeFromTheListOrTheCommonText)
{
    auto& listed = add (new SegmentController (1), { 0, 0, 200, 27 });
    listed.addSegments ({}, 2);
    listed.tooltips = { "first", "second" };
    // When a list of tooltips is given it wins, and the common text is not used.
    listed.commonTooltip = "ignored";
    listed.buildSegments();
    EXPECT_EQ (juce::String ("first"), listed.segmentButtons[0]->getTooltip());
    EXPECT_EQ (juce::String ("second"), listed.segmentButtons[1]->getTooltip());

    auto& common = add (new SegmentController (1), { 0, 30, 200, 27 });
    common.addSegments ({}, 2);
    common.commonTooltip = "Alignment";
    common.buildSegments();
    EXPECT_EQ (juce::String ("Alignment"), common.segmentButtons[0]->getTooltip());
    EXPECT_EQ (juce::String ("Alignment"), common.segmentButtons[1]->getTooltip());
}

TEST_F (SegmentControllerTest, ClicksSelectAndReportOnlyANewSegmentWhileEnabled)
{
    showOnDesktop();
    auto& controller = makeSegments (0, 210, 4);
    // A copy of the pointer array; the segments stay valid because nothing builds the controller
    // again in this test.
    const auto segments = controller.segmentButtons;

    clickSegment (*segments[0]);
    EXPECT_TRUE (recorder.reports.empty()) << "the selected segment reports nothing";

    clickSegment (*segments[2]);
    ASSERT_EQ (1u, recorder.reports.size());
    EXPECT_EQ (2, recorder.reports[0].index);
    EXPECT_EQ (&controller, recorder.reports[0].sender);
    EXPECT_EQ (segments[2], controller.selectedButton);
    EXPECT_FALSE (segments[0]->selected);
    EXPECT_EQ (1, selectedCount (segments));

    // Disabled through the hook, as owners do: clicks are ignored and the look stays as it was.
    const auto before = paintToImage (controller);
    // This clears the controller's own enabled flag and leaves JUCE's state alone. Segments dim
    // when a parent is disabled through JUCE, so going through the flag blocks clicks without
    // changing the picture.
    setComponentEnabled (&controller, false);
    EXPECT_FALSE (controller.enabled);
    EXPECT_TRUE (controller.isEnabled());

    clickSegment (*segments[3]);
    EXPECT_EQ (1u, recorder.reports.size());
    EXPECT_EQ (segments[2], controller.selectedButton);

    const auto after = paintToImage (controller);
    // The widths are 50, 50, 50 and 60, so x = 130 lies in the selected segment 2 and x = 175 in
    // the unselected segment 3. The two pixels thus cover both looks.
    EXPECT_EQ (before.getPixelAt (130, 13), after.getPixelAt (130, 13));
    EXPECT_EQ (before.getPixelAt (175, 2), after.getPixelAt (175, 2));

    setComponentEnabled (&controller, true);
    clickSegment (*segments[3]);
    ASSERT_EQ (2u, recorder.reports.size());
    EXPECT_EQ (3, recorder.reports[1].index);
}

TEST_F (SegmentControllerTest, SetSelectedIndexLimitsToTheLastSegmentWithoutReporting)
{
    auto& controller = makeSegments (0, 210, 4);

    // An index past the end selects the last segment, here 3. The scrolling controller differs: it
    // ignores such an index.
    controller.setSelectedIndex (99);
    EXPECT_EQ (controller.segmentButtons[3], controller.selectedButton);
    EXPECT_EQ (1, selectedCount (controller.segmentButtons));

    controller.setSelectedIndex (1);
    EXPECT_EQ (controller.segmentButtons[1], controller.selectedButton);
    EXPECT_FALSE (controller.segmentButtons[3]->selected);
    EXPECT_TRUE (recorder.reports.empty());
}

TEST_F (SegmentControllerTest, WithoutLabelsNothingIsBuiltAndNothingHappens)
{
    showOnDesktop();
    auto& controller = add (new SegmentController (0), { 10, 40, 210, 27 });
    controller.callback = &recorder;
    // With no labels the build leaves the container null, so selecting, clicking and laying out
    // have to cope with the missing parts.
    controller.buildSegments();

    EXPECT_EQ (nullptr, controller.container);
    EXPECT_EQ (0, controller.getNumChildComponents());
    EXPECT_EQ (nullptr, controller.selectedButton);

    controller.setSelectedIndex (0);
    controller.setSelectedIndex (99);
    clickAt (controller, { 20.0f, 10.0f });
    EXPECT_EQ (nullptr, controller.selectedButton);
    EXPECT_TRUE (recorder.reports.empty());

    auto& scrolling = add (new SxScrollingSegmentController (true), { 10, 80, 210, 27 });
    scrolling.buildSegments();
    // Called directly so that the layout code runs while the frame is still null.
    scrolling.resized();
    scrolling.setSelectedIndex (0);
    EXPECT_EQ (nullptr, scrolling.frame);
    EXPECT_EQ (0, scrolling.getNumChildComponents());
}

TEST_F (SegmentControllerTest, SecondBuildReplacesTheSegments)
{
    auto& controller = makeSegments (0, 210, 2);
    controller.setSelectedIndex (1);
    // The two numbered labels are kept and this one joins them, so the second build makes three
    // segments. The selection of index 1 is lost, and the first segment is selected again.
    controller.addSegments ("C", 1);
    controller.buildSegments();

    EXPECT_EQ (1, controller.getNumChildComponents());
    ASSERT_EQ (3, controller.segmentButtons.size());
    EXPECT_EQ (3, controller.container->getNumChildComponents());
    EXPECT_EQ (controller.segmentButtons[0], controller.selectedButton);
}

//==============================================================================
TEST_F (SegmentControllerTest, PiecesComeFromTheSetForTheHeightAndSpanTheSegment)
{
    struct Case { int height; bool selected; bool down; const char* set; };

    // The heights lie on both sides of the limit: 27 and 30 use the pieces ending in 54, while 26
    // and 22 use those ending in 44. Being selected and being pressed both choose the filled form.
    const Case cases[] = {
        { 30, false, false, "54" },
        { 27, true,  false, "54" },
        { 26, false, true,  "44" },
        { 22, false, false, "44" },
    };

    for (const auto& c : cases)
    {
        SxSegmentCenterButton segment ("1");
        segment.setSize (80, c.height);
        segment.selected = c.selected;
        SCOPED_TRACE (c.height);

        const auto images = paintRecorded (segment, c.down);
        ASSERT_EQ (3u, images.size());

        const char* pieces[] = { "l", "m", "r" };
        const auto form = (c.selected || c.down) ? "filled" : "outline";

        for (size_t i = 0; i < 3; ++i)
        {
            const auto expected = InterfacePictures::get (juce::String ("segment_center_") + form + "_" + pieces[i] + "_" + c.set);
            // Compares the shared pixel data, not the colours, so it asks for the very same
            // picture and not one that merely looks alike. This relies on a repeated get for a
            // name returning an image with the same data. An unselected segment 30 high, for
            // instance, starts with segment_center_outline_l_54.
            EXPECT_EQ (expected.getPixelData(), images[i].image.getPixelData()) << pieces[i];
            EXPECT_FLOAT_EQ (1.0f, images[i].colour.getFloatAlpha());
        }

        // The end pieces are 6 px wide and stretched to the full height, which leaves 80 - 12 = 68
        // px for the middle one.
        EXPECT_EQ (juce::Rectangle<int> (0, 0, 6, c.height), images[0].bounds.toNearestInt());
        // The recorded middle bounds may be larger than the visible part, so they only have to
        // contain it; the small expansion absorbs rounding.
        EXPECT_TRUE (images[1].bounds.expanded (0.01f).contains (juce::Rectangle<float> (6, 0, 68, (float) c.height)))
            << "clipped to (6, 0, 68, h)";
        EXPECT_EQ (juce::Rectangle<int> (74, 0, 6, c.height), images[2].bounds.toNearestInt());
    }
}

TEST_F (SegmentControllerTest, UnderADisabledParentSegmentsDimExceptASelectedRightEnd)
{
    SxComponent parent;     // deletes the controller with itself
    parent.setSize (300, 27);
    // Not passed to add, because the parent already deletes this controller and a second owner
    // would delete it twice.
    auto& controller = *new SegmentController (0);
    controller.setBounds (0, 0, 210, 27);
    parent.addAndMakeVisible (controller);
    controller.addSegments ({}, 3);
    controller.buildSegments();
    // JUCE counts a component as disabled when a parent is, so the segments see this without their
    // own state or the controller's flag being touched.
    parent.setEnabled (false);

    struct Case { int selectedIndex; int segment; float opacity; };

    const Case cases[] = {
        { 0, 0, 0.4f },     // a selected left end dims
        { 0, 1, 0.4f },
        { 0, 2, 0.4f },     // a right end that is not selected dims
        { 1, 1, 0.4f },     // a selected centre dims
        { 2, 2, 1.0f },     // a selected right end stays opaque
    };

    for (const auto& c : cases)
    {
        // The selection is set anew for each case, since whether a segment is selected decides if
        // it dims.
        controller.setSelectedIndex (c.selectedIndex);
        const auto images = paintRecorded (*controller.segmentButtons[c.segment]);
        ASSERT_EQ (3u, images.size());

        for (auto& image : images)
            EXPECT_NEAR (c.opacity, image.colour.getFloatAlpha(), 0.01f) << c.selectedIndex << " " << c.segment;
    }

    parent.setEnabled (true);
    EXPECT_NEAR (1.0f, paintRecorded (*controller.segmentButtons[0])[0].colour.getFloatAlpha(), 0.01f);
}

//==============================================================================
class ScrollingSegmentControllerTest : public SegmentControllerTest
{
protected:
    // The label texts are S0, S1 and so on, and segmentWidth is set before the build that uses it.
    // The bounds are always 27 high; only the width varies.
    SxScrollingSegmentController& makeScrolling (bool centred, int width, int count, int segmentWidth = 100)
    {
        auto& controller = add (new SxScrollingSegmentController (centred), { 10, 200, width, 27 });
        controller.segmentWidth = segmentWidth;

        for (int i = 0; i < count; ++i)
            controller.addSegment ("S" + juce::String (i));

        controller.buildSegments();
        controller.callback = &recorder;
        return controller;
    }

    /** Runs the message loop until the view has settled after an eased scroll. */
    void settle (SxScrollingSegmentController& controller)
    {
        // Waits at most two seconds for the scroll timer to stop. A timeout is not reported here;
        // the position checks that follow would show it.
        pumpUntil ([&] { return ! controller.scroller->isTimerRunning (SxScroller::easedScrollTimerId); }, 2000);
    }
};

TEST_F (ScrollingSegmentControllerTest, BuildsTheFrameScrollerAndFixedWidthSegments)
{
    auto& controller = makeScrolling (false, 400, 3, 90);

    ASSERT_NE (nullptr, controller.scroller);
    EXPECT_EQ (juce::String ("SxScrollingSegementControllerScroller"), controller.scroller->getName());
    EXPECT_EQ (juce::String ("PresetScrollerComponent"), controller.scroller->getComponentID());
    EXPECT_EQ (controller.frame, controller.scroller->getParentComponent());
    EXPECT_EQ (controller.content, controller.scroller->getViewedComponent());
    // The content is as wide as its segments together, 3 * 90 = 270, even though the controller is
    // 400 wide.
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 270, 27), controller.content->getBounds());
    EXPECT_EQ (juce::String ("leftArrowButton"), controller.leftArrowButton->getName());
    EXPECT_EQ (juce::String ("rightArrowButton"), controller.rightArrowButton->getName());
    // The right arrow is 30 px wide and sits at the edge: 400 - 30 = 370.
    EXPECT_EQ (juce::Rectangle<int> (370, 0, 30, 27), controller.rightArrowButton->getBounds());

    ASSERT_EQ (3, controller.segmentButtons.size());

    for (int i = 0; i < 3; ++i)
    {
        auto* segment = controller.segmentButtons[i];
        EXPECT_EQ (juce::Rectangle<int> (i * 90, 0, 90, 27), segment->getBounds());
        EXPECT_EQ (controller.content, segment->getParentComponent());
        ASSERT_NE (nullptr, segmentLabelOf (*segment));
        EXPECT_EQ ("S" + juce::String (i), segmentLabelOf (*segment)->getText());
        EXPECT_FLOAT_EQ (12.0f, segmentLabelOf (*segment)->getFont().getHeight());
    }

    EXPECT_TRUE (kindOf (controller.segmentButtons[0]) == SegmentKind::left);
    EXPECT_TRUE (kindOf (controller.segmentButtons[1]) == SegmentKind::centre);
    EXPECT_TRUE (kindOf (controller.segmentButtons[2]) == SegmentKind::right);
    EXPECT_EQ (controller.segmentButtons[0], controller.selectedButton);
    EXPECT_TRUE (controller.enabled);

    // A second build starts afresh from the kept labels.
    controller.buildSegments();
    EXPECT_EQ (1, controller.getNumChildComponents());
    EXPECT_EQ (3, controller.segmentButtons.size());
    EXPECT_EQ (3, controller.content->getNumChildComponents());
}

TEST_F (ScrollingSegmentControllerTest, ContentThatFitsShowsNoArrowsAndIsCentred)
{
    for (bool centred : { true, false })
    {
        auto& controller = makeScrolling (centred, 400, 2);
        // Two segments of 100 need 200. Centred, the scroller starts at (400 - 200) / 2 = 100;
        // otherwise the build leaves 40 px at each side, which gives 400 - 80 = 320.
        EXPECT_EQ (juce::Rectangle<int> (centred ? 100 : 40, 0, centred ? 200 : 320, 27),
                   controller.scroller->getBounds()) << centred;

        controller.setSize (420, 27);   // resized lays it out

        EXPECT_FALSE (controller.leftArrowButton->isVisible()) << centred;
        EXPECT_FALSE (controller.rightArrowButton->isVisible()) << centred;
        // After a resize both variants are centred on the content: (420 - 200) / 2 = 110.
        EXPECT_EQ (juce::Rectangle<int> (110, 0, 200, 27), controller.scroller->getBounds()) << centred;
    }
}

TEST_F (ScrollingSegmentControllerTest, WideContentShowsArrowsByTheVisibleAreaAndArrowsOnlyScroll)
{
    showOnDesktop();
    auto& controller = makeScrolling (false, 300, 5, 80);
    // The size has to change, because JUCE calls resized only for a different size. Five segments
    // of 80 need 400, which does not fit in 302, so the scroller gets what is left between the
    // arrows: 302 - 2 * 30 = 242.
    controller.setSize (302, 27);

    EXPECT_EQ (juce::Rectangle<int> (30, 0, 242, 27), controller.scroller->getBounds());
    EXPECT_FALSE (controller.leftArrowButton->isVisible());
    EXPECT_TRUE (controller.rightArrowButton->isVisible());

    clickAt (*controller.rightArrowButton, { 15.0f, 13.0f });
    settle (controller);
    // One click moves by one segment width. The view then covers 80 to 322 of 400, so there is
    // something hidden at both sides and both arrows show.
    EXPECT_EQ (80, controller.scroller->getViewPositionX());
    EXPECT_TRUE (controller.leftArrowButton->isVisible());
    EXPECT_TRUE (controller.rightArrowButton->isVisible());
    EXPECT_TRUE (recorder.reports.empty());
    EXPECT_EQ (controller.segmentButtons[0], controller.selectedButton);

    // At the end of the row the right arrow goes; a further step stays within the row.
    controller.scroller->setViewPosition (400 - 242, 0);
    EXPECT_FALSE (controller.rightArrowButton->isVisible());
    // Called directly because the hidden arrow cannot be clicked. The furthest position is 400 -
    // 242 = 158, and the step must not go past it.
    controller.buttonClicked (controller.rightArrowButton);
    settle (controller);
    EXPECT_EQ (400 - 242, controller.scroller->getViewPositionX());

    clickAt (*controller.leftArrowButton, { 15.0f, 13.0f });
    settle (controller);
    EXPECT_EQ (400 - 242 - 80, controller.scroller->getViewPositionX());
    EXPECT_TRUE (recorder.reports.empty());
    EXPECT_EQ (controller.segmentButtons[0], controller.selectedButton);
}

TEST_F (ScrollingSegmentControllerTest, ClicksSelectAndReportWhileEnabled)
{
    showOnDesktop();
    auto& controller = makeScrolling (true, 400, 2);

    clickSegment (*controller.segmentButtons[1]);
    ASSERT_EQ (1u, recorder.reports.size());
    EXPECT_EQ (1, recorder.reports[0].index);
    EXPECT_EQ (&controller, recorder.reports[0].sender);
    EXPECT_EQ (controller.segmentButtons[1], controller.selectedButton);
    EXPECT_FALSE (controller.segmentButtons[0]->selected);

    setComponentEnabled (&controller, false);
    clickSegment (*controller.segmentButtons[0]);
    EXPECT_EQ (1u, recorder.reports.size());
    EXPECT_EQ (controller.segmentButtons[1], controller.selectedButton);

    // Here an index outside the row is ignored at both ends, so the selection stays on segment 1
    // instead of moving to the nearest one.
    controller.setSelectedIndex (99);
    controller.setSelectedIndex (-1);
    EXPECT_EQ (controller.segmentButtons[1], controller.selectedButton);
    // Selecting from code works while the controller is disabled, since the flag only holds back
    // clicks, and it sends no report.
    controller.setSelectedIndex (0);
    EXPECT_EQ (controller.segmentButtons[0], controller.selectedButton);
    EXPECT_EQ (1u, recorder.reports.size());
}
