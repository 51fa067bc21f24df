// The picture button that fills its area: where it draws its picture, in which look, and its drops.
#include "toolkit/controls/SxScaleToFillImageButton.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"
#include "tests/support/toolkit-gui/PaintButtonState.h"

namespace
{
    juce::Image makeSolid (int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        return image;
    }

    // Keeps the dropped paths in order of arrival, so extra calls show up as extra entries.
    struct DropRecorder final : public SxImageFileDropCallback
    {
        void imageFileDropped (const juce::String& path) override   { paths.add (path); }
        juce::StringArray paths;
    };

    // The same picture serves normal, over and down; only opacity and overlay differ: 0.5, 0.75,
    // and 1.0 with red. A single painted pixel therefore tells which look was used. The leading
    // false keeps the button at the size the test gave it.
    void setOnePicture (SxScaleToFillImageButton& button, const juce::Image& picture, bool rescale, bool keepProportions)
    {
        button.setImages (false, rescale, keepProportions,
                          picture, 0.5f, {}, picture, 0.75f, {}, picture, 1.0f, juce::Colours::red);
    }
}

class SxScaleToFillImageButtonTest : public ToolkitGuiFixture {};

TEST_F (SxScaleToFillImageButtonTest, ImageBoundsCoverStretchOrCentre)
{
    // Covering takes the larger of the two scale factors and centres the result, so one axis may
    // overhang. For 60 x 300 in 100 x 50 that is max (100 / 60, 50 / 300) = 1.667, giving 100 x
    // 500 at y = (50 - 500) / 2 = -225.
    struct Case { const char* what; int iw, ih; bool rescale, keep; juce::Rectangle<int> expected; };
    const Case cases[] = {
        { "square picture covers a wide button", 100, 100, true,  true,  { 0, -25, 100, 100 } },
        { "stretched",                           100, 100, true,  false, { 0, 0, 100, 50 } },
        { "wide picture covers a wide button",   400, 100, true,  true,  { -50, 0, 200, 50 } },
        { "tall picture covers a wide button",    60, 300, true,  true,  { 0, -225, 100, 500 } },
        { "not rescaled: own size, centred",      40,  30, false, true,  { 30, 10, 40, 30 } },
    };

    for (const auto& c : cases)
    {
        SxScaleToFillImageButton button ("fill");
        button.setSize (100, 50);
        setOnePicture (button, makeSolid (c.iw, c.ih, juce::Colours::white), c.rescale, c.keep);

        const auto image = paintButtonState (button, false, true);
        EXPECT_EQ (button.getImageBounds(), c.expected) << c.what;

        // The unscaled 40 x 30 picture leaves a margin around itself, so it has no opaque corners
        // to check.
        if (c.rescale)
        {
            // The down look is opaque: no gap at the corners (the smoothing may soften the outermost pixel).
            EXPECT_GE (image.getPixelAt (0, 0).getAlpha(), 250) << c.what;
            EXPECT_GE (image.getPixelAt (99, 49).getAlpha(), 250) << c.what;
        }
    }
}

TEST_F (SxScaleToFillImageButtonTest, LookFollowsTheButtonsState)
{
    SxScaleToFillImageButton button ("fill");
    button.setSize (20, 20);
    setOnePicture (button, makeSolid (10, 10, juce::Colours::white), true, true);

    EXPECT_NEAR (paintButtonState (button, false, false).getPixelAt (10, 10).getAlpha(), 128, 1) << "normal";
    EXPECT_NEAR (paintButtonState (button, true, false).getPixelAt (10, 10).getAlpha(), 191, 1) << "over";
    EXPECT_EQ (paintButtonState (button, true, true).getPixelAt (10, 10), juce::Colours::red) << "down: red overlay";

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (paintButtonState (button, false, false).getPixelAt (10, 10), juce::Colours::red) << "toggled on";

    button.setToggleState (false, juce::dontSendNotification);
    button.setEnabled (false);
    // Both flags are set, yet the result is the normal look: 255 * 0.5 * 0.3 = 38.25, where 0.3 is
    // the look-and-feel's factor for a disabled image button.
    EXPECT_NEAR (paintButtonState (button, true, true).getPixelAt (10, 10).getAlpha(), 38, 1)
        << "disabled: the normal look, faded by the look-and-feel";

    SxScaleToFillImageButton empty ("empty");
    empty.setSize (20, 20);
    EXPECT_EQ (paintButtonState (empty, false, false).getPixelAt (10, 10).getAlpha(), 0) << "no picture, nothing drawn";
}

