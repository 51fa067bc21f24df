// Buffers to JUCE images and back.
#include "core/image/ImageRGBAPixelData.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxParallelRows.h"

#include <array>
#include <cstring>
#include <memory>
#include <random>

#include <gtest/gtest.h>

namespace
{
    // The buffer counts its references and starts with one, so the smart pointer gives that one
    // back through release() instead of calling delete, which would ignore other holders.
    struct BufferDeleter { void operator() (SxImageRgbaBytes* b) const { b->release(); } };
    using BufferPtr = std::unique_ptr<SxImageRgbaBytes, BufferDeleter>;

    BufferPtr makeBuffer (int w, int h)     { return BufferPtr (new SxImageRgbaBytes (w, h)); }

    // Takes ints so that tests can write plain numbers; the casts keep the low 8 bits, so values
    // must lie in 0 to 255. The order is alpha, red, green, blue, unlike the blue-first order of
    // juceBytes and setJuceBytes.
    void setArgb (SxImageRgbaBytes& b, int x, int y, int a, int r, int g, int bl)
    {
        b.setPixel (makeSxPixel ((std::uint8_t) a, (std::uint8_t) r, (std::uint8_t) g, (std::uint8_t) bl), x, y);
    }

    // The raw bytes of a JUCE ARGB pixel, in memory order blue, green, red, alpha.
    std::array<int, 4> juceBytes (const juce::Image& image, int x, int y)
    {
        // The bytes are copied out as ints, so the result outlives this mapping and a failed
        // comparison prints numbers rather than characters.
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
        const auto* p = bitmap.getPixelPointer (x, y);
        return { p[0], p[1], p[2], p[3] };
    }

    void setJuceBytes (juce::Image& image, int x, int y, std::array<int, 4> bgra)
    {
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
        auto* p = bitmap.getPixelPointer (x, y);
        for (int i = 0; i < 4; ++i)
            p[i] = (std::uint8_t) bgra[(std::size_t) i];
    }

    // Counts change notifications, so a test can tell a notified image from one whose pixels
    // changed.
    struct ChangeCounter : juce::ImagePixelData::Listener
    {
        void imageDataChanged (juce::ImagePixelData*) override      { ++changes; }
        void imageDataBeingDeleted (juce::ImagePixelData*) override {}
        int changes = 0;
    };
}

//==============================================================================
TEST (SxImageRgbaBytesBridge, JuceImageBecomesStraightBuffer)
{
    juce::Image argb (juce::Image::ARGB, 3, 1, true);
    setJuceBytes (argb, 0, 0, { 64, 64, 64, 128 });   // the example: becomes (128, 127, 127, 127)
    // At alpha 255 premultiplied and straight colours are equal, so just the byte order changes:
    // blue 30, green 20, red 10 becomes red 10, green 20, blue 30.
    setJuceBytes (argb, 1, 0, { 30, 20, 10, 255 });
    setJuceBytes (argb, 2, 0, { 5, 6, 7, 0 });        // alpha 0 gives nothing at all

    // Undoing the premultiplication of the first pixel gives 64 x 255 / 128 = 127.5, and the
    // expected 127 shows that the fraction is dropped. The third pixel has alpha 0, by which
    // nothing can be divided.
    SxImageRgbaBytes fromArgb (argb);
    ASSERT_EQ (fromArgb.width, 3);
    EXPECT_EQ (fromArgb.getPixel (0, 0), makeSxPixel (128, 127, 127, 127));
    EXPECT_EQ (fromArgb.getPixel (1, 0), makeSxPixel (255, 10, 20, 30));
    EXPECT_EQ (fromArgb.getPixel (2, 0), 0u);

    // An RGB image stores no alpha, so its pixels arrive with alpha 255.
    juce::Image rgb (juce::Image::RGB, 1, 1, true);
    rgb.setPixelAt (0, 0, juce::Colour ((juce::uint8) 10, (juce::uint8) 20, (juce::uint8) 30));
    EXPECT_EQ (SxImageRgbaBytes (rgb).getPixel (0, 0), makeSxPixel (255, 10, 20, 30));

    // The single channel is taken as a grey level, not as alpha: 77 goes to red, green and blue.
    juce::Image grey (juce::Image::SingleChannel, 1, 1, true);
    {
        // The inner scope ends the write mapping before the image is read by the conversion below.
        const juce::Image::BitmapData bitmap (grey, juce::Image::BitmapData::writeOnly);
        *bitmap.getPixelPointer (0, 0) = 77;
    }
    EXPECT_EQ (SxImageRgbaBytes (grey).getPixel (0, 0), makeSxPixel (255, 77, 77, 77));

    // The braces matter: with round brackets C++ would read this line as the declaration of a
    // function.
    SxImageRgbaBytes fromNull { juce::Image() };
    EXPECT_EQ (fromNull.width, 0);
}

