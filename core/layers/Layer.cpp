/*
 * Supplies the default life of a layer: its settings pass through a property set, its pages and
 * tools are rebuilt for a showing, and its picture is rendered only when stale. A change reported
 * to layerChanged climbs to the top-level layer and its manager, while invalidate marks the layer
 * and its ancestors dirty and drops their before-effects caches. The next getRenderedImage then
 * calls render and keeps the result; composite separately blends a layer image over the stack
 * below. Sub-layers form an owned tree that shares one callback and one manager, and render caches
 * and image switches are handled down that tree.
 */
#include "core/layers/Layer.h"

#include "core/app/AppDocumentView.h"
#include "core/app/AppServices.h"
#include "core/app/GlobalAppComponent.h"
#include "core/image/SxBlendModes.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerCallback.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerParameter.h"
#include "core/layers/LayerRowFactory.h"
#include "core/layers/SubLayer.h"
#include "core/platform/AppSupport.h"
#include "core/propertyset/SxPropertySet.h"
#include "core/util/SxMinMax.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "toolkit/tools/SxTool.h"

//==============================================================================
Layer::Layer()
{
    placement.updateCorners();
}

Layer::~Layer()
{
    deleteImage (beforeEffectsImage);
    // Only the key of the cache, a picture owned elsewhere, so it is cleared without a release.
    beforeEffectsSource = nullptr;
    deleteImage (outputImage);
    deleteImage (secondPassImage);
    deleteImage (sourceImage);

    deleteAllSubLayers();

    for (auto* parameter : parameters)
        delete parameter;
    parameters.clear();

    // Inside the destructor this virtual call runs Layer's own version; an override in a layer
    // class is not reached.
    deleteAllTools();

    // Pages are owned until destroyControls; a layer deleted while selected takes them with it.
    deletePanels();
}

void Layer::deletePanels()
{
    // The list is emptied before a page is deleted, so code run by a page's destructor finds no
    // half-deleted pages in the layer.
    auto doomed = panels;
    panels.clear();

    // A page's destructor deletes its controls, its engine and its other children before the page itself
    // goes. Deleting its children from out here instead would leave the page holding dangling pointers
    // to its scroller and engine.
    for (auto* page : doomed)
        delete page;
}

// Takes the pointer by reference, so the owner's field is null afterwards and a repeated call does
// nothing.
void Layer::deleteImage (SxImageRgbaBytes*& image)
{
    if (image != nullptr)
        image->release();

    image = nullptr;
}

void Layer::dropBeforeEffectsCache()
{
    deleteImage (beforeEffectsImage);
    beforeEffectsSource = nullptr;
}

void Layer::deleteAllSubLayers()
{
    auto doomed = subLayers;
    subLayers.clear();

    for (auto* sub : doomed)
        delete sub;
}

//==============================================================================
void Layer::imageListItemChosen (GenericImageList*, int) {}

void Layer::deleteAllTools()
{
    auto doomed = tools;
    tools.clear();
    currentTool = nullptr;

    // The application hears about the whole set while the tools still exist; deleting first would
    // hand it pointers to freed objects.
    if (auto* app = getAppServices())
        for (auto* tool : doomed)
            app->forgetDeletedTool (tool);

    for (auto* tool : doomed)
        delete tool;
}

Layer* Layer::clone()                               { return new Layer(); }

// Copies by saving the other layer and loading the result here, so a setting that a layer class
// leaves out of its property set is not carried over. Sub-layers are cloned one by one, and each
// clone runs this same method for its own settings and children.
void Layer::copySettingsFrom (Layer* other)
{
    if (other == nullptr || other == this)
        return;

    PropertySetFlags flags;
    flags.copy = true;

    SxPropertySet settings;
    other->saveToPropertySet (settings, &flags);

    deleteAllSubLayers();
    selected = false;
    inLayerPresets = other->inLayerPresets;
    // Set before the sub-layers are added, because addSubLayer hands these two pointers on to each
    // new child.
    setLayerManager (other->layerManager);
    setLayerCallback (other->layerCallback);

    loadFromPropertySet (settings, &flags);

    for (auto* sub : other->subLayers)
    {
        auto* copy = sub->clone();

        // A clone that is not a SubLayer is thrown away. That happens to a sub-layer class that
        // does not override clone, since the base version makes a plain Layer.
        if (dynamic_cast<SubLayer*> (copy) != nullptr)
        {
            copy->copySettingsFrom (sub);
            addSubLayer (copy);
        }
        else
        {
            delete copy;
        }
    }

    invalidate (true);
}

