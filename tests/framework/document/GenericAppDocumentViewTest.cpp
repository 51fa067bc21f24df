// Zoom, pan, the zoom animation, and where the picture lies on the canvas.
#include "core/canvas/SxPlacement.h"
#include "framework/document/DocumentViewMath.h"
#include "framework/document/GenericAppDocument.h"
#include "tools/SxTool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    /** Counts the view changes the document reports to its tool. */
    struct ViewTool : public SxTool
    {
        void documentViewChanged() override     { ++viewChanges; }
        int viewChanges = 0;
    };

    /** A document of 800 x 600 showing a picture, with a counting tool and a clock the test moves. */
    struct ViewFixture : public ::testing::Test
    {
        // The size is set before the tool is attached, so the tool's count starts at 0 whatever
        // the first layout does. Writing documentImage directly skips the display copy, which
        // these tests do not need.
        ViewFixture() : picture (1000, 500)
        {
            document.setSize (800, 600);
            document.documentImage = &picture;
            document.currentTool = &tool;
            // The lambda reads the member on each call, so changing now moves the document's clock
            // without any real waiting.
            document.millisecondClock = [this] { return now; };
        }

        /** One tick of the animation timer at the given clock time. */
        void tickAt (juce::uint32 time)
        {
            now = time;
            // Calls the callback directly, as no message loop runs here to deliver the timer.
            // Progress then depends only on the clock value set above.
            document.timerCallback (GenericAppDocument::zoomAnimationTimerId);
        }

        /** Every view position keeps at least 45 px of the picture inside the view on both axes. */
        void expectPictureInView (const char* what) const
        {
            const auto shownWidth = (float) picture.width * document.zoom;
            const auto shownHeight = (float) picture.height * document.zoom;
            const auto x = document.viewOffset.x, y = document.viewOffset.y;

            // The visible part is the overlap of the picture's span with the view's. A shown width
            // of 1000 at x = 755 gives min (1755, 800) - 755 = 45, which is exactly the limit.
            EXPECT_GE (juce::jmin (x + shownWidth, 800.0f) - juce::jmax (x, 0.0f), 45.0f - 1.0e-3f) << what;
            EXPECT_GE (juce::jmin (y + shownHeight, 600.0f) - juce::jmax (y, 0.0f), 45.0f - 1.0e-3f) << what;
        }

        // The picture and the tool are declared before the document, so they are destroyed after
        // it and the plain pointers it holds stay valid for its whole life.
        SxImageRgbaBytes picture;
        ViewTool tool;
        GenericAppDocument document { false };
        juce::uint32 now = 1000;
    };

    constexpr float tolerance = 1.0e-3f;
}

//==============================================================================
TEST_F (ViewFixture, ZoomStepsFollowTheTablesAndKeepTheViewCentre)
{
    struct Case { float from, to; };

    // Zooming out goes to the next table value strictly below the current one: 0.6 gives 0.5 and
    // 0.75 also gives 0.5. At the lowest value, 0.125, the zoom stays as it is.
    const Case zoomOutCases[] = { { 0.125f, 0.125f }, { 0.2f, 0.125f }, { 0.25f, 0.125f }, { 0.3f, 0.25f }, { 0.6f, 0.5f },
                                  { 0.75f, 0.5f }, { 1.0f, 0.75f }, { 1.5f, 1.0f }, { 2.0f, 1.0f }, { 3.0f, 2.0f },
                                  { 8.0f, 4.0f }, { 16.0f, 8.0f }, { 20.0f, 16.0f } };

    // Zooming in takes the next value strictly above and ends at 8, although zooming out also
    // knows the step 16.
    const Case zoomInCases[] = { { 0.1f, 0.125f }, { 0.125f, 0.25f }, { 0.2f, 0.25f }, { 0.6f, 0.75f }, { 0.75f, 1.0f },
                                 { 0.9f, 1.0f }, { 1.0f, 2.0f }, { 3.0f, 4.0f }, { 4.0f, 8.0f }, { 8.0f, 8.0f } };

    for (bool zoomingIn : { false, true })
    {
        const auto* cases = zoomingIn ? zoomInCases : zoomOutCases;
        const auto count = zoomingIn ? std::size (zoomInCases) : std::size (zoomOutCases);

        for (size_t i = 0; i < count; ++i)
        {
            const auto& c = cases[i];
            // Set afresh for every case, because the previous step has moved both the zoom and the
            // offset.
            document.zoom = c.from;
            document.viewOffset = { 100.0f, -250.0f };
            const auto changesBefore = tool.viewChanges;

            if (zoomingIn)
                document.zoomIn();
            else
                document.zoomOut();

            EXPECT_EQ (document.zoom, c.to) << (zoomingIn ? "in from " : "out from ") << c.from;
            // The picture point under the view centre (400, 300) must stay there. From zoom 1 to
            // 2, x becomes 400 - 300 * 2 = -200. The centre showed picture x 300 before, and -200
            // + 300 * 2 is 400 again. No pan limit enters this expectation, unlike the one for
            // setZoom.
            EXPECT_NEAR (document.viewOffset.x, 400.0f + (100.0f - 400.0f) / c.from * c.to, tolerance) << c.from;
            EXPECT_NEAR (document.viewOffset.y, 300.0f + (-250.0f - 300.0f) / c.from * c.to, tolerance) << c.from;
            EXPECT_EQ (tool.viewChanges, changesBefore + 1);
        }
    }
}

