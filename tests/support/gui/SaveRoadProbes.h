// What the save road shows in the product window, as the tests that take that road look for it. Message
// thread.
#pragma once

#include "framework/app/GenericAppComponentLayers.h"
#include "framework/save/ImageSavePanel.h"
#include "framework/services/SxProShareController.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The save-and-share menu's entry of the id while the menu is open, else null. */
inline juce::Component* findShareEntry (const GenericAppComponentLayers& app, int id)
{
    if (auto* list = app.shareController.get(); list != nullptr && list->content != nullptr)
        for (auto* child : list->content->getChildren())
            if (child->getName() == juce::String (id))
                return child;

    return nullptr;
}

/** The save sheet open over the application component, else null (one that has ended does not count). */
inline ImageSavePanel* findOpenSaveSheet (const juce::Component& app)
{
    for (auto* child : app.getChildren())
        if (auto* panel = dynamic_cast<ImageSavePanel*> (child); panel != nullptr && ! panel->hasEnded())
            return panel;

    return nullptr;
}