LayerItem* Layer::createLayerItem()
{
    if (auto factory = getLayerRowFactory())
        return factory (*this);

    return nullptr;
}

bool Layer::supportsCompositeModes()                { return false; }

void Layer::destroyControls()
{
    for (auto* sub : subLayers)
        sub->destroyControls();

    // The parameter objects let go of their controls while the pages still exist; once
    // deletePanels has run, their pointers would dangle.
    for (auto* parameter : parameters)
        parameter->destroyControls();

    // The tools are only deselected here. They live on until deleteAllTools runs, from
    // buildControls or the destructor.
    if (auto* app = getAppServices())
        if (app->hasToolPanel())
            for (auto* tool : tools)
                if (tool != nullptr && tool == app->getCurrentTool())
                    app->setCurrentTool (nullptr);

    deletePanels();
}

void Layer::aboutToShowControls()                   {}
bool Layer::hasOpacityControl()                     { return opacityControlShown; }
bool Layer::hasBlendModeControl()                   { return blendModeControlShown; }
void Layer::resetToDefaults()                       {}
void Layer::reservedHook13()                        {}
void Layer::randomize()                             {}
void Layer::randomizeSpecial()                      { randomize(); }
juce::String Layer::getDisplayName()                { return "Layer"; }
juce::String Layer::getPresetFolderName()           { return getDisplayName(); }
juce::String Layer::getName()                       { return name.isEmpty() ? getDisplayName() : name; }

//==============================================================================
void Layer::addTool (SxTool* tool, bool selectFirst)
{
    tools.add (tool);

    // The first tool of the list becomes current, not the one just added: adding B after A with
    // selectFirst selects A.
    if (selectFirst)
        currentTool = tools.getFirst();
}

void Layer::removeTool (SxTool* tool)
{
    tools.removeAllInstancesOf (tool);
    // The selection falls back to the first tool even if another one was removed: with A, B and C
    // where C is current, removing B makes A current.
    currentTool = tools.isEmpty() ? nullptr : tools.getFirst();
}

SxTool* Layer::getCurrentTool()                     { return currentTool; }
bool Layer::hasTools()                              { return ! tools.isEmpty(); }
void Layer::reservedHook23()                        {}

juce::Component* Layer::createTools()
{
    for (auto* parameter : parameters)
        parameter->createTools (this);

    return nullptr;
}

bool Layer::acceptsTool (SxTool*)                   { return true; }

void Layer::selectTool (SxTool* tool)
{
    // Null also goes to the application, as its new current tool.
    if (tool == nullptr || ! tool->isActive())
        if (auto* app = getAppServices())
            app->setCurrentTool (tool);

    currentTool = tool;
}

void Layer::reservedHook27()                        {}

void Layer::addParameter (LayerParameter* parameter)
{
    parameters.add (parameter);
}

void Layer::removeParameter (LayerParameter* parameter)
{
    // Only takes the object out of the list. The destructor deletes what is still listed, so the
    // caller has to look after a removed parameter.
    parameters.removeFirstMatchingValue (parameter);
}

//==============================================================================
void Layer::buildControls()
{
    // The layer owns its tools: the ones the next showing replaces are deleted, not dropped.
    deleteAllTools();
    // createPanels appends to the page list without emptying it, so destroyControls has to run
    // between two builds; otherwise the old pages stay listed beside new ones of the same names.
    createPanels();
}

void Layer::controlsShown()                         {}
bool Layer::panelsScrollVertically()                { return false; }

