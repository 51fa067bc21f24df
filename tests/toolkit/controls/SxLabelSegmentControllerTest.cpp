/*
 * Checks a captioned row of segments that can be bound to an int. update() carries the int into
 * the selected segment, and a click carries the segment's index back into the int and on to one
 * listener. The fixture builds the control in a fixed order: construct, add to the window, set
 * bounds, add segments, buildSegments(). The tests read both selectedIndex and the inner
 * controller's selected button, because the two can differ when no int is bound.
 */
#include "toolkit/controls/SxLabelSegmentController.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SegmentController.h"
#include "toolkit/controls/SxSegmentButton.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace
{
    struct LabelSegmentChangeRecorder : public SxControlChangedCallback
    {
        void controlChanged (juce::Component* sender) override     { senders.add (sender); }
        juce::Array<juce::Component*> senders;
    };
}

/** Four segments "Off", "Centered", "Down", "Down Right" under the caption "Render Shadows". */
class SxLabelSegmentControllerTest : public ToolkitGuiFixture
{
protected:
    // Replaces the control pointer without deleting the earlier control, so a test that calls this
    // in a loop has to delete the control after each pass. bound may be null.
    SxLabelSegmentController& makeControl (int* bound, int layoutStyle = 0, bool compact = false)
    {
        control = new SxLabelSegmentController ("shadowStyle", "Render Shadows", bound, layoutStyle, compact);
        windowContent().addAndMakeVisible (control);
        control->setBounds (300, 200, 229, 47);

        for (auto* text : { "Off", "Centered", "Down", "Down Right" })
            control->addSegments (text, 1);

        control->buildSegments();
        return *control;
    }

    int selectedSegment() const
    {
        auto& segments = *control->segmentController;
        // indexOf gives -1 when the selected button isn't in the list, so a missing selection
        // can't be taken for segment 0.
        return segments.segmentButtons.indexOf (segments.selectedButton);
    }

    SxLabelSegmentController* control = nullptr;     // owned by the application component
    LabelSegmentChangeRecorder recorder;
};

TEST_F (SxLabelSegmentControllerTest, UpdateSelectsTheBoundIntsSegmentAndTellsNobody)
{
    struct Case { int bound; int selected; };
    int model = 0;
    auto& c = makeControl (&model);
    c.listener = &recorder;

    // The four segments have the indices 0 to 3. A bound 5 therefore selects the last one, 3,
    // while selectedIndex keeps the 5 as it was read.
    for (const auto& t : { Case { 2, 2 }, Case { 5, 3 }, Case { 0, 0 } })
    {
        model = t.bound;
        c.update();
        EXPECT_EQ (t.selected, selectedSegment()) << t.bound;
        EXPECT_EQ (t.bound, c.selectedIndex);
    }

    EXPECT_TRUE (recorder.senders.isEmpty());
    EXPECT_EQ (0, model) << "update writes nothing";
}

TEST_F (SxLabelSegmentControllerTest, AClickWritesTheIndexAndTellsTheListenerOnce)
{
    int model = 2;
    auto& c = makeControl (&model);
    c.listener = &recorder;
    // Puts the selection on 2 first, so that the click on segment 0 has to change the int, the
    // index and the button.
    c.update();
    showOnDesktop();

    auto& first = *c.segmentController->segmentButtons[0];
    clickAt (first, first.getLocalBounds().getCentre().toFloat());

    EXPECT_EQ (0, model);
    EXPECT_EQ (0, c.selectedIndex);
    EXPECT_EQ (0, selectedSegment());
    EXPECT_EQ (juce::Array<juce::Component*> ({ &c }), recorder.senders);
}

TEST_F (SxLabelSegmentControllerTest, WithoutABoundIntOrAListenerTheSelectionStillShows)
{
    auto& c = makeControl (nullptr);
    showOnDesktop();

    auto& third = *c.segmentController->segmentButtons[2];
    clickAt (third, third.getLocalBounds().getCentre().toFloat());

    EXPECT_EQ (2, selectedSegment());
    EXPECT_EQ (2, c.selectedIndex);

    c.update();
    EXPECT_EQ (0, c.selectedIndex) << "nothing bound: update resets the index and leaves the segments";
    EXPECT_EQ (2, selectedSegment());
}

TEST_F (SxLabelSegmentControllerTest, CaptionAndSegmentsArePlacedByTheLayoutStyle)
{
    struct Case { int style; bool compact; int segmentHeight; };

    for (const auto& t : { Case { 0, false, 27 }, Case { 0, true, 22 }, Case { 1, false, 27 }, Case { 1, true, 22 } })
    {
        SCOPED_TRACE (juce::String (t.style) + (t.compact ? " compact" : ""));
        auto& c = makeControl (nullptr, t.style, t.compact);
        auto& caption = *c.label;
        auto& segments = *c.segmentController;

        EXPECT_EQ (juce::String ("SxLabelSegmentControllerLabel"), caption.getName());
        EXPECT_EQ (juce::Colour (250, 250, 250), caption.findColour (juce::Label::textColourId));
        EXPECT_FLOAT_EQ (12.0f, caption.getFont().getHeight());
        EXPECT_EQ (juce::String ("presetSegmentController"), segments.getName());
        // The inner controller reports to the row itself, which is the link between a segment
        // click and the bound int and listener.
        EXPECT_EQ (1, segments.style);
        EXPECT_EQ (&c, dynamic_cast<SxLabelSegmentController*> (segments.callback));

        if (t.style == 1)
        {
            // Side by side, the segments start 5 pixels after the measured caption text, not after
            // the 190 pixel label. A text of 80 pixels would give x 85 and a width of 144.
            const auto w = caption.getTextWidth();
            EXPECT_EQ (juce::Rectangle<int> (0, 3, 190, 20), caption.getBounds());
            EXPECT_EQ (juce::Rectangle<int> (w + 5, 0, 229 - w - 5, t.segmentHeight), segments.getBounds());
        }
        else
        {
            // Stacked, the segments lie below the 20 pixel caption, are indented by 8 and take the
            // remaining 221 pixels.
            EXPECT_EQ (juce::Rectangle<int> (0, 0, 190, 20), caption.getBounds());
            EXPECT_EQ (juce::Rectangle<int> (8, 20, 229 - 8, t.segmentHeight), segments.getBounds());
        }

        // A JUCE component leaves its parent when it is deleted, so the next pass starts without
        // this row in the window.
        delete control;
    }
}

TEST_F (SxLabelSegmentControllerTest, SegmentFontHeightReachesTheSegments)
{
    control = new SxLabelSegmentController ("style", "Style", nullptr, 0, true);
    windowContent().addAndMakeVisible (control);
    control->setSize (229, 47);
    control->setSegmentFontHeight (11);
    // Segments added without a text are labelled by their number, counted from 1.
    control->addSegments ({}, 3);
    control->buildSegments();

    EXPECT_EQ (11, control->segmentController->fontHeight);
    EXPECT_EQ (juce::StringArray ({ "1", "2", "3" }), control->segmentController->labels);
}
