#include "framework/app/GenericAppComponentLayers.h"

GenericAppComponentLayers::GenericAppComponentLayers()
{
    setGlobalAppComponent (this);
}

GenericAppComponentLayers::~GenericAppComponentLayers() = default;

void GenericAppComponentLayers::appHasStarted()
{
    startTimer (1000, 100);
    createShareController();
}

void GenericAppComponentLayers::timerCallback (int timerID)
{
    stopTimer (timerID);

    if (timerID == 1000)
    {
        GenericAppComponent::appHasStarted();
        return;
    }

    // "Save Image" of the save pop-over.
    if (timerID == 1100)
    {
        saveOrApplyImage();
        return;
    }

    GenericAppComponent::timerCallback (timerID);
}
