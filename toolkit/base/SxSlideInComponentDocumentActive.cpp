#include "toolkit/base/SxSlideInComponentDocumentActive.h"

#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"

SxSlideInComponentDocumentActive::SxSlideInComponentDocumentActive (const juce::String& componentName,
                                                                    SxSlideInComponentCallback* ownerToTell)
    : SxSlideInComponent (componentName, ownerToTell)
{
}

SxSlideInComponentDocumentActive::~SxSlideInComponentDocumentActive()
{
    deleteAllChildren();
}

bool SxSlideInComponentDocumentActive::canModalEventBeSentToComponent (const juce::Component* target)
{
    auto* app = getGlobalAppComponent();
    return app != nullptr && app->document != nullptr && target == app->document;
}
