// The layers panel: its rows, the selection rules, adding, removing and duplicating layers, its pop-over
// lists and the render gate in front of every stack change.
#include "tests/panels/layers/LayerControllerTestSupport.h"

#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxPopoverComboBox.h"
#include "toolkit/controls/SxScroller.h"

#include <gtest/gtest.h>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace LayerControllerTestFile
{

using namespace controllertest;

namespace
{
    /** The enabled state of each entry of a pop-over list, in order. */
    juce::Array<bool> entryStates (SxPopoverComboBox& box)
    {
        // The list keeps the order of box.items, so entry i here is entry i of entryTexts and the
        // index that the choice callbacks take.
        juce::Array<bool> states;

        // Each entry is read through its button, headers included, so an entry without a button
        // would crash here.
        for (auto* item : box.items)
            states.add (item->button->isEnabled());

        return states;
    }

    juce::StringArray entryTexts (SxPopoverComboBox& box)
    {
        // Header entries are part of the result. With two categories the second header stands at
        // index 3, and the entry after it is chosen as index 4.
        juce::StringArray texts;

        for (auto* item : box.items)
            texts.add (item->text);

        return texts;
    }
}

// Adds nothing to the fixture. The class of its own gives these tests their own suite name, apart
// from the drag tests that derive from the same fixture.
class LayerControllerTest : public LayerControllerFixture {};

//==============================================================================
TEST_F (LayerControllerTest, RowsRunBottomFirstWithTheTopLayerShownAtTheTop)
{
    // Names are given bottom first and the card is put below them, so "Card" comes first in every
    // expected list.
    openCardWith ({ "Alpha", "Beta", "Gamma" });
    auto& p = panel();

    // An ASSERT, because the loop and the position sums below rely on the row count.
    ASSERT_EQ (p.rows.size(), 4);
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Card", "Alpha", "Beta", "Gamma" }));

    for (int i = 0; i < p.rows.size(); ++i)
    {
        SCOPED_TRACE (i);
        auto* row = p.rows.getUnchecked (i);
        // Stack index 0 has no row. Row 0 is the card at stack index 1, hence the offset of one.
        EXPECT_EQ (row->layer, stack().layers[i + 1]);
        EXPECT_EQ (row->getName(), "Layer" + juce::String (i));
        EXPECT_EQ (row->getHeight(), 41);
        EXPECT_EQ (row->getWidth(), p.rowContainer->getWidth());

        // The top layer is shown first; rows are one pixel apart.
        EXPECT_EQ (row->getY(), (p.rows.size() - 1 - i) * 42);
    }

    ASSERT_NE (p.scroller, nullptr);
    EXPECT_EQ (p.scroller->getName(), "ImageListScroller");
    EXPECT_EQ (p.scroller->getComponentID(), "scrollerComponent");
    EXPECT_FALSE (p.scroller->horizontal);
    EXPECT_EQ (p.scroller->getViewedComponent(), p.rowContainer);
    // Leaves one pixel free at the left, the right and the bottom: 30 + (height - 31) ends at
    // height - 1.
    EXPECT_EQ (p.scroller->getBounds(), juce::Rectangle<int> (1, 30, p.getWidth() - 2, p.getHeight() - 31));

    // rightGap runs from the panel's right edge to the button's left edge. The gaps differ by 35,
    // the width of a button, so the four touch, and the last one ends 45 - 35 = 10 pixels short of
    // the edge.
    struct ButtonCase { SxImageButton* button; const char* name; int rightGap; };
    const ButtonCase buttons[] = { { p.addSubLayerButton, "addSubLayerButton", 150 }, { p.addLayerButton, "addLayerButton", 115 },
                                   { p.removeButton, "removeLayerButton", 80 }, { p.duplicateButton, "duplicateLayerButton", 45 } };

    for (const auto& b : buttons)
    {
        SCOPED_TRACE (b.name);
        ASSERT_NE (b.button, nullptr);
        EXPECT_EQ (b.button->getName(), b.name);
        // From y = -6 a height of 44 reaches down to 38, which is 8 pixels past the scroller's top
        // at 30.
        EXPECT_EQ (b.button->getBounds(), juce::Rectangle<int> (p.getWidth() - b.rightGap, -6, 35, 44));
        EXPECT_TRUE (b.button->getNormalImage().isValid());
        // The image has twice the button's size in both directions: 2 * 35 = 70 and 2 * 44 = 88.
        EXPECT_EQ (b.button->getNormalImage().getWidth(), 70);
        EXPECT_EQ (b.button->getNormalImage().getHeight(), 88);
        // Compares the shared pixel objects and not the colours: the two states must not use one
        // and the same image.
        EXPECT_NE (b.button->getDownImage().getPixelData(), b.button->getNormalImage().getPixelData());
    }

    // No sub-layer effect is registered: the add-effect button stays hidden.
    EXPECT_FALSE (p.addSubLayerButton->isVisible());

    // A new picture's stack is rebuilt from scratch.
    openCardWith ({ "Solo" });
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Card", "Solo" }));
}

// Each case builds a selection, clears the log, does one click and compares the selection, the
// notices and the remove button. The click is made by calling the panel's selection methods, so no
// mouse or modifier keys are involved.
TEST_F (LayerControllerTest, SelectionFollowsTheClickRulesAndTellsTheListeners)
{
    // plain and command both end in selectItem and differ in its second argument, which adds to or
    // takes from the selection. shift goes to selectRange.
    enum Action { plain, command, shift };

    struct Case
    {
        const char* what;
        bool extended;
        juce::StringArray before;       // selected first, in this order (the last one is the anchor)
        Action action;
        const char* clicked;
        // In stack order, bottom first, whatever the click order was: Alpha and then Card gives
        // Card, Alpha.
        juce::StringArray after;
        // Only the clicked layer is told. A range from Alpha to Gamma also selects Beta, yet the
        // log holds Gamma alone.
        juce::StringArray told;
        // False only where the card is the whole selection. In the last case Alpha is selected
        // beside it, so the button stays enabled.
        bool removeEnabled;
    };

    const Case cases[] = {
        { "a plain click selects alone",                true,  { "Alpha" },         plain,   "Beta",  { "Beta" },                    { "Beta" },  true },
        { "clicking the selected row tells nobody",     true,  { "Beta" },          plain,   "Beta",  { "Beta" },                    {},          true },
        { "Ctrl adds a row",                            true,  { "Beta" },          command, "Gamma", { "Beta", "Gamma" },           { "Gamma" }, true },
        { "Ctrl takes a selected row away",             true,  { "Beta", "Gamma" }, command, "Beta",  { "Gamma" },                   { "Beta" },  true },
        { "Ctrl on the card selects it alone",          true,  { "Alpha", "Beta" }, command, "Card",  { "Card" },                    { "Card" },  false },
        { "Ctrl on a row drops the selected card",      true,  { "Card" },          command, "Alpha", { "Alpha" },                   { "Alpha" }, true },
        { "Shift selects from the anchor up",           true,  { "Alpha" },         shift,   "Gamma", { "Alpha", "Beta", "Gamma" },  { "Gamma" }, true },
        { "Shift selects from the anchor down",         true,  { "Gamma" },         shift,   "Alpha", { "Alpha", "Beta", "Gamma" },  { "Alpha" }, true },
        { "a range ending on the card is a plain click", true, { "Beta" },          shift,   "Card",  { "Card" },                    { "Card" },  false },
        { "a range from the card is a plain click",     true,  { "Card" },          shift,   "Beta",  { "Beta" },                    { "Beta" },  true },
        { "outside the extended mode Ctrl adds the card", false, { "Alpha" },       command, "Card",  { "Card", "Alpha" },           { "Card" },  true },
    };

    // One stack serves all the cases, since selecting does not change its order.
    openCardWith ({ "Alpha", "Beta", "Gamma" });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        panel().extendedSelectionMode = c.extended;
        // Starts from no selection, so that nothing left by the previous case can reach this one.
        panel().selectNoLayer();

        for (int i = 0; i < c.before.size(); ++i)
            panel().selectItem (rowNamed (c.before[i]), i > 0, true);

        // Building the selection tells the listener too. The log is emptied here so that it holds
        // the notices of the click alone.
        listener.told.clear();
        auto* row = rowNamed (c.clicked);

        switch (c.action)
        {
            case plain:     panel().selectItem (row, false, true); break;
            case command:   panel().selectItem (row, true, true); break;
            case shift:     panel().selectRange (row); break;
        }

        EXPECT_EQ (selectedNames(), c.after);
        EXPECT_EQ (toldNames(), c.told);
        EXPECT_EQ (panel().removeButton->isEnabled(), c.removeEnabled);

        // Each row shows its layer's state.
        for (auto* each : panel().rows)
            EXPECT_EQ (each->backgroundImage->getImage().getPixelData(),
                       each->getRowBackgroundImage (each->layer->isSelected()).getPixelData()) << each->layer->getName();
    }
}

