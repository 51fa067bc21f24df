/*
 * Builds the row of one layer on a real LayerManager stack and checks where its parts lie and what
 * its controls do to the layer. A test sets the layer's flags, calls buildRow(), then either hands
 * a control to the row's controlChanged or works the control itself, and reads the result from the
 * layer and the row. Renders and undo states are counted instead of carried out: the stack reports
 * to a RenderCounter, and the application's component is an UndoCountingComponent. The flags must
 * be set before the row is built, since the checks on its parts follow straight after building.
 */
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerManagerCallback.h"
#include "panels/layers/LayerCenterItem.h"
#include "panels/layers/LayerItem.h"
#include "panels/layers/LayerRows.h"
#include "panels/layers/SelectSourceWizard.h"
#include "panels/layers/SubLayerDisclosureButton.h"
#include "panels/layers/SubLayerItem.h"
#include "resources/pictures/InterfacePictures.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/base/SxSlideInComponent.h"
#include "toolkit/controls/SxSliderBase.h"
#include "tools/SxPlacementTool.h"
#include "tools/SxTool.h"

#include <memory>

//==============================================================================
// Layer classes live at global scope, as every saved layer class does.

/** A layer whose row-related answers the test sets, logging the senders that reach controlChanged. */
class ItemTestLayer : public Layer
{
public:
    // The copy starts with default answers: the flags and the sender log below are not carried
    // over.
    Layer* clone() override                         { return new ItemTestLayer(); }
    juce::String getDisplayName() override          { return "Item Test"; }
    bool isBackgroundLayer() override               { return background; }
    bool isAlwaysVisible() override                 { return alwaysVisible; }
    bool canHaveSubLayers() override                { return subLayersAllowed; }
    int getEffectPlacement() override               { return placement; }
    // Only the address is kept, so a test can tell that a control was passed on, how often and in
    // what order, without the layer reacting to it.
    void controlChanged (juce::Component* sender) override  { senders.add (sender); }

    bool background = false;
    bool alwaysVisible = false;
    bool subLayersAllowed = true;
    int placement = 0;
    // Grows until the layer goes; an empty log means the row dealt with its control itself.
    juce::Array<juce::Component*> senders;
};

namespace
{
    /** Counts the whole-picture and region renders the stack asks its owner for. */
    struct RenderCounter : public LayerManagerCallback
    {
        // A null region stands for the whole picture. The count adds up, but wholePicture tells
        // only about the latest call, so it says something about one click only when renders is 1.
        void startRender (bool, const SxRect* region) override
        {
            ++renders;
            wholePicture = region == nullptr;
        }

        int renders = 0;
        bool wholePicture = false;
    };

    /** The framework's component, counting undo states instead of taking snapshots. */
    struct UndoCountingComponent : public GenericAppComponent
    {
        // Nothing is stored, so the tests can push undo states without a picture behind them. The
        // count is not reset, which is why most checks compare it with a value read beforehand.
        void addUndoState() override                { ++undoStates; }

        int undoStates = 0;
    };

    // Looks at direct children only and returns the first match. Null is a proper answer here: it
    // is how the tests learn that a row was built without a certain part.
    juce::Component* findChildNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == name)
                return child;

        return nullptr;
    }

    bool showsPicture (const juce::Image& shown, const char* name)
    {
        // Compares the shared pixel data by address, not pixel by pixel, so a copy with equal
        // colours would not match. Validity comes first because two null images both have null
        // pixel data and would otherwise count as equal.
        return shown.isValid() && shown.getPixelData() == InterfacePictures::get (name).getPixelData();
    }
}

