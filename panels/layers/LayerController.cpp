/*
 * Runs a panel that shows the model's layers as a scrolling column of rows and keeps selection,
 * buttons and rows in step. The first update() builds the interface, and each update() then
 * recreates the rows from layerManager. rows is in model order, bottom layer first, while the
 * screen shows it from the last entry down. Selection calls change the model first, then tell the
 * delegate, refresh rows and buttons, and in most paths tell the listeners. Pointers to rows last
 * only until the next rebuildRows(), which also stops timers and animations.
 */
#include "panels/layers/LayerController.h"

#include "core/app/GlobalAppComponent.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerRegistry.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/layers/LayerChangedDelegate.h"
#include "panels/layers/LayerControllerDelegate.h"
#include "panels/layers/LayerItem.h"
#include "panels/layers/LayerRows.h"
#include "panels/layers/SubLayerItem.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxPopoverComboBox.h"
#include "toolkit/controls/SxScroller.h"

namespace
{
    // The panel's multi-timer: 100 arms a row drag, 150 fades new rows in, 1000 renders after a drop.
    constexpr int dragArmTimer = 100;
    constexpr int fadeInTimer = 150;
    constexpr int dropRenderTimer = 1000;

    constexpr int rowMoveMilliseconds = 150;
    // Longer than rowMoveMilliseconds, so new rows start to appear after the others have finished
    // moving out of the way.
    constexpr int fadeInDelayMilliseconds = 175;
    constexpr int scrollBarThickness = 10;
    constexpr int titleBarHeight = 30;

    /** A title-bar button: its picture and the pressed one, scaled into the button with proportions kept. */
    SxImageButton* makePanelButton (const juce::String& name, const char* picture, const char* pressedPicture)
    {
        const auto normal = InterfacePictures::get (picture);
        const auto pressed = InterfacePictures::get (pressedPicture);
        const auto none = juce::Colours::transparentBlack;

        auto* button = new SxImageButton (name);
        button->imageName = picture;
        button->alternateImageName = pressedPicture;
        // The normal picture also serves as the mouse-over one, so only a press changes the look.
        button->setImages (false, true, true, normal, 1.0f, none, normal, 1.0f, none, pressed, 1.0f, none);
        return button;
    }
}

LayerController::LayerController()
{
    colour = makeSxPixel (255, 65, 65, 65);
    setOpaque (true);
    setWantsKeyboardFocus (true);

    if (auto* app = getGlobalAppComponent())
        maxLayerCount = app->getMaxLayerCount();

    // Layers make their rows through the process-wide factory; the panel is the first to need one.
    installLayerRowFactory();
}

LayerController::~LayerController()
{
    // Timers and animations go first, since both work on rows that are deleted further down.
    for (int id : { dragArmTimer, fadeInTimer, dropRenderTimer })
        stopTimer (id);

    animator.cancelAllAnimations (false);
    delete std::exchange (multiDragComponent, nullptr);   // never a child: not deleted with them
    addLayerPopover.reset();
    duplicatePopover.reset();
    retiredPopovers.clear();

    if (addEffectCallOut != nullptr)
    {
        // Cleared before dismiss(), so that closing the box cannot call back into a panel that is
        // being destroyed.
        addEffectCallOut->closeCallback = nullptr;
        addEffectCallOut->dismiss();
        delete std::exchange (addEffectCallOut, nullptr);
    }

    retiredCallOuts.clear();
    addEffectList.reset();

    // Emptied before the children are deleted, so that no pointer to a deleted row is left in it.
    rows.clear();
    deleteAllChildren();
}

//==============================================================================
void LayerController::update()
{
    // The interface is made here and not in the constructor, so the child pointers are unset until
    // the first update(); resized() and the button updates check for that.
    if (! built)
    {
        built = true;
        buildInterface();
    }

    rebuildRows();
}