// The same command is run in both modes over a stack with a card and a hidden layer. The plain
// mode takes all four layers, the extended one leaves out two of them.
TEST_F (LayerControllerTest, SelectAllSkipsTheCardAndHiddenLayersInTheExtendedMode)
{
    openCardWith ({ "Alpha", "Hidden", "Gamma" });
    layerNamed ("Hidden")->setVisible (false);

    struct Case { bool extended; juce::StringArray selected; };
    const Case cases[] = { { true, { "Alpha", "Gamma" } }, { false, { "Card", "Alpha", "Hidden", "Gamma" } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.extended ? "extended" : "plain");
        panel().extendedSelectionMode = c.extended;
        // Both modes start with the card selected. In the extended mode it has to be gone
        // afterwards, so Select All replaces the selection there and does not just add to it.
        panel().selectItem (rowNamed ("Card"), false, true);
        listener.told.clear();
        // Selecting the card may show controls as well, so this list is emptied to hold only what
        // Select All shows.
        component().shownLayers.clear();

        // The Select All command of a layer-mode component.
        appComponent().selectAll();

        EXPECT_EQ (selectedNames(), c.selected);
        // The card is told in both modes, even in the extended one, where it is not itself
        // selected.
        EXPECT_EQ (toldNames(), juce::StringArray ({ "Card" })) << "the listeners hear the bottom row's layer";
        EXPECT_FALSE (component().shownLayers.isEmpty());
        EXPECT_FALSE (component().shownLayers.contains (layerNamed ("Alpha"))) << "several selected: no controls";
        EXPECT_TRUE (panel().removeButton->isEnabled());
    }
}

