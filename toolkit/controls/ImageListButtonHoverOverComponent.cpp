/*
 * Stacks a backing and a picture that both fill the preview, and takes the button's normal picture
 * once, at construction, so a later picture on the button does not show here.
 */
#include "toolkit/controls/ImageListButtonHoverOverComponent.h"

#include "toolkit/base/ColorComponent.h"
#include "toolkit/controls/ImageListButton.h"
#include "toolkit/controls/SxImageComponent.h"

ImageListButtonHoverOverComponent::ImageListButtonHoverOverComponent (ImageListButton* ownerButton)
    : owner (ownerButton)
{
    setName ("hoverOverComponent");
    setSize (previewSize, previewSize);

    auto* backing = new ColorComponent();
    backing->colour = juce::Colour (0xff343434);
    backing->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (backing);
    backing->setBounds ("0, 0, left + parent.width, top + parent.height");

    auto* picture = new SxImageComponent ("hoverOverImage");
    picture->setInterceptsMouseClicks (false, false);

    if (owner != nullptr)
        picture->setImage (owner->getNormalImage(), juce::RectanglePlacement::stretchToFit);

    // Added after the backing, so it is drawn over it.
    addAndMakeVisible (picture);
    picture->setBounds ("0, 0, parent.width, parent.height");
}

ImageListButtonHoverOverComponent::~ImageListButtonHoverOverComponent()
{
    // A JUCE component only detaches its children when it is destroyed, so they are deleted here.
    deleteAllChildren();
}
