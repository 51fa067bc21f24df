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

    switch (timerID)
    {
        case 303:   saveProjectInBackground(); return;
        case 1000:  GenericAppComponent::appHasStarted(); return;   // not the override, which would start 1000 again
        case 1100:  saveOrApplyImage(); return;
        case 1101:  showSaveProjectPanel (false); return;
        default:    break;
    }

    GenericAppComponent::timerCallback (timerID);
}
