// The product's window content at the build's 1024 x 768: the column brought in by the start-up.
#include "card/app/Glintwood_App.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/presets/PresetManager.h"
#include "tests/support/gui/GuiAppFixture.h"

class GlintwoodWindowContentTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }
};

TEST_F (GlintwoodWindowContentTest, TheStartBringsTheBrowserUpAndTheColumnIn)
{
    auto& c = appComponent();
    ASSERT_NE (c.effectControlComponent, nullptr);
    ASSERT_NE (c.presetManager, nullptr);
    EXPECT_EQ (c.effectControlComponent->getX(), 1024);

    c.GenericAppComponent::appHasStarted();
    ASSERT_TRUE (pumpUntil ([&c] { return ! c.isTimerRunning (101)
                                          && ! c.linkedAnimator.isAnimating (c.effectControlComponent); }, 2000));

    // The library: the preset browser's 155 under its 28-pixel header of mode tabs.
    const int browserHeight = 155 + 28;
    const int browserTop = 768 - browserHeight;
    EXPECT_EQ (c.presetManager->getDockedComponent()->getBounds(), juce::Rectangle<int> (0, browserTop, 1024, browserHeight));
    EXPECT_EQ (c.effectControlComponent->getBounds(), juce::Rectangle<int> (768, 33, 256, browserTop - 33));
    EXPECT_EQ (c.document->getBounds(), juce::Rectangle<int> (0, 63, 769, browserTop - 62));
    EXPECT_EQ (c.subToolBar->getBounds(), juce::Rectangle<int> (0, 33, 768, 30));
    EXPECT_EQ (c.cropButton->getX(), 307);
    EXPECT_EQ (c.randomizeButton->getX(), 956);
    EXPECT_NE (c.layerController, nullptr) << "layer mode";
    EXPECT_NE (c.toolTabController, nullptr) << "the tool row";

    // Only opening a photo, info, products and the arrows until a photo is open.
    EXPECT_TRUE (c.getPhotoButton->isEnabled());
    EXPECT_FALSE (c.savePhotoButton->isEnabled());
    EXPECT_FALSE (c.cropButton->isEnabled());

    const auto shot = paintToImage (window());
    EXPECT_TRUE (shot.isValid());

    // The look, for a person: GLINTWOOD_SCREENSHOT_DIR names a folder to write it into.
    const auto folder = juce::SystemStats::getEnvironmentVariable ("GLINTWOOD_SCREENSHOT_DIR", {});

    if (folder.isNotEmpty())
    {
        EXPECT_TRUE (writePng (shot, juce::File (folder).getChildFile ("glintwood-window.png")));
    }
}