void LayerController::buildInterface()
{
    titleBar = new SxColorComponent();
    titleBar->setComponentID ("titleBar");
    titleBar->colour = makeSxPixel (255, 65, 65, 65);
    addAndMakeVisible (titleBar);
    titleBar->setBounds ("0,0,parent.width,30");

    titleLabel = new SxLabel ({}, "LAYERS");
    titleLabel->setFont (juce::Font (15.0f, juce::Font::plain));
    titleLabel->setJustificationType (juce::Justification::centredLeft);
    titleLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (titleLabel);
    titleLabel->setBounds ("4, 1, 95, top + 30");

    // field is a reference to the panel's own member pointer, so assigning spec.field in the loop
    // below fills in addSubLayerButton and the others.
    struct ButtonSpec { SxImageButton*& field; const char* name; const char* picture; const char* pressed;
                        const char* bounds; const char* tooltip; };
    const ButtonSpec buttons[] = {
        { addSubLayerButton, "addSubLayerButton", "layers_add_effect", "layers_add_effect_pressed",
          "parent.width - 150, -6, left + 35, top + 44", "Add an effect to the selected layer source" },
        { addLayerButton, "addLayerButton", "layers_add", "layers_add_pressed",
          "parent.width - 115, -6, left + 35, top + 44", "Add a layer using one of the included layer styles" },
        { removeButton, "removeLayerButton", "layers_remove", "layers_remove_pressed",
          "parent.width - 80, -6, left + 35, top + 44", "Delete the selected layer" },
        { duplicateButton, "duplicateLayerButton", "layers_duplicate", "layers_duplicate_pressed",
          "parent.width - 45, -6, left + 35, top + 44", "Duplicate the chosen layer or reset layers to default" },
    };

    for (const auto& spec : buttons)
    {
        spec.field = makePanelButton (spec.name, spec.picture, spec.pressed);
        spec.field->addListener (this);
        spec.field->setTooltip (spec.tooltip);
        addAndMakeVisible (spec.field);
        spec.field->setBounds (spec.bounds);
    }

    rowBackground = new SxColorComponent();
    rowBackground->setName ("layerColorComponent");
    rowBackground->colour = makeSxPixel (255, 77, 77, 77);
    addAndMakeVisible (rowBackground);
    rowBackground->setBounds ("1, titleBar.bottom, parent.width-1, parent.height-1");

    rowContainer = new SxComponent ("layerContainer");
    rowContainer->setComponentID ("layerContainer");
    rowContainer->setSize (juce::jmax (1, getWidth()), 1000);

    scroller = new SxScroller ("ImageListScroller");
    scroller->setComponentID ("scrollerComponent");
    scroller->horizontal = false;
    scroller->setInterceptsMouseClicks (true, true);
    scroller->setScrollBarsShown (true, false);
    scroller->setScrollBarThickness (scrollBarThickness);
    scroller->setViewedComponent (rowContainer, true);
    addAndMakeVisible (scroller);
    scroller->setBounds ("1, titleBar.bottom, parent.width-1, parent.height-1");

    // Presses and drags anywhere on the rows reach the panel, which moves rows or passes them on to the
    // list to scroll it.
    scroller->addMouseListener (this, true);

    updateAddSubLayerButton();
}

void LayerController::resized()
{
    if (scroller == nullptr)
        return;

    // The list's own expression follows the panel's size only after this call; the rows need it now.
    scroller->setBounds (1, titleBarHeight, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - titleBarHeight - 1));

    int total = 0;

    // Each row takes its height plus a gap of 1, the same sum rebuildRows() and layoutRows() use
    // for y. It has to stay equal in all three, or the container would cut off or overshoot the
    // last row.
    for (auto* row : rows)
        total += getTotalHeight (*row) + 1;

    // Short lists stretch the container over the whole view; longer ones leave room for the scroll
    // bar. In a list 298 x 369, three rows of 61 total 186 and the container is 298 x 369; ten
    // rows total 620 and it is 288 x 620.
    if (total < scroller->getHeight())
        rowContainer->setBounds (0, 0, scroller->getWidth(), scroller->getHeight());
    else
        rowContainer->setBounds (0, 0, juce::jmax (0, scroller->getWidth() - scrollBarThickness), total);
}

