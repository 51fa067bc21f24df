#pragma once

#include "core/layers/LayerRenderRequest.h"

#include <juce_core/juce_core.h>

class GlintwoodEffect;
class SxFunItem;

//==============================================================================
/**
    The second thread of the card's item drawing: each run draws one item into the owner layer's output
    buffer inside clip, while the thread that started it draws the other rows of the same item.

    Threads: made, started and waited for by one render thread (GlintwoodEffect::renderItems); the fields are
    set only while the thread is not running. Not owned: the owner and the item.
*/
class FunItemRenderThread : public juce::Thread
{
public:
    FunItemRenderThread (GlintwoodEffect* ownerLayer, const LayerRenderRequest& renderRequest);

    /** Waits for a run still going. */
    ~FunItemRenderThread() override;

    /** drawItem of item into the owner's output buffer inside clip; nothing without an owner or an item. */
    void run() override;

    /** How an item's bounding rectangle is shared: the thread draws the upper n / 2 of its n rows (none for
        a one-row item), the caller the rows below; both draw every column.
    */
    static void splitRows (const SxRect& bounds, SxRect& threadRows, SxRect& callerRows) noexcept;

    GlintwoodEffect* owner = nullptr;

    /** The rows and columns this thread draws; empty until set. */
    SxRect clip = makeEmptySxRect();

    LayerRenderRequest request;
    SxFunItem* item = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FunItemRenderThread)
};
