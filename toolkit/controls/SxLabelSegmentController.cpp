/*
 * Joins a caption to a segmented control and ties the selection to an int stored elsewhere. Clicks
 * come in through segmentSelected, which writes the int and reports the row; update goes the other
 * way and reads the int. The remaining setters pass straight to the segmented control.
 */
#include "toolkit/controls/SxLabelSegmentController.h"

#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SegmentController.h"

namespace
{
    const juce::Colour captionColour (250, 250, 250);
    constexpr float captionFontHeight = 12.0f;
}

SxLabelSegmentController::SxLabelSegmentController (const juce::String& componentName, const juce::String& caption,
                                                    int* bound, int style, bool compact)
    : SxComponent (componentName), layoutStyle (style), boundIndex (bound)
{
    label = new SxLabel ("SxLabelSegmentControllerLabel", caption);
    label->setFont (juce::Font (captionFontHeight));
    label->setColour (juce::Label::textColourId, captionColour);
    label->setJustificationType (juce::Justification::left);
    label->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
    label->setBounds (0, 0, 190, 20);

    const auto segmentHeight = juce::String (compact ? 22 : 27);

    segmentController = new SegmentController (1);
    segmentController->setName ("presetSegmentController");
    addAndMakeVisible (segmentController);
    // The right edge is left + parent.width - 8, which is the row's own right edge: 8 to 300 in a
    // 300 px wide row.
    segmentController->setBounds ("8, 20, left + parent.width - 8, top + " + segmentHeight);
    segmentController->callback = this;

    // Beside: the segments start 5 px after the caption's text and share the caption's row.
    if (layoutStyle == 1)
    {
        label->setTopLeftPosition (0, 3);
        // Measured once, after the font is set. A 60 px text in a 300 px row puts the segments at
        // 65 to 300.
        const auto textWidth = juce::String (label->getTextWidth());
        segmentController->setBounds (textWidth + " + 5, 0, left + parent.width - " + textWidth + " - 5, top + "
                                      + segmentHeight);
    }
}

SxLabelSegmentController::~SxLabelSegmentController()
{
    deleteAllChildren();
}

void SxLabelSegmentController::setValuePointer (int* newBoundIndex)
{
    // Only swaps the pointer; the segments show the new int's value after the next update().
    boundIndex = newBoundIndex;
}

void SxLabelSegmentController::addSegments (const juce::String& segmentLabel, int count)
{
    segmentController->addSegments (segmentLabel, count);
}

void SxLabelSegmentController::setSelectedIndex (int index)
{
    // Moves the visible selection; this method itself changes neither selectedIndex nor the bound
    // int.
    segmentController->setSelectedIndex (index);
}

void SxLabelSegmentController::buildSegments()
{
    segmentController->buildSegments();
}

void SxLabelSegmentController::setSegmentFontHeight (int height)
{
    segmentController->fontHeight = height;
}

void SxLabelSegmentController::update()
{
    if (boundIndex == nullptr)
    {
        // Unbound, only the stored index is reset; the segment shown as selected stays as it was.
        selectedIndex = 0;
        return;
    }

    // Holds the model's value as it is, even when it is larger than the last segment's index.
    selectedIndex = *boundIndex;
    segmentController->setSelectedIndex (selectedIndex);
}

void SxLabelSegmentController::segmentSelected (int index, juce::Component*)
{
    // Both copies of the index are written before the listener is told, so it can read either one.
    selectedIndex = index;

    if (boundIndex != nullptr)
        *boundIndex = index;

    if (listener != nullptr)
        listener->controlChanged (this);
}
