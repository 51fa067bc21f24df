#pragma once

//==============================================================================
/**
    Shapes the value of a grown mask into a profile (see applyEdgeProfile).

    Thread: getBevelHeight is called from several render helper threads at once, so implementations keep no
    changing state.
*/
class SxBevelCallback
{
public:
    virtual ~SxBevelCallback() = default;

    /** The profile height for t, the grown mask value divided by 255 (0 .. 1), at column x and row y; w is
        1.0. The caller clamps the result to 0 .. 1.
    */
    virtual float getBevelHeight (float t, float x, float y, float w) const = 0;
};
