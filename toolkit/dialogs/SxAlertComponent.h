#pragma once

#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxComponent.h"

class SxAlertPaintComponent;

//==============================================================================
/**
    The application's alert: a 600 x 200 card with the application icon, a title, a message and OK that
    drops in from the top edge of the window and is modal while shown. Message thread.

    The alert adds itself to the application component and slides in over 300 ms; timer 1 then anchors it
    to a centred layout at y -25, so it follows window resizes. OK (clicks while it moves are ignored)
    slides it up; 300 ms later timer 2 releases the modal state and tells callback, with the alert as
    sender (the alert still exists then); 300 ms after that timer 3 deletes it. A null callback closes
    silently. Do not use the pointer after the report.
*/
class SxAlertComponent : public SxComponent,
                         public juce::Button::Listener,
                         public juce::MultiTimer,
                         public SxControlChangedCallback
{
public:
    SxAlertComponent (const juce::String& componentName, const juce::String& title, const juce::String& message,
                      SxControlChangedCallback* callback);
    ~SxAlertComponent() override;

    /** 1: anchor at rest; 2: release the modal state and report; 3: delete. Each id stops when it fires. */
    void timerCallback (int timerID) override;

    /** OK: starts the closing unless the alert is moving or already closing. */
    void buttonClicked (juce::Button*) override;

    EaseComponentAnimator animator;
    SxControlChangedCallback* callback = nullptr;

    juce::Label* titleLabel = nullptr;
    SxAlertPaintComponent* messageComponent = nullptr;
    juce::ImageButton* doneButton = nullptr;

private:
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxAlertComponent)
};
