/*
 * Drives the colour chip with simulated clicks and keys inside a running application and checks
 * what it does to its selector, its bound model colour and its callback. A colour change travels
 * from the selector or from a click on the canvas through the message loop to the chip, which
 * writes the model and then shows up in a recorder. The tests therefore pump the loop before they
 * count reports. A shared fixture supplies the chip and a small picture, and the last tests build
 * their own chips to check painting, the caption row and the dialog form.
 */
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxColorPicker.h"
#include "toolkit/controls/SxColorSelector.h"
#include "toolkit/controls/SxLabelColorPicker.h"
#include "core/image/SxImageRgbaBytes.h"
#include "framework/document/GenericAppDocument.h"
#include "toolkit/dialogs/SxDialogPanelComponent.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "tests/support/toolkit-gui/PaintButtonState.h"

namespace
{
    // One call of the picker callback, kept by value so that a test can compare it after the loop
    // has run.
    struct Report
    {
        juce::Button* picker;
        SxPixel colour;
    };

    // Keeps the reports in the order they arrive, so a test can tell the first from the last and
    // count repeats.
    struct ReportRecorder : public SxColorPickerCallback
    {
        void colorPickerChanged (juce::Button* picker, SxPixel colour) override   { reports.push_back ({ picker, colour }); }
        std::vector<Report> reports;
    };

    // Keeps the senders only, because the owner of a caption row is told who changed and not which
    // colour.
    struct ChangeRecorder : public SxControlChangedCallback
    {
        void controlChanged (juce::Component* sender) override     { senders.add (sender); }
        juce::Array<juce::Component*> senders;
    };

    // The arguments run alpha, red, green, blue, so this is opaque with red 200, green 100 and
    // blue 50.
    const SxPixel opaquePaper = makeSxPixel (255, 200, 100, 50);
    // The alpha of 128 makes visible whether a report carries the picture's alpha or a forced 255.
    const SxPixel halfInk = makeSxPixel (128, 10, 20, 30);
    // Differs from both picture colours, so a first pick of either one counts as a change.
    const SxPixel startColour = makeSxPixel (255, 255, 0, 0);
}

//==============================================================================
/** A chip in the application component, reporting to a recorder and bound to a model colour, and a
    20 x 10 picture on the document at zoom 2 with its origin at (40, 30). Pixel (3, 2) is half transparent,
    (4, 2) fully transparent, the rest opaque paper.
*/
class SxColorPickerTest : public GuiAppFixture
{
protected:
    // The base set-up has to run first, because document() and appComponent() reach into the
    // application that the fixture provides.
    void SetUp() override
    {
        GuiAppFixture::SetUp();

        picture.fill (opaquePaper);
        picture.setPixel (halfInk, 3, 2);
        // A pixel value of 0 has alpha 0, which makes (4, 2) a place inside the picture without a
        // colour to take.
        picture.setPixel (0, 4, 2);

        document().documentImage = &picture;
        document().zoom = 2.0f;
        document().viewOffset = { 40.0f, 30.0f };
        // The eyedropper cases switch this pointer separately from documentImage, so the canvas
        // can have a picture while no rendered one exists.
        appComponent().renderedImage = &picture;

        // The final false selects the bubble form. The dialog test passes true in the same place.
        chip = new SxColorPicker ("chip", sxPixelToColour (startColour), juce::Colours::white, 0, false);
        chip->setBounds (800, 100, 24, 24);
        appComponent().addAndMakeVisible (chip);
        chip->callback = &recorder;
        chip->boundColour = &bound;
        // Pulls the bound colour into the chip. Both are the start colour here, so nothing visible
        // changes.
        chip->update();
    }

    // The chip goes while the application still exists, then both raw picture pointers are cleared
    // before the base class tears down. Tests that delete the chip themselves leave null in the
    // member, which makes this delete do nothing.
    void TearDown() override
    {
        delete chip;
        appComponent().renderedImage = nullptr;
        document().documentImage = nullptr;
        GuiAppFixture::TearDown();
    }

    GenericAppDocument& document()          { return *appComponent().document; }