// With Alpha selected the new layer goes to index 2, between Alpha and Beta. With Beta selected,
// the place above the selection is also the top.
TEST_F (LayerControllerTest, AddLayerRowPutsTheLayerAboveTheSelectionOrOnTopSelected)
{
    struct Case { const char* selected; juce::StringArray order; };
    const Case cases[] = { { "Alpha", { "Card", "Alpha", "New", "Beta" } }, { "", { "Card", "Alpha", "Beta", "New" } },
                           { "Beta", { "Card", "Alpha", "Beta", "New" } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.selected);
        openCardWith ({ "Alpha", "Beta" });
        panel().selectLayer (layerNamed (c.selected), false);
        // Selecting the layer for the case has told the listener already, and the checks below are
        // about the adding.
        listener.told.clear();
        component().undoStates = 0;

        auto* layer = component().createLayer (&layerPrototype);
        // The name is set before the layer is added, because the stack and row lists are compared
        // by name.
        layer->name = "New";
        // -1 asks for the place above the selection. The row that comes back is the one the panel
        // made for the layer.
        auto* row = panel().addLayerRow (layer, -1);

        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->layer, layer);
        EXPECT_EQ (stackNames(), c.order);
        EXPECT_EQ (rowNames(), c.order);
        EXPECT_EQ (selectedNames(), juce::StringArray ({ "New" }));
        EXPECT_EQ (panel().getSelectedItem(), row);
        EXPECT_EQ (component().shownLayers.getLast(), layer);
        // getLast on an empty array gives null, so this check comes first to tell "nobody was
        // told" from "the wrong layer was told".
        ASSERT_FALSE (listener.told.isEmpty());
        EXPECT_EQ (listener.told.getLast(), layer);
        EXPECT_EQ (component().undoStates, 1);

        // The row fades in at its place in the list.
        EXPECT_TRUE (pumpUntil ([row] { return row->getAlpha() == 1.0f; }, 2000));
        // The row's move may take longer than its fade, so its position is read only after the
        // animator has run out of animations.
        pumpUntil ([this] { return panel().animator.getNumAnimations() == 0; }, 2000);
        // With New at index 2 of four the row belongs at (4 - 1 - 2) * 42 = 42, and on top at 0.
        EXPECT_EQ (row->getY(), (c.order.size() - 1 - c.order.indexOf ("New")) * 42);
    }

    // Any other index puts the layer on top.
    auto* top = component().createLayer (&layerPrototype);
    top->name = "Top";
    // Alpha is selected on purpose: with index -1 the layer would land right above it. The stack
    // is the one the last case left, Card, Alpha, Beta, New.
    panel().selectLayer (layerNamed ("Alpha"), false);
    panel().addLayerRow (top, 0);
    EXPECT_EQ (stackNames().joinIntoString (","), "Card,Alpha,Beta,New,Top");

    // Nothing for no layer, or for one already in the stack.
    const auto before = stackNames();
    // The add just before pushed a state of its own, so the count starts again for the two refused
    // calls.
    component().undoStates = 0;
    EXPECT_EQ (panel().addLayerRow (nullptr, -1), nullptr);
    // A layer that is already in the stack gives back its existing row, so a caller gets a usable
    // row either way.
    EXPECT_EQ (panel().addLayerRow (top, -1), panel().findItemForLayer (top));
    EXPECT_EQ (stackNames(), before);
    EXPECT_EQ (component().undoStates, 0);
}

