#include "framework/app/GenericAppComponent.h"

#include "framework/presets/PresetPreviewRenderer.h"

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/platform/AppSupport.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/app/GenericApplication.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/host/HostFile.h"
#include "framework/platform/ContainerDocumentsFolder.h"
#include "framework/platform/HostProcessInfo.h"
#include "framework/render/RenderThread.h"
#include "framework/juce-additions/QuitProcess.h"
#include "panels/presets/PresetManager.h"
#include "tools/SxTool.h"
#include "toolkit/dialogs/SxPluginAlertComponent.h"
#include "toolkit/lookandfeel/SxMainLookAndFeel.h"

namespace
{
    // Settings files save themselves this long after a change.
    constexpr int settingsSaveDelayMs = 3000;

    std::unique_ptr<juce::PropertiesFile> openSettingsFile (const juce::File& file)
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.millisecondsBeforeSaving = settingsSaveDelayMs;
        options.ignoreCaseOfKeyNames = false;
        options.commonToAllUsers = false;

        // The explicit file: JUCE's own Linux path ignores the XDG folder rules.
        auto settings = std::make_unique<juce::PropertiesFile> (file, options);
        registerPropertiesFileForQuit (*settings);
        return settings;
    }

    void closeSettingsFile (std::unique_ptr<juce::PropertiesFile>& settings)
    {
        if (settings != nullptr)
        {
            unregisterPropertiesFileForQuit (*settings);
            settings.reset();     // saves pending changes
        }
    }

    // A name that stays one level below the support folder: anything else would let a data reset reach
    // the support folder itself or a sibling's files.
    bool isPlainFolderName (const juce::String& name)
    {
        return name.isNotEmpty() && name != "." && name != ".."
            && ! name.containsAnyOf ("/\\") && ! name.containsChar (0);
    }

    // The single-instance channel lives here when the runtime folder is unusable; deleting it under a
    // running program would make the next launch start a second instance.
    const char* const instanceChannelFolderName = ".instance";
}

GenericAppComponent::GenericAppComponent()
    : WithComponentHooks<juce::Component> (juce::String())
{
    setGlobalAppComponent (this);

    commandManager = std::make_unique<juce::ApplicationCommandManager>();
    commandManager->registerAllCommandsForTarget (this);

    if (auto* app = juce::JUCEApplication::getInstance())
        commandManager->registerAllCommandsForTarget (app);

    addKeyListener (commandManager->getKeyMappings());
    setApplicationCommandManagerToWatch (commandManager.get());

    mainLookAndFeel = std::make_unique<SxMainLookAndFeel>();
    setLookAndFeel (mainLookAndFeel.get());
    juce::LookAndFeel::setDefaultLookAndFeel (mainLookAndFeel.get());

    addMouseListener (this, true);
}