// The fixture gives each test a fresh application, a stack of two layers and no row yet. The row
// under test belongs to the upper layer, and buildRow() makes it once the test has set the layer
// up.
class LayerItemTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override
    {
        // undoStates() casts the application's component to this very type, so the two have to be
        // changed together.
        return new ApplicationWithComponent<UndoCountingComponent>();
    }

    void SetUp() override
    {
        GuiAppFixture::SetUp();
        // Layer::createLayerItem() gets its rows from the installed factory and returns null
        // without one, so this has to come before any buildRow().
        installLayerRowFactory();

        // The stack owns its layers: a stand-in for the photo at 0, then the row's layer.
        stack.callback = &renders;
        stack.addLayer (new ItemTestLayer());
        // The stack takes ownership; the layer member is a plain pointer kept for the tests and is
        // valid until removeAllLayers in TearDown.
        stack.addLayer (layer = new ItemTestLayer());
    }

    void TearDown() override
    {
        // The order matters: the row refers to its layer and is a child of the application's
        // component, so it goes before both of them.
        row.reset();
        stack.removeAllLayers (true, true);
        GuiAppFixture::TearDown();
    }

    // The cast is unchecked and relies on createApplication() above.
    int undoStates() const   { return static_cast<UndoCountingComponent&> (appComponent()).undoStates; }

    /** The layer's row, made as the panel makes it (256 wide, its bounds set before it is built). */
    LayerItem& buildRow()
    {
        // Replaces any earlier row, so references taken from a previous buildRow(), to the row or
        // to its controls, are dead after this line.
        row.reset (layer->createLayerItem());
        EXPECT_NE (row, nullptr);
        appComponent().addAndMakeVisible (*row);
        // The height comes from getRowHeight(), the row without its sub-layers: 41 gives "0, 100,
        // left + 256, top + 41". A row with two sub-layers shown is taller only after buildRow(),
        // at 93.
        row->setBounds ("0, 100, left + 256, top + " + juce::String (row->getRowHeight()));
        row->buildRow();
        return *row;
    }

    /** A sub-layer effect of the placement, put under the row's layer (which owns it). */
    ItemTestLayer* addSubLayer (int placement)
    {
        auto* sub = new ItemTestLayer();
        // The row tags placement 0 as BEFORE and 1 as AFTER, and keeps the two groups apart when
        // sub-rows are moved. Call this before buildRow(), so that the new sub-layer gets its row.
        sub->placement = placement;
        layer->addSubLayer (sub);
        return sub;
    }

    RenderCounter renders;
    LayerManager stack;
    ItemTestLayer* layer = nullptr;
    std::unique_ptr<LayerItem> row;
};

//==============================================================================
TEST_F (LayerItemTest, EachKindOfRowHasItsPartsWhereTheyBelong)
{
    // The first four flags are what the layer answers; the last four say which parts the row must
    // then have.
    struct Case
    {
        const char* kind;
        bool background, alwaysVisible, opacity, source;
        bool lock, toggle, slider, sourceButton;
    };
    // Each case but the first changes one flag from the plain row, so a failing part points to the
    // flag behind it. An always visible layer loses only its toggle, and a background layer gains
    // only the lock.
    const Case cases[] = {
        //  kind              bg     always opacity source   lock   toggle slider srcBtn
        { "plain",          false, false, false, false,   false, true,  false, false },
        { "card",           true,  false, false, false,   true,  true,  false, false },
        { "always visible", false, true,  false, false,   false, false, false, false },
        { "opacity",        false, false, true,  false,   false, true,  true,  false },
        { "source",         false, false, false, true,    false, true,  false, true  },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        // All four flags are written in each pass, because the same layer serves all cases and
        // would keep the previous ones. Note that the source column sets blendModeControlShown.
        layer->background = c.background;
        layer->alwaysVisible = c.alwaysVisible;
        layer->opacityControlShown = c.opacity;
        layer->blendModeControlShown = c.source;
        auto& built = buildRow();

        // Neither the lock, the slider nor the source button makes the row higher; they share its
        // one line.
        EXPECT_EQ (built.getRowHeight(), 41);
        EXPECT_EQ (built.getHeight(), 41);
        EXPECT_EQ (built.isBackground, c.background);
        ASSERT_NE (built.centreItem, nullptr);
        EXPECT_EQ (built.centreItem->getBounds(), juce::Rectangle<int> (80, 12, 100, 20));
        EXPECT_EQ (built.visibilityCheckbox->getBounds(), juce::Rectangle<int> (6, 11, 20, 20));
        // The toggle exists in each kind of row and is merely hidden for an always visible layer,
        // so visibilityCheckbox can be used without a null check here.
        EXPECT_EQ (built.visibilityCheckbox->isVisible(), c.toggle);

        auto* lock = findChildNamed (built, "backgroundLock");
        EXPECT_EQ (lock != nullptr, c.lock);
        if (lock != nullptr)
        {
            EXPECT_EQ (lock->getBounds(), juce::Rectangle<int> (190, 10, 20, 20));
            EXPECT_TRUE (showsPicture (static_cast<SxImageComponent*> (lock)->getImage(), "layer_lock"));
            // Both flags start as true, so that a false afterwards must come from the component.
            // The lock lets clicks through to what lies beneath it.
            bool takesClicks = true, childrenTakeClicks = true;
            lock->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
            EXPECT_FALSE (takesClicks);
        }

        auto* slider = findChildNamed (built, "layerOpacitySlider");
        EXPECT_EQ (slider != nullptr, c.slider);
        // The field and the child must be the same object, or both null when the layer shows no
        // opacity control.
        EXPECT_EQ (built.opacitySlider, slider);
        if (slider != nullptr)
        {
            EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (192, 15, 33, 14));
        }

        auto* sourceButton = findChildNamed (built, "srcImageButton");
        EXPECT_EQ (sourceButton != nullptr, c.sourceButton);
        if (sourceButton != nullptr)
        {
            EXPECT_EQ (sourceButton->getBounds(), juce::Rectangle<int> (45, 11, 20, 20));
        }

        // No layer provider here, so never a blend-mode button.
        EXPECT_EQ (findChildNamed (built, "layerOperation"), nullptr);
        // The field agrees with the children: it stays null when no button was made, also in the
        // case with blendModeControlShown set.
        EXPECT_EQ (built.operationButton, nullptr);

        // The name over its field; without sub-layers no disclosure triangle.
        EXPECT_EQ (built.centreItem->label->getText(), "Item Test");
        // The triangle and the container are built even without sub-layers and are only hidden.
        EXPECT_FALSE (built.disclosureButton->isVisible());
        EXPECT_FALSE (built.subLayerContainer->isVisible());
    }
}

