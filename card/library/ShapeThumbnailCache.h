#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/*
    Thumbnails of the library's shapes, kept on disk between runs. A thumbnail is a 200 x 200 picture with
    alpha: the shape centred in (6, 6, 188, 188), scaled to fit. Its file in the cache folder is named by the
    MD5 of the item path ("folder/item.png", UTF-8) and the MD5 of the item's stored bytes, so an edited
    archive item gets a new file and a stale one is never read. Any thread: no component, no shared state.
*/

/** The side of a thumbnail, in pixels. */
constexpr int shapeThumbnailSize = 200;

/** The product's own folder in the application-support folder ("Glintwood"); the cache lives in its
    "ThumbnailCache/Shapes-v1".
*/
juce::File getShapeThumbnailCacheFolder();

/** The thumbnail of one shape of the content archive, read from the cache or drawn and written there.
    Null when the item has no bytes or does not decode. A cache file of any size but 200 x 200, or one that
    cannot be read, is never decoded and is replaced. A write that fails leaves no file behind and still
    returns the drawn thumbnail.
*/
juce::Image makeShapeThumbnail (const juce::String& folder, const juce::String& itemName);

/** The cache file's name for an item path and its stored bytes: 69 characters. */
juce::String getShapeThumbnailFileName (const juce::String& itemPath, const juce::MemoryBlock& itemBytes);

/** The shape drawn into a new 200 x 200 transparent thumbnail. */
juce::Image drawShapeThumbnail (const juce::Image& shape);

/** The width and height a PNG file's header names, or nothing for a file that is not a PNG. */
bool readPngSize (const juce::File& file, int& width, int& height);

/** Counts the archive items decoded by makeShapeThumbnail (for tests of the cache hits). */
int getShapeThumbnailDecodeCount() noexcept;
