/*
 * Builds the main window around one application component, keeps track of where the window was,
 * and passes files to open on to that component. The constructor fixes the order: component,
 * content, menu bar and frame first, then the saved state, and the native window last. Moves and
 * resizes flow through recordWindowState into windowState, and timerCallback stores that text in
 * the settings, run by the timer or by the quit hook. The flag windowReady gates this path, so the
 * sizing done during construction is not recorded.
 */
#include "framework/app/QuilMainWindow.h"

#include "framework/app/GenericAppComponent.h"
#include "framework/app/GenericApplication.h"
#include "framework/juce-additions/DesktopGuard.h"
#include "framework/juce-additions/QuitProcess.h"
#include "toolkit/lookandfeel/SxMainWindowLookAndFeel.h"

namespace
{
    // Moves and resizes are written this long after the last one.
    constexpr int windowStateDelayMs = 10000;
}

bool QuilMainWindow::windowReady = false;

QuilMainWindow::QuilMainWindow (bool placeOnDesktop)
    : WithComponentHooks<juce::DocumentWindow> ("QuilMainWindow", juce::Colour (0xffd3d3d3),
                                                juce::DocumentWindow::allButtons, false)
{
    // The flag is static, so a value left by an earlier window is cleared before the size calls
    // below can reach moved or resized.
    windowReady = false;

    setResizable (true, false);
    setResizeLimits (minimumWidth, minimumHeight, maximumSize, maximumSize);
    setTitleBarHeight (22);

    if (auto* app = GenericApplication::getGenericInstance())
    {
        appComponent = app->createAppComponent();
        app->appComponent = appComponent;
    }
    else
    {
        appComponent = new GenericAppComponent();
    }

    appComponent->setupAndDetectHost();
    appComponent->buildInterface();
    appComponent->setupTooltips();

    const auto contentSize = getInitialContentSize (getDisplaysUnionWidth());
    appComponent->setSize (contentSize.x, contentSize.y);

    setContentOwned (appComponent, true);
    centreWithSize (getWidth(), getHeight());

    // Linux has no system menu bar: the bar stays in the window.
    setMenuBar (appComponent);

    windowLookAndFeel = std::make_unique<SxMainWindowLookAndFeel>();
    setLookAndFeel (windowLookAndFeel.get());

    // Switched while off the desktop, so JUCE does not re-create a peer outside the guard; the frame is the
    // window manager's now, so the window is the content plus the menu bar, within the size limits.
    setUsingNativeTitleBar (true);
    setContentComponentSize (contentSize.x, contentSize.y);
    // An initial content height of 601 can leave the window under minimumHeight; this raises it to
    // 660.
    setSize (juce::jlimit (minimumWidth, maximumSize, getWidth()), juce::jlimit (minimumHeight, maximumSize, getHeight()));
    centreWithSize (getWidth(), getHeight());

    if (appComponent->settings != nullptr)
    {
        // Restoring comes before windowReady is set, so the move and resize it causes do not count
        // as new changes. Without settings the flag stays false.
        restoreSavedState();
        appComponent->settings->setValue ("freshProject", true);
        windowReady = true;
    }

    // The process ends without destructors: a state still waiting for its timer is written first.
    flushHookId = addQuitFlushHook ([this]
    {
        if (windowStatePending)
            timerCallback();
    });

    if (placeOnDesktop)
    {
        addToDesktop();
        setVisible (true);
    }
}

QuilMainWindow::~QuilMainWindow()
{
    // The hook captures this, so it is removed before anything it uses goes away.
    removeQuitFlushHook (flushHookId);
    stopTimer();
    windowReady = false;

    openGLContext.detach();
    // The component is the menu bar's model, so the bar lets go of it before clearContentComponent
    // deletes it.
    setMenuBar (nullptr);

    // The application's pointer is cleared only while it still names this window's component; one
    // registered later by another window stays.
    if (auto* app = GenericApplication::getGenericInstance())
        if (app->appComponent == appComponent)
            app->appComponent = nullptr;

    clearContentComponent();
    // The window must drop its pointer here, because windowLookAndFeel is destroyed right after
    // this body.
    setLookAndFeel (nullptr);
}

//==============================================================================
juce::Point<int> QuilMainWindow::getInitialContentSize (int unionWidth)
{
    // A union of 5120 gives c = 1536, so 1536 x 998. A union of 1920 gives c = 576, so both lower
    // limits apply: 1024 x 601. The height follows c, not the limited width.
    const int c = (int) (unionWidth * 0.3);
    const int width = juce::jmin (c >= 1025 ? c : 1024, 1920);
    const int height = juce::jmax ((int) (c * 0.65), 601);
    return { width, height };
}

