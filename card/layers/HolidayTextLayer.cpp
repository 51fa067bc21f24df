#include "card/layers/HolidayTextLayer.h"

#include "card/panels/HolidayShadowControls.h"
#include "core/app/GlobalAppComponent.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerCallback.h"
#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/layers/LayerController.h"
#include "resources/pictures/InterfacePictures.h"
#include "textart/engine/QuilTextArtLayout.h"
#include "textart/item/HolidayTextItem.h"
#include "textart/styles/QuilTextArtBuiltInStyles.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "toolkit/controls/SxTabSegmentButton.h"

namespace
{
    /** The share of the working picture's width a new text may take (its height: 45 %). */
    constexpr float newTextWidthFraction = 0.62f;

    /** A text item owned by the layer, in the application's document. */
    HolidayTextItem* makeTextItem (HolidayTextLayer& layer)
    {
        auto* item = new HolidayTextItem();
        item->owner = &layer;
        item->ownerLayer = &layer;

        if (auto* app = getGlobalAppComponent())
            item->document = app->document;

        return item;
    }

    /** Stops a running preview render before the text's layout and placement change under it. Only for a
        layer in a stack: a layer under construction is read by no render.
    */
    void passTextRenderGate (Layer& layer)
    {
        if (layer.layerManager == nullptr)
            return;

        if (auto* app = getGlobalAppComponent())
            app->waitForPreviewRender (false);
    }

    void captionAdjustArea()
    {
        auto* app = getGlobalAppComponent();

        if (app == nullptr || app->effectTitleLabel == nullptr)
            return;

        app->effectTitleLabel->setText ("ADJUST", juce::dontSendNotification);
        setLayoutExpression (*app->effectTitleLabel, "2, 3, left + 60, top + 23");
    }
}

//==============================================================================
HolidayTextLayer::~HolidayTextLayer() = default;

Layer* HolidayTextLayer::clone()
{
    auto* layer = new HolidayTextLayer();
    layer->renderShadows = false;
    return layer;
}

juce::String HolidayTextLayer::getDisplayName()     { return "Text"; }
bool HolidayTextLayer::panelsScrollVertically()     { return true; }

HolidayTextItem* HolidayTextLayer::getTextItem()
{
    return items.empty() ? nullptr : dynamic_cast<HolidayTextItem*> (items.front());
}

QuilTextArt::Spec* HolidayTextLayer::getTextSpec()
{
    auto* item = getTextItem();
    return item != nullptr ? &item->spec : nullptr;
}

void HolidayTextLayer::textSpecChanged()
{
    refreshTextItem();
}

//==============================================================================
bool HolidayTextLayer::addItemFromPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    auto* item = makeTextItem (*this);
    item->loadFromPropertySet (set, flags);
    item->createEditPanel();

    // setLayout keeps the saved scale and text origin when this machine's fonts lay the text out larger or
    // smaller than the saved bounds.
    item->setLayout (QuilTextArt::buildLayout (item->spec));
    item->updatePreviewImage();

    items.push_back (item);
    return true;
}

void HolidayTextLayer::refreshTextItem()
{
    auto* item = getTextItem();

    if (item == nullptr)
        return;

    // setLayout moves and resizes the placement a running render reads.
    passTextRenderGate (*this);
    item->setLayout (QuilTextArt::buildLayout (item->spec));
    item->updatePreviewImage();

    if (layerCallback != nullptr)
        layerCallback->addUndoState();

    passTextRenderGate (*this);
    layerChanged (nullptr);

    if (auto* app = getGlobalAppComponent())
        if (app->document != nullptr)
            app->document->repaint();
}

void HolidayTextLayer::focusTextEditor()
{
    if (textPanel == nullptr || textPanel->words == nullptr)
        return;

    textPanel->words->grabKeyboardFocus();
    textPanel->words->selectAll();
}

bool HolidayTextLayer::flushPendingTextEdits (LayerManager* stack)
{
    if (stack == nullptr)
        return false;

    bool flushed = false;

    for (auto* layer : stack->getLayers())
        if (auto* text = dynamic_cast<HolidayTextLayer*> (layer))
            if (text->textPanel != nullptr)
                flushed = text->textPanel->flushPendingCommit() || flushed;

    return flushed;
}

//==============================================================================
void HolidayTextLayer::buildControls()
{
    // A page built before and never torn down would keep its panel bound to this layer.
    if (! panels.isEmpty())
        destroyControls();

    Layer::buildControls();
    captionAdjustArea();

    if (auto* page = panels.getFirst())
    {
        page->createLayout (5, 3);

        // The tab shows the letter T: grey at rest and under the mouse, turquoise while its page is shown.
        const auto grey = InterfacePictures::get ("text_tab_normal");
        page->setTabButtonImages (grey, grey, InterfacePictures::get ("text_tab_down"));
        page->setName ("Text");

        if (auto* button = page->tabButton.getComponent())
            button->title.clear();

        textPanel = new QuilTextArtPanel (*this, QuilTextArtPanel::Options { true });
        page->appendControl (textPanel);

        shadowControls = new HolidayShadowControls (this, &shadowOpacity, &shadowSoftness, &shadowDistance);
        page->appendControl (shadowControls);

        page->layoutControls();
    }

    initialPanelIndex = 0;
    updateControls();
}

void HolidayTextLayer::updateControls()
{
    GlintwoodEffect::updateControls();

    if (textPanel != nullptr)
        textPanel->update();
}

void HolidayTextLayer::destroyControls()
{
    // A typed word or picked colour still waiting for its pause lands in the text before the panel goes.
    if (textPanel != nullptr)
        textPanel->flushPendingCommit();

    textPanel = nullptr;
    GlintwoodEffect::destroyControls();
}

//==============================================================================
HolidayTextLayer* addTextLayerWithStyle (int styleIndex)
{
    auto* app = getGlobalAppComponent();

    if (app == nullptr || app->getSourceImage() == nullptr || app->isRendering())
        return nullptr;

    // The panel is the one road into the stack; without it the layer would have nowhere to go.
    auto* panel = app->layerController;

    if (panel == nullptr || app->layerManager == nullptr)
        return nullptr;

    auto* layer = new HolidayTextLayer();
    layer->renderShadows = false;
    layer->setLayerManager (app->layerManager);
    layer->setLayerCallback (app);
    layer->name = "Text";

    auto* item = makeTextItem (*layer);
    const auto sample = QuilTextArt::getBuiltInStyleSampleText (styleIndex);

    if (sample.isNotEmpty())
        item->spec.text = sample;

    QuilTextArt::applyBuiltInStyle (item->spec, styleIndex);

    const auto* working = app->getSourceImage();
    item->fitToDocument ((float) working->width, (float) working->height, newTextWidthFraction);
    item->createEditPanel();
    layer->items.push_back (item);

    if (panel->addLayerRow (layer, -1) == nullptr)
    {
        delete layer;
        return nullptr;
    }

    layer->layerChanged (nullptr);

    // The new row is selected, so its page exists: typing replaces the sample words.
    layer->focusTextEditor();
    return layer;
}
