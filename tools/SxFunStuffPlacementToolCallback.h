#pragma once

// How an item placement tool reaches the layer whose items it edits. Message thread.

#include "core/canvas/SxGeometry.h"

#include <vector>

namespace juce { class Graphics; }
class GenericAppDocument;
class SxFunItem;
class SxFunStuffPlacementTool;
class SxPlacement;

//==============================================================================
/** The owner of the placed items an item tool edits. Never deleted through this interface. */
class SxFunStuffPlacementToolCallback
{
public:
    /** After every drag step (finished false) and when a gesture ends (finished true). before is the item's
        placement at the start of the gesture, changedArea the area that changed, in document pixels.
    */
    virtual void itemPlacementChanged (SxFunStuffPlacementTool* tool, SxFunItem* item, const SxPlacement* before,
                                       SxRect* changedArea, bool finished) = 0;

    /** The owner's own list, bottom item first: the tool reads it, appends to it (duplicate) and reorders
        it (bring to front, send to back).
    */
    virtual std::vector<SxFunItem*>& getItems (SxFunStuffPlacementTool* tool) = 0;

    /** The owner removes and deletes the item. */
    virtual void removeItem (SxFunItem* item) = 0;

    /** The selection changed; item may be null. */
    virtual void itemSelected (SxFunStuffPlacementTool* tool, SxFunItem* item) = 0;

    /** The owner puts the item back to its default placement. */
    virtual void resetItem (SxFunItem* item) = 0;

    /** True: each drag step re-renders the changed area; false: it only repaints the canvas there. */
    virtual bool needsFullRepaintWhileDragging()                            { return false; }

    /** Extra drawing at the end of the tool's paint. */
    virtual void paintItemsOverlay (SxFunStuffPlacementTool* tool, juce::Graphics& g, GenericAppDocument* document)
    {
        (void) tool; (void) g; (void) document;
    }

protected:
    ~SxFunStuffPlacementToolCallback() = default;
};
