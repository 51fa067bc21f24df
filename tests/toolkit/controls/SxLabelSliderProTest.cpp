/*
 * Checks a row of caption, slider and number field that edits one value and can write it to a
 * bound float. The first tests call the row's methods directly, without a window, for ranges,
 * rounding, layout and typed values. The fixture further down puts a bound row in a shown window
 * and works it with mouse and keys. Dragged and typed values both reach the slider and the float
 * at once, while the listener is told only when a drag ends or the number field loses focus.
 */
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxLabelSliderPro.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace
{
    // Counts the reports, so that one can be told from several, and keeps the last slider passed
    // in.
    struct ProSliderCountingListener : public juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider* s) override   { ++changes; last = s; }
        int changes = 0;
        juce::Slider* last = nullptr;
    };

    const juce::Colour captionColour (250, 250, 250);
    const juce::Colour hoverColour (87, 195, 211);
}

//==============================================================================
TEST (SxLabelSliderPro, RangeOfZeroToOneTypesPercentagesAndMovesContinuously)
{
    SxLabelSliderPro row ("opacity", nullptr, "Shadow Opacity");
    row.setValue (0.0, 1.0, 0.01);

    EXPECT_TRUE (row.percentMode);
    EXPECT_EQ (0, row.minValue);
    EXPECT_EQ (1, row.maxValue);
    // In percent mode the number field has limits of its own in whole percent, so the row's 0 ...
    // 1 becomes 0 ... 100 here.
    EXPECT_EQ (0, row.number->minValue);
    EXPECT_EQ (100, row.number->maxValue);
    // The step of 0.01 given to setValue is not handed on as the slider's interval. An interval of
    // 0 means continuous movement in JUCE, which is why 0.456 survives below while the field shows
    // 46.
    EXPECT_EQ (0.0, row.slider->getInterval());

    row.setIntValue (0.456, juce::dontSendNotification);
    EXPECT_EQ (juce::String ("46"), row.number->label->getText());
    EXPECT_EQ (juce::String ("46"), row.number->editor->getText());
    EXPECT_NEAR (0.456, row.slider->getValue(), 1e-9);   // not snapped to the step
}

TEST (SxLabelSliderPro, NumberLimitsComeFromTheExactBounds)
{
    // lo and hi are the number field's limits, minValue and maxValue the row's own whole-number
    // bounds.
    struct Case { double minimum, maximum; bool percent; int lo, hi, minValue, maxValue; };
    // The field's limits are worked out from the double bounds, before anything is cut to an int:
    // 0.5 gives 50 although maxValue is 0. In the ranges without percent the bounds are cut
    // towards zero, so 40.7 becomes 40 and -5.5 becomes -5.
    const Case cases[] = {
        { 0.0,  0.5, true,  0,   50,  0,  0 },    // a truncated bound would give 0 ... 0
        { -0.25, 1.0, true, -25, 100, 0,  1 },
        { 0.0,  1.0, true,  0,   100, 0,  1 },
        { 0.0,  40.7, false, 0,  40,  0,  40 },
        { -5.5, 5.5, false, -5,  5,   -5, 5 },
    };

    for (const auto& c : cases)
    {
        SxLabelSliderPro row ("row", nullptr, "Row");
        row.setValue (c.minimum, c.maximum, 0.1);
        EXPECT_EQ (c.percent, row.percentMode) << c.maximum;
        EXPECT_EQ (c.lo, row.number->minValue) << c.minimum << " ... " << c.maximum;
        EXPECT_EQ (c.hi, row.number->maxValue) << c.minimum << " ... " << c.maximum;
        EXPECT_EQ (c.minValue, row.minValue) << c.minimum;
        EXPECT_EQ (c.maxValue, row.maxValue) << c.maximum;
    }
}

TEST (SxLabelSliderPro, NumberTextRoundsHalvesAwayFromZeroAndHasNoPlusSign)
{
    struct Case { double minimum, maximum, value; const char* text; };
    // 0.125 has an exact binary form, so its percentage is a true half, 12.5, and has to become
    // 13. The negative twin has to become -13, not -12. The ranges up to 40 show the value itself,
    // without the factor of 100.
    const Case cases[] = {
        { 0.0, 1.0,   0.125, "13" },
        { -1.0, 1.0, -0.125, "-13" },
        { 0.0, 1.0,   0.0,   "0" },
        { 0.0, 40.0,  12.9,  "12" },   // whole numbers are cut, not rounded
        { -40.0, 40.0, -12.9, "-12" },
    };

    for (const auto& c : cases)
    {
        SxLabelSliderPro row ("row", nullptr, "Row");
        row.setValue (c.minimum, c.maximum, 0.0);
        row.setIntValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (juce::String (c.text), row.number->label->getText()) << c.value;
    }
}

