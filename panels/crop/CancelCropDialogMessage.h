#pragma once

#include "panels/crop/CropController.h"

//==============================================================================
/**
    Carries Escape from the crop panel to its owner: delivered later, it renames the panel's apply button
    "cropCancel" and reports it, so the owner closes the call-out without cropping. It holds the panel
    weakly: a panel already gone reports nothing (its owner has closed the call-out itself). Message
    thread.
*/
class CancelCropDialogMessage : public juce::CallbackMessage
{
public:
    /** The owner is only reached while the panel still exists (the owner deletes the panel before it goes). */
    CancelCropDialogMessage (SxControlChangedCallback* owner, CropController* panel);

    void messageCallback() override;

private:
    SxControlChangedCallback* owner;
    juce::Component::SafePointer<CropController> panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CancelCropDialogMessage)
};
