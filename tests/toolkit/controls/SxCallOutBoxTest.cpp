/*
 * Tests a modal box that points at a target, from its placement and painting to the ways in which
 * it closes. The fixture plays the opener: a click on the chip creates the box, attaches the
 * recorder and shows it as a modal overlay. Escape, a press outside, a file drop or no longer
 * showing lead to one dismissal, which ends the modal state, hides the box and reports it once.
 * The box object belongs to the test, so it can be inspected after closing unless the receiver
 * deletes it.
 */
#include "toolkit/controls/SxCallOutBox.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace
{
    struct CloseRecorder : public SxControlChangedCallback
    {
        void controlChanged (juce::Component* sender) override
        {
            // The sender is noted before onClose runs, because onClose may delete it. After that
            // the stored pointer may only be counted or compared.
            senders.add (sender);

            if (onClose != nullptr)
                onClose();
        }

        juce::Array<juce::Component*> senders;
        std::function<void()> onClose;
    };

    // Accepts any drag and keeps the files of the last drop, so a test can see whether a drop got
    // through the modal box.
    struct DropTarget : public juce::Component,
                        public juce::FileDragAndDropTarget
    {
        bool isInterestedInFileDrag (const juce::StringArray&) override         { return true; }
        void filesDropped (const juce::StringArray& f, int, int) override       { files = f; }
        juce::StringArray files;
    };
}

/** A 200 x 100 content in a box that points at a chip (a text button) in the application component. */
class SxCallOutBoxTest : public ToolkitGuiFixture
{
protected:
    void SetUp() override
    {
        ToolkitGuiFixture::SetUp();

        content.setSize (200, 100);
        chip.setBounds (500, 300, 24, 24);
        chip.onClick = [this] { ++chipClicks; open(); };
        windowContent().addAndMakeVisible (chip);

        other.setBounds (900, 600, 60, 30);
        other.onClick = [this] { ++otherClicks; };
        windowContent().addAndMakeVisible (other);
    }

    void TearDown() override
    {
        // The box goes first, while the content and the chip it was opened for still exist.
        box.reset();

        // The application component deletes its children; these belong to the test.
        windowContent().removeChildComponent (&chip);
        windowContent().removeChildComponent (&other);
        ToolkitGuiFixture::TearDown();
    }

    /** What every opener does: create, set the fields, show as a modal overlay. */
    void open()
    {
        // The new box is built before the old one is deleted, so a second opening always gives a
        // different address. The test with the chip uses this to see that no other box was made.
        box = std::make_unique<SxCallOutBox> (content, chip.getBounds(), &windowContent());
        box->closeCallback = &recorder;
        services().showModalOverlay (box.get(), false);
    }

    juce::Component content;
    juce::TextButton chip { "chip" }, other { "other" };
    int chipClicks = 0, otherClicks = 0;
    CloseRecorder recorder;
    std::unique_ptr<SxCallOutBox> box;
};

TEST_F (SxCallOutBoxTest, IsPlacedByTheCallOutRuleWithVerticalOnlyKeepingAboveAndBelow)
{
    for (const bool verticalOnly : { false, true })
    {
        // Near the right edge a free choice goes left; vertical-only stays below or above.
        const juce::Rectangle<int> target (980, 300, 24, 24);
        SxCallOutBox b (content, target, &windowContent(), verticalOnly);

        EXPECT_EQ (placeCallOut (200, 100, 20, 16.0f, target, windowContent().getLocalBounds(), verticalOnly).bounds,
                   b.getBounds());
        // A box above or below points at the middle of the target, x = 980 + 12 = 992, and one at
        // the side does not. Comparing with the flag checks both directions at once.
        EXPECT_EQ (verticalOnly, b.getTargetPoint().x == (float) target.getCentreX()) << verticalOnly;
    }
}

