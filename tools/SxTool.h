#pragma once

#include "tools/SxToolCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    A canvas tool: a button in the tool row, owned by the layer that lists it (or by the application
    component) and deleted through this virtual destructor. Message thread.

    Header-only so that core (which only asks isActive and deletes tools) never links the tools library.
*/
class SxTool : public juce::ImageButton
{
public:
    explicit SxTool (const juce::String& name = {}) : juce::ImageButton (name) {}

    ~SxTool() override
    {
        delete toolUIComponent;
    }

    /** True while the tool is the document's active tool. */
    bool isActive() const noexcept                  { return active; }

    /** Stores the state, then tells the first callback and then the second, each when set. */
    virtual void setActive (bool shouldBeActive)
    {
        active = shouldBeActive;

        if (toolCallback != nullptr)
            toolCallback->toolActivationChanged (this, shouldBeActive);

        if (secondToolCallback != nullptr)
            secondToolCallback->toolActivationChanged (this, shouldBeActive);
    }

    /** The tool row sets the first one to itself while it shows the tool; neither is owned. */
    SxToolCallback* toolCallback = nullptr;
    SxToolCallback* secondToolCallback = nullptr;

    /** The tool's options panel, named "toolUIComponent"; owned, may be null. The tool row places it in its
        options area while the tool is current.
    */
    juce::Component* toolUIComponent = nullptr;

protected:
    bool active = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTool)
};
