#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

class SxPropertySet;

//==============================================================================
/**
    Base of the reference-counted image buffers. Any thread.

    The creator holds the first reference (the count starts at 1); every holder that keeps a buffer adds a
    reference and releases it when done, and the release that drops the count to 0 deletes the object.
    The count is atomic because render threads and the message thread add and release references to the
    same buffers at the same time: a plain integer loses updates and frees a buffer twice.
*/
class SxSmartPtr
{
public:
    SxSmartPtr() noexcept = default;

    /** A copy is a new object: it starts with its own single reference. */
    SxSmartPtr (const SxSmartPtr&) noexcept : referenceCount (1) {}
    SxSmartPtr& operator= (const SxSmartPtr&) = delete;

    virtual ~SxSmartPtr() = default;

    /** Adds one reference. */
    virtual void addReference() noexcept;

    /** Drops one reference; the last release deletes the object. */
    virtual void release() noexcept;

    /** Stores the buffer in a property set under a key prefix, in the raw form (raw true) or the compressed
        form (raw false). False when the buffer cannot be stored in that form (the set is then unchanged).
    */
    virtual bool saveToPropertySet (SxPropertySet& set, const juce::String& keyPrefix, bool raw) const = 0;

    /** The current count; for checks and tests. */
    int getReferenceCount() const noexcept     { return referenceCount.load (std::memory_order_acquire); }

protected:
    std::atomic<int> referenceCount { 1 };
};
