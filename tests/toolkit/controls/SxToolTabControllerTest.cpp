#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxToolTabController.h"
#include "toolkit/tools/SxTool.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

#include <memory>
#include <vector>

//==============================================================================
/** A layer of the tool row's tests; its tools are deleted with it, as every layer's are. */
class ToolRowTestLayer : public Layer
{
public:
    ToolRowTestLayer (int toolCount, const juce::String& prefix)
    {
        for (int i = 0; i < toolCount; ++i)
            addTool (makeTool (prefix + juce::String (i)), false);
    }

    /** A tool with a 100 x 27 options panel named "toolUIComponent". */
    static SxTool* makeTool (const juce::String& name)
    {
        auto* tool = new SxTool (name);
        tool->toolUIComponent->setSize (100, 27);
        return tool;
    }
};

//==============================================================================
/** The application component holds the application's tools for the test; the row works on a real stack. */
class SxToolTabControllerTest : public ToolkitGuiFixture
{
protected:
    void SetUp() override
    {
        ToolkitGuiFixture::SetUp();

        // The tests give the component their own tools in place of the window's pan tool.
        clearScene();
    }

    void TearDown() override
    {
        clearScene();
        ToolkitGuiFixture::TearDown();
    }

    /** Row, tools and stack gone; a new empty stack. */
    void clearScene()
    {
        row.reset();
        services().tools.clear();
        services().panTool = nullptr;
        services().setCurrentTool (nullptr);
        appTools.clear();
        manager = std::make_unique<LayerManager>();
    }

    void addAppTools (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            appTools.emplace_back (ToolRowTestLayer::makeTool ("app" + juce::String (i)));
            services().tools.add (appTools.back().get());
        }
    }

    ToolRowTestLayer* addLayer (int toolCount, const juce::String& prefix, bool select = true)
    {
        auto* layer = new ToolRowTestLayer (toolCount, prefix);
        manager->addLayer (layer);

        if (select)
            manager->selectLayer (layer, true);

        return layer;
    }

    SxToolTabController& makeRow()
    {
        row = std::make_unique<SxToolTabController> (manager.get());
        row->setBounds (50, 100, 600, 30);
        windowContent().addAndMakeVisible (row.get());
        return *row;
    }

    SxTool* appTool (int index) const                { return appTools[(size_t) index].get(); }

    int countChildrenNamed (const juce::String& name) const
    {
        int count = 0;

        for (auto* child : row->getChildren())
            count += child->getName() == name ? 1 : 0;

        return count;
    }

    int countSeparators() const
    {
        int count = 0;

        for (auto* child : row->getChildren())
            count += dynamic_cast<SxImageComponent*> (child) != nullptr ? 1 : 0;

        return count;
    }

    /** The one panel in the options area, or null. */
    juce::Component* shownPanel() const
    {
        if (row->optionsArea == nullptr || row->optionsArea->getNumChildComponents() != 1)
            return nullptr;

        return row->optionsArea->getChildComponent (0);
    }

    std::unique_ptr<LayerManager> manager;
    std::vector<std::unique_ptr<SxTool>> appTools;
    std::unique_ptr<SxToolTabController> row;
};

//==============================================================================
TEST_F (SxToolTabControllerTest, ButtonsSeparatorAndOptionsAreaFollowOneAnother)
{
    addAppTools (2);
    auto* layer = addLayer (3, "layer");
    auto& tools = makeRow();

    struct Case { bool showLayerTools; bool showOptions; int buttons; int separatorX; };

    const Case cases[] = {
        { true,  true,  5, 198 },
        { true,  false, 5, 198 },
        { false, true,  2,  81 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.buttons) + (c.showOptions ? " with options" : " without options"));
        tools.buildToolButtons (c.showLayerTools, c.showOptions);

        juce::Array<SxTool*> shown { appTool (0), appTool (1) };

        if (c.showLayerTools)
            shown.addArray (layer->tools);

        for (int i = 0; i < shown.size(); ++i)
        {
            EXPECT_EQ (&tools, shown[i]->getParentComponent()) << i;
            EXPECT_EQ (juce::Rectangle<int> (i * 39, 3, 24, 24), shown[i]->getBounds()) << i;
            EXPECT_EQ (&tools, shown[i]->toolCallback) << i;
        }

        ASSERT_NE (nullptr, tools.separator);
        EXPECT_EQ (juce::Rectangle<int> (c.separatorX, 3, 2, 23), tools.separator->getBounds());
        EXPECT_EQ (1, countSeparators());

        ASSERT_NE (nullptr, tools.optionsArea);
        EXPECT_EQ (juce::String ("toolInsideUIComponent"), tools.optionsArea->getName());
        EXPECT_EQ (juce::Rectangle<int> (c.separatorX + 20, 0, 600, 27), tools.optionsArea->getBounds()) << "as wide as the row";
        EXPECT_EQ (c.showOptions, tools.optionsArea->isVisible());
    }

    EXPECT_EQ (nullptr, layer->tools[0]->getParentComponent()) << "hidden layer tools are taken out of the row";
}

