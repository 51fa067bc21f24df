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

    GenericAppComponent::timerCallback (timerID);
}
