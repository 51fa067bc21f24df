/*
 * Adapts the generic layer editor to the card application: it registers the card's layer types,
 * makes the artwork move tool the default, and puts the shape library behind the layers panel's
 * "+" button. Most overrides run the base class's version and add a step before or after it. The
 * move tool is created in buildInterface and owned here, while the tool list, the layer controller
 * and the current-tool setting refer to it by plain pointer until the destructor withdraws it.
 * Project files are turned away both when dragged in and when opened.
 */
#include "card/app/GlintwoodAppComponent.h"

#include "card/layers/GlintwoodEffect.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "card/layers/HolidayTextLayer.h"
#include "card/library/HolidayLibraryShelf.h"
#include "card/presets/StockPresetInstaller.h"
#include "card/tools/HolidayArtworkMoveTool.h"
#include "card/upgrade/DocumentUpgrade.h"
#include "toolkit/controls/SxImageButton.h"
#include "core/layers/LayerRegistry.h"
#include "panels/layers/LayerController.h"
#include "resources/pictures/InterfacePictures.h"

#include <typeinfo>

namespace
{
    // The framework's and an older product's project files: this product opens neither.
    bool isProjectFile (const juce::String& path)
    {
        // The dot is looked for in the last path component only, so a folder called "old.jhp" does
        // not make the photo inside it a project file. Case is ignored: "CARD.JHP" matches.
        const auto name = path.fromLastOccurrenceOf ("/", false, false);
        const int dot = name.lastIndexOfChar ('.');

        if (dot < 0)
            return false;

        const auto extension = name.substring (dot + 1);
        return extension.equalsIgnoreCase ("jhp") || extension.equalsIgnoreCase ("jrp");
    }

    // The card prototype an earlier component of this process registered: one set of prototypes serves
    // every window, however many a run builds.
    GlintwoodEffect* findRegisteredCard()
    {
        // The exact type is compared, so a class derived from the card is not mistaken for it.
        for (auto* prototype : getLayerEffectRegistry())
            if (prototype != nullptr && typeid (*prototype) == typeid (GlintwoodEffect))
                return static_cast<GlintwoodEffect*> (prototype);

        return nullptr;
    }

    // The top-bar buttons are the component's own children, known by the names the window gives them;
    // whichever kind of button a session builds (image button or the hosts' "Apply" button) takes a tooltip.
    juce::SettableTooltipClient* findTopBarButton (juce::Component& owner, const juce::String& name)
    {
        for (auto* child : owner.getChildren())
            if (child->getName() == name)
                if (auto* button = dynamic_cast<juce::SettableTooltipClient*> (child))
                    return button;

        return nullptr;
    }
}

GlintwoodAppComponent::GlintwoodAppComponent() = default;

GlintwoodAppComponent::~GlintwoodAppComponent()
{
    // Without a tool, buildInterface never got as far as handing one out, and there is nothing to
    // withdraw. Otherwise each place that holds the plain pointer lets go of it before the reset;
    // the base class's destructor runs after this one and must not meet a deleted tool.
    if (artworkMoveTool == nullptr)
        return;

    setCurrentTool (nullptr);
    forgetDeletedTool (artworkMoveTool.get());

    if (layerController != nullptr)
        layerController->removeSelectionListener (artworkMoveTool.get());

    tools.removeAllInstancesOf (artworkMoveTool.get());
    artworkMoveTool.reset();
}

juce::String GlintwoodAppComponent::getShareHashtag()
{
    // Only spaces and tabs are dropped, so an application named "Paper Card" gives "#PAPERCARD",
    // while punctuation would stay in the tag.
    return "#" + getAppName().removeCharacters (" \t").toUpperCase();
}

void GlintwoodAppComponent::registerLayerTypes()
{
    GenericAppComponentLayers::registerLayerTypes();

    auto* card = findRegisteredCard();

    // The card stands for all three types: they are registered together, so finding it means the
    // artwork and text prototypes are there too. A type added to this block needs no check of its
    // own.
    if (card == nullptr)
    {
        // The registry owns both prototypes until the process ends; the category only points at the card.
        card = new GlintwoodEffect();
        registerLayerEffect (card);
        registerLayerEffect (new HolidayArtworkLayer());
        registerLayerEffect (new HolidayTextLayer());
    }

    // Runs for a card found in the registry as well as for a new one. A card that some category
    // already lists is not added a second time.
    for (auto* category : getAppCategories())
        if (category->prototypes.contains (card))
            return;

    addEffectPrototype (card);
}

void GlintwoodAppComponent::buildInterface()
{
    GenericAppComponentLayers::buildInterface();

    // Guards against a repeated build, which would otherwise replace a tool that the list and the
    // controller still point to. The tool receives the document, manager and controller as they
    // stand after the base class's build, so this block has to follow that call.
    if (artworkMoveTool == nullptr)
    {
        artworkMoveTool = std::make_unique<HolidayArtworkMoveTool> (InterfacePictures::get ("artwork_move_tool_normal"),
                                                                    InterfacePictures::get ("artwork_move_tool_over"));
        artworkMoveTool->document = document;
        artworkMoveTool->layerManager = layerManager;
        artworkMoveTool->layerController = layerController;

        if (layerController != nullptr)
            layerController->addSelectionListener (artworkMoveTool.get());

        tools.add (artworkMoveTool.get());
    }

    if (layerController != nullptr)
        layerController->extendedSelectionMode = true;
}

