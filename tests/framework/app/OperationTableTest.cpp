/*
 * Checks the answers that the app component and its callback interfaces give when nothing
 * overrides them, mostly from tables with one test per row. A row pairs a call with its expected
 * answer; the test makes the objects for that row, runs the call and compares. Component rows come
 * from the shared OperationTable, interface rows from the table built here. Two smaller parts
 * check the one-shot skip of the loading overlay and the first window size worked out from the
 * displays' total width.
 */
#include "framework/app/GenericAppComponentLayers.h"
#include "framework/app/QuilMainWindow.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/gui/OperationTable.h"
#include "toolkit/controls/SxPopoverComboBox.h"

#include <gtest/gtest.h>

//==============================================================================
// Every switch and name answers the framework's default on a bare component and on the layer-mode one.
class FrameworkOperationTable : public ::testing::TestWithParam<OperationRow>
{
protected:
    // A fixture member, so it exists before the test body makes a component and is destroyed after
    // the body's local components are gone.
    TempDataFolder data;
};

TEST_P (FrameworkOperationTable, AnswersTheFrameworkDefault)
{
    const auto& row = GetParam();

    // Rows marked as layers-only skip the bare component; the layered one below is checked for
    // every row.
    if (! OperationTable::isLayersOnly (row))
    {
        // The inner block destroys the bare component before the layered one is built, so the two
        // do not exist side by side.
        GenericAppComponent bare;
        EXPECT_EQ (row.read (bare), row.frameworkDefault) << "GenericAppComponent";
    }

    GenericAppComponentLayers layers;
    EXPECT_EQ (row.read (layers), row.frameworkDefault) << "GenericAppComponentLayers";
}

// One test is made per row, so a row added to OperationTable is checked here without another
// change.
INSTANTIATE_TEST_SUITE_P (Switches, FrameworkOperationTable, ::testing::ValuesIn (OperationTable::rows()),
                          OperationTable::RowName());

TEST (FrameworkOperations, LoadingOverlayIsSkippedOnceWhenAsked)
{
    // Declared before the component so that it outlives it.
    TempDataFolder data;
    GenericAppComponent component;

    component.skipNextLoadingOverlay = true;
    // The first call answers false and uses the flag up, the second is back to true. Asking
    // changes the state, so these two lines cannot be swapped or merged.
    EXPECT_FALSE (component.takeShowLoadingOverlay());
    EXPECT_TRUE (component.takeShowLoadingOverlay()) << "only once";
}

//==============================================================================
// The default bodies of the interfaces the component implements.
namespace
{
    // These subclasses override nothing, so a call reaches the interface's own body. They also
    // stop compiling if an interface gains a pure virtual method, which keeps its methods optional
    // for implementers.
    struct PresetOwner : public PresetManagerCallback {};
    struct LayerPanelOwner : public LayerControllerDelegate {};
    struct Advertised : public SxAdvertisementCallback {};
    struct ShareOwner : public SxProShareDialogCallback {};
    struct RenderOwner : public LayerManagerCallback {};
    struct LayerOwner : public LayerCallback {};

    struct InterfaceRow
    {
        const char* name;
        // Kept as a function, so the objects a row needs are made when its test runs and not while
        // the table is being listed.
        std::function<juce::var()> call;
        juce::var expected;

        // GoogleTest uses this to print the row when a test fails; without it the report would
        // show raw bytes.
        friend std::ostream& operator<< (std::ostream& os, const InterfaceRow& row)  { return os << row.name; }
    };

    // Operations with nothing to answer report "done" once they ran without effect.
    juce::var ran (std::function<void()> operation)
    {
        // Runs before returning and is not stored, so the rows may capture their local objects by
        // reference.
        operation();
        return "done";
    }

