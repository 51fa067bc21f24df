/*
 * Splits the controller's width into segments held in one container and moves a single selection
 * between them. Labels, tooltips, font height and size are read while the segments are built, so
 * they must be set first. Clicks and setSelectedIndex both go through SxSegmentButton::select, but
 * only clicks reach the callback.
 */
#include "toolkit/controls/SegmentController.h"

#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/SxSegmentButton.h"

SegmentController::SegmentController (int segmentStyle)
    : style (segmentStyle)
{
}

SegmentController::~SegmentController()
{
    deleteAllChildren();
}

void SegmentController::addSegments (const juce::String& label, int count)
{
    // The size grows with each add: with two labels already there, an empty label and count 3 give
    // "3", "4" and "5".
    for (int i = 0; i < count; ++i)
        labels.add (label.isEmpty() ? juce::String (labels.size() + 1) : label);
}

void SegmentController::buildSegments()
{
    delete container;
    container = nullptr;
    // The old segments went with the container, so the pointers to them are dropped before the new
    // selection is made.
    segmentButtons.clear();
    selectedButton = nullptr;

    const auto count = labels.size();

    if (count == 0)
        return;

    // Width 310 and 4 segments: style 1 gives 77 each and a last one of 79, other styles 75 each
    // and a last one of 85.
    const auto segmentWidth = style == 1 ? getWidth() / count : (getWidth() - 10) / count;

    container = new SxComponent();
    addAndMakeVisible (container);
    setLayoutExpression (*container, "0, 0, parent.width, parent.height");

    int x = 0;

    for (int i = 0; i < count; ++i)
    {
        auto* segment = SxSegmentButton::create (i, count, this, labels[i], segmentWidth - 5, fontHeight);
        segment->setTooltip (tooltips.isEmpty() ? commonTooltip : tooltips[i]);

        // The last segment ends at the controller's edge, taking up what the division left over.
        const auto width = i == count - 1 ? juce::jmax (segmentWidth, getWidth() - x) : segmentWidth;
        segment->setBounds (x, 0, width, getHeight());
        container->addAndMakeVisible (segment);
        segment->addListener (this);
        segmentButtons.add (segment);

        x += segmentWidth;
    }

    SxSegmentButton::select (selectedButton, segmentButtons.getFirst());
}

void SegmentController::setSelectedIndex (int index)
{
    if (segmentButtons.isEmpty())
        return;

    // With 5 segments, 9 selects segment 4 and -1 selects segment 0.
    SxSegmentButton::select (selectedButton, segmentButtons[juce::jlimit (0, segmentButtons.size() - 1, index)]);
}

void SegmentController::buttonClicked (juce::Button* button)
{
    if (! enabled || button == selectedButton || segmentButtons.isEmpty())
        return;

    const auto index = button->getName().getIntValue();
    SxSegmentButton::select (selectedButton, segmentButtons[juce::jlimit (0, segmentButtons.size() - 1, index)]);

    if (callback != nullptr)
        callback->segmentSelected (index, this);
}

void SegmentController::setEnabled (bool shouldBeEnabled)
{
    enabled = shouldBeEnabled;
}