void Layer::createPanels()
{
    // Page "0" always exists, also for a layer that asks for none: the tab controller shows it.
    const auto count = juce::jmax (1, getPanelCount());
    const auto scrolls = panelsScrollVertically();

    for (int index = 0; index < count; ++index)
    {
        auto* page = new SxMainTabComponent (false, scrolls);
        page->setName (juce::String (index));
        panels.add (page);
        page->setBounds (0, 0, 256, 1000);
        page->setVisible (index == 0);
    }
}

int Layer::getPanelCount()                          { return 0; }

void Layer::controlChanged (juce::Component* sender)
{
    for (auto* parameter : parameters)
        parameter->controlChanged (sender);
}

void Layer::buttonClicked (juce::Button* button)            { controlChanged (button); }
// A JUCE timer repeats until it is stopped. An override that handles an id must call this or stop
// the id itself to keep it one-shot.
void Layer::timerCallback (int timerID)                     { stopTimer (timerID); }
void Layer::segmentSelected (int, juce::Component*)         {}
void Layer::sliderValueChanged (juce::Slider* slider)       { controlChanged (slider); }
void Layer::comboBoxValueChanged (juce::ComboBox* box)      { controlChanged (box); }

void Layer::updateControls()
{
    for (auto* page : panels)
        page->update();

    for (auto* parameter : parameters)
        parameter->update();
}

void Layer::addUndoState()
{
    if (layerCallback != nullptr)
        layerCallback->addUndoState();
}

juce::Array<SxMainTabComponent*> Layer::getPanels() { return panels; }

SxTool* Layer::getPrimaryTool()
{
    if (auto* app = getAppServices())
        return app->getPanTool();

    return nullptr;
}

bool Layer::hasPresets()
{
    auto* app = getAppServices();

    if (app == nullptr)
        return false;

    auto folder = getApplicationSupportFolder().getChildFile (app->getDataFolderName())
                                               .getChildFile ("EffectPresets")
                                               .getChildFile (getPresetFolderName());

    if (! folder.isDirectory())
        return false;

    // Subfolders and hidden files do not count, and a folder with a single file still answers
    // false; it takes two.
    return folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*") > 1;
}

void Layer::installStockPresets()                   {}

//==============================================================================
void Layer::saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    for (auto* parameter : parameters)
        parameter->saveToPropertySet (set, flags);

    // Neither the sub-layers nor the selection are written here, which is why copySettingsFrom
    // deals with both itself.
    set.setString ("layerName", name);
    set.setBool ("subLayersShown", subLayersShown);
    set.setFloat ("layerOpacity", opacity);
    set.setBool ("visible", visible);
    set.setInt ("compositeMode", compositeMode);
}

void Layer::loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    // The source copy may depend on the settings about to be replaced.
    deleteImage (sourceImage);

    for (auto* parameter : parameters)
        parameter->loadFromPropertySet (set, flags);

    name = set.getValue ("layerName", {});
    subLayersShown = set.getBoolValue ("subLayersShown", true);
    opacity = (float) set.getFiniteDoubleValue ("layerOpacity", 1.0);
    visible = set.getIntValue ("visible", 1) != 0;
    // The number is stored unchecked. Outside 0 to 11 composite finds no kernel, and the layer
    // then leaves the stack below as it is.
    compositeMode = set.getIntValue ("compositeMode", 0);

    invalidate (true);
}

void Layer::loadFromTextPreset (const juce::StringArray&)
{
    invalidate (true);
}

//==============================================================================
void Layer::workingImageChanged (SxImageRgbaBytes* image, bool remap)
{
    dropBeforeEffectsCache();

    for (auto* sub : subLayers)
        sub->workingImageChanged (image, remap);

    deleteImage (sourceImage);

    for (auto* parameter : parameters)
        parameter->workingImageChanged (image, remap);

    // With no output image getRenderedImage has to render again, even if the dirty flag is false.
    releaseOutputBuffer();
}

