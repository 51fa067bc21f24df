#pragma once

#include "framework/app/GenericApplication.h"

//==============================================================================
/** The product's application object: the framework's, named "Glintwood", with the product's component.
    Message thread.
*/
class Glintwood_App : public GenericApplication
{
public:
    /** Also makes the program's two image caches (SxImageCache.h). */
    Glintwood_App();

    const juce::String getApplicationName() override        { return "Glintwood"; }

    /** A new GlintwoodAppComponent on every call (the main window asks once). */
    GenericAppComponent* createAppComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Glintwood_App)
};
