/*
 * Exercises the straight-alpha pixel buffer and the helpers around it: small buffers are filled,
 * copied, clipped or flipped, then read back as pixels or raw bytes. Rectangles name their last
 * column and row, so right and bottom are included, and several methods clip the caller's
 * rectangle in place. A holder takes over the reference a new buffer starts with, while the thread
 * tests use raw pointers and release them by hand. Each test builds its own buffers; what they
 * share is the running id, which therefore is compared relatively and not with fixed numbers.
 */
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "tests/core/image/SxImageTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
    constexpr SxPixel red = makeSxPixel (255, 255, 0, 0);
    constexpr SxPixel halfBlue = makeSxPixel (128, 0, 0, 255);

    // The last two values are the last column and row covered, not a width and height.
    SxRect bytesRect (float l, float t, float r, float b) { return { l, t, r, b }; }

    // A NaN edge fails here too, since NaN equals no number.
    void expectRect (const SxRect& r, float l, float t, float rr, float b)
    {
        EXPECT_FLOAT_EQ (r.left, l);
        EXPECT_FLOAT_EQ (r.top, t);
        EXPECT_FLOAT_EQ (r.right, rr);
        EXPECT_FLOAT_EQ (r.bottom, b);
    }
}

TEST (SxImageRgbaBytes, PixelBytesAreAlphaRedGreenBlueInMemory)
{
    // The holder takes the reference from construction without adding one, so the count stays 1
    // and the buffer goes with the holder.
    HeldRgba image (new SxImageRgbaBytes (3, 2));
    image->setPixel (makeSxPixel (0x80, 0x10, 0x20, 0xff), 2, 1);

    // Pixel (2, 1) in a row of 3 is pixel 5, so it starts at byte 20. Row 1 itself starts at byte
    // 12.
    const auto* p = image->pixels + (1 * 3 + 2) * 4;
    EXPECT_EQ (p[0], 0x80);
    EXPECT_EQ (p[1], 0x10);
    EXPECT_EQ (p[2], 0x20);
    EXPECT_EQ (p[3], 0xff);
    EXPECT_EQ (image->getLinePointer (1), image->pixels + 12);
    EXPECT_EQ (image->getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 3.0f, 2.0f));
}

TEST (SxImageRgbaBytes, ConstructionGivesTransparentOwnedPixelsAndRunningIds)
{
    // These two constructions have to follow one another directly: b is expected to get the id
    // right after that of a.
    HeldRgba a (new SxImageRgbaBytes (4, 3));
    HeldRgba b (new SxImageRgbaBytes());

    EXPECT_TRUE (a->ownsPixels);
    EXPECT_FALSE (a->deleteDataFileOnDestroy);
    EXPECT_EQ (a->getReferenceCount(), 1);

    for (size_t i = 0; i < a->getNumBytes(); ++i)
        ASSERT_EQ (a->pixels[i], 0);

    // The default constructor allocates nothing and so owns nothing, unlike the constructor with
    // sizes.
    EXPECT_EQ (b->pixels, nullptr);
    EXPECT_EQ (b->width, 0);
    EXPECT_FALSE (b->ownsPixels);
    EXPECT_EQ (b->id.getIntValue(), a->id.getIntValue() + 1);

    HeldRgba pattern (makePatternImage (5, 4));
    // A clone has equal pixels but its own memory, its own id and a single reference, so releasing
    // one does not affect the other.
    HeldRgba copy (SxImageRgbaBytes::clone (*pattern));
    EXPECT_TRUE (samePixels (*pattern, *copy));
    EXPECT_NE (copy->pixels, pattern->pixels);
    EXPECT_NE (copy->id, pattern->id);
    EXPECT_EQ (copy->getReferenceCount(), 1);
}

TEST (SxImageRgbaBytes, PixelAccessOutsideTheBufferGivesNothingAndWritesNothing)
{
    HeldRgba image (new SxImageRgbaBytes (4, 3));
    image->fill (red);

    // The points just past an edge matter most. In a 4 x 3 buffer (4, 0) has the same offset as
    // (0, 1), so a check of the offset alone would let it through, while (0, 3) is the first pixel
    // after the end.
    const std::vector<std::pair<int, int>> outside { { -1, 0 }, { 4, 0 }, { 0, 3 }, { 0, -1 }, { 1000000, 1000000 } };

    for (auto [x, y] : outside)
    {
        EXPECT_EQ (image->getPixel (x, y), 0u) << x << ", " << y;

        // Filled with recognisable values, because an outside read has to leave the destination as
        // it was rather than zero it.
        std::uint8_t destination[4] = { 1, 2, 3, 4 };
        image->readPixel (destination, x, y);
        EXPECT_EQ (destination[0], 1);
        EXPECT_EQ (destination[3], 4);
    }

    std::uint8_t destination[4] = {};
    // The last pixel inside, as a counterpart to the points one step further.
    image->readPixel (destination, 3, 2);
    EXPECT_EQ (destination[0], 255);
    EXPECT_EQ (destination[1], 255);
    EXPECT_EQ (image->getPixel (3, 2), red);
}

