#pragma once

#include "core/image/SxBevelCallback.h"

//==============================================================================
/**
    The profile of the artwork outline stroke: full height wherever the grown value is at least a tenth,
    a linear fade below. Holds no data; any thread.
*/
class SxBevelStraightSoft2 : public SxBevelCallback
{
public:
    /** t / 0.1 when t < 0.1 (0.1 as a float), else 1; x, y and w are not used. */
    float getBevelHeight (float t, float x, float y, float w) const override;
};
