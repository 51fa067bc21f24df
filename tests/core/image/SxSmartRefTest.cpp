// The owning handle of a reference-counted picture: every way a handle is made, passed on and ended, and
// the count it leaves on the picture.

#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxSmartRef.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

namespace
{
    using PictureRef = SxSmartRef<SxImageRgbaBytes>;

    // A picture with one extra reference of the test's, so its count can be read after the handles end.
    struct WatchedPicture
    {
        WatchedPicture()                { picture->addReference(); }
        ~WatchedPicture()               { picture->release(); }

        // The handles' references: the count less the test's own.
        int held() const                { return picture->getReferenceCount() - 1; }

        SxImageRgbaBytes* picture = new SxImageRgbaBytes (4, 4);
    };
}

TEST (SxSmartRef, EachRoadLeavesTheCountItShould)
{
    WatchedPicture w;

    // adopt takes over the maker's reference; the handle's end releases it.
    {
        auto handle = PictureRef::adopt (w.picture);
        w.picture->addReference();      // the maker's reference, adopted just above
        EXPECT_EQ (w.held(), 1);
        EXPECT_EQ (handle.get(), w.picture);
    }
    EXPECT_EQ (w.held(), 0) << "adopt";

    // share takes one of its own.
    {
        auto handle = PictureRef::share (w.picture);
        EXPECT_EQ (w.held(), 1) << "share";
    }
    EXPECT_EQ (w.held(), 0);

    // A copy takes another; a move hands the one on and leaves the source empty.
    {
        auto first = PictureRef::share (w.picture);
        auto copy = first;
        EXPECT_EQ (w.held(), 2) << "copy";

        auto moved = std::move (first);
        EXPECT_EQ (first, nullptr);
        EXPECT_EQ (w.held(), 2) << "move";

        copy = moved;
        EXPECT_EQ (w.held(), 2) << "assigning a handle of the same picture";

        copy = nullptr;
        EXPECT_EQ (w.held(), 1) << "assigning null";

        moved.reset();
        moved.reset();
        EXPECT_EQ (w.held(), 0) << "reset, twice";
    }

    // detach hands the reference to a caller that releases it.
    {
        auto handle = PictureRef::share (w.picture);
        auto* raw = handle.detach();
        EXPECT_EQ (handle, nullptr);
        EXPECT_EQ (w.held(), 1) << "detach";
        raw->release();
    }
    EXPECT_EQ (w.held(), 0);

    // Empty handles do nothing.
    PictureRef empty;
    PictureRef fromNull = PictureRef::adopt (nullptr);
    EXPECT_FALSE (empty);
    EXPECT_EQ (fromNull.detach(), nullptr);
    empty.reset();
}

TEST (SxSmartRef, AHandleMovedToAnotherThreadFreesThePictureThereOnce)
{
    WatchedPicture w;
    auto handle = PictureRef::share (w.picture);

    std::thread worker ([job = std::move (handle)]() mutable
    {
        EXPECT_EQ (job->width, 4);
        job.reset();
    });
    worker.join();

    EXPECT_EQ (handle, nullptr);
    EXPECT_EQ (w.held(), 0);
}
