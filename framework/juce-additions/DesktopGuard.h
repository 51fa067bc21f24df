#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Putting windows on the desktop. Message thread.

/** addToDesktop with the creation of the native window guarded, as JUCE's own build of the program does: a
    standard exception goes to JUCEApplicationBase::sendUnhandledException with the exception, this file's
    name and the line; anything else goes there without an exception object. On failure the component stays
    off the desktop. True when the component has a peer afterwards.
    JUCE's window base classes add themselves to the desktop in their constructors unless told not to, so
    the program's windows are built with addToDesktop false and call this.
*/
bool addToDesktopGuarded (juce::Component& component, int styleFlags, void* nativeWindowToAttachTo = nullptr);

/** True when a window system can be reached (on Linux: an X display can be opened). JUCE crashes when it
    creates a window without one, so start-up asks first.
*/
bool isWindowSystemAvailable();
