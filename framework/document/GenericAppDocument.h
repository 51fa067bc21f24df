#pragma once

#include "core/canvas/SxGeometry.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/util/SxMinMax.h"
#include "framework/juce-additions/ComponentHooks.h"

class SxTool;

//==============================================================================
/** Takes all mouse input of the canvas while installed in GenericAppDocument::mouseInterceptCallback (the
    colour picker's eyedropper). Every operation is empty by default. Message thread.
*/
class GenericAppDocumentMouseInterceptCallback
{
public:
    virtual ~GenericAppDocumentMouseInterceptCallback() = default;

    virtual void documentMouseUp (const juce::MouseEvent&)      {}
    virtual void documentMouseMove (const juce::MouseEvent&)    {}
    virtual void documentMouseDown (const juce::MouseEvent&)    {}
    virtual void documentMouseDrag (const juce::MouseEvent&)    {}
    virtual void documentMouseEnter (const juce::MouseEvent&)   {}
    virtual void documentMouseExit (const juce::MouseEvent&)    {}
};

//==============================================================================
/**
    The canvas in the middle of the main window: shows the rendered picture at a zoom and a pan position and
    converts between component and picture coordinates. Message thread.

    A picture point p lies at p * zoom + viewOffset in the component; a component point q at
    (q - viewOffset) / zoom in the picture. The conversions, getImageColourAt and getImageScaleUnit are inline,
    so toolkit and core code can use them without linking the framework.
*/
class GenericAppDocument : public WithComponentHooks<juce::Component>
{
public:
    /** Named "GenericAppDocument"; a main document makes itself gAppDocument. */
    explicit GenericAppDocument (bool isMainDocument = true);
    ~GenericAppDocument() override;

    //==============================================================================
    /** x and y times the zoom plus the view offset; the other fields copied. */
    SxPoint imageToComponent (const SxPoint& imagePoint) const noexcept
    {
        auto p = imagePoint;
        p.x = imagePoint.x * zoom + viewOffset.x;
        p.y = imagePoint.y * zoom + viewOffset.y;
        return p;
    }

    /** (x - offset x) / zoom and (y - offset y) / zoom; the other fields copied. */
    SxPoint componentToImage (const SxPoint& componentPoint) const noexcept
    {
        auto p = componentPoint;
        p.x = (componentPoint.x - viewOffset.x) / zoom;
        p.y = (componentPoint.y - viewOffset.y) / zoom;
        return p;
    }

    /** The picture's pixel under a component point: the point is mapped into the picture, tested against
        0 <= x < width and 0 <= y < height, then truncated. 0 (transparent black) outside or without a picture.
    */
    SxPixel getImageColourAt (const SxPoint& componentPoint) const noexcept
    {
        if (documentImage == nullptr || documentImage->pixels == nullptr)
            return 0;

        const auto p = componentToImage (componentPoint);

        // Testing before truncating keeps -0.5 (which truncates to 0) outside, and NaN fails every test.
        if (! (p.x >= 0.0f && p.x < (float) documentImage->width && p.y >= 0.0f && p.y < (float) documentImage->height))
            return 0;

        return documentImage->getPixel ((int) p.x, (int) p.y);
    }

    /** max (width, height) / 1024 of the picture: the size unit of the canvas tools. 1.0 without a picture,
        as the render scale is.
    */
    virtual float getImageScaleUnit() const
    {
        if (documentImage == nullptr)
            return 1.0f;

        return (float) maxInt (documentImage->width, documentImage->height) / 1024.0f;
    }

    //==============================================================================
    void paint (juce::Graphics&) override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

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

    /** While set, every mouse event of the canvas goes to it alone. Not owned; the installer clears it. */
    GenericAppDocumentMouseInterceptCallback* mouseInterceptCallback = nullptr;

private:
    const bool isMainDocument;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppDocument)
};

/** The one main document, or null. Set by its constructor, cleared by its destructor. */
inline GenericAppDocument* gAppDocument = nullptr;