TEST_F (SxScaleToFillImageButtonTest, DropsOnlyWhenSwitchedOn)
{
    auto* button = new SxScaleToFillImageButton ("fill");
    // Adding a child by pointer gives the parent no ownership, so the test deletes the button
    // itself at the end, while the recorder it points to is still alive.
    windowContent().addAndMakeVisible (button);
    button->setBounds (10, 40, 100, 50);
    setOnePicture (*button, makeSolid (10, 10, juce::Colours::white), true, true);
    showOnDesktop();

    // The window's content takes no drops, so only the button can.
    DropRecorder recorder;
    EXPECT_FALSE (button->acceptsFileDrops);
    EXPECT_EQ (button->dropListener, nullptr);
    EXPECT_FALSE (button->isInterestedInFileDrag ({ "/tmp/a.png" })) << "off by default";
    EXPECT_FALSE (dropFilesAt (*button, { 50.0f, 25.0f }, { "/tmp/a.png" }));
    pumpFor (30);
    EXPECT_TRUE (recorder.paths.isEmpty());

    button->acceptsFileDrops = true;
    button->dropListener = &recorder;

    EXPECT_FALSE (button->isInterestedInFileDrag ({}));
    EXPECT_FALSE (button->isInterestedInFileDrag ({ "/tmp/a.gif" }));
    // One usable file is enough for the whole drag, and the extension is matched without regard to
    // case.
    EXPECT_TRUE (button->isInterestedInFileDrag ({ "/tmp/a.gif", "/tmp/b.JPG" }));

    EXPECT_TRUE (dropFilesAt (*button, { 50.0f, 25.0f }, { "/tmp/first.png", "/tmp/second.jpg" }));
    EXPECT_TRUE (pumpUntil ([&] { return ! recorder.paths.isEmpty(); }));
    EXPECT_EQ (recorder.paths, juce::StringArray ("/tmp/first.png"));

    delete button;
}

TEST_F (SxScaleToFillImageButtonTest, AlphaThresholdTestsThePictureWhereItWasDrawn)
{
    // Left half clear, right half opaque.
    auto picture = makeSolid (10, 10, juce::Colours::transparentBlack);
    picture.clear ({ 5, 0, 5, 10 }, juce::Colours::white);

    SxScaleToFillImageButton button ("fill");
    button.setSize (20, 20);
    button.setImages (false, true, true, picture, 1.0f, {}, picture, 1.0f, {}, picture, 1.0f, {}, 0.5f);
    // This point is opaque once drawn; before a paint there is no picture area to test against, so
    // a button with a threshold takes no clicks there.
    EXPECT_FALSE (button.hitTest (15, 10)) << "not drawn yet";

    paintButtonState (button, false, false);
    // The 10 px picture is drawn at twice its size, so button x 5 falls on picture x 2, in the
    // clear half, and x 15 on x 7, in the white one.
    EXPECT_FALSE (button.hitTest (5, 10)) << "clear pixel";
    EXPECT_TRUE (button.hitTest (15, 10)) << "opaque pixel";

    button.setImages (false, true, true, picture, 1.0f, {}, picture, 1.0f, {}, picture, 1.0f, {});
    // The same clear pixel now counts, since the call above leaves out the last argument, the
    // alpha threshold.
    EXPECT_TRUE (button.hitTest (5, 10)) << "no threshold: the whole area";
}