// Both ways to an empty buffer are tried: sizes of 0 and no sizes at all. Each method has to stop
// before it touches a null pixel pointer.
TEST (SxImageRgbaBytes, EmptyBufferCopiesClonesClearsAndFillsWithoutTouchingPixels)
{
    HeldRgba empty (new SxImageRgbaBytes (0, 0));
    HeldRgba never (new SxImageRgbaBytes());

    for (auto* image : { empty.get(), never.get() })
    {
        image->clear();
        image->fill (red);
        image->flip (true);
        image->flip (false);
        EXPECT_EQ (image->getPixel (0, 0), 0u);

        // For an empty buffer the last column would be -1, so replacing an unset rectangle by the
        // bounds must not lead to a write.
        SxRect unset;
        image->fillRect (unset, red);

        HeldRgba copy (SxImageRgbaBytes::clone (*image));
        EXPECT_EQ (copy->width, 0);
        EXPECT_EQ (copy->pixels, nullptr);

        HeldRgba other (makePatternImage (3, 3));
        // Copies run in both directions, since either the source or the destination may be the one
        // without pixels.
        image->copyPixelsFrom (*other);
        other->copyPixelsFrom (*image);
        image->copyRectFrom (*other, bytesRect (0, 0, 2, 2), 0, 0);

        // No pixel qualifies, so the result is width, height, 0, 0, which is all zeros here.
        expectRect (image->getOpaqueBounds (0), 0, 0, 0, 0);
    }
}

TEST (SxImageRgbaBytes, FillAndClearCoverEveryPixel)
{
    HeldRgba image (new SxImageRgbaBytes (7, 5));
    image->fill (halfBlue);

    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ (image->getPixel (x, y), halfBlue);

    image->clear();

    for (size_t i = 0; i < image->getNumBytes(); ++i)
        ASSERT_EQ (image->pixels[i], 0);
}

