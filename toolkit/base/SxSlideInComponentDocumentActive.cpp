/*
 * Adds one exception to the modal rule of the base panel, the document's view component, looked up
 * afresh at each question.
 */
#include "toolkit/base/SxSlideInComponentDocumentActive.h"

#include "core/app/AppDocumentView.h"
#include "core/app/AppServices.h"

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
    auto* app = getAppServices();
    auto* view = app != nullptr ? app->getDocumentView() : nullptr;
    // Compares addresses, so children of that component do not count; with no view, nothing
    // passes.
    return view != nullptr && target == &view->getViewComponent();
}