SxTool* GlintwoodAppComponent::getDefaultTool()
{
    // Until the move tool exists, which includes the base class's part of the first
    // buildInterface, the base class's choice stands.
    return artworkMoveTool != nullptr ? artworkMoveTool.get() : GenericAppComponentLayers::getDefaultTool();
}

void GlintwoodAppComponent::layerSelectionChanged()
{
    // Switches to the move tool only while a photo is open. selectAll calls this directly too, so
    // both ways of selecting end with the same tool.
    if (artworkMoveTool != nullptr && getSourceImage() != nullptr)
        setCurrentTool (artworkMoveTool.get());
}

void GlintwoodAppComponent::selectAll()
{
    if (getSourceImage() == nullptr)
        return;

    GenericAppComponentLayers::selectAll();

    // The panel is refreshed from the model after the base class has changed the selection; done
    // earlier, it would show the old one.
    if (layerController != nullptr)
        layerController->updateFromModel();

    layerSelectionChanged();
}

void GlintwoodAppComponent::installStockPresets (bool refresh)
{
    installStockPresetLibrary (refresh);
}

juce::StringArray GlintwoodAppComponent::getBundledPresetEntries()
{
    return getStockCategoryEntries();
}

void GlintwoodAppComponent::upgradeLoadedPropertySet (SxPropertySet& set)
{
    DocumentUpgrade::upgradeLoadedDocument (set, getSourceImage());
}

void GlintwoodAppComponent::undo()
{
    // A word typed just before the click belongs to the history the undo steps back through.
    HolidayTextLayer::flushPendingTextEdits (layerManager);
    GenericAppComponentLayers::undo();
}

void GlintwoodAppComponent::redo()
{
    HolidayTextLayer::flushPendingTextEdits (layerManager);
    GenericAppComponentLayers::redo();
}

// As in undo, the typed text goes first, so that it is settled before the preset load touches the
// document. The random preset below keeps the same order.
void GlintwoodAppComponent::loadChosenPreset (const juce::String& path)
{
    HolidayTextLayer::flushPendingTextEdits (layerManager);
    GenericAppComponentLayers::loadChosenPreset (path);
}

void GlintwoodAppComponent::loadRandomPresetFile()
{
    HolidayTextLayer::flushPendingTextEdits (layerManager);
    GenericAppComponentLayers::loadRandomPresetFile();
}

void GlintwoodAppComponent::setupTooltips()
{
    GenericAppComponentLayers::setupTooltips();

    if (auto* open = findTopBarButton (*this, "getPhotoButton"))
        open->setTooltip ("Load a photo");

    if (auto* save = findTopBarButton (*this, "savePhotoButton"))
        save->setTooltip ("Save your image or a preset");

    // The layers panel's "+" opens the shape library instead of the add-layer menu.
    if (layerController != nullptr && layerController->addLayerButton != nullptr)
    {
        // The controller is taken off the button so that it no longer answers the click, which
        // buttonClicked now handles. Removing this component before adding it leaves one
        // registration however often the method runs.
        auto* add = layerController->addLayerButton;
        add->removeListener (layerController);
        add->removeListener (this);
        add->addListener (this);
        add->setTooltip ("Browse the Shapes library");
    }
}

PresetManager* GlintwoodAppComponent::createPresetManager()
{
    // The "+" button relies on this type: buttonClicked casts presetManager to HolidayLibraryShelf
    // and opens nothing if it is another kind.
    return new HolidayLibraryShelf();
}

void GlintwoodAppComponent::buttonClicked (juce::Button* button)
{
    // The null test on button matters when the panel has no "+" button: two null pointers would
    // compare equal and pass for a click on it.
    if (layerController != nullptr && button != nullptr && button == layerController->addLayerButton)
    {
        if (auto* shelf = dynamic_cast<HolidayLibraryShelf*> (presetManager))
            shelf->setLibraryMode (1);

        // Returns even when there is no shelf, so the base class never handles a click on "+".
        return;
    }

    GenericAppComponentLayers::buttonClicked (button);
}

bool GlintwoodAppComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One project file refuses the whole drag: "a.jpg" together with "b.jrp" gives false, though
    // the photo alone would go on to the base class's test.
    for (const auto& path : files)
        if (isProjectFile (path))
            return false;

    return GenericAppComponentLayers::isInterestedInFileDrag (files);
}

bool GlintwoodAppComponent::openImage (const juce::String& path, int flag)
{
    // A project file ends here: the base class never sees the path, nothing is opened, and the
    // caller still gets true. This check is needed besides the one for drags, as a path can arrive
    // without a drag.
    if (isProjectFile (path))
        return true;

    return GenericAppComponentLayers::openImage (path, flag);
}
