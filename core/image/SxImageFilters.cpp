#include "core/image/SxImageFilters.h"

#include <juce_core/juce_core.h>

#include <mutex>

// The filters themselves live by family: SxBoxBlur.cpp, SxDropShadow.cpp, SxSharpen.cpp and
// SxGaussianBlur.cpp, each with its vector paths in the ...Vector.cpp file beside it.

//==============================================================================
float getRandomFloat()
{
    static std::mutex generatorLock;
    const std::lock_guard<std::mutex> hold (generatorLock);
    return juce::Random::getSystemRandom().nextFloat();
}