    /** Where picture pixel (x, y) lies on the document: its centre, at zoom 2 from the origin (40, 30). */
    static juce::Point<float> onDocument (float x, float y)
    {
        // Adding 0.5 aims at the middle of a pixel, so rounding can't slip to a neighbour. Pixel
        // (3, 2) gives 40 + 3.5 * 2 = 47 and 30 + 2.5 * 2 = 35.
        return { 40.0f + (x + 0.5f) * 2.0f, 30.0f + (y + 0.5f) * 2.0f };
    }

    // Clicks the middle of the 24 x 24 chip. The function has to stay void, because a fatal
    // assertion returns without a value.
    void openChip()
    {
        clickAt (*chip, { 12.0f, 12.0f });
        ASSERT_NE (nullptr, chip->callOutBox);
    }

    // Takes picture coordinates, which may lie outside the picture. The pump is part of the pick,
    // since the resulting report comes on a later turn of the loop.
    void pick (float x, float y)
    {
        clickAt (document(), onDocument (x, y));
        pumpFor (20);
    }

    SxImageRgbaBytes picture { 20, 10 };
    SxPixel bound = startColour;
    ReportRecorder recorder;
    SxColorPicker* chip = nullptr;
};

TEST_F (SxColorPickerTest, OpeningShowsTheSelectorInABubbleInTheMainWindowWithTheEyedropper)
{
    showOnDesktop();
    openChip();

    auto* box = chip->callOutBox;
    auto* window = appComponent().getTopLevelComponent();

    // The bounds are relative to the box, which leaves 20 px to the left of and above the 300 x
    // 300 selector.
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 300, 300).withPosition (20, 20), chip->selector->getBounds());
    EXPECT_EQ (chip->selector.get(), &box->getContent());
    // The box is a child of the top-level window and not of the application component, so the
    // target area below has to be converted from the one's coordinates to the other's.
    EXPECT_EQ (window, box->getParentComponent());
    EXPECT_EQ (window->getLocalArea (&appComponent(), chip->getBounds()), box->getTargetArea());
    EXPECT_TRUE (box->documentPassthrough);
    EXPECT_EQ (1.0f, box->boxAlpha);
    EXPECT_FALSE (box->closing);
    // The cast picks the base part of the chip whose address the box holds. The same is done for
    // the canvas callback in the next check.
    EXPECT_EQ (static_cast<SxControlChangedCallback*> (chip), box->closeCallback);
    EXPECT_EQ (static_cast<GenericAppDocumentMouseInterceptCallback*> (chip), document().mouseInterceptCallback);
    EXPECT_TRUE (box->isCurrentlyModal());
    // Opening the bubble switches this flag off. The test that deletes an open picker checks that
    // it comes back on.
    EXPECT_FALSE (appComponent().alertSoundAllowed);

    // The close needn't be finished when the click returns, so the test waits up to a second for
    // the pointer to clear.
    clickAt (*chip, { 12.0f, 12.0f });
    EXPECT_TRUE (pumpUntil ([this] { return chip->callOutBox == nullptr; }, 1000))
        << "a second click on the chip closes the bubble";
}

TEST_F (SxColorPickerTest, WithoutAnApplicationAChipOpensNothing)
{
    SxColorPicker loose ("loose", juce::Colours::red, juce::Colours::white, 0, false);
    auto* app = getGlobalAppComponent();
    setGlobalAppComponent (nullptr);

    // triggerClick only posts a message, so the loop has to run while the global pointer is still
    // null. Restoring it before the pump would let the click find the application.
    loose.triggerClick();
    pumpFor (20);
    setGlobalAppComponent (app);

    EXPECT_EQ (nullptr, loose.callOutBox);
}

TEST_F (SxColorPickerTest, ALiveChangeUpdatesChipAndModelAndReportsOnceLater)
{
    showOnDesktop();
    openChip();

    // JUCE delivers this notification asynchronously, which is why the list is still empty
    // straight after the call.
    chip->selector->setCurrentColour (juce::Colour (10, 20, 30), juce::sendNotification);
    EXPECT_TRUE (recorder.reports.empty()) << "selector changes arrive on a later turn of the loop";

    pumpFor (20);
    const auto expected = makeSxPixel (255, 10, 20, 30);
    // One selector change gives exactly one report, and by then the model and the chip both hold
    // the new colour.
    ASSERT_EQ (1u, recorder.reports.size());
    EXPECT_EQ (chip, recorder.reports[0].picker);
    EXPECT_EQ (expected, recorder.reports[0].colour);
    EXPECT_EQ (expected, bound);
    EXPECT_EQ (juce::Colour (10, 20, 30), chip->colour);
}

