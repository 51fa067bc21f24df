// The crop panel in a window: its parts, the aspect segments, the rectangle on the picture, and the corner
// and move drags driven by mouse events through the window's peer; Escape reports a cancel, and only while
// the panel exists.
#include "core/image/SxImageRgbaBytes.h"
#include "panels/crop/CancelCropDialogMessage.h"
#include "panels/crop/CropController.h"
#include "panels/crop/CropGeometry.h"
#include "panels/crop/CropInsideComponent.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxScrollingSegmentController.h"
#include "toolkit/controls/SxSegmentButton.h"

namespace
{
    /** Records what the panel reports. */
    struct OwnerProbe : public SxControlChangedCallback
    {
        // The name is stored as it is at the moment of the call. A later report comes from the
        // same button under another name, so the pointer alone could not tell the two apart.
        void controlChanged (juce::Component* sender) override
        {
            senders.add (sender);
            // A null sender is noted too, so the two lists stay the same length and an index means
            // the same report in both.
            names.add (sender != nullptr ? sender->getName() : juce::String ("null"));
        }

        juce::Array<juce::Component*> senders;
        juce::StringArray names;
    };

    SxImageRgbaBytes* makePicture (int width, int height)
    {
        // The caller owns the picture and gives it up with release(), not delete.
        auto* picture = new SxImageRgbaBytes (width, height);
        picture->fill (makeSxPixel (255, 200, 120, 60));
        return picture;
    }

    juce::Point<float> at (float x, float y)     { return { x, y }; }
}

class CropPanelTest : public GuiAppFixture
{
protected:
    void TearDown() override
    {
        // The panel goes before the picture, since it was given a pointer to it, and both go
        // before the base class tears down. The null checks matter because a test may already have
        // disposed of them and cleared the pointers.
        delete panel;
        panel = nullptr;

        if (picture != nullptr)
            picture->release();

        GuiAppFixture::TearDown();
    }

    /** A 440 x 440 panel on a picture of that size, in the window at (20, 40). */
    CropController& makePanel (int width, int height)
    {
        // Overwrites both members without freeing what they held, so a test that calls this twice
        // must dispose of the first pair itself.
        picture = makePicture (width, height);
        panel = new CropController();
        panel->sourceImage = picture;
        // The probe is a member of the fixture and the panel is deleted in TearDown at the latest,
        // so this pointer stays valid for the panel's whole life.
        panel->cropOwner = &owner;
        panel->setSize (440, 440);
        // The picture, the owner and the size are set first, so the interface is built with them
        // known.
        panel->buildInterface();
        appComponent().addAndMakeVisible (panel);
        panel->setTopLeftPosition (20, 40);
        return *panel;
    }

    // Follows the current panel, so it may be called only between makePanel and the panel's
    // deletion.
    CropInsideComponent& view()                         { return *panel->cropView; }

    // Points are in the crop view's own coordinates. The drag goes by way of the halfway point, so
    // the second move starts from a rectangle the first may already have changed.
    void dragInView (juce::Point<float> from, juce::Point<float> to)
    {
        pressAt (view(), from);
        dragTo (view(), (from + to) / 2.0f);
        dragTo (view(), to);
        releaseAt (view(), to);
    }

    OwnerProbe owner;
    SxImageRgbaBytes* picture = nullptr;
    CropController* panel = nullptr;
};

