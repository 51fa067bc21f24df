// The item's edit panel. The call-out that shows it on the canvas is the toolkit's call-out bubble; until
// that exists the item opens nothing.

#include "core/items/SxFunItem.h"

#include "core/app/GlobalAppComponent.h"
#include "framework/app/GenericAppComponent.h"
#include "toolkit/base/SxComponent.h"
#include "toolkit/dialogs/SxPanelComponent.h"

void SxFunItem::createEditPanel()
{
    updateCorners();

    // The controls of an earlier panel go with it.
    destroyEditPanel();

    const auto panelSize = getEditPanelSize();
    editPanel = new SxPanelComponent (false, false);
    editPanel->setSize ((int) panelSize.x, (int) panelSize.y);

    if (showsPanelTitle)
    {
        editPanel->setTitle ({});
        editPanel->createFrame();
    }

    delete editContent;
    editContent = new SxComponent (juce::String());
    editPanel->addAndMakeVisible (editContent);
    editContent->setBounds (showsPanelTitle ? "10, 30, left + parent.width - 20, top + parent.height - top - 14"
                                            : "0, 0, left + parent.width, top + parent.height");

    buildEditControls (editContent);
    hasEditPanel = true;

    // The panel owns the content from here on.
    editContent = nullptr;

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

    delete editPanel;
    editPanel = nullptr;
}
