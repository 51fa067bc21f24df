// Buffers made from decoded pictures.
#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/PlatformPicture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Builds a decoded picture by hand: two pixels of four bytes each, alpha first, with straight
    // colours.
    PlatformPicture makePicture()
    {
        PlatformPicture p;
        p.status = PictureReadStatus::decoded;
        p.width = 2;
        p.height = 1;
        p.pixels.reset (new std::uint8_t[8] { 128, 200, 100, 50, 255, 1, 2, 3 });
        return p;
    }
}

TEST (SxImageRgbaBytesImport, PictureIsCopiedOrTakenOver)
{
    auto picture = makePicture();

    SxImageRgbaBytes copy (picture);
    EXPECT_EQ (copy.width, 2);
    EXPECT_EQ (copy.height, 1);
    EXPECT_TRUE (copy.ownsPixels);
    EXPECT_NE (copy.pixels, picture.pixels.get());
    EXPECT_EQ (copy.getPixel (0, 0), makeSxPixel (128, 200, 100, 50));

    // The address has to be read before the move, which leaves the picture's pointer null.
    const auto* memory = picture.pixels.get();
    // An rvalue picture hands its allocation to the buffer, which then has to free it; the lvalue
    // above is copied and stays usable.
    SxImageRgbaBytes taken (std::move (picture));
    EXPECT_EQ (taken.pixels, memory) << "no second copy of a large photo";
    EXPECT_TRUE (taken.ownsPixels);
    EXPECT_EQ (picture.pixels, nullptr);
    EXPECT_EQ (taken.getPixel (1, 0), makeSxPixel (255, 1, 2, 3));
    EXPECT_NE (taken.id, copy.id);
}

// A failed read has no pixels. Both constructors turn it into a 0 x 0 buffer with a null pointer
// instead of failing themselves.
TEST (SxImageRgbaBytesImport, PictureWithoutPixelsGivesEmptyBuffer)
{
    const auto failed = PlatformPicture::failure (PictureReadStatus::notAPicture);
    SxImageRgbaBytes fromCopy (failed);
    SxImageRgbaBytes fromMove (PlatformPicture::failure (PictureReadStatus::notAPicture));

    for (const auto* b : { &fromCopy, &fromMove })
    {
        EXPECT_EQ (b->width, 0);
        EXPECT_EQ (b->height, 0);
        EXPECT_EQ (b->pixels, nullptr);
    }
}
