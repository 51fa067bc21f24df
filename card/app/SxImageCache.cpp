#include "card/app/SxImageCache.h"

// Function-local statics rather than globals: a multi-timer must not be built before JUCE is up, and the
// application object is made only after JUCE has started.

SxColorImageCache& getColorImageCache()
{
    static SxColorImageCache cache;
    return cache;
}

SxGrayImageCache& getGrayImageCache()
{
    static SxGrayImageCache cache;
    return cache;
}