//==============================================================================
int LayerController::getTotalHeight (LayerItem& row)
{
    return row.getTotalHeight();
}

bool LayerController::isCardRow (LayerItem* row)
{
    return row != nullptr && row->isBackground;
}

bool LayerController::isSelectedRow (LayerItem* row)
{
    return row != nullptr && row->layer != nullptr && row->layer->isSelected();
}

bool LayerController::hasWorkingPicture()
{
    auto* app = getGlobalAppComponent();
    return app != nullptr && app->getSourceImage() != nullptr;
}

void LayerController::passRenderGate()
{
    if (auto* app = getGlobalAppComponent())
        app->waitForPreviewRender();
}

void LayerController::pushUndoState()
{
    if (auto* app = getGlobalAppComponent())
        app->addUndoState();
}

LayerItem* LayerController::makeRow (Layer& layer)
{
    // The new row is a child of the container but is not entered in rows; the caller has to do
    // that and then call layoutRows(), which gives it its place and starts the timer that fades it
    // in.
    auto* row = layer.createLayerItem();

    if (row == nullptr)
        return nullptr;

    row->controller = this;
    row->setName ("Layer" + juce::String (rows.size() - 1));
    rowContainer->addAndMakeVisible (row);
    row->setBounds ("0, 1, left + parent.width, top + " + juce::String (row->getRowHeight()));
    row->buildRow();
    // Invisible until the fade-in timer fires; layoutRows() animates towards the row's present
    // alpha and so leaves it at 0.
    row->setAlpha (0.0f);
    return row;
}

void LayerController::refreshRows()
{
    for (auto* row : rows)
        row->update();
}

void LayerController::updateFromModel()
{
    refreshRows();
    updateAddSubLayerButton();
}

void LayerController::tellListeners (Layer* layer)
{
    // A listener may remove itself while it is told.
    const auto listeners = selectionListeners;

    // The copy keeps the loop valid while the real list changes. The check against the real list
    // skips a listener that an earlier one has just removed, and one added meanwhile waits for the
    // next change.
    for (auto* listener : listeners)
        if (selectionListeners.contains (listener))
            listener->selectedLayerChanged (layer);
}

void LayerController::bringRowsToFrontTopDown()
{
    // Lower rows end in front of upper ones while they move.
    for (int i = rows.size(); --i >= 0;)
        rows.getUnchecked (i)->toFront (false);
}

void LayerController::updateRemoveButton()
{
    if (removeButton == nullptr)
        return;

    bool onlyCard = false;

    if (layerManager != nullptr)
    {
        const auto selection = layerManager->getSelectedLayers();
        // True when something is selected and all of it is background layers. An empty selection
        // gives false and leaves the button enabled, as does a background layer selected together
        // with a normal one.
        onlyCard = ! selection.isEmpty();

        for (auto* layer : selection)
            onlyCard = onlyCard && layer->isBackgroundLayer();
    }

    removeButton->setEnabled (! onlyCard);
}

void LayerController::forgetAnchorIfGone()
{
    if (anchorLayer == nullptr)
        return;

    // Compares addresses only. The anchor may point to a layer that has already been deleted, so
    // it must not be dereferenced here.
    if (layerManager != nullptr)
        for (auto* layer : layerManager->layers)
            if (layer == anchorLayer || layer->subLayers.contains (anchorLayer))
                return;

    anchorLayer = nullptr;
}

