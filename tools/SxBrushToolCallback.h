#pragma once

// What a brush tool would ask of its owner. The program has no brush tool: owners inherit every default
// and nothing calls these. Message thread.

#include <utility>

//==============================================================================
/** The owner interface of a brush tool. Never deleted through this interface. */
class SxBrushToolCallback
{
public:
    /** Six floats describing a brush dab. */
    struct BrushRecord
    {
        float values[6] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    };

    virtual void brushHook0()                                               {}
    virtual bool brushHook1()                                               { return false; }

    /** An unchanged copy. */
    virtual BrushRecord adjustBrushRecord (const BrushRecord& record)       { return record; }

    /** The first value times 0.125, the second unchanged. */
    virtual std::pair<float, float> scaleBrushSize (std::pair<float, float> size)
    {
        return { size.first * 0.125f, size.second };
    }

    virtual void brushHook4()                                               {}

protected:
    ~SxBrushToolCallback() = default;
};