TEST_F (ViewFixture, ZoomButtonsStepTheZoomAndOtherButtonsDoNothing)
{
    // These buttons are not the document's own, so only their names can identify them. The third
    // begins like a known name, which a prefix match would wrongly accept.
    juce::TextButton zoomIn ("zoomInButton"), zoomOut ("zoomOutButton"), other ("zoomInButtonToo");

    document.buttonClicked (&zoomIn);
    EXPECT_EQ (document.zoom, 2.0f);
    document.buttonClicked (&other);
    EXPECT_EQ (document.zoom, 2.0f);
    // Starting from the default zoom of 1, the presses give 2, then 1, then 0.75.
    document.buttonClicked (&zoomOut);
    document.buttonClicked (&zoomOut);
    EXPECT_EQ (document.zoom, 0.75f);
}

TEST_F (ViewFixture, PanStepsStopAt45PixelsOfPicture)
{
    // A view of 800 with a picture 1000 wide on screen.
    struct Case { float offset, delta, expectedOffset, expectedDelta; };

    // The offset may run from 45 - 1000 = -955 to 800 - 45 = 755. A step of 60 from 700 would
    // reach 760, so the offset is put on the limit and the step is reported as 0, not as the 55
    // actually moved.
    const Case cases[] = {
        { 760.0f,    0.0f,  755.0f, 0.0f },     // past the right limit: clamped
        { -980.0f,   0.0f, -955.0f, 0.0f },     // past the left limit: clamped
        { 700.0f,   60.0f,  755.0f, 0.0f },     // a step across the right limit is dropped
        { -900.0f, -60.0f, -955.0f, 0.0f },
        { 100.0f,   25.0f,  125.0f, 25.0f },    // inside the limits the step is taken
        { 754.0f,    0.0f,  754.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        // Copies, because applyPanLimit changes both arguments in place.
        auto offset = c.offset, delta = c.delta;
        DocumentViewMath::applyPanLimit (offset, delta, 800.0f, 1000.0f);
        EXPECT_EQ (offset, c.expectedOffset) << c.offset << " + " << c.delta;
        EXPECT_EQ (delta, c.expectedDelta) << c.offset << " + " << c.delta;
    }

    // Through the document, with the delta as a point and as two floats; the third coordinate is kept.
    document.zoom = 1.0f;
    document.viewOffset = { 700.0f, 10.0f };
    SxPoint step;
    step.x = 100.0f;
    step.y = -20.0f;
    step.z = 0.5f;
    // The axes are limited separately. x would reach 800 and stops at 755 with its step dropped,
    // while y moves from 10 to -10, well within its own range of -455 to 555.
    document.constrainPanDelta (step);
    EXPECT_EQ (step.x, 0.0f) << "a dropped step comes back as 0";
    EXPECT_EQ (step.y, -20.0f);
    EXPECT_EQ (step.z, 0.5f);
    EXPECT_EQ (document.viewOffset, juce::Point<float> (755.0f, -10.0f));

    float pair[2] = { -2000.0f, 5.0f };
    // Continues from the offset left by the call above: 755 - 2000 is far below -955, so x stops
    // at the left limit, and y goes from -10 to -5.
    document.constrainPanDelta (pair);
    EXPECT_EQ (pair[0], 0.0f);
    EXPECT_EQ (pair[1], 5.0f);
    EXPECT_EQ (document.viewOffset, juce::Point<float> (45.0f - 1000.0f, -5.0f));
    expectPictureInView ("after panning");
    EXPECT_EQ (tool.viewChanges, 0) << "a pan is not reported to the tool";
}

TEST_F (ViewFixture, SetZoomTakesTheGivenValueWithinLimits)
{
    // A pinch moves the zoom a little on every step; each value must be taken as it is.
    struct Case { float requested, expected; };

    // Values close to 1, such as 1.04 and 0.97, must not snap to it. Only requests outside 0.125
    // to 8 are changed.
    const Case cases[] = { { 1.5f, 1.5f }, { 1.0f, 1.0f }, { 1.04f, 1.04f }, { 0.97f, 0.97f }, { 0.1f, 0.125f },
                           { 20.0f, 8.0f }, { 3.0f, 3.0f } };

    for (const auto& c : cases)
    {
        document.viewOffset = { -120.0f, 40.0f };
        // Each case starts from the zoom the previous one left, so the starting value is needed to
        // work out where the centre ends up.
        const auto before = document.zoom;
        const auto changesBefore = tool.viewChanges;
        document.setZoom (false, c.requested);

        EXPECT_EQ (document.zoom, c.expected) << c.requested;
        EXPECT_EQ (tool.viewChanges, changesBefore + 1);
        expectPictureInView ("after setZoom");

        // Without the pan limits, the view centre would have stayed in place.
        auto expectedX = DocumentViewMath::keepCentre (-120.0f, 800.0f, before, c.expected);
        float noStep = 0.0f;
        DocumentViewMath::applyPanLimit (expectedX, noStep, 800.0f, 1000.0f * c.expected);
        EXPECT_NEAR (document.viewOffset.x, expectedX, tolerance) << c.requested;
    }

    // A pinch that shrinks step by step reaches the lower limit instead of snapping back up.
    document.setZoom (false, 1.0f);

    // Multiplying by 0.95 passes the lower limit after 41 rounds. The remaining ones ask for 0.125
    // * 0.95 = 0.11875 and must be held at 0.125.
    for (int i = 0; i < 60; ++i)
        document.setZoom (false, document.zoom * 0.95f);

    EXPECT_EQ (document.zoom, 0.125f);
}

TEST_F (ViewFixture, FitAndActualSizeCentreThePicture)
{
    document.zoomToFit (false);
    // The picture may fill 95 % of the view. The width allows 0.76 and the height 1.14, so the
    // smaller wins and the offset becomes (20, 110).
    const auto fit = juce::jmin (0.95f * 800.0f / 1000.0f, 0.95f * 600.0f / 500.0f);
    EXPECT_FLOAT_EQ (document.zoom, fit);
    EXPECT_FLOAT_EQ (document.viewOffset.x, (800.0f - 1000.0f * fit) / 2.0f);
    EXPECT_FLOAT_EQ (document.viewOffset.y, (600.0f - 500.0f * fit) / 2.0f);
    EXPECT_EQ (tool.viewChanges, 1);
    expectPictureInView ("after a fit");

    document.zoomToActualSize();
    EXPECT_EQ (document.zoom, 1.0f);
    // At zoom 1 the picture is wider than the view and lower than it: (800 - 1000) / 2 = -100 and
    // (600 - 500) / 2 = 50.
    EXPECT_EQ (document.viewOffset, juce::Point<float> (-100.0f, 50.0f));
    EXPECT_EQ (tool.viewChanges, 2);
}

TEST_F (ViewFixture, WithoutAPictureOrAViewSizeTheViewStaysPut)
{
    document.zoom = 2.0f;
    document.viewOffset = { 7.0f, 9.0f };

    // A view without size would give zoom 0, and every conversion would divide by it.
    for (auto size : { juce::Point<int> (0, 600), juce::Point<int> (800, 0) })
    {
        document.setSize (size.x, size.y);
        document.zoomToFit (false);
        // The animated call must refuse as well, before it starts a timer that would run towards
        // an unusable target.
        document.zoomToFit (true);
        EXPECT_EQ (document.zoom, 2.0f);
        EXPECT_FALSE (document.isTimerRunning (GenericAppDocument::zoomAnimationTimerId));
    }

    // A resize shifts the offset by half the change in size. Back at the starting size these
    // shifts cancel out, so the offset is expected at (7, 9) again.
    document.setSize (800, 600);
    document.documentImage = nullptr;
    document.zoomToFit (false);
    document.zoomToActualSize();
    SxPoint step;
    step.x = 30.0f;
    document.constrainPanDelta (step);

    EXPECT_EQ (document.zoom, 2.0f);
    EXPECT_EQ (document.viewOffset, juce::Point<float> (7.0f, 9.0f));
    // Without a picture there is no limit to apply, so the step is neither added to the offset nor
    // set to 0.
    EXPECT_EQ (step.x, 30.0f);
    EXPECT_EQ (tool.viewChanges, 0);
}

//==============================================================================
TEST_F (ViewFixture, AnimationEasesOnTheClockAndEndsOnTarget)
{
    document.zoom = 1.0f;
    document.viewOffset = { 0.0f, 0.0f };
    document.zoomToFit (true);
    EXPECT_TRUE (document.isTimerRunning (GenericAppDocument::zoomAnimationTimerId));
    EXPECT_EQ (tool.viewChanges, 0) << "nothing moves before the first tick";

    const auto fit = juce::jmin (0.95f * 800.0f / 1000.0f, 0.95f * 600.0f / 500.0f);
    const auto targetX = (800.0f - 1000.0f * fit) / 2.0f;
    const auto targetY = (600.0f - 500.0f * fit) / 2.0f;

    // Ticks every 30 ms: the elapsed time adds the whole time since the first tick each time.
    const int expectedElapsed[] = { 0, 30, 90, 180, 300, 400 };

    for (int i = 0; i < 6; ++i)
    {
        tickAt (1000 + (juce::uint32) (30 * i));
        const auto e = expectedElapsed[i];
        EXPECT_EQ (document.zoomAnimation.elapsed, e);
        EXPECT_EQ (tool.viewChanges, i + 1);

        // A quarter sine wave, fast at first and slowing towards the target. At elapsed 90 it
        // gives about 0.346, so the zoom is near 0.917 and the offset is (6, 38).
        const auto eased = std::sin ((float) e / 400.0f * juce::MathConstants<float>::halfPi);
        EXPECT_NEAR (document.zoom, 1.0f + (fit - 1.0f) * eased, 1.0e-4f) << "elapsed " << e;
        // Offsets are cut to whole pixels at every tick, while the zoom keeps its fraction.
        EXPECT_EQ (document.viewOffset.x, std::trunc (targetX * eased)) << "elapsed " << e;
        EXPECT_EQ (document.viewOffset.y, std::trunc (targetY * eased)) << "elapsed " << e;
        EXPECT_EQ (document.isTimerRunning (GenericAppDocument::zoomAnimationTimerId), e < 400);
    }

    // Compared without tolerance, since a leftover rounding error would leave the zoom slightly
    // off after the timer has stopped.
    EXPECT_EQ (document.zoom, fit) << "the last tick lands exactly";
}

TEST_F (ViewFixture, AnimatedZoomAroundAPointPullsItTowardsTheCentre)
{
    document.setSize (801, 601);       // the half view size is taken in whole pixels: (400, 300)
    document.zoom = 1.0f;
    document.viewOffset = { -100.0f, 50.0f };

    SxPoint point;
    point.x = 200.0f;
    point.y = 100.0f;
    document.zoomAroundPoint (point, true, 2.0f);

    const auto centreX = DocumentViewMath::keepCentre (-100.0f, 801.0f, 1.0f, 2.0f);
    const auto centreY = DocumentViewMath::keepCentre (50.0f, 601.0f, 1.0f, 2.0f);
    // Zooming about the centre alone gives an x offset of -600.5 and would carry view x 200 to
    // -0.5. The added 200 makes the offset -400.5 and brings that point to 199.5. The final offset
    // is then cut to -400.
    const auto targetX = centreX + (2.0f / 1.0f * 0.5f) * (400.0f - 200.0f);
    const auto targetY = centreY + (2.0f / 1.0f * 0.5f) * (300.0f - 100.0f);

    // The timer itself ends the loop: it runs until the animation stops it on reaching the target.
    for (juce::uint32 t = 1000; document.isTimerRunning (GenericAppDocument::zoomAnimationTimerId); t += 30)
        tickAt (t);

    EXPECT_EQ (document.zoom, 2.0f);
    EXPECT_EQ (document.viewOffset.x, std::trunc (targetX));
    EXPECT_EQ (document.viewOffset.y, std::trunc (targetY));

    // Not animated, the point plays no part: the zoom is set keeping the view centre.
    document.zoomAroundPoint (point, false, 1.5f);
    EXPECT_EQ (document.zoom, 1.5f);
    expectPictureInView ("after zoomAroundPoint");
}

TEST_F (ViewFixture, NewAnimationReplacesARunningOne)
{
    document.zoomToFit (true);
    tickAt (1000);
    tickAt (1030);

    // Starts while the first animation is under way. The new one must begin at the zoom now shown,
    // or the picture would jump.
    document.setZoom (true, 2.0f);
    EXPECT_EQ (document.zoomAnimation.elapsed, 0);
    // The start time is taken from the clock on the first tick. The jump to 5000 below therefore
    // does not count as elapsed time.
    EXPECT_EQ (document.zoomAnimation.startTime, 0);
    EXPECT_EQ (document.zoomAnimation.startZoom, document.zoom);

    for (juce::uint32 t = 5000; document.isTimerRunning (GenericAppDocument::zoomAnimationTimerId); t += 30)
        tickAt (t);

    // An animated setZoom centres the picture.
    EXPECT_EQ (document.zoom, 2.0f);
    EXPECT_EQ (document.viewOffset, juce::Point<float> ((800.0f - 2000.0f) / 2.0f, (600.0f - 1000.0f) / 2.0f));
}

//==============================================================================
TEST (DocumentViewMath, DisplayAreaKeepsTheAspectAndCentresTheGap)
{
    struct Case { int w, h; float zoom; SxRect expected; };

    // Edges are inclusive, so 101 columns at zoom 2 end at 101 * 2 - 1 = 201. The shorter side
    // follows from the longer one through the aspect: scaled by itself, 51 rows would end at 101
    // and not at 100.
    const Case cases[] = {
        { 101, 51, 2.0f,  { 0, 0, 201, 100 } },
        { 101, 51, 1.0f,  { 0, 0, 100, 50 } },
        { 51, 101, 2.0f,  { 0, 0, 100, 201 } },       // the height limits: the width follows from it
        { 1000, 3, 0.5f,  { 0, 0, 499, 0 } },
        { 1, 40, 3.0f,    { 0, 0, 0, 39 } },          // a line of pixels is not zoomed
        { 40, 1, 3.0f,    { 0, 0, 39, 0 } },
        { 0, 0, 1.0f,     { 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        const auto area = DocumentViewMath::getDisplayArea (c.w, c.h, c.zoom);
        EXPECT_EQ (area.left, c.expected.left) << c.w << " x " << c.h << " at " << c.zoom;
        EXPECT_EQ (area.top, c.expected.top) << c.w << " x " << c.h << " at " << c.zoom;
        EXPECT_EQ (area.right, c.expected.right) << c.w << " x " << c.h << " at " << c.zoom;
        EXPECT_EQ (area.bottom, c.expected.bottom) << c.w << " x " << c.h << " at " << c.zoom;
    }
}

TEST (DocumentViewMath, RepaintBoundsCoverTheRegion)
{
    struct Case { SxRect region; float zoom; juce::Point<float> offset; juce::Rectangle<int> expected; };

    // The last pixel counts in full and the result is rounded outwards. In the second case left
    // 2.5 is taken as 2, giving 2 * 2 + 10 = 14, and right is (4 + 1) * 2 + 10 = 20, so the width
    // is 6. In the third, 0.75 to 1.25 grows to 0 to 2.
    const Case cases[] = {
        { { 0, 0, 9, 9 },         1.0f, { 0, 0 },       { 0, 0, 10, 10 } },
        { { 2.5f, 3, 4, 5 },      2.0f, { 10, 20 },     { 14, 26, 6, 6 } },
        { { 1, 1, 1, 1 },         0.5f, { 0.25f, 0 },   { 0, 0, 2, 1 } },
        { { -4, -4, 2, 2 },       1.0f, { 0, 0 },       { -4, -4, 7, 7 } },    // unclipped
    };

    for (const auto& c : cases)
        EXPECT_EQ (DocumentViewMath::getRegionRepaintBounds (c.region, c.zoom, c.offset), c.expected)
            << c.region.left << ", " << c.region.top << " at " << c.zoom;
}

TEST (GenericAppDocumentGeometry, DisplayAreaBoundsAndSize)
{
    GenericAppDocument document (false);
    document.setSize (400, 300);

    // No picture: everything zero, the size point (0, 0, 1.0).
    for (const auto& r : { document.getImageBounds(), document.getImageDisplayArea() })
        EXPECT_TRUE (r.left == 0.0f && r.top == 0.0f && r.right == 0.0f && r.bottom == 0.0f);

    auto size = document.getImageSizeRect();
    EXPECT_EQ (size.x, 0.0f);
    EXPECT_EQ (size.y, 0.0f);
    EXPECT_EQ (size.z, 1.0f);

    SxImageRgbaBytes picture (101, 51);
    document.setImage (&picture);
    document.zoom = 2.0f;
    document.viewOffset = { 10.5f, 20.25f };

    const auto area = document.getImageDisplayArea();
    EXPECT_EQ (area.left, 10.5f);
    EXPECT_EQ (area.top, 20.25f);
    // The inclusive display area of 0 to 201 is moved by the offset, fractions included: 10.5 +
    // 201 = 211.5.
    EXPECT_EQ (area.right, 211.5f);
    EXPECT_EQ (area.bottom, 120.25f);

    // The bounds are in picture pixels and ignore the zoom. They name the last column and row, 100
    // and 50, whereas the size point below gives the full 101 x 51.
    const auto bounds = document.getImageBounds();
    EXPECT_EQ (bounds.right, 100.0f);
    EXPECT_EQ (bounds.bottom, 50.0f);

    size = document.getImageSizeRect();
    EXPECT_EQ (size.x, 101.0f);
    EXPECT_EQ (size.y, 51.0f);
    EXPECT_EQ (size.z, 1.0f);
    EXPECT_EQ (size.extra[0], 0.0f);
}

TEST (GenericAppDocumentGeometry, RectAndPlacementConversions)
{
    GenericAppDocument document (false);
    document.zoom = 2.0f;
    document.viewOffset = { 10.0f, -4.0f };

    // The corners are converted as plain points, with no extra pixel on the right or bottom: 1 * 2
    // + 10 = 12 and 3 * 2 + 10 = 16.
    const auto r = document.imageRectToComponent ({ 1.0f, 2.0f, 3.0f, 4.0f });
    EXPECT_EQ (r.left, 12.0f);
    EXPECT_EQ (r.top, 0.0f);
    EXPECT_EQ (r.right, 16.0f);
    EXPECT_EQ (r.bottom, 4.0f);

    // A 50 x 20 source placed 100 x 40 around (60, 30): at orientation 0 its corners land where the
    // placement's corners lie on screen.
    SxImageRgbaBytes source (50, 20);
    SxPlacement placement;
    placement.center.x = 60.0f;
    placement.center.y = 30.0f;
    placement.scale.x = 100.0f;
    placement.scale.y = 40.0f;

    auto t = document.getPlacementTransform (placement, source);
    // Takes a source point and the picture point it should cover, which is converted to the screen
    // here. The transform is captured by reference, so the later calls use the rotated one
    // assigned to t.
    auto expectAt = [&] (float sx, float sy, float px, float py, const char* what)
    {
        auto x = sx, y = sy;
        t.transformPoint (x, y);
        EXPECT_NEAR (x, px * 2.0f + 10.0f, 1.0e-3f) << what;
        EXPECT_NEAR (y, py * 2.0f - 4.0f, 1.0e-3f) << what;
    };

    // The placement runs from 60 - 50 = 10 to 110 across and from 30 - 20 = 10 to 50 down, so the
    // source's top-left corner belongs at picture (10, 10), which is (30, 16) on screen.
    expectAt (0.0f, 0.0f, 10.0f, 10.0f, "top-left");
    expectAt (50.0f, 20.0f, 110.0f, 50.0f, "bottom-right");

    // Turned, the centre stays where it was and the corners swing around it.
    placement.orientation = juce::MathConstants<double>::halfPi;
    t = document.getPlacementTransform (placement, source);
    // (25, 10) is the middle of the 50 x 20 source. A turn about any other point would move it
    // away from (60, 30).
    expectAt (25.0f, 10.0f, 60.0f, 30.0f, "centre under rotation");
}

TEST (GenericAppDocumentGeometry, ResizeKeepsThePictureAroundTheCentre)
{
    GenericAppDocument document (false);
    document.viewOffset = { 30.0f, 40.0f };
    document.setSize (400, 300);
    EXPECT_EQ (document.viewOffset, juce::Point<float> (30.0f, 40.0f)) << "the first layout only records the size";
    EXPECT_EQ (document.lastLayoutSize, juce::Point<int> (400, 300));

    document.setSize (500, 251);
    // Half of each size change is added: 30 + 100 / 2 = 80 and 40 - 49 / 2 = 15.5. The half pixel
    // is kept, so repeated resizes do not build up rounding drift.
    EXPECT_EQ (document.viewOffset, juce::Point<float> (80.0f, 15.5f));
    EXPECT_EQ (document.lastLayoutSize, juce::Point<int> (500, 251));
}
