/*
 * Builds one layer's row of controls and turns what the user does with them into changes of the
 * layer, the selection and the panel's layout. Button, slider and combo box events all go through
 * controlChanged, which knows the row's own controls by component name and hands the rest to the
 * layer. buildRow runs after the panel has placed the row; refreshing before that does nothing.
 * The list of sub-rows mirrors the layer's own list index by index, and building and moving
 * sub-rows must keep it so.
 */
#include "panels/layers/LayerItem.h"

#include "core/app/GlobalAppComponent.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponent.h"
#include "panels/layers/LayerCenterItem.h"
#include "panels/layers/LayerController.h"
#include "panels/layers/SelectSourceWizard.h"
#include "panels/layers/SubLayerDisclosureButton.h"
#include "panels/layers/SubLayerItem.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxSliderBase.h"
#include "toolkit/lookandfeel/SxSliderLookAndFeel.h"

namespace
{
    const int subRowHeight = 26;
    // A timer id, not a time; layoutSubLayerRows gives the delay when it starts the timer.
    const int fadeInTimer = 150;

    const juce::Colour highlightColour (142, 210, 219);
    const juce::Colour sliderGrey (109, 109, 109);

    /** The sub-rows' run sharing the sub-row's placement, as [first, last]; the BEFORE run comes first. */
    juce::Range<int> placementRun (const juce::Array<SubLayerItem*>& subRows, SubLayerItem* subRow)
    {
        // Both ends are inclusive, so callers clamp to getStart and getEnd, and the Range's length
        // is not the count. With two BEFORE rows followed by three AFTER rows, an AFTER row gives
        // first 2 and last 4. Rows of equal placement must stand together, since everything
        // between first and last counts as the run.
        const auto placement = subRow->layer->getEffectPlacement();
        int first = -1, last = -1;

        for (int i = 0; i < subRows.size(); ++i)
        {
            if (subRows.getUnchecked (i)->layer->getEffectPlacement() == placement)
            {
                if (first < 0)
                    first = i;

                last = i;
            }
        }

        return { first, last };
    }
}

LayerItem::LayerItem (Layer* layerToShow)
    : layer (layerToShow)
{
    jassert (layer != nullptr);
    isBackground = layer->isBackgroundLayer();
    setWantsKeyboardFocus (true);
}

LayerItem::~LayerItem()
{
    // The timer and the animator both work on the sub-rows, so they stop before the children are
    // deleted. subLayerRows holds plain pointers; clearing it deletes nothing.
    stopTimer (fadeInTimer);
    animator.cancelAllAnimations (false);
    subLayerRows.clear();
    deleteAllChildren();
}

//==============================================================================
void LayerItem::update()
{
    if (backgroundImage == nullptr)
        return;

    refreshDisclosure();
    setVisibilityPictures();
    backgroundImage->setImage (getRowBackgroundImage (layer->isSelected()));

    for (auto* subRow : subLayerRows)
        subRow->update();

    // A second click on a selected row's name edits it; an edit left by moving the focus elsewhere is kept.
    if (centreItem != nullptr && centreItem->label != nullptr)
        centreItem->label->setEditable (layer->isSelected(), false, false);
}

void LayerItem::controlChanged (juce::Component* sender)
{
    // The names must match those given in buildRow. A null sender has an empty name and so reaches
    // the last branch, which passes it on to the layer.
    const auto senderName = sender != nullptr ? sender->getName() : juce::String();
    auto* app = getGlobalAppComponent();

    if (senderName == "subLayerDisclosureButton")
    {
        // The flag still holds the old state here, so this is the collapsing case: a selected
        // sub-layer would vanish from view, so the selection moves to this row first.
        if (layer->subLayersShown && hasSelectedSubLayer() && controller != nullptr)
            controller->selectItem (this, false, true);

        // Flipped before the panel lays out its rows, because getTotalHeight reads the flag: with
        // three sub-layers the row goes from 41 to 119 or back.
        layer->subLayersShown = ! layer->subLayersShown;
        refreshDisclosure();

        if (controller != nullptr)
        {
            controller->layoutRows();
            controller->resized();
        }

        if (app != nullptr)
            app->addUndoState();
    }
    else if (senderName == "layerVisibleCheckbox")
    {
        // The render thread reads the flags of the whole stack.
        if (app != nullptr)
            app->waitForPreviewRender();

        layer->setVisible (! layer->isVisible());

        auto* manager = layer->layerManager;
        const auto needsRender = manager != nullptr ? manager->updateLayersAbove (layer, false) : true;

        // The next overlay is skipped only when nothing above has to render and this layer, in its
        // new state, is hidden or needs no render itself. The flag is set before the notification
        // below goes out.
        if (app != nullptr && ! needsRender && (! layer->isVisible() || ! layer->needsRender()))
            app->skipNextLoadingOverlay = true;

        // A whole-picture render is asked for even when nothing changed, so every click reaches the canvas.
        if (controller != nullptr && controller->layerManager != nullptr)
            controller->layerManager->notifyLayersChanged (nullptr);
        else if (manager != nullptr)
            manager->notifyLayersChanged (nullptr);

        update();

        if (app != nullptr)
            app->addUndoState();
    }
    else if (senderName == "layerOpacitySlider")
    {
        if (opacitySlider != nullptr)
            layer->opacity = (float) opacitySlider->getValue();

        layer->controlChanged (sender);
    }
    else if (senderName == "srcImageButton")
    {
        openSourceWizard();
        update();
    }
    else
    {
        layer->controlChanged (sender);
    }
}

