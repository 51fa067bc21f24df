// The pulse that can draw the eye to a randomize button (switched off in the product): its weight per
// frame, what it does to the linked button, how long it runs, and the component's switch.
#include "framework/app/SxGlobalRandomizeHintGlow.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    // The last two colours are the fill and the pressed fill that a reset must bring back, and the
    // 6 is the corner radius later expected of the glow. All four colours differ, so a mix-up
    // shows.
    std::unique_ptr<SxRoundRectangleButton> makeButton()
    {
        return std::make_unique<SxRoundRectangleButton> ("randomizeButton", "Randomize", "", 6,
                                                         makeSxPixel (255, 10, 10, 10), makeSxPixel (255, 20, 20, 20),
                                                         makeSxPixel (255, 40, 60, 80), makeSxPixel (255, 50, 70, 90));
    }

    juce::Colour captionColour (SxRoundRectangleButton& button)
    {
        return button.captionLabel->findColour (juce::Label::textColourId);
    }
}

TEST (RandomizeHintGlowTest, TheWeightRisesPulsesAndFades)
{
    struct Row { int frame; float weight; };

    // The pulse is a triangle 50 frames long with its peak at 25, and the envelope falls over the
    // last 40 frames. Frame 220 gives 20/25 * 20/40 = 0.4, frame 225 gives 1 * 15/40 = 0.375, and
    // frame 239 gives 11/25 * 1/40 = 0.011.
    const Row rows[] = {
        { 0, 0.0f }, { 10, 0.2f }, { 25, 1.0f }, { 50, 0.0f }, { 75, 1.0f }, { 100, 0.0f },
        { 220, 0.4f }, { 225, 0.375f }, { 239, 0.011f },
    };

    for (const auto& row : rows)
        EXPECT_NEAR (SxGlobalRandomizeHintGlow::weightForFrame (row.frame), row.weight, 1.0e-5f) << row.frame;

    // Frame 10: pulse 10/25 of an envelope at 10/20.
    EXPECT_NEAR (SxGlobalRandomizeHintGlow::weightForFrame (10), 0.4f * 0.5f, 1.0e-5f);
}

TEST (RandomizeHintGlowTest, TheCaptionTurnsRedAndEverythingIsPutBackAfter239Ticks)
{
    // Declared before the glow, so it is destroyed after it and the link stays valid for the
    // glow's whole life.
    auto button = makeButton();
    SxGlobalRandomizeHintGlow glow;
    glow.link (button.get());
    glow.start();
    EXPECT_TRUE (glow.isVisible());
    EXPECT_EQ (captionColour (*button), juce::Colour (250, 250, 250)) << "frame 0 has no weight";

    for (int i = 0; i < 25; ++i)
        glow.tick();

    EXPECT_EQ (glow.frameCounter, 25);
    EXPECT_EQ (captionColour (*button), juce::Colour (255, 20, 20)) << "the peak is full red";
    EXPECT_EQ (button->fillColour, makeSxPixel (255, 40, 60, 80)) << "without a fill colour property the fills stay";

    // Adds 214 ticks to the 25 above, which makes 239. The next tick hides the glow, restores the
    // caption and drops the link.
    for (int i = 25; i < 239; ++i)
        glow.tick();

    EXPECT_TRUE (glow.isVisible()) << "239 ticks draw";
    glow.tick();
    EXPECT_FALSE (glow.isVisible());
    EXPECT_EQ (captionColour (*button), juce::Colour (250, 250, 250));
    EXPECT_EQ (glow.linkedButton.getComponent(), nullptr);
}

TEST (RandomizeHintGlowTest, AFillColourPropertyPulsesTheFillsAndIsUndoneByReset)
{
    auto button = makeButton();
    // The cast to a 64-bit integer keeps the value positive, since 0xffff0000 does not fit a
    // signed 32-bit int.
    button->getProperties().set ("randomizeHintFillColour", (juce::int64) 0xffff0000);

    SxGlobalRandomizeHintGlow glow;
    glow.link (button.get());
    // Draws one frame without start() or tick(). The weight at frame 25 is 1, so the fills must
    // equal the property's colour exactly, with nothing of the old colour mixed in.
    glow.drawFrame (25);

    EXPECT_EQ (button->fillColour, makeSxPixel (255, 255, 0, 0));
    EXPECT_EQ (button->pressedFillColour, makeSxPixel (255, 255, 0, 0));
    EXPECT_EQ (captionColour (*button), juce::Colours::black);

    glow.reset();
    EXPECT_EQ (button->fillColour, makeSxPixel (255, 40, 60, 80));
    EXPECT_EQ (button->pressedFillColour, makeSxPixel (255, 50, 70, 90));
    EXPECT_EQ (captionColour (*button), juce::Colour (250, 250, 250));
}

namespace
{
    class GlowingComponent : public GenericAppComponent
    {
    public:
        bool showsRandomizeHintGlow() override              { return glowOn; }
        bool glowOn = true;
    };
}

class RandomizeHintGlowWindowTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new ApplicationWithComponent<GlowingComponent>(); }
    // The cast is unchecked and relies on createApplication above supplying a GlowingComponent.
    GlowingComponent& glowing() const                       { return static_cast<GlowingComponent&> (appComponent()); }
};

TEST_F (RandomizeHintGlowWindowTest, TheSwitchMakesOneGlowBehindTheShowingButtonAndHideStopsIt)
{
    auto& c = glowing();
    auto button = makeButton();
    // The component does not take ownership; the test's unique_ptr keeps the button.
    c.addAndMakeVisible (button.get());
    button->setBounds (100, 50, 80, 30);
    c.randomizeButton = button.get();

    c.glowOn = false;
    c.showRandomizeHintGlow();
    EXPECT_EQ (c.hintGlows[0], nullptr) << "off: nothing is made";

    c.glowOn = true;
    c.showRandomizeHintGlow();
    auto* glow = c.hintGlows[0];
    ASSERT_NE (glow, nullptr);
    // The glow reaches 12 pixels past the button on each side: 100 - 12 = 88, 50 - 12 = 38, 80 +
    // 24 = 104 and 30 + 24 = 54.
    EXPECT_EQ (glow->getBounds(), juce::Rectangle<int> (88, 38, 104, 54));
    EXPECT_EQ (glow->cornerRadius, 6.0f);
    EXPECT_TRUE (glow->isVisible());
    // JUCE paints children in index order, so the lower index lies further back.
    EXPECT_LT (c.getIndexOfChildComponent (glow), c.getIndexOfChildComponent (button.get())) << "behind the button";
    // Both start as true, so the check passes only if the getter really writes false.
    bool takesClicks = true, childrenTakeClicks = true;
    glow->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks);

    c.showRandomizeHintGlow();
    EXPECT_EQ (c.hintGlows[0], glow) << "made once";

    // Hiding keeps the glow object, which is why the pointer can still be read below.
    c.hideRandomizeHintGlow();
    EXPECT_FALSE (glow->isVisible());
    EXPECT_EQ (glow->linkedButton.getComponent(), nullptr);

    // The button is freed when the test ends, so the component must let go of it first.
    c.randomizeButton = nullptr;
    c.removeChildComponent (button.get());
}
