#pragma once

#include "framework/juce-additions/ComponentHooks.h"

class GenericAppComponent;

//==============================================================================
/**
    The main window, holding the application component as its owned content. Message thread.

    Construction asks the application instance for its component (a plain GenericAppComponent when there is
    no GenericApplication), sets it up (setupAndDetectHost, buildInterface) and, when placeOnDesktop is true,
    puts itself on the desktop through addToDesktopGuarded; tests keep it off the desktop.
    The close button asks the application for systemRequestedQuit.
*/
class QuilMainWindow : public WithComponentHooks<juce::DocumentWindow>
{
public:
    explicit QuilMainWindow (bool placeOnDesktop = true);
    ~QuilMainWindow() override;

    GenericAppComponent* getAppComponent() const noexcept   { return appComponent; }

    void closeButtonPressed() override;

private:
    GenericAppComponent* appComponent = nullptr;    // owned through setContentOwned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuilMainWindow)
};
