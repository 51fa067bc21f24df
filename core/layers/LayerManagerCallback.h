#pragma once

#include "core/canvas/SxGeometry.h"

// How a LayerManager reaches its owner (the application component, or the preset renderer).
// Message thread.

//==============================================================================
/** Implemented by the owner of a layer stack. Every operation has an empty default, so an owner overrides
    only what it needs.
*/
class LayerManagerCallback
{
public:
    virtual ~LayerManagerCallback() = default;

    /** Starts a render of the stack now, of the region (null: the whole picture). A request that arrives
        while a render runs is dropped, not queued.
    */
    virtual void startRender (bool showBusyOverlay, const SxRect* region)     { (void) showBusyOverlay; (void) region; }

    /** As startRender, unless the owner renders only on demand. */
    virtual void requestRender (bool showBusyOverlay, const SxRect* region)   { (void) showBusyOverlay; (void) region; }

    /** The scale written into every render request: the larger side of the base picture / 1024, 1.0 while
        no picture is open.
    */
    virtual float getRenderScale()                                            { return 1.0f; }

    /** Called after every selection change of the stack. */
    virtual void layerSelectionChanged()                                      {}
};