TEST_F (SxCallOutBoxTest, EscapeClosesOnceReportingTheBox)
{
    showOnDesktop();
    open();
    ASSERT_TRUE (box->isCurrentlyModal());

    // A key other than escape is not consumed and leaves the box open.
    EXPECT_FALSE (pressKey (juce::KeyPress ('a')));
    EXPECT_TRUE (box->isShowing());

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (box->isCurrentlyModal());
    EXPECT_FALSE (box->isVisible());
    EXPECT_TRUE (box->closing);
    EXPECT_EQ (nullptr, box->closeCallback) << "cleared before the report";
    ASSERT_EQ (1, recorder.senders.size());
    EXPECT_EQ (box.get(), recorder.senders[0]);
    EXPECT_TRUE (services().alertSoundAllowed) << "the overlay was released";

    box->dismiss();
    // The callback was cleared by the first dismissal, so it is attached again here. That way the
    // silence of the last call comes from the closing state and not from a missing receiver.
    box->closeCallback = &recorder;
    box->dismiss();
    EXPECT_EQ (1, recorder.senders.size()) << "a second dismissal does nothing";
}

TEST_F (SxCallOutBoxTest, APressOutsideClosesItAndReachesItsTarget)
{
    showOnDesktop();
    open();

    clickAt (other, { 10.0f, 10.0f });

    EXPECT_EQ (1, recorder.senders.size());
    EXPECT_FALSE (box->isVisible());
    // One click does both jobs: it closes the box and still presses the button below the pointer.
    EXPECT_EQ (1, otherClicks);
}

TEST_F (SxCallOutBoxTest, APressOnTheChipClosesItWithoutOpeningItAgain)
{
    showOnDesktop();
    clickAt (chip, { 12.0f, 12.0f });
    ASSERT_EQ (1, chipClicks);
    auto* firstBox = box.get();

    // The box stays modal while the button is held, so the chip sees neither press, drag nor release.
    pressAt (chip, { 12.0f, 12.0f });
    pumpFor (30);
    dragTo (chip, { 13.0f, 12.0f });
    pumpFor (30);
    EXPECT_TRUE (firstBox->isShowing());
    EXPECT_TRUE (recorder.senders.isEmpty());

    releaseAt (chip, { 13.0f, 12.0f });
    // The report is waited for because it need not have come by the time releaseAt returns.
    EXPECT_TRUE (pumpUntil ([this] { return recorder.senders.size() > 0; }, 1000));
    // Leaves time for a late click on the chip to open another box before the counts are checked.
    pumpFor (20);

    EXPECT_EQ (1, recorder.senders.size());
    EXPECT_EQ (1, chipClicks) << "the chip did not open a second box";
    EXPECT_EQ (firstBox, box.get());
    EXPECT_FALSE (box->isVisible());
    EXPECT_EQ (0, juce::Component::getNumCurrentlyModalComponents());

    // The chip works as before afterwards.
    clickAt (chip, { 12.0f, 12.0f });
    EXPECT_EQ (2, chipClicks);
}

TEST_F (SxCallOutBoxTest, AFileDropClosesItAtOnceEvenRightAfterTheChipWasPressed)
{
    showOnDesktop();
    // A local component: its destructor takes it out of the application component before TearDown,
    // so it is not deleted as a child there.
    DropTarget target;
    target.setBounds (100, 500, 100, 100);
    windowContent().addAndMakeVisible (target);

    clickAt (chip, { 12.0f, 12.0f });
    ASSERT_NE (nullptr, box);

    EXPECT_TRUE (dropFilesAt (target, { 50.0f, 50.0f }, { "/tmp/picture.png" }));
    // Checked before the message loop runs again, so the box must have closed within the drop
    // itself. The files may reach the target later, hence the wait below.
    EXPECT_EQ (1, recorder.senders.size());

    pumpUntil ([&target] { return ! target.files.isEmpty(); }, 1000);
    EXPECT_EQ (juce::StringArray ("/tmp/picture.png"), target.files);
}

TEST_F (SxCallOutBoxTest, ClosesWhenItStopsShowingButNotWhenItsTargetHides)
{
    showOnDesktop();
    open();

    chip.setVisible (false);
    EXPECT_TRUE (box->isShowing());
    EXPECT_TRUE (recorder.senders.isEmpty());

    // Hiding the parent stops the box from showing, and that alone has to end the modal state and
    // send the report.
    windowContent().setVisible (false);
    EXPECT_EQ (1, recorder.senders.size());
    EXPECT_FALSE (box->isCurrentlyModal());
    windowContent().setVisible (true);
}

