#pragma once

#include "core/app/AppDocumentView.h"
#include "core/canvas/SxGeometry.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/util/SxMinMax.h"
#include "framework/juce-additions/ComponentHooks.h"

#include <functional>
#include <memory>

class GenericAppDocument;
class SxPlacement;
class SxTool;

//==============================================================================
/** Paints over the canvas after everything else while installed in GenericAppDocument::paintCallback (one
    panel at a time). Message thread.
*/
class GenericAppDocumentPaintCallback
{
public:
    virtual ~GenericAppDocumentPaintCallback() = default;

    virtual void paintOverDocument (GenericAppDocument* document, juce::Graphics& g)    { (void) document; (void) g; }
};

//==============================================================================
/**
    The canvas in the middle of the main window: shows the rendered picture at a zoom and a pan position on
    a soft shadow frame with a checkerboard behind transparent parts, converts between component and picture
    coordinates for the canvas tools, animates zoom changes, keeps the pointers held down on it, and routes
    its mouse input to one installed intercept callback or else to the current tool.

    Message thread, except setImage, updateImageRegion and the three overlay setters, which any thread may
    call: off the message thread they take the message manager lock for their whole run, built with the
    calling thread, so a thread that is asked to stop gives up waiting for it and the call does nothing.

    A picture point p lies at p * zoom + viewOffset in the component; a component point q at
    (q - viewOffset) / zoom in the picture. Toolkit, core and the tools reach the conversions, getImageColourAt,
    getImageScaleUnit, the intercept callback and the routed tool through AppDocumentView, which it implements.
*/
class GenericAppDocument : public WithComponentHooks<juce::Component>,
                           public juce::Button::Listener,
                           public juce::MultiTimer,
                           public AppDocumentView
{
public:
    /** Named "GenericAppDocument"; a main document makes itself gAppDocument and, in a standalone session,
        shows the start picture until the first setImage.
    */
    explicit GenericAppDocument (bool isMainDocument = true);
    ~GenericAppDocument() override;

    //==============================================================================
    /** x and y times the zoom plus the view offset; the other fields copied. */
    SxPoint imageToComponent (const SxPoint& imagePoint) const noexcept override
    {
        auto p = imagePoint;
        p.x = imagePoint.x * zoom + viewOffset.x;
        p.y = imagePoint.y * zoom + viewOffset.y;
        return p;
    }

    /** (x - offset x) / zoom and (y - offset y) / zoom; the other fields copied. */
    SxPoint componentToImage (const SxPoint& componentPoint) const noexcept override
    {
        auto p = componentPoint;
        p.x = (componentPoint.x - viewOffset.x) / zoom;
        p.y = (componentPoint.y - viewOffset.y) / zoom;
        return p;
    }

    /** Each edge times the zoom plus the offset of its axis. */
    SxRect imageRectToComponent (const SxRect& imageRect) const noexcept
    {
        return { imageRect.left * zoom + viewOffset.x, imageRect.top * zoom + viewOffset.y,
                 imageRect.right * zoom + viewOffset.x, imageRect.bottom * zoom + viewOffset.y };
    }

    /** The transform that draws source where the placement puts it on the canvas (size, rotation about the
        placement's centre, position), at the current zoom and offset.
    */
    juce::AffineTransform getPlacementTransform (const SxPlacement& placement, const SxImageRgbaBytes& source) const;

    /** The picture's pixel under a component point: the point is mapped into the picture, tested against
        0 <= x < width and 0 <= y < height, then truncated. 0 (transparent black) outside or without a picture.
    */
    SxPixel getImageColourAt (const SxPoint& componentPoint) const noexcept override
    {
        if (documentImage == nullptr || documentImage->pixels == nullptr)
            return 0;

        const auto p = componentToImage (componentPoint);

        // Testing before truncating keeps -0.5 (which truncates to 0) outside, and NaN fails every test.
        if (! (p.x >= 0.0f && p.x < (float) documentImage->width && p.y >= 0.0f && p.y < (float) documentImage->height))
            return 0;

        return documentImage->getPixel ((int) p.x, (int) p.y);
    }

    /** AppDocumentView: the component is this document; the callback and the tool are the fields below. */
    juce::Component& getViewComponent() override                { return *this; }
    GenericAppDocumentMouseInterceptCallback* getMouseInterceptCallback() override  { return mouseInterceptCallback; }
    void setMouseInterceptCallback (GenericAppDocumentMouseInterceptCallback* callback) override
                                                                { mouseInterceptCallback = callback; }
    SxTool* getRoutedTool() override                            { return currentTool; }
    void setRoutedTool (SxTool* tool) override                  { currentTool = tool; }

    /** Copies of the events of the pointers held down on the canvas, in the order they were pressed. */
    juce::Array<juce::MouseEvent> getActiveMouseEvents() const      { return activeMouseEvents; }

    //==============================================================================
    /** An optional picture drawn instead of the document picture; null clears it. The document keeps one
        reference while it holds the picture. Any thread.
    */
    virtual void setAlternateImage (SxImageRgbaBytes* image);

    /** An optional picture drawn over the document picture; null clears it. Setting the same picture again
        refreshes its display copy (only the region when given and the sizes match). Any thread.
    */
    virtual void setOverlayImage (SxImageRgbaBytes* image, const SxRect* region = nullptr);

    /** An optional mask drawn as a translucent red tint (alpha 89) over the picture; null clears it. Any thread. */
    virtual void setMaskedOverlayImage (SxImageAlphaByte* mask, const SxRect* region = nullptr);

    /** (0, 0, width - 1, height - 1) of the picture; all zero without one. */
    virtual SxRect getImageBounds();

    /** Where the picture is drawn, in component coordinates with the exact offset; all zero without one. */
    virtual SxRect getImageDisplayArea();

    /** max (width, height) / 1024 of the picture: the size unit of the canvas tools. 1.0 without a picture,
        as the render scale is.
    */
    float getImageScaleUnit() const override
    {
        if (documentImage == nullptr)
            return 1.0f;

        return (float) maxInt (documentImage->width, documentImage->height) / 1024.0f;
    }

    /** (width, height) of the picture with z 1.0; (0, 0, 1.0) without one. */
    virtual SxPoint getImageSizeRect();

    /** Shows the picture (borrowed: the caller keeps it alive while it is shown), or nothing for null. Clears
        the alternate picture and removes the start picture for good. A picture of the display copy's size is
        copied into it; any other gets a new display copy. Any thread.
    */
    virtual void setImage (SxImageRgbaBytes* image);

    /** Copies a changed region of the picture (clipped to it) into the display copy and repaints only the
        screen rectangle it covers. Clears the alternate picture. Nothing without a picture. Any thread.
    */
    virtual void updateImageRegion (SxRect region);

    /** A click on "zoomOutButton" zooms out, on "zoomInButton" zooms in; other buttons are ignored. */
    void buttonClicked (juce::Button* button) override;

    /** Timer 100 steps the zoom animation. */
    void timerCallback (int timerId) override;

    //==============================================================================
    /** One step down (or up) the zoom steps, keeping the picture point at the view centre. Tells the tool. */
    virtual void zoomOut();
    virtual void zoomIn();

    /** Makes the given zoom (limited to 0.125 .. 8) the zoom. At once: keeps the view centre, then keeps 45 px
        of the picture in view, and tells the tool. Animated: animates to it with the picture centred.
    */
    virtual void setZoom (bool animated, float newZoom);

    /** The view offset that keeps the picture point now at the view centre in place at the given zoom
        (z 1.0).
    */
    virtual SxPoint getViewCentre (float newZoom);

    /** Animated: animates to exactly that zoom, pulling the component point towards the view centre.
        At once: setZoom (false, newZoom).
    */
    virtual void zoomAroundPoint (SxPoint point, bool animated, float newZoom);

    /** Fits the picture into 95 % of the view, centred. Nothing without a picture or while the view has no
        size. Tells the tool when not animated.
    */
    virtual void zoomToFit (bool animated);

    /** Zoom 1 with the picture centred. Nothing without a picture. Tells the tool. */
    virtual void zoomToActualSize();

    /** Moves the view by delta (x and y; the other fields are kept), keeping 45 px of the picture in view: an
        axis whose step would leave less is clamped instead and its delta set to 0. Nothing without a picture.
    */
    virtual void constrainPanDelta (SxPoint& delta);

    /** The same for a delta of two floats. */
    void constrainPanDelta (float delta[2]);

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    //==============================================================================
    /** The zoom animation's timer and its step (milliseconds). */
    static constexpr int zoomAnimationTimerId = 100;
    static constexpr int zoomAnimationIntervalMs = 30;

    /** The clock the zoom animation reads, in milliseconds; JUCE's millisecond counter unless a test puts
        its own.
    */
    std::function<juce::uint32()> millisecondClock { [] { return juce::Time::getMillisecondCounter(); } };

    /** What a zoom animation runs from and by; a new animation overwrites it. */
    struct ZoomAnimation
    {
        float startZoom = 1.0f, startX = 0.0f, startY = 0.0f;
        float changeZoom = 0.0f, changeX = 0.0f, changeY = 0.0f;
        int startTime = 0;      // of millisecondClock; 0 until the first tick
        int elapsed = 0;
        int duration = 400;

        // Where the last tick lands, exactly (start + change may miss it by a rounding step).
        float targetZoom = 1.0f, targetX = 0.0f, targetY = 0.0f;
    };

    //==============================================================================
    /** While true the current tool's overlays are not drawn (full-size renders). */
    bool hideToolOverlays = false;

    /** The tool that receives mouse input; set by the application component, not owned. */
    SxTool* currentTool = nullptr;
    SxTool*& activeTool = currentTool;

    /** Screen pixels per picture pixel. */
    float zoom = 1.0f;

    /** Where picture pixel (0, 0) lies in component coordinates. */
    juce::Point<float> viewOffset;

    /** The picture shown; borrowed (the application component keeps it alive). */
    SxImageRgbaBytes* documentImage = nullptr;

    /** The premultiplied JUCE copy of documentImage that paint draws. */
    juce::Image documentDisplayImage;

    /** The start picture of a standalone session; owned, deleted by the first setImage. */
    juce::ImageComponent* placeholder = nullptr;

    /** The optional pictures, each with its display copy. The document holds one reference on each of the
        three pictures while it keeps it; maskTint (the tint made from overlayMask) is owned.
    */
    SxImageRgbaBytes* alternateImage = nullptr;
    juce::Image alternateDisplayImage;
    SxImageRgbaBytes* overlayImage = nullptr;
    juce::Image overlayDisplayImage;
    SxImageAlphaByte* overlayMask = nullptr;
    std::unique_ptr<SxImageRgbaBytes> maskTint;
    juce::Image maskTintDisplayImage;

    ZoomAnimation zoomAnimation;

    /** Copies of the events of the pointers held down, one per input source. */
    juce::Array<juce::MouseEvent> activeMouseEvents;

    /** While set, every mouse event of the canvas goes to it alone. Not owned; the installer clears it. */
    GenericAppDocumentMouseInterceptCallback* mouseInterceptCallback = nullptr;

    /** While set, paints after everything else. Not owned; the installer clears it. */
    GenericAppDocumentPaintCallback* paintCallback = nullptr;

    /** The size at the last resize; 0 x 0 before the first. */
    juce::Point<int> lastLayoutSize;

    /** Which pointer an event comes from: its input source's index. The one place that reads it, so tools
        and tests that hold several pointers agree with the held list.
    */
    virtual int getPointerIndex (const juce::MouseEvent& e) const   { return e.source.getIndex(); }

private:
    /** Runs fn at once on the message thread, or under the message manager lock on any other thread; false
        (fn not run) when the calling thread was asked to stop before the lock was gained.
    */
    bool callWithMessageLock (const std::function<void()>& fn);

    void clearAlternateImage();
    void startZoomAnimation (float targetZoom, float targetX, float targetY);
    void applyPanLimits();
    void viewChanged();
    bool toolTakesPart() const;
    void paintShadowFrame (juce::Graphics&, const juce::Rectangle<int>& area);
    void paintBackground (juce::Graphics&, const juce::Rectangle<int>& area);

    /** The current tool when it takes mouse input (active, and a picture is shown), made to work on this
        document; else null.
    */
    SxTool* toolForMouse();
    juce::Rectangle<int> getPaintArea() const;

    const bool isMainDocument;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppDocument)
};

/** The one main document, or null. Set by its constructor, cleared by its destructor. */
inline GenericAppDocument* gAppDocument = nullptr;

/** The whole canvas behind a tool's document (SxTool::document), or null without one. Every canvas the
    program hands its tools is a GenericAppDocument; the toolkit holds it only as its AppDocumentView.
*/
inline GenericAppDocument* canvasOf (AppDocumentView* view) noexcept
{
    return static_cast<GenericAppDocument*> (view);
}
