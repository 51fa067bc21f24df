/*
 * Completes an accepted naming dialog from the message loop: focus moves to the document view, the
 * callback receives the name, and the dialog is deleted if it still exists.
 */
#include "toolkit/dialogs/SxNameDialogPassMessage.h"

#include "core/app/AppDocumentView.h"
#include "core/app/AppServices.h"
#include "toolkit/dialogs/DropInDialog.h"
#include "toolkit/dialogs/SxNamingDialog.h"

SxNameDialogPassMessage::SxNameDialogPassMessage (SxNamingDialog* dialogToReport, const juce::String& enteredName)
    : dialog (dialogToReport),
      name (enteredName)
{
}

SxNameDialogPassMessage::~SxNameDialogPassMessage() = default;

void SxNameDialogPassMessage::messageCallback()
{
    auto* namingDialog = dialog.getComponent();

    if (namingDialog == nullptr)
        return;

    if (auto* app = getAppServices())
        if (auto* view = app->getDocumentView())
            view->getViewComponent().grabKeyboardFocus();

    // A dialog is never made without a callback; should one be, it still goes away.
    jassert (namingDialog->callback != nullptr);

    if (auto* receiver = namingDialog->callback)
        receiver->nameEntered (name, namingDialog);

    // The callback may have caused the dialog's deletion, which would leave namingDialog dangling.
    // The weak pointer is therefore asked again before anything is released or deleted.
    if (auto* stillThere = dialog.getComponent())
    {
        releaseDropInDialogModalState (*stillThere);
        delete stillThere;
    }
}