// Goes down the tree like workingImageChanged but does not notify the parameter objects, since the
// working picture itself stays the same.
void Layer::releaseRenderCache()
{
    dropBeforeEffectsCache();

    for (auto* sub : subLayers)
        sub->releaseRenderCache();

    deleteImage (sourceImage);
    releaseOutputBuffer();
}

SxImageRgbaBytes* Layer::prepareHiResSourceImage (SxImageRgbaBytes* image)  { return image; }
void Layer::reservedHook55()                        {}

void Layer::remapToImage (SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    // The guard in beginImageSwitch covers the sub-layers only. The parameters below are remapped
    // on every call, so each call needs one matching remapBackFromImage.
    beginImageSwitch (from, to);

    for (auto* parameter : parameters)
        parameter->remapToImage (from, to);
}

void Layer::remapBackFromImage (SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    endImageSwitch (from, to);

    for (auto* parameter : parameters)
        parameter->remapBackFromImage (from, to);
}

//==============================================================================
void Layer::layerChanged (const SxRect* region)
{
    // Roads that change a layer pass the render gate first; a change here would race the render's reads.
    jassert (layerManager == nullptr || ! layerManager->isRenderInProgress());

    // Only a top-level layer talks to the manager. A sub-layer marks itself and its ancestors
    // dirty for a whole-picture change, then lets its parent report.
    if (parent != nullptr)
    {
        if (region == nullptr)
            invalidate (true);

        parent->layerChanged (region);
        return;
    }

    // Without a manager there is no stack to inform; the dirty flag alone makes the next
    // getRenderedImage render.
    if (layerManager == nullptr)
    {
        invalidate (true);
        return;
    }

    if (region == nullptr)
    {
        layerManager->invalidateFromLayer (this, true);
    }
    else
    {
        // The invalidation comes before the notification, so that a render set off by the
        // notification does not meet outputs still marked as current.
        layerManager->invalidateFromLayer (this, false);
        layerManager->notifyLayersChanged (region);
    }
}

bool Layer::isBackgroundLayer()                     { return false; }
bool Layer::isSelected()                            { return selected; }
void Layer::setSelected (bool shouldBeSelected)     { selected = shouldBeSelected; }
int Layer::getInitialPanelIndex()                   { return initialPanelIndex == -1 ? getDefaultPanelIndex() : initialPanelIndex; }
int Layer::getDefaultPanelIndex()                   { return 0; }
bool Layer::isVisible()                             { return visible; }
void Layer::setVisible (bool shouldBeVisible)       { visible = shouldBeVisible; }
bool Layer::needsRender()                           { return dirty; }

// True spreads up to every ancestor, because their pictures build on this one. False clears the
// flag here and in the before-effects below, but leaves the ancestors alone.
void Layer::invalidate (bool shouldBeDirty)
{
    dirty = shouldBeDirty;

    if (shouldBeDirty)
    {
        dropBeforeEffectsCache();

        // The ancestors' fields are set directly. Calling their invalidate would come back down to
        // a before-effect and recurse without end.
        for (auto* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent)
        {
            ancestor->dirty = true;
            ancestor->dropBeforeEffectsCache();
        }
    }

    // After-effects (placement 1) are skipped and keep their own flag; their parent has already
    // been marked dirty.
    for (auto* sub : subLayers)
        if (sub->getEffectPlacement() == 0)
            sub->invalidate (shouldBeDirty);
}

//==============================================================================
void Layer::render (LayerRenderRequest& request)
{
    // Each render starts with fresh before-effects. The cache then serves repeated
    // getSourceWithBeforeEffects calls until something drops it.
    dropBeforeEffectsCache();

    for (auto* parameter : parameters)
        parameter->prepareRender (request);

    ensureOutputBuffer (request);
}

