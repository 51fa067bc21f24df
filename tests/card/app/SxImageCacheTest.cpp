#include "card/app/Glintwood_App.h"
#include "card/app/SxImageCache.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
    /** An image stand-in that counts its deletions, so a test sees which slots the cache freed. */
    struct CountedImage
    {
        explicit CountedImage (int& deletionsToCount) : deletions (deletionsToCount) {}
        ~CountedImage()     { ++deletions; }

        // A reference, so the counter has to outlive every image that holds it.
        int& deletions;
    };

    template <typename Cache>
    void expectEmptyAndIdle (Cache& cache)
    {
        EXPECT_TRUE (cache.names.isEmpty());
        EXPECT_TRUE (cache.images.isEmpty());
        EXPECT_FALSE (cache.isTimerRunning (0));
    }

    // Gives each cache as many image slots as names, three and two, with one null slot in each, so
    // that emptying has to cope with nullptr.
    void fill (SxColorImageCache& colour, SxGrayImageCache& grey)
    {
        colour.names.addArray ({ "a", "b", "c" });
        colour.images.add (new SxImageRgbaBytes (4, 4));
        colour.images.add (nullptr);
        colour.images.add (new SxImageRgbaBytes (2, 8));
        grey.names.addArray ({ "mask", "empty" });
        grey.images.add (new SxImageAlphaByte (3, 3));
        grey.images.add (nullptr);
    }
}

TEST (SxImageCache, StartsEmptyWithItsLimit)
{
    SxColorImageCache colour;
    SxGrayImageCache grey;

    EXPECT_EQ (colour.reserved, 0);
    EXPECT_EQ (colour.limit, 10000);
    EXPECT_EQ (grey.reserved, 0);
    EXPECT_EQ (grey.limit, 10000);
    expectEmptyAndIdle (colour);
    expectEmptyAndIdle (grey);
}

TEST (SxImageCache, ClearDeletesEveryImageAndEmptiesBothLists)
{
    int deletions = 0;
    SxImageCache<CountedImage> cache;
    cache.names.addArray ({ "first", "hole", "last" });
    cache.images.add (new CountedImage (deletions));
    cache.images.add (nullptr);
    cache.images.add (new CountedImage (deletions));
    // Sixty seconds is far longer than the test runs, so a timer found idle below was stopped by
    // clear and did not simply run out.
    cache.startTimer (0, 60000);

    cache.clear();

    EXPECT_EQ (deletions, 2) << "both images freed, the empty slot skipped";
    expectEmptyAndIdle (cache);

    // A second clear finds nothing to do.
    cache.clear();
    EXPECT_EQ (deletions, 2);
    expectEmptyAndIdle (cache);
}

TEST (SxImageCache, AnyTimerIdEmptiesTheCache)
{
    SxColorImageCache colour;
    SxGrayImageCache grey;
    fill (colour, grey);
    colour.startTimer (0, 60000);
    grey.startTimer (0, 60000);

    // Called directly with an id that was never started: the cache has to empty itself whatever id
    // arrives.
    colour.timerCallback (12345);
    grey.timerCallback (12345);

    expectEmptyAndIdle (colour);
    expectEmptyAndIdle (grey);
}

TEST (SxImageCache, ARunningTimerEmptiesTheCacheWhenItFires)
{
    SxColorImageCache colour;
    SxGrayImageCache grey;
    fill (colour, grey);
    colour.startTimer (0, 5);
    grey.startTimer (3, 5);

    EXPECT_TRUE (pumpMessagesUntil ([&] { return colour.names.isEmpty() && grey.names.isEmpty(); }));
    expectEmptyAndIdle (colour);
    EXPECT_TRUE (grey.images.isEmpty());
    // Grey ran on id 3, which expectEmptyAndIdle does not look at, so its images are checked
    // separately and its timer is stopped by hand.
    grey.stopTimer (3);
}

TEST (SxImageCache, TheProgramsCachesAreMadeOnceAndStayEmpty)
{
    TempDataFolder data;
    Glintwood_App app;

    auto& colour = getColorImageCache();
    auto& grey = getGrayImageCache();
    EXPECT_EQ (&colour, &getColorImageCache());
    EXPECT_EQ (&grey, &getGrayImageCache());
    EXPECT_EQ (colour.limit, 10000);
    EXPECT_EQ (grey.limit, 10000);
    expectEmptyAndIdle (colour);
    expectEmptyAndIdle (grey);
}
