/*
 * Checks the slider controls at two levels. The plain tests build a control directly, call it, and
 * compare text, values, bounds and model variables. The drag tests share a fixture that shows one
 * row in a window, binds it to a float and sends it mouse presses, drags and releases. Data runs
 * both ways: update() or refreshFromModel() pulls the model into the slider without reporting, and
 * a notified change writes the slider back to the model. A pointer therefore has to be bound
 * before the update that should read it.
 */
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxLabelSlider.h"
#include "toolkit/controls/SxLabelTwoSliders.h"
#include "toolkit/controls/SxSliderBase.h"
#include "toolkit/lookandfeel/SxSliderLookAndFeel.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace
{
    // Counts notifications and keeps the sender, so a change reported twice shows up as 2 rather
    // than passing as "reported".
    struct CountingListener : public juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider* s) override   { ++changes; last = s; }
        int changes = 0;
        juce::Slider* last = nullptr;
    };

    // Owns the rows added to it, which is why the layout tests create them with new and never
    // delete them. Its width of 300 is the source of the expected row widths.
    struct Parent : public juce::Component
    {
        Parent()                { setSize (300, 200); }
        ~Parent() override      { deleteAllChildren(); }
    };
}

//==============================================================================
TEST (SxSliderBase, ShowsWholeNumbersAndSmallRangesAsPercentages)
{
    struct Case { double minimum, maximum, value; const char* text; };
    // The ties tell the rounding modes apart: half-up would turn 2.5 into 3, and truncation would
    // turn 3.5 into 3. The last range is 2 wide, so it counts as a percentage and -0.25 becomes
    // -25.
    const Case cases[] = {
        { 0.0, 1.0,  0.5,   "50" },
        { 0.0, 1.0,  0.285, "28" },    // 28.499999...
        { 0.0, 5.0,  2.4,   "2" },
        { 0.0, 5.0,  2.5,   "2" },     // ties to even
        { 0.0, 5.0,  3.5,   "4" },
        { 0.0, 2.5,  1.0,   "100" },   // narrower than 3: a percentage
        { 0.0, 3.0,  1.0,   "1" },     // 3 wide: a plain number
        { -1.0, 1.0, -0.25, "-25" },
    };

    SxSliderBase slider ("s");

    for (const auto& c : cases)
    {
        // An interval of 0 leaves the slider continuous, so no step snapping mixes with the
        // rounding under test.
        slider.setRange (c.minimum, c.maximum, 0.0);
        EXPECT_EQ (juce::String (c.text), slider.getTextFromValue (c.value)) << c.minimum << " ... " << c.maximum;
    }
}

TEST (SxSliderBase, ReadsTypedTextFromItsLeadingNumber)
{
    struct Case { double maximum; const char* text; double value; };
    // Spaces and plus signs before the number are skipped, and reading stops at the first
    // character that does not fit. On the narrow range the number is a percentage, so "12abc"
    // gives 12 and then 0.12; up to 10 it is taken as it stands. "-20" gives -0.2 although the
    // minimum is 0, so the conversion does not clamp.
    const Case cases[] = {
        { 1.0,  "+ 50",   0.5 },
        { 1.0,  "12abc",  0.12 },
        { 1.0,  "",       0.0 },
        { 1.0,  "  ++7",  0.07 },
        { 1.0,  "-20",    -0.2 },
        { 1.0,  "x5",     0.0 },
        { 10.0, "7.5",    7.5 },
        { 10.0, "4 apples", 4.0 },
    };

    SxSliderBase slider ("s");

    for (const auto& c : cases)
    {
        slider.setRange (0.0, c.maximum, 0.0);
        EXPECT_NEAR (c.value, slider.getValueFromText (c.text), 1e-9) << c.text;
    }

    slider.setRange (0.0, 1.0, 0.0);
    slider.setTextValueSuffix ("%");
    EXPECT_EQ (juce::String ("50%"), slider.getTextFromValue (0.5));
    EXPECT_NEAR (0.5, slider.getValueFromText (" 50%"), 1e-9);
}