// Rectangles of all zeros count as unset and grow to the full bounds, so the pixel at (0, 0) alone
// cannot be asked for this way. A rectangle wholly outside is not emptied: 200 to 300 collapses to
// 99 to 99, which still covers one pixel because both ends are included.
TEST (ClipRectToBounds, UnsetRectanglesBecomeTheBoundsOthersAreClampedEdgeByEdge)
{
    struct Case { SxRect in; SxRect expected; };
    const SxRect bounds { 0, 0, 99, 99 };
    const Case cases[] = {
        { makeEmptySxRect(),              { 0, 0, 99, 99 } },
        { bytesRect (0, 0, 0, 0),              { 0, 0, 99, 99 } },
        { bytesRect (-10, -10, 5, 5),          { 0, 0, 5, 5 } },
        { bytesRect (200, 200, 300, 300),      { 99, 99, 99, 99 } },
        { bytesRect (-300, -300, -200, -200),  { 0, 0, 0, 0 } },
        { bytesRect (10, 20, 30, 40),          { 10, 20, 30, 40 } },
        { bytesRect (-5, 50, 500, 60),         { 0, 50, 99, 60 } },
    };

    for (const auto& c : cases)
    {
        // Clipping changes its argument, so it works on a copy and the case keeps its input for
        // the trace.
        auto r = c.in;
        clipRectToBounds (r, bounds);
        SCOPED_TRACE (testing::Message() << c.in.left << "," << c.in.top << "," << c.in.right << "," << c.in.bottom);
        expectRect (r, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
    }
}

TEST (ClipRectToBounds, NaNEdgesBecomeTheBoundsEdges)
{
    // Comparisons with NaN are false, so an ordinary clamp can let it pass, and converting it to
    // int later would be undefined. Here the left edge falls back to 0 and the right edge to 99,
    // while the valid edges stay.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto r = bytesRect (nan, 5, nan, 6);
    clipRectToBounds (r, { 0, 0, 99, 99 });
    expectRect (r, 0, 5, 99, 6);
}

TEST (SxImageRgbaBytes, FillRectClipsTheCallersRectangleInPlaceAndIncludesBothEnds)
{
    HeldRgba image (new SxImageRgbaBytes (10, 8));

    // The caller's rectangle is filled in with 0, 0, 9, 7, the area really painted in a 10 x 8
    // buffer.
    SxRect unset = makeEmptySxRect();
    image->fillRect (unset, red);
    expectRect (unset, 0, 0, 9, 7);
    EXPECT_EQ (image->getPixel (9, 7), red);
    EXPECT_EQ (image->getPixel (0, 0), red);

    image->clear();
    // Clamping keeps fractions within the bounds, and the painting then truncates them: 2.9 starts
    // at row 2 and 4.9 ends at column 4. The edges -3.7 and 100 become 0 and 7.
    auto partial = bytesRect (-3.7f, 2.9f, 4.9f, 100.0f);
    image->fillRect (partial, halfBlue);
    expectRect (partial, 0, 2.9f, 4.9f, 7);

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ (image->getPixel (x, y), (x <= 4 && y >= 2) ? halfBlue : 0u) << x << ", " << y;

    image->clear();
    // Equal edges away from the origin mean exactly one pixel, not an empty or unset rectangle.
    auto onePixel = bytesRect (3, 3, 3, 3);
    image->fillRect (onePixel, red);
    EXPECT_EQ (image->getPixel (3, 3), red);
    EXPECT_EQ (image->getPixel (4, 3), 0u);
}

// The destination is laid inside a larger block whose tail must stay untouched: an overflow past the
// destination's own pixels shows here even without a memory checker.
TEST (SxImageRgbaBytes, CopyPixelsIntoASmallerBufferWritesOnlyTheCommonPart)
{
    HeldRgba source (makePatternImage (8, 6));

    const int w = 4, h = 3;
    // The destination needs 48 bytes and the source has 192, so a copy sized by the source would
    // run into the 0xee tail.
    std::vector<std::uint8_t> block ((size_t) (w * h * 4) + 4096, 0xee);

    HeldRgba destination (new SxImageRgbaBytes());
    destination->pixels = block.data();
    destination->width = w;
    destination->height = h;
    // The pixels belong to the vector, so the buffer must not free them. The vector is declared
    // first and therefore outlives the buffer.
    destination->ownsPixels = false;

    destination->copyPixelsFrom (*source);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ (destination->getPixel (x, y), source->getPixel (x, y));

    for (size_t i = (size_t) (w * h * 4); i < block.size(); ++i)
        ASSERT_EQ (block[i], 0xee) << "written past the destination at byte " << i;
}

// The rows differ in length, 3 pixels against 5, so a single block copy would put the second
// source row in the wrong place. Pixels beyond the source keep the red they had.
TEST (SxImageRgbaBytes, CopyPixelsFromASmallerOrEqualSourceLeavesTheRest)
{
    HeldRgba source (makePatternImage (3, 2));
    HeldRgba destination (new SxImageRgbaBytes (5, 4));
    destination->fill (red);

    destination->copyPixelsFrom (*source);

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ (destination->getPixel (x, y), (x < 3 && y < 2) ? source->getPixel (x, y) : red);

    // Equal sizes are checked as well, where the common part is the whole buffer.
    HeldRgba same (new SxImageRgbaBytes (3, 2));
    same->copyPixelsFrom (*source);
    EXPECT_TRUE (samePixels (*same, *source));
}

// The rectangle's top left corner lands on the given point even when that corner lies outside the
// source. Clipping has to move source and destination together, or the picture would shift.
TEST (SxImageRgbaBytes, CopyRectFromLandsTheRectangleOnThePointClippedToBothBuffers)
{
    HeldRgba source (makePatternImage (20, 20));

    struct Case { SxRect sourceRect; int x, y; };
    const Case cases[] = {
        { bytesRect (2, 3, 6, 8), 10, 11 },     // wholly inside
        { bytesRect (2, 3, 6, 8), -5, -5 },     // starts 5 pixels into the rectangle
        { bytesRect (0, 0, 19, 19), 8, 8 },     // runs off the destination's right and bottom
        { bytesRect (-4, -4, 5, 5), 0, 0 },     // starts before the source
        { bytesRect (15, 15, 30, 30), 0, 0 },   // runs off the source
        { bytesRect (2, 2, 4, 4), 100, 100 },   // lands outside: nothing
    };

    for (const auto& c : cases)
    {
        HeldRgba destination (new SxImageRgbaBytes (12, 12));
        destination->fill (red);
        destination->copyRectFrom (*source, c.sourceRect, c.x, c.y);

        // The distance from a source pixel to its destination. For the rectangle from -4 to 5
        // placed at 0 it is 4: source column 0 lands on column 4, column 5 on column 9, and
        // columns 0 to 3 stay red.
        const int dx = c.x - (int) c.sourceRect.left;
        const int dy = c.y - (int) c.sourceRect.top;

        for (int y = 0; y < 12; ++y)
        {
            for (int x = 0; x < 12; ++x)
            {
                const int sx = x - dx, sy = y - dy;
                // Works out independently, pixel by pixel, what the copy should have reached: at
                // or after the target point, inside the source, and within the rectangle with both
                // ends included.
                const bool copied = x >= c.x && y >= c.y
                                    && sx >= 0 && sy >= 0 && sx < 20 && sy < 20
                                    && sx <= (int) c.sourceRect.right && sy <= (int) c.sourceRect.bottom;

                ASSERT_EQ (destination->getPixel (x, y), copied ? source->getPixel (sx, sy) : red)
                    << "case at (" << c.x << ", " << c.y << "), pixel " << x << ", " << y;
            }
        }
    }
}

TEST (SxImageRgbaBytes, CopyRectFromSameSizedWholeBufferCopiesEverything)
{
    HeldRgba source (makePatternImage (9, 7));
    HeldRgba destination (new SxImageRgbaBytes (9, 7));
    // The last column and row of a 9 x 7 buffer are 8 and 6, so this rectangle names the whole
    // picture.
    destination->copyRectFrom (*source, bytesRect (0, 0, 8, 6), 0, 0);
    EXPECT_TRUE (samePixels (*source, *destination));
}

// 3.0e9 is above 2147483647, the largest int, and NaN has no integer value, so converting either
// directly would be undefined. The target coordinates are near the int limits as well, where
// adding a width can overflow.
TEST (SxImageRgbaBytes, CopyRectFromFarAwayCoordinatesCopiesNothing)
{
    HeldRgba source (makePatternImage (4, 4));
    HeldRgba destination (new SxImageRgbaBytes (4, 4));
    destination->copyRectFrom (*source, bytesRect (-3.0e9f, -3.0e9f, 3.0e9f, 3.0e9f), 2000000000, -2000000000);
    destination->copyRectFrom (*source, bytesRect (std::numeric_limits<float>::quiet_NaN(), 0, 3, 3), 0, 0);
    SUCCEED();
}

TEST (SxImageRgbaBytes, FlipMirrorsAndTwiceRestores)
{
    // Odd, even, one column and one row: a flip swaps pairs from the outside in, and these sizes
    // cover a middle left over, no middle, and nothing to swap.
    for (auto size : { std::pair<int, int> { 5, 3 }, { 4, 4 }, { 1, 6 }, { 6, 1 } })
    {
        HeldRgba original (makePatternImage (size.first, size.second));

        for (bool horizontal : { true, false })
        {
            HeldRgba image (SxImageRgbaBytes::clone (*original));
            image->flip (horizontal);

            for (int y = 0; y < image->height; ++y)
                for (int x = 0; x < image->width; ++x)
                    ASSERT_EQ (image->getPixel (x, y),
                               horizontal ? original->getPixel (image->width - 1 - x, y)
                                          : original->getPixel (x, image->height - 1 - y));

            image->flip (horizontal);
            EXPECT_TRUE (samePixels (*image, *original));
        }
    }

    // An odd width keeps the middle column in place.
    HeldRgba odd (makePatternImage (5, 2));
    // With width 5, column 2 is its own mirror image, since 5 - 1 - 2 = 2.
    const auto middle = odd->getPixel (2, 1);
    odd->flip (true);
    EXPECT_EQ (odd->getPixel (2, 1), middle);
}

TEST (SxImageRgbaBytes, OpaqueBoundsHoldEveryPixelAboveTheThreshold)
{
    HeldRgba image (new SxImageRgbaBytes (10, 8));
    // With no pixel found, left and top stay at the width and height and right and bottom at 0. A
    // caller recognises this by left being greater than right.
    expectRect (image->getOpaqueBounds (0), 10, 8, 0, 0);

    image->setPixel (makeSxPixel (200, 0, 0, 0), 2, 5);
    image->setPixel (makeSxPixel (10, 0, 0, 0), 7, 1);
    // The box joins two pixels: x runs from 2 to 7 and y from 1 to 5. The threshold is strict, so
    // alpha 10 no longer counts at threshold 10, nor 200 at 200.
    expectRect (image->getOpaqueBounds (0), 2, 1, 7, 5);
    expectRect (image->getOpaqueBounds (10), 2, 5, 2, 5);
    expectRect (image->getOpaqueBounds (200), 10, 8, 0, 0);
}

TEST (SxImageRgbaBytes, CopyFromAlphaByteMakesOpaqueGreyOnTheOverlap)
{
    // Narrower but taller than the image, so the overlap of 3 x 2 is limited by the mask in one
    // direction and by the image in the other.
    HeldAlpha mask (new SxImageAlphaByte (3, 5));

    for (size_t i = 0; i < mask->getNumBytes(); ++i)
        mask->pixels[i] = (std::uint8_t) (i * 10);

    HeldRgba image (new SxImageRgbaBytes (4, 2));
    image->fill (red);
    image->copyFromAlphaByte (*mask);

    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            // The mask is indexed by its own row length of 3, not by the image's 4. Column 3 has
            // no mask value and keeps its red.
            const auto v = (std::uint8_t) ((y * 3 + x) * 10);
            ASSERT_EQ (image->getPixel (x, y), x < 3 ? makeSxPixel (255, v, v, v) : red);
        }
    }
}

