#pragma once

#include "framework/juce-additions/ComponentHooks.h"

#include <juce_opengl/juce_opengl.h>

class GenericAppComponent;
class SxMainWindowLookAndFeel;

//==============================================================================
/**
    The main window, holding the application component as its owned content. Message thread.

    Construction asks the application instance for its component (a plain GenericAppComponent when there is
    no GenericApplication), sets it up (setupAndDetectHost, buildInterface, setupTooltips), sizes it from the
    displays, takes it as the model of its in-window menu bar, switches to the native title bar, restores
    the saved window state and, when placeOnDesktop is true, puts itself on the desktop; tests keep it off.

    Moves and resizes are written under "windowSavedState" 10 s after the last one (and before the process
    quits). The close button asks the application for systemRequestedQuit. The window owns the one OpenGL
    context, attached once start-up has completed and detached by the destructor.
*/
class QuilMainWindow : public WithComponentHooks<juce::DocumentWindow>,
                       private juce::Timer
{
public:
    explicit QuilMainWindow (bool placeOnDesktop = true);
    ~QuilMainWindow() override;

    GenericAppComponent* getAppComponent() const noexcept   { return appComponent; }

    //==============================================================================
    /** Opens one file by path (a second launch's command line): leading double quotes and then backslashes
        are dropped from a path that starts with a quote, and one trailing quote; project files go to the
        component's openProject, an existing file that is not a folder to openImage (its full path, 1), after
        a running full-size render. Anything else does nothing.
    */
    void openFile (const juce::String& path);

    /** The system's open-files request (the Photos hand-over): to the component's openFilesFromHost. */
    void openFiles (const juce::StringArray& paths);

    /** Attaches the window's OpenGL context (once start-up has completed). */
    void attachOpenGLContext();
    bool isOpenGLContextAttached() const                    { return openGLContext.isAttached(); }

    //==============================================================================
    /** The content size before the saved state is applied, for displays whose user areas span
        unionWidth pixels: c = unionWidth x 0.3; width c (at least 1024, at most 1920); height c x 0.65
        (at least 601).
    */
    static juce::Point<int> getInitialContentSize (int unionWidth);

    /** The width of the union of the user areas of all displays. */
    static int getDisplaysUnionWidth();

    static constexpr int minimumWidth = 1024, minimumHeight = 660, maximumSize = 15000;

    /** Set at the end of the constructor when the component's settings exist; until then moves and resizes
        are not recorded.
    */
    static bool windowReady;

    /** The last state taken from moved or resized, and whether it waits to be written. */
    juce::String windowState;
    bool windowStatePending = false;

    //==============================================================================
    void moved() override;
    void resized() override;
    void closeButtonPressed() override;

    /** Writes a pending state under "windowSavedState" and saves the settings file at once. */
    void timerCallback() override;

    /** Every creation of the native window goes through addToDesktopGuarded. */
    void addToDesktop (int windowStyleFlags, void* nativeWindowToAttachTo = nullptr) override;
    void addToDesktop();

    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

private:
    void recordWindowState();
    void restoreSavedState();

    GenericAppComponent* appComponent = nullptr;    // owned through setContentOwned
    std::unique_ptr<SxMainWindowLookAndFeel> windowLookAndFeel;
    juce::OpenGLContext openGLContext;
    int flushHookId = 0;
    bool creatingPeer = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuilMainWindow)
};
