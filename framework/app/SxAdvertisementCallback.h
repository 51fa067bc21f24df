#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** How the notification overlay reaches the application component. Never deleted through this
    interface. Message thread.
*/
class SxAdvertisementCallback
{
public:
    virtual bool canShowAdvertisements()                                            { return true; }

    /** Opens a web address in the default browser. */
    virtual void openAdvertisementURL (const juce::String& url)                     { (void) url; }

protected:
    ~SxAdvertisementCallback() = default;
};
