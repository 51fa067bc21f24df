#pragma once

#include "framework/juce-additions/ComponentHooks.h"
#include "toolkit/base/SxCallbacks.h"

class SxSegmentButton;

//==============================================================================
/**
    A row of joined capsule segments with text labels across the controller's width, exactly one of them
    selected; a click on another segment selects it and reports it to the callback. Message thread.

    Owners add the labels, give the controller its size, then call buildSegments once. Resizing does not lay
    the segments out again. The controller owns its children.
*/
class SegmentController : public WithComponentHooks<juce::Component>,
                          public juce::Button::Listener
{
public:
    /** style 1: the segments share the full width; any other: the width minus 10. */
    explicit SegmentController (int style);
    ~SegmentController() override;

    /** Appends count labels; with an empty label each is its 1-based position ("1", "2", ...). */
    virtual void addSegments (const juce::String& label, int count);

    /** Builds one segment per label across the width and selects the first; builds nothing without labels.
        A second call replaces the segments.
    */
    virtual void buildSegments();

    /** Selects the segment (an index past the last selects the last) without reporting; nothing without
        segments.
    */
    virtual void setSelectedIndex (int index);

    /** A click on a segment other than the selected one selects it and reports it, while enabled. */
    void buttonClicked (juce::Button*) override;

    /** Stores the flag that gates clicks only: the component itself stays enabled, so the segments keep their
        look.
    */
    void setEnabled (bool shouldBeEnabled) override;

    //==============================================================================
    /** 1: the segments share the full width; otherwise the width minus 10. */
    int style = 0;

    juce::StringArray labels;

    /** One tooltip per segment; when empty every segment gets commonTooltip. */
    juce::StringArray tooltips;
    juce::String commonTooltip;

    /** The labels' font height. */
    int fontHeight = 12;

    /** Gates clicks only. */
    bool enabled = true;

    /** Told of every segment the user selects; not owned. */
    SegmentControllerCallback* callback = nullptr;

    /** The segments in order, and the selected one; owned through container. */
    juce::Array<SxSegmentButton*> segmentButtons;
    SxSegmentButton* selectedButton = nullptr;

    /** The component holding the segments; null before buildSegments. */
    juce::Component* container = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentController)
};