TEST_F (LayerItemTest, TheEyeFlipsVisibilityWithOneWholePictureRenderAndOneUndoStateEveryTime)
{
    // Whether or not a layer above depends on this one, and in either direction.
    struct Case { bool dependentAbove; bool startsVisible; bool skipsOverlay; };
    // The overlay is to be skipped only when no layer lies above, whichever way the eye flips. The
    // order of the cases matters little, as the stack is brought to the right size in each pass.
    const Case cases[] = {
        { false, true,  true  },   // hidden, nothing above: nothing needed rendering
        { false, false, true  },   // shown, clean, nothing above
        { true,  true,  false },
        { true,  false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dependentAbove ? "dependent above, " : "alone, ")
                      + (c.startsVisible ? "visible" : "hidden"));

        // The stack has two layers from SetUp; a third one on top plays the dependent layer. The
        // first two cases run with two layers, the third adds one and the fourth finds it still
        // there, so neither branch runs.
        if (c.dependentAbove && stack.layers.size() == 2)
            stack.addLayer (new ItemTestLayer());
        else if (! c.dependentAbove && stack.layers.size() == 3)
            stack.removeLayer (stack.layers.getLast(), true);

        // The starting state is set before the counters are cleared and read, so that only what
        // the click causes is measured.
        layer->setVisible (c.startsVisible);
        layer->invalidate (false);
        renders.renders = 0;
        appComponent().skipNextLoadingOverlay = false;
        const auto undoBefore = undoStates();

        auto& built = buildRow();
        // Passing the checkbox in by hand takes the path of a click without a window or mouse
        // events.
        built.controlChanged (built.visibilityCheckbox);

        EXPECT_EQ (layer->isVisible(), ! c.startsVisible);
        EXPECT_EQ (renders.renders, 1);
        EXPECT_TRUE (renders.wholePicture);
        EXPECT_EQ (undoStates() - undoBefore, 1);
        EXPECT_EQ (appComponent().skipNextLoadingOverlay, c.skipsOverlay);
        // The row recognises its own toggle and does not pass it on to the layer.
        EXPECT_TRUE (layer->senders.isEmpty());

        // The toggle shows the new state at rest and the state a click would give while pressed.
        EXPECT_EQ (built.visibilityCheckbox->imageName, c.startsVisible ? "layer_hidden" : "layer_visible");
        EXPECT_EQ (built.visibilityCheckbox->alternateImageName, c.startsVisible ? "layer_visible" : "layer_hidden");
    }
}

