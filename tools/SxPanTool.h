#pragma once

#include "tools/SxTool.h"

//==============================================================================
/**
    The hand tool of the canvas, the application component's default tool ("panTool"), also current while
    the space bar is held. One pointer scrolls an enlarged picture once it has moved more than 8 px; two
    pointers zoom by the change of their distance and follow their midpoint; a double click switches between
    the tool's fit zoom and twice that; lifting one pointer of a pinch that left the picture at or below the
    fit zoom eases back to the document's fit.

    The tool's fit is 0.85 of the view (the document's own zoomToFit fills 0.95). It changes the view only
    through the document's zoom and pan operations, and reads pointers only through the document's held
    list and getPointerIndex. Message thread.
*/
class SxPanTool : public SxTool
{
public:
    SxPanTool (const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& down);
    ~SxPanTool() override;

    void documentMouseDown (const juce::MouseEvent& e) override;
    void documentMouseDrag (const juce::MouseEvent& e) override;
    void documentMouseUp (const juce::MouseEvent& e) override;
    void documentMouseMove (const juce::MouseEvent&) override       {}
    void documentMouseEnter (const juce::MouseEvent&) override      {}
    void documentMouseExit (const juce::MouseEvent&) override       {}

    /** min (0.85 view width / picture width, 0.85 view height / picture height); 0 without a document or
        with an empty picture.
    */
    float getFitZoom() const;

    //==============================================================================
    /** How far (whole pixels, exclusive) a single pointer moves before the view follows it. */
    static constexpr int panThreshold = 8;

    /** The zooms a pinch stays within. */
    static constexpr float minimumPinchZoom = 0.125f;
    static constexpr float maximumPinchZoom = 3.0f;

    /** One-pointer drags pan the view. */
    bool panEnabled = true;

    /** The pointer (or the pinch's midpoint) at the previous step, in canvas pixels; a gesture is under way
        only while both coordinates are non-zero, so a press on the canvas's left column or top row starts none.
    */
    juce::Point<int> lastPanPosition;

    /** The current one-pointer gesture has moved more than panThreshold from its press point. */
    bool isPanning = false;

    /** The distance between the two pointers at the previous pinch step, canvas pixels. */
    float pinchDistance = 0.0f;

private:
    bool gestureUnderway() const noexcept    { return lastPanPosition.x != 0 && lastPanPosition.y != 0; }
    void panBy (juce::Point<int> delta);
    void pinch (const juce::MouseEvent& first, const juce::MouseEvent& second);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPanTool)
};
