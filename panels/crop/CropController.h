#pragma once

#include "core/canvas/SxGeometry.h"
#include "toolkit/base/SxCallbacks.h"
#include "toolkit/base/SxComponent.h"

class CropInsideComponent;
class SxImageButton;
class SxImageRgbaBytes;
class SxScrollingSegmentController;

//==============================================================================
/**
    The crop panel shown in a call-out at the window's crop button: a "Crop" title, the picture view with
    the crop rectangle, the aspect segments "Custom" and "Square" and an Apply button. Apply is reported to
    cropOwner with the apply button as sender; Escape posts a CancelCropDialogMessage, which reports the
    same button renamed "cropCancel". Message thread.

    The owner creates it, sets cropOwner, sourceImage and the size, then calls buildInterface and, to bring
    back a remembered rectangle, setCropRect. The picture is the owner's; the children are the panel's.
*/
class CropController : public SxComponent,
                       public juce::Button::Listener,
                       public SxControlChangedCallback,
                       public SegmentControllerCallback
{
public:
    CropController();
    ~CropController() override;

    /** Builds the children for the current size and picture; see the class comment. */
    void buildInterface();

    //==============================================================================
    /** Selects the mode's segment, sets the view's mode, then its normalised rectangle. */
    virtual void setCropRect (const SxRect& normalised, int mode);

    /** The view's normalised rectangle; mode receives the view's mode. */
    virtual SxRect getCropRect (int& mode);

    /** "applyButton": the application's cropApplied hook, then cropOwner with the button as sender. */
    void buttonClicked (juce::Button*) override;

    /** A segment sets the view's aspect mode. */
    void segmentSelected (int index, juce::Component* sender) override;

    /** Escape removes the panel from its parent and posts the cancel message; other keys are not used. */
    bool keyPressed (const juce::KeyPress&) override;

    //==============================================================================
    /** The application component; not owned. */
    SxControlChangedCallback* cropOwner = nullptr;

    /** The photo as opened; not owned. */
    SxImageRgbaBytes* sourceImage = nullptr;

    /** Children, built by buildInterface (null before). */
    SxImageButton* applyButton = nullptr;
    CropInsideComponent* cropView = nullptr;
    SxScrollingSegmentController* aspectSegments = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CropController)
};