// The single-row removal picks the next selection by position: the row below the one that went,
// and the new bottom row where there is none below.
TEST_F (LayerControllerTest, RemovingSelectsTheRowBelowAndNeverTakesTheCard)
{
    // position counts the panel's rows, where 0 is the card, so 1 is the first name in stack.
    // selected is the row that must hold the selection after the removal.
    struct Case { const char* what; juce::StringArray stack; int position; juce::StringArray left; const char* selected; };
    const Case cases[] = {
        { "the row above the card: the card",     { "Alpha", "Beta", "Gamma" }, 1, { "Card", "Beta", "Gamma" }, "Card" },
        { "a middle row: the row just below",     { "Alpha", "Beta", "Gamma" }, 2, { "Card", "Alpha", "Gamma" }, "Alpha" },
        { "the top row: the row just below",      { "Alpha", "Beta", "Gamma" }, 3, { "Card", "Alpha", "Beta" }, "Beta" },
        { "the only row: the card below it",      { "Alpha" },                  1, { "Card" },                  "Card" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        openCardWith (c.stack);
        panel().selectItem (panel().rows[c.position], false, false);
        // Kept for its address only. After the removal the layer may no longer exist, so the
        // pointer is compared but not followed.
        auto* doomed = panel().rows[c.position]->layer;
        // Makes sure the anchor really was the layer about to go. Without this the last check of
        // the loop could pass for no reason.
        ASSERT_EQ (panel().anchorLayer, doomed);
        listener.told.clear();

        panel().removeItemAt (c.position);

        EXPECT_EQ (stackNames(), c.left);
        EXPECT_EQ (rowNames(), c.left);
        EXPECT_EQ (selectedNames(), juce::StringArray (c.selected));
        // Two notices in this order: the layer that takes over the selection, then a null layer.
        // The first case gives "Card,null".
        EXPECT_EQ (toldNames().joinIntoString (","), juce::String (c.selected) + ",null");
        EXPECT_NE (panel().anchorLayer, doomed) << "the anchor never outlives its layer";
    }

    // Position 0 without a card below: the new bottom row.
    openCardWith ({ "Alpha", "Beta" });
    // The pointer is kept because the card is detached, not deleted, and has to be put back below.
    auto* card = layerNamed ("Card");
    stack().detachLayer (card);
    // Rebuilds the rows without the card, so that rows[0] is now Alpha.
    panel().update();
    panel().selectItem (panel().rows[0], false, false);
    panel().removeItemAt (0);
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Beta" }));
    EXPECT_EQ (selectedNames(), juce::StringArray ({ "Beta" }));
    stack().addLayer (card);
    // addLayer puts the card on top of the stack, and this call sinks it to the bottom again. The
    // update after it brings the rows back in line.
    stack().moveBackgroundLayerToBottom();
    panel().update();

    // The card is refused by every road; removing a row the panel does not hold changes nothing.
    openCardWith ({ "Alpha" });
    // Opening the stack again made a new card, so the earlier pointer must not be used any more.
    card = layerNamed ("Card");
    panel().removeLayer (card);
    panel().removeItem (panel().findItemForLayer (card));
    // Only rows 0 and 1 exist, so 7 lies past the end and has to be ignored.
    panel().removeItemAt (7);
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "Alpha" }));
}

TEST_F (LayerControllerTest, TheRemoveButtonTakesEverySelectedLayerButTheCard)
{
    openCardWith ({ "Alpha", "Beta", "Gamma" });
    // In the extended mode the card cannot be selected together with other layers, so this mix is
    // only possible with the mode off.
    panel().extendedSelectionMode = false;
    const int rendersBefore = component().rendersStarted;

    // Several selected, the card among them.
    for (auto* name : { "Card", "Alpha", "Gamma" })
        panel().selectItem (rowNamed (name), true, true);

    listener.told.clear();
    component().undoStates = 0;
    // The handler is called directly, so the action does not depend on the button being enabled or
    // on a mouse event.
    panel().buttonClicked (panel().removeButton);

    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "Beta" }));
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Card", "Beta" }));
    // With several layers gone the selection falls to the top row, where a single removal takes
    // the row just below.
    EXPECT_EQ (selectedNames(), juce::StringArray ({ "Beta" })) << "the top row";
    EXPECT_EQ (listener.told.getLast(), nullptr);
    EXPECT_EQ (component().undoStates, 1);
    // Only more renders than before are asked for, not a fixed number.
    EXPECT_GT (component().rendersStarted, rendersBefore);
    // Lets the render end, so that the selection steps below start with none running.
    finishRenders();

    // The button is disabled exactly while only the card is selected.
    panel().extendedSelectionMode = true;
    panel().selectItem (rowNamed ("Card"), false, true);
    EXPECT_FALSE (panel().removeButton->isEnabled());
    panel().selectItem (rowNamed ("Beta"), false, true);
    EXPECT_TRUE (panel().removeButton->isEnabled());

    // A stand-in button of that name (the canvas tool's Delete key) runs the same action: with only the card
    // selected nothing goes, but the action still ends with its undo state.
    panel().selectItem (rowNamed ("Card"), false, true);
    component().undoStates = 0;
    {
        juce::TextButton standIn ("removeLayerButton");
        // The panel gets a button it does not own, so the action has to be picked by the button's
        // name and not by its address. The inner block ends the button's life right after the
        // call.
        panel().controlChanged (&standIn);
    }
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "Beta" }));
    EXPECT_EQ (component().undoStates, 1);

    panel().selectItem (rowNamed ("Beta"), false, true);
    {
        juce::TextButton standIn ("removeLayerButton");
        // The same call now meets a layer it may take, so Beta goes and the card is left alone.
        panel().controlChanged (&standIn);
    }
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card" }));
}

