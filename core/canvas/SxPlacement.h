#pragma once

#include "core/canvas/SxTransform.h"

#include <juce_core/juce_core.h>

class SxPropertySet;

//==============================================================================
/**
    A placed picture: an SxTransform that the placement tools can select, and that saves itself as a nested
    XML snapshot which keeps its place when the working picture changes size.

    Thread: any, one thread at a time; a plain value, copyable.
*/
class SxPlacement : public SxTransform
{
public:
    SxPlacement() noexcept = default;
    SxPlacement (const SxPlacement&) = default;
    SxPlacement& operator= (const SxPlacement&) = default;

    /** Carries this placement from oldQuad to newQuad: the size scaled by newQuad's size over oldQuad's per
        axis, the centre mapped through oldQuad's unit square into newQuad, the orientation turned by the
        difference of theirs; then updateCorners. Both quads need up-to-date corners.
    */
    virtual void remap (const SxTransform& newQuad, const SxTransform& oldQuad);

    /** Stores the snapshot in set under key as one line of XML text: a nested set with the floats
        "origImageSize.x", "origImageSize.y", "transform.center.x", "transform.center.y", "transform.scale.x",
        "transform.scale.y", "transform.orientation" and the int "isSelected", in that order.
        origImageSize (x width, y height) is the picture the placement refers to; with mode 1 centre and
        size are stored for a 1000 x 1000 picture instead.
    */
    virtual void saveToPropertySet (SxPropertySet& set, const juce::String& key, const SxPoint& origImageSize,
                                    int mode) const;

    /** Reads the snapshot under key (every value 0 when there is none) and places it for a picture of
        currentImageSize: mode 1 undoes the 1000 x 1000 normalisation; other modes fit the stored picture
        size into the current one and centre it (or, without a stored size, scale from 1000 x 1000: mode 2
        by the larger ratio, 3 by the smaller, 4 by the smaller and centred, 0 and others not at all).
        Then updateCorners.
    */
    virtual void loadFromPropertySet (const SxPropertySet& set, const juce::String& key,
                                      const SxPoint& currentImageSize, int mode);

    bool isSelected = false;
};
