#include "card/layers/GlintwoodEffect.h"

#include "card/layers/ItemPictureFit.h"
#include "core/app/GlobalAppComponent.h"
#include "core/image/SxImageFilters.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/items/DuskmoorItem.h"
#include "core/layers/LayerCallback.h"
#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/layers/LayerController.h"
#include "resources/pictures/InterfacePictures.h"
#include "tools/SxFunStuffPlacementTool.h"

#include <algorithm>

// The card family's answers to the item tools, and what the layer does to its items on its own: add an
// artwork item, reorder, flip, remove and reset. Message thread. A preview render reads the list, the
// placements and the pictures without a lock, so every road here that changes them passes the render gate
// first; only getItems, which painting asks, passes it only when it has to change the list.

namespace
{
    /** The name of the layers panel's remove button; the panel handles any control of that name. */
    const char* const removeLayerButtonName = "removeLayerButton";

    /** Centre, size and orientation: what a gesture can change. */
    bool samePlace (const SxPlacement& a, const SxPlacement& b) noexcept
    {
        return a.center.x == b.center.x && a.center.y == b.center.y
            && a.scale.x == b.scale.x && a.scale.y == b.scale.y
            && a.orientation == b.orientation;
    }

    bool hasPixels (const SxImageRgbaBytes* image) noexcept
    {
        return image != nullptr && image->width > 0 && image->height > 0;
    }

    SxRect wholeOf (const SxImageRgbaBytes& image) noexcept
    {
        return { 0.0f, 0.0f, (float) (image.width - 1), (float) (image.height - 1) };
    }

    void eraseAll (std::vector<SxFunItem*>& items, SxFunItem* item)
    {
        items.erase (std::remove (items.begin(), items.end(), item), items.end());
    }

    juce::Component* findDescendantNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getName() == name)
                return child;

            if (auto* found = findDescendantNamed (*child, name))
                return found;
        }

        return nullptr;
    }

    /** Has the application's layers panel remove its selected layers, as its remove button does. */
    void pressRemoveLayerButton()
    {
        auto* app = getGlobalAppComponent();

        if (app == nullptr || app->layerController == nullptr)
            return;

        auto* panel = app->layerController;
        juce::Component standIn (removeLayerButtonName);
        auto* button = findDescendantNamed (*panel, removeLayerButtonName);
        panel->controlChanged (button != nullptr ? button : &standIn);
    }

    /** The layer's selected items moved, each in turn, to the top of its list or to the bottom; then the
        whole working picture rendered and one undo state. Nothing without a selection.
    */
    void moveSelectedItems (GlintwoodEffect& layer, bool toFront)
    {
        jassert (layer.layerManager == nullptr || ! layer.layerManager->isRenderInProgress());

        const auto selected = layer.getSelectedItems();

        if (selected.empty())
            return;

        auto& items = layer.items;

        for (auto* item : selected)
        {
            eraseAll (items, item);
            items.insert (toFront ? items.end() : items.begin(), item);
        }

        auto* callback = layer.layerCallback;
        auto* picture = callback != nullptr ? callback->getSourceImage() : nullptr;

        if (hasPixels (picture))
            layer.renderRegionNow (wholeOf (*picture), false);

        if (callback != nullptr)
            callback->addUndoState();
    }
}

//==============================================================================
std::vector<SxFunItem*>& GlintwoodEffect::getItems (SxFunStuffPlacementTool* tool)
{
    if (isArtworkLayer() || tool == nullptr || tool != photoTool)
        return items;

    if (! items.empty() && items.front() == photoItem)
        return items;

    passRenderGate (false);
    jassert (layerManager == nullptr || ! layerManager->isRenderInProgress());

    eraseAll (items, photoItem);
    items.insert (items.begin(), photoItem);
    return items;
}

std::vector<SxPlacement*> GlintwoodEffect::getPlacements (SxPlacementTool*)
{
    return { photoItem };
}

void GlintwoodEffect::placementChanged (SxPlacementTool*, SxPlacement*, const SxPlacement&, bool finished)
{
    if (! finished)
        return;

    passRenderGate (false);

    if (layerCallback != nullptr)
        layerCallback->addUndoState();

    layerChanged (nullptr);
}

void GlintwoodEffect::itemPlacementChanged (SxFunStuffPlacementTool*, SxFunItem* item, const SxPlacement* before,
                                            SxRect*, bool finished)
{
    if (! finished || item == nullptr || before == nullptr || samePlace (*item, *before))
        return;

    // A render still running would clear the dirty flag set here when it finishes this layer.
    passRenderGate (false);

    if (layerManager != nullptr)
        layerManager->invalidateFromLayer (this, false);

    if (layerCallback != nullptr)
        layerCallback->addUndoState();
}

void GlintwoodEffect::itemSelected (SxFunStuffPlacementTool*, SxFunItem* item)
{
    // The object and main tabs, which show the stroke and the reorder and flip buttons, refresh here once
    // the card's panels exist.
    if (auto* artwork = dynamic_cast<DuskmoorItem*> (item))
    {
        objectStrokeSize = artwork->strokeSize;
        objectStrokeColor = artwork->strokeColor;
    }
}

void GlintwoodEffect::removeItem (SxFunItem* item)
{
    if (item == nullptr || item == photoItem || std::find (items.begin(), items.end(), item) == items.end())
        return;

    passRenderGate (false);
    jassert (layerManager == nullptr || ! layerManager->isRenderInProgress());

    item->updateCorners();
    const auto oldBounds = item->getBoundingRect();

    eraseAll (items, item);
    delete item;

    if (photoTool != nullptr && ! items.empty())
        photoTool->selectItem (items.front());

    renderRegionNow (oldBounds, false);

    if (layerCallback != nullptr)
        layerCallback->addUndoState();

    if (photoTool != nullptr && photoTool->document != nullptr)
        canvasOf (photoTool->document)->repaint();
}

