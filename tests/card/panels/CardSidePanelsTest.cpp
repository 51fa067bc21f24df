// The card's side panels as views: their sizes, every control at its table bounds by its layout
// expression, the shadow style's enabling, and that every report goes on to the owner unchanged.

#include "card/panels/HolidayShadowControls.h"
#include "card/panels/Holiday_Main_Tab.h"
#include "card/panels/Holiday_Object_Tab.h"
#include "tests/card/layers/CardLayerTestSupport.h"
#include "tests/support/MessagePump.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/GenericImageList.h"
#include "toolkit/controls/SegmentController.h"
#include "toolkit/controls/SxColorSelector.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxLabelSegmentController.h"
#include "toolkit/controls/SxLabelSlider.h"
#include "toolkit/controls/SxLabelSliderPro.h"
#include "toolkit/controls/SxLabelTwoSliders.h"
#include "toolkit/controls/SxSegmentButton.h"

#include <gtest/gtest.h>

namespace
{
    /** The owner as the panels see it: records every report. */
    struct RecordingOwner : public SxUIComponentCallback
    {
        // Reports are appended as they come, so senders[n] checks the order as well as the
        // control. The stored pointers are the panel's own controls, compared and not owned.
        void controlChanged (juce::Component* sender) override                   { senders.add (sender); }
        // A list choice goes into its own arrays, so it does not disturb the count of senders. The
        // two arrays grow together, and the same position in both describes one choice.
        void imageListItemChosen (GenericImageList* list, int index) override    { lists.add (list); indexes.add (index); }

        juce::Array<juce::Component*> senders;
        juce::Array<GenericImageList*> lists;
        juce::Array<int> indexes;
    };

    // Searches depth first and tests a child before going into it, so if an id occurs twice, the
    // first one met in that order wins. The root itself is not tested. Returns null when the id is
    // not found.
    juce::Component* findById (juce::Component& root, const juce::String& id)
    {
        for (auto* child : root.getChildren())
        {
            if (child->getComponentID() == id)
                return child;

            if (auto* found = findById (*child, id))
                return found;
        }

        return nullptr;
    }

    // Bounds are x, y, width, height within the control's direct parent. The expression is checked
    // as well, because equal bounds alone would not show how the control behaves when its parent
    // is resized.
    struct Placement { const char* id; juce::Rectangle<int> bounds; const char* expression; };

    /** Each id is found below the panel, at its bounds in its parent, placed by the given expression. */
    void expectPlacements (juce::Component& panel, std::initializer_list<Placement> table)
    {
        for (const auto& row : table)
        {
            // Names the id in any failure, including a missing control, where no other detail
            // would tell which row it was.
            SCOPED_TRACE (row.id);
            auto* c = findById (panel, row.id);
            // A missing control ends this helper, so the null pointer is not used below. The
            // remaining rows are skipped, but the calling test goes on with its next panel.
            ASSERT_NE (c, nullptr);
            EXPECT_EQ (c->getBoundsInParent(), row.bounds);
            EXPECT_EQ (getLayoutExpression (*c), juce::String (row.expression));
        }
    }

    class CardSidePanelsTest : public testing::Test
    {
    public:
        TempDataFolder data;
        CardTestAppComponent app;
        RecordingOwner owner;
        // The shadow panel gets the addresses of these three and writes through them. The panels
        // are local to each test and are destroyed before the fixture, so the addresses stay valid
        // for as long as they are used.
        float opacity = 0.4f, softness = 0.5f, distance = 0.4f;
    };