TEST_F (SxColorPickerTest, SetColourAndUpdateNeverReport)
{
    chip->setColour (makeSxPixel (255, 1, 2, 3));
    EXPECT_EQ (juce::Colour (1, 2, 3), chip->colour);
    // setColour reaches the selector as well as the chip, so the two agree before any bubble is
    // opened.
    EXPECT_EQ (juce::Colour (1, 2, 3), chip->selector->getCurrentColour());

    // Writing the model alone doesn't touch the chip. update() is the step that fetches the value.
    bound = makeSxPixel (255, 4, 5, 6);
    chip->update();
    EXPECT_EQ (juce::Colour (4, 5, 6), chip->colour);

    // Reports come late, so an empty list proves something only after the loop has had time to
    // deliver one.
    pumpFor (20);
    EXPECT_TRUE (recorder.reports.empty());
}

TEST_F (SxColorPickerTest, TheEyedropperTakesOnlyColoursOfThePicture)
{
    showOnDesktop();

    // One click on the canvas and what must follow. The reported colour is read only when a report
    // is expected.
    struct Case
    {
        const char* name;
        // In picture pixels. (-3, 2) lands at x = 40 - 2.5 * 2 = 35, left of the origin, and (5,
        // 12) at y = 30 + 12.5 * 2 = 55, below the picture's end at 50.
        juce::Point<float> pixel;
        bool withRenderedPicture;
        // A click that misses the picture, or finds none rendered, closes the bubble. A click
        // inside leaves it open even when there is nothing to report.
        bool closes;
        bool reports;
        SxPixel reported;
    };

    const Case cases[] = {
        { "half-transparent pixel: alpha 255", { 3, 2 },  true,  false, true,  makeSxPixel (255, 10, 20, 30) },
        { "left of the picture",               { -3, 2 }, true,  true,  false, 0 },
        { "below the picture",                 { 5, 12 }, true,  true,  false, 0 },
        { "no rendered picture",               { 5, 5 },  false, true,  false, 0 },
        { "transparent pixel inside",          { 4, 2 },  true,  false, false, 0 },
        { "the current colour",                { 0, 0 },  true,  false, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Closing after a change repeats the last report, so each round starts by dropping what
        // the round before left.
        recorder.reports.clear();
        // Chip and model both start as paper. That makes pixel (0, 0) the current colour in the
        // last case and any other opaque result a real change.
        chip->setColour (opaquePaper);
        bound = opaquePaper;
        appComponent().renderedImage = c.withRenderedPicture ? &picture : nullptr;
        openChip();

        pick (c.pixel.x, c.pixel.y);

        EXPECT_EQ (c.closes, chip->callOutBox == nullptr);
        ASSERT_EQ (c.reports ? 1u : 0u, recorder.reports.size());

        if (c.reports)
        {
            EXPECT_EQ (c.reported, recorder.reports[0].colour);
            EXPECT_EQ (c.reported, bound);
        }
        else
        {
            EXPECT_EQ (opaquePaper, bound);
            EXPECT_EQ (sxPixelToColour (opaquePaper), chip->colour);
        }

        // Cases that closed by themselves have no box left. The others are dismissed here so that
        // the next openChip opens a bubble instead of closing one.
        if (chip->callOutBox != nullptr)
            chip->callOutBox->dismiss();

        // Gives the dismissed box and any closing report time to finish before the next round.
        pumpFor (10);
    }
}

TEST_F (SxColorPickerTest, OnlyTheReleaseOnTheCanvasPicks)
{
    showOnDesktop();
    openChip();

    // Press and release lie on different colours. If the press or the drag picked, the half
    // transparent ink of (3, 2) could show up, but only the paper at (6, 2) may.
    pressAt (document(), onDocument (3, 2));
    dragTo (document(), onDocument (6, 2));
    pumpFor (20);
    EXPECT_TRUE (recorder.reports.empty());

    releaseAt (document(), onDocument (6, 2));
    pumpFor (20);
    ASSERT_EQ (1u, recorder.reports.size());
    EXPECT_EQ (opaquePaper, recorder.reports[0].colour);
}

TEST_F (SxColorPickerTest, ClosingRemovesTheEyedropperAndRepeatsTheLastReportOnlyAfterAChange)
{
    showOnDesktop();
    auto* selectorBefore = chip->selector.get();

    // An opening without a change reports nothing when it closes.
    openChip();
    // A SafePointer turns null when its component is deleted, so the box can be watched after the
    // chip has let go of it.
    juce::Component::SafePointer<juce::Component> firstBox (chip->callOutBox);
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));

    // The chip's pointer and the canvas callback are cleared inside the key call, before any pump.
    // Only the deletion of the box is put off.
    EXPECT_EQ (nullptr, chip->callOutBox);
    EXPECT_EQ (nullptr, document().mouseInterceptCallback);
    EXPECT_NE (nullptr, firstBox.getComponent()) << "the box is deleted one message later, not inside its own call";
    EXPECT_FALSE (firstBox->isVisible());
    pumpFor (20);
    EXPECT_EQ (nullptr, firstBox.getComponent());
    EXPECT_TRUE (recorder.reports.empty());

    // An opening with a change repeats the last report once when it closes.
    openChip();
    EXPECT_EQ (selectorBefore, chip->selector.get()) << "the selector is reused";
    pick (3, 2);
    // This is the report of the pick itself. The second one, expected further down, comes from the
    // close.
    ASSERT_EQ (1u, recorder.reports.size());

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    pumpFor (20);
    ASSERT_EQ (2u, recorder.reports.size());
    EXPECT_EQ (recorder.reports[0].colour, recorder.reports[1].colour);
    EXPECT_EQ (juce::Colour (10, 20, 30), chip->selector->getCurrentColour()) << "the selector keeps its colour";
    EXPECT_EQ (0, juce::Component::getNumCurrentlyModalComponents());
}