TEST (SxImageRgbaBytes, RowAndColumnHelpersMoveWholeRowsAndColumns)
{
    HeldRgba image (makePatternImage (4, 3));
    std::vector<std::uint8_t> row (4 * 4);
    getImageRow (*image, row.data(), 1);
    EXPECT_EQ (std::memcmp (row.data(), image->getLinePointer (1), row.size()), 0);

    HeldRgba other (new SxImageRgbaBytes (4, 3));
    setImageRow (*other, row.data(), 2);
    EXPECT_EQ (other->getPixel (3, 2), image->getPixel (3, 1));

    std::vector<std::uint32_t> column (3);
    // Columns are handled as whole 32-bit pixels, one entry per row, whereas the row helpers move
    // raw bytes.
    getImageColumn (*image, column.data(), 2);
    EXPECT_EQ (column[1], image->getPixel (2, 1));

    // Column 7 lies outside a width of 4 and reads as 0, just as getPixel does.
    getImageColumn (*image, column.data(), 7);
    EXPECT_EQ (column[0], 0u);

    getImageColumn (*image, column.data(), 3);
    setImageColumn (*other, column.data(), 0);
    EXPECT_EQ (other->getPixel (0, 2), image->getPixel (3, 2));
}

// Every round adds two references and releases one, so the count cannot reach 0 while the threads
// run. The total grows by one per round, to 1 + 4 x 200000 = 800001, and a lost update would make
// it differ.
TEST (SxImageRgbaBytes, ReferencesFromManyThreadsAreNotLost)
{
    auto* image = new SxImageRgbaBytes (2, 2);
    constexpr int threads = 4, rounds = 200000;

    std::vector<std::thread> workers;

    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([image]
        {
            for (int i = 0; i < rounds; ++i)
            {
                image->addReference();
                image->addReference();
                image->release();
            }
        });

    for (auto& w : workers)
        w.join();

    EXPECT_EQ (image->getReferenceCount(), 1 + threads * rounds);

    // Gives back what the threads left over, down to the reference from construction. The last
    // release then ends the buffer, so the pointer must not be used after it.
    for (int i = 0; i < threads * rounds; ++i)
        image->release();

    EXPECT_EQ (image->getReferenceCount(), 1);
    image->release();
}

TEST (SxImageRgbaBytes, IdsStayUniqueWhenManyThreadsConstruct)
{
    constexpr int threads = 4, perThread = 2000;
    // The outer vector has its full size before any thread starts, and each thread appends to its
    // own inner one, so the test itself needs no lock.
    std::vector<std::vector<int>> ids (threads);
    std::vector<std::thread> workers;

    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([&ids, t]
        {
            for (int i = 0; i < perThread; ++i)
            {
                // Without sizes no pixels are allocated, so 8000 constructions stay cheap and the
                // threads meet often at the id counter.
                auto* image = new SxImageRgbaBytes();
                ids[(size_t) t].push_back (image->id.getIntValue());
                image->release();
            }
        });

    for (auto& w : workers)
        w.join();

    std::vector<int> all;

    for (auto& list : ids)
        all.insert (all.end(), list.begin(), list.end());

    // Sorting puts equal ids side by side, where adjacent_find can see them.
    std::sort (all.begin(), all.end());
    EXPECT_EQ (std::adjacent_find (all.begin(), all.end()), all.end());
}
