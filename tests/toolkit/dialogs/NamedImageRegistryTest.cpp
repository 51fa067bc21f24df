// The text editor's named images: names, order, and the embedded PNGs behind them.
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/dialogs/NamedImageRegistry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    struct Entry { const char* name; int width; int height; };

    const Entry expectedEntries[] = {
        { "align_center",          48,  42 },
        { "align_left",            48,  42 },
        { "align_right",           48,  42 },
        { "butn-text-color",       46,  52 },
        { "butn-textured-down",   118,  60 },
        { "butn-textured",        118,  60 },
        { "butn-top-down",        118,  54 },
        { "butn-top",             118,  54 },
        { "butn_calender",         58,  50 },
        { "butn_clear-text",       70,  48 },
        { "butn_keyboard",         66,  54 },
        { "FunStuff-close-over",   69,  71 },
        { "FunStuff-close",        69,  71 },
        { "funStuffrotate",       377, 430 },
        { "text-bar",             640,  88 },
        { "text-editor_bkgnd",    640, 960 },
        { "text-editor_panel",    640, 176 },
        { "tool_text",             38,  34 },
        { "tool_text_wrap",        38,  34 },
    };
}

TEST (NamedImageRegistry, NineteenEntriesInOrderWithTheirPngs)
{
    ASSERT_EQ (NamedImageRegistry::getNumImages(), 19);

    for (int i = 0; i < 19; ++i)
    {
        const auto& expected = expectedEntries[i];
        EXPECT_EQ (NamedImageRegistry::getName (i), expected.name) << i;

        const int size = NamedImageRegistry::getSize (i);
        const auto* data = static_cast<const char*> (NamedImageRegistry::getData (i));
        ASSERT_NE (data, nullptr) << expected.name;

        // The size is the embedded file's own length, and the bytes are a PNG of the table's size.
        int embeddedSize = -1;
        EXPECT_EQ (InterfacePictures::getData (NamedImageRegistry::getPictureName (expected.name), embeddedSize), data);
        EXPECT_EQ (size, embeddedSize) << expected.name;
        ASSERT_GT (size, 8);
        EXPECT_EQ (std::memcmp (data, "\x89PNG\r\n\x1a\n", 8), 0) << expected.name;

        const auto picture = juce::PNGImageFormat::loadFrom (data, (size_t) size);
        EXPECT_EQ (picture.getWidth(), expected.width) << expected.name;
        EXPECT_EQ (picture.getHeight(), expected.height) << expected.name;
    }
}

TEST (NamedImageRegistry, PictureNamesFollowTheGeneratorsRule)
{
    struct Case { const char* registered; const char* picture; };
    const Case cases[] = {
        { "FunStuff-close-over", "named_funstuff_close_over" },
        { "text-editor_bkgnd",   "named_text_editor_bkgnd" },
        { "funStuffrotate",      "named_funstuffrotate" },
        { "align_center",        "named_align_center" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NamedImageRegistry::getPictureName (c.registered), c.picture);
}

TEST (NamedImageRegistry, IndicesOutsideTheTableGiveNothing)
{
    for (int index : { -1, 19, 1000 })
    {
        EXPECT_TRUE (NamedImageRegistry::getName (index).isEmpty()) << index;
        EXPECT_EQ (NamedImageRegistry::getSize (index), 0) << index;
        EXPECT_EQ (NamedImageRegistry::getData (index), nullptr) << index;
    }
}
