/*
 * Pins down a picture cache looked up by string key: what it refuses to store, which entry wins
 * when a key is added twice, when it gives up its reference and how unused entries expire. The
 * cache is static and outlives a test, so the fixture empties it and resets the timeout
 * afterwards.
 */
#include "framework/juce-additions/KeyedImageCache.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image makeImage (juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        image.clear (image.getBounds(), colour);
        return image;
    }

    struct KeyedImageCacheTest : public ::testing::Test
    {
        void TearDown() override
        {
            KeyedImageCache::clear();
            // The expiry test shortens the timeout to 50 ms, which would otherwise carry over into
            // later tests.
            KeyedImageCache::setCacheTimeout (5000);
        }
    };
}

TEST_F (KeyedImageCacheTest, NullPicturesAndEmptyKeysAreNotStored)
{
    KeyedImageCache::add ("nothing", juce::Image());
    EXPECT_TRUE (KeyedImageCache::get ("nothing").isNull());

    KeyedImageCache::add ({}, makeImage (juce::Colours::red));
    EXPECT_TRUE (KeyedImageCache::get ({}).isNull());
    EXPECT_TRUE (KeyedImageCache::get ("absent").isNull());
}

TEST_F (KeyedImageCacheTest, GetReturnsTheNewestEntryAndRemoveDropsEveryEntryOfTheKey)
{
    const auto first = makeImage (juce::Colours::red);
    const auto second = makeImage (juce::Colours::blue);
    const auto other = makeImage (juce::Colours::green);

    KeyedImageCache::add ("chip", first);
    KeyedImageCache::add ("other", other);
    KeyedImageCache::add ("chip", second);

    // Image equality compares the shared pixel data, not the colours, so this proves that the very
    // same picture came back.
    EXPECT_EQ (KeyedImageCache::get ("chip"), second);
    EXPECT_EQ (KeyedImageCache::get ("other"), other);

    KeyedImageCache::remove ("chip");
    EXPECT_TRUE (KeyedImageCache::get ("chip").isNull());
    EXPECT_EQ (KeyedImageCache::get ("other"), other);
}

TEST_F (KeyedImageCacheTest, RemovedPictureIsFreedWhenNobodyElseHoldsIt)
{
    juce::Image image = makeImage (juce::Colours::red);
    KeyedImageCache::add ("chip", image);
    // One reference is the local variable, the other is the cache's.
    EXPECT_EQ (image.getReferenceCount(), 2);

    KeyedImageCache::remove ("chip");
    EXPECT_EQ (image.getReferenceCount(), 1);
}

TEST_F (KeyedImageCacheTest, EntriesOnlyTheCacheHoldsExpireAfterTheTimeout)
{
    // Far below the 2600 ms waited later, so a single pass of the 2 s timer already finds the
    // loose entry too old.
    KeyedImageCache::setCacheTimeout (50);

    auto held = makeImage (juce::Colours::red);
    KeyedImageCache::add ("held", held);
    KeyedImageCache::add ("loose", makeImage (juce::Colours::blue));

    // The purge runs on a message-thread timer (every 2 s). get() counts as a use, so nothing asks for the
    // entry while waiting.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (2600);

    EXPECT_TRUE (KeyedImageCache::get ("loose").isNull());
    EXPECT_EQ (KeyedImageCache::get ("held"), held) << "a picture someone holds stays";
}