TEST_F (CropPanelTest, ThePanelHasItsPartsAndFitsThePictureWithAMargin)
{
    auto& crop = makePanel (3000, 2000);

    EXPECT_EQ (crop.applyButton->getName(), "applyButton");
    // Centred across the panel: (440 - 92) / 2 = 174.
    EXPECT_EQ (crop.applyButton->getBounds(), juce::Rectangle<int> (174, 400, 92, 31));
    EXPECT_EQ (crop.aspectSegments->labels, juce::StringArray ({ "Custom", "Square" }));
    EXPECT_EQ (crop.aspectSegments->getBounds(), juce::Rectangle<int> (0, 364, 440, 27));
    // Inset by 4 on both sides, and ending at 27 + 334 = 361, just above the segments at 364.
    EXPECT_EQ (view().getBounds(), juce::Rectangle<int> (4, 27, 432, 334));

    // 432 wide at 3:2 gives 432 x 288; 10 px off each side and 6.67 off top and bottom.
    EXPECT_FLOAT_EQ (view().imageArea.left, 10.0f);
    // 23 is the space above a picture of 288 centred in 334; 6.6667 is the side margin of 10
    // scaled by 2 / 3, which keeps the picture's shape.
    EXPECT_NEAR (view().imageArea.top, 23.0f + 6.6667f, 1.0e-3f);
    EXPECT_EQ (CropGeometry::getDrawnWidth (view().imageArea), 412);
    // The picture made for display is one and a half times the drawn width: 412 x 1.5 = 618.
    EXPECT_EQ (view().cropDisplayImage.getWidth(), 618);
    EXPECT_TRUE (isRectUnset (view().cropArea)) << "no rectangle until one is chosen";

    // Starts at a value that is no mode, so a getCropRect that fails to write it would be noticed.
    int mode = -1;
    crop.getCropRect (mode);
    EXPECT_EQ (mode, 0);
}

TEST_F (CropPanelTest, SquareCentresASquareOnTheLimitingSideAndCustomKeepsIt)
{
    struct Case { int width, height; SxRect expected; };
    const Case cases[] = { { 3000, 2000, { 0.2333f, 0.1f, 0.7667f, 0.9f } },
                           { 2000, 3000, { 0.1f, 0.2333f, 0.9f, 0.7667f } } };

    // The clicks travel through the window's peer, so the window has to be on the desktop first.
    showOnDesktop();

    for (const auto& c : cases)
    {
        auto& crop = makePanel (c.width, c.height);
        auto& segments = *crop.aspectSegments;

        // Segment 1 is "Square" and segment 0, clicked further down, is "Custom".
        clickAt (*segments.segmentButtons[1], segments.segmentButtons[1]->getLocalBounds().getCentre().toFloat());

        int mode = -1;
        const auto square = crop.getCropRect (mode);
        EXPECT_EQ (mode, 1);
        // The rectangle is kept in drawn pixels, and on the 412-pixel-wide picture one pixel is
        // about 0.0024, so 0.01 allows roughly four.
        EXPECT_NEAR (square.left, c.expected.left, 0.01f);
        EXPECT_NEAR (square.top, c.expected.top, 0.01f);
        EXPECT_NEAR (square.right, c.expected.right, 0.01f);
        EXPECT_NEAR (square.bottom, c.expected.bottom, 0.01f);

        // A reference to the live rectangle, which is why a copy is taken before the next click.
        // It dies with the panel at the end of this pass.
        const auto& area = view().cropArea;
        EXPECT_NEAR (area.right - area.left, area.bottom - area.top, 1.0f) << "square in pixels";

        // "Custom" keeps the rectangle.
        const auto before = area;
        clickAt (*segments.segmentButtons[0], segments.segmentButtons[0]->getLocalBounds().getCentre().toFloat());
        crop.getCropRect (mode);
        EXPECT_EQ (mode, 0);
        EXPECT_FLOAT_EQ (view().cropArea.left, before.left);
        EXPECT_FLOAT_EQ (view().cropArea.bottom, before.bottom);

        // The next pass makes a new pair, so this one is freed here, panel first. Clearing the
        // members keeps TearDown from freeing them again if a later step fails.
        delete std::exchange (panel, nullptr);
        std::exchange (picture, nullptr)->release();
    }
}

TEST_F (CropPanelTest, SetThenGetOfARectangleRoundTrips)
{
    auto& crop = makePanel (3000, 2000);
    // None of these is a square in drawn pixels, so with mode 1 below they also show that a given
    // rectangle is kept as it is and not forced to the aspect.
    const SxRect rects[] = { { 0.1f, 0.2f, 0.6f, 0.7f }, { 0.0f, 0.0f, 1.0f, 1.0f }, { 0.25f, 0.3f, 0.35f, 0.95f } };

    for (int mode : { 0, 1 })
    {
        for (const auto& n : rects)
        {
            // setCropRect sets the mode first, which resets the rectangle, then places the given one.
            crop.setCropRect (n, mode);

            int got = -1;
            const auto back = crop.getCropRect (got);
            EXPECT_EQ (got, mode);
            EXPECT_NEAR (back.left, n.left, 1.0e-4f);
            EXPECT_NEAR (back.top, n.top, 1.0e-4f);
            EXPECT_NEAR (back.right, n.right, 1.0e-4f);
            EXPECT_NEAR (back.bottom, n.bottom, 1.0e-4f);
        }
    }
}