//==============================================================================
void LayerController::rebuildRows()
{
    if (rowContainer == nullptr)
        return;

    // Animations, timers and the drag pointers below all refer to the present rows, so they are
    // dropped before those rows are deleted.
    animator.cancelAllAnimations (false);

    for (int id : { dragArmTimer, fadeInTimer, dropRenderTimer })
        stopTimer (id);

    if (multiDragComponent != nullptr)
        delete std::exchange (multiDragComponent, nullptr);

    dragShadow = nullptr;
    draggedRow = nullptr;
    draggedSubRow = nullptr;
    draggedSubRowParent = nullptr;

    rows.clear();
    rowContainer->deleteAllChildren();
    forgetAnchorIfGone();

    int y = 0;

    if (layerManager != nullptr)
    {
        const auto layers = layerManager->getLayers();

        // Runs from the top layer down to index 1; the layer at index 0 gets no row. Layers A, B,
        // C, D put D at y 0, then C, then B.
        for (int i = layers.size(); --i >= 1;)
        {
            auto* row = layers.getUnchecked (i)->createLayerItem();

            if (row == nullptr)
                continue;

            row->controller = this;
            row->setName ("Layer" + juce::String (i - 1));
            const int height = getTotalHeight (*row);
            rowContainer->addAndMakeVisible (row);
            row->setBounds ("0, " + juce::String (y) + ", left + parent.width, top + " + juce::String (height));
            row->buildRow();
            row->update();
            // Inserting at the front turns the top-down walk back into model order: D, C, B are
            // visited and rows ends as B, C, D.
            rows.insert (0, row);
            y += getTotalHeight (*row) + 1;
        }
    }

    // Sizes the container from the finished rows, which has to happen before scrollToSelected()
    // below can work with the right extent.
    resized();
    updateRemoveButton();

    if (rows.isEmpty())
        scroller->setViewPosition (0, 0);
    else
        scrollToSelected();

    updateAddSubLayerButton();
}

void LayerController::layoutRows()
{
    int y = 0;

    for (int i = rows.size(); --i >= 0;)
    {
        auto* row = rows.getUnchecked (i);
        // Sub-rows are laid out first, before the row's total height is asked for.
        row->layoutSubLayerRows();
        const int height = getTotalHeight (*row);

        // Removes the position expression given when the row was made; otherwise a change in the
        // container's size would send the row back to its old y.
        row->setPositioner (nullptr);
        animator.animateComponent (row, { 0, y, row->getWidth(), height }, row->getAlpha(),
                                   rowMoveMilliseconds, false, 0, 0.5, 0.5);
        y += height + 1;
    }

    startTimer (fadeInTimer, fadeInDelayMilliseconds);
}

void LayerController::timerCallback (int timerID)
{
    // These timers repeat by nature; stopping the one that fired makes each start a single shot.
    stopTimer (timerID);

    if (timerID == fadeInTimer)
    {
        for (auto* row : rows)
            if (row->getAlpha() < 1.0f)
                animator.fadeIn (row, rowMoveMilliseconds);
    }
    else
    {
        dragTimerFired (timerID);
    }
}

void LayerController::scrollToSelected()
{
    if (scroller == nullptr)
        return;

    auto* row = getSelectedItem();

    if (row == nullptr)
        return;

    // A sub-row's bounds are relative to the component that holds it, so they are converted into
    // container coordinates, the ones the scroll position uses.
    const auto r = rowContainer->getLocalArea (row->getParentComponent(), row->getBounds());
    const int viewTop = scroller->getViewPositionY();
    const int viewHeight = scroller->getViewHeight();

    // Scrolls as little as possible. With the view at 100 and 300 high, a row from 380 to 441
    // moves it to 141, a row starting at 60 moves it to 60, and a row fully in view leaves it
    // alone.
    if (r.getY() < viewTop)
        scroller->setViewPosition (scroller->getViewPositionX(), r.getY());
    else if (r.getBottom() > viewTop + viewHeight)
        scroller->setViewPosition (scroller->getViewPositionX(), juce::jmax (0, r.getBottom() - viewHeight));
}

//==============================================================================
LayerItem* LayerController::getSelectedItem()
{
    // Searches from the bottom layer up, sub-rows before their own row, so with several selected
    // the lowest one is returned.
    for (auto* row : rows)
    {
        for (auto* subRow : row->subLayerRows)
            if (isSelectedRow (subRow))
                return subRow;

        if (isSelectedRow (row))
            return row;
    }

    return nullptr;
}

LayerItem* LayerController::findItemForLayer (Layer* layer)
{
    if (layer == nullptr)
        return nullptr;

    for (auto* row : rows)
    {
        if (row->layer == layer)
            return row;

        for (auto* subRow : row->subLayerRows)
            if (subRow->layer == layer)
                return subRow;
    }

    return nullptr;
}