int LayerItem::getRowHeight()
{
    return 41;
}

int LayerItem::getTotalHeight()
{
    return getRowHeight() + (layer->subLayersShown ? subRowHeight * getNumSubLayers() : 0);
}

bool LayerItem::hasSelectedSubLayer()
{
    for (auto* subRow : subLayerRows)
        if (subRow->layer->isSelected())
            return true;

    return false;
}

void LayerItem::timerCallback (int timerID)
{
    stopTimer (timerID);

    if (timerID == fadeInTimer)
        for (auto* subRow : subLayerRows)
            animator.fadeIn (subRow, 150);
}

void LayerItem::buildRow()
{
    // The background fills the row and lets every click through to the row and its controls.
    backgroundImage = new SxImageComponent ("layerRowBackground");
    backgroundImage->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (backgroundImage);
    // The expression gives left, top, right and bottom, so the picture follows the row's width but
    // keeps the plain row height when sub-rows are shown.
    backgroundImage->setBounds ("0, 0, left + parent.width, top + " + juce::String (getRowHeight()));
    backgroundImage->addMouseListener (this, false);

    centreItem = new LayerCenterItem();
    centreItem->name = layer->getName();
    centreItem->callback = this;
    centreItem->row = this;
    addAndMakeVisible (centreItem);
    centreItem->setBounds (80, 12, 100, 20);
    centreItem->buildInterface();
    backgroundImage->setImage (getRowBackgroundImage (layer->isSelected()));

    if (layer->hasOpacityControl())
    {
        opacitySlider = new SxSliderBase ("layerOpacitySlider");
        opacitySlider->setLookAndFeel (getSxSliderLookAndFeel());
        addAndMakeVisible (opacitySlider);
        opacitySlider->setBounds (192, 15, 33, 14);
        opacitySlider->setSliderStyle (juce::Slider::LinearBar);
        opacitySlider->setTextBoxIsEditable (true);
        opacitySlider->setDoubleClickReturnValue (false, 0.0);
        opacitySlider->setRange (0.0, 1.0, 0.01);
        opacitySlider->setTextValueSuffix ("%");
        // Set silently and before the row listens, so showing the layer's present opacity is not
        // taken for a change by the user.
        opacitySlider->setValue (layer->opacity, juce::dontSendNotification);
        opacitySlider->setColour (juce::Slider::thumbColourId, juce::Colour (65, 65, 65));
        opacitySlider->setColour (juce::Slider::backgroundColourId, sliderGrey);
        opacitySlider->setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        opacitySlider->setColour (juce::Slider::textBoxBackgroundColourId, sliderGrey);
        opacitySlider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::black);
        opacitySlider->setColour (juce::Slider::textBoxHighlightColourId, highlightColour);
        opacitySlider->setTooltip ("Change the layers opacity click then drag left or right or click in the "
                                   "box then type the number.");
        opacitySlider->addListener (this);
    }

    if (layer->hasSourceImageButton())
    {
        sourceButton = new SxImageButton ("srcImageButton");
        addAndMakeVisible (sourceButton);
        sourceButton->setBounds ("45, 11, left + 20, top + 20");
        const auto normal = InterfacePictures::get ("layer_source");
        const auto pressed = InterfacePictures::get ("layer_source_pressed");
        sourceButton->setImages (false, true, true,
                                 normal, 1.0f, juce::Colours::transparentBlack,
                                 pressed, 1.0f, juce::Colours::transparentBlack,
                                 pressed, 1.0f, juce::Colours::transparentBlack);
        sourceButton->addListener (this);
    }

    // The card layer cannot be hidden, moved or removed; the lock says so where other rows have controls.
    if (isBackground && operationButton == nullptr)
    {
        auto* lock = new SxImageComponent ("backgroundLock");
        lock->imageName = "layer_lock";
        const auto picture = InterfacePictures::get (lock->imageName);
        lock->setImage (picture);
        lock->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (lock);
        // Interface pictures hold two pixels per layout unit, as the 82 pixel background does for
        // the 41 high row, hence the halves.
        lock->setBounds (190, 10, picture.getWidth() / 2, picture.getHeight() / 2);
    }

    visibilityCheckbox = new SxImageButton ("layerVisibleCheckbox");
    addChildComponent (visibilityCheckbox);
    visibilityCheckbox->setBounds ("6, 11, left + 20, top + 20");
    visibilityCheckbox->setVisible (! visibilityToggleHidden);
    visibilityCheckbox->addListener (this);
    setVisibilityPictures();

    // The row grows by its shown sub-rows; the panel's placement keeps its left, top and width.
    const auto parts = juce::StringArray::fromTokens (getLayoutExpression(), ",", {});
    // The panel must have placed the row already; without four parts the bounds are left alone.
    // With two shown sub-layers, "0, 41, left + parent.width, top + 41" becomes "0, 41, left +
    // parent.width, top + 93".
    if (parts.size() == 4)
        setBounds (parts[0].trim() + ", " + parts[1].trim() + ", " + parts[2].trim()
                   + ", top + " + juce::String (getTotalHeight()));

    subLayerContainer = new SxComponent ("ItemLayerContainer");
    addChildComponent (subLayerContainer);
    // The container starts at 40, one pixel up into the row. layoutSubLayerRows puts the first
    // sub-row 1 below its top, so the sub-rows begin at 41, right under the plain row.
    subLayerContainer->setBounds (juce::String::formatted ("0, %d, left + parent.width, top + %d",
                                                           getRowHeight() - 1,
                                                           subRowHeight * getNumSubLayers()));

    disclosureButton = new SubLayerDisclosureButton ("subLayerDisclosureButton");
    addChildComponent (disclosureButton);
    disclosureButton->setBounds (44, 12, 14, 18);
    disclosureButton->addListener (this);
    refreshDisclosure();

    buildSubLayerRows();
    layoutSubLayerRows();
}

