/*
 * Checks how a layer makes, refreshes and deletes its control pages, how a tab controller copes
 * once those pages have gone, and where a layer gets its row. Test layers, controls and parameters
 * append short entries to a juce::StringArray, and comparing the whole list pins both the calls
 * and their order. Page tests call buildControls() before they touch a page, while the tool test
 * leaves it out so that only the tool step has work. The row test installs a global factory
 * function and has to take it out again at the end.
 */
#include "core/layers/Layer.h"
#include "core/layers/LayerParameter.h"
#include "core/layers/LayerRowFactory.h"
#include "core/layers/SubLayer.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "tests/support/TempDataFolder.h"
#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "toolkit/controls/SxMainTabController.h"
#include "tools/SxTool.h"

#include <gtest/gtest.h>

//==============================================================================
// Layer classes live at global scope, as every saved layer class does.

/** A layer whose page count and scrolling the test sets, logging what reaches it. */
class PagesTestLayer : public Layer
{
public:
    Layer* clone() override                         { return new PagesTestLayer(); }
    int getPanelCount() override                    { return panelCount; }
    bool panelsScrollVertically() override          { return scrolls; }
    void controlChanged (juce::Component*) override { log.add ("controlChanged"); }
    void layerChanged (const SxRect*) override       { log.add ("layerChanged"); }

    int panelCount = 0;
    bool scrolls = false;
    juce::StringArray log;
};

/** Fills the first page right after the base made it. */
class FillingTestLayer : public PagesTestLayer
{
public:
    // The base call has to come first: it makes page zero even though panelCount stays 0 here, and
    // without it panels.getFirst() would be null.
    void createPanels() override
    {
        Layer::createPanels();
        filled = new SxComponent ("filledControl");
        panels.getFirst()->appendControl (filled);
        panels.getFirst()->layoutControls();
    }

    SxComponent* filled = nullptr;
};

/** Tells the log when its controls are dropped. */
class PagesTestSubLayer : public SubLayer
{
public:
    explicit PagesTestSubLayer (juce::StringArray& logToUse) : log (logToUse) {}
    Layer* clone() override                         { return new PagesTestSubLayer (log); }
    // The entry is written before the base runs, so it lands ahead of anything the sub-layer's own
    // teardown might log.
    void destroyControls() override                 { log.add ("sub-layer"); Layer::destroyControls(); }

    // Held by reference, so the array has to outlive the sub-layer; the test declares it before
    // the layer that takes the sub-layer.
    juce::StringArray& log;
};

namespace
{
    /** A control that refreshes into a log and counts its deletion there. */
    class LoggingControl : public SxComponent
    {
    public:
        LoggingControl (juce::StringArray& logToUse, juce::String nameToUse)
            : SxComponent (nameToUse), log (logToUse) {}
        // getName() still works here because the SxComponent part is destroyed only after this
        // body has run.
        ~LoggingControl() override                  { log.add (getName() + " deleted"); }
        void update() override                      { log.add (getName() + " update"); }

        juce::StringArray& log;
    };

    class LoggingParameter : public LayerParameter
    {
    public:
        explicit LoggingParameter (juce::StringArray& logToUse) : log (logToUse) {}
        void update() override                      { log.add ("parameter update"); }
        void destroyControls() override             { log.add ("parameter"); }

        juce::StringArray& log;
    };

    /** Logs the moment a page goes (after its derived parts, so after the children it deletes). */
    class DeletionWatcher : public juce::ComponentListener
    {
    public:
        DeletionWatcher (juce::StringArray& logToUse, juce::Component& watched) : log (logToUse)
        {
            // The watcher does not remove itself again, so the watched page has to be deleted
            // first, while the watcher is still alive.
            watched.addComponentListener (this);
        }

        void componentBeingDeleted (juce::Component& c) override    { log.add ("page " + c.getName() + " deleted"); }

        juce::StringArray& log;
    };

    /** The application as layers see it, with a tool panel or without. */
    class ToolPanelAppComponent : public GenericAppComponent
    {
    public:
        ToolPanelAppComponent()
        {
            document = new GenericAppDocument (false);
            addChildComponent (document);
        }

        juce::String getDataFolderName() override   { return "Quil Test"; }
        bool hasToolPanel() override                { return toolPanel; }