TEST_F (CropPanelTest, APressPicksTheFirstCornerWithinReachThenTheInside)
{
    makePanel (3000, 2000);
    showOnDesktop();
    // At 30 pixels a side, the middle of an edge is 15 from both its corners. Two corners are
    // within reach there, and the order of testing decides.
    view().cropArea = { 100.0f, 100.0f, 130.0f, 130.0f };

    struct Case { const char* what; juce::Point<float> press; int mode; };
    const Case cases[] = {
        { "top edge's middle: top-left before top-right",         at (115.0f, 100.0f), 1 },
        { "right edge's middle: top-right before bottom-right",   at (130.0f, 115.0f), 2 },
        { "bottom edge's middle: bottom-left before bottom-right", at (115.0f, 130.0f), 3 },
        { "near the bottom-right alone",                          at (145.0f, 142.0f), 4 },
        { "outside every reach",                                  at (200.0f, 200.0f), 0 },
    };

    for (const auto& c : cases)
    {
        // A press without a drag should leave the rectangle alone; the cases rely on this, as it
        // is not set again between them.
        pressAt (view(), c.press);
        EXPECT_EQ (view().dragMode, c.mode) << c.what;
        releaseAt (view(), c.press);
    }

    // Inside a larger rectangle, away from the corners: a move.
    view().cropArea = { 100.0f, 100.0f, 250.0f, 200.0f };
    // The centre of the 150 x 100 rectangle, 75 and 50 pixels from its edges and so beyond the
    // reach of the corners.
    pressAt (view(), at (175.0f, 150.0f));
    EXPECT_EQ (view().dragMode, 5);
    releaseAt (view(), at (175.0f, 150.0f));
}

TEST_F (CropPanelTest, ACornerDragStopsTwentyPixelsBeforeTheOppositeEdgeAndSquareStaysSquare)
{
    auto& crop = makePanel (3000, 2000);
    showOnDesktop();

    // Set directly in view pixels, so the numbers below are free of any conversion. A new panel is
    // in mode 0, so this first drag has no aspect to keep.
    view().cropArea = { 100.0f, 100.0f, 200.0f, 180.0f };
    dragInView (at (200.0f, 180.0f), at (40.0f, 60.0f));
    // The pointer ends at (40, 60), beyond the top-left corner, so the right and bottom edges stop
    // at 100 + 20 while the other two stay put.
    EXPECT_FLOAT_EQ (view().cropArea.right, 120.0f);
    EXPECT_FLOAT_EQ (view().cropArea.bottom, 120.0f);
    EXPECT_FLOAT_EQ (view().cropArea.left, 100.0f);
    EXPECT_FLOAT_EQ (view().cropArea.top, 100.0f);

    // "Square" from a rectangle that is not: its own centred square.
    crop.setCropRect ({ 0.3f, 0.3f, 0.6f, 0.7f }, 0);
    // Called directly, as choosing the segment would do, with no button passed.
    crop.segmentSelected (1, nullptr);
    // A copy, because the drags below change the live rectangle and are measured against this one.
    const auto square = view().cropArea;
    ASSERT_NEAR (square.right - square.left, square.bottom - square.top, 1.0f);

    // Up and left past the opposite corner.
    dragInView (at (square.right, square.bottom), at (square.left - 60.0f, square.top - 40.0f));
    // The minimum of 20 applies to both sides, so the smallest square is 20 x 20 and still hangs
    // on the top-left corner.
    EXPECT_FLOAT_EQ (view().cropArea.right, square.left + 20.0f);
    EXPECT_FLOAT_EQ (view().cropArea.bottom, square.top + 20.0f);

    // From the centred square again, outwards unevenly: still square.
    crop.segmentSelected (1, nullptr);
    // The pointer asks for 40 more across but 10 more down. The smaller growth is used for both
    // sides, so the right edge moves by about 10 as well.
    dragInView (at (square.right, square.bottom), at (square.right + 40.0f, square.bottom + 10.0f));
    const auto& grown = view().cropArea;
    EXPECT_FLOAT_EQ (grown.right - grown.left, grown.bottom - grown.top);
    EXPECT_FLOAT_EQ (grown.bottom, square.bottom + 10.0f);
    // A whole pixel of tolerance, because the starting square may itself be off by up to one.
    EXPECT_NEAR (grown.right, square.right + 10.0f, 1.0f) << "the shorter side wins";
}