    //==============================================================================
    TEST_F (CardSidePanelsTest, EachPanelHasItsSizeAndEveryControlItsBounds)
    {
        // This panel takes its owner and its three values in the constructor. The other two are
        // built without arguments and get their owner through callback.
        HolidayShadowControls shadow (&owner, &opacity, &softness, &distance);
        Holiday_Main_Tab main;
        Holiday_Object_Tab object;

        EXPECT_EQ (shadow.getBounds(), juce::Rectangle<int> (0, 0, 253, 136));
        EXPECT_EQ (main.getBounds(), juce::Rectangle<int> (0, 0, 253, 144));
        EXPECT_EQ (object.getBounds(), juce::Rectangle<int> (0, 0, 253, 70));
        EXPECT_EQ (shadow.getName(), juce::String());
        EXPECT_EQ (main.getName(), juce::String());
        EXPECT_EQ (object.getName(), juce::String());

        expectPlacements (shadow, {
            { "shadowStyle",            { 4, 0, 229, 47 },  "4, 0, left + 229, top + 47" },
            { "shadowOpacity",          { 0, 54, 235, 32 }, "0, 54, left + 235, top + 32" },
            { "shadowSoftnessDistance", { 4, 91, 229, 44 }, "4, 91, left + 229, top + 44" },
        });
        // The segments fill the lower part of the control: 20 down plus 27 high is its full height
        // of 47.
        EXPECT_EQ (shadow.shadowStyle->segmentController->getBoundsInParent(), juce::Rectangle<int> (0, 20, 229, 27));

        expectPlacements (main, {
            { "mainTab",              { 0, 0, 253, 144 },  "0, 0, left + 253, top + 144" },
            { "textureTint",          { 4, 8, 195, 44 },   "4, 8, left + 195, top + 44" },
            { "saturationExposure",   { 4, 56, 229, 44 },  "4, 56, left + 229, top + 44" },
            { "imageTintColorPicker", { 206, 10, 24, 24 }, "206, 10, left + 24, top + 24" },
            { "snowImageList",        { 202, 106, 30, 30 }, "202, 106, left + 30, top + 30" },
            { "snowStrengthSlider",   { 76, 104, 118, 40 }, "76, 104, left + 118, top + 40" },
            { "label4",               { 3, 113, 78, 24 },  "3, 113, left + 78, top + 24" },
        });

        // The image component starts 8 left of the panel and is 254 wide, so it ends at 246,
        // inside the panel's 253.
        expectPlacements (object, {
            { "mainTab",            { 0, 0, 253, 70 },   "0, 0, left + 253, top + 70" },
            { "sxImageComponent",   { -8, 21, 254, 47 }, "-8, 21, left + 254, top + 47" },
            { "bringToFrontButton", { 26, 24, 24, 24 },  "26, 24, left + 24, top + 24" },
            { "sendToBackButton",   { 80, 24, 24, 24 },  "80, 24, left + 24, top + 24" },
            { "flipHButton",        { 134, 23, 24, 24 }, "134, 23, left + 24, top + 24" },
            { "flipVButton",        { 188, 23, 24, 24 }, "188, 23, left + 24, top + 24" },
        });

        // A move of the panel keeps the controls where their expressions put them.
        main.setBounds (0, 30, 253, 144);
        // The panel is now 13 narrower than at first. The control keeps its width of 195 because
        // its right edge is given from its own left edge and not from the panel's right.
        main.setSize (240, 144);
        EXPECT_EQ (main.textureTint->getBoundsInParent(), juce::Rectangle<int> (4, 8, 195, 44));
    }