void Layer::composite (LayerRenderRequest& request, SxImageRgbaBytes* layerImage, SxImageRgbaBytes* output)
{
    auto* current = request.currentImage;

    if (output == nullptr || layerImage == nullptr || current == nullptr)
        return;

    // Every kernel reads the output and the current image at the layer image's coordinates, so the region
    // must lie inside all three.
    const int right = minInt (minInt (layerImage->width, output->width), current->width) - 1;
    const int bottom = minInt (minInt (layerImage->height, output->height), current->height) - 1;

    if (right < 0 || bottom < 0)
        return;

    // Clipping works on a copy, so the request keeps its full region for later users.
    SxRect region = request.region;
    clipRectToBounds (region, { 0.0f, 0.0f, (float) right, (float) bottom });

    // The blend calls below use output as both backdrop and destination, so the stack below has to
    // be in it first.
    output->copyRectFrom (*current, region, (int) region.left, (int) region.top);

    switch (compositeMode)
    {
        case 0:  SxImageRgbaBytes::compositeOver (*output, *layerImage, &region); break;
        case 1:  blendDarken (*output, *output, *layerImage, &region); break;
        case 2:  blendMultiply (*output, *output, *layerImage, &region); break;
        case 3:  blendColorBurn (*output, *output, *layerImage, 1.0f, &region); break;
        case 4:  blendLighten (*output, *output, *layerImage, 1.0f, &region); break;
        case 5:  blendScreen (*output, *output, *layerImage, &region); break;
        case 6:  blendColorDodge (*output, *output, *layerImage, &region); break;
        case 7:  blendOverlay (*output, *output, *layerImage, &region); break;
        case 8:  blendSoftLight (*output, *output, *layerImage, &region); break;
        case 9:  blendHardLight (*output, *output, *layerImage, 1.0f, &region); break;
        case 10: blendVividLight (*output, *output, *layerImage, &region); break;
        case 11: blendLinearLight (*output, *output, *layerImage, &region); break;
        default: break; // no kernel: the output keeps the copy of the stack below
    }
}

SxImageRgbaBytes* Layer::getRenderedImage (LayerRenderRequest& request)
{
    auto* current = request.currentImage;

    // Returns before the flag is touched, so a dirty layer stays dirty until a request brings a
    // picture.
    if (current == nullptr)
        return nullptr;

    if (! dirty && outputImage != nullptr
         && outputImage->width == current->width && outputImage->height == current->height)
        return outputImage;

    render (request);
    dirty = false;
    // The layer keeps ownership. The image can be released by a later size change or cache drop,
    // so a caller should not hold on to the pointer.
    return outputImage;
}

void Layer::ensureBufferForRequest (SxImageRgbaBytes*& buffer, const LayerRenderRequest& request)
{
    auto* current = request.currentImage;

    if (current == nullptr)
        return;

    // A buffer of the right size is kept together with its old pixels. Code that does not
    // overwrite the whole picture has to clear it first.
    if (buffer != nullptr && buffer->width == current->width && buffer->height == current->height)
        return;

    deleteImage (buffer);
    buffer = new SxImageRgbaBytes (current->width, current->height);
}

void Layer::ensureOutputBuffer (LayerRenderRequest& request)    { ensureBufferForRequest (outputImage, request); }
void Layer::releaseOutputBuffer()                   { deleteImage (outputImage); }
bool Layer::isAlwaysVisible()                       { return false; }
bool Layer::needsSecondPass()                       { return false; }
SxImageRgbaBytes* Layer::renderSecondPass (LayerRenderRequest&)   { return nullptr; }
void Layer::releaseSecondPassBuffer()               { deleteImage (secondPassImage); }
void Layer::reservedHook77 (juce::Graphics&, AppDocumentView*, const SxRect&, const SxRect&) {}
bool Layer::keyPressed (const juce::KeyPress&)      { return false; }
bool Layer::keyStateChanged (bool)                  { return false; }
void Layer::penGestureCommand()                     {}
float Layer::getRenderScale()                       { return lastRequest.scale; }

void Layer::renderRegionNow (SxRect region, bool flag)
{
    if (auto* app = getAppServices())
        app->renderRegionNow (&region, flag);
}

void Layer::renderRegionNow (const SxRect* region, bool flag)
{
    if (region == nullptr)
        renderWholeImageNow (flag);
    else
        renderRegionNow (*region, flag);
}

