#pragma once

#include "core/canvas/SxPlacement.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/layers/RepaintDocumentCallback.h"
#include "panels/layers/SelectSourceDelegate.h"
#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxCallbacks.h"
#include "toolkit/base/SxComponent.h"
#include "toolkit/base/SxSlideInComponent.h"
#include "toolkit/controls/SxCustomImageComponentCallback.h"
#include "tools/SxPlacementToolCallback.h"

#include <memory>
#include <vector>

class SxCustomImageComponent;
class SxImageRgbaBytes;
class SxPlacementTool;

//==============================================================================
/**
    The slide-in panel "Source Wizard" in which the user loads a picture of their own ("Load Custom Image"),
    sees it over the canvas at three-quarter opacity and moves, scales and turns it with a placement tool.
    A layer row opens it (LayerItem::openSourceWizard) from its source-picture button; the wizard keeps the
    picture and its placement to itself and tells the row only that a picture was loaded.

    While shown, the wizard is the document's paint callback and its placement tool the current tool; the
    close button ("Apply"), a dismissal and Escape take both away again and have the canvas repainted, and
    so does the destructor for whatever still points at the wizard.

    Ownership: the wizard owns its picture (sourcePicture, whose pixels displayImage copies) and its tool; the
    slide-in panel owns the wizard once shown. The delegate is not owned. Message thread.
*/
class SelectSourceWizard : public SxComponent,
                           public juce::Button::Listener,
                           public SxControlChangedCallback,
                           public SegmentControllerCallback,
                           public SxUIComponentCallback,
                           public SxSlideInComponentCallback,
                           public GenericAppDocumentPaintCallback,
                           public juce::MultiTimer,
                           public SxCustomImageComponentCallback,
                           public SxPlacementToolCallback
{
public:
    /** The timer that runs timerHook once, shortly after showing, and its delay. */
    static constexpr int startTimerId = 2000;
    static constexpr int startDelayMs = 500;

    /** The loaded picture's opacity over the canvas. */
    static constexpr float overlayOpacity = 0.75f;

    /** Unnamed; no picture, no tool, an empty placement. */
    explicit SelectSourceWizard (SelectSourceDelegate* delegate);

    /** The current tool and the document's paint callback are cleared when they are still the wizard's. */
    ~SelectSourceWizard() override;

    /** Builds the wizard in the column (its width, the parent's height), installs it as the document's paint
        callback and its placement tool as the current tool, and slides it in as "maskSlideinComponent" with
        the title "Source Wizard" and the close button "Apply". picture (may be null) becomes sourcePicture.
        False when there is no window to slide into: the wizard is then ended and owned by nobody.
    */
    bool show (juce::Component* column, SxImageRgbaBytes* picture);

    //==============================================================================
    void update() override                                  {}
    virtual void timerHook()                                {}

    /** No control has an effect; "infoButton" runs timerHook. */
    void controlChanged (juce::Component* sender) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback (int timerId) override;

    /** "Apply" and a dismissal both end the wizard: no current tool, no paint callback, a repaint posted. */
    void slideInClosed (SxSlideInComponent* panel) override;
    void slideInDismissed (SxSlideInComponent* panel) override;

    /** The picture at overlayOpacity where placement puts it; nothing without a picture. */
    void paintOverDocument (GenericAppDocument* document, juce::Graphics& g) override;

    void placementChanged (SxPlacementTool*, SxPlacement*, const SxPlacement&, bool) override {}

    /** placement alone. */
    std::vector<SxPlacement*> getPlacements (SxPlacementTool* tool) override;

    /** True: the chooser hands over the decoded picture. */
    bool wantsDecodedImage() override                       { return true; }

    /** A copy of the picture becomes sourcePicture and is fitted into the working picture (fitPlacement);
        the delegate hears sourceImageLoaded and the canvas is repainted. Null (a cleared chooser) leaves the
        wizard without a picture.
    */
    void customImageChosen (SxImageRgbaBytes* picture, const juce::String& path) override;

    /** Drops the picture: nothing is drawn any more. */
    void customImageChooserCancelled() override;
    void customImageCleared() override                      {}

    /** Escape (no modifiers) ends the wizard as a dismissal does and slides the panel out. */
    bool keyPressed (const juce::KeyPress& key) override;

    //==============================================================================
    /** Where a w x h picture lies over a W x H working picture: as large as fits, centred, with whole-pixel
        edges; a picture 1 px wide or high keeps its own size with its left-top corner at (0, 0). Orientation
        0, selected, corners updated.
    */
    static SxPlacement fitPlacement (int width, int height, int workingWidth, int workingHeight);

    /** Ends the wizard: the current tool cleared, the paint callback removed, a repaint of the canvas posted. */
    void finish();

    //==============================================================================
    SelectSourceDelegate* delegate = nullptr;
    SxImageRgbaBytes* sourcePicture = nullptr;
    juce::Image displayImage;
    std::unique_ptr<SxPlacementTool> placementTool;
    SxPlacement placement;
    SxCustomImageComponent* customImageComponent = nullptr;
    EaseComponentAnimator animator;

    /** The slide-in showing the wizard; cleared when it goes. */
    juce::Component::SafePointer<SxSlideInComponent> slideIn;

private:
    void dropPicture();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectSourceWizard)
};