TEST_F (SxColorPickerTest, APickerDeletedWhileOpenLeavesNothingBehind)
{
    showOnDesktop();
    openChip();
    juce::Component::SafePointer<juce::Component> box (chip->callOutBox);

    // The exchange leaves null in the fixture's member before the delete, so TearDown can't delete
    // the chip a second time.
    delete std::exchange (chip, nullptr);

    // No pump comes in between: the destructor itself has to remove the box, the canvas callback
    // and the modal state.
    EXPECT_EQ (nullptr, box.getComponent());
    EXPECT_EQ (nullptr, document().mouseInterceptCallback);
    EXPECT_EQ (0, juce::Component::getNumCurrentlyModalComponents());
    EXPECT_TRUE (appComponent().alertSoundAllowed) << "the overlay was released";

    // The canvas no longer calls the deleted picker.
    clickAt (document(), onDocument (3, 2));
    pumpFor (20);
    EXPECT_TRUE (recorder.reports.empty());
}

TEST_F (SxColorPickerTest, APickerDeletedRightAfterClosingDeletesItsBubbleAtOnce)
{
    showOnDesktop();
    openChip();
    juce::Component::SafePointer<juce::Component> box (chip->callOutBox);
    // After dismiss the box lives on until a later message. Deleting the picker in that gap must
    // take the box along at once, not leave it to the message.
    chip->callOutBox->dismiss();
    ASSERT_NE (nullptr, box.getComponent());

    delete std::exchange (chip, nullptr);
    EXPECT_EQ (nullptr, box.getComponent());
    // Runs whatever the close had queued, now that both the picker and the box are gone.
    pumpFor (20);
}