        bool toolPanel = true;
    };
}

//==============================================================================
TEST (LayerPages, CreatePanelsMakesAtLeastPageZero)
{
    struct Case { int count; bool scrolls; juce::StringArray names; };
    // A count of 0 still gives page "0", and a count of 3 gives "0", "1" and "2": the name is the
    // page's index as text.
    const Case cases[] = {
        { 0, false, { "0" } },
        { 1, true,  { "0" } },
        { 3, false, { "0", "1", "2" } },
        { 3, true,  { "0", "1", "2" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.count) + (c.scrolls ? " scrolling" : " fixed"));
        PagesTestLayer layer;
        layer.panelCount = c.count;
        layer.scrolls = c.scrolls;

        layer.buildControls();

        const auto pages = layer.getPanels();
        // Stops the test on a mismatch, because the loop below uses the page index to read c.names
        // as well.
        ASSERT_EQ (pages.size(), c.names.size());

        for (int i = 0; i < pages.size(); ++i)
        {
            EXPECT_EQ (pages[i]->getName(), c.names[i]);
            EXPECT_EQ (pages[i]->isVisible(), i == 0);
            EXPECT_EQ (pages[i]->getBounds(), juce::Rectangle<int> (0, 0, 256, 1000));
            EXPECT_EQ (pages[i]->scrollingEnabled, c.scrolls);
            EXPECT_FALSE (pages[i]->noSideMargins);
            // Pages start without a parent: the layer only holds them until something such as a
            // tab controller shows them.
            EXPECT_EQ (pages[i]->getParentComponent(), nullptr);
        }

        EXPECT_TRUE (layer.log.isEmpty());
    }
}

TEST (LayerPages, DerivedLayerFillsPageZeroAfterTheBase)
{
    FillingTestLayer layer;
    layer.buildControls();

    ASSERT_EQ (layer.getPanels().size(), 1);
    ASSERT_NE (layer.filled, nullptr);
    EXPECT_TRUE (layer.getPanels().getFirst()->isParentOf (layer.filled));
}

TEST (LayerPages, UpdateControlsRefreshesPagesThenParametersWithoutReports)
{
    juce::StringArray log;
    PagesTestLayer layer;
    layer.panelCount = 2;
    layer.addParameter (new LoggingParameter (log));
    layer.buildControls();

    // The control sits on the second page, so a refresh that stopped at page zero would miss it.
    // It is appended but not laid out, and has to be reached all the same.
    layer.getPanels()[1]->appendControl (new LoggingControl (log, "control"));
    layer.updateControls();

    EXPECT_EQ (log, juce::StringArray ({ "control update", "parameter update" }));
    // Refreshing is not an edit: had it raised controlChanged() or layerChanged(), the layer's own
    // log would hold an entry.
    EXPECT_TRUE (layer.log.isEmpty());
}

TEST (LayerPages, DestroyControlsTellsSubLayersAndParametersThenDeletesChildrenBeforePages)
{
    juce::StringArray log;
    PagesTestLayer layer;
    layer.panelCount = 2;
    layer.addSubLayer (new PagesTestSubLayer (log));
    layer.addParameter (new LoggingParameter (log));
    layer.buildControls();

    // This is a copy of the list, so after destroyControls() its pointers refer to deleted pages
    // and must not be used.
    auto pages = layer.getPanels();
    pages[0]->appendControl (new LoggingControl (log, "row"));
    pages[0]->layoutControls();
    // Added as a plain child and not through appendControl(), to show that the page's teardown
    // deletes both kinds.
    pages[1]->addAndMakeVisible (new LoggingControl (log, "child"));
    DeletionWatcher first (log, *pages[0]), second (log, *pages[1]);

    layer.destroyControls();

    // Pages go one after the other, each preceded by its own children: "row" and page 0 are
    // finished before "child" and page 1 begin.
    EXPECT_EQ (log, juce::StringArray ({ "sub-layer", "parameter",
                                         "row deleted", "page 0 deleted",
                                         "child deleted", "page 1 deleted" }));
    EXPECT_TRUE (layer.getPanels().isEmpty());

    log.clear();
    // The second call finds no pages, but the sub-layer and the parameter are still in the layer
    // and are told again, so their destroyControls() must stand repetition.
    layer.destroyControls();
    EXPECT_EQ (log, juce::StringArray ({ "sub-layer", "parameter" }));
    EXPECT_TRUE (layer.getPanels().isEmpty());
}