TEST_F (LayerItemTest, TheNameIsEditableOnlyWhileSelectedAndAnEditIsStoredWithoutUndoOrRender)
{
    auto& built = buildRow();
    auto& label = *built.centreItem->label;

    // The layer has not been selected yet, so neither kind of click may open the editor.
    EXPECT_FALSE (label.isEditableOnSingleClick());
    EXPECT_FALSE (label.isEditableOnDoubleClick());

    stack.selectLayer (layer, true);
    // The selection lives in the layer and its stack; the existing row takes it over when update()
    // is called.
    built.update();
    EXPECT_TRUE (label.isEditableOnSingleClick());
    EXPECT_FALSE (label.isEditableOnDoubleClick());
    // This is what makes the focus change further down store the text instead of dropping it.
    EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());

    // Typed and committed by moving the focus away: the edit is kept.
    struct Case { const char* typed; const char* stored; const char* shownAfterRebuild; };
    // An empty name is stored as it is, not refused. The rebuilt row then falls back on the
    // layer's display name, "Item Test".
    const Case cases[] = {
        { "Snow on top", "Snow on top", "Snow on top" },
        { "",            "",            "Item Test" },
    };

    // The editor can only gain and lose the keyboard focus in a window that is on screen.
    showOnDesktop();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        renders.renders = 0;
        const auto undoBefore = undoStates();
        // Read through the row member and not through the label reference above, because the end
        // of each pass replaces the row that reference belongs to.
        auto& editing = *row->centreItem->label;
        ASSERT_TRUE (editing.isEditableOnSingleClick());

        editing.showEditor();
        auto* editor = editing.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        // The false keeps the editor from announcing the change, so the text is stored by the loss
        // of focus alone.
        editor->setText (c.typed, false);
        appComponent().grabKeyboardFocus();
        // The editor learns of the lost focus through the message loop, so the loop has to run
        // before the results are checked.
        pumpFor (30);

        EXPECT_EQ (editing.getCurrentTextEditor(), nullptr);
        EXPECT_EQ (layer->name, c.stored);
        EXPECT_EQ (undoStates(), undoBefore);
        EXPECT_EQ (renders.renders, 0);

        auto& rebuilt = buildRow();
        EXPECT_EQ (rebuilt.centreItem->label->getText(), c.shownAfterRebuild);
        // The layer is still selected, so after this update the new row's name can be edited, as
        // the next pass asserts at its start.
        rebuilt.update();
    }
}

TEST_F (LayerItemTest, TheOpacitySliderSetsTheLayersOpacityAndTellsTheLayer)
{
    layer->opacityControlShown = true;
    // Set before the row is built, since the slider takes its first value from the layer.
    layer->opacity = 0.8f;
    auto& built = buildRow();
    auto& slider = *built.opacitySlider;

    // The tolerance is needed because the layer holds a float: 0.8f read as a double is about
    // 0.80000001.
    EXPECT_NEAR (slider.getValue(), 0.8, 1e-6);
    EXPECT_EQ (slider.getMinimum(), 0.0);
    EXPECT_EQ (slider.getMaximum(), 1.0);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearBar);
    EXPECT_EQ (slider.getTextFromValue (0.25), "25%");

    // The synchronous notification runs the listeners inside this call, so the layer can be
    // checked at once without pumping messages.
    slider.setValue (0.3, juce::sendNotificationSync);

    EXPECT_FLOAT_EQ (layer->opacity, 0.3f);
    ASSERT_EQ (layer->senders.size(), 1);
    EXPECT_EQ (layer->senders[0], &slider);
}

