/*
 * Builds the crop panel's children and carries events between them and the owner. The mode and
 * rectangle live in the crop view, so setCropRect and getCropRect only pass them through and do
 * little until buildInterface has made the view. A segment click changes the view's mode directly,
 * while Apply and Escape end at cropOwner, which tells them apart by the button's name.
 */
#include "panels/crop/CropController.h"

#include "core/app/GlobalAppComponent.h"
#include "framework/app/GenericAppComponent.h"
#include "panels/crop/CancelCropDialogMessage.h"
#include "panels/crop/CropInsideComponent.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxScrollingSegmentController.h"

namespace
{
    SxLabel* makeLabel (const juce::String& name, const juce::String& text, float fontHeight)
    {
        auto* label = new SxLabel (name, text);
        label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
        label->setFont (juce::Font (fontHeight, juce::Font::plain));
        label->setJustificationType (juce::Justification::centred);
        return label;
    }
}

CropController::CropController()
    : SxComponent (juce::String())
{
    setWantsKeyboardFocus (true);
}

CropController::~CropController()
{
    // JUCE parents do not own their children, so the ones created with new in buildInterface are
    // deleted here.
    deleteAllChildren();
}

// Each call creates new children and overwrites the three child pointers, so it has to run once
// per panel. Children added later lie above earlier ones, which is why the background comes first.
void CropController::buildInterface()
{
    auto* background = new SxColorComponent();
    background->colour = makeSxPixel (255, 32, 32, 32);
    background->setOpaque (true);
    addAndMakeVisible (background);
    background->setBounds ("0, 0, left + parent.width, top+parent.height");

    auto* titleStrip = new SxColorComponent();
    titleStrip->colour = makeSxPixel (255, 72, 72, 72);
    addAndMakeVisible (titleStrip);
    titleStrip->setBounds ("0, 0, left + parent.width, top + 26");

    auto* title = makeLabel ("presetEffectTitleLabel", "Crop", 14.0f);
    addAndMakeVisible (title);
    title->setBounds ("(parent.width / 2) - (width / 2), 3, left + 190, top + 23");

    const auto normal = InterfacePictures::get ("crop_apply");
    const auto pressed = InterfacePictures::get ("crop_apply_pressed");
    const auto none = juce::Colours::transparentBlack;

    applyButton = new SxImageButton ("applyButton");
    applyButton->imageName = "crop_apply";
    applyButton->alternateImageName = "crop_apply_pressed";
    // The first false keeps the button from resizing to its picture; the bounds below decide its
    // size.
    applyButton->setImages (false, true, true, normal, 1.0f, none, normal, 1.0f, none, pressed, 1.0f, none);
    applyButton->addListener (this);
    addAndMakeVisible (applyButton);
    applyButton->setBounds ("(parent.width / 2) - (width / 2), parent.height - 31 - 10 + 1, left + 92, top + 31");

    auto* caption = makeLabel ("cancelImageListLabel", "Apply", 12.0f);
    // The caption lies over the button, so it must let clicks through to it.
    caption->setInterceptsMouseClicks (false, false);
    applyButton->addAndMakeVisible (caption);
    caption->setBounds ("(parent.width - 190) / 2, (parent.height - 23) / 2, left + 190, top + 23");

    aspectSegments = new SxScrollingSegmentController (true);
    aspectSegments->segmentWidth = 100;
    aspectSegments->callback = this;
    // The order of adding is the mode number, Custom 0 and Square 1, because segmentSelected
    // passes the index on as the mode.
    aspectSegments->addSegment ("Custom");
    aspectSegments->addSegment ("Square");
    addAndMakeVisible (aspectSegments);
    aspectSegments->setBounds ("0, parent.height - 76, left + parent.width, top + 27");
    aspectSegments->buildSegments();
    aspectSegments->setEnabled (true);

    cropView = new CropInsideComponent (*this);
    cropView->setOpaque (false);
    addAndMakeVisible (cropView);
    // In a panel 400 high the view runs from 27 to 321, just above the segments at 324.
    cropView->setBounds ("4, 27, left+parent.width - 8, top + parent.height - (79 + 27)");

    // Escape reaches keyPressed only with keyboard focus, which a component can take only while
    // showing.
    if (isShowing())
        grabKeyboardFocus();

    // Comes last, once the view has its bounds.
    cropView->fitPicture();
}

//==============================================================================
void CropController::setCropRect (const SxRect& normalised, int mode)
{
    if (cropView == nullptr)
        return;

    if (aspectSegments != nullptr)
        aspectSegments->setSelectedIndex (mode);

    cropView->setAspectMode (mode);
    cropView->setNormalisedCropRect (normalised);
}

SxRect CropController::getCropRect (int& mode)
{
    if (cropView == nullptr)
    {
        mode = 0;
        return {};
    }

    mode = cropView->getAspectMode();
    return cropView->getNormalisedCropRect();
}

void CropController::buttonClicked (juce::Button* button)
{
    // After a cancel the button is named "cropCancel", so a late click on it stops here.
    if (button == nullptr || button->getName() != "applyButton")
        return;

    if (auto* app = getGlobalAppComponent())
        app->cropApplied();

    if (cropOwner != nullptr)
        cropOwner->controlChanged (button);
}

void CropController::segmentSelected (int index, juce::Component*)
{
    if (cropView != nullptr)
        cropView->setAspectMode (index);
}

bool CropController::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    // This only detaches the panel without deleting it, so it is still valid when the message
    // below takes its pointer.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    (new CancelCropDialogMessage (cropOwner, this))->post();
    return true;
}