void Layer::renderWholeImageNow (bool flag)
{
    SxImageRgbaBytes* image = outputImage;

    // Before the first render there is no output, so the size comes from the working picture
    // instead.
    if (image == nullptr && layerCallback != nullptr)
        image = layerCallback->getSourceImage();

    if (image == nullptr)
        return;

    // Inclusive edges again: an image of 640 by 480 gives the region 0, 0, 639, 479.
    renderRegionNow (SxRect { 0.0f, 0.0f, (float) (image->width - 1), (float) (image->height - 1) }, flag);
}

void Layer::ensureSourceBuffer (LayerRenderRequest& request)    { ensureBufferForRequest (sourceImage, request); }
void Layer::reservedHook85()                        {}

//==============================================================================
bool Layer::acceptsBeforeEffects()                  { return false; }
bool Layer::acceptsAfterEffects()                   { return false; }
int Layer::getEffectPlacement()                     { return 0; }
bool Layer::reservedFlag89()                        { return true; }
bool Layer::canHaveSubLayers()                      { return true; }
SxImageRgbaBytes* Layer::getSourceImage (LayerRenderRequest& request)   { return request.baseImage; }

SxImageRgbaBytes* Layer::getSourceWithBeforeEffects (LayerRenderRequest& request)
{
    auto* source = getSourceImage (request);

    bool hasVisibleBeforeEffect = false;

    for (auto* sub : subLayers)
        if (sub->isVisible() && sub->getEffectPlacement() == 0)
            hasVisibleBeforeEffect = true;

    // Here the caller gets the source itself, not a copy, so the result must be treated as
    // read-only and not owned.
    if (! hasVisibleBeforeEffect || source == nullptr)
    {
        dropBeforeEffectsCache();
        return source;
    }

    // Only the address and size are compared. New pixels under the same pointer go unnoticed
    // unless invalidate, render or another method drops the cache.
    if (beforeEffectsImage != nullptr && beforeEffectsSource == source
         && beforeEffectsImage->width == source->width && beforeEffectsImage->height == source->height)
        return beforeEffectsImage;

    dropBeforeEffectsCache();
    beforeEffectsSource = source;
    // The effects draw in place, so they work on a clone and the source keeps its pixels.
    beforeEffectsImage = SxImageRgbaBytes::clone (*source);
    applyBeforeEffects (request, beforeEffectsImage);
    return beforeEffectsImage;
}

void Layer::addSubLayer (Layer* subLayer)
{
    // insertSubLayer places the layer after the given index, so the last index asks for the end:
    // with three sub-layers, 2 becomes position 3.
    insertSubLayer (subLayer, subLayers.size() - 1);
}

bool Layer::isAncestorOrSelf (const Layer* other) const
{
    for (auto* layer = this; layer != nullptr; layer = layer->parent)
        if (layer == other)
            return true;

    return false;
}

void Layer::insertSubLayer (Layer* subLayer, int index)
{
    // Taking in an ancestor would close a loop, and walks along parent, as in invalidate, would
    // never end. A refused layer still belongs to the caller.
    if (subLayer == nullptr || isAncestorOrSelf (subLayer))
        return;

    // Runs before positions are worked out, so when a layer moves within the same parent, the
    // index counts in the list without it.
    if (subLayer->parent != nullptr)
        subLayer->parent->removeSubLayer (subLayer);

    // Stays at the list size when there is no after-effect, which leaves before-effects free to go
    // anywhere.
    int firstAfter = subLayers.size();

    for (int i = 0; i < subLayers.size(); ++i)
    {
        if (subLayers.getUnchecked (i)->getEffectPlacement() == 1)
        {
            firstAfter = i;
            break;
        }
    }

    // An index of -1 or less means the front of the list.
    const int position = juce::jmax (index, -1) + 1;

    // Clamping keeps the two groups apart. With two before-effects and one after-effect,
    // firstAfter is 2; index 0 asks for position 1, which a before-effect gets, while an
    // after-effect is moved to 2.
    if (subLayer->getEffectPlacement() == 1)
        subLayers.insert (juce::jlimit (firstAfter, subLayers.size(), position), subLayer);
    else
        subLayers.insert (juce::jlimit (0, firstAfter, position), subLayer);

    subLayer->parent = this;
    subLayer->setLayerCallback (layerCallback);
    subLayer->setLayerManager (layerManager);
    invalidate (true);
}

