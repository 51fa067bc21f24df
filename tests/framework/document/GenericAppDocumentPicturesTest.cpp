// The canvas's display copies of the picture and its overlays, their references, and calls from workers.
#include "framework/document/GenericAppDocument.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
    // Hands back a raw pointer that carries one reference, which the caller owns. Tests either
    // wrap it in a unique_ptr or, where the counts themselves are checked, give it back with
    // release().
    SxImageRgbaBytes* makeFilled (int w, int h, SxPixel value)
    {
        auto* picture = new SxImageRgbaBytes (w, h);
        picture->fill (value);
        return picture;
    }

    juce::Colour displayPixel (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y);
    }
}

TEST (GenericAppDocumentPictures, SameSizedPictureReusesTheDisplayImage)
{
    GenericAppDocument document (false);
    std::unique_ptr<SxImageRgbaBytes> first (makeFilled (6, 4, makeSxPixel (255, 200, 0, 0)));
    std::unique_ptr<SxImageRgbaBytes> second (makeFilled (6, 4, makeSxPixel (255, 0, 0, 200)));
    std::unique_ptr<SxImageRgbaBytes> larger (makeFilled (7, 4, makeSxPixel (255, 0, 200, 0)));

    document.setImage (first.get());
    ASSERT_TRUE (document.documentDisplayImage.isValid());
    EXPECT_EQ (document.documentDisplayImage.getFormat(), juce::Image::ARGB);
    // A juce::Image is a handle to shared pixel storage, so comparing the storage pointers tells a
    // reused display image from a newly made one. Comparing pixels could not show that.
    const auto* pixelData = document.documentDisplayImage.getPixelData();

    document.setImage (second.get());
    EXPECT_EQ (document.documentDisplayImage.getPixelData(), pixelData) << "written into the same display image";
    // (5, 3) is the last pixel of a 6 x 4 picture, so finding the new colour there shows that the
    // copy ran to the far corner.
    EXPECT_NEAR (displayPixel (document.documentDisplayImage, 5, 3).getBlue(), 200, 1);
    EXPECT_EQ (displayPixel (document.documentDisplayImage, 5, 3).getRed(), 0);
    EXPECT_EQ (document.documentImage, second.get());

    document.setImage (larger.get());
    EXPECT_NE (document.documentDisplayImage.getPixelData(), pixelData);
    EXPECT_EQ (document.documentDisplayImage.getWidth(), 7);

    // Passing null clears the picture pointer and the display copy together, so the canvas cannot
    // go on showing a picture it no longer refers to.
    document.setImage (nullptr);
    EXPECT_EQ (document.documentImage, nullptr);
    EXPECT_FALSE (document.documentDisplayImage.isValid());
}

TEST (GenericAppDocumentPictures, RegionUpdateWritesOnlyInsideTheClippedRegion)
{
    GenericAppDocument document (false);
    std::unique_ptr<SxImageRgbaBytes> picture (makeFilled (8, 6, makeSxPixel (255, 10, 10, 10)));
    document.setImage (picture.get());

    // The buffer changes everywhere; only the region (partly outside the picture) reaches the display.
    picture->fill (makeSxPixel (255, 250, 250, 250));
    // The edges are left, top, right, bottom and inclusive. Clipped to the 8 x 6 picture, the
    // region covers columns 5 to 7 and rows 0 to 1, which makes six pixels.
    document.updateImageRegion ({ 5.0f, -3.0f, 20.0f, 1.0f });

    for (int y = 0; y < 6; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            // No upper bound on x or lower bound on y is needed, since the loops stay within the
            // picture. Row 1 counts as inside because the bottom edge is inclusive.
            const bool inside = x >= 5 && y <= 1;
            EXPECT_NEAR (displayPixel (document.documentDisplayImage, x, y).getRed(), inside ? 250 : 10, 1) << x << ", " << y;
        }
    }

    // Without a picture it does nothing.
    GenericAppDocument empty (false);
    empty.updateImageRegion ({ 0.0f, 0.0f, 3.0f, 3.0f });
    EXPECT_FALSE (empty.documentDisplayImage.isValid());
}

