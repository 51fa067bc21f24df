/*
 * Drives the spinner by calling timerCallback directly, so ticks are counted instead of timed, and
 * reads the outcome from the transform, the frame number and the pixels of a snapshot. A tick
 * first applies the angle of the current frame and then moves on, so the frame number is one ahead
 * of the angle shown. start() resets the frame but not the finished flag; while that flag is set,
 * ticks change neither angle nor frame.
 */
#include "toolkit/base/ActivityIndicator.h"

#include <gtest/gtest.h>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    void expectRotation (const juce::AffineTransform& actual, float angle, juce::Point<float> centre)
    {
        // The six matrix elements are compared with a tolerance, because float sines and cosines
        // computed along different paths need not match exactly.
        const auto expected = juce::AffineTransform::rotation (angle, centre.x, centre.y);
        const float a[] = { actual.mat00, actual.mat01, actual.mat02, actual.mat10, actual.mat11, actual.mat12 };
        const float e[] = { expected.mat00, expected.mat01, expected.mat02, expected.mat10, expected.mat11, expected.mat12 };

        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR (e[i], a[i], 1.0e-3f) << "element " << i << " for angle " << angle;
    }

    // Alpha where spoke 1 (22.5 degrees clockwise from the top) lies: faint in the spinner, full when finished.
    int spokeOneAlpha (juce::Component& indicator)
    {
        const auto image = indicator.createComponentSnapshot (indicator.getLocalBounds(), true, 1.0f);
        // Sixteen spokes are 22.5 degrees apart. With the centre at (65, 65) and a radius of 44,
        // the probe is at x = 65 + 16.8 and y = 65 - 40.7, rounded to (82, 24). This fits an
        // indicator of 130 by 130 only.
        const auto angle = juce::MathConstants<double>::twoPi / 16.0;
        return image.getPixelAt (juce::roundToInt (65.0 + 44.0 * std::sin (angle)),
                                 juce::roundToInt (65.0 - 44.0 * std::cos (angle))).getAlpha();
    }

    struct IndicatorInParent
    {
        IndicatorInParent()
        {
            parent.setSize (300, 300);
            parent.addAndMakeVisible (indicator);
            indicator.setBounds (20, 30, 130, 130);
        }

        // The transform acts in the parent's coordinates, so the pivot is the position plus half
        // the size: 20 + 65 and 30 + 65.
        juce::Point<float> centreInParent() const   { return { 85.0f, 95.0f }; }

        juce::Component parent;
        ActivityIndicator indicator;
    };
}

TEST (ActivityIndicator, EachTickTurnsOneSpokeAboutTheCentreInTheParent)
{
    IndicatorInParent fixture;
    auto& indicator = fixture.indicator;

    indicator.start();
    EXPECT_TRUE (indicator.isTimerRunning());
    EXPECT_TRUE (indicator.getTransform().isIdentity());

    // The n-th tick shows frame n - 1 and moves on to frame n, wrapping after 15.
    for (int n = 1; n <= 35; ++n)
    {
        indicator.timerCallback();
        // Tick 1 shows angle 0 and tick 16 shows 15 * pi / 8, leaving frame number 0; tick 17 is
        // back at angle 0. With 35 ticks the wrap is passed twice.
        expectRotation (indicator.getTransform(), (float) ((n - 1) % 16) * pi / 8.0f, fixture.centreInParent());
        EXPECT_EQ (n % 16, indicator.getFrameNumber());
    }

    indicator.stop();
    EXPECT_FALSE (indicator.isTimerRunning());
    // The turning is held in the transform alone, so the bounds are still those that were set.
    EXPECT_EQ (juce::Rectangle<int> (20, 30, 130, 130), indicator.getBounds());
}

TEST (ActivityIndicator, FinishedKeepsTheAngleAndShowsTheFinishedRing)
{
    IndicatorInParent fixture;
    auto& indicator = fixture.indicator;

    // Kept for the end of the test, where the cleared indicator must look the same as it did
    // before it was started.
    const auto spinnerAlpha = spokeOneAlpha (indicator);
    EXPECT_LT (spinnerAlpha, 80);

    indicator.start();

    // After five ticks frame 4 is showing and the frame number is 5, which the ticks made while
    // finished must leave as they are.
    for (int i = 0; i < 5; ++i)
        indicator.timerCallback();

    const auto angleBefore = indicator.getTransform();
    indicator.setFinished (true);
    EXPECT_TRUE (indicator.isFinished());

    for (int i = 0; i < 7; ++i)
        indicator.timerCallback();

    EXPECT_EQ (angleBefore, indicator.getTransform());
    EXPECT_EQ (5, indicator.getFrameNumber());
    EXPECT_GT (spokeOneAlpha (indicator), 240);

    // start() does not clear the flag.
    indicator.start();
    // The angle stays although start() has set the frame back to 0; that reset shows once the flag
    // is cleared.
    indicator.timerCallback();
    EXPECT_EQ (angleBefore, indicator.getTransform());

    // Cleared: turning resumes from the frame reached.
    indicator.stop();
    for (int i = 0; i < 5; ++i)
        indicator.timerCallback();   // still finished: nothing moves

    indicator.setFinished (false);
    indicator.timerCallback();
    expectRotation (indicator.getTransform(), 0.0f, fixture.centreInParent());   // start() reset the frame to 0
    indicator.timerCallback();
    expectRotation (indicator.getTransform(), pi / 8.0f, fixture.centreInParent());
    EXPECT_EQ (spinnerAlpha, spokeOneAlpha (indicator));
}

TEST (ActivityIndicator, ResumesFromTheCurrentFrameAfterFinishing)
{
    IndicatorInParent fixture;
    auto& indicator = fixture.indicator;

    indicator.start();

    for (int i = 0; i < 9; ++i)
        indicator.timerCallback();    // showing frame 8, next 9

    indicator.setFinished (true);
    // This tick falls while the indicator is finished and must not use up frame 9, which the next
    // tick shows.
    indicator.timerCallback();
    indicator.setFinished (false);
    indicator.timerCallback();

    expectRotation (indicator.getTransform(), 9.0f * pi / 8.0f, fixture.centreInParent());
}

TEST (ActivityIndicator, PictureStretchesToAnySize)
{
    ActivityIndicator indicator;
    indicator.setSize (40, 20);

    const auto image = indicator.createComponentSnapshot (indicator.getLocalBounds(), true, 1.0f);

    // The leading spoke (straight up) lands at the top middle of the squashed ring.
    EXPECT_GT (image.getPixelAt (20, 3).getAlpha(), 100);
    // The middle of the ring has to stay fully transparent even when it is squashed to half its
    // height.
    EXPECT_EQ (0, image.getPixelAt (20, 10).getAlpha());
}