TEST (SxSliderBase, WritesTheBoundFloatAndByteOnEveryNotification)
{
    SxSliderBase slider ("s");
    slider.setRange (0.0, 255.0, 0.0);
    float f = -1.0f;
    juce::uint8 b = 7;

    // Unbound: nothing is written anywhere.
    slider.setValue (12.0, juce::sendNotificationSync);

    slider.boundFloat = &f;
    slider.boundByte = &b;
    // One notification feeds both targets. The fraction tells truncation from rounding: the float
    // keeps 200.9 while the byte gets 200, not 201.
    slider.setValue (200.9, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (200.9f, f);
    EXPECT_EQ (200, b);

    // No notification, no write.
    slider.setValue (50.0, juce::dontSendNotification);
    EXPECT_EQ (200, b);

    // The model shows without a write back.
    f = 30.0f;
    b = 40;
    // The two targets hold different values on purpose: the slider ends at the byte's 40, and a
    // write back would have replaced the float's 30.
    slider.refreshFromModel();
    EXPECT_DOUBLE_EQ (40.0, slider.getValue());   // the byte comes last
    EXPECT_FLOAT_EQ (30.0f, f);
}

TEST (SxSliderBase, IsAHorizontalSliderWithoutWheel)
{
    SxSliderBase slider ("name");
    EXPECT_EQ (juce::String ("name"), slider.getName());
    EXPECT_EQ (juce::Slider::LinearHorizontal, slider.getSliderStyle());
    EXPECT_FALSE (slider.isScrollWheelEnabled());
    // getLookAndFeel() falls back to a parent's or the default one when none is set, so equality
    // shows that the slider's own object is in use.
    EXPECT_EQ (static_cast<juce::LookAndFeel*> (slider.lookAndFeel), &slider.getLookAndFeel());

    slider.setSliderEnabled (false);
    EXPECT_FALSE (slider.isEnabled());
    slider.setSliderEnabled (true);
    EXPECT_TRUE (slider.isEnabled());
}

//==============================================================================
TEST (SxLabelSlider, StartsWithTheRowsDefaultsAndUpdatesWithoutReporting)
{
    SxLabelSlider row ("strength", nullptr, "Strength", 0);
    auto& s = *row.slider;

    EXPECT_EQ (juce::String ("strength"), row.getName());
    EXPECT_EQ (juce::String ("strength"), s.getName());
    EXPECT_EQ (0.0, s.getMinimum());
    EXPECT_EQ (1.0, s.getMaximum());
    EXPECT_DOUBLE_EQ (0.01, s.getInterval());
    EXPECT_EQ (0.5, s.getValue());
    EXPECT_EQ (juce::Slider::NoTextBox, s.getTextBoxPosition());
    EXPECT_FALSE (s.isScrollWheelEnabled());
    EXPECT_FALSE (s.isDoubleClickReturnEnabled());

    float model = 0.3f;
    CountingListener listener;
    row.setValuePointer (&model);
    row.addSliderListener (&listener);
    row.update();
    // A notification could still be queued at this point. Running the message loop gives it the
    // chance to arrive, so the zero count below means something.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_NEAR (0.3, s.getValue(), 1e-6);
    EXPECT_EQ (0, listener.changes);
    EXPECT_FLOAT_EQ (0.3f, model);
    // The listener is declared after the row and so is destroyed first; it has to be detached
    // while both exist.
    s.removeListener (&listener);
}

TEST (SxLabelSlider, RowsAreFortyFourHighOrThirtyFourWithTheCaptionBeside)
{
    Parent parent;
    auto* above = new SxLabelSlider ("a", nullptr, "Above", 0);
    auto* beside = new SxLabelSlider ("b", nullptr, "Beside", 1);

    EXPECT_EQ (44, above->getHeight());   // before it has a parent
    EXPECT_EQ (34, beside->getHeight());
    // Adding a row to a parent gives it the parent's width and leaves its height alone.
    parent.addAndMakeVisible (above);
    parent.addAndMakeVisible (beside);

    EXPECT_EQ (juce::Rectangle<int> (0, 0, 300, 44), above->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 300, 34), beside->getBounds());

    EXPECT_EQ (juce::Rectangle<int> (0, 0, 190, 23), above->label->getBounds());
    // The slider starts at y 10 while the caption reaches down to 23, so they overlap. The caption
    // must let clicks through, or it would cover part of the slider.
    EXPECT_EQ (juce::Rectangle<int> (5, 10, 295, 34), above->slider->getBounds());
    bool takesClicks = true, childrenTakeClicks = true;
    above->label->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks);

    const int captionWidth = beside->label->getTextWidth();
    EXPECT_EQ (juce::Rectangle<int> (0, 5, 190, 23), beside->label->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (captionWidth, 2, 300 - captionWidth, 34), beside->slider->getBounds());
}

TEST (SxLabelSlider, PuttingTheCaptionBesideStartsTheSliderWhereTheTextEnds)
{
    Parent parent;
    auto* row = new SxLabelSlider ("row", nullptr, "Paper Tint", 0);
    parent.addAndMakeVisible (row);

    row->setLabelBesideSlider (1);
    const int captionWidth = row->label->getTextWidth();   // measured, not assumed
    EXPECT_GT (captionWidth, 20);
    EXPECT_EQ (captionWidth, row->slider->getX());
    EXPECT_EQ (300, row->slider->getRight());
    EXPECT_EQ (5, row->label->getY());
    EXPECT_EQ (44, row->getHeight());                       // the row keeps its height

    // Going back has to restore the first layout exactly, with nothing left over from the measured
    // caption width.
    row->setLabelBesideSlider (0);
    EXPECT_EQ (juce::Rectangle<int> (5, 10, 295, 34), row->slider->getBounds());
    EXPECT_EQ (0, row->label->getY());
}

