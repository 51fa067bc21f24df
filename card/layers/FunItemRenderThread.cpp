/*
 * Draws one item of the card through its owner layer on a second thread, and works out how an
 * item's rows are shared with the caller.
 */
#include "card/layers/FunItemRenderThread.h"

#include "card/layers/GlintwoodEffect.h"

#include <algorithm>
#include <cmath>

FunItemRenderThread::FunItemRenderThread (GlintwoodEffect* ownerLayer, const LayerRenderRequest& renderRequest)
    : juce::Thread ("FunItemRenderThread"), owner (ownerLayer), request (renderRequest)
{
}

FunItemRenderThread::~FunItemRenderThread()
{
    // No exit signal is sent, so a run still going finishes its item, however long that takes.
    waitForThreadToExit (-1);
}

void FunItemRenderThread::run()
{
    if (owner != nullptr && item != nullptr)
        owner->drawItem (owner->outputImage, item, request, clip);
}

void FunItemRenderThread::splitRows (const SxRect& bounds, SxRect& threadRows, SxRect& callerRows) noexcept
{
    // In doubles: whole pixel bounds far from the picture must neither overflow nor round.
    const double top = std::floor ((double) bounds.top), bottom = std::floor ((double) bounds.bottom);
    const double rows = bottom - top + 1.0;
    // Bounds include their last row: rows 10 to 14 are five, split is 12, and the thread gets 10
    // to 11.
    const double split = top + std::floor (std::max (rows, 0.0) / 2.0);

    threadRows = { bounds.left, (float) top, bounds.right, (float) (split - 1.0) };
    callerRows = { bounds.left, (float) split, bounds.right, (float) bottom };
}
