/*
 * Guards the two points where a window system can fail: creating a native window, and reaching a
 * display at all. The functions share no state; the display probe opens a connection of its own
 * and closes it again.
 */
#include "framework/juce-additions/DesktopGuard.h"

#include <cstdlib>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

bool addToDesktopGuarded (juce::Component& component, int styleFlags, void* nativeWindowToAttachTo)
{
    bool failed = false;

    // Neither handler rethrows, so the caller learns of a failure through the return value.
    try
    {
        component.addToDesktop (styleFlags, nativeWindowToAttachTo);
    }
    catch (const std::exception& e)
    {
        failed = true;
        juce::JUCEApplicationBase::sendUnhandledException (&e, __FILE__, __LINE__);
    }
    catch (...)
    {
        failed = true;
        juce::JUCEApplicationBase::sendUnhandledException (nullptr, __FILE__, __LINE__);
    }

    // A failed creation can leave the component marked as being on the desktop without a peer.
    if (failed && component.getPeer() == nullptr && component.isOnDesktop())
        component.removeFromDesktop();

    // Judged by the component's state and not by the failed flag: an exception thrown after the
    // peer was made can still leave a usable window.
    return component.getPeer() != nullptr && component.isOnDesktop();
}

bool isWindowSystemAvailable()
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE loads libX11 itself and crashes when no display opens; ask the same library first.
    const char* displayName = std::getenv ("DISPLAY");

    if (displayName == nullptr || *displayName == 0)
        return false;

    // dlopen counts references, so the dlclose below gives up only this handle and leaves any
    // other user's copy loaded.
    auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

    if (library == nullptr)
        return false;

    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);

    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (library, "XCloseDisplay"));
    bool available = false;

    if (openDisplay != nullptr && closeDisplay != nullptr)
    {
        // A null name makes Xlib read DISPLAY itself, the variable checked above.
        if (auto* display = openDisplay (nullptr))
        {
            available = true;
            closeDisplay (display);
        }
    }

    dlclose (library);
    return available;
   #else
    return true;
   #endif
}
