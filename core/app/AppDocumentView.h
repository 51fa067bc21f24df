#pragma once

#include "core/canvas/SxGeometry.h"
#include "core/image/SxImageRgbaBytes.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SxTool;

//==============================================================================
/** Takes all mouse input of the canvas while installed as the document's mouse intercept callback (the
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
    The few operations of the canvas that call-outs, colour pickers, slide-ins, dialogs, placed items and canvas
    tools use. The application's document implements them; code below the application framework knows the
    canvas only through this. Message thread.
*/
class AppDocumentView
{
public:
    /** The canvas as a component: for hit tests, event coordinates, focus, cursor and repaints. */
    virtual juce::Component& getViewComponent() = 0;

    /** A picture point in component coordinates, and back. */
    virtual SxPoint imageToComponent (const SxPoint& imagePoint) const noexcept = 0;
    virtual SxPoint componentToImage (const SxPoint& componentPoint) const noexcept = 0;

    /** The shown picture's pixel under a component point; 0 outside it or without a picture. */
    virtual SxPixel getImageColourAt (const SxPoint& componentPoint) const noexcept = 0;

    /** max (width, height) / 1024 of the shown picture; 1.0 without one. */
    virtual float getImageScaleUnit() const = 0;

    /** The callback that takes all mouse input of the canvas while set (null: none); not owned. */
    virtual GenericAppDocumentMouseInterceptCallback* getMouseInterceptCallback() = 0;
    virtual void setMouseInterceptCallback (GenericAppDocumentMouseInterceptCallback* callback) = 0;

    /** The tool the canvas routes its mouse input to (null: none); not owned. */
    virtual SxTool* getRoutedTool() = 0;
    virtual void setRoutedTool (SxTool* tool) = 0;

protected:
    ~AppDocumentView() = default;
};