    std::vector<InterfaceRow> interfaceRows()
    {
        // Each row is a name, a call and the expected answer. Pointer results are turned into a
        // bool by comparing with nullptr, and containers into their size, so that every answer
        // fits a juce::var.
        return {
            { "LayerManagerCallback::getRenderScale",   [] { RenderOwner o; return juce::var (o.getRenderScale()); },                     1.0 },
            { "LayerManagerCallback::startRender",      [] { RenderOwner o; return ran ([&] { o.startRender (true, nullptr); }); },       "done" },
            { "LayerManagerCallback::requestRender",    [] { RenderOwner o; return ran ([&] { o.requestRender (true, nullptr); }); },     "done" },
            { "LayerManagerCallback::layerSelectionChanged", [] { RenderOwner o; return ran ([&] { o.layerSelectionChanged(); }); },  "done" },
            { "LayerCallback::getSourceImage",          [] { LayerOwner o; return juce::var (o.getSourceImage() == nullptr); },           true },
            { "LayerCallback::getOriginalImage",        [] { LayerOwner o; return juce::var (o.getOriginalImage() == nullptr); },         true },
            { "LayerCallback::repaintCanvas",           [] { LayerOwner o; return ran ([&] { o.repaintCanvas(); o.addUndoState(); o.setCurrentTool (nullptr); }); }, "done" },
            { "PresetManagerCallback::isBusy",          [] { PresetOwner o; return juce::var (o.isBusy()); },                             false },
            { "PresetManagerCallback::getAppIcons",     [] { PresetOwner o; return juce::var (o.getAppIcons().size()); },                 0 },
            { "PresetManagerCallback::getAppNames",     [] { PresetOwner o; return juce::var (o.getAppNames().size()); },                 0 },
            { "PresetManagerCallback notifications",    [] { PresetOwner o; return ran ([&] { o.presetChosen ("a.pre"); o.presetDeleted ("a.pre");
                                                                                                   // Calls without a result share one row; it passes if
                                                                                                   // all of them return normally.
                                                                                                   o.randomize(); o.effectChosen (1);
                                                                                                   o.selectAppByName ("x", 0, true); o.appSelected (0, 0, true);
                                                                                                   o.presetCategorySelected (0, false, true); }); }, "done" },
            { "LayerControllerDelegate::reservedHook",  [] { LayerPanelOwner o; return juce::var (o.reservedHook()); },                   false },
            { "LayerControllerDelegate::getExtraMenuItems", [] { LayerPanelOwner o; return juce::var (o.getExtraMenuItems().size()); },   0 },
            { "LayerControllerDelegate::isExtraMenuItemEnabled", [] { LayerPanelOwner o; return juce::var (o.isExtraMenuItemEnabled ("x")); }, true },
            { "LayerControllerDelegate::createLayer",   [] { LayerPanelOwner o; return juce::var (o.createLayer (nullptr) == nullptr); },       true },
            { "LayerControllerDelegate notifications",  [] { LayerPanelOwner o; SxPopoverComboBox box ("addLayerButtonComboBox", 125, 500, 1);
                                                             // The box is declared outside the inner lambda and
                                                             // so stays alive through all the calls that receive
                                                             // its address.
                                                             return ran ([&] { o.extraMenuItemChosen ("x"); o.showLayerControls (nullptr);
                                                                               o.fillAddLayerMenu (&box); o.addLayerMenuItemChosen (&box, 1);
                                                                               o.showSaveLayerPresetDialog(); }); },                   "done" },
            { "LayerControllerDelegate::fillAddLayerMenu adds nothing", [] { LayerPanelOwner o; SxPopoverComboBox box ("addLayerButtonComboBox", 125, 500, 1);
                                                                             // The box starts without items, so a size of 0
                                                                             // afterwards shows that the default body added none.
                                                                             o.fillAddLayerMenu (&box);
                                                                             return juce::var (box.items.size()); },                   0 },
            { "SxAdvertisementCallback::canShowAdvertisements", [] { Advertised o; return juce::var (o.canShowAdvertisements()); },      true },
            { "SxProShareDialogCallback::shareDialogOpened", [] { ShareOwner o; return ran ([&] { o.shareDialogOpened(); o.shareMenuItemChosen (1);
                                                                                                  o.shareDialogClosed(); }); },        "done" },
        };
    }
}

class InterfaceDefaults : public ::testing::TestWithParam<InterfaceRow> {};

TEST_P (InterfaceDefaults, AnswerNeutrally)
{
    // The var types matter as well as the values: a row expecting 0 holds an int and one expecting
    // false holds a bool.
    EXPECT_EQ (GetParam().call(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Bodies, InterfaceDefaults, ::testing::ValuesIn (interfaceRows()),
                          OperationTable::RowName());

//==============================================================================
// The content size from the displays' union width, before the saved state applies.
struct InitialSizeCase
{
    // The input is the width of all displays together; width and height are the content size
    // expected for it.
    int unionWidth;
    int width, height;

    friend std::ostream& operator<< (std::ostream& os, const InitialSizeCase& c)  { return os << c.unionWidth; }
};

class InitialContentSize : public ::testing::TestWithParam<InitialSizeCase> {};

TEST_P (InitialContentSize, FollowsTheDisplaysWithTheHeightFromTheUnclampedWidth)
{
    const auto& c = GetParam();
    EXPECT_EQ (QuilMainWindow::getInitialContentSize (c.unionWidth), juce::Point<int> (c.width, c.height));
}

// The rows fit a width of 30 percent, kept within 1024 to 1920, and a height of 65 percent of the
// width before that limit, at least 601. For 3500 that is 1050 and 682. For 8000 it is 2400, cut
// to 1920, while the height still comes from 2400 and is 1560. For 1280 both lower limits apply.
INSTANTIATE_TEST_SUITE_P (Widths, InitialContentSize,
                          ::testing::Values (InitialSizeCase { 1280, 1024, 601 },
                                             InitialSizeCase { 1440, 1024, 601 },
                                             InitialSizeCase { 3500, 1050, 682 },
                                             InitialSizeCase { 5120, 1536, 998 },
                                             InitialSizeCase { 8000, 1920, 1560 }));