TEST_F (LayerControllerTest, DuplicatingCopiesAboveTheOriginalOrOnTopForSeveral)
{
    openCardWith ({ "Alpha", "Beta", "Gamma", "Delta" });
    // Opens the list and sends the choice of entry 0, "Duplicate Layer", to the panel as the list
    // would.
    const auto duplicate = [this]
    {
        panel().buttonClicked (panel().duplicateButton);
        // An ASSERT inside a lambda leaves only the lambda. The test itself goes on, and its next
        // stack check then fails too.
        ASSERT_NE (panel().duplicatePopover, nullptr);
        panel().popoverItemSelected (panel().duplicatePopover.get(), 0);
        // Waits for the render that the copy starts, so that each duplication begins with none
        // running.
        finishRenders();
    };

    // One layer: its copy directly above it, selected; a copy of the copy gets " copy" once more.
    panel().selectItem (rowNamed ("Beta"), false, false);
    component().undoStates = 0;
    duplicate();
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "Alpha", "Beta", "Beta copy", "Gamma", "Delta" }));
    EXPECT_EQ (rowNames(), stackNames());
    EXPECT_EQ (selectedNames(), juce::StringArray ({ "Beta copy" }));
    EXPECT_EQ (component().undoStates, 1);
    // The copy must be a layer object of its own and not a second entry for the same one.
    EXPECT_NE (layerNamed ("Beta copy"), layerNamed ("Beta"));

    // Nothing is selected in between: the first copy holds the selection, so it is the source this
    // time.
    duplicate();
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "Alpha", "Beta", "Beta copy", "Beta copy copy", "Gamma", "Delta" }));
    EXPECT_EQ (selectedNames(), juce::StringArray ({ "Beta copy copy" }));

    // Three scattered layers: three copies on top in the originals' order, the topmost selected.
    panel().selectItem (rowNamed ("Alpha"), false, true);
    panel().selectItem (rowNamed ("Gamma"), true, true);
    panel().selectItem (rowNamed ("Delta"), true, true);
    duplicate();
    // The copies do not go above each original but as one run above Delta, in stack order: Alpha,
    // Gamma, Delta.
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "Alpha", "Beta", "Beta copy", "Beta copy copy", "Gamma", "Delta",
                                                  "Alpha copy", "Gamma copy", "Delta copy" }));
    EXPECT_EQ (rowNames(), stackNames());
    EXPECT_EQ (selectedNames(), juce::StringArray ({ "Delta copy" }));

    // The card is never copied.
    const auto before = stackNames();
    panel().selectItem (rowNamed ("Card"), false, true);
    // The choice goes straight to the panel, past any disabled entry, so the panel itself has to
    // refuse the card.
    duplicate();
    EXPECT_EQ (stackNames(), before);
}

TEST_F (LayerControllerTest, TheDuplicateListOffersWhatTheSelectionAllows)
{
    openCardWith ({});
    panel().buttonClicked (panel().duplicateButton);
    ASSERT_NE (panel().duplicatePopover, nullptr);
    auto* box = panel().duplicatePopover.get();

    EXPECT_EQ (box->getName(), "duplicateLayerPopoverBox");
    EXPECT_EQ (box->popoverWidth, 150);
    EXPECT_EQ (box->maxPopoverHeight, 150);
    EXPECT_EQ (entryTexts (*box), juce::StringArray ({ "Duplicate Layer", "Reset Layers", "Save Layer Preset" }));
    // By index: 0 duplicates, 1 resets and 2 saves a preset. Only the reset works without a
    // selected layer.
    EXPECT_EQ (entryStates (*box), juce::Array<bool> ({ false, true, false })) << "only the card, nothing selected";

    openCardWith ({ "Alpha" });
    panel().selectItem (rowNamed ("Alpha"), false, true);
    panel().buttonClicked (panel().duplicateButton);
    // The list is read through duplicatePopover again, because the click may have replaced the one
    // that box points to.
    EXPECT_EQ (entryStates (*panel().duplicatePopover), juce::Array<bool> ({ true, true, true }));

    // Without a picture the panel's buttons do nothing.
    auto* picture = std::exchange (component().workingImage, nullptr);
    // The list from the click before must go first, or the check for null would see the old one.
    panel().duplicatePopover.reset();
    panel().buttonClicked (panel().duplicateButton);
    EXPECT_EQ (panel().duplicatePopover, nullptr);
    // Puts the picture back before the fixture ends. The check above is an EXPECT, which goes on
    // after a failure, so this line is reached either way.
    component().workingImage = picture;
}