TEST (GenericAppDocumentPictures, OverlaysHoldOneReferenceWhileKept)
{
    std::unique_ptr<SxImageRgbaBytes> picture (makeFilled (4, 4, makeSxPixel (255, 1, 2, 3)));
    // These four stay raw pointers because the test reads their counts after the document is gone.
    // The reference from creation belongs to the test and is dropped by the loop at the end.
    auto* alternate = makeFilled (4, 4, makeSxPixel (255, 9, 9, 9));
    auto* overlay = makeFilled (4, 4, makeSxPixel (128, 0, 255, 0));
    auto* otherOverlay = makeFilled (4, 4, makeSxPixel (255, 0, 0, 255));
    auto* mask = new SxImageAlphaByte (4, 4);

    {
        // The inner scope makes the document's destructor run while the buffers are still alive,
        // so the counts can be read afterwards.
        GenericAppDocument document (false);
        document.setImage (picture.get());

        document.setAlternateImage (alternate);
        document.setOverlayImage (overlay);
        document.setMaskedOverlayImage (mask);
        // One reference from creation plus one held by the document gives 2.
        EXPECT_EQ (alternate->getReferenceCount(), 2);
        EXPECT_EQ (overlay->getReferenceCount(), 2);
        EXPECT_EQ (mask->getReferenceCount(), 2);

        // The same picture again only refreshes its copy; a new one replaces it.
        overlay->fill (makeSxPixel (255, 0, 0, 0));
        // The overlay started at alpha 128. Reading 255 after this call shows that the display
        // copy was rewritten, while the count staying at 2 shows that no second reference was
        // taken for a buffer already held.
        document.setOverlayImage (overlay);
        EXPECT_EQ (overlay->getReferenceCount(), 2);
        EXPECT_EQ (document.overlayDisplayImage.getPixelAt (0, 0).getAlpha(), 255);

        document.setOverlayImage (otherOverlay);
        EXPECT_EQ (overlay->getReferenceCount(), 1);
        EXPECT_EQ (otherOverlay->getReferenceCount(), 2);

        // setImage and updateImageRegion drop the alternate picture.
        document.setImage (picture.get());
        EXPECT_EQ (alternate->getReferenceCount(), 1);
        EXPECT_FALSE (document.alternateDisplayImage.isValid());
        document.setAlternateImage (alternate);
        // Even a one-pixel update of the picture gives up the whole alternate picture, so its
        // count falls back to 1.
        document.updateImageRegion ({ 0.0f, 0.0f, 1.0f, 1.0f });
        EXPECT_EQ (alternate->getReferenceCount(), 1);

        // Clearing what is not set does nothing.
        document.setAlternateImage (nullptr);
        document.setOverlayImage (nullptr);
        EXPECT_EQ (otherOverlay->getReferenceCount(), 1);
        // Repeated on purpose: a second release here would take the count from 1 to 0 and delete a
        // buffer that the test still uses.
        document.setOverlayImage (nullptr);
        EXPECT_EQ (otherOverlay->getReferenceCount(), 1);

        document.setOverlayImage (otherOverlay);
        EXPECT_EQ (otherOverlay->getReferenceCount(), 2);
        // The document goes with the overlay and the mask still set.
    }

    EXPECT_EQ (otherOverlay->getReferenceCount(), 1) << "released by the destructor";
    EXPECT_EQ (mask->getReferenceCount(), 1);

    // The buffers have different types, so each is cast to the shared base to fit in one list.
    // Every count is 1 by now, so release() drops the last reference.
    for (SxSmartPtr* buffer : { (SxSmartPtr*) alternate, (SxSmartPtr*) overlay, (SxSmartPtr*) otherOverlay, (SxSmartPtr*) mask })
        buffer->release();
}