//==============================================================================
TEST_F (SxColorPickerTest, ShowAlphaRebuildsTheSelectorAndDecidesTheReportedAlpha)
{
    showOnDesktop();

    // These pointers belong to the selector as it is now. The checks after setShowAlpha ask for
    // the sliders again instead of using them.
    const auto names = chip->selector->getSliders();
    const char* const expectedNames[] = { "Red", "Green", "Blue", "Alpha" };

    for (size_t i = 0; i < 4; ++i)
    {
        ASSERT_NE (nullptr, names[i]);
        EXPECT_EQ (juce::String (expectedNames[i]), names[i]->getName());
        EXPECT_EQ (juce::Slider::TextBoxLeft, names[i]->getTextBoxPosition());
        EXPECT_TRUE (names[i]->isTextBoxEditable());
        EXPECT_EQ (40, names[i]->getTextBoxWidth());
        EXPECT_EQ (20, names[i]->getTextBoxHeight());
    }

    // All four sliders exist even without alpha. The fourth is only hidden.
    EXPECT_FALSE (names[3]->isVisible());

    // The alpha of 77 is set while alpha isn't shown and must not come back: after the switch the
    // selector holds the opaque colour (1, 2, 3).
    chip->setColour (makeSxPixel (77, 1, 2, 3));
    chip->setShowAlpha (true);
    EXPECT_TRUE (chip->selector->getSliders()[3]->isVisible());
    EXPECT_EQ (juce::Colour (1, 2, 3), chip->selector->getCurrentColour()) << "the colour survives";
    pumpFor (20);
    EXPECT_TRUE (recorder.reports.empty()) << "and is not announced";

    openChip();
    pick (3, 2);
    ASSERT_EQ (1u, recorder.reports.size());
    // With alpha shown, the same pixel that gave alpha 255 before is reported with its own 128.
    EXPECT_EQ (halfInk, recorder.reports[0].colour);
    EXPECT_EQ (halfInk, bound);

    // Switching back while open closes the bubble first.
    chip->setShowAlpha (false);
    EXPECT_EQ (nullptr, chip->callOutBox);
    EXPECT_FALSE (chip->selector->getSliders()[3]->isVisible());
    pumpFor (20);
    // The close may have repeated a report, so the list is emptied after the pump and not before
    // it.
    recorder.reports.clear();

    openChip();
    pick (3, 2);
    pick (0, 0);
    // The number of reports is left open. What counts is that the last is the paper and that the
    // first already has alpha 255 again.
    ASSERT_FALSE (recorder.reports.empty());
    EXPECT_EQ (opaquePaper, recorder.reports.back().colour);
    EXPECT_EQ (255, getSxPixelAlpha (recorder.reports.front().colour));
}

//==============================================================================
TEST_F (SxColorPickerTest, ChipPixels)
{
    // An opaque black outline keeps the frame to one pixel, so the samples from (4, 4) inward show
    // only the fill.
    SxColorPicker picker ("p", juce::Colours::black, juce::Colours::black, 0, false);
    picker.setSize (24, 24);

    // Alpha is ignored while it is not shown; with alpha 0 shown, a 2 x 2 checkerboard.
    picker.setColour (makeSxPixel (0, 10, 20, 30));
    EXPECT_EQ (juce::Colour (10, 20, 30), paintButtonState (picker, false, false).getPixelAt (5, 5));

    picker.setShowAlpha (true);
    // The colour is set again because its alpha was ignored while hidden.
    picker.setColour (makeSxPixel (0, 10, 20, 30));
    {
        const auto image = paintButtonState (picker, false, false);
        // With 2 px squares, (4, 4) is in square (2, 2), (6, 4) in (3, 2) and (6, 6) in (3, 3).
        // The first and last share a colour and the middle one differs, whichever of the two comes
        // first.
        const auto a = image.getPixelAt (4, 4), b = image.getPixelAt (6, 4), c = image.getPixelAt (6, 6);
        EXPECT_TRUE ((a == juce::Colours::white && b == juce::Colours::black)
                     || (a == juce::Colours::black && b == juce::Colours::white));
        EXPECT_EQ (a, c);
        EXPECT_EQ (a, image.getPixelAt (5, 5)) << "squares are 2 px";
    }

    picker.setColour (makeSxPixel (128, 10, 20, 30));
    // The chip's own pixel stays half transparent, so no checkerboard is painted beneath a colour
    // with some alpha.
    EXPECT_EQ (128, paintButtonState (picker, false, false).getPixelAt (5, 5).getAlpha());
    picker.setShowAlpha (false);

    // Pressed: grey 51 at alpha 89 over the fill; hovered: white at 89.
    picker.setColour (makeSxPixel (255, 0, 0, 0));
    // Black underneath makes the sums simple: grey gives 51 * 89 / 255, about 17.8, and white
    // gives 255 * 89 / 255 = 89.
    const auto pressed = paintButtonState (picker, true, true).getPixelAt (5, 5);
    const auto hovered = paintButtonState (picker, true, false).getPixelAt (5, 5);
    EXPECT_NEAR (51 * 89 / 255.0, pressed.getRed(), 1.0);
    EXPECT_NEAR (89, hovered.getRed(), 1.0);
    EXPECT_EQ (255, pressed.getAlpha());

    // An opaque black outline is drawn alone; any other gets a black inner frame.
    picker.setColour (makeSxPixel (255, 200, 0, 0));
    {
        const auto image = paintButtonState (picker, false, false);
        EXPECT_EQ (juce::Colours::black, image.getPixelAt (0, 0));
        EXPECT_EQ (juce::Colour (200, 0, 0), image.getPixelAt (1, 1));
    }

    picker.outlineColour = juce::Colour (0, 0, 255);
    {
        const auto image = paintButtonState (picker, false, false);
        // From the edge inward come one pixel of outline, one of black and then the fill. The
        // samples at x = 23 and 22 check the same on the right side.
        EXPECT_EQ (juce::Colour (0, 0, 255), image.getPixelAt (0, 0));
        EXPECT_EQ (juce::Colour (0, 0, 255), image.getPixelAt (23, 12));
        EXPECT_EQ (juce::Colours::black, image.getPixelAt (1, 1));
        EXPECT_EQ (juce::Colours::black, image.getPixelAt (22, 12));
        EXPECT_EQ (juce::Colour (200, 0, 0), image.getPixelAt (2, 2));
    }
}