TEST_F (LayerControllerTest, ResetLayersAsksFirstAndOnlyOkStartsAFreshCard)
{
    // Runs the whole dialog once: opens the list, chooses "Reset Layers", presses the button with
    // the given text and waits until the alert is gone.
    const auto chooseReset = [this] (const juce::String& answer)
    {
        panel().buttonClicked (panel().duplicateButton);
        panel().popoverItemSelected (panel().duplicatePopover.get(), 1);

        // The cast gives null if the modal component is no alert. The safe pointer turns null by
        // itself once the window is deleted, which is what the wait below looks for.
        juce::Component::SafePointer<juce::AlertWindow> alert (dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()));
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Reset Layers?");
        EXPECT_EQ (alert->getNumButtons(), 2);
        // The click is delivered through the message loop, so the answer takes effect only while
        // the loop is pumped.
        alert->triggerButtonClick (answer);
        EXPECT_TRUE (pumpUntil ([alert] { return alert == nullptr; }));
        panel().duplicatePopover.reset();
        finishRenders();
    };

    openCardWith ({ "Alpha", "Beta" });
    // The old card gets another name, so finding "Card" after the reset proves that the layer is a
    // new one.
    layerNamed ("Card")->name = "Old Card";
    // A copy of the list, so later changes to the stack do not show in it.
    const auto layersBefore = stack().getLayers();
    component().addUndoState();
    // Read after a state was pushed, so a Cancel that added a state or cleared the history would
    // show as a different value.
    const int undoNewest = component().undoStore.getNewest();

    chooseReset ("Cancel");
    EXPECT_EQ (stack().getLayers(), layersBefore);
    EXPECT_EQ (component().undoStore.getNewest(), undoNewest);

    chooseReset ("OK");
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card" })) << "a fresh card layer alone";
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Card" }));
    EXPECT_EQ (component().undoStore.getNewest(), 0) << "the history starts again";
}

TEST_F (LayerControllerTest, TheEffectListNamesTheEffectsAndAChoiceAddsALayer)
{
    openCardWith ({ "Alpha", "Beta" });

    // One category without groups: the display names in registration order.
    SxPopoverComboBox one ("addLayerButtonComboBox", 125, 500, 1);
    // The boxes in this test are filled without being opened, so their entries can be read with no
    // call-out on the screen.
    appComponent().fillAddLayerMenu (&one);
    EXPECT_EQ (entryTexts (one), juce::StringArray ({ "Card", "Test Layer" }));

    // A chosen name adds its layer directly above the selection; unmatched text does nothing.
    panel().selectItem (rowNamed ("Alpha"), false, true);
    // Index 1 is "Test Layer". With Alpha selected it lands between Alpha and Beta and takes the
    // selection.
    appComponent().addLayerMenuItemChosen (&one, 1);
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "Alpha", "Test Layer", "Beta" }));
    EXPECT_EQ (selectedNames(), juce::StringArray ({ "Test Layer" }));
    finishRenders();

    SxPopoverComboBox stray ("addLayerButtonComboBox", 125, 500, 1);
    stray.addTextItem ("No Such Effect", 14, juce::Colours::white);
    const auto before = stackNames();
    appComponent().addLayerMenuItemChosen (&stray, 0);
    // The list has one entry, so 5 is out of range. The call before it has a valid index, but its
    // text names no effect.
    appComponent().addLayerMenuItemChosen (&stray, 5);
    EXPECT_EQ (stackNames(), before);

    // Two categories each start with their header; a style group opens its own list at the add button.
    appComponent().addAppCategory ("Tints", {});
    appComponent().addEffectPrototype (&tintPrototype);
    // Category 1 is the "Tints" just added. The group holds a pointer to the prototype, which also
    // stays listed by itself under the category.
    appComponent().getAppCategories()[1]->styleGroups.push_back ({ "Warm", { &tintPrototype } });

    SxPopoverComboBox two ("addLayerButtonComboBox", 125, 500, 1);
    appComponent().fillAddLayerMenu (&two);
    // The headers stand at 0 and 3. A group comes before the single effects of its category, so
    // "Warm >" is entry 4.
    EXPECT_EQ (entryTexts (two), juce::StringArray ({ "Layers Test", "Card", "Test Layer", "Tints", "Warm >", "Test Tint" }));

    appComponent().addLayerMenuItemChosen (&two, 4);
    ASSERT_NE (panel().addLayerPopover, nullptr);
    EXPECT_EQ (panel().addLayerPopover->getName(), "addLayerButtonComboBox");
    EXPECT_EQ (entryTexts (*panel().addLayerPopover), juce::StringArray ({ "Test Tint" }));
    // With the panel as callback, a choice in the group's list takes the same way back as one in
    // the main list.
    EXPECT_EQ (panel().addLayerPopover->callback, &panel());

    // Its choice comes back through the panel.
    panel().popoverItemSelected (panel().addLayerPopover.get(), 0);
    EXPECT_EQ (selectedNames(), juce::StringArray ({ "Test Tint" }));
    // "Test Layer" was still selected from the first choice, so the tint goes directly above it.
    EXPECT_EQ (stackNames().indexOf ("Test Tint"), stackNames().indexOf ("Test Layer") + 1);
}