void LayerController::addSelectionListener (LayerChangedDelegate* listener)
{
    if (listener == nullptr)
        return;

    // Adding a listener again moves it to the end of the order instead of having it told twice.
    selectionListeners.removeAllInstancesOf (listener);
    selectionListeners.add (listener);
}

void LayerController::removeSelectionListener (LayerChangedDelegate* listener)
{
    selectionListeners.removeAllInstancesOf (listener);
}

//==============================================================================
void LayerController::selectNoLayer()
{
    selectLayer (nullptr, false);
}

void LayerController::selectLayer (Layer* layer, bool extend)
{
    if (layer == nullptr)
    {
        selectItem (nullptr, extend, false);
        return;
    }

    // A layer that has no row is ignored and the selection stays as it was.
    if (auto* row = findItemForLayer (layer))
        selectItem (row, extend, false);
}

void LayerController::selectItem (LayerItem* row, bool extend, bool noScroll)
{
    if (layerManager == nullptr)
        return;

    if (row == nullptr)
    {
        anchorLayer = nullptr;
        layerManager->selectLayer (nullptr, true);

        if (delegate != nullptr)
            delegate->showLayerControls (nullptr);

        refreshRows();
        updateRemoveButton();
        updateAddSubLayerButton();
        return;
    }

    auto* layer = row->layer;
    // Remembered as the fixed end for a later selectRange().
    anchorLayer = layer;

    // In this mode the card row and other rows are not combined: extending onto the card becomes a
    // plain selection, and extending from the card to another row deselects the card first.
    if (extendedSelectionMode)
    {
        // The card layer is only ever selected on its own.
        if (isCardRow (row))
            extend = false;
        else if (extend)
            for (auto* other : rows)
                if (isCardRow (other) && isSelectedRow (other))
                    other->layer->setSelected (false);
    }

    auto* current = layerManager->getSelectedLayer();
    const bool currentIsSubLayer = current != nullptr && current->parent != nullptr;

    if (layer->parent != nullptr)
    {
        // A sub-row: its parent shows its sub-rows first, then the click selects as a plain one.
        if (! layer->parent->subLayersShown)
        {
            layer->parent->subLayersShown = true;

            if (auto* parentRow = findItemForLayer (layer->parent))
                parentRow->update();

            // The newly shown sub-rows make their parent taller, so the rows below have to move
            // and the container has to grow.
            layoutRows();
            resized();
        }

        extend = false;
    }

    // Extending toggles the clicked layer. While a sub-layer is the current selection, extending
    // falls through to a plain selection, so a row is not added to a selected sub-layer.
    if (extend && ! currentIsSubLayer)
    {
        if (layer->isSelected())
            layerManager->deselectLayers (layer, false);
        else
            layerManager->selectLayer (layer, false);

        const auto selection = layerManager->getSelectedLayers();

        // The controls show one layer at a time; with none or several selected they get null.
        if (delegate != nullptr)
            delegate->showLayerControls (selection.size() == 1 ? selection.getFirst() : nullptr);

        refreshRows();
        updateRemoveButton();
    }
    else
    {
        const auto selection = layerManager->getSelectedLayers();

        // Already the sole selection: nobody is told again and the list does not scroll.
        if (selection.size() == 1 && selection.getFirst() == layer)
            return;

        layerManager->selectLayer (layer, true);

        if (delegate != nullptr)
            delegate->showLayerControls (layer);

        refreshRows();
        updateRemoveButton();
    }

    tellListeners (layer);
    updateAddSubLayerButton();

    if (! noScroll)
        scrollToSelected();
}

