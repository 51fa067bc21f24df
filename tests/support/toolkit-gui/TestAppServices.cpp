/*
 * Stands in for the application by registering itself when made and keeping overlay, tool and
 * settings state in fields. Overlay calls drive the sound and control flags, while tool changes
 * pass through the old tool, the document and the new tool in that order.
 */
#include "tests/support/toolkit-gui/TestAppServices.h"

#include "core/platform/AppSupport.h"
#include "toolkit/tools/SxTool.h"

TestAppServices::TestAppServices()
{
    setAppServices (this);
}

TestAppServices::~TestAppServices()
{
    // A double that has since been replaced must not withdraw its successor.
    if (getAppServices() == this)
        setAppServices (nullptr);
}

//==============================================================================
juce::Component& TestAppServices::getOverlayHost()
{
    jassert (overlayHost != nullptr);   // the fixture sets it; a test without a window asks no overlay
    return *overlayHost;
}

void TestAppServices::showModalOverlay (juce::Component* component, bool alertSound)
{
    alertSoundAllowed = alertSound;

    if (component != nullptr)
        component->enterModalState (false, nullptr, false);

    controlsEnabled = false;
}

void TestAppServices::hideModalOverlay (juce::Component* component)
{
    alertSoundAllowed = endOverlayModalState (component);

    if (alertSoundAllowed)
        enableControls();
}

//==============================================================================
void TestAppServices::setCurrentTool (SxTool* tool)
{
    // Selecting the current tool again must not switch it off and on.
    if (tool == currentTool)
        return;

    if (currentTool != nullptr)
        currentTool->setActive (false);

    currentTool = tool;

    if (document != nullptr)
        document->setRoutedTool (tool);

    if (tool != nullptr)
        tool->setActive (true);
}

void TestAppServices::forgetDeletedTool (SxTool* tool)
{
    // The pointer is only compared here. Going through setCurrentTool would call setActive on a
    // tool that is being deleted.
    if (tool != nullptr && tool == currentTool)
        currentTool = nullptr;

    if (tool != nullptr && document != nullptr && document->getRoutedTool() == tool)
        document->setRoutedTool (nullptr);
}

//==============================================================================
juce::File TestAppServices::getSettingsFile()
{
    return getApplicationSupportFolder().getChildFile (getAppName()).getChildFile (getAppName() + ".plist");
}

void TestAppServices::openSettings()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 3000;
    options.ignoreCaseOfKeyNames = false;
    options.commonToAllUsers = false;

    // The old object goes first because its destructor writes unsaved changes, which the new one
    // then reads from the same file.
    settings.reset();
    settings = std::make_unique<juce::PropertiesFile> (getSettingsFile(), options);
}
