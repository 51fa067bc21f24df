// The item's edit content. The framed panel around it and the call-out that shows it on the canvas are
// built from the toolkit's titled panel and call-out bubble; until those exist the item keeps its content
// itself and opens nothing.

#include "core/items/SxFunItem.h"

#include "core/app/GlobalAppComponent.h"
#include "framework/app/GenericAppComponent.h"
#include "toolkit/base/SxComponent.h"

void SxFunItem::createEditPanel()
{
    updateCorners();

    // The controls of an earlier panel go with it.
    destroyEditPanel();

    const auto panelSize = getEditPanelSize();
    editContent = new SxComponent (juce::String());
    editContent->setSize ((int) panelSize.x, (int) panelSize.y);

    buildEditControls (editContent);
    hasEditPanel = true;

    updateEditPanel();
}

void SxFunItem::updateEditPanel()
{
    for (auto* control : editControls)
        control->update();

    if (document == nullptr)
        if (auto* app = getGlobalAppComponent())
            document = app->document;
}

void SxFunItem::showEditCallOut()
{
}

void SxFunItem::controlChanged (juce::Component* sender)
{
    (void) sender;
}

void SxFunItem::closeEditCallOut()
{
}

void SxFunItem::destroyEditPanel()
{
    closeEditCallOut();
    editControls.clear();

    delete editContent;
    editContent = nullptr;
}