TEST_F (CropPanelTest, AMoveStopsAtThePicturesEdgeWithoutResizing)
{
    makePanel (3000, 2000);
    showOnDesktop();

    view().cropArea = { 100.0f, 100.0f, 200.0f, 180.0f };
    // Here picture is the drawn area in the view, hiding the fixture's image of the same name.
    const auto& picture = view().imageArea;

    // Gripped at its centre and pulled 250 left and 240 up, far more than there is room for; the
    // sides must still measure 100 and 80 afterwards.
    dragInView (at (150.0f, 140.0f), at (-100.0f, -100.0f));
    EXPECT_FLOAT_EQ (view().cropArea.left, picture.left);
    EXPECT_FLOAT_EQ (view().cropArea.top, picture.top);
    EXPECT_FLOAT_EQ (view().cropArea.right - view().cropArea.left, 100.0f);
    EXPECT_FLOAT_EQ (view().cropArea.bottom - view().cropArea.top, 80.0f);

    // The rectangle now sits in the top-left corner, so the grip is worked out from where it is.
    // The target lies well outside the view, and the drag must still count.
    dragInView (at (view().cropArea.left + 50.0f, view().cropArea.top + 40.0f), at (900.0f, 900.0f));
    // The last drawn pixel is at left + width - 1, the same inclusive edge the geometry functions
    // use.
    EXPECT_FLOAT_EQ (view().cropArea.right, picture.left + (float) (CropGeometry::getDrawnWidth (picture) - 1));
    EXPECT_FLOAT_EQ (view().cropArea.bottom, picture.top + (float) (CropGeometry::getDrawnHeight (picture) - 1));
    EXPECT_FLOAT_EQ (view().cropArea.right - view().cropArea.left, 100.0f);
}

TEST_F (CropPanelTest, ApplyReportsTheButtonAndEscapeReportsItRenamedOnlyWhileThePanelExists)
{
    auto& crop = makePanel (300, 200);
    showOnDesktop();

    clickAt (*crop.applyButton, crop.applyButton->getLocalBounds().getCentre().toFloat());
    // ASSERT, because the counts of 1 and 2 further down assume exactly this one report.
    ASSERT_EQ (owner.names, juce::StringArray ({ "applyButton" }));
    EXPECT_EQ (owner.senders[0], crop.applyButton);

    // Escape takes the panel out of its parent and reports later.
    crop.grabKeyboardFocus();
    // Focus may take a few turns of the message loop to arrive, and without it the key press would
    // not reach the panel.
    ASSERT_TRUE (pumpUntil ([&] { return crop.hasKeyboardFocus (false); }));
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (crop.getParentComponent(), nullptr);
    // The panel is already out of its parent, but the report travels as a message, so the owner
    // has heard nothing new until the loop runs.
    EXPECT_EQ (owner.names.size(), 1);
    ASSERT_TRUE (pumpUntil ([&] { return owner.names.size() == 2; }));
    // The sender is the Apply button again under a new name, so an owner must look at the name to
    // tell a cancel from an apply.
    EXPECT_EQ (owner.names[1], "cropCancel");
    EXPECT_EQ (owner.senders[1], crop.applyButton);

    // Other keys are left to others.
    EXPECT_FALSE (crop.keyPressed (juce::KeyPress ('a')));

    // A panel gone before the message arrives reports nothing.
    crop.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // Deleted while the message is still waiting, and without running the loop in between. From
    // here on crop refers to a dead object and must not be used.
    delete std::exchange (panel, nullptr);
    // That nothing arrives can only be shown by giving the message time to be handled.
    pumpFor (50);
    EXPECT_EQ (owner.names.size(), 2);
}