GenericAppComponent::~GenericAppComponent()
{
    // A preview render still reading this component's stack ends first; nothing is shown any more.
    if (gRenderThread != nullptr && &gRenderThread->owner == this)
        waitForPreviewRender (true);

    // Its renders read only its own stacks, but it hands its pictures to the browser.
    presetPreviewRenderer.reset();

    removeMouseListener (this);

    // The tooltip window watches the mouse over this component's children: it goes first.
    tooltipWindow.reset();

    // The pan tool is owned here, wherever it shows; its parent must not delete it.
    if (ownedPanTool != nullptr)
        if (auto* parent = ownedPanTool->getParentComponent())
            parent->removeChildComponent (ownedPanTool.get());

    if (effectControlComponent != nullptr)
        effectControlComponent->removeComponentListener (this);

    discardCropPanels();

    // The preset browser goes while the rest of the window still exists: its grid may end its modal state.
    delete std::exchange (presetManager, nullptr);
    deleteAllChildren();
    document = nullptr;

    detachPrototypesFromStack();
    delete layerManager;
    layerManager = nullptr;

    // The layers borrowed the pictures: they go after the stack.
    for (auto** picture : { &originalImage, &workingImage, &cropSourceImage })
        if (auto* old = std::exchange (*picture, nullptr))
            old->release();

    for (auto** mask : { &hostMask, &hostMaskFullSize })
        if (auto* old = std::exchange (*mask, nullptr))
            old->release();

    closeSettingsFile (settings);
    closeSettingsFile (defaultLayerSettings);

    setApplicationCommandManagerToWatch (nullptr);
    removeKeyListener (commandManager->getKeyMappings());
    commandManager.reset();

    setLookAndFeel (nullptr);

    if (&juce::LookAndFeel::getDefaultLookAndFeel() == mainLookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    mainLookAndFeel.reset();

    if (getGlobalAppComponent() == this)
        setGlobalAppComponent (nullptr);
}

//==============================================================================
bool GenericAppComponent::isHost (int kind)
{
    switch (kind)
    {
        case 1:  return hostKind == 1 || hostKind == 2 || hostKind == 3 || hostKind == 4
                     || hostKind == 8 || hostKind == 9 || hostKind == 10 || hostKind == 11;
        case 7:  return hostKind == 5 || hostKind == 6 || hostKind == 7;
        default: return hostKind == kind;
    }
}

juce::File GenericAppComponent::getAppFolder()
{
    return getApplicationSupportFolder().getChildFile (getAppName());
}

juce::File GenericAppComponent::getSettingsFile()
{
    return getAppFolder().getChildFile (getAppName() + ".plist");
}

//==============================================================================
void GenericAppComponent::setupAndDetectHost()
{
    if (! skipsHostDetection() && detectsHostFromParentProcess())
        detectHost();

    const auto name = getAppName();

    closeSettingsFile (settings);
    settings = openSettingsFile (getSettingsFile());
    useImageLocation = settings->getBoolValue ("useImageLocation", true);
    storedVersion = settings->getIntValue ("lastVersionNumber", 0);
    currentVersion = 0x10000;
    settings->setValue ("lastVersionNumber", currentVersion);

    closeSettingsFile (defaultLayerSettings);
    defaultLayerSettings = openSettingsFile (getAppFolder().getChildFile (name + "_DefaultLayerSettings.plist"));

    if (layerManager == nullptr)
    {
        layerManager = new LayerManager();
        layerManager->callback = this;
    }

    registerLayerTypes();

    if (document == nullptr)
    {
        document = new GenericAppDocument (true);
        addAndMakeVisible (document);
        document->currentTool = currentTool;
        document->setBounds ("30, 34, left+parent.width - 300, top+parent.height - 150");
    }

    loadHistory();

    const int resetVersion = getDataResetVersion();

    if (resetVersion != -1 && storedVersion < resetVersion)
        deleteAppDataFolder();

    const int refreshVersion = getPresetRefreshVersion();
    const bool refresh = refreshVersion != -1 && storedVersion < refreshVersion && storedVersion < currentVersion;

    if (usesLayers())
    {
        installStockPresets (refresh);
    }
    else
    {
        for (auto* category : getAppCategories())
            for (auto* effect : category->prototypes)
                if (effect != nullptr && (refresh || ! effect->hasPresets()))
                    effect->installStockPresets();
    }

    setupExchangePaths();
    checkHostSession();
}

bool GenericAppComponent::deleteAppDataFolder()
{
    const auto name = getAppName();

    if (! isPlainFolderName (name))
    {
        juce::Logger::writeToLog ("Data reset refused: \"" + name + "\" is not a plain folder name");
        return false;
    }

    const auto folder = getApplicationSupportFolder().getChildFile (name);

    if (! folder.isDirectory())
        return true;

    bool allDeleted = true;

    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                    juce::File::FollowSymlinks::no))
    {
        if (entry.getFileName() == instanceChannelFolderName || ! entry.isAChildOf (folder))
            continue;

        // Symbolic links are removed, never followed.
        if (! entry.deleteRecursively (false))
            allDeleted = false;
    }

    return allDeleted;
}

