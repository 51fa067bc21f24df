#pragma once

#include "core/app/GlobalAppComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The main application component. Message thread.

    Its constructor makes it the component that getGlobalAppComponent() returns; its destructor withdraws it.
    Products override the virtual operations they need; the defaults here are the framework's.
*/
class GenericAppComponent : public juce::Component
{
public:
    GenericAppComponent()              { setGlobalAppComponent (this); }

    ~GenericAppComponent() override
    {
        if (getGlobalAppComponent() == this)
            setGlobalAppComponent (nullptr);
    }

    /** The application's name: the folder under the user's "Application Support" that holds the raw image
        files and the settings.
    */
    virtual juce::String getAppName()  { return "Lumenfold"; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppComponent)
};