void GlintwoodEffect::resetItem (SxFunItem*)
{
    auto* picture = layerCallback != nullptr ? layerCallback->getSourceImage() : nullptr;

    if (! hasPixels (picture))
        return;

    passRenderGate (false);

    photoItem->center.x = (float) picture->width * 0.5f;
    photoItem->center.y = (float) picture->height * 0.5f;
    photoItem->scale.x = (float) picture->width;
    photoItem->scale.y = (float) picture->height;
    photoItem->scale.z = 1.0f;
    photoItem->orientation = 0.0;
    photoItem->updateCorners();

    layerCallback->addUndoState();
    layerChanged (nullptr);
}

std::vector<SxFunItem*> GlintwoodEffect::getSelectedItems()
{
    if (isArtworkLayer())
        return isSelected() ? items : std::vector<SxFunItem*>();

    std::vector<SxFunItem*> selected;

    for (auto* item : items)
        if (item->isSelected)
            selected.push_back (item);

    return selected;
}

//==============================================================================
juce::Component* GlintwoodEffect::createTools()
{
    auto* options = Layer::createTools();

    if (isArtworkLayer())
    {
        itemSelected (nullptr, items.empty() ? nullptr : items.front());
        return options;
    }

    // The photo tool moves, turns and scales the photo on the card; it offers the photo's reset button only.
    auto* tool = new SxFunStuffPlacementTool ("positionPhoto", InterfacePictures::get ("photo_tool_normal"),
                                              InterfacePictures::get ("photo_tool_over"),
                                              InterfacePictures::get ("photo_tool_down"));
    tool->bringToFrontOnSelect = false;
    tool->showsHoverOutline = true;
    tool->showsAllOutlines = false;
    tool->multiSelectEnabled = false;
    tool->itemCallback = this;

    if (auto* app = getGlobalAppComponent())
        tool->document = app->document;

    tool->setTooltip ("Move and resize the background photo.");

    photoTool = tool;
    addTool (tool, false);
    return options;
}

bool GlintwoodEffect::keyPressed (const juce::KeyPress& key)
{
    if (! isArtworkLayer())
        return false;

    const int code = key.getKeyCode();

    if (code != juce::KeyPress::deleteKey && code != juce::KeyPress::backspaceKey)
        return false;

    // The panel removes the selected layers, this one among them: nothing of it is touched afterwards.
    pressRemoveLayerButton();
    return true;
}

DuskmoorItem* GlintwoodEffect::addArtworkItem (SxImageRgbaBytes* picture, const juce::String& path)
{
    if (picture == nullptr)
        return nullptr;

    if (! hasPixels (picture) || picture->pixels == nullptr)
    {
        picture->release();
        return nullptr;
    }

    passRenderGate (false);
    jassert (layerManager == nullptr || ! layerManager->isRenderInProgress());

    auto* item = new DuskmoorItem();
    item->owner = this;
    item->ownerLayer = this;
    item->placementImageFileName = path;
    item->picturePath = path;
    item->showsDeleteButton = false;
    item->showsDuplicateButton = false;

    auto* app = getGlobalAppComponent();
    item->document = app != nullptr ? app->document : nullptr;

    fitItemPicture (*picture, 1200);
    item->image = picture;
    item->ownsImage = true;

    // Sizes in the canvas's unit: its picture's longer side / 1024.
    const float g = item->document != nullptr ? item->document->getImageScaleUnit() : 1.0f;
    const float aspect = (float) picture->width / (float) picture->height;

    // One draw per statement, both always: the order of the draws is part of what a seed gives.
    const float r1 = getRandomFloat();
    const float r2 = getRandomFloat();

    if (aspect < 1.0f)
    {
        const float h = (float) (int) (r1 * (340.0f * g - 200.0f * g) + 200.0f * g);
        item->scale.x = aspect * h;
        item->scale.y = h;
    }
    else
    {
        const float w = (float) (int) (r2 * (500.0f * g - 350.0f * g) + 350.0f * g);
        item->scale.x = w;
        item->scale.y = w / aspect;
    }

    item->scale.z = 1.0f;
    item->createEditPanel();

    const auto working = getWorkingPictureSize();
    item->center.x = working.x * 0.5f;
    item->center.y = working.y * 0.5f;
    item->orientation = 0.0;
    item->updateCorners();

    items.push_back (item);
    return item;
}

void GlintwoodEffect::bringSelectedItemsToFront()
{
    passRenderGate (false);
    moveSelectedItems (*this, true);
}

void GlintwoodEffect::sendSelectedItemsToBack()
{
    passRenderGate (false);
    moveSelectedItems (*this, false);
}

void GlintwoodEffect::flipSelectedItems (bool horizontally)
{
    passRenderGate (false);
    jassert (layerManager == nullptr || ! layerManager->isRenderInProgress());

    for (auto* item : getSelectedItems())
    {
        auto* artwork = dynamic_cast<DuskmoorItem*> (item);

        if (artwork == nullptr)
            continue;

        if (horizontally)
            artwork->flipHorizontal = ! artwork->flipHorizontal;
        else
            artwork->flipVertical = ! artwork->flipVertical;

        if (artwork->image != nullptr)
            artwork->image->flip (horizontally);
    }
}