void GenericAppComponent::appHasStarted()
{
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();

    if (auto* window = getTopLevelComponent(); window != nullptr && window != this)
        window->toFront (true);

    if (presetManager != nullptr && presetManager->getDockedComponent()->getY() >= getHeight())
        presetManager->showPanel();

    // The column comes in as a click on the show arrow brings it.
    if (effectControlComponent != nullptr && effectControlComponent->getX() >= getWidth())
        if (auto* leftArrow = findControl ("leftArrowButton"))
            controlChanged (leftArrow);

    if (autoApplyMode)
    {
        applyToStartupImage();
        quitProcessNow();
    }

    if (isHost (1))
    {
        const bool exchangeFileHost = hostKind == 2 || hostKind == 9 || hostKind == 10 || hostKind == 11;

        if (exchangeFileHost)
        {
            if (! canOpenHostFileForUpdate (juce::File::getCurrentWorkingDirectory().getChildFile (exchangeImagePath)))
            {
                juce::Logger::writeToLog ("Host exchange file " + exchangeImagePath + " unusable: it cannot be opened");
                exitProcessNow (174);
            }

            readHostImage (exchangeImagePath, true);

            if (! usesLayers())
                selectAppByName (hostCategoryName, 0, false);

            // Loads the host's whole picture.
            startTimer (8300, 325);
        }
    }

    startTimer (8100, isHost (1) ? 10000 : 3000);
}

//==============================================================================
bool GenericAppComponent::confirmQuit()
{
    quitRequested = true;

    if (isHost (1))
    {
        // One question at a time: a second request while it is up would stack a second alert.
        if (pluginQuitAlert == nullptr)
            pluginQuitAlert = new SxPluginAlertComponent ("pluginQuitAlert", "Quit or Apply?",
                                                          "Plugin is active, would you like to Quit or Apply?", this);
        return false;
    }

    getAppFolder().getChildFile ("origBeforeEdit.tmp").deleteFile();
    return true;
}

void GenericAppComponent::requestQuit()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

//==============================================================================
bool GenericAppComponent::takeShowLoadingOverlay()
{
    if (skipNextLoadingOverlay)
    {
        skipNextLoadingOverlay = false;
        return false;
    }

    return true;
}

//==============================================================================
// The render pipeline's operations are in GenericAppComponentRender.cpp.

void GenericAppComponent::repaintCanvas()
{
    if (document != nullptr)
        document->repaint();
}

//==============================================================================
// setCurrentTool is in GenericAppComponentTools.cpp.

//==============================================================================
// showModalOverlay, hideModalOverlay and the panel dialogs are in GenericAppComponentInterface.cpp.

const juce::StringArray& GenericAppComponent::getSwitchedControlNames()
{
    static const juce::StringArray names { "getPhotoButton", "savePhotoButton", "zoomInButton", "undoButton",
                                           "cropButton", "zoomOutButton", "redoButton", "originalButton",
                                           "randomizeButton", "randomizeSpecialButton", "newRecipeButton",
                                           "randomizeEffectButton" };
    return names;
}

juce::Component* GenericAppComponent::findControl (const juce::String& name)
{
    std::function<juce::Component* (juce::Component&)> search = [&] (juce::Component& parent) -> juce::Component*
    {
        for (auto* child : parent.getChildren())
        {
            // The preset browser's buttons share names with the window's ("randomizeEffectButton",
            // "leftArrowButton"); the browser switches its own through its setEnabled.
            if (child == presetManager)
                continue;

            if (child->getName() == name)
                return child;

            if (auto* found = search (*child))
                return found;
        }

        return nullptr;
    };

    return search (*this);
}

