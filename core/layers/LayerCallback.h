#pragma once

// How a layer reaches its owner (the application component, or the preset renderer). Message thread.

class SxImageRgbaBytes;
class SxTool;

//==============================================================================
/** Implemented by the owner of the layers. Every operation has an empty default. */
class LayerCallback
{
public:
    virtual ~LayerCallback() = default;

    /** The working picture the layers render against, or null before a picture is open. */
    virtual SxImageRgbaBytes* getSourceImage()          { return nullptr; }

    /** The opened photo as it was loaded, or null. */
    virtual SxImageRgbaBytes* getOriginalImage()        { return nullptr; }

    /** Repaints the canvas. */
    virtual void repaintCanvas()                        {}

    /** Pushes a snapshot of the whole stack into the undo store. */
    virtual void addUndoState()                         {}

    /** Makes the tool the canvas's active tool (null: none). */
    virtual void setCurrentTool (SxTool* tool)          { (void) tool; }
};