juce::Image LayerItem::getRowBackgroundImage (bool selected)
{
    return InterfacePictures::get (selected ? "layer_row_selected" : "layer_row");
}

void LayerItem::buttonClicked (juce::Button* button)        { controlChanged (button); }
void LayerItem::sliderValueChanged (juce::Slider* slider)   { controlChanged (slider); }
void LayerItem::comboBoxChanged (juce::ComboBox* box)       { controlChanged (box); }

int LayerItem::getNumSubLayers()
{
    return layer->canHaveSubLayers() ? layer->subLayers.size() : 0;
}

void LayerItem::buildSubLayerRows()
{
    if (subLayerContainer == nullptr)
        return;

    // Sub-rows are appended, so this expects subLayerRows to be empty; afterwards entry k shows
    // the layer's sub-layer k. The places set here are provisional, as layoutSubLayerRows then
    // moves each one to 1 + 26 * k.
    for (int i = 0; i < getNumSubLayers(); ++i)
    {
        auto* subRow = new SubLayerItem (layer->subLayers.getUnchecked (i), this);
        subRow->setName ("SubLayer" + juce::String (i));
        subRow->controller = controller;
        subLayerContainer->addAndMakeVisible (subRow);
        subRow->setBounds ("0, " + juce::String (subRowHeight * i) + ", left + parent.width, top + "
                           + juce::String (subRowHeight));
        subRow->buildRow();
        subLayerRows.add (subRow);
    }
}

void LayerItem::moveSubLayerItem (int index, SubLayerItem* subRow)
{
    const auto from = subLayerRows.indexOf (subRow);
    if (from < 0)
        return;

    const auto run = placementRun (subLayerRows, subRow);
    // A drop outside the run lands at its nearer end: with a run of 2 to 4, index 0 becomes 2 and
    // index 9 becomes 4.
    const auto to = juce::jlimit (run.getStart(), run.getEnd(), index);

    if (to != from)
    {
        // The target is the index the entry ends at: moving 2 to 4 turns a b c d e into a b d e c.
        // Both lists get the same target, which keeps entry k of one matched to entry k of the
        // other.
        layer->subLayers.move (layer->subLayers.indexOf (subRow->layer), to);
        subLayerRows.move (from, to);
        layer->invalidate (true);
    }

    // Also runs when nothing moved, so a sub-row that was dragged and let go slides back to its
    // place.
    layoutSubLayerRows();
}

