/*
 * Reports a cancelled crop once the posted message arrives, testing the pointers again because
 * panel, owner or button may have changed since Escape.
 */
#include "panels/crop/CancelCropDialogMessage.h"

#include "toolkit/controls/SxImageButton.h"

CancelCropDialogMessage::CancelCropDialogMessage (SxControlChangedCallback* o, CropController* p)
    : owner (o), panel (p)
{
}

void CancelCropDialogMessage::messageCallback()
{
    if (panel == nullptr || owner == nullptr || panel->cropOwner != owner || panel->applyButton == nullptr)
        return;

    panel->applyButton->setName ("cropCancel");
    owner->controlChanged (panel->applyButton);
}
