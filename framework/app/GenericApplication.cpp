/*
 * Takes the program from launch to quit. initialiseApp first settles whether this process goes on
 * at all; initialise then creates the main window and posts InitializeCompleteMessage, which
 * finishes the start once the message loop runs. Later launches, opened files and system events
 * are passed on to the window or the component, and are dropped while that object does not exist.
 * Quitting goes through systemRequestedQuit, which ends the process without unwinding, so whatever
 * must persist has to be saved before that.
 */
#include "framework/app/GenericApplication.h"

#include "framework/app/GenericAppComponent.h"
#include "framework/app/QuilMainWindow.h"
#include "framework/juce-additions/DesktopGuard.h"
#include "framework/juce-additions/QuitProcess.h"

#include "framework/platform/QuitSignals.h"
#include "framework/platform/SingleInstanceChannel.h"

#include <cstdio>

GenericApplication::GenericApplication()
{
}

GenericApplication::~GenericApplication()
{
    // Members are destroyed in reverse order of declaration, which would leave the window until
    // after the signal handler and the instance channel; resetting it here makes it go first,
    // while they still exist.
    mainWindow.reset();
}

GenericApplication* GenericApplication::getGenericInstance() noexcept
{
    return dynamic_cast<GenericApplication*> (juce::JUCEApplicationBase::getInstance());
}

//==============================================================================
bool GenericApplication::initialiseApp()
{
    instanceChannel = std::make_unique<SingleInstanceChannel> (getApplicationName());

    const auto outcome = instanceChannel->forwardOrStartListening (getCommandLineParameters(),
                                                                   [this] (const juce::String& text)
                                                                   {
                                                                       anotherInstanceStarted (text);
                                                                   });

    switch (outcome)
    {
        // No break is needed here or in the next case: exitProcessNow ends the process, before any
        // window has been created.
        case SingleInstanceChannel::Outcome::forwarded:
            exitProcessNow (0);

        case SingleInstanceChannel::Outcome::textTooLong:
            std::fprintf (stderr, "%s is already running; the command line is too long to hand over to it\n",
                          getApplicationName().toRawUTF8());
            exitProcessNow (1);

        // Losing the channel does not stop the start. This instance runs without listening, so
        // later launches cannot hand it their files.
        case SingleInstanceChannel::Outcome::unavailable:
            std::fprintf (stderr, "%s: no single-instance channel; starting a separate instance\n",
                          getApplicationName().toRawUTF8());
            instanceChannel.reset();
            break;

        case SingleInstanceChannel::Outcome::listening:
            break;
    }

    // JUCEApplication's own step only adds the macOS main menu.
    return juce::JUCEApplicationBase::initialiseApp();
}

void GenericApplication::initialise (const juce::String& newCommandLine)
{
    commandLine = newCommandLine;

    // Checked before the desktop and the window are touched, since both need a display.
    if (! isWindowSystemAvailable())
    {
        std::fprintf (stderr, "%s cannot start: no display is available (is DISPLAY set?)\n",
                      getApplicationName().toRawUTF8());
        exitProcessNow (1);
    }

    juce::Desktop::getInstance().setOrientationsEnabled (juce::Desktop::upright);
    createMainWindow (true);

    // JUCE's own SIGINT handling would run every destructor; logout's SIGTERM would end without a word.
    quitSignals = std::make_unique<QuitSignals> ([this] (int) { systemRequestedQuit(); });
    // Installed after the window is created, so that a signal finds something to save and to
    // confirm with.
    quitSignals->install();

    (new InitializeCompleteMessage())->post();
}

void GenericApplication::createMainWindow (bool placeOnDesktop)
{
    mainWindow = std::make_unique<QuilMainWindow> (placeOnDesktop);

    if (appComponent != nullptr)
        mainWindow->setName (appComponent->getAppName());
}

void GenericApplication::shutdown()
{
    if (appComponent != nullptr)
        appComponent->prepareForShutdown();
}

void GenericApplication::anotherInstanceStarted (const juce::String& newCommandLine)
{
    if (mainWindow != nullptr)
        mainWindow->openFile (newCommandLine);
}

void GenericApplication::openFiles (const juce::StringArray& paths)
{
    if (mainWindow != nullptr)
        mainWindow->openFiles (juce::StringArray (paths));
}

void GenericApplication::systemRequestedQuit()
{
    // quitProcessNow does not return, which is why the lines below use appComponent without a
    // check.
    if (appComponent == nullptr)
        quitProcessNow();

    // Saved before the question is asked, so the window state is written even when the user then
    // cancels. It cannot wait for a destructor, because quitProcessNow runs none.
    if (auto& settings = appComponent->settings)
    {
        settings->setValue ("windowSavedStateFullScreen", mainWindow != nullptr && mainWindow->isFullScreen());
        settings->saveIfNeeded();
    }

    if (appComponent->confirmQuit())
        quitProcessNow();
}

void GenericApplication::resumed()
{
    if (appComponent != nullptr)
        appComponent->applicationResumed();

    // Cleared last: isSuspended still answers true while the component handles applicationResumed.
    setSuspended (false);
}

void GenericApplication::memoryWarningReceived()
{
    if (appComponent != nullptr)
        appComponent->memoryWarningReceived();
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

//==============================================================================
void InitializeCompleteMessage::messageCallback()
{
    auto* app = GenericApplication::getGenericInstance();

    // The message is delivered later than it was posted, so the application and its component are
    // looked up again here.
    if (app == nullptr || app->appComponent == nullptr)
        return;

    app->appComponent->appHasStarted();

    if (app->mainWindow == nullptr)
        return;

    if (attachOpenGLContext)
        app->mainWindow->attachOpenGLContext();

    // A file named on the command line (a desktop entry's %f, a file manager's Open With) is opened as a
    // second launch's would be.
    if (app->commandLine.isNotEmpty())
        app->mainWindow->openFile (app->commandLine);
}
