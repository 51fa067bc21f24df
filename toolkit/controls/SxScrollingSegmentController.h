#pragma once

#include "framework/juce-additions/ComponentHooks.h"
#include "toolkit/base/SxCallbacks.h"
#include "toolkit/controls/SxScroller.h"

class SxSegmentButton;

//==============================================================================
/**
    A row of fixed-width capsule segments in a momentum scroller, with arrow buttons at both ends while the
    row is wider than the controller; exactly one segment is selected and a click reports to the callback.
    Message thread.

    Owners add the labels, give the controller its size (its height is the segments' height), then call
    buildSegments. The controller owns its children; the scroller owns the row it shows.
*/
class SxScrollingSegmentController : public WithComponentHooks<juce::Component>,
                                     public juce::Button::Listener,
                                     public SxScrollerCallback
{
public:
    /** centred: the row sits in the middle of the controller. */
    explicit SxScrollingSegmentController (bool centred);
    ~SxScrollingSegmentController() override;

    virtual void addSegment (const juce::String& label);

    /** Builds the frame, scroller, arrows and one segment per label, and selects the first segment. Builds
        nothing without labels; a second call replaces everything the first built.
    */
    virtual void buildSegments();

    /** Selects the segment without reporting; nothing for an index that names no segment. */
    virtual void setSelectedIndex (int index);

    /** While enabled: a segment is selected and reported (also when it was selected already); an arrow moves
        the view one segment width along, selecting and reporting nothing.
    */
    void buttonClicked (juce::Button*) override;

    /** Stores the flag that gates clicks only. */
    void setEnabled (bool shouldBeEnabled) override;

    /** Centres a row that fits between the arrows' places, or puts the scroller between the arrows; then the
        arrows as the visible area says.
    */
    void resized() override;

    /** Shows each arrow while there is more of the row to that side. */
    void scrollerVisibleAreaChanged (SxScroller*, const juce::Rectangle<int>& visibleArea) override;

    void paint (juce::Graphics&) override {}

    //==============================================================================
    bool centred = false;

    /** Every segment's width; owners may change it before building. */
    int segmentWidth = 50;

    juce::StringArray labels;
    juce::Array<SxSegmentButton*> segmentButtons;
    SxSegmentButton* selectedButton = nullptr;

    /** Told of every segment the user clicks; not owned. */
    SegmentControllerCallback* callback = nullptr;

    /** Built by buildSegments, null before: frame holds the scroller, the decorations and the arrows; the
        scroller shows content, which holds the segments.
    */
    juce::Component* frame = nullptr;
    juce::Component* content = nullptr;
    SxScroller* scroller = nullptr;
    juce::ImageButton* leftArrowButton = nullptr;
    juce::ImageButton* rightArrowButton = nullptr;

    /** Gates clicks; true after construction. */
    bool enabled = true;

private:
    void updateArrows (const juce::Rectangle<int>& visibleArea);
    juce::ImageButton* addArrow (const juce::String& name, const juce::String& picture, const juce::String& expression);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxScrollingSegmentController)
};