// The two ways to a JUCE image premultiply differently: the same white pixel at alpha 128 gives
// 128 through createJuceImage and 127 through copyToJuceImage. Results of the two cannot be
// compared byte for byte.
TEST (SxImageRgbaBytesBridge, CopyTruncatesAndCopyToJuceImageRounds)
{
    auto buffer = makeBuffer (2, 1);
    setArgb (*buffer, 0, 0, 128, 255, 255, 255);
    // Colour under alpha 0 is lost on the way to JUCE, since each channel is multiplied by 0.
    setArgb (*buffer, 1, 0, 0, 200, 100, 50);

    const auto copy = buffer->createJuceImage();
    EXPECT_EQ (copy.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (juceBytes (copy, 0, 0), (std::array<int, 4> { 128, 128, 128, 128 }));  // trunc (255 x 128 / 255)
    EXPECT_EQ (juceBytes (copy, 1, 0), (std::array<int, 4> { 0, 0, 0, 0 }));

    juce::Image target (juce::Image::ARGB, 2, 1, true);
    SxRect whole;
    buffer->copyToJuceImage (target, whole, false);
    // 255 x 128 + 127 = 32767, and shifting right by 8 gives 127. The alpha byte is passed on
    // unchanged.
    EXPECT_EQ (juceBytes (target, 0, 0), (std::array<int, 4> { 127, 127, 127, 128 }));  // (255 x 128 + 127) >> 8

    // The copy does not follow later changes of the buffer.
    setArgb (*buffer, 0, 0, 255, 1, 2, 3);
    EXPECT_EQ (juceBytes (copy, 0, 0), (std::array<int, 4> { 128, 128, 128, 128 }));

    // Cloning converts the buffer again.
    juce::Image clone = copy.createCopy();
    // The clone shows the pixel set after the first copy was made, 255, 1, 2, 3 in blue-first
    // order. The image's pixel data therefore still refers to the buffer, even though its own
    // bytes stay as they were.
    EXPECT_EQ (juceBytes (clone, 0, 0), (std::array<int, 4> { 3, 2, 1, 255 }));
}

// A buffer with a width but no rows still has to give its reader a valid pointer, so one zeroed
// row of 5 x 4 = 20 bytes stands in.
TEST (SxImageRgbaBytesBridge, BufferWithoutRowsGetsOneRowBlock)
{
    SxImageRgbaBytes empty (5, 0);
    // Declared after the buffer it refers to, so it is destroyed first.
    juce::ImagePixelData::Ptr data (new ImageRGBAPixelData (empty));

    // BitmapData needs some image to be constructed; initialiseBitmapData then replaces its fields
    // with those of the buffer's pixel data.
    juce::Image other (juce::Image::ARGB, 1, 1, true);
    juce::Image::BitmapData bitmap (other, juce::Image::BitmapData::readOnly);
    data->initialiseBitmapData (bitmap, 0, 0, juce::Image::BitmapData::readOnly);

    ASSERT_NE (bitmap.data, nullptr);
    EXPECT_EQ (bitmap.size, 20u);
    EXPECT_EQ (bitmap.lineStride, 20);
    EXPECT_EQ (bitmap.pixelStride, 4);
    EXPECT_EQ (bitmap.pixelFormat, juce::Image::ARGB);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (bitmap.data[i], 0);  // the one row is there to be read
}

TEST (SxImageRgbaBytesBridge, CopyToJuceImageClipsToBothBufferAndImage)
{
    auto buffer = makeBuffer (10, 10);
    buffer->fill (makeSxPixel (255, 200, 100, 50));

    // A 4 x 4 window onto a larger image: writing past the window's width would land in the larger image.
    juce::Image big (juce::Image::ARGB, 10, 10, true);
    // The clipped image shares the memory of big, so reading big afterwards shows any byte written
    // outside the window.
    juce::Image window = big.getClippedImage ({ 0, 0, 4, 4 });

    SxRect rect { -5.0f, -5.0f, 100.0f, 100.0f };
    buffer->copyToJuceImage (window, rect, true);

    EXPECT_EQ (rect.left, 0.0f);
    EXPECT_EQ (rect.top, 0.0f);
    // The window ends at column 3, yet the rectangle comes back ending at 9: the limit of the
    // image restricts the writing without being reported to the caller.
    EXPECT_EQ (rect.right, 9.0f) << "the caller sees the rectangle clipped to the buffer";
    EXPECT_EQ (rect.bottom, 9.0f);

    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
        {
            const auto bytes = juceBytes (big, x, y);
            // Even at alpha 255 the formula can lose one: 200 x 255 + 127 = 51127, shifted right
            // by 8 gives 199, while 100 and 50 come out unchanged.
            if (x < 4 && y < 4)
                EXPECT_EQ (bytes, (std::array<int, 4> { 50, 100, 199, 255 })) << x << ", " << y;  // (c x 255 + 127) >> 8
            else
                EXPECT_EQ (bytes, (std::array<int, 4> { 0, 0, 0, 0 })) << "written outside the image at " << x << ", " << y;
        }
}

// Splitting the rows among bands must not change a single byte. The rectangle covers rows 5 to
// 231, which is 227 rows, so seven bands cannot all be equally high.
TEST (SxImageRgbaBytesBridge, CopyToJuceImageInBandsMatchesOneBand)
{
    // Random colours and alphas (0 and 255 among them), copied into a window of a larger image.
    auto buffer = makeBuffer (301, 233);
    // The fixed seed keeps the picture repeatable from run to run. Both copies read the same
    // buffer, so the exact colours do not matter.
    std::mt19937 random (17);
    for (int y = 0; y < buffer->height; ++y)
        for (int x = 0; x < buffer->width; ++x)
            setArgb (*buffer, x, y, (int) (random() % 3 == 0 ? (random() % 2) * 255 : random() % 256),
                     (int) (random() % 256), (int) (random() % 256), (int) (random() % 256));

    const auto copyWith = [&] (int bands)
    {
        // Lives until the lambda returns, so each copy runs under its own band count.
        const ScopedRowBandCount count (bands);
        juce::Image image (juce::Image::ARGB, 320, 240, true);
        SxRect rect { 3.0f, 5.0f, 290.0f, 231.0f };
        buffer->copyToJuceImage (image, rect, false);
        return image;
    };

    const auto one = copyWith (1);
    const auto many = copyWith (7);
    const juce::Image::BitmapData a (one, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (many, juce::Image::BitmapData::readOnly);

    // Whole rows are compared, including the pixels outside the rectangle, which must still be
    // clear in both images. Going row by row leaves out any padding between rows.
    for (int y = 0; y < one.getHeight(); ++y)
        ASSERT_EQ (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) one.getWidth() * 4), 0) << "row " << y;
}