    TEST_F (CardSidePanelsTest, LabelsTooltipsAndPicturesAreTheTables)
    {
        Holiday_Main_Tab main;
        // A control with two sliders has one label for each: label belongs to slider and
        // secondaryLabel to secondSlider.
        EXPECT_EQ (main.textureTint->label->getText(), "Paper Texture");
        EXPECT_EQ (main.textureTint->secondaryLabel->getText(), "Image Tint");
        EXPECT_EQ (main.saturationExposure->label->getText(), "Saturation");
        EXPECT_EQ (main.saturationExposure->secondaryLabel->getText(), "Exposure");
        // The tooltips sit on the inner sliders, not on the controls that hold them.
        EXPECT_EQ (main.textureTint->slider->getTooltip(), "Adjusts the strength of the procedural paper texture.");
        EXPECT_EQ (main.snowStrengthSlider->slider->getTooltip(),
                   "Amount of Snow to add to the image. Will apply to main image only.");
        EXPECT_EQ (main.label4->getText(), "Snow");
        EXPECT_EQ (main.snowImageList->sourceName, "Thumbnail_Snow");
        EXPECT_EQ (main.snowImageList->columns, 3);
        EXPECT_TRUE (main.snowImageList->title.isEmpty());
        EXPECT_FALSE (main.imageTintColorPicker->showAlpha);

        // All five sliders work on the range 0 to 1. The ends are compared exactly, while 0.01 has
        // no exact binary form and so gets the few rounding steps that EXPECT_DOUBLE_EQ allows.
        for (auto* slider : { main.textureTint->slider, main.textureTint->secondSlider, main.saturationExposure->slider,
                              main.saturationExposure->secondSlider, main.snowStrengthSlider->slider })
        {
            EXPECT_EQ (slider->getMinimum(), 0.0);
            EXPECT_EQ (slider->getMaximum(), 1.0);
            EXPECT_DOUBLE_EQ (slider->getInterval(), 0.01);
        }

        Holiday_Object_Tab object;
        EXPECT_EQ (object.bringToFrontButton->getTooltip(), "Bring the currently selected item to the front.");
        EXPECT_EQ (object.sendToBackButton->getTooltip(), "Send the currently selected item to the back.");
        EXPECT_EQ (object.flipHButton->getTooltip(), "Flip the selected object horizontally.");
        EXPECT_EQ (object.flipVButton->getTooltip(), "Flip the selected object vertically.");

        for (auto* button : { object.bringToFrontButton, object.sendToBackButton, object.flipHButton, object.flipVButton })
        {
            SCOPED_TRACE (button->getName().toStdString());
            // Both pictures must exist before the size is read, and a missing one ends the test
            // under the button's name.
            ASSERT_TRUE (button->getNormalImage().isValid());
            ASSERT_TRUE (button->getDownImage().isValid());
            // The pictures are 48 high for buttons of 24, twice their size. The flip pictures are
            // 52 wide instead of 48, so the width has to be chosen by button.
            const int width = button == object.flipHButton || button == object.flipVButton ? 52 : 48;
            EXPECT_EQ (button->getNormalImage().getBounds(), juce::Rectangle<int> (0, 0, width, 48));
        }

        HolidayShadowControls shadow (&owner, &opacity, &softness, &distance);
        // The position of a label is the shadow mode used in the tests below: 0 is "Off", 1
        // "Centered", 2 "Down" and 3 "Down Right". Reordering the labels would change what a
        // stored mode means.
        EXPECT_EQ (shadow.shadowStyle->segmentController->labels,
                   juce::StringArray ({ "Off", "Centered", "Down", "Down Right" }));
        EXPECT_EQ (shadow.shadowStyle->segmentController->fontHeight, 11);
        EXPECT_EQ (shadow.shadowOpacity->label->getText(), "Shadow Opacity");
        EXPECT_TRUE (shadow.shadowOpacity->percentMode);
    }

    TEST_F (CardSidePanelsTest, ShadowModeSelectsTheSegmentAndEnablesWhatApplies)
    {
        // Mode 0 disables all three values. Mode 1 allows opacity and softness but not distance,
        // and modes 2 and 3 allow all of them.
        struct Case { int mode; bool opacity, softness, distance; };
        const Case cases[] = {
            { 0, false, false, false },
            { 1, true,  true,  false },
            { 2, true,  true,  true },
            { 3, true,  true,  true },
        };

        // One panel goes through the modes in turn, so the controls that mode 0 disables must be
        // enabled again by the later modes, and not merely start out enabled.
        HolidayShadowControls shadow (&owner, &opacity, &softness, &distance);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.mode);
            shadow.setShadowMode (c.mode);

