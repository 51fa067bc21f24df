/*
 * Runs the supplied clearing function at destruction, while the look itself still exists.
 */
#include "toolkit/lookandfeel/SharedLook.h"

SharedLookHolder::SharedLookHolder (std::unique_ptr<juce::LookAndFeel> lookToKeep, std::function<void()> clear)
    : look (std::move (lookToKeep)), clearPointer (std::move (clear))
{
}

SharedLookHolder::~SharedLookHolder()
{
    clearPointer();
}
