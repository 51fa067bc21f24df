#pragma once

#include "core/canvas/SxGeometry.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

//==============================================================================
/**
    What every layer render call receives; each layer keeps a copy of the last one in its lastRequest.
    A plain value; none of the pointers is owned. Render thread (or the message thread for a synchronous
    region render).
*/
struct LayerRenderRequest
{
    /** The render scale of the stack's owner: layers scale their drawing by it. */
    float scale = 1.0f;

    /** The stack rendered so far: the input of the next layer. */
    SxImageRgbaBytes* currentImage = nullptr;

    /** The output of the base layer (index 0). */
    SxImageRgbaBytes* baseImage = nullptr;

    /** Set by the base layer while it renders. */
    SxImageAlphaByte* mask = nullptr;

    /** The stack is being rendered at full size for saving; lets the stack free buffers as it goes. */
    bool fullSize = false;

    /** Carried from the caller of the stack's render (a synchronous region render's flag). */
    bool flag = false;

    /** The region to render, inclusive pixel bounds; the empty sentinel when unset. */
    SxRect region = makeEmptySxRect();
};

//==============================================================================
/** Passed by pointer to every save and load of layers and items. */
struct PropertySetFlags
{
    /** Nested layer settings are kept as child sets instead of XML text (in-memory undo snapshots). */
    bool binaryForm = false;

    /** Set when one layer's settings are copied into another. */
    bool copy = false;

    bool reserved = false;

    /** Set when the selected layers are written as a layer preset. */
    bool preset = false;
};
