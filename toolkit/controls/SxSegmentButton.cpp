/*
 * Holds what the segment kinds share: building a segment with its label, choosing and drawing its
 * pictures, and moving the selection along a row. create picks the kind by position, and each
 * kind's paintButton comes back to paintPieces with its own picture set. The selected flag links
 * the two halves: select changes it and repaints, and paintPieces reads it.
 */
#include "toolkit/controls/SxSegmentButton.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxSegmentCenterButton.h"
#include "toolkit/controls/SxSegmentLeftButton.h"
#include "toolkit/controls/SxSegmentRightButton.h"
#include "toolkit/controls/ThreePiecePicture.h"

namespace
{
    const juce::String labelName ("SxSegmentButtonsLabel");
}

SxSegmentButton::SxSegmentButton (const juce::String& name)
    : WithComponentHooks<juce::Button> (name)
{
    repaint();
}

SxSegmentButton::~SxSegmentButton()
{
    deleteAllChildren();
}

juce::String SxSegmentButton::pictureName (const juce::String& kind, bool filled, char piece, int segmentHeight)
{
    // A filled left end piece at height 26 gives "segment_left_filled_l_44"; at height 27 the
    // suffix becomes "_54".
    return "segment_" + kind + (filled ? "_filled_" : "_outline_") + juce::String::charToString (piece)
             + (segmentHeight < 27 ? "_44" : "_54");
}

void SxSegmentButton::paintPieces (juce::Graphics& g, bool isButtonDown, const juce::String& kind, bool keepSelectedOpaque)
{
    const auto height = getHeight();
    const bool filled = isButtonDown || selected;
    // A segment without an owner is drawn at full opacity.
    const bool dimmed = owner != nullptr && ! owner->isEnabled() && ! (keepSelectedOpaque && selected);

    g.setOpacity (dimmed ? 0.4f : 1.0f);
    drawThreePiecePicture (g,
                           InterfacePictures::get (pictureName (kind, filled, 'l', height)),
                           InterfacePictures::get (pictureName (kind, filled, 'm', height)),
                           InterfacePictures::get (pictureName (kind, filled, 'r', height)),
                           getWidth(), height);
}

SxSegmentButton* SxSegmentButton::create (int index, int count, juce::Component* ownerComponent,
                                          const juce::String& text, int labelWidth, int fontHeight)
{
    const auto name = juce::String (index);
    SxSegmentButton* segment = nullptr;

    // Index 0 is tested before the last index, so a row of one gets the left kind.
    if (index == 0)
        segment = new SxSegmentLeftButton (name);
    else if (index == count - 1)
        segment = new SxSegmentRightButton (name);
    else
        segment = new SxSegmentCenterButton (name);

    segment->owner = ownerComponent;

    auto* label = new juce::Label (labelName, text);
    label->setFont (juce::Font ((float) fontHeight, juce::Font::plain));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::centred);
    // Otherwise the label would take clicks meant for the button beneath it.
    label->setInterceptsMouseClicks (false, false);
    label->setSize (labelWidth, 23);
    segment->addAndMakeVisible (label);

    return segment;
}

void SxSegmentButton::select (SxSegmentButton*& selectedButton, SxSegmentButton* target)
{
    // A null target, such as getFirst() of an empty array, or one already selected leaves the row
    // untouched and repaints nothing.
    if (target == nullptr || target->selected)
        return;

    if (selectedButton != nullptr && selectedButton != target)
    {
        selectedButton->selected = false;
        selectedButton->repaint();
    }

    target->selected = true;
    target->repaint();
    selectedButton = target;
}

void SxSegmentButton::resized()
{
    // Children are matched by the name create gave the label, so others keep their place. In a 50
    // x 44 segment the label's centre goes to (25, 22).
    for (auto* child : getChildren())
        if (child->getName() == labelName)
            child->setCentrePosition (getLocalBounds().getCentre());
}