//==============================================================================
TEST_F (SxColorPickerTest, LabelChipRowsLayOutAsNormalOrTall)
{
    // In both forms the chip ends at x = 299 of 300: 276 + 23 and 249 + 50. The caption ends 3 px
    // before it in the normal row and 9 px before it in the tall one.
    struct Case { bool tall; juce::Rectangle<int> chip; juce::Rectangle<int> caption; int height; };
    const Case cases[] = {
        { false, { 276, 0, 23, 23 },  { 83, 0, 190, 23 },  35 },
        { true,  { 249, 10, 50, 50 }, { 90, 25, 150, 23 }, 60 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tall ? "tall" : "normal");
        juce::Component column;
        column.setSize (300, 200);

        SxPixel model = startColour;
        auto* row = new SxLabelColorPicker ("background", "Background Color", &model, c.tall, false);
        // The test sets no bounds. The row takes its width from the 300 px column when it is
        // added.
        column.addAndMakeVisible (row);

        EXPECT_EQ (juce::Rectangle<int> (0, 0, 300, c.height), row->getBounds());
        EXPECT_EQ (c.chip, row->chip->getBounds());
        EXPECT_EQ (c.caption, row->label->getBounds());
        // The row builds the chip's name from its own name and "Color".
        EXPECT_EQ (juce::String ("backgroundColor"), row->chip->getName());
        EXPECT_EQ (juce::String ("SxLabelColorPickerLabel"), row->label->getName());
        EXPECT_EQ (juce::String ("Background Color"), row->label->getText());
        EXPECT_EQ (sxPixelToColour (startColour), row->chip->colour);
        EXPECT_EQ (static_cast<SxColorPickerCallback*> (row), row->chip->callback);

        // The row points at the model declared in this round, so it is deleted while that model is
        // still there.
        delete row;
    }
}

TEST_F (SxColorPickerTest, LabelChipRowPassesOnOnlyRealChanges)
{
    SxPixel model = startColour;
    SxLabelColorPicker row ("row", "Caption", &model, false, false);
    ChangeRecorder owner;
    row.callback = &owner;

    // The chip shows something else, so an update would show.
    row.chip->setColour (makeSxPixel (255, 9, 9, 9));

    // Calls the callback directly, as the chip would. The colour equals the model, so the row must
    // stop before it tells its owner or updates the chip.
    row.colorPickerChanged (row.chip, startColour);
    EXPECT_TRUE (owner.senders.isEmpty());
    EXPECT_EQ (juce::Colour (9, 9, 9), row.chip->colour) << "no update for an equal colour";

    const auto other = makeSxPixel (254, 255, 0, 0);   // differs in alpha only
    row.colorPickerChanged (row.chip, other);
    EXPECT_EQ (other, model);
    ASSERT_EQ (1, owner.senders.size());
    // The owner hears from the row and not from the chip inside it.
    EXPECT_EQ (&row, owner.senders[0]);
    EXPECT_EQ (sxPixelToColour (other), row.chip->colour);
}