int QuilMainWindow::getDisplaysUnionWidth()
{
    juce::Rectangle<int> area;

    // User areas spanning x 0 to 1920 and 1920 to 4480 give 4480. With no display the width is 0,
    // which getInitialContentSize turns into its lower limits.
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        area = area.isEmpty() ? display.userArea : area.getUnion (display.userArea);

    return area.getWidth();
}

void QuilMainWindow::restoreSavedState()
{
    const auto saved = appComponent->settings->getValue ("windowSavedState");

    // A state JUCE cannot read leaves the centred initial size.
    if (saved.isNotEmpty())
        restoreWindowStateFromString (saved);
}

//==============================================================================
void QuilMainWindow::openFile (const juce::String& receivedPath)
{
    if (receivedPath.isEmpty() || appComponent == nullptr)
        return;

    auto path = receivedPath;

    if (path.startsWithChar ('"'))
        path = path.trimCharactersAtStart ("\"").trimCharactersAtStart ("\\");

    if (receivedPath.endsWithChar ('"') && path.isNotEmpty())
        path = path.dropLastCharacters (1);

    // A lone quote, for example, is empty by now; resolving it would name the working directory
    // itself.
    if (path.isEmpty())
        return;

    // A relative path is taken from the folder the program was started in.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);

    // The extension test is case-sensitive, and project paths go on without the existence check
    // that images get below.
    if (path.endsWith (".jhp") || path.endsWith (".jrp") || path.endsWith ("." + appComponent->getProjectFileExtension()))
    {
        appComponent->openProject (file);
        return;
    }

    if (! file.existsAsFile())
        return;

    // A full-size render may be running its modal loop: the open waits for it.
    juce::Component::SafePointer<GenericAppComponent> component (appComponent);
    // The callback may run after this method has returned, so it holds its own copy of the path
    // and a SafePointer that turns null if the component is deleted meanwhile.
    const auto fullPath = file.getFullPathName();

    appComponent->callAfterFullSizeRender ([component, fullPath]
    {
        if (component != nullptr)
            component->openImage (fullPath, 1);
    });
}

void QuilMainWindow::openFiles (const juce::StringArray& paths)
{
    if (appComponent != nullptr)
        appComponent->openFilesFromHost (paths);
}

void QuilMainWindow::attachOpenGLContext()
{
    // Repeated calls keep the existing attachment.
    if (! openGLContext.isAttached())
        openGLContext.attachTo (*this);
}

//==============================================================================
void QuilMainWindow::moved()
{
    DocumentWindow::moved();

    if (appComponent != nullptr && appComponent->settings != nullptr && windowReady)
        recordWindowState();
}

void QuilMainWindow::resized()
{
    DocumentWindow::resized();

    if (appComponent != nullptr && windowReady)
        recordWindowState();
}

void QuilMainWindow::recordWindowState()
{
    // JUCE's state text follows its last non-full-screen position, which its own handling updates first.
    windowState = getWindowStateAsString();
    windowStatePending = true;
    // Each call restarts the countdown, so a drag with changes at 0 s and 4 s is written once, at
    // 14 s.
    startTimer (windowStateDelayMs);
}

void QuilMainWindow::timerCallback()
{
    if (windowStatePending && appComponent != nullptr && appComponent->settings != nullptr)
    {
        appComponent->settings->setValue ("windowSavedState", windowState);
        appComponent->settings->saveIfNeeded();
        windowStatePending = false;
    }

    // A juce::Timer repeats until stopped; stopping it makes this a single write per burst of
    // changes.
    stopTimer();
}

void QuilMainWindow::closeButtonPressed()
{
    // This is a request only: the window stays open until the application acts on it.
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

//==============================================================================
void QuilMainWindow::addToDesktop (int windowStyleFlags, void* nativeWindowToAttachTo)
{
    // A call that arrives while the guarded creation below is running goes straight to JUCE
    // instead of entering the guard a second time.
    if (creatingPeer)
    {
        DocumentWindow::addToDesktop (windowStyleFlags, nativeWindowToAttachTo);
        return;
    }

    // The setter puts the old value back on every way out, including an exception, so a later call
    // is guarded again.
    const juce::ScopedValueSetter<bool> guard (creatingPeer, true);
    addToDesktopGuarded (*this, windowStyleFlags, nativeWindowToAttachTo);
}

void QuilMainWindow::addToDesktop()
{
    addToDesktop (getDesktopWindowStyleFlags(), nullptr);
}