void LayerController::selectRange (LayerItem* clickedRow)
{
    if (clickedRow == nullptr || layerManager == nullptr)
        return;

    const int a = rows.indexOf (clickedRow);
    // Only main rows are in rows, so an unset anchor, or one on a sub-layer, gives -1 and the loop
    // below takes the lowest selected main row instead.
    int b = rows.indexOf (findItemForLayer (anchorLayer));

    if (b < 0)
        for (int i = 0; i < rows.size() && b < 0; ++i)
            if (isSelectedRow (rows.getUnchecked (i)))
                b = i;

    // Without two usable ends, or with the card at either end, this acts as a plain click. The b <
    // 0 test has to come before rows[b].
    if (a < 0 || b < 0 || isCardRow (clickedRow) || isCardRow (rows[b]))
    {
        selectItem (clickedRow, false, true);
        return;
    }

    auto* anchorRowLayer = rows.getUnchecked (b)->layer;
    layerManager->selectLayer (anchorRowLayer, true);

    // Works in both directions: a = 4 and b = 1 select rows 1 to 4, as do a = 1 and b = 4.
    for (int i = juce::jmin (a, b); i <= juce::jmax (a, b); ++i)
        if (! isCardRow (rows.getUnchecked (i)))
            layerManager->selectLayer (rows.getUnchecked (i)->layer, false);

    // The anchor stays at the fixed end and does not move to the clicked row. With the anchor at
    // row 1, a range to 4 followed by a range to 2 leaves 1 and 2 selected.
    anchorLayer = anchorRowLayer;

    const auto selection = layerManager->getSelectedLayers();

    if (delegate != nullptr)
        delegate->showLayerControls (selection.size() == 1 ? selection.getFirst() : nullptr);

    refreshRows();

    // The anchor row is known not to be the card by now, so there is a removable layer in the
    // selection.
    if (removeButton != nullptr)
        removeButton->setEnabled (true);

    tellListeners (clickedRow->layer);
    updateAddSubLayerButton();
}

void LayerController::selectAll()
{
    if (layerManager == nullptr)
        return;

    // Starts from an empty selection, so layers skipped by the loop, and sub-layers, do not stay
    // selected.
    layerManager->selectLayer (nullptr, true);

    for (auto* row : rows)
    {
        if (extendedSelectionMode && (isCardRow (row) || ! row->layer->isVisible()))
            continue;

        layerManager->selectLayer (row->layer, false);

        if (delegate != nullptr)
            delegate->showLayerControls (nullptr);

        row->update();
    }

    updateRemoveButton();
    tellListeners (rows.isEmpty() ? nullptr : rows.getFirst()->layer);
    updateAddSubLayerButton();
}

//==============================================================================
void LayerController::updateAddLayerButton()
{
    // A negative limit means no limit and leaves the button as it is. With a limit of 10 the
    // button is enabled at 9 rows and disabled at 10.
    if (maxLayerCount >= 0 && duplicateButton != nullptr && removeButton != nullptr && addLayerButton != nullptr)
        addLayerButton->setEnabled (rows.size() < maxLayerCount);
}

LayerItem* LayerController::getSubLayerTargetRow()
{
    if (layerManager == nullptr)
        return nullptr;

    // Exactly one row or sub-row selected.
    Layer* selected = nullptr;
    int count = 0;

    // Counts layers and sub-layers alike, so a layer selected along with one of its own sub-layers
    // makes two and gives no target.
    for (auto* layer : layerManager->layers)
    {
        if (layer->isSelected())
            selected = layer, ++count;

        for (auto* sub : layer->subLayers)
            if (sub->isSelected())
                selected = sub, ++count;
    }

    if (count != 1)
        return nullptr;

    // A selected sub-layer stands for its parent, so a further effect is added beside it and not
    // inside it.
    auto* target = selected->parent != nullptr ? selected->parent : selected;
    auto* row = findItemForLayer (target);

    if (row == nullptr || ! target->canHaveSubLayers()
         || ! (target->acceptsBeforeEffects() || target->acceptsAfterEffects()))
        return nullptr;

    return row;
}

void LayerController::updateAddSubLayerButton()
{
    if (addSubLayerButton == nullptr)
        return;

    // Hidden while no effects are registered at all; otherwise shown, and enabled when the
    // selection gives a row that can take one.
    addSubLayerButton->setVisible (! getSubLayerEffectRegistry().empty());
    addSubLayerButton->setEnabled (getSubLayerTargetRow() != nullptr);
}
