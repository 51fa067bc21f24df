#include "tools/SxPanTool.h"

SxPanTool::SxPanTool (const juce::String& name, const juce::Image& normal, const juce::Image& over,
                      const juce::Image& down)
    : SxTool (name, normal, over, down)
{
}

SxPanTool::~SxPanTool() = default;
