#pragma once

#include <juce_core/juce_core.h>

class SxPropertySet;
class SxImageRgbaBytes;

//==============================================================================
/**
    Stacks written by older versions, and stacks made on pictures of other proportions, made fit for the
    open photo as they load (presets, host side files; never undo snapshots):
    - a document of the first versions, where the whole card was one layer with its artwork as numbered
      items, becomes a stack: the card layer "Background" and one artwork layer per item;
    - with a photo open, the artwork and text layers are re-laid for it (adaptItemLayout), and centred rows
      of one shape gain copies as new artwork layers.

    Counts read from the set (items, layers, sub-layers) never run a loop past the number of values the set
    holds, so a forged count cannot hold up the load.

    Message thread, except measureShapeOpaqueBox (any thread).
*/
namespace DocumentUpgrade
{
    /** The first versions' single-layer document made into a layer stack, in place. False (nothing
        changed) for a set that has "LayerCount" or lacks "placementPointsSize".
    */
    bool convertSingleLayerDocument (SxPropertySet& set);

    /** Re-lays the stack's artwork and text layers for a pictureWidth x pictureHeight picture, in place.
        False, with nothing changed, when there is nothing to do (no such layers, layers laid out on pictures
        of different sizes, the same proportions within 1 %, a size that is not positive).
    */
    bool relayoutItemLayers (SxPropertySet& set, double pictureWidth, double pictureHeight);

    /** The conversion, then the re-layout for the picture when there is one. */
    void upgradeLoadedDocument (SxPropertySet& set, const SxImageRgbaBytes* picture);

    /** The non-transparent part of a shape's picture (alpha of 25 or more) as fractions of it; 0, 0, 1, 1
        for a shape that is missing, empty or wholly transparent.
    */
    struct OpaqueBox
    {
        float left = 0.0f, top = 0.0f, width = 1.0f, height = 1.0f;

        bool operator== (const OpaqueBox& o) const noexcept
        {
            return left == o.left && top == o.top && width == o.width && height == o.height;
        }
    };

    /** The box of the shape the stored path names (found with findShapeFile), measured once per process:
        the cache is shared by every thread and never emptied. The picture is measured outside the lock, so
        two threads may both measure a new name; they store equal boxes.
    */
    OpaqueBox measureShapeOpaqueBox (const juce::String& fileName);
}