TEST_F (SxCallOutBoxTest, TheReceiverMayDeleteTheBoxInsideTheReport)
{
    showOnDesktop();
    open();
    // The box is destroyed while its own dismissal is still running, so the dismissal must not use
    // any member after the report. The function itself lives in the recorder and outlasts the box.
    recorder.onClose = [this] { box.reset(); };

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (nullptr, box);
    EXPECT_EQ (1, recorder.senders.size());
}

TEST_F (SxCallOutBoxTest, OnlyThePassThroughBoxLetsTheDocumentHaveItsEvents)
{
    open();
    auto* document = services().document;
    ASSERT_NE (nullptr, document);

    EXPECT_FALSE (box->canModalEventBeSentToComponent (document));
    EXPECT_TRUE (document->isCurrentlyBlockedByAnotherModalComponent());

    // The flag opens the way for the document alone; the button and even the application component
    // stay blocked.
    box->documentPassthrough = true;
    EXPECT_TRUE (box->canModalEventBeSentToComponent (document));
    EXPECT_FALSE (box->canModalEventBeSentToComponent (&other));
    EXPECT_FALSE (box->canModalEventBeSentToComponent (&windowContent()));
    EXPECT_FALSE (document->isCurrentlyBlockedByAnotherModalComponent());
    EXPECT_TRUE (other.isCurrentlyBlockedByAnotherModalComponent());
}

TEST_F (SxCallOutBoxTest, WhileQuittingADismissalReleasesNothingAndTellsNobody)
{
    open();
    services().quitRequested = true;

    box->dismiss();

    // The dismissal is marked as begun, but the modal state, the visibility and the callback stay
    // as they were.
    EXPECT_TRUE (box->closing);
    EXPECT_TRUE (box->isCurrentlyModal());
    EXPECT_TRUE (box->isVisible());
    EXPECT_TRUE (recorder.senders.isEmpty());
    EXPECT_EQ (&recorder, box->closeCallback);

    // Reset before TearDown, so the box is not destroyed in the quitting state.
    services().quitRequested = false;
}

TEST_F (SxCallOutBoxTest, PaintsAGreyFillAtBoxAlphaAndAWhiteEdge)
{
    open();
    box->setVisible (true);

    // The body of the fill (inside the empty content) and the top edge away from corner and arrow, which
    // lies at content top - 4.5: the 2 px stroke covers pixel row 15 of the box wholly.
    struct Case { float alpha; juce::uint8 fillAlpha; };
    // The fill's alpha is boxAlpha scaled to 255: 0.35 * 255 = 89.25, which gives 89.
    for (const auto& c : { Case { 1.0f, 255 }, Case { 0.35f, 89 }, Case { 0.0f, 0 } })
    {
        SCOPED_TRACE (c.alpha);
        box->boxAlpha = c.alpha;

        juce::Image image (juce::Image::ARGB, box->getWidth(), box->getHeight(), true);
        {
            juce::Graphics g (image);
            // Only the box's own paint is called, on a transparent image, so neither the content
            // nor a background adds to the alpha read below.
            box->paint (g);
        }

        const auto body = image.getPixelAt (box->getWidth() / 2, box->getHeight() / 2);
        EXPECT_EQ (c.fillAlpha, body.getAlpha());

        if (c.fillAlpha == 255)
        {
            EXPECT_EQ (juce::Colour (58, 58, 58), body);
        }

        if (c.fillAlpha == 0)
        {
            // With the fill at alpha 0 this pixel shows the stroke alone. Its alpha of 204 is 0.8
            // * 255, so the edge does not fade with boxAlpha.
            const auto edge = image.getPixelAt (40, 15);
            EXPECT_EQ (204, edge.getAlpha());
            EXPECT_GE (edge.getRed(), 252) << "white (unpremultiplying rounds)";
            EXPECT_EQ (edge.getRed(), edge.getBlue());
        }
    }
}