TEST (SxLabelSliderPro, LaysOutCaptionSliderAndNumber)
{
    juce::Component parent;
    parent.setSize (235, 100);
    // Declared after the parent, so the row is destroyed first and takes itself out of a parent
    // that still exists.
    auto row = std::make_unique<SxLabelSliderPro> ("row", nullptr, "Opacity");
    EXPECT_EQ (34, row->getHeight());
    // No bounds are set here: joining the parent is enough to give the row the parent's full width
    // and its own height of 34.
    parent.addAndMakeVisible (row.get());

    const int w = 235;
    EXPECT_EQ (juce::Rectangle<int> (0, 0, w, 34), row->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 80, 23), row->label->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (w - 37, 2, 36, 18), row->number->getBounds());
    // The slider fills the space from the caption's right edge at 80 to 194, which leaves 4 pixels
    // before the number field at 198. It starts 4 pixels above the row, so its middle lies at y
    // 13.
    EXPECT_EQ (juce::Rectangle<int> (80, -4, w - 41 - 80, 34), row->slider->getBounds());
    EXPECT_FALSE (row->number->background->isVisible());
    // This is the text before a range or value has been set. Once a value is set, the plus sign is
    // gone.
    EXPECT_EQ (juce::String ("+0"), row->number->label->getText());
    EXPECT_EQ (juce::String ("SxLabelSliderProLabel"), row->label->getName());
    EXPECT_TRUE (row->label->getJustificationType().testFlags (juce::Justification::right));
}

TEST (SxLabelSliderPro, TypedValuesAreLimitedWrittenAndReportedOnFocusLossOnly)
{
    SxLabelSliderPro row ("row", nullptr, "Row");
    row.setValue (0.0, 1.0, 0.01);
    float model = 0.2f;
    row.setValuePointer (&model);
    row.update();
    EXPECT_EQ (juce::String ("20"), row.number->label->getText());

    ProSliderCountingListener listener;
    row.addSliderListener (&listener);

    // Return limits 150 to 100 and writes slider, float and text, but stays silent. On screen,
    // Return also ends the editing, so a report from here would add to the one from the focus
    // loss.
    row.editableNumberReturnPressed ("150", 100);
    EXPECT_EQ (1.0, row.slider->getValue());
    EXPECT_FLOAT_EQ (1.0f, model);                          // written at once
    EXPECT_EQ (juce::String ("100"), row.number->label->getText());
    EXPECT_EQ (0, listener.changes);

    // 30 percent becomes 0.3. The report names the inner slider as its sender, not the row.
    row.editableNumberFocusLost ("30", 30);
    EXPECT_FLOAT_EQ (0.3f, model);
    EXPECT_EQ (1, listener.changes);
    EXPECT_EQ (row.slider, listener.last);

    // The listener replaces the earlier one and never reaches the inner slider.
    ProSliderCountingListener other;
    row.setSliderListener (&other);
    row.editableNumberFocusLost ("40", 40);
    EXPECT_EQ (1, listener.changes);
    EXPECT_EQ (1, other.changes);
    // JUCE sliders can deliver change messages through the message loop. Running it for a moment
    // would bring in a late second report, so a count of 1 is final.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (1, other.changes);
}

TEST (SxLabelSliderPro, WithoutADragListenerEditsStillWork)
{
    SxLabelSliderPro row ("row", nullptr, "Row");
    row.setValue (0.0, 1.0, 0.01);
    float model = 0.0f;
    row.setValuePointer (&model);

    row.editableNumberFocusLost ("25", 25);
    // The end of a drag is where a listener would be told. With none set, the call has to pass
    // without one and leave the float alone.
    row.sliderDragEnded (row.slider);
    EXPECT_FLOAT_EQ (0.25f, model);
}

//==============================================================================
/** A pro row in the shown window, 0 ... 1, bound and listened to. */
class SxLabelSliderProOnScreen : public ToolkitGuiFixture
{
protected:
    void SetUp() override
    {
        ToolkitGuiFixture::SetUp();
        row = new SxLabelSliderPro ("row", nullptr, "Opacity");
        windowContent().addAndMakeVisible (row);
        row->setBounds (100, 100, 235, 34);
        row->setValue (0.0, 1.0, 0.01);
        row->setValuePointer (&model);
        row->addSliderListener (&listener);
        // Comes after the range and the pointer are set, because it takes the float's 0.2 into the
        // slider and the number field.
        row->update();
        showOnDesktop();
    }

