// The posted start of the photo chooser. Message thread.
#pragma once

#include "framework/app/GenericAppComponent.h"

//==============================================================================
/**
    Opens the photo chooser once the click that asked for it has been handled: the chooser runs its own
    modal loop, which must not start inside the button's mouse-up. Does nothing when the component has gone
    meanwhile.
*/
class CallbackFileChooserStart : public juce::CallbackMessage
{
public:
    explicit CallbackFileChooserStart (GenericAppComponent* component) : owner (component) {}

    void messageCallback() override
    {
        if (auto* component = owner.getComponent())
            component->chooseAndOpenImage();
    }

private:
    juce::Component::SafePointer<GenericAppComponent> owner;
};
