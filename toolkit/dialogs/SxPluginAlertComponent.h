#pragma once

#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxComponent.h"

//==============================================================================
/**
    The question asked when the user quits while the program works for a host application's plug-in:
    Apply, Quit or Cancel, on the 600 x 200 alert card that drops in from the top edge of the window.
    Message thread.

    It adds itself to the application component, slides in over 300 ms (timer 1 then anchors it, as the
    plain alert) and is modal. A click (ignored while it moves) slides it up and releases the modal state at
    once; then Apply reports applyButton to callback at once, inside the click; Quit reports quitButton
    300 ms later (timer 20); Cancel reports the alert itself 300 ms later (timer 2) and deletes it 300 ms
    after that (timer 3). After Apply or Quit the alert stays: the application is ending.
*/
class SxPluginAlertComponent : public SxComponent,
                               public juce::Button::Listener,
                               public juce::MultiTimer,
                               public SxControlChangedCallback
{
public:
    SxPluginAlertComponent (const juce::String& componentName, const juce::String& title,
                            const juce::String& message, SxControlChangedCallback* callback);
    ~SxPluginAlertComponent() override;

    /** 1: anchor at rest; 2: report the alert; 3: delete; 20: report quitButton. Each id stops when it fires. */
    void timerCallback (int timerID) override;

    void buttonClicked (juce::Button*) override;

    EaseComponentAnimator animator;
    SxControlChangedCallback* callback = nullptr;

    juce::ImageButton* applyButton = nullptr;
    juce::ImageButton* quitButton = nullptr;
    juce::ImageButton* cancelButton = nullptr;

private:
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPluginAlertComponent)
};