void Layer::removeSubLayer (Layer* subLayer)
{
    if (subLayer == nullptr || ! subLayers.contains (subLayer))
        return;

    subLayers.removeAllInstancesOf (subLayer);
    // The layer no longer reaches its old parent, callback or manager, and the caller now has to
    // delete it or insert it elsewhere.
    subLayer->parent = nullptr;
    subLayer->setLayerCallback (nullptr);
    subLayer->setLayerManager (nullptr);
    invalidate (true);
}

void Layer::beginImageSwitch (SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    dropBeforeEffectsCache();

    // A sub-layer's remapToImage normally begins its switch already, so the second call in the
    // loop below stops here after dropping the cache. It still matters for a class whose
    // remapToImage does not call the base.
    if (imageSwitchActive)
        return;

    imageSwitchActive = true;

    for (auto* sub : subLayers)
    {
        sub->remapToImage (from, to);
        sub->beginImageSwitch (from, to);
    }
}

void Layer::endImageSwitch (SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    dropBeforeEffectsCache();

    // An end without a begin stops here, so the sub-layers are not mapped back twice.
    if (! imageSwitchActive)
        return;

    imageSwitchActive = false;

    for (auto* sub : subLayers)
    {
        sub->remapBackFromImage (from, to);
        sub->endImageSwitch (from, to);
    }
}

void Layer::forwardToSubLayers (void* a, void* b, void* c)
{
    for (auto* sub : subLayers)
        if (auto* effect = dynamic_cast<SubLayer*> (sub))
            effect->subLayerHook (a, b, c);
}

void Layer::applyBeforeEffects (LayerRenderRequest& request, SxImageRgbaBytes* image)
{
    // The effects run in list order on the same image, so each one works on the result of those
    // before it.
    for (auto* sub : subLayers)
    {
        if (sub->isVisible() && sub->getEffectPlacement() == 0)
        {
            // Recorded before the effect runs, because getRenderScale answers from lastRequest.
            sub->lastRequest = request;

            if (auto* effect = dynamic_cast<SubLayer*> (sub))
                effect->applyBeforeEffect (request, image);
        }
    }
}

// The counterpart of applyBeforeEffects for placement 1. The base render does not call it; a layer
// class has to do so once its own drawing is finished.
void Layer::applyAfterEffects (LayerRenderRequest& request, SxImageRgbaBytes* image)
{
    for (auto* sub : subLayers)
    {
        if (sub->isVisible() && sub->getEffectPlacement() == 1)
        {
            sub->lastRequest = request;

            if (auto* effect = dynamic_cast<SubLayer*> (sub))
                effect->applyAfterEffect (request, image);
        }
    }
}

//==============================================================================
void Layer::setLayerManager (LayerManager* manager)
{
    layerManager = manager;

    // Passed down at once; together with insertSubLayer, which does the same for newcomers, this
    // keeps the whole tree on one manager.
    for (auto* sub : subLayers)
        sub->setLayerManager (manager);
}

void Layer::setLayerCallback (LayerCallback* callback)
{
    layerCallback = callback;

    for (auto* sub : subLayers)
        sub->setLayerCallback (callback);
}

bool Layer::canAcceptSubLayer (Layer* prototype)
{
    if (prototype == nullptr)
        return false;

    // Any placement other than 0 counts as an after-effect here. Both questions answer false in
    // the base class, and insertSubLayer does not ask them, so the caller has to check first.
    return prototype->getEffectPlacement() == 0 ? acceptsBeforeEffects() : acceptsAfterEffects();
}
