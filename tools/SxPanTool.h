#pragma once

#include "tools/SxTool.h"

//==============================================================================
/**
    The hand tool: moves the picture within the canvas. A plain tool with its three button pictures for now;
    its drag and pinch gestures are not handled yet. Message thread.
*/
class SxPanTool : public SxTool
{
public:
    SxPanTool (const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& down);
    ~SxPanTool() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPanTool)
};
