#pragma once

#include "toolkit/base/SxComponent.h"

class SegmentController;
class SxLabel;

//==============================================================================
/**
    A caption over (or beside) a segmented control whose selection is bound to an int of the model: the
    shadow style and background style choices. Message thread.

    Owners add the segments, may set their font height, then call buildSegments. A click writes the
    segment's index into the bound int and tells listener; update selects the bound int's segment without
    telling anyone. Without a bound int or a listener the selection still shows.
*/
class SxLabelSegmentController : public SxComponent,
                                 public SegmentControllerCallback
{
public:
    /** boundIndex may be null; layoutStyle 1 puts the caption beside the segments, any other above them;
        compact makes the segments 22 px high instead of 27.
    */
    SxLabelSegmentController (const juce::String& componentName, const juce::String& caption, int* boundIndex,
                              int layoutStyle, bool compact);
    ~SxLabelSegmentController() override;

    /** Binds the selection to another int (or none). */
    virtual void setValuePointer (int* newBoundIndex);

    /** Forwarded to the segmented control. */
    virtual void addSegments (const juce::String& segmentLabel, int count);
    virtual void setSelectedIndex (int index);
    virtual void buildSegments();

    /** The segment labels' font height (12 by default). */
    virtual void setSegmentFontHeight (int height);

    /** Selects the bound int's segment (the last one for larger values); tells nobody. */
    void update() override;

    /** A click: stores the index, writes it into the bound int, then tells listener. */
    void segmentSelected (int index, juce::Component* sender) override;

    //==============================================================================
    /** The segments, "presetSegmentController"; a child. */
    SegmentController* segmentController = nullptr;

    /** Told after every click; not owned. Null after construction. */
    SxControlChangedCallback* listener = nullptr;

    int layoutStyle;

    /** The model's int; not owned, may be null. */
    int* boundIndex;

    int selectedIndex = 0;

    /** The caption, "SxLabelSegmentControllerLabel"; a child. */
    SxLabel* label = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabelSegmentController)
};
