/*
 * Stacks a card picture, a title label and a spinner, and forwards the public calls to the label
 * or the spinner. The constructor makes the children and the component holds them as plain
 * pointers, so the destructor must delete them through the child list. The spinner and label
 * pointers are valid from construction until then.
 */
#include "toolkit/dialogs/SxActivityContainer.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/ActivityIndicator.h"
#include "toolkit/controls/SxImageComponent.h"

SxActivityContainer::SxActivityContainer()
    : SxComponent (juce::String())
{
    const auto card = InterfacePictures::get ("activity_card");
    // The card is shown at half the picture's pixel size: 472 x 338 pixels give 236 x 169.
    setSize (card.getWidth() / 2, card.getHeight() / 2);

    // Added first so that it lies behind the title and the spinner.
    auto* cardComponent = new SxImageComponent (juce::String());
    cardComponent->setImage (card, juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible (cardComponent);
    cardComponent->setBounds ("0, 0, left + parent.width, top + parent.height");

    titleLabel = new juce::Label ("SxActivityContainerTitleLabel", juce::String());
    titleLabel->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    titleLabel->setJustificationType (juce::Justification::centred);
    titleLabel->setSize (300, 23);
    addAndMakeVisible (titleLabel);
    // On a card 236 wide the centre is at 118, so the 300 px label starts at -32 and overhangs by
    // 32 px on each side.
    titleLabel->setCentreRelative (0.5f, 0.8f);    // needs the parent: relative to the card

    spinner = new ActivityIndicator();
    addAndMakeVisible (spinner);
    spinner->setBounds (65, 15, 100, 100);
}

SxActivityContainer::~SxActivityContainer()
{
    deleteAllChildren();
}

void SxActivityContainer::startActivity()
{
    spinner->start();
}

void SxActivityContainer::stopActivity()
{
    spinner->stop();
}

void SxActivityContainer::setActivityFinished (bool isFinished)
{
    spinner->setFinished (isFinished);
}

void SxActivityContainer::setTitle (const juce::String& text)
{
    titleLabel->setText (text, juce::sendNotification);
}
