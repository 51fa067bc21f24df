/*
 * Checks how text and numbers from outside are taken in, first through the helper functions and
 * then through SxPropertySet and Layer, which receive the same kinds of input. Bytes that are not
 * strict UTF-8 fall back to Latin-1, and numbers out of range become infinity or zero. The later
 * tests follow such values through typed getters, a layer's opacity and a write and reread of the
 * binary stream.
 */
#include "core/layers/Layer.h"
#include "core/propertyset/OutsideText.h"
#include "core/propertyset/SxPropertySet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

TEST (OutsideText, Utf8IsCheckedStrictly)
{
    // Besides cut-off sequences, the rejected cases include a stray continuation byte (80), a
    // surrogate (ed a0 80 is U+D800) and a value past the last code point (f4 90 80 80 is
    // U+110000).
    const struct { const char* bytes; bool valid; } cases[] = {
        { "plain", true },             { "caf\xc3\xa9", true },         { "\xe2\x9c\xa8", true },
        { "\xf0\x9f\x8e\x84", true },  { "\xff.", false },              { "\xc3", false },
        { "\xe2\x9c", false },         { "\x80", false },               { "\xc0\xaf", false },   // overlong
        { "\xed\xa0\x80", false },     { "\xf4\x90\x80\x80", false },   { "\xe0\x80\x80", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isValidUtf8 (c.bytes, std::strlen (c.bytes)), c.valid) << c.bytes;
}

TEST (OutsideText, BytesThatAreNotUtf8AreReadAsLatin1)
{
    EXPECT_EQ (textFromOutsideBytes ("caf\xc3\xa9", 5), juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")));

    // Each byte is the character of the same number: nothing is lost and nothing read past the end.
    const auto text = textFromOutsideBytes ("k\xe0\xff.", 4);
    // As UTF-8, e0 would open a three-byte sequence and swallow what follows; a length of 4 shows
    // that each byte became one character.
    ASSERT_EQ (text.length(), 4);
    EXPECT_EQ ((int) text[1], 0xe0);
    EXPECT_EQ ((int) text[2], 0xff);
    EXPECT_EQ (text[3], '.');

    EXPECT_EQ (textFromOutsideBytes ("ab\0cd", 5), "ab");
    EXPECT_EQ (textFromOutsideBytes (nullptr, 0), "");
}

TEST (OutsideText, NumbersAreReadWithoutLocaleOrOverflow)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();

    // Digits and exponent have to be combined before the range is judged: 600 zeros and a 1 after
    // the point, times 10^601, is exactly 1. Leading zeros must not count as magnitude either, so
    // 500 of them before 42 still give 42.
    const struct { std::string text; double expected; } cases[] = {
        { "0.75", 0.75 },                { "  -2.5e3x", -2500.0 },       { "+.5", 0.5 },
        { "7.", 7.0 },                   { "1.23457e+06", 1234570.0 },   { "1e-05", 1.0e-5 },
        { "abc", 0.0 },                  { "", 0.0 },                    { "-", 0.0 },
        { "e5", 0.0 },                   { "3e", 3.0 },                  { "0,75", 0.0 },
        { "1e6666616661", inf },         { "-1e999", -inf },             { "1e-6666616661", 0.0 },
        { "INF", inf },                  { std::string (400, '9'), inf },
        { "0." + std::string (600, '0') + "1e601", 1.0 },
        { std::string (500, '0') + "42", 42.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseDoubleFromOutside (juce::String (c.text)), c.expected) << c.text.substr (0, 40);

    // NaN compares unequal even to itself, so it cannot go in the table.
    EXPECT_TRUE (std::isnan (parseDoubleFromOutside ("nan")));
}

TEST (OutsideText, StoredNumbersTooLargeForADoubleCountAsMissingWhereAFiniteValueIsNeeded)
{
    SxPropertySet set;
    set.setString ("huge", "1e6666616661");
    set.setString ("fine", "0.5");

    EXPECT_EQ (set.getDoubleValue ("huge"), std::numeric_limits<double>::infinity());
    EXPECT_EQ (set.getFiniteDoubleValue ("huge", 2.0), 2.0);
    EXPECT_EQ (set.getFiniteDoubleValue ("fine", 2.0), 0.5);
    EXPECT_EQ (set.getFiniteDoubleValue ("missing", 2.0), 2.0);

    // The infinite opacity must not reach the layer, which ends up at 1.
    set.setString ("layerOpacity", "1e6666616661");
    Layer layer;
    layer.loadFromPropertySet (set, nullptr);
    EXPECT_EQ (layer.opacity, 1.0f);
}

TEST (OutsideText, StreamTextThatIsNotUtf8IsKeptByteForByteAndWritesBackTheSame)
{
    // A little-endian count of 2, then key and value strings, each ended by a zero byte. The
    // stream length is sizeof - 1 because the compiler adds one more zero after the last written
    // one.
    const char bytes[] = "\x02\x00\x00\x00" "k\xe0\x00" "\xf0\x9f\x00" "img_data\x00" "\xff.\x00";
    SxPropertySet set;
    juce::MemoryInputStream input (bytes, sizeof (bytes) - 1, false);
    set.readFromStream (input);

    const auto key = textFromOutsideBytes ("k\xe0", 2);
    ASSERT_TRUE (set.containsKey (key));
    EXPECT_EQ (set.getValue (key), textFromOutsideBytes ("\xf0\x9f", 2));

    juce::MemoryOutputStream written;
    set.writeToStream (written);
    SxPropertySet again;
    juce::MemoryInputStream rereadInput (written.getData(), written.getDataSize(), false);
    again.readFromStream (rereadInput);
    EXPECT_TRUE (again.getAllProperties() == set.getAllProperties());
}
