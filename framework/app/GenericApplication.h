#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GenericAppComponent;
class QuilMainWindow;
class QuitSignals;
class SingleInstanceChannel;

//==============================================================================
/**
    The application object. Message thread.

    JUCE's application instance pointer is the process-wide pointer to it (getGenericInstance). It owns the
    main window; the window owns the application component. Quitting ends the process at once
    (quitProcessNow): shutdown and the destructors do not run at the end of a session.

    One instance runs per user. JUCE's own check is a lock shared by every user that forwards nothing, so
    moreThanOneInstanceAllowed answers true to JUCE and initialiseApp runs the program's check first: a new
    process hands its command line to the running instance (anotherInstanceStarted there) and exits 0.
*/
class GenericApplication : public juce::JUCEApplication
{
public:
    GenericApplication();
    ~GenericApplication() override;

    /** JUCE's application instance as a GenericApplication, or null. */
    static GenericApplication* getGenericInstance() noexcept;

    //==============================================================================
    const juce::String getApplicationName() override        { return "GenericApp"; }
    const juce::String getApplicationVersion() override     { return "1.0.0"; }

    /** True: the per-user check of initialiseApp stands in for JUCE's. */
    bool moreThanOneInstanceAllowed() override              { return true; }

    /** Hands the command line to a running instance of this user and exits 0 when one takes it; otherwise
        listens for later launches and goes on with JUCE's start-up (initialise).
    */
    bool initialiseApp() override;

    /** Stores the command line; without a window system prints why and exits with status 1; creates the
        main window, titles it with the component's getAppName(), has SIGTERM and SIGINT ask for
        systemRequestedQuit, and posts the start-up message.
    */
    void initialise (const juce::String& commandLine) override;

    /** The component's prepareForShutdown. A confirmed quit never reaches it. */
    void shutdown() override;

    /** The command line, as a path, to the main window's openFile. */
    void anotherInstanceStarted (const juce::String& commandLine) override;

    /** Files the system asks the program to open: to the main window's openFiles. */
    virtual void openFiles (const juce::StringArray& paths);

    /** Writes "windowSavedStateFullScreen", asks the component's confirmQuit and, on true, ends the process
        at once (quitProcessNow).
    */
    void systemRequestedQuit() override;

    void suspended() override                               { setSuspended (true); }

    /** The component's applicationResumed, then clears the suspended flag. */
    void resumed() override;

    /** Empty; nothing calls it. */
    virtual void reservedOperation()                        {}

    void setSuspended (bool isNowSuspended) noexcept        { suspendedFlag = isNowSuspended; }
    bool isSuspended() const noexcept                       { return suspendedFlag; }

    /** Logs the failure (the exception's text when there is one, the source file and line). */
    void unhandledException (const std::exception* e, const juce::String& sourceFilename, int lineNumber) override;

    /** The component's memoryWarningReceived. */
    void memoryWarningReceived() override;

    /** The main component: appComponent, creating a plain GenericAppComponent on the first call. */
    virtual GenericAppComponent* createAppComponent();

    /** Creates the main window (on the desktop when placeOnDesktop is true; tests keep it off) and titles
        it with the component's getAppName().
    */
    void createMainWindow (bool placeOnDesktop);

    //==============================================================================
    juce::String commandLine;
    std::unique_ptr<QuilMainWindow> mainWindow;
    GenericAppComponent* appComponent = nullptr;      // owned by the main window

private:
    std::unique_ptr<SingleInstanceChannel> instanceChannel;
    std::unique_ptr<QuitSignals> quitSignals;
    bool suspendedFlag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericApplication)
};

//==============================================================================
/** Posted by initialise: on the message loop it runs the component's appHasStarted, attaches the main
    window's OpenGL context, then hands a file named on the command line to the window's openFile.
*/
class InitializeCompleteMessage : public juce::CallbackMessage
{
public:
    /** attachContext false leaves the OpenGL context detached (tests). */
    explicit InitializeCompleteMessage (bool attachContext = true) : attachOpenGLContext (attachContext) {}

    void messageCallback() override;

private:
    bool attachOpenGLContext;
};
