// The item's edit panel and the call-out that shows it on the canvas.

#include "core/items/SxFunItem.h"

#include "core/app/AppDocumentView.h"
#include "core/app/AppServices.h"
#include "core/app/GlobalAppComponent.h"
#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/SxCallOutBox.h"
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
    // The string gives left, top, right and bottom. In a parent of 200 by 100 the titled form
    // spans x 10 to 190 and y 30 to 86; the other form fills the parent.
    editContent->setBounds (showsPanelTitle ? "10, 30, left + parent.width - 20, top + parent.height - top - 14"
                                            : "0, 0, left + parent.width, top + parent.height");

    buildEditControls (editContent);
    hasEditPanel = true;
    // Cleared because the content is now a child of the panel; otherwise the delete above would
    // hit it again on the next call.
    editContent = nullptr;

    updateEditPanel();
}

void SxFunItem::updateEditPanel()
{
    for (auto* control : editControls)
        control->update();

    // Looked up once and then kept. While it stays null, showEditCallOut refuses to open.
    if (document == nullptr)
        if (auto* app = getAppServices())
            document = app->getDocumentView();
}

//==============================================================================
void SxFunItem::showEditCallOut()
{
    auto* app = getAppServices();

    // destroyEditPanel clears the panel pointer but leaves hasEditPanel set, so both are checked.
    if (! hasEditPanel || editPanel == nullptr || callOutBox != nullptr || document == nullptr || app == nullptr)
        return;

    const auto bounds = getBoundingRect();
    SxPoint topLeft, bottomRight;
    topLeft.x = bounds.left;
    topLeft.y = bounds.top;
    bottomRight.x = bounds.right;
    bottomRight.y = bounds.bottom;
    topLeft = document->imageToComponent (topLeft);
    bottomRight = document->imageToComponent (bottomRight);

    // Both edges count as part of the item, hence the added 1: a left of 10 and a right of 19 give
    // a width of 10.
    const juce::Rectangle<int> target ((int) topLeft.x, (int) topLeft.y,
                                       (int) (bottomRight.x - topLeft.x + 1.0f),
                                       (int) (bottomRight.y - topLeft.y + 1.0f));

    updateEditPanel();

    auto* box = new SxCallOutBox (*editPanel, target, &document->getViewComponent(), false);
    box->closing = false;
    box->boxAlpha = 1.0f;
    box->documentPassthrough = false;
    box->closeCallback = this;
    callOutBox = box;

    app->showModalOverlay (box, false);
}

void SxFunItem::controlChanged (juce::Component* sender)
{
    if (callOutBox == nullptr || sender != callOutBox)
        return;

    // The report comes from inside the box's own dismiss, so the box is deleted once that has returned.
    juce::Component::SafePointer<juce::Component> closedBox (callOutBox);
    // Cleared at once, so closeEditCallOut cannot delete the same box. If the box goes before the
    // message runs, the SafePointer yields null and the delete does nothing.
    callOutBox = nullptr;
    juce::MessageManager::callAsync ([closedBox] { delete closedBox.getComponent(); });

    editPanelClosed();
}

void SxFunItem::closeEditCallOut()
{
    if (callOutBox == nullptr)
        return;

    auto* box = callOutBox;
    callOutBox = nullptr;
    // Both links are cut before the overlay is hidden, so a report from the box cannot lead to a
    // second delete.
    box->closeCallback = nullptr;

    if (auto* app = getAppServices())
        app->hideModalOverlay (box);

    delete box;
}

void SxFunItem::destroyEditPanel()
{
    // The box was built on a reference to the panel, so it has to go first.
    closeEditCallOut();
    editControls.clear();

    delete editPanel;
    editPanel = nullptr;
}
