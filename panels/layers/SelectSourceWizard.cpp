/*
 * Lets the user pick a source picture and move it over the document, from a panel that slides in.
 * show builds the controls and makes the wizard the document's paint callback and its placement
 * tool the current tool; finish gives both up, whether the panel closed, was dismissed or Escape
 * was pressed. The picture, its drawable image and the placement are shared by the chooser
 * callbacks, the tool and paintOverDocument. When show returns false the caller still owns the
 * wizard and must delete it.
 */
#include "panels/layers/SelectSourceWizard.h"

#include "core/image/SxImageRgbaBytes.h"
#include "framework/app/GenericAppComponent.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/base/SxLayoutComponent.h"
#include "toolkit/base/SxSlideInComponentDocumentActive.h"
#include "toolkit/controls/SxCustomImageComponent.h"
#include "toolkit/controls/SxImageButton.h"
#include "tools/SxPlacementTool.h"

namespace
{
    // The chooser's header and its caption.
    const juce::Colour captionColour ((juce::uint8) 250, (juce::uint8) 250, (juce::uint8) 250);
    constexpr float captionFontHeight = 12.0f;

    // Posted, so the canvas is redrawn after the caller has returned, when a wizard being deleted
    // is already gone.
    void postDocumentRepaint()
    {
        (new RepaintDocumentCallback())->post();
    }
}

//==============================================================================
SelectSourceWizard::SelectSourceWizard (SelectSourceDelegate* delegateToTell)
    : SxComponent (juce::String()), delegate (delegateToTell)
{
    setWantsKeyboardFocus (true);
}

SelectSourceWizard::~SelectSourceWizard()
{
    stopTimer (startTimerId);

    // A wizard deleted without being ended (its panel went another way) leaves nothing pointing at it.
    auto* app = getGlobalAppComponent();

    // Only this wizard's own tool is cleared; one chosen since stays. This has to come before
    // placementTool is reset, or the application would keep a pointer to a deleted tool.
    if (app != nullptr && placementTool != nullptr && app->getCurrentTool() == placementTool.get())
        app->setCurrentTool (nullptr);

    if (gAppDocument != nullptr && gAppDocument->paintCallback == this)
    {
        gAppDocument->paintCallback = nullptr;
        postDocumentRepaint();
    }

    if (customImageComponent != nullptr)
        customImageComponent->listeners.removeAllInstancesOf (this);

    deleteAllChildren();
    placementTool.reset();
    dropPicture();
}

bool SelectSourceWizard::show (juce::Component* column, SxImageRgbaBytes* picture)
{
    // The wizard takes over the caller's reference to the picture: it adds none of its own, and
    // dropPicture releases it later. Null is allowed and draws nothing over the document.
    dropPicture();
    sourcePicture = picture;

    if (sourcePicture != nullptr)
        displayImage = sourcePicture->createNSImage();

    if (gAppDocument != nullptr)
        gAppDocument->paintCallback = this;

    setBounds ("0, 0, " + juce::String (column != nullptr ? column->getWidth() : 0) + ", parent.height");

    auto* layout = new SxLayoutComponent (true, false);
    addAndMakeVisible (layout);
    layout->setBounds ("0, 0, left + parent.width, top + parent.height");

    auto* header = new SxComponent (juce::String());
    header->setBounds ("0, 0, left + parent.width, top + 60");

    customImageComponent = new SxCustomImageComponent ("customImageComponent", "Source Image");
    customImageComponent->listeners.add (this);
    header->addAndMakeVisible (customImageComponent);
    customImageComponent->setBounds ("parent.width - 60, 0, left + 50, top + 49");

    if (customImageComponent->label != nullptr)
        customImageComponent->label->setVisible (true);

    if (customImageComponent->thumbnailButton != nullptr)
        customImageComponent->thumbnailButton->setBounds ("0, 0, left + parent.width, top + parent.height");

    auto* caption = new SxLabel ("imageLabel", "Load Custom Image");
    caption->setFont (juce::Font (captionFontHeight));
    caption->setColour (juce::Label::textColourId, captionColour);
    caption->setJustificationType (juce::Justification::centredRight);
    header->addAndMakeVisible (caption);
    caption->setBounds ("0, 15, left + 190, top + 20");

    layout->addControl (header);
    layout->layoutControls();

    auto* app = getGlobalAppComponent();

    // The current tool is cleared before placementTool is replaced, since the assignment below
    // deletes a tool left from an earlier show.
    if (app != nullptr)
        app->setCurrentTool (nullptr);

    placementTool = std::make_unique<SxPlacementTool> ("placementTool", InterfacePictures::get ("source_tool_normal"),
                                                       InterfacePictures::get ("source_tool_normal"),
                                                       InterfacePictures::get ("source_tool_down"));
    setLayoutExpression (*placementTool, "0, 0, left + 50, top + 27");
    placementTool->placementCallback = this;
    placementTool->setTooltip ("Use this to move around your source image.");
    placementTool->toggleOnEmptyClick = true;
    placementTool->document = gAppDocument;

    if (app != nullptr)
        app->setCurrentTool (placementTool.get());

    startTimer (startTimerId, startDelayMs);

    auto* panel = new SxSlideInComponentDocumentActive ("maskSlideinComponent", this);
    slideIn = panel;
    panel->showPanel ("Source Wizard", this, "Apply", true);

    // Without a window to slide into, the panel took nothing: the wizard ends at once.
    if (panel->getParentComponent() == nullptr)
    {
        // finish clears the tool and paint callback set above, and false tells the caller that the
        // wizard is still its to delete.
        delete panel;
        finish();
        return false;
    }

    return true;
}