TEST_F (LayerControllerTest, TheAddEffectButtonShowsOnlyWithRegisteredSubLayerEffects)
{
    openCardWith ({ "Plain", "Taker" });
    dynamic_cast<ControllerTestLayer*> (layerNamed ("Taker"))->takesEffects = true;
    // The registry is shared by the whole program, so what is added here must be taken out again
    // at the end of the test.
    auto& registry = getSubLayerEffectRegistry();
    ControllerTestTintLayer effect;
    // The registry holds a pointer to a local object, which must be out of the list before that
    // object goes out of scope.
    registry.push_back (&effect);

    struct Case { juce::StringArray selected; bool enabled; };
    // Enabled only for a single selected layer that takes effects. Plain and Taker together
    // disable the button although Taker alone would enable it.
    const Case cases[] = { { { "Taker" }, true }, { { "Plain" }, false }, { { "Plain", "Taker" }, false }, { {}, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.selected.joinIntoString (","));
        // Needed for the last case: its list is empty, so the loop below selects nothing.
        panel().selectNoLayer();

        for (int i = 0; i < c.selected.size(); ++i)
            panel().selectItem (rowNamed (c.selected[i]), i > 0, true);

        EXPECT_TRUE (panel().addSubLayerButton->isVisible());
        EXPECT_EQ (panel().addSubLayerButton->isEnabled(), c.enabled);
    }

    // Its call-out lists the registered effects; choosing one puts a copy under the layer, selected.
    panel().selectItem (rowNamed ("Taker"), false, true);
    component().undoStates = 0;
    panel().buttonClicked (panel().addSubLayerButton);
    ASSERT_NE (panel().addEffectCallOut, nullptr);
    ASSERT_NE (panel().addEffectList, nullptr);
    auto* entry = dynamic_cast<juce::Button*> (panel().addEffectList->getChildComponent (0));
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getName(), "gSubLayerEffectRegistry0");
    EXPECT_TRUE (entry->isEnabled());
    EXPECT_EQ (panel().addEffectList->getWidth(), 230);
    auto* label = dynamic_cast<juce::Label*> (entry->getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Test Tint");

    // The entry belongs to the list in the call-out, which closes on this click, so the pointer is
    // not used again.
    panel().buttonClicked (entry);
    EXPECT_EQ (panel().addEffectCallOut, nullptr) << "the call-out closed";
    auto* taker = layerNamed ("Taker");
    ASSERT_EQ (taker->subLayers.size(), 1);
    EXPECT_NE (taker->subLayers[0], &effect) << "a copy of the registered effect";
    EXPECT_TRUE (taker->subLayers[0]->isSelected());
    // Sub-layers have rows of their own, which findItemForLayer finds just as it finds the main
    // rows.
    EXPECT_EQ (panel().getSelectedItem(), panel().findItemForLayer (taker->subLayers[0]));
    EXPECT_EQ (component().undoStates, 1);
    finishRenders();

    registry.erase (std::find (registry.begin(), registry.end(), &effect));
    // The button does not watch the registry in this test; it is told to look again after the
    // effect has left.
    panel().updateAddSubLayerButton();
    EXPECT_FALSE (panel().addSubLayerButton->isVisible());
}

//==============================================================================
TEST_F (LayerControllerTest, StackChangesWaitForARunningRender)
{
    // run makes one change to a stack of Card, Alpha and Beta with Beta selected, and after is the
    // order that must result.
    struct Road { const char* what; std::function<void()> run; juce::StringArray after; };

    const Road roads[] = {
        { "adding", [this] { auto* layer = component().createLayer (&layerPrototype);
                             layer->name = "New";
                             panel().addLayerRow (layer, -1); },                                 { "Card", "Alpha", "Beta", "New" } },
        { "removing", [this] { juce::TextButton standIn ("removeLayerButton");
                               panel().controlChanged (&standIn); },                             { "Card", "Alpha" } },
        { "duplicating", [this] { panel().buttonClicked (panel().duplicateButton);
                                  panel().popoverItemSelected (panel().duplicatePopover.get(), 0); },
                                                                                                  { "Card", "Alpha", "Beta", "Beta copy" } },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.what);
        openCardWith ({ "Alpha", "Beta" });
        panel().selectItem (rowNamed ("Beta"), false, true);
        // The counters are static and shared by all layers, so the numbers of the road before must
        // be cleared.
        ControllerTestLayer::held.stopped = 0;
        ControllerTestLayer::held.arrived.reset();

        // A render held on its worker while it reads the stack.
        ControllerTestLayer::held.toHold = 1;
        // Beta must need rendering, or the render could pass without reaching the hold. The hold
        // is set before this, so that the worker finds it when it gets there.
        layerNamed ("Beta")->invalidate (true);
        stack().notifyLayersChanged (nullptr);
        // Blocks until the worker has reported in, for at most five seconds. Only then is it
        // certain that the change meets a render in progress.
        ASSERT_TRUE (ControllerTestLayer::held.arrived.wait (5000));
        ASSERT_EQ (ControllerTestLayer::held.inside.load(), 1);

        road.run();

        // The render was stopped and its thread gone before the stack changed.
        EXPECT_EQ (ControllerTestLayer::held.stopped.load(), 1);
        // Zero right after the call, with no waiting in between, so the worker had left by the
        // time the change returned.
        EXPECT_EQ (ControllerTestLayer::held.inside.load(), 0);
        EXPECT_EQ (stackNames(), road.after);
        finishRenders();
    }
}