void GenericAppComponent::setControlsEnabled (bool shouldBeEnabled)
{
    controlsEnabled = shouldBeEnabled;

    for (const auto& name : getSwitchedControlNames())
    {
        // Opening a photo stays possible until there is one: the get-photo button is disabled only while
        // a picture is held, as its command is.
        if (! shouldBeEnabled && name == "getPhotoButton" && workingImage == nullptr)
            continue;

        setComponentEnabled (findControl (name), shouldBeEnabled);
    }

    setComponentEnabled (presetManager, shouldBeEnabled);
    setComponentEnabled (toolTabController, shouldBeEnabled);

    // The command states follow controlsEnabled: the menu bar and the key mappings ask again.
    menuItemsChanged();

    if (commandManager != nullptr)
        commandManager->commandStatusChanged();
}

void GenericAppComponent::enableControls()
{
    if (workingImage == nullptr || panelDialogOpen)
        return;

    setControlsEnabled (true);
}

void GenericAppComponent::disableControls()
{
    setControlsEnabled (false);
}

void GenericAppComponent::imageReady()
{
    enableControls();
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
    setComponentEnabled (presetManager, true);
    repaintCanvas();
}

//==============================================================================
// The tooltip window: GenericAppComponentTooltips.cpp; the links out: GenericAppComponentLinks.cpp; the menus
// and commands: AppCommands.cpp.

//==============================================================================
juce::String GenericAppComponent::getCurrentAppName()
{
    if (auto* category = appCategories[currentAppCategoryIndex])
        return category->name;

    return {};
}

juce::Image GenericAppComponent::getCurrentAppIcon()
{
    if (auto* category = appCategories[currentAppCategoryIndex])
        return category->icon;

    return {};
}

juce::Array<juce::Image> GenericAppComponent::getAppIcons()
{
    juce::Array<juce::Image> icons;

    for (auto* category : appCategories)
        icons.add (category->icon);

    return icons;
}

juce::StringArray GenericAppComponent::getAppNames()
{
    juce::StringArray names;

    for (auto* category : appCategories)
        names.add (category->name);

    return names;
}

//==============================================================================
namespace
{
    // Affinity Photo runs and its exchange image and flag files lie in its container's Documents folder.
    bool affinityHandsOver (const HostProcessInfo& processes, const juce::String& identifier)
    {
        if (! processes.isProcessRunning (identifier))
            return false;

        const auto documents = getContainerDocumentsFolder (identifier);

        return documents != juce::File()
            && documents.getChildFile (".QuilImg.dat").existsAsFile()
            && documents.getChildFile (".QuilFlag.dat").existsAsFile();
    }

    // Takes the host word out of the command line, with the blank that follows it.
    bool takeWord (juce::String& commandLine, const juce::String& word)
    {
        if (! commandLine.contains (word))
            return false;

        commandLine = commandLine.replace (word + " ", {}).replace (word, {}).trim();
        return true;
    }

    // Every name test ignores case: a host name is matched, not spelled.
    int hostKindForName (const juce::String& name)
    {
        if (name.containsIgnoreCase ("lightroom"))      return 4;
        if (name.containsIgnoreCase ("photoshop"))      return 2;
        if (name.containsIgnoreCase ("paintShop"))      return 9;
        if (name.equalsIgnoreCase ("Affinity"))         return 10;
        if (name.equalsIgnoreCase ("Affinity2"))        return 11;
        return 0;
    }
}

void GenericAppComponent::detectHost()
{
    const auto& processes = hostProcessInfo != nullptr ? *hostProcessInfo : HostProcessInfo::getSystem();
    juce::String hostName;

    if (processes.getParentExecutableName().containsIgnoreCase ("com.adobe.lightroom"))
        hostName = "lightroom";
    else if (affinityHandsOver (processes, "com.seriflabs.affinityphoto"))
        hostName = "Affinity";
    else if (affinityHandsOver (processes, "com.seriflabs.affinityphoto2"))
        hostName = "Affinity2";

    if (auto* app = GenericApplication::getGenericInstance())
    {
        if (takeWord (app->commandLine, "Photoshop"))
            hostName = "Photoshop";

        if (takeWord (app->commandLine, "PHOTOS"))
            hostName = "PHOTOS";
    }

    if (hostName.isNotEmpty())
        hostKind = hostKindForName (hostName);
}