//==============================================================================
void SelectSourceWizard::controlChanged (juce::Component* sender)
{
    if (sender != nullptr && sender->getName() == "infoButton")
        timerHook();
}

void SelectSourceWizard::buttonClicked (juce::Button* button)
{
    controlChanged (button);
}

void SelectSourceWizard::timerCallback (int timerId)
{
    stopTimer (timerId);

    if (timerId == startTimerId)
        timerHook();
}

void SelectSourceWizard::slideInClosed (SxSlideInComponent*)
{
    finish();
}

void SelectSourceWizard::slideInDismissed (SxSlideInComponent*)
{
    finish();
}

// Can run more than once, as the panel's dismissal after Escape may call it again, so the paint
// callback is removed only while it is still this wizard. Nothing is deleted here: the tool and
// picture last until the destructor.
void SelectSourceWizard::finish()
{
    if (auto* app = getGlobalAppComponent())
        app->setCurrentTool (nullptr);

    if (gAppDocument != nullptr && gAppDocument->paintCallback == this)
        gAppDocument->paintCallback = nullptr;

    postDocumentRepaint();
}

bool SelectSourceWizard::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().isAnyModifierKeyDown())
        return false;

    // Ended at once; the panel slides out and deletes the wizard with it.
    finish();

    if (slideIn != nullptr)
        slideIn->dismiss();

    return true;
}

//==============================================================================
void SelectSourceWizard::paintOverDocument (GenericAppDocument* document, juce::Graphics& g)
{
    if (document == nullptr || sourcePicture == nullptr || ! displayImage.isValid())
        return;

    juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (overlayOpacity);
    g.drawImageTransformed (displayImage, document->getPlacementTransform (placement, *sourcePicture));
}

std::vector<SxPlacement*> SelectSourceWizard::getPlacements (SxPlacementTool*)
{
    // The tool gets the member itself and not a copy, so what it changes is what paintOverDocument
    // draws.
    return { &placement };
}

// Centres the largest copy of the picture that keeps its shape inside the working size. Edges are
// inclusive pixel indices, hence the - 1 here and the + 1 when the sizes are taken. A 1 x 50
// picture skips the fit and keeps its own size at the top left, with its centre at (0.5, 25).
SxPlacement SelectSourceWizard::fitPlacement (int w, int h, int workingWidth, int workingHeight)
{
    SxPlacement fitted;
    int left = 0, top = 0, right = w - 1, bottom = h - 1;

    // A picture one pixel wide or high gives no ratio to fit by.
    if (w > 1 && h > 1)
    {
        const int W = workingWidth - 1, H = workingHeight - 1;
        // Multiplied before dividing, as an integer ratio alone would round down to 0 for wide
        // pictures. 201 x 101 in 101 x 101 gives 100 * 100 / 200 = 50, so the picture spans the
        // full width from top 25 to bottom 75 and becomes 101 x 51, centred at (50.5, 50.5).
        const int heightAtFullWidth = (h - 1) * W / (w - 1);

        if (heightAtFullWidth > H)
        {
            // Too tall at full width, so the height sets the size: 101 x 201 in 101 x 101 gives
            // 100 * 100 / 200 = 50, so it runs from left 25 to right 75.
            const int width = (w - 1) * H / (h - 1);
            left = (W - width) / 2;
            right = left + width;
            top = 0;
            bottom = H;
        }
        else
        {
            left = 0;
            right = W;
            top = (H - heightAtFullWidth) / 2;
            bottom = top + heightAtFullWidth;
        }
    }

    fitted.scale.x = (float) (right - left + 1);
    fitted.scale.y = (float) (bottom - top + 1);
    fitted.scale.z = 1.0f;
    fitted.center.x = (float) left + fitted.scale.x / 2.0f;
    fitted.center.y = (float) top + fitted.scale.y / 2.0f;
    fitted.center.z = 1.0f;
    fitted.orientation = 0.0;
    fitted.isSelected = true;
    fitted.updateCorners();
    return fitted;
}

void SelectSourceWizard::customImageChosen (SxImageRgbaBytes* picture, const juce::String&)
{
    if (picture == nullptr)
    {
        dropPicture();
        return;
    }

    // Copied before the old picture is released, in case the chosen one is the one held here.
    auto* copy = SxImageRgbaBytes::clone (*picture);
    dropPicture();

    auto* app = getGlobalAppComponent();
    auto* working = app != nullptr ? app->getSourceImage() : nullptr;
    // Without a working image the picture is fitted to its own size, which leaves it unscaled.
    placement = fitPlacement (copy->width, copy->height, working != nullptr ? working->width : copy->width,
                              working != nullptr ? working->height : copy->height);

    sourcePicture = copy;
    displayImage = sourcePicture->createNSImage();

    if (delegate != nullptr)
        delegate->sourceImageLoaded();

    update();

    if (gAppDocument != nullptr)
        gAppDocument->repaint();
}

void SelectSourceWizard::customImageChooserCancelled()
{
    dropPicture();
    update();

    if (gAppDocument != nullptr)
        gAppDocument->repaint();
}

void SelectSourceWizard::dropPicture()
{
    // The drawable image goes with the picture it was made from. Setting sourcePicture to null
    // lets this run again without a second release.
    displayImage = juce::Image();

    if (sourcePicture != nullptr)
    {
        sourcePicture->release();
        sourcePicture = nullptr;
    }
}