TEST_F (SxToolTabControllerTest, NoToolsAnywhereBuildsNothing)
{
    addLayer (0, "empty");
    auto& tools = makeRow();

    tools.buildToolButtons (true, true);
    EXPECT_EQ (0, tools.getNumChildComponents());
    EXPECT_EQ (nullptr, tools.separator);
    EXPECT_EQ (nullptr, tools.optionsArea);
    EXPECT_EQ (nullptr, tools.currentTool.getComponent());

    manager->selectLayer (nullptr, true);
    tools.buildToolButtons (true, true);
    EXPECT_EQ (0, tools.getNumChildComponents());
}

TEST_F (SxToolTabControllerTest, CurrentToolIsChosenByTheRowsRules)
{
    enum class Setup { layerCurrentWins, activeCurrentStays, inactiveCurrentYields, keptAsLayersLastTool,
                       layerCurrentWinsWithLayerToolsHidden, defaultTool, layersFirstTool, twoSelectedCountAsNone,
                       strangerIsDropped };

    struct Case { Setup setup; const char* expected; };

    const Case cases[] = {
        { Setup::layerCurrentWins,                     "layer1" },
        { Setup::activeCurrentStays,                   "app0" },
        { Setup::inactiveCurrentYields,                "layer1" },
        { Setup::keptAsLayersLastTool,                 "layer2" },
        { Setup::layerCurrentWinsWithLayerToolsHidden, "layer1" },
        { Setup::defaultTool,                          "app1" },
        { Setup::layersFirstTool,                      "layer0" },
        { Setup::twoSelectedCountAsNone,               "app1" },
        { Setup::strangerIsDropped,                    "app1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.setup);
        clearScene();

        if (c.setup != Setup::layersFirstTool)
        {
            addAppTools (2);
            services().panTool = appTool (1);
        }

        auto* layer = addLayer (3, "layer");
        auto& tools = makeRow();
        bool showLayerTools = true;

        switch (c.setup)
        {
            case Setup::layerCurrentWins:
                layer->currentTool = layer->tools[1];
                break;

            case Setup::activeCurrentStays:
            case Setup::inactiveCurrentYields:
                tools.currentTool = appTool (0);
                appTool (0)->setActive (c.setup == Setup::activeCurrentStays);
                layer->currentTool = layer->tools[1];
                break;

            case Setup::keptAsLayersLastTool:
                tools.buildToolButtons (true, true);
                tools.currentTool = layer->tools[2];
                break;

            case Setup::layerCurrentWinsWithLayerToolsHidden:
                layer->currentTool = layer->tools[1];
                showLayerTools = false;
                break;

            case Setup::twoSelectedCountAsNone:
                layer->currentTool = layer->tools[1];
                manager->selectLayer (addLayer (1, "other", false), false);
                break;

            case Setup::strangerIsDropped:
            {
                auto* other = addLayer (1, "other", false);
                tools.currentTool = other->tools[0];
                break;
            }

            case Setup::defaultTool:
            case Setup::layersFirstTool:
                break;
        }

        tools.buildToolButtons (showLayerTools, true);

        ASSERT_NE (nullptr, tools.currentTool.getComponent());
        EXPECT_EQ (juce::String (c.expected), tools.currentTool->getName());
        EXPECT_EQ (tools.currentTool.getComponent(), services().currentTool) << "made the application's tool";
        EXPECT_EQ (tools.currentTool->toolUIComponent, shownPanel()) << "its options are shown";

        if (c.setup == Setup::twoSelectedCountAsNone)
            EXPECT_EQ (nullptr, layer->tools[0]->getParentComponent()) << "no layer's tools with two selected";
    }
}

TEST_F (SxToolTabControllerTest, ActivationShowsOptionsAndOnlyApplicationToolsBecomeCurrent)
{
    addAppTools (2);
    services().panTool = appTool (1);
    auto* layer = addLayer (2, "layer");
    auto& tools = makeRow();
    tools.buildToolButtons (true, true);
    ASSERT_EQ (appTool (1), tools.currentTool.getComponent());

    appTool (0)->setActive (true);
    EXPECT_EQ (appTool (0), tools.currentTool.getComponent());
    EXPECT_EQ (appTool (0)->toolUIComponent, shownPanel());

    layer->tools[1]->setActive (true);
    EXPECT_EQ (appTool (0), tools.currentTool.getComponent()) << "a layer's tool does not become current";
    EXPECT_EQ (layer->tools[1]->toolUIComponent, shownPanel());

    layer->tools[1]->setActive (false);
    EXPECT_EQ (0, tools.optionsArea->getNumChildComponents());
    EXPECT_EQ (appTool (0), tools.currentTool.getComponent());
    EXPECT_NE (nullptr, layer->tools[1]->toolUIComponent) << "the panel stays with its tool";
}

TEST_F (SxToolTabControllerTest, OneBlockingOverlayWhileDisabledAndOneSeparatorAfterManyBuilds)
{
    addAppTools (2);
    auto& tools = makeRow();
    tools.buildToolButtons (true, true);

    setComponentEnabled (&tools, false);
    setComponentEnabled (&tools, false);
    EXPECT_EQ (1, countChildrenNamed ("blockingComponent"));
    EXPECT_FALSE (tools.isEnabled());
    ASSERT_NE (nullptr, tools.blockingOverlay);
    EXPECT_EQ (tools.getLocalBounds(), tools.blockingOverlay->getBounds());

    for (int i = 0; i < 10; ++i)
        tools.buildToolButtons (true, i % 2 == 0);

    EXPECT_EQ (1, countSeparators());
    EXPECT_EQ (1, countChildrenNamed ("toolInsideUIComponent"));
    EXPECT_EQ (1, countChildrenNamed ("blockingComponent"));
    EXPECT_EQ (tools.blockingOverlay, tools.getChildren().getLast()) << "the overlay stays in front";

    setComponentEnabled (&tools, true);
    EXPECT_EQ (0, countChildrenNamed ("blockingComponent"));
    EXPECT_EQ (nullptr, tools.blockingOverlay);
    EXPECT_TRUE (tools.isEnabled());
}

TEST_F (SxToolTabControllerTest, DestroyingTheRowLeavesToolsAndPanelsWithTheirOwners)
{
    addAppTools (2);
    auto* first = addLayer (2, "first");
    auto& tools = makeRow();
    tools.buildToolButtons (true, true);

    // Another layer selected: the first layer's tools leave the row but were its tools once.
    auto* second = addLayer (1, "second");
    tools.buildToolButtons (true, true);
    second->tools[0]->setActive (true);

    juce::Array<juce::Component::SafePointer<juce::Component>> survivors;

    for (auto* tool : { appTool (0), appTool (1), first->tools[0], first->tools[1], second->tools[0] })
    {
        survivors.add (tool);
        survivors.add (tool->toolUIComponent);
    }

    row.reset();

    for (auto& survivor : survivors)
        ASSERT_NE (nullptr, survivor.getComponent());

    for (auto* tool : { appTool (0), appTool (1), first->tools[0], first->tools[1], second->tools[0] })
    {
        EXPECT_EQ (nullptr, tool->getParentComponent()) << tool->getName();
        EXPECT_EQ (nullptr, tool->toolCallback) << tool->getName();
        EXPECT_EQ (nullptr, tool->toolUIComponent->getParentComponent()) << tool->getName();
        tool->setActive (true);     // reaches no row (the sanitizer build proves it)
        tool->setActive (false);
    }
}

TEST_F (SxToolTabControllerTest, ToolDeletedByItsLayerLeavesTheRowWorking)
{
    addAppTools (1);
    services().panTool = appTool (0);
    auto* layer = addLayer (2, "layer");
    layer->currentTool = layer->tools[1];
    auto& tools = makeRow();
    tools.buildToolButtons (true, true);
    ASSERT_EQ (layer->tools[1], tools.currentTool.getComponent());

    layer->deleteAllTools();
    EXPECT_EQ (nullptr, tools.currentTool.getComponent());
    EXPECT_EQ (0, tools.optionsArea->getNumChildComponents());

    tools.buildToolButtons (true, true);
    EXPECT_EQ (appTool (0), tools.currentTool.getComponent());
}
