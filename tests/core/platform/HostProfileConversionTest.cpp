// A host's picture through its own RGB profile and back: colours change and return, alpha never changes.
#include "core/platform/ColourProfileConversion.h"
#include "tests/core/platform/PictureFixtureWriters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    std::vector<std::uint8_t> makeSwatches (int count)
    {
        std::vector<std::uint8_t> argb ((std::size_t) count * 4);
        for (int i = 0; i < count; ++i)
        {
            argb[(std::size_t) i * 4 + 0] = (std::uint8_t) (i * 37);         // alpha, all kinds
            // Mid tones: the darkest values lose more than a step to 8-bit rounding in a wide gamut.
            argb[(std::size_t) i * 4 + 1] = (std::uint8_t) (80 + i * 13);
            argb[(std::size_t) i * 4 + 2] = (std::uint8_t) (230 - i * 11);
            argb[(std::size_t) i * 4 + 3] = (std::uint8_t) (100 + (i * 71) % 130);
        }
        return argb;
    }
}

TEST (HostProfileConversion, ColoursGoThroughAnotherProfileAndComeBackWithTheirAlpha)
{
    const auto profile = makeWideGamutProfile();
    const auto original = makeSwatches (12);

    auto inHostColours = original;   // the copy starts as the picture
    ASSERT_TRUE (convertArgbWithProfile (profile, ProfileDirection::srgbToProfile, original.data(), inHostColours.data(), 4, 3));

    int largestChange = 0;
    for (std::size_t i = 0; i < original.size(); ++i)
    {
        if (i % 4 == 0)
            EXPECT_EQ (inHostColours[i], original[i]) << "alpha of pixel " << i / 4;
        else
            largestChange = std::max (largestChange, std::abs (inHostColours[i] - original[i]));
    }
    EXPECT_GT (largestChange, 10) << "other primaries change the colours";

    auto back = inHostColours;
    ASSERT_TRUE (convertArgbWithProfile (profile, ProfileDirection::profileToSrgb, inHostColours.data(), back.data(), 4, 3));

    for (std::size_t i = 0; i < original.size(); ++i)
        EXPECT_NEAR (back[i], original[i], i % 4 == 0 ? 0 : 2) << "byte " << i;
}

TEST (HostProfileConversion, AProfileThatCannotBeUsedChangesNothing)
{
    const auto original = makeSwatches (4);
    juce::MemoryBlock empty;
    juce::MemoryBlock garbage;
    garbage.setSize (160);
    garbage.fillWith ('x');     // past the header size check, yet no profile
    juce::MemoryBlock grey;
    {
        // A grey profile describes no RGB picture.
        const auto wide = makeWideGamutProfile();
        grey = wide;
        static_cast<char*> (grey.getData())[16] = 'G';
        static_cast<char*> (grey.getData())[17] = 'R';
        static_cast<char*> (grey.getData())[18] = 'A';
        static_cast<char*> (grey.getData())[19] = 'Y';
    }

    for (const juce::MemoryBlock* profile : { &empty, &garbage, &grey })
    {
        auto out = original;
        EXPECT_FALSE (convertArgbWithProfile (*profile, ProfileDirection::profileToSrgb, original.data(), out.data(), 2, 2));
        EXPECT_EQ (out, original);
    }

    auto out = original;
    EXPECT_FALSE (convertArgbWithProfile (makeWideGamutProfile(), ProfileDirection::profileToSrgb, original.data(), out.data(), 0, 2))
        << "no pixels";
}