TEST (SxLabelTwoSliders, HalvesSitAtFiveAndAtHalfTheWidth)
{
    Parent parent;
    auto* row = new SxLabelTwoSliders ("pair", nullptr, "Softness", "Distance");
    parent.addAndMakeVisible (row);

    EXPECT_EQ (juce::Rectangle<int> (0, 0, 300, 44), row->getBounds());
    // At 300 wide the halves meet at 150: the first slider covers 5 to 150, the second 150 to 300.
    // Each caption starts 5 to the left of its slider, hence 0 and 145.
    EXPECT_EQ (juce::Rectangle<int> (5, 10, 145, 34), row->slider->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (150, 10, 150, 34), row->secondSlider->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 190, 23), row->label->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (145, 0, 190, 23), row->secondaryLabel->getBounds());
    EXPECT_EQ (juce::String ("SxLabelTwoSlidersLabel"), row->label->getName());
    EXPECT_EQ (juce::String ("SxLabelTwoSlidersLabelSecondary"), row->secondaryLabel->getName());
    EXPECT_EQ (juce::String ("Distance"), row->secondaryLabel->getText());

    // The second slider has the row settings too, and both follow the model.
    auto& second = *row->secondSlider;
    EXPECT_EQ (0.5, second.getValue());
    EXPECT_DOUBLE_EQ (0.01, second.getInterval());
    EXPECT_EQ (juce::Slider::NoTextBox, second.getTextBoxPosition());

    // Two different values, so that swapped pointers would be noticed.
    float first = 0.1f, other = 0.9f;
    row->setValuePointer (&first);
    row->setSecondValuePointer (&other);
    row->update();
    EXPECT_NEAR (0.1, row->slider->getValue(), 1e-6);
    EXPECT_NEAR (0.9, second.getValue(), 1e-6);

    row->setSliderEnabled (false);
    EXPECT_FALSE (row->slider->isEnabled());
    EXPECT_FALSE (second.isEnabled());
}

//==============================================================================
/** A slider row in the shown window, bound to a float and listened to. */
class SxLabelSliderDragTest : public ToolkitGuiFixture
{
protected:
    // The bounds are set after the row is added, because adding it resizes it. The update comes
    // last so that the slider starts at the model's 0.2.
    void SetUp() override
    {
        ToolkitGuiFixture::SetUp();
        row = new SxLabelSlider ("row", nullptr, "Strength", 0);
        windowContent().addAndMakeVisible (row);
        row->setBounds (100, 100, 300, 44);
        row->setValuePointer (&model);
        row->addSliderListener (&listener);
        row->update();
        showOnDesktop();
    }

    void TearDown() override
    {
        row->slider->removeListener (&listener);
        ToolkitGuiFixture::TearDown();
    }

    // Turns a value into a point in the slider's own coordinates, so a press at the current value
    // lands where the thumb is.
    juce::Point<float> at (double value) const
    {
        return { (float) row->slider->getPositionOfValue (value), 12.0f };
    }

    float model = 0.2f;
    CountingListener listener;
    SxLabelSlider* row = nullptr;
};

TEST_F (SxLabelSliderDragTest, WritesAndReportsOnceOnRelease)
{
    auto& s = *row->slider;
    pressAt (s, at (0.2));
    dragTo (s, at (0.45));
    dragTo (s, at (0.7));

    // The tolerance is just over one 0.01 step, since a pixel position rarely matches a value
    // exactly.
    EXPECT_NEAR (0.7, s.getValue(), 0.011);
    EXPECT_FLOAT_EQ (0.2f, model);       // untouched while dragging
    pumpFor (20);
    EXPECT_EQ (0, listener.changes);

    releaseAt (s, at (0.7));
    // The model is checked before the loop is pumped, while the listener is waited for. The extra
    // 20 ms after that would reveal a second report.
    EXPECT_NEAR (0.7f, model, 0.011f);   // written at release
    EXPECT_TRUE (pumpUntil ([this] { return listener.changes > 0; }, 1000));
    pumpFor (20);
    EXPECT_EQ (1, listener.changes);
    EXPECT_EQ (&s, listener.last);
}

TEST_F (SxLabelSliderDragTest, AClickThatLeavesTheValueWritesAndReportsNothing)
{
    auto& s = *row->slider;
    model = 0.5f;
    // Slider and model are brought to 0.5 silently, so the press hits the current value and the
    // release finds nothing changed.
    s.setValue (0.5, juce::dontSendNotification);

    pressAt (s, at (0.5));
    releaseAt (s, at (0.5));
    pumpFor (30);

    EXPECT_FLOAT_EQ (0.5f, model);
    EXPECT_EQ (0, listener.changes);
}
