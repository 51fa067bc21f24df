#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GenericAppComponent;
class QuilMainWindow;

//==============================================================================
/**
    The application object. Message thread.

    JUCE's application instance pointer is the process-wide pointer to it (getGenericInstance). It owns the
    main window; the window owns the application component. Quitting ends the process at once
    (quitProcessNow): shutdown and the destructors do not run at the end of a session.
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
    bool moreThanOneInstanceAllowed() override              { return false; }

    /** Stores the command line; without a window system prints why and exits with status 1; creates the
        main window and titles it with the component's getAppName().
    */
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

    /** Writes "windowSavedStateFullScreen", asks the component's confirmQuit and, on true, ends the process
        at once (quitProcessNow).
    */
    void systemRequestedQuit() override;

    /** Logs the failure (the exception's text when there is one, the source file and line). */
    void unhandledException (const std::exception* e, const juce::String& sourceFilename, int lineNumber) override;

    /** The main component: appComponent, creating a plain GenericAppComponent on the first call. */
    virtual GenericAppComponent* createAppComponent();

    //==============================================================================
    juce::String commandLine;
    std::unique_ptr<QuilMainWindow> mainWindow;
    GenericAppComponent* appComponent = nullptr;      // owned by the main window

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericApplication)
};
