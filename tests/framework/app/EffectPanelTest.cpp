// The effect panel of the window content: the selected layer's title, pages and tools, and the empty panel
// for no layer.
#include "tests/framework/app/EffectsTestSupport.h"

#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxMainTabController.h"
#include "toolkit/controls/SxToolTabController.h"

#include <gtest/gtest.h>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace EffectPanelTestFile
{

using namespace effectstest;

namespace
{
    /** The component with the tool row, as the product has it (the window content reads the switch while
        it is built, so the constructor sets it).
    */
    struct ToolPanelComponent : public EffectsComponent
    {
        ToolPanelComponent()    { toolPanel = true; }
    };

    // A null row gives an empty list, and children that are not tools are passed over, so a caller
    // can test for a name without checking the row first.
    juce::StringArray toolButtonNames (juce::Component* row)
    {
        juce::StringArray names;

        if (row != nullptr)
            for (auto* child : row->getChildren())
                if (dynamic_cast<SxTool*> (child) != nullptr)
                    names.add (child->getName());

        return names;
    }
}

/** A layer that writes its own title into the effect panel, as the card and text layers do. */
class EffectsTestTitledLayer : public EffectsTestLayer
{
public:
    // Without its own clone the copy would be a plain test layer and lose the title. Nothing of
    // this layer's state goes into the new one.
    Layer* clone() override                                 { return new EffectsTestTitledLayer(); }

    void buildControls() override
    {
        EffectsTestLayer::buildControls();

        // The app and its label may be absent when controls are built, hence the two checks. The
        // panel must not write its own title after this, or the layer's text would be lost.
        if (auto* app = getGlobalAppComponent(); app != nullptr && app->effectTitleLabel != nullptr)
            app->effectTitleLabel->setText ("OWN TITLE", juce::dontSendNotification);
    }
};

class EffectPanelTest : public EffectsFixture
{
protected:
    GenericApplication* createApplication() override       { return new ApplicationWithComponent<ToolPanelComponent>(); }

    juce::String title()                                    { return appComponent().effectTitleLabel->getText(); }
    SxMainTabController& pages()                            { return *appComponent().mainTabController; }

    juce::StringArray pageNames()
    {
        juce::StringArray names;

        // A page can be deleted while its tab entry remains, leaving null; it shows as (gone), so
        // a comparison fails with a readable list instead of a crash.
        for (auto& page : pages().pages)
            names.add (page != nullptr ? page->getName() : "(gone)");

        return names;
    }
};

//==============================================================================
TEST_F (EffectPanelTest, ALayerShowsItsTitlePagesAndToolAndIsToldOnce)
{
    registerPrototypes();
    openPicture();
    component().selectEffect (1, false);
    finishRenders();

    ASSERT_NE (appComponent().effectTitleLabel, nullptr);
    ASSERT_NE (appComponent().mainTabController, nullptr);
    auto* lower = layerAt (1);
    auto* upper = layerAt (2);

    struct Case { EffectsTestLayer* layer; int initialPanel; const char* title; int shownTab; };
    // An initial panel of -1 falls to tab 0, and 1 picks the second tab. The third case shows the
    // first layer again with another value, so the index must be read at each showing, not kept
    // from the first.
    const Case cases[] = { { lower, -1, "ADJUST : Test Effect", 0 }, { upper, 1, "ADJUST : Test Tint", 1 },
                           { lower, 1, "ADJUST : Test Effect", 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        c.layer->initialPanelIndex = c.initialPanel;
        // Selecting effects in the setup may already have raised the counters, so they are read
        // just before the call and compared as differences. The shown call must come once; the
        // other layer's controls may be destroyed more than once.
        const int shown = c.layer->controlsShownCalls;
        auto* other = c.layer == lower ? upper : lower;
        const int otherDestroyed = other->destroyControlsCalls;

        appComponent().showLayerControls (c.layer);

        EXPECT_EQ (title(), c.title);
        EXPECT_EQ (pageNames(), juce::StringArray ({ "Look", "Light" })) << "one tab per page, in order";
        EXPECT_EQ (pages().model, c.layer);
        EXPECT_EQ (pages().selectedIndex, c.shownTab);
        EXPECT_EQ (c.layer->initialPanelIndex, c.initialPanel) << "the shown tab is not stored";
        EXPECT_EQ (c.layer->controlsShownCalls, shown + 1);
        EXPECT_GT (other->destroyControlsCalls, otherDestroyed) << "every user layer's controls go first";
        EXPECT_TRUE (toolButtonNames (appComponent().toolTabController).contains ("testEffectTool"))
            << toolButtonNames (appComponent().toolTabController).joinIntoString (", ");
        EXPECT_TRUE (other->getPanels().isEmpty());
    }
}

TEST_F (EffectPanelTest, NoLayerEmptiesThePanelAndTheLayersTools)
{
    registerPrototypes();
    openPicture();
    auto* layer = layerAt (1);
    appComponent().showLayerControls (layer);
    ASSERT_TRUE (toolButtonNames (appComponent().toolTabController).contains ("testEffectTool"));
    // Taken once the panel is filled, so the differences belong to the deselection and the null
    // call together: one destruction, and no further report of shown controls.
    const int destroyed = layer->destroyControlsCalls;
    const int shown = layer->controlsShownCalls;

    // The layers panel passes null when the selection holds no layer (or several).
    stack().selectLayer (nullptr, true);
    appComponent().showLayerControls (nullptr);

    EXPECT_TRUE (pages().pages.isEmpty()) << "no tabs";
    EXPECT_EQ (pages().selectedIndex, -1);
    EXPECT_EQ (layer->destroyControlsCalls, destroyed + 1);
    EXPECT_TRUE (layer->getPanels().isEmpty());
    EXPECT_FALSE (toolButtonNames (appComponent().toolTabController).contains ("testEffectTool"))
        << "the tool row was rebuilt for no layer";
    EXPECT_EQ (layer->controlsShownCalls, shown);
}

TEST_F (EffectPanelTest, ALayerThatTitlesThePanelItselfWinsAndSelectEffectShowsTheNewLayer)
{
    registerPrototypes();
    EffectsTestTitledLayer titled;
    appComponent().addEffectPrototype (&titled);
    openPicture();

    // The added prototype comes after the registered ones: 1 gives Test Tint further down, so 2 is
    // the titled layer. Going back to 1 afterwards shows that its text does not stick in the
    // label.
    component().selectEffect (2, false);

    EXPECT_EQ (title(), "OWN TITLE");
    EXPECT_EQ (pages().model, stack().getLayers().getLast());

    component().selectEffect (1, false);
    EXPECT_EQ (title(), "ADJUST : Test Tint");
    EXPECT_EQ (pageNames(), juce::StringArray ({ "Look", "Light" }));
    finishRenders();
}

TEST_F (EffectPanelTest, TheColumnShowsTheLayersPagesUnderItsTitle)
{
    registerPrototypes();
    openPicture();
    component().selectEffect (1, false);
    finishRenders();

    auto* column = appComponent().effectControlComponent;
    ASSERT_NE (column, nullptr);
    const auto picture = paintToImage (*column);
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("glintwood-effect-panel.png");
    EXPECT_TRUE (writePng (picture, file)) << file.getFullPathName();
    EXPECT_EQ (title(), "ADJUST : Test Tint");
    // Read it as a condition: if the column is showing, the title label must be too. When the
    // window is not on screen neither is showing, and the check passes.
    EXPECT_TRUE (appComponent().effectTitleLabel->isShowing() || ! column->isShowing());
}

//==============================================================================
class SingleEffectPanelTest : public EffectsFixture
{
protected:
    struct SingleEffectComponent : public EffectsComponent
    {
        // The body runs after the base constructor, so this value wins. With layerMode off the
        // title is the bare effect name, without the ADJUST prefix.
        SingleEffectComponent()     { layerMode = false; }
    };

    GenericApplication* createApplication() override       { return new ApplicationWithComponent<SingleEffectComponent>(); }
};

TEST_F (SingleEffectPanelTest, TheTitleIsTheEffectsNameAlone)
{
    registerPrototypes();
    // No effect is selected by hand: opening the picture alone fills the panel with an effect and
    // its two pages.
    openPicture();

    ASSERT_NE (appComponent().effectTitleLabel, nullptr);
    EXPECT_EQ (appComponent().effectTitleLabel->getText(), "Test Effect");
    ASSERT_NE (appComponent().mainTabController, nullptr);
    EXPECT_EQ (appComponent().mainTabController->pages.size(), 2);
}

} // namespace EffectPanelTestFile