//==============================================================================
/** Dialog mode: a box in a wide application, a full-height panel with a Done button in a narrow one. */
TEST_F (SxColorPickerTest, DialogModeOpensABubbleWhenWideAndAPanelWithDoneWhenNarrow)
{
    showOnDesktop();
    auto* dialogChip = new SxColorPicker ("dialogChip", juce::Colours::red, juce::Colours::white, 0, true);
    dialogChip->setBounds (800, 200, 24, 24);
    appComponent().addAndMakeVisible (dialogChip);
    ReportRecorder dialogReports;
    dialogChip->callback = &dialogReports;

    // 1024 wide: the panel sits in a call-out in the application, Done hidden, no eyedropper.
    clickAt (*dialogChip, { 12.0f, 12.0f });
    ASSERT_NE (nullptr, dialogChip->callOutBox);
    ASSERT_NE (nullptr, dialogChip->dialogPanel);
    EXPECT_TRUE (dialogChip->wideDialog);
    // Unlike the bubble form, this box sits in the application component and not in the top-level
    // window.
    EXPECT_EQ (&appComponent(), dialogChip->callOutBox->getParentComponent());
    EXPECT_FALSE (dialogChip->callOutBox->documentPassthrough);
    EXPECT_FALSE (dialogChip->doneButton->isVisible());
    EXPECT_EQ (nullptr, document().mouseInterceptCallback);
    EXPECT_EQ (juce::String ("Select Color"), dialogChip->dialogPanel->title);

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (pumpUntil ([&] { return dialogChip->callOutBox == nullptr; }, 1000));
    // Closing the box takes the panel with it, so the next click starts from nothing.
    EXPECT_EQ (nullptr, dialogChip->dialogPanel);
    pumpFor (20);

    // 320 wide: a 320 x height panel in the application with a visible Done button 36 px above the bottom.
    appComponent().setSize (320, 660);
    // The old position at x = 800 would lie outside the 320 px application, where a click couldn't
    // reach the chip.
    dialogChip->setBounds (100, 200, 24, 24);
    clickAt (*dialogChip, { 12.0f, 12.0f });
    ASSERT_NE (nullptr, dialogChip->dialogPanel);
    EXPECT_FALSE (dialogChip->wideDialog);
    EXPECT_EQ (nullptr, dialogChip->callOutBox);
    EXPECT_EQ (&appComponent(), dialogChip->dialogPanel->getParentComponent());
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 320, 660), dialogChip->dialogPanel->getBounds());

    auto* done = dialogChip->doneButton;
    ASSERT_NE (nullptr, done);
    EXPECT_EQ (juce::String ("sxAlertDoneButton"), done->getName());
    EXPECT_TRUE (done->isVisible());
    EXPECT_EQ (31, done->getHeight());
    // The button spans y = 593 to 624 in the 660 px panel: the bottom is 660 - 36 and the height
    // 31.
    EXPECT_EQ (660 - 36, done->getBottom());

    dialogChip->selector->setCurrentColour (juce::Colour (1, 2, 3), juce::sendNotification);
    pumpFor (20);
    // Drops the report of the live change, so that the one counted below can only come from
    // closing.
    dialogReports.reports.clear();

    // Escape in the panel acts as Done: one report of the current colour, everything closed.
    EXPECT_TRUE (dialogChip->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), dialogChip->dialogPanel));
    // Panel and button are gone as soon as the call returns, while the wide form above is given
    // time to close.
    EXPECT_EQ (nullptr, dialogChip->dialogPanel);
    EXPECT_EQ (nullptr, dialogChip->doneButton);
    pumpFor (20);
    ASSERT_EQ (1u, dialogReports.reports.size());
    EXPECT_EQ (makeSxPixel (255, 1, 2, 3), dialogReports.reports[0].colour);

    delete dialogChip;
}