TEST (LayerPages, DestroyControlsClearsOnlyTheLayersOwnToolAndOnlyWithAToolPanel)
{
    struct Case { bool toolPanel; bool ownTool; bool cleared; };
    // The tool is cleared only when both conditions hold; a foreign tool stays current even with a
    // tool panel.
    const Case cases[] = {
        { true,  true,  true  },
        { true,  false, false },
        { false, true,  false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.toolPanel) + juce::String ((int) c.ownTool));
        TempDataFolder folder;
        ToolPanelAppComponent app;
        app.toolPanel = c.toolPanel;

        PagesTestLayer layer;
        auto* own = new SxTool();
        layer.addTool (own, true);
        SxTool foreign;
        app.setCurrentTool (c.ownTool ? own : &foreign);
        auto* before = app.currentTool;

        layer.destroyControls();   // no pages: only the tool step has work
        EXPECT_EQ (app.currentTool, c.cleared ? nullptr : before);
        // The layer and the foreign tool are destroyed before app, so app has to let go of the
        // pointer while it is still valid.
        app.setCurrentTool (nullptr);
    }
}

TEST (LayerPages, TabControllerSkipsPagesTheLayerDestroyed)
{
    PagesTestLayer layer;
    layer.panelCount = 3;
    layer.buildControls();

    SxMainTabController tabs;
    tabs.setBounds (0, 0, 256, 400);
    tabs.model = &layer;
    for (auto* page : layer.getPanels())
        tabs.addTab (page);
    tabs.setCurrentTabIndex (0, false);

    // The pages are deleted while the tab controller still lists them, with page 0 as the current
    // tab.
    layer.destroyControls();

    // The three entries stay in the list but answer null, so the tab indices do not shift.
    ASSERT_EQ (tabs.pages.size(), 3);
    for (auto& page : tabs.pages)
        EXPECT_EQ (page.getComponent(), nullptr);

    // Both calls now work on null entries: one selects a page that is gone, the other drops the
    // whole list.
    tabs.setCurrentTabIndex (1, false);
    tabs.removeAllTabs();
    EXPECT_EQ (tabs.getNumChildComponents(), 0);
}

TEST (LayerPages, LayerDeletedWithItsPagesTakesThemAlong)
{
    juce::StringArray log;
    auto* layer = new PagesTestLayer();
    layer->panelCount = 2;
    layer->buildControls();
    layer->getPanels()[0]->appendControl (new LoggingControl (log, "row"));
    layer->getPanels()[0]->layoutControls();
    // A SafePointer turns null when its component is deleted, so the second page can be checked
    // without touching freed memory.
    juce::Component::SafePointer<juce::Component> page1 (layer->getPanels()[1]);

    delete layer;

    EXPECT_EQ (log, juce::StringArray ({ "row deleted" }));
    EXPECT_EQ (page1.getComponent(), nullptr);
}

//==============================================================================
namespace
{
    Layer* layerAskedForARow = nullptr;
    char rowStandIn;   // rows belong to the layers panel; core only passes the factory's pointer on

    LayerItem* recordingRowFactory (Layer& layer)
    {
        layerAskedForARow = &layer;
        // The address is only a recognisable value for comparison. No LayerItem lives there, so
        // the pointer must not be dereferenced.
        return reinterpret_cast<LayerItem*> (&rowStandIn);
    }
}

TEST (LayerRows, CreateLayerItemAnswersTheInstalledFactorysRow)
{
    PagesTestLayer layer;
    // The first half needs the state without a factory, so a factory left behind by another test
    // stops this one here.
    ASSERT_EQ (getLayerRowFactory(), nullptr);
    EXPECT_EQ (layer.createLayerItem(), nullptr);

    setLayerRowFactory (recordingRowFactory);
    EXPECT_EQ (layer.createLayerItem(), reinterpret_cast<LayerItem*> (&rowStandIn));
    EXPECT_EQ (layerAskedForARow, &layer);

    // Also restores the global state, so that later tests in the same process start without a
    // factory.
    setLayerRowFactory (nullptr);
    EXPECT_EQ (layer.createLayerItem(), nullptr);
}
