#include "toolkit/base/SxInputCloseComponent.h"

#include "core/app/AppServices.h"

SxInputCloseComponent::SxInputCloseComponent (const juce::String& componentName)
    : SxComponent (juce::String())
{
    setName (componentName);
    delegate = nullptr;

    if (auto* app = getAppServices())
        app->showModalOverlay (this, false);
    else
        enterModalState (false, nullptr, false);    // without an application (tools, tests) it is modal all the same
}

SxInputCloseComponent::~SxInputCloseComponent()
{
    deleteAllChildren();
}

void SxInputCloseComponent::dismiss()
{
    if (auto* app = getAppServices())
        app->hideModalOverlay (this);
    else
        exitModalState (0);

    juce::Component::SafePointer<SxInputCloseComponent> self (this);

    if (delegate != nullptr)
        delegate->inputDismissed (this);

    // The delegate may have deleted the component already.
    if (self != nullptr)
        delete this;
}

void SxInputCloseComponent::update()
{
}

bool SxInputCloseComponent::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    dismiss();    // deletes this component
    return true;
}
