#pragma once

#include "core/canvas/SxGeometry.h"
#include "toolkit/base/SxComponent.h"

class CropController;

//==============================================================================
/**
    The crop panel's picture view: the photo fitted into the view, dimmed outside the crop rectangle, with
    white edges and a handle at each corner. A press near a corner drags that corner, a press inside the
    rectangle moves it; the rectangle never leaves the picture. Message thread.

    The rectangle is kept in component coordinates (cropArea) and handed out normalised to the picture, so
    the owner can remember it between openings. cropArea all zero means "no rectangle" (mode 0 before the
    user chose one).
*/
class CropInsideComponent : public SxComponent
{
public:
    explicit CropInsideComponent (CropController& owner);
    ~CropInsideComponent() override;

    //==============================================================================
    /** Fits the picture first if needed, then places the normalised rectangle on it. */
    virtual void setNormalisedCropRect (const SxRect& normalised);

    /** The rectangle normalised to the drawn picture (0 to 1). */
    virtual SxRect getNormalisedCropRect();

    /** Stores the mode; any mode but 0 resets the rectangle to that mode's centred default. */
    virtual void setAspectMode (int mode);
    virtual int getAspectMode();

    /** Width over height of the current mode (CropGeometry::getAspectRatio on the drawn picture). */
    virtual float getAspectRatio();

    /** See CropGeometry::constrainSizeToAspect. */
    virtual SxPoint constrainSizeToAspect (SxPoint size);

    /** The normalised height that gives the mode's ratio in pixels for the normalised width size.x:
        (x, x * (W / H) / r, 1); unchanged in mode 0.
    */
    virtual SxPoint constrainRectToAspect (SxPoint size);

    /** Fits the picture into the view once (while imageArea is unset) and makes the display copy. */
    void fitPicture();

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}

    //==============================================================================
    /** The panel that holds the view. */
    CropController& controller;

    /** The source picture at 1.5 times its drawn size, made once by fitPicture. */
    juce::Image cropDisplayImage;

    /** Where the picture is drawn, inclusive bounds; all zero until fitted. */
    SxRect imageArea;

    /** The crop rectangle, inclusive bounds; all zero for none. */
    SxRect cropArea;

    /** 0 none, 1 top-left corner, 2 top-right, 3 bottom-left, 4 bottom-right, 5 move. */
    int dragMode = 0;
    int aspectMode = 0;

    /** The clamped pointer of the current drag's last step; one for every crop view (one drag at a time). */
    static SxPoint lastCropMousePoint;

    /** The pointer's reach around a corner handle. */
    static constexpr float handleReach = 20.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CropInsideComponent)
};