//==============================================================================
TEST_F (LayerItemTest, SubLayerRowsAre26HighTaggedAndFoldAwayWithOneUndoState)
{
    auto* before = addSubLayer (0);
    auto* after = addSubLayer (1);
    // Names are given before building, because the sub-rows take their label texts from them.
    before->name = "Blur";
    after->name = "Glow";

    auto& built = buildRow();

    EXPECT_EQ (built.getNumSubLayers(), 2);
    // The row's own 41 plus 26 for each of the two sub-layers, 93 in all. The row has resized
    // itself from the 41 it was given in buildRow().
    EXPECT_EQ (built.getTotalHeight(), 41 + 2 * 26);
    EXPECT_EQ (built.getHeight(), 41 + 2 * 26);
    ASSERT_EQ (built.subLayerRows.size(), 2);
    EXPECT_TRUE (built.disclosureButton->isVisible());
    EXPECT_TRUE (built.disclosureButton->getToggleState());
    EXPECT_EQ (built.disclosureButton->getTooltip(), "Collapse layer effects");
    EXPECT_EQ (built.disclosureButton->getBounds(), juce::Rectangle<int> (44, 12, 14, 18));
    EXPECT_TRUE (built.subLayerContainer->isVisible());
    // The container begins at 40, one pixel above the lower edge of the 41 high main part, and is
    // 2 * 26 = 52 high.
    EXPECT_EQ (built.subLayerContainer->getBounds(), juce::Rectangle<int> (0, 40, 256, 52));

    struct Expected { const char* name; const char* label; const char* tag; };
    const Expected expected[] = { { "SubLayer0", "Blur", "BEFORE" }, { "SubLayer1", "Glow", "AFTER" } };

    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        auto& subRow = *built.subLayerRows[i];
        EXPECT_EQ (subRow.getName(), expected[i].name);
        EXPECT_EQ (subRow.getRowHeight(), 26);
        EXPECT_EQ (subRow.getTotalHeight(), 26);
        EXPECT_EQ (subRow.getHeight(), 26);
        // A sub-row keeps a pointer back to the row that holds it.
        EXPECT_EQ (subRow.parentRow, &built);
        EXPECT_EQ (subRow.centreItem->label->getText(), expected[i].label);
        EXPECT_EQ (subRow.placementTag->getText(), expected[i].tag);
        // The 20 high toggle is centred in the 26 high sub-row, 3 from the top, and set in from
        // the main row's toggle at 6.
        EXPECT_EQ (subRow.visibilityCheckbox->getBounds(), juce::Rectangle<int> (43, 3, 20, 20));

        // Both tags take the room the wider word needs at the right, past the name part.
        const auto tag = subRow.placementTag->getBounds();
        // BEFORE and AFTER differ in width, yet both tags start at the same x; comparing with the
        // first sub-row avoids depending on font measurements.
        EXPECT_EQ (tag.getX(), built.subLayerRows[0]->placementTag->getX());
        // 180 is the right edge of the main row's name part, 80 + 100.
        EXPECT_GT (tag.getX(), 180);
        EXPECT_LE (tag.getRight(), 256);
        EXPECT_EQ (tag.getY(), 3);
        EXPECT_EQ (tag.getHeight(), 20);
    }

    // Folding: the flag flips, the container hides, the row shrinks to its own height, one undo state.
    const auto undoBefore = undoStates();
    built.controlChanged (built.disclosureButton);

    // The folded state is kept in the layer and not in the row, so it outlives a rebuilt row.
    EXPECT_FALSE (layer->subLayersShown);
    EXPECT_FALSE (built.disclosureButton->getToggleState());
    EXPECT_EQ (built.disclosureButton->getTooltip(), "Expand layer effects");
    EXPECT_FALSE (built.subLayerContainer->isVisible());
    // The sub-rows no longer count towards the height while folded: 93 becomes 41.
    EXPECT_EQ (built.getTotalHeight(), 41);
    EXPECT_EQ (undoStates() - undoBefore, 1);

    built.controlChanged (built.disclosureButton);
    EXPECT_TRUE (layer->subLayersShown);
    // Counted from before the first fold, so unfolding has added exactly one state of its own.
    EXPECT_EQ (undoStates() - undoBefore, 2);
}

TEST_F (LayerItemTest, ALayerThatCannotHoldSubLayersShowsNoneOfThem)
{
    // The sub-layer really is in the layer; the row has to go by canHaveSubLayers() and not by the
    // list, so it counts none and builds no sub-rows.
    addSubLayer (0);
    layer->subLayersAllowed = false;
    auto& built = buildRow();

    EXPECT_EQ (built.getNumSubLayers(), 0);
    EXPECT_EQ (built.getTotalHeight(), 41);
    EXPECT_TRUE (built.subLayerRows.isEmpty());
    EXPECT_FALSE (built.disclosureButton->isVisible());
}