//==============================================================================
TEST_F (LayerControllerTest, TheWindowShowsTheStackInTheLayersPanel)
{
    // The long name gives the picture a row whose text may not fit.
    openCardWith ({ "Hidden layer", "Selected layer", "A layer with a rather long name for its row" });
    layerNamed ("Hidden layer")->setVisible (false);
    panel().update();
    panel().selectItem (rowNamed ("Selected layer"), false, false);
    effectControlComponent();
    // Lets the message loop run for a while, so that pending timers and repaints are done before
    // the pictures are taken.
    pumpFor (400);

    const auto shot = paintToImage (appComponent());
    const auto panelShot = paintToImage (panel());

    // Set GLINTWOOD_LOOK_DIR to keep the pictures for looking at them.
    const auto lookDir = juce::SystemStats::getEnvironmentVariable ("GLINTWOOD_LOOK_DIR", {});
    if (lookDir.isNotEmpty())
    {
        writePng (shot, juce::File (lookDir).getChildFile ("layers-window.png"));
        writePng (panelShot, juce::File (lookDir).getChildFile ("layers-panel.png"));
    }

    // The duplicate button's list, open over the window.
    panel().buttonClicked (panel().duplicateButton);
    ASSERT_NE (panel().duplicatePopover, nullptr);
    // The picture below is of the whole window, so the list has to be open as a call-out by now.
    ASSERT_NE (panel().duplicatePopover->callOutBox, nullptr);
    pumpFor (300);

    if (lookDir.isNotEmpty())
        writePng (paintToImage (window()), juce::File (lookDir).getChildFile ("layers-duplicate-list.png"));

    panel().duplicatePopover.reset();

    // The selected row is drawn in the selection colour, an unselected one in grey.
    const auto selectedRow = panel().getLocalArea (rowNamed ("Selected layer"), rowNamed ("Selected layer")->getLocalBounds());
    const auto otherRow = panel().getLocalArea (rowNamed ("Card"), rowNamed ("Card")->getLocalBounds());
    // Samples one point near the row's top edge, 60 pixels in and 4 down.
    const auto at = [&panelShot] (juce::Rectangle<int> r) { return panelShot.getPixelAt (r.getX() + 60, r.getY() + 4); };
    // The channels are widened to int before the sum, so adding 60 cannot wrap. A red of 120 needs
    // a blue above 180.
    EXPECT_GT (at (selectedRow).getBlue(), at (selectedRow).getRed() + 60) << at (selectedRow).toDisplayString (true);
    EXPECT_LT (std::abs (at (otherRow).getBlue() - at (otherRow).getRed()), 20) << at (otherRow).toDisplayString (true);
}

TEST_F (LayerControllerTest, ASelectedSubRowIsRemovedAloneAndTheSelectionMovesToASiblingThenItsParent)
{
    openCardWith ({ "Taker", "Above" });
    auto* taker = dynamic_cast<ControllerTestLayer*> (layerNamed ("Taker"));
    // Set before the effects are added, so that the layer accepts them.
    taker->takesEffects = true;

    for (auto* name : { "Fx one", "Fx two" })
    {
        auto* effect = new ControllerTestLayer();
        effect->name = name;
        taker->addSubLayer (effect);
    }

    // The sub-rows are built from the layer's effects by this call, so it comes after both were
    // added.
    panel().update();
    auto* parentRow = rowNamed ("Taker");
    ASSERT_EQ (parentRow->subLayerRows.size(), 2);
    // Follows the order of adding, so index 1 is "Fx two". The pointer must not be used once the
    // effect is removed.
    LayerItem* second = parentRow->subLayerRows[1];
    ASSERT_EQ (panel().findItemForLayer (second->layer), second);

    panel().selectItem (second, false, false);
    EXPECT_TRUE (second->layer->isSelected());
    EXPECT_EQ (panel().getSelectedItem(), second);

    component().undoStates = 0;
    panel().buttonClicked (panel().removeButton);

    ASSERT_EQ (taker->subLayers.size(), 1);
    EXPECT_EQ (taker->subLayers[0]->getName(), "Fx one");
    EXPECT_TRUE (taker->subLayers[0]->isSelected()) << "the sibling takes the selection";
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "Taker", "Above" })) << "only the effect went";
    EXPECT_EQ (component().undoStates, 1);
    finishRenders();

    // No new selection is needed: the sibling took it after the first removal, so this click takes
    // "Fx one".
    panel().buttonClicked (panel().removeButton);
    EXPECT_TRUE (taker->subLayers.isEmpty());
    EXPECT_EQ (selectedNames(), juce::StringArray ({ "Taker" })) << "no sibling left: the parent";
    // The parent is selected now but has not been removed: one click takes one effect and does not
    // go on to the layer above it.
    EXPECT_EQ (stackNames(), juce::StringArray ({ "Card", "Taker", "Above" }));
}

} // namespace LayerControllerTestFile
