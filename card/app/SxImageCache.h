#pragma once

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"

#include <juce_events/juce_events.h>

//==============================================================================
/**
    A small cache of named images that a timer empties: names and images at the same index, a slot may hold
    no image. The cache owns its images. Message thread.

    The program keeps one colour and one grey instance (getColorImageCache, getGrayImageCache), made when
    the application object is constructed. Nothing fills them yet: they are the holders that image
    look-ups of the interface would use, with the timer that lets such a cache drop its images after a
    while.
*/
template <typename ImageType>
class SxImageCache : public juce::MultiTimer
{
public:
    SxImageCache() = default;

    /** The images go with the cache. The multi-timer base stops its timers. */
    ~SxImageCache() override = default;

    /** Stops timer 0 and deletes every image, then empties the images and the names. */
    void clear()
    {
        stopTimer (0);
        images.clear (true);
        names.clear();
    }

    /** Any timer empties the cache. */
    void timerCallback (int /*timerId*/) override
    {
        stopTimer (0);
        clear();
    }

    /** 0 at construction; read by nothing. */
    int reserved = 0;

    /** How many images the cache is meant to hold; nothing enforces it yet. */
    int limit = 10000;

    /** The cached images' names, in the order they were added. */
    juce::StringArray names;

    /** The image for each name, at the same index; null where there is none. */
    juce::OwnedArray<ImageType> images;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxImageCache)
};

using SxColorImageCache = SxImageCache<SxImageRgbaBytes>;
using SxGrayImageCache = SxImageCache<SxImageAlphaByte>;

/** The program's colour cache, made on the first call (Glintwood_App's constructor makes the call) and
    destroyed at process exit.
*/
SxColorImageCache& getColorImageCache();

/** The program's grey cache, made and destroyed as the colour one. */
SxGrayImageCache& getGrayImageCache();