            EXPECT_EQ (shadow.getShadowMode(), c.mode);
            EXPECT_EQ (shadow.shadowOpacity->slider->isEnabled(), c.opacity);
            EXPECT_EQ (shadow.shadowSoftnessDistance->slider->isEnabled(), c.softness);
            EXPECT_EQ (shadow.shadowSoftnessDistance->label->isEnabled(), c.softness);
            // Softness and distance share one control, yet each half is switched by itself
            // together with its own label. In mode 1 the first half is enabled while the second is
            // not.
            EXPECT_EQ (shadow.shadowSoftnessDistance->secondSlider->isEnabled(), c.distance);
            EXPECT_EQ (shadow.shadowSoftnessDistance->secondaryLabel->isEnabled(), c.distance);
            // A disabled distance slider is also faded to 0.45. JUCE keeps a component's alpha in
            // 8 bits, so 0.45 comes back as 115 / 255, about 0.451, and needs the tolerance.
            EXPECT_NEAR (shadow.shadowSoftnessDistance->secondSlider->getAlpha(), c.distance ? 1.0f : 0.45f, 0.01f);
        }

        // Setting the mode from code is display only. If it reported, an owner that sets the mode
        // would get its own change back as if the user had made it.
        EXPECT_TRUE (owner.senders.isEmpty()) << "showing a mode reports nothing";
    }

    TEST_F (CardSidePanelsTest, ShadowControlsPassEveryReportOnWithTheirControl)
    {
        HolidayShadowControls shadow (&owner, &opacity, &softness, &distance);
        // Starting at mode 1 makes the click on segment 3 below a real change.
        shadow.setShadowMode (1);

        auto& segments = *shadow.shadowStyle->segmentController;
        // Calling the handler directly avoids the message loop. The report names shadowStyle, the
        // outer control the owner knows, and not the inner segments or the button.
        segments.buttonClicked (segments.segmentButtons[3]);
        ASSERT_EQ (owner.senders.size(), 1);
        EXPECT_EQ (owner.senders[0], shadow.shadowStyle);
        EXPECT_EQ (shadow.shadowStyle->selectedIndex, 3);

        // Both halves report the same control, so the sender does not tell which slider moved. An
        // owner has to read the bound values, which are already written when the report arrives.
        shadow.shadowSoftnessDistance->slider->setValue (0.8, juce::sendNotificationSync);
        shadow.shadowSoftnessDistance->secondSlider->setValue (0.1, juce::sendNotificationSync);
        ASSERT_EQ (owner.senders.size(), 3);
        EXPECT_EQ (owner.senders[1], shadow.shadowSoftnessDistance);
        EXPECT_EQ (owner.senders[2], shadow.shadowSoftnessDistance);
        EXPECT_FLOAT_EQ (softness, 0.8f);
        EXPECT_FLOAT_EQ (distance, 0.1f);

        // Opacity writes at every step and reports once, when the drag ends.
        shadow.shadowOpacity->slider->setValue (0.7, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (opacity, 0.7f);
        // The value has changed but the count is still 3, because this slider holds its report
        // back during a drag.
        EXPECT_EQ (owner.senders.size(), 3);
        // Setting a value from code involves no drag, so its end is signalled by hand.
        shadow.shadowOpacity->sliderDragEnded (shadow.shadowOpacity->slider);
        ASSERT_EQ (owner.senders.size(), 4);
        EXPECT_EQ (owner.senders[3], shadow.shadowOpacity);
    }

    TEST_F (CardSidePanelsTest, MainTabPassesSlidersColoursAndSnowChoicesOn)
    {
        Holiday_Main_Tab main;
        // The owner is set after construction and before any control changes.
        main.callback = &owner;

        // The sliders are moved in another order than they stand on the panel, so the checks below
        // show that reports follow the order of the changes. One of them is a second slider, which
        // still reports its whole control.
        main.saturationExposure->secondSlider->setValue (0.3, juce::sendNotificationSync);
        main.snowStrengthSlider->slider->setValue (0.2, juce::sendNotificationSync);
        main.textureTint->slider->setValue (0.9, juce::sendNotificationSync);
        ASSERT_EQ (owner.senders.size(), 3);
        EXPECT_EQ (owner.senders[0], main.saturationExposure);
        EXPECT_EQ (owner.senders[1], main.snowStrengthSlider);
        EXPECT_EQ (owner.senders[2], main.textureTint);

        // Bound as the card layer binds it; the selector reports while its call-out is open, or once bound so.
        SxPixel tint = makeSxPixel (255, 0, 0, 0);
        main.imageTintColorPicker->setShowAlpha (false);
        main.imageTintColorPicker->boundColour = &tint;
        // The notification from the selector is queued and not delivered inside this call.
        main.imageTintColorPicker->selector->setCurrentColour (juce::Colour (10, 20, 30), juce::sendNotification);
        // Delivers the queued change at once. Without it the report would wait for the message
        // loop, and the count below would still be 3.
        main.imageTintColorPicker->selector->dispatchPendingMessages();
        ASSERT_EQ (owner.senders.size(), 4);
        EXPECT_EQ (owner.senders[3], main.imageTintColorPicker);
        EXPECT_EQ (tint, makeSxPixel (255, 10, 20, 30)) << "the picker wrote the bound colour, opaque";

        // The choice arrives as list and index through the list callback, so senders stays at 4.
        main.imageListItemChosen (main.snowImageList, 2);
        ASSERT_EQ (owner.lists.size(), 1);
        EXPECT_EQ (owner.lists[0], main.snowImageList);
        EXPECT_EQ (owner.indexes[0], 2);
    }

    TEST_F (CardSidePanelsTest, ObjectTabPassesOnlyItsFourNamedButtons)
    {
        Holiday_Object_Tab object;
        object.callback = &owner;

        // The handler is called directly for each button, in the order the checks below expect.
        for (auto* button : { object.bringToFrontButton, object.sendToBackButton, object.flipHButton, object.flipVButton })
            object.buttonClicked (button);

        // One button has no name and the other has "flipH", the mere beginning of a known one.
        // Neither is passed on, so part of a name is not enough.
        SxImageButton unnamed, stranger ("flipH");
        object.buttonClicked (&unnamed);
        object.buttonClicked (&stranger);
        // A null button is accepted and ignored.
        object.buttonClicked (nullptr);

        // Four reports from seven calls: the two foreign buttons and the null added nothing.
        ASSERT_EQ (owner.senders.size(), 4);
        EXPECT_EQ (owner.senders[0], object.bringToFrontButton);
        EXPECT_EQ (owner.senders[1], object.sendToBackButton);
        EXPECT_EQ (owner.senders[2], object.flipHButton);
        EXPECT_EQ (owner.senders[3], object.flipVButton);

        // A real click reaches the owner too.
        object.flipVButton->triggerClick();
        // triggerClick posts a message and returns, so the messages have to be pumped until the
        // fifth report arrives. Checking straight after the click would still find four.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return owner.senders.size() == 5; }));
        EXPECT_EQ (owner.senders.getLast(), object.flipVButton);
    }

    TEST_F (CardSidePanelsTest, PanelsWithoutAnOwnerStayQuiet)
    {
        // The shadow panel gets a null owner, and the other two never have their callback set.
        // Each of the calls below must cope with that.
        HolidayShadowControls shadow (nullptr, &opacity, &softness, &distance);
        Holiday_Main_Tab main;
        Holiday_Object_Tab object;

        // Sliders, a list choice and a button click each take their own way to the owner, so each
        // is tried without one.
        shadow.shadowSoftnessDistance->slider->setValue (0.9, juce::sendNotificationSync);
        main.textureTint->slider->setValue (0.9, juce::sendNotificationSync);
        main.imageListItemChosen (main.snowImageList, 0);
        object.buttonClicked (object.flipHButton);
        // The bound value is written even though there is nobody to tell, so storing a value does
        // not depend on having an owner.
        EXPECT_FLOAT_EQ (softness, 0.9f);
    }
}