TEST (GenericAppDocumentPictures, MaskedOverlayTintsRedAtAlpha89)
{
    GenericAppDocument document (false);
    SxImageAlphaByte mask (5, 3);
    // With inclusive edges this covers columns 2 to 4 and rows 0 to 2. Pixel (3, 1) lies inside
    // and (0, 1) outside, which is what the two tint checks rely on.
    mask.fillRect ({ 2.0f, 0.0f, 4.0f, 2.0f }, 255);

    document.setMaskedOverlayImage (&mask);
    ASSERT_NE (document.maskTint, nullptr);
    EXPECT_EQ (document.maskTint->getPixel (3, 1), makeSxPixel (89, 255, 0, 0));
    EXPECT_EQ (document.maskTint->getPixel (0, 1), 0u);
    EXPECT_EQ (document.maskTintDisplayImage.getPixelAt (3, 1).getAlpha(), 89);

    // A mask of the same size reuses the tint, cleared first.
    const auto* tint = document.maskTint.get();
    SxImageAlphaByte other (5, 3);
    // An all-zero rectangle still covers the single pixel (0, 0), because its edges are inclusive.
    // The old area must come back as 0, so a tint drawn over the previous one would fail at (3,
    // 1).
    other.fillRect ({ 0.0f, 0.0f, 0.0f, 0.0f }, 255);
    document.setMaskedOverlayImage (&other);
    EXPECT_EQ (document.maskTint.get(), tint);
    EXPECT_EQ (document.maskTint->getPixel (3, 1), 0u);
    EXPECT_EQ (document.maskTint->getPixel (0, 0), makeSxPixel (89, 255, 0, 0));

    // Both masks live on the stack and are destroyed before the document, which was declared
    // first. The document has to give up its reference here, or its destructor would release an
    // object that no longer exists.
    document.setMaskedOverlayImage (nullptr);
    EXPECT_EQ (document.maskTint, nullptr);
    EXPECT_FALSE (document.maskTintDisplayImage.isValid());
    EXPECT_EQ (mask.getReferenceCount(), 1);
    EXPECT_EQ (other.getReferenceCount(), 1);
}

//==============================================================================
TEST (GenericAppDocumentPictures, WorkerSettingPicturesNeverBlocksAMessageThreadThatWaitsForIt)
{
    GenericAppDocument document (false);
    std::unique_ptr<SxImageRgbaBytes> picture (makeFilled (64, 64, makeSxPixel (255, 1, 2, 3)));

    struct Worker : public juce::Thread
    {
        Worker (GenericAppDocument& d, SxImageRgbaBytes& p) : juce::Thread ("canvas worker"), document (d), picture (p) {}

        void run() override
        {
            // The exit flag is read only between rounds. The thread can therefore end only if a
            // call waiting for the message lock returns once a stop is requested.
            while (! threadShouldExit())
            {
                document.setImage (&picture);
                document.updateImageRegion ({ 0.0f, 0.0f, 10.0f, 10.0f });
                calls.fetch_add (1);
            }
        }

        GenericAppDocument& document;
        SxImageRgbaBytes& picture;
        std::atomic<int> calls { 0 };
    } worker (document, *picture);

    // The message thread holds its own lock here and never dispatches: the worker waits for the lock
    // until it is asked to stop.
    ASSERT_TRUE (worker.startThread());
    // Gives the worker time to start and reach its wait for the lock before the stop is requested.
    juce::Thread::sleep (50);

    const auto started = juce::Time::getMillisecondCounter();
    // stopThread returns true only if the thread ended by itself within the timeout. The tighter
    // limit of 1000 ms below also rules out a worker that leaves only after a long wait.
    EXPECT_TRUE (worker.stopThread (5000));
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 1000u);
}

TEST (GenericAppDocumentPictures, WorkerCallsRunUnderTheMessageLock)
{
    GenericAppDocument document (false);
    std::unique_ptr<SxImageRgbaBytes> picture (makeFilled (16, 8, makeSxPixel (255, 40, 50, 60)));
    // Atomic because the worker writes it while the test's thread polls it.
    std::atomic<bool> done { false };

    struct Worker : public juce::Thread
    {
        Worker (GenericAppDocument& d, SxImageRgbaBytes& p, std::atomic<bool>& f)
            : juce::Thread ("canvas worker"), document (d), picture (p), finished (f) {}

        void run() override
        {
            document.setImage (&picture);
            // Set only after setImage has returned, so a true value means the lock was granted and
            // the picture is in place.
            finished = true;
        }

        GenericAppDocument& document;
        SxImageRgbaBytes& picture;
        std::atomic<bool>& finished;
    } worker (document, *picture, done);

    ASSERT_TRUE (worker.startThread());

    // The lock is granted while the message loop runs.
    for (int i = 0; i < 200 && ! done; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    // The loop above gives up after 200 rounds of 10 ms, about two seconds, so a lock that is
    // never granted fails here instead of hanging the test.
    EXPECT_TRUE (done);
    EXPECT_TRUE (worker.stopThread (1000));
    EXPECT_EQ (document.documentImage, picture.get());
    EXPECT_NEAR (document.documentDisplayImage.getPixelAt (15, 7).getGreen(), 50, 1);
}