    // The x is in the slider's own coordinates, so the point has to be used together with the
    // slider and not with the row.
    juce::Point<float> at (double value) const
    {
        return { (float) row->slider->getPositionOfValue (value), 19.0f };
    }

    bool typeText (const juce::String& text)
    {
        bool allTaken = true;

        // pressKey stands to the left of &&, so the remaining characters are still sent after one
        // was refused.
        for (auto c : text)
            allTaken = pressKey (juce::KeyPress (c, juce::ModifierKeys(), c)) && allTaken;

        return allTaken;
    }

    float model = 0.2f;
    ProSliderCountingListener listener;
    SxLabelSliderPro* row = nullptr;
};

TEST_F (SxLabelSliderProOnScreen, ADragWritesEveryStepAndReportsOnceAtTheEnd)
{
    auto& s = *row->slider;
    pressAt (s, at (0.2));
    dragTo (s, at (0.3));
    // The tolerance is needed because a drag sets the value by position. At a slider width of 114
    // pixels, one pixel is worth about 0.01.
    EXPECT_NEAR (0.3f, model, 0.006f);
    EXPECT_EQ (juce::String (juce::roundToInt (s.getValue() * 100.0)), row->number->label->getText());

    dragTo (s, at (0.6));
    EXPECT_NEAR (0.6f, model, 0.006f);
    // Gives a queued report time to arrive, so that 0 means the drag steps are held back and not
    // merely late.
    pumpFor (20);
    EXPECT_EQ (0, listener.changes);

    releaseAt (s, at (0.6));
    pumpFor (20);
    EXPECT_EQ (1, listener.changes);
    EXPECT_EQ (&s, listener.last);
}

TEST_F (SxLabelSliderProOnScreen, TypingAValueAboveTheRangeGivesTheMaximumAndReportsOnce)
{
    auto& number = *row->number;
    clickAt (*number.label, { 10.0f, 9.0f });
    ASSERT_TRUE (number.isEditing());
    // Editing can begin before the editor has the keyboard focus. Typing earlier could send the
    // keys elsewhere.
    ASSERT_TRUE (pumpUntil ([&] { return number.editor->hasKeyboardFocus (false); }, 1000));
    EXPECT_TRUE (number.highlight->isVisible());

    typeText ("150");
    EXPECT_EQ (juce::String ("150"), number.editor->getText());
    // getValue() already limits the number to 100 while the editor still shows the typed 150. The
    // text is corrected only once the entry is finished.
    EXPECT_EQ (100, number.getValue());

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (pumpUntil ([&] { return listener.changes > 0; }, 1000));
    // The wait above ends at the first report. This extra time would let a second one show up in
    // the count.
    pumpFor (30);

    EXPECT_EQ (1.0, row->slider->getValue());
    EXPECT_FLOAT_EQ (1.0f, model);
    EXPECT_EQ (juce::String ("100"), number.label->getText());
    EXPECT_FALSE (number.isEditing());
    EXPECT_FALSE (number.highlight->isVisible());
    EXPECT_EQ (1, listener.changes);
}

TEST_F (SxLabelSliderProOnScreen, TheEditorRefusesAFifthCharacter)
{
    auto& number = *row->number;
    clickAt (*number.label, { 10.0f, 9.0f });
    ASSERT_TRUE (pumpUntil ([&] { return number.editor->hasKeyboardFocus (false); }, 1000));

    // The 5 and the x both arrive when four characters are already there. The result of typeText
    // is not used, as refused keys are expected.
    typeText ("12345x");
    EXPECT_EQ (juce::String ("1234"), number.editor->getText());
}

TEST_F (SxLabelSliderProOnScreen, HoveringLightsTheCaptionAndTheNumberUntilTheMouseLeaves)
{
    EXPECT_EQ (captionColour, row->label->findColour (juce::Label::textColourId));

    // x 120 lies over the inner slider, which spans 80 to 194, so the row has to light up even
    // while the pointer is on one of its children.
    moveTo (*row, { 120.0f, 20.0f });
    moveTo (*row, { 122.0f, 20.0f });
    EXPECT_EQ (hoverColour, row->label->findColour (juce::Label::textColourId));
    EXPECT_TRUE (row->number->background->isVisible());

    moveTo (windowContent(), { 600.0f, 400.0f });
    EXPECT_EQ (captionColour, row->label->findColour (juce::Label::textColourId));
    EXPECT_FALSE (row->number->background->isVisible());

    // Over the caption (which lets the mouse through) the row lights as well.
    moveTo (*row, { 20.0f, 8.0f });
    moveTo (*row, { 21.0f, 8.0f });
    EXPECT_EQ (hoverColour, row->label->findColour (juce::Label::textColourId));
}