void LayerItem::layoutSubLayerRows()
{
    refreshDisclosure();

    // The sub-rows run down from the container's top in the layer's order.
    for (int k = subLayerRows.size(); --k >= 0;)
    {
        auto* subRow = subLayerRows.getUnchecked (k);
        // Sub-row 2 goes to y = 1 + 26 * 2 = 53. Width and opacity are given their present values
        // as targets, so the slide leaves them as they are.
        animator.animateComponent (subRow, { 0, 1 + subRowHeight * k, subRow->getWidth(), subRowHeight },
                                   subRow->getAlpha(), 150, false, 0, 0.5, 0.5);
    }

    // The 175 ms wait is a little longer than the 150 ms slide, so the fade starts once the
    // sub-rows have arrived. Another layout in the meantime restarts the wait.
    if (! subLayerRows.isEmpty())
        startTimer (fadeInTimer, 175);
}

int LayerItem::findSubLayerDropIndex (SubLayerItem* subRow, const juce::MouseEvent& e)
{
    if (subLayerContainer == nullptr || ! subLayerRows.contains (subRow))
        return -1;

    const auto y = e.getEventRelativeTo (subLayerContainer).position.y;
    const auto run = placementRun (subLayerRows, subRow);

    // The 1 taken off is the gap above the first sub-row: y = 60 gives 59 / 26, so index 2. The
    // pointer decides, not the edges of the dragged sub-row. Nothing is moved here; the result is
    // an index that moveSubLayerItem accepts.
    return juce::jlimit (run.getStart(), run.getEnd(), (int) std::floor ((y - 1.0f) / (float) subRowHeight));
}

void LayerItem::hideVisibilityToggle()
{
    visibilityToggleHidden = true;

    if (visibilityCheckbox != nullptr)
        visibilityCheckbox->setVisible (false);
}

void LayerItem::openSourceWizard()
{
    auto* app = getGlobalAppComponent();

    if (app != nullptr)
        app->setCurrentTool (nullptr);

    auto* wizard = new SelectSourceWizard (this);
    // A safe pointer, so it turns null when the wizard is deleted. If show returns false, no panel
    // took the wizard, so it still belongs to this method and is deleted below.
    sourceWizard = wizard;

    // Shown, the wizard belongs to its slide-in panel.
    if (! wizard->show (app != nullptr ? app->getEffectControlColumn() : nullptr, nullptr))
        delete wizard;
}

void LayerItem::layerNameChanged (const juce::String& newName)
{
    layer->name = newName;
}

void LayerItem::mouseUp (const juce::MouseEvent& e)
{
    if (movedByDrag || controller == nullptr)
        return;

    const auto& mods = e.mods;

    // Shift selects a range only in extendedSelectionMode and without the command key; with
    // command held, the click goes to selectItem with its second argument true, whether or not
    // shift is down too.
    if (controller->extendedSelectionMode && mods.isShiftDown() && ! mods.isCommandDown())
        controller->selectRange (this);
    else
        controller->selectItem (this, mods.isCommandDown(), true);
}

//==============================================================================
void LayerItem::setVisibilityPictures()
{
    if (visibilityCheckbox == nullptr)
        return;

    const auto visible = layer->isVisible();
    const auto shown = InterfacePictures::get (visible ? "layer_visible" : "layer_hidden");
    const auto pressed = InterfacePictures::get (visible ? "layer_hidden" : "layer_visible");

    visibilityCheckbox->imageName = visible ? "layer_visible" : "layer_hidden";
    visibilityCheckbox->alternateImageName = visible ? "layer_hidden" : "layer_visible";
    visibilityCheckbox->setImages (false, true, true,
                                   shown, 1.0f, juce::Colours::transparentBlack,
                                   shown, 1.0f, juce::Colours::transparentBlack,
                                   pressed, 1.0f, juce::Colours::transparentBlack);
}

void LayerItem::refreshDisclosure()
{
    if (disclosureButton == nullptr)
        return;

    const auto count = getNumSubLayers();
    const auto shown = layer->subLayersShown;

    disclosureButton->setVisible (count > 0);
    // Set without a notification: one would come back through buttonClicked and controlChanged and
    // flip subLayersShown again.
    disclosureButton->setToggleState (shown, juce::dontSendNotification);
    disclosureButton->setTooltip (shown ? "Collapse layer effects" : "Expand layer effects");

    if (subLayerContainer != nullptr)
        subLayerContainer->setVisible (shown && count > 0);
}