TEST (SxImageRgbaBytesBridge, CopyToJuceImageWritesOnlyTheRectangle)
{
    auto buffer = makeBuffer (6, 6);
    buffer->fill (makeSxPixel (255, 9, 9, 9));
    juce::Image image (juce::Image::ARGB, 6, 6, true);

    // Columns 1 to 3 of row 2 are meant: 3.9 is cut to 3, and equal top and bottom still cover one
    // row.
    SxRect rect { 1.0f, 2.0f, 3.9f, 2.0f };  // right and bottom included, truncated
    SxImageRgbaBytes::copyToJuceImage (*buffer, image, rect, false);

    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            // Alpha alone tells written from untouched pixels, because the image started clear and
            // the fill is opaque.
            const bool inside = y == 2 && x >= 1 && x <= 3;
            EXPECT_EQ (juceBytes (image, x, y)[3], inside ? 255 : 0) << x << ", " << y;
        }
}

TEST (SxImageRgbaBytesBridge, NonArgbImageGetsNothingButIsNotified)
{
    auto buffer = makeBuffer (3, 3);
    buffer->fill (makeSxPixel (255, 200, 100, 50));

    juce::Image rgb (juce::Image::RGB, 3, 3, true);
    ChangeCounter counter;
    // The counter has to be removed again before the test ends: it is destroyed before the image,
    // whose pixel data calls its listeners when it is deleted.
    rgb.getPixelData()->listeners.add (&counter);

    SxRect whole;
    buffer->copyToJuceImage (rgb, whole, true);
    rgb.getPixelData()->listeners.remove (&counter);

    EXPECT_EQ (counter.changes, 1);
    // The image was cleared when created, and without an alpha channel black reads back as opaque.
    EXPECT_EQ (rgb.getPixelAt (1, 1), juce::Colour (0xff000000));
}

