#include "framework/app/GenericAppComponent.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/AppSupport.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/juce-additions/QuitProcess.h"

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
}

GenericAppComponent::GenericAppComponent()
    : WithComponentHooks<juce::Component> (juce::String())
{
    setGlobalAppComponent (this);
}

GenericAppComponent::~GenericAppComponent()
{
    // The tooltip window is a child: it goes first, through its owner.
    tooltipWindow.reset();
    deleteAllChildren();
    document = nullptr;

    closeSettingsFile (settings);
    closeSettingsFile (defaultLayerSettings);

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

juce::File GenericAppComponent::getSettingsFile()
{
    const auto name = getAppName();
    return getApplicationSupportFolder().getChildFile (name).getChildFile (name + ".plist");
}

void GenericAppComponent::setupAndDetectHost()
{
    const auto name = getAppName();
    const auto folder = getApplicationSupportFolder().getChildFile (name);

    closeSettingsFile (settings);
    settings = openSettingsFile (getSettingsFile());
    useImageLocation = settings->getBoolValue ("useImageLocation", true);
    storedVersion = settings->getIntValue ("lastVersionNumber", 0);
    currentVersion = 0x10000;
    settings->setValue ("lastVersionNumber", currentVersion);

    closeSettingsFile (defaultLayerSettings);
    defaultLayerSettings = openSettingsFile (folder.getChildFile (name + "_DefaultLayerSettings.plist"));

    if (document == nullptr)
    {
        document = new GenericAppDocument (true);
        addAndMakeVisible (document);
        document->currentTool = currentTool;
        document->setBounds ("30, 34, left+parent.width - 300, top+parent.height - 150");
    }

    loadHistory();
}

//==============================================================================
void GenericAppComponent::startRender (bool, const SxRect*)
{
}

void GenericAppComponent::requestRender (bool showBusyOverlay, const SxRect* region)
{
    startRender (showBusyOverlay, region);
}

float GenericAppComponent::getRenderScale()
{
    if (workingImage == nullptr)
        return 1.0f;

    return (float) juce::jmax (workingImage->width, workingImage->height) / 1024.0f;
}

void GenericAppComponent::renderRegionNow (const SxRect*, bool)
{
}

void GenericAppComponent::repaintCanvas()
{
    if (document != nullptr)
        document->repaint();
}

//==============================================================================
void GenericAppComponent::setCurrentTool (SxTool* tool)
{
    currentTool = tool;

    if (document != nullptr)
    {
        document->currentTool = tool;
        document->repaint();
    }
}

//==============================================================================
void GenericAppComponent::showModalOverlay (juce::Component* component, bool alertSound)
{
    alertSoundAllowed = alertSound;

    if (component != nullptr)
        component->enterModalState (false, nullptr, false);

    disableControls();
}

void GenericAppComponent::hideModalOverlay (juce::Component* component)
{
    if (component != nullptr && component->isCurrentlyModal (false))
        component->exitModalState (0);

    if (juce::Component::getNumCurrentlyModalComponents() > 0)
    {
        alertSoundAllowed = false;
        return;
    }

    alertSoundAllowed = true;
    enableControls();
}

void GenericAppComponent::enableControls()
{
    if (workingImage == nullptr || panelDialogOpen)
        return;

    controlsEnabled = true;
}

void GenericAppComponent::disableControls()
{
    controlsEnabled = false;
}

//==============================================================================
void GenericAppComponent::updateTooltipWindow()
{
    const bool show = settings == nullptr || settings->getBoolValue ("showToolTips", true);

    if (show && tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this);
}

void GenericAppComponent::closeTooltipWindow()
{
    tooltipWindow.reset();
}

bool GenericAppComponent::confirmQuit()
{
    quitRequested = true;

    if (isHost (1))
        return false;

    getApplicationSupportFolder().getChildFile (getAppName()).getChildFile ("origBeforeEdit.tmp").deleteFile();
    return true;
}

void GenericAppComponent::requestQuit()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

void GenericAppComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour::fromRGB (120, 120, 120));
}