TEST_F (LayerItemTest, ASubRowsEyeFlipsTheSubLayerAndPushesOneUndoState)
{
    auto* sub = addSubLayer (1);
    auto& built = buildRow();
    auto& subRow = *built.subLayerRows[0];
    const auto undoBefore = undoStates();

    // The sub-row handles its own toggle; the parent layer must stay as it was.
    subRow.controlChanged (subRow.visibilityCheckbox);

    EXPECT_FALSE (sub->isVisible());
    EXPECT_TRUE (layer->isVisible());
    EXPECT_EQ (undoStates() - undoBefore, 1);
    EXPECT_EQ (subRow.visibilityCheckbox->imageName, "layer_hidden");
}

TEST_F (LayerItemTest, MovingASubRowKeepsBeforeEffectsAheadOfAfterEffects)
{
    auto* before1 = addSubLayer (0);
    auto* before2 = addSubLayer (0);
    auto* after1 = addSubLayer (1);
    auto* after2 = addSubLayer (1);
    auto& built = buildRow();
    // Looks rows up by layer, since their positions change with each move. The cast gives both
    // returns the same type, which the lambda's deduced return type requires.
    auto rowOf = [&built] (Layer* sub) { for (auto* r : built.subLayerRows) if (r->layer == sub) return r; return (SubLayerItem*) nullptr; };

    // An AFTER effect asked to move to the very top stops at the top of its own run, and the reverse.
    struct Case { Layer* moved; int index; juce::Array<Layer*> order; };
    // Each case starts from the order the previous one left. From before1, before2, after1,
    // after2, moving after2 to 0 stops at index 2; moving before1 to 3 then stops at index 1;
    // moving before1 to 0 is allowed as asked.
    const Case cases[] = {
        { after2,  0, { before1, before2, after2, after1 } },
        { before1, 3, { before2, before1, after2, after1 } },
        { before1, 0, { before1, before2, after2, after1 } },
    };

    for (const auto& c : cases)
    {
        built.moveSubLayerItem (c.index, rowOf (c.moved));

        // The layer's list and the row's list are changed together; the loop below checks that
        // index i means the same sub-layer in both.
        EXPECT_EQ (layer->subLayers, c.order);
        for (int i = 0; i < c.order.size(); ++i)
            EXPECT_EQ (built.subLayerRows[i]->layer, c.order[i]) << i;
    }
}

TEST_F (LayerItemTest, TheSourceButtonPutsTheCurrentToolAwayAndStaysWithTheRow)
{
    layer->blendModeControlShown = true;
    auto& built = buildRow();
    ASSERT_NE (built.sourceButton, nullptr);

    // The tool lives on this test's own stack, so it must no longer be the current tool when the
    // test ends; the last check covers that.
    SxTool tool ("someTool");
    appComponent().setCurrentTool (&tool);
    ASSERT_EQ (appComponent().currentTool, &tool);

    built.controlChanged (built.sourceButton);

    // The tool is put away; the wizard the button opened brings its own and stays with the row.
    EXPECT_FALSE (tool.isActive());
    ASSERT_NE (built.sourceWizard, nullptr);
    ASSERT_NE (built.sourceWizard->placementTool, nullptr);
    EXPECT_EQ (appComponent().currentTool, built.sourceWizard->placementTool.get());
    // Opening the wizard is not yet a change to the layer: the layer is not told and no undo state
    // is pushed.
    EXPECT_TRUE (layer->senders.isEmpty());
    EXPECT_EQ (undoStates(), 0);

    // Its panel (with the wizard in it) gone, no tool of the wizard stays current.
    delete built.sourceWizard->slideIn.getComponent();
    // The field turns null by itself when the panel is deleted from outside, so the row is left
    // without a dangling pointer.
    EXPECT_EQ (built.sourceWizard, nullptr);
    EXPECT_EQ (appComponent().currentTool, nullptr);
}