TEST (SxImageRgbaBytesBridge, InPlaceImageSharesTheBufferMemory)
{
    auto buffer = makeBuffer (4, 4);
    buffer->fill (makeSxPixel (128, 255, 255, 255));
    // Remembered before the conversion to prove that the bytes are rewritten where they lie, with
    // no new allocation.
    const auto* memory = buffer->pixels;

    // From here on the buffer no longer holds alpha-first straight pixels, so getPixel would mix
    // up its channels.
    juce::Image image = buffer->convertToJuceImageInPlace();
    ASSERT_EQ (image.getWidth(), 4);
    EXPECT_EQ (buffer->pixels, memory);

    // The buffer's own bytes are now JUCE's: premultiplied blue, green, red, alpha.
    EXPECT_EQ (buffer->pixels[0], 128);
    EXPECT_EQ (buffer->pixels[3], 128);

    {
        // The graphics context is destroyed at the end of this scope, so the drawing is finished
        // before the bytes are read.
        juce::Graphics g (image);
        g.setColour (juce::Colour ((juce::uint8) 10, (juce::uint8) 20, (juce::uint8) 30));
        g.fillRect (0, 0, 2, 1);
    }
    EXPECT_EQ (buffer->pixels[0], 30) << "drawing reaches the buffer";
    EXPECT_EQ (buffer->pixels[1], 20);
    EXPECT_EQ (buffer->pixels[2], 10);
    EXPECT_EQ (buffer->pixels[3], 255);

    // A clone is another view of the same memory.
    juce::Image::BitmapData cloneBits (juce::Image (image.getPixelData()->clone()), juce::Image::BitmapData::readOnly);
    // Unlike a clone of the image from createJuceImage, this one allocates nothing, and drawing
    // into either image changes both.
    EXPECT_EQ (cloneBits.data, buffer->pixels);

    auto other = makeBuffer (2, 2);
    juce::Image assigned;
    other->convertToJuceImageInPlace (assigned);
    EXPECT_EQ (assigned.getWidth(), 2);
}

TEST (SxImageRgbaBytesBridge, ExportViewsCopyOrBorrow)
{
    auto buffer = makeBuffer (3, 2);
    setArgb (*buffer, 1, 1, 77, 1, 2, 3);

    // A borrowed view points into the buffer and becomes invalid as soon as the buffer frees its
    // pixels.
    const auto borrowed = buffer->createCGImage (false);
    EXPECT_EQ (borrowed.pixels, buffer->pixels);
    EXPECT_FALSE (borrowed.ownsPixels());
    EXPECT_EQ (borrowed.rowBytes, 12u);

    const auto copied = buffer->createCGImage (true);
    ASSERT_TRUE (copied.ownsPixels());
    EXPECT_NE (copied.pixels, buffer->pixels);
    EXPECT_EQ (std::memcmp (copied.pixels, buffer->pixels, buffer->getNumBytes()), 0);
    // Pixel (1, 1) in a row of 3 starts at byte 16. Its first byte is the alpha, so the copy keeps
    // the buffer's order and is not premultiplied.
    EXPECT_EQ (copied.pixels[(1 * 3 + 1) * 4], 77) << "straight alpha, red, green, blue";

    const auto rep = buffer->createBitmapImageRep();
    EXPECT_TRUE (rep.ownsPixels());
    EXPECT_EQ (rep.width, 3);
    EXPECT_EQ (rep.height, 2);

    const auto image = buffer->createNSImage();
    EXPECT_EQ (image.getWidth(), 3);
    EXPECT_EQ (image.getHeight(), 2);
}

// Mask values turn into grey levels with alpha 255, not into transparency: 128 is 0x80 and gives
// 0xff808080.
TEST (SxImageRgbaBytesBridge, MaskBecomesOpaqueGreyImage)
{
    SxImageAlphaByte mask (3, 1);
    mask.pixels[0] = 0;
    mask.pixels[1] = 128;
    mask.pixels[2] = 255;

    const auto image = mask.createJuceImage();
    ASSERT_EQ (image.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xff000000));
    EXPECT_EQ (image.getPixelAt (1, 0), juce::Colour (0xff808080));
    EXPECT_EQ (image.getPixelAt (2, 0), juce::Colour (0xffffffff));
}
