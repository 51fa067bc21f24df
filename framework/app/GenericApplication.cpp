#include "framework/app/GenericApplication.h"

#include "framework/app/GenericAppComponent.h"
#include "framework/app/QuilMainWindow.h"
#include "framework/juce-additions/DesktopGuard.h"
#include "framework/juce-additions/QuitProcess.h"

#include <cstdio>

GenericApplication::GenericApplication()
{
}

GenericApplication::~GenericApplication()
{
    mainWindow.reset();
}

GenericApplication* GenericApplication::getGenericInstance() noexcept
{
    return dynamic_cast<GenericApplication*> (juce::JUCEApplicationBase::getInstance());
}

void GenericApplication::initialise (const juce::String& newCommandLine)
{
    commandLine = newCommandLine;

    if (! isWindowSystemAvailable())
    {
        std::fprintf (stderr, "%s cannot start: no display is available (is DISPLAY set?)\n",
                      getApplicationName().toRawUTF8());
        exitProcessNow (1);
    }

    mainWindow = std::make_unique<QuilMainWindow> (true);

    if (appComponent != nullptr)
        mainWindow->setName (appComponent->getAppName());
}

void GenericApplication::shutdown()
{
}

void GenericApplication::anotherInstanceStarted (const juce::String&)
{
}

void GenericApplication::systemRequestedQuit()
{
    if (appComponent == nullptr)
        quitProcessNow();

    if (auto& settings = appComponent->settings)
    {
        settings->setValue ("windowSavedStateFullScreen", mainWindow != nullptr && mainWindow->isFullScreen());
        settings->saveIfNeeded();
    }

    if (appComponent->confirmQuit())
        quitProcessNow();
}

void GenericApplication::unhandledException (const std::exception* e, const juce::String& sourceFilename, int lineNumber)
{
    // Reported, not swallowed: a window that failed to open must not look like success.
    juce::String message ("Unhandled exception");

    if (e != nullptr)
        message << ": " << e->what();

    message << " (" << juce::File::createFileWithoutCheckingPath (sourceFilename).getFileName()
            << ", line " << lineNumber << ")";

    juce::Logger::writeToLog (message);
}

GenericAppComponent* GenericApplication::createAppComponent()
{
    if (appComponent == nullptr)
        appComponent = new GenericAppComponent();

    return appComponent;
}
