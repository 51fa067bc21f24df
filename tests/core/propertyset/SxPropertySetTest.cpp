/*
 * Pins down the behaviour of SxPropertySet, an ordered table of text values with images and child
 * sets beside it. The tests cover typed access, the binary stream in plain and compressed form,
 * the XML form, and the ownership of images and child sets. Typically a set is built, turned into
 * bytes or an element and read into a second set, where describe compares the pairs and keyListOf
 * their order. Streams carry only the text values and merge into the target; XML also carries
 * images and replaces the target's values. Expected bytes and text are spelled out, so a change of
 * format shows even when writer and reader still agree.
 */
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/propertyset/SxPropertySet.h"
#include "tests/core/image/SxImageTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <zlib.h>

namespace
{
    std::vector<std::uint8_t> blockBytesOf (const juce::MemoryBlock& block)
    {
        const auto* p = static_cast<const std::uint8_t*> (block.getData());
        return { p, p + block.getSize() };
    }

    // A failed write is reported here, and the bytes written so far are still returned, so the
    // caller's comparison runs too.
    std::vector<std::uint8_t> plainStream (const SxPropertySet& set)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (set.writeToStream (out));
        return blockBytesOf (out.getMemoryBlock());
    }

    std::vector<std::uint8_t> compressedStream (const SxPropertySet& set)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (set.writeCompressedToStream (out));
        return blockBytesOf (out.getMemoryBlock());
    }

    // The false makes the stream read straight from the vector instead of copying it, which works
    // because the stream is gone before this call returns.
    void readInto (SxPropertySet& set, const std::vector<std::uint8_t>& bytes)
    {
        juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
        set.readFromStream (in);
    }

    // Puts the four magic bytes before a level-6 zlib stream of the given bytes. It takes raw
    // bytes and not a set, so its own result can be passed in again to build nested compression.
    std::vector<std::uint8_t> compressedOf (const std::vector<std::uint8_t>& plain)
    {
        std::vector<std::uint8_t> out { 0x43, 0x50, 0x52, 0x50 };
        const auto z = zlibCompress (plain.data(), plain.size(), 6);
        const auto zb = blockBytesOf (z);
        out.insert (out.end(), zb.begin(), zb.end());
        return out;
    }

    juce::StringArray keyListOf (SxPropertySet& set)           { return set.getAllProperties().getAllKeys(); }

    /** Every pair in order, readable in a failure message. */
    std::string describe (SxPropertySet& set)
    {
        juce::String text;
        const auto& values = set.getAllProperties();

        for (int i = 0; i < values.size(); ++i)
            text << "[" << values.getAllKeys()[i] << "]=[" << values.getAllValues()[i] << "] ";

        return text.toStdString();
    }

    // Pairs go through setString in the given order, so a repeated key keeps its first place and
    // takes the later value, and an empty key is dropped.
    SxPropertySet setOf (std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        SxPropertySet set;

        for (auto& p : pairs)
            set.setString (juce::String::fromUTF8 (p.first), juce::String::fromUTF8 (p.second));

        return set;
    }

    // The literal is split before the e because a hex escape takes every hex digit that follows
    // it: unsplit, \x9fe would be read as one escape, too large for a char.
    const char* const nonAscii = "Fr\xc3\xb6hliche Gr\xc3\xbc\xc3\x9f" "e \xe2\x9d\x84 \xf0\x9f\x8e\x84";
}

//==============================================================================
TEST (SxPropertySet, ValuesKeepFirstInsertionOrderAndCaseSensitiveKeys)
{
    SxPropertySet set;
    set.setString ("b", "1");
    set.setString ("a", "2");
    set.setString ("B", "3");
    // Writing b again replaces 1 by 4 but leaves b in front. B is a different key, and the empty
    // key below is not stored at all.
    set.setString ("b", "4");
    set.setString ("", "ignored");

    EXPECT_EQ (keyListOf (set), juce::StringArray ({ "b", "a", "B" }));
    EXPECT_EQ (set.getValue ("b"), "4");
    EXPECT_EQ (set.getValue ("B"), "3");
    EXPECT_EQ (set.getValue ("missing", "default"), "default");
}

TEST (SxPropertySet, TypedValuesAreWrittenAsText)
{
    SxPropertySet set;
    set.setInt ("i", -42);
    set.setBool ("t", true);
    set.setBool ("f", false);

    EXPECT_EQ (set.getValue ("i"), "-42");
    EXPECT_EQ (set.getValue ("t"), "1");
    EXPECT_EQ (set.getValue ("f"), "0");
}

TEST (SxPropertySet, FloatsAreSixSignificantDigitsWithAPoint)
{
    // The text follows printf's %g: decimal exponents from -4 to 5 are written out and others in
    // scientific form. So 0.0001 and 100000 stay plain, 0.00001 becomes 1e-05, and 1234567 is
    // rounded to six digits as 1.23457e+06.
    const std::pair<float, const char*> cases[] = {
        { 0.75f, "0.75" },        { 1.0f, "1" },             { 1234567.0f, "1.23457e+06" },
        { 0.00001f, "1e-05" },    { 0.1f, "0.1" },           { -0.5f, "-0.5" },
        { 100000.0f, "100000" },  { 1000000.0f, "1e+06" },   { 0.0001f, "0.0001" },
        { 0.0f, "0" },            { 3.14159265f, "3.14159" }, { 123456.7f, "123457" },
        { 1.0e-10f, "1e-10" },    { 2.5e20f, "2.5e+20" },
    };

    for (auto& [value, text] : cases)
    {
        SxPropertySet set;
        set.setFloat ("f", value);
        EXPECT_EQ (set.getValue ("f"), text) << value;
        // Rounding to six digits loses at most 5 parts in a million, so a relative tolerance of
        // 1e-5 is enough. For 0 the tolerance is 0 as well, and the value must come back exactly.
        EXPECT_NEAR (set.getDoubleValue ("f"), value, std::abs (value) * 1.0e-5);
    }
}

TEST (SxPropertySet, FloatTextIgnoresTheUsersNumericLocale)
{
    const char* commaLocales[] = { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8" };
    // Copied into a string because the buffer setlocale returns may be overwritten by the next
    // call.
    const std::string previous = std::setlocale (LC_NUMERIC, nullptr);
    const char* found = nullptr;

    // setlocale changes the locale of the whole process as soon as it succeeds and returns null
    // for a name that is not installed, so the loop stops at the first hit with that locale in
    // force.
    for (auto* name : commaLocales)
        if ((found = std::setlocale (LC_NUMERIC, name)) != nullptr)
            break;

    if (found == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    SxPropertySet set;
    set.setFloat ("f", 0.75f);
    set.setString ("g", "2.5");
    // Both conversions have to happen while the comma locale is active. The old locale is put back
    // before the checks, so later tests do not run under it.
    const auto text = set.getValue ("f");
    const auto read = set.getDoubleValue ("g");
    std::setlocale (LC_NUMERIC, previous.c_str());

    EXPECT_EQ (text, "0.75");
    EXPECT_DOUBLE_EQ (read, 2.5);
}

TEST (SxPropertySet, IntegersAndBoolsAreReadFromLeadingSignAndDigits)
{
    // Reading skips leading spaces, takes a sign and digits and stops at the first other
    // character: 12abc gives 12 and 3.9 gives 3. The table includes both ends of the int range.
    const std::pair<const char*, int> cases[] = {
        { "12", 12 }, { "-7", -7 }, { "+5", 5 }, { "  9", 9 }, { "12abc", 12 }, { "abc", 0 }, { "", 0 },
        { "3.9", 3 }, { "-2147483648", std::numeric_limits<int>::min() }, { "2147483647", 2147483647 },
    };

    for (auto& [text, expected] : cases)
    {
        SxPropertySet set;
        set.setString ("v", text);
        // The default of 99 is for missing keys: abc and the empty text are present and give 0.
        // The bool is true exactly where the number is not zero, so -7 counts as true.
        EXPECT_EQ (set.getIntValue ("v", 99), expected) << text;
        EXPECT_EQ (set.getBoolValue ("v", false), expected != 0) << text;
    }

    SxPropertySet set;
    set.setString ("empty", "");
    EXPECT_EQ (set.getIntValue ("missing", 99), 99);
    EXPECT_TRUE (set.getBoolValue ("missing", true));
    EXPECT_EQ (set.getIntValue ("empty", 99), 0);
    EXPECT_DOUBLE_EQ (set.getDoubleValue ("missing", 2.5), 2.5);
}

TEST (SxPropertySet, ColoursAreFourComponentValues)
{
    SxPropertySet set;
    // The arguments run alpha, red, green, blue, while the keys are stored in the order r, g, b,
    // a; the alpha 0x80 ends up as 128 in c.a.
    set.setColor ("c", makeSxPixel (0x80, 0x10, 0x20, 0xff));

    EXPECT_EQ (keyListOf (set), juce::StringArray ({ "c.r", "c.g", "c.b", "c.a" }));
    EXPECT_EQ (set.getValue ("c.r"), "16");
    EXPECT_EQ (set.getValue ("c.g"), "32");
    EXPECT_EQ (set.getValue ("c.b"), "255");
    EXPECT_EQ (set.getValue ("c.a"), "128");

    // With all four components present, the fallback must not show through, whatever its bits.
    for (SxPixel fallback : { 0u, 0xffffffffu, 0x12345678u })
        EXPECT_EQ (set.getColor ("c", fallback), makeSxPixel (0x80, 0x10, 0x20, 0xff));

    // A missing component is taken from the fallback on its own: green becomes 3, the other three
    // stay.
    set.removeValue ("c.g");
    EXPECT_EQ (set.getColor ("c", makeSxPixel (1, 2, 3, 4)), makeSxPixel (0x80, 0x10, 3, 0xff));

    // A component is cut to its low byte, not clamped to 255: 300 - 256 = 44.
    set.setInt ("c.r", 300);
    EXPECT_EQ (getSxPixelRed (set.getColor ("c", 0)), 44);

    EXPECT_EQ (set.getColor ("none", makeSxPixel (9, 8, 7, 6)), makeSxPixel (9, 8, 7, 6));
}

//==============================================================================
TEST (SxPropertySetStream, PlainStreamBytes)
{
    // An empty set is just its pair count, four zero bytes.
    EXPECT_EQ (plainStream (SxPropertySet()), (std::vector<std::uint8_t> { 0, 0, 0, 0 }));

    // The count comes first as four bytes, lowest first, then each key and value as text ended by
    // a zero byte. The empty value of b is therefore a lone zero, right after the one that ends
    // its key.
    const std::vector<std::uint8_t> expected { 0x02, 0x00, 0x00, 0x00, 0x61, 0x00, 0x31, 0x00, 0x62, 0x00, 0x00 };
    EXPECT_EQ (plainStream (setOf ({ { "a", "1" }, { "b", "" } })), expected);
}

TEST (SxPropertySetStream, CompressedStreamIsTheMagicThenAStandardZlibStreamOfThePlainBytes)
{
    auto set = setOf ({ { "a", "1" }, { "b", "" }, { "text", nonAscii } });
    const auto plain = plainStream (set);
    const auto compressed = compressedStream (set);

    // Guards the indexing of bytes 4 and 5 below.
    ASSERT_GT (compressed.size(), (size_t) 6);
    EXPECT_EQ (std::vector<std::uint8_t> (compressed.begin(), compressed.begin() + 4),
               (std::vector<std::uint8_t> { 0x43, 0x50, 0x52, 0x50 }));
    EXPECT_EQ (compressed[4], 0x78);
    EXPECT_EQ (compressed[5], 0x9c);  // zlib header: 32K window, level 6

    // Decoded by zlib itself, so the stream is complete (trailer included) when the writer returns.
    std::vector<std::uint8_t> inflated (plain.size() + 64);
    uLongf inflatedSize = (uLongf) inflated.size();
    ASSERT_EQ (uncompress (inflated.data(), &inflatedSize, compressed.data() + 4, (uLong) (compressed.size() - 4)), Z_OK);
    inflated.resize (inflatedSize);
    EXPECT_EQ (inflated, plain);

    // And the same as zlib's own level-6 output.
    std::vector<std::uint8_t> reference (compressBound ((uLong) plain.size()));
    uLongf referenceSize = (uLongf) reference.size();
    ASSERT_EQ (compress2 (reference.data(), &referenceSize, plain.data(), (uLong) plain.size(), 6), Z_OK);
    reference.resize (referenceSize);
    EXPECT_EQ (std::vector<std::uint8_t> (compressed.begin() + 4, compressed.end()), reference);
}

TEST (SxPropertySetStream, BothFormsReadBackWhatTheyWrote)
{
    // The non-ASCII text is used once as a value and once as a key, since both have to survive,
    // and both kinds of line break must come back unchanged.
    auto original = setOf ({ { "a", "1" }, { "empty", "" }, { "text", nonAscii }, { nonAscii, "key too" },
                             { "lines", "one\ntwo\r\nthree" } });

    for (bool compressed : { false, true })
    {
        SxPropertySet read;
        readInto (read, compressed ? compressedStream (original) : plainStream (original));
        EXPECT_EQ (describe (read), describe (original)) << "compressed " << compressed;
        EXPECT_EQ (keyListOf (read), keyListOf (original));
    }
}

TEST (SxPropertySetStream, ReadingAddsToTheValuesThatAreThere)
{
    SxPropertySet set;
    set.setString ("a", "1");
    set.setString ("b", "old");
    // The value of b is replaced where it stands, c goes to the end and a is untouched.
    // restoreFromXml, by contrast, drops the old values first.
    readInto (set, plainStream (setOf ({ { "b", "2" }, { "c", "3" } })));

    EXPECT_EQ (keyListOf (set), juce::StringArray ({ "a", "b", "c" }));
    EXPECT_EQ (set.getValue ("a"), "1");
    EXPECT_EQ (set.getValue ("b"), "2");
}

TEST (SxPropertySetStream, DamagedStreamsYieldThePairsThatAreThere)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<std::pair<const char*, const char*>> expected;
    };

    // Reading ends with the data even when the count promises more, and a count of 0xffffffff,
    // which is -1, reads nothing. A pair is stored only once the zero after its value has been
    // seen, so b with the unfinished value 22 is dropped. An empty key still uses up its value, x,
    // so that the next pair starts at a.
    const std::vector<Case> cases = {
        { "count says 5, two pairs", { 5, 0, 0, 0, 'a', 0, '1', 0, 'b', 0, '2', 0 }, { { "a", "1" }, { "b", "2" } } },
        { "empty key skipped", { 3, 0, 0, 0, 0, 'x', 0, 'a', 0, '1', 0, 'b', 0, '2', 0 }, { { "a", "1" }, { "b", "2" } } },
        { "repeated key: later wins, first place kept", { 3, 0, 0, 0, 'k', 0, '1', 0, 'm', 0, '2', 0, 'k', 0, '3', 0 },
          { { "k", "3" }, { "m", "2" } } },
        { "ends inside a value", { 2, 0, 0, 0, 'a', 0, '1', 0, 'b', 0, '2', '2' }, { { "a", "1" } } },
        { "ends after a key", { 2, 0, 0, 0, 'a', 0, '1', 0, 'b', 0 }, { { "a", "1" } } },
        { "a key cut short does not overwrite the value of the key it looks like",
          { 3, 0, 0, 0, 'a', 'b', 0, '1', 0, 'c', 0, '2', 0, 'a', 'b' }, { { "ab", "1" }, { "c", "2" } } },
        { "fewer than four bytes", { 1, 0 }, {} },
        { "nothing", {}, {} },
        { "negative count", { 0xff, 0xff, 0xff, 0xff, 'a', 0, '1', 0 }, {} },
        { "huge count, little data", { 0xff, 0xff, 0xff, 0x7f, 'a', 0, '1', 0 }, { { "a", "1" } } },
        { "magic with nothing after", { 0x43, 0x50, 0x52, 0x50 }, {} },
        { "magic then garbage", { 0x43, 0x50, 0x52, 0x50, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, {} },
        { "invalid UTF-8", { 1, 0, 0, 0, 0xff, 0xfe, 0, 0xc3, 0, }, { } },
    };

    for (const auto& c : cases)
    {
        SxPropertySet set;
        readInto (set, c.bytes);

        // Compared as a juce::String, because == on two const char pointers would compare
        // addresses.
        if (juce::String (c.what) == "invalid UTF-8")
        {
            EXPECT_EQ (set.getAllProperties().size(), 1) << c.what;  // stored as whatever the decoder made of it
            continue;
        }

        SxPropertySet expected;

        for (auto& p : c.expected)
            expected.setString (p.first, p.second);

        EXPECT_EQ (describe (set), describe (expected)) << c.what;
        EXPECT_EQ (keyListOf (set), keyListOf (expected)) << c.what;
    }
}

TEST (SxPropertySetStream, TruncatedCompressedStreamYieldsTheWholePairsThatWereDecompressed)
{
    SxPropertySet original;

    // The multiplier makes the values differ from pair to pair; the largest product, 1999 * 7919 =
    // 15830081, fits an int.
    for (int i = 0; i < 2000; ++i)
        original.setString ("key" + juce::String (i), juce::String (i * 7919) + " value text");

    const auto full = compressedStream (original);

    // The cuts leave the magic and one byte of the zlib header, then the header and two bytes
    // more, then a third and a half of the stream, and last everything but the final byte of the
    // checksum.
    for (size_t cut : { (size_t) 5, (size_t) 8, full.size() / 3, full.size() / 2, full.size() - 1 })
    {
        SxPropertySet read;
        readInto (read, std::vector<std::uint8_t> (full.begin(), full.begin() + (std::ptrdiff_t) cut));

        const auto& keys = read.getAllProperties().getAllKeys();
        // How many pairs survive a cut is not fixed, but they must be the first ones in their
        // original order, key0 at index 0 and so on.
        EXPECT_LE (keys.size(), 2000) << cut;

        // Only whole pairs: a pair cut by the end of the data is left out.
        for (int i = 0; i < keys.size(); ++i)
        {
            ASSERT_EQ (keys[i], "key" + juce::String (i)) << cut;
            ASSERT_EQ (read.getValue (keys[i]), original.getValue (keys[i])) << cut;
        }
    }
}

// The program writes one level of compression. A crafted file nesting the magic inside itself over and
// over must not drive the reader's recursion without bound.
TEST (SxPropertySetStream, NestedCompressionIsReadOnlyToASmallDepth)
{
    const auto plain = plainStream (setOf ({ { "inner", "pair" } }));

    // Each round compresses the previous result together with its magic, so two levels mean a
    // magic and a zlib stream that holds another magic and zlib stream.
    auto nested = [&plain] (int levels)
    {
        auto bytes = plain;

        for (int i = 0; i < levels; ++i)
            bytes = compressedOf (bytes);

        return bytes;
    };

    // Two levels are still read, one more than the writer produces.
    for (int levels : { 1, 2 })
    {
        SxPropertySet set;
        readInto (set, nested (levels));
        EXPECT_EQ (set.getValue ("inner"), "pair") << levels;
    }

    // Past the depth limit nothing at all is stored, and there is no error to handle. The limit
    // itself lies somewhere from 2 to 9 and is not fixed here.
    for (int levels : { 10, 200 })
    {
        SxPropertySet set;
        readInto (set, nested (levels));
        EXPECT_EQ (set.getAllProperties().size(), 0) << levels;
    }
}

TEST (SxPropertySetStream, ImagesAndChildSetsAreNotInTheStreams)
{
    HeldRgba image (makePatternImage (2, 2));
    SxPropertySet set;
    set.setString ("a", "1");
    set.addImage (image.get(), "p");
    set.addChildSet (setOf ({ { "child", "x" } }), "kid");

    // The count is 1: neither the image nor the child set adds a pair or is counted.
    const std::vector<std::uint8_t> expected { 1, 0, 0, 0, 'a', 0, '1', 0 };
    EXPECT_EQ (plainStream (set), expected);

    SxPropertySet read;
    readInto (read, compressedStream (set));
    EXPECT_EQ (read.getAllProperties().size(), 1);
    EXPECT_EQ (read.getNumImages(), 0);
    EXPECT_EQ (read.getNumChildSets(), 0);
}

//==============================================================================
TEST (SxPropertySetXml, InsideAValueItIsTheDeclarationASpaceAndOneLineOfElements)
{
    SxPropertySet outer;
    // The name passed to createXml leaves no trace in the text; the root is plist all the same.
    const auto xml = setOf ({ { "a", "1" }, { "b", "" } }).createXml ("anyName");
    outer.setValue ("nested", xml.get());

    EXPECT_EQ (outer.getValue ("nested"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
               "<plist><dict><key>a</key><string>1</string><key>b</key><string></string></dict></plist>");

    // A set without values gives a self-closing dict, whereas the empty value above is written as
    // an opening and a closing string tag.
    EXPECT_EQ (SxPropertySet().createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<plist><dict/></plist>");

    // A null element stores an empty value under the key, so the key exists afterwards.
    outer.setValue ("none", (const juce::XmlElement*) nullptr);
    EXPECT_TRUE (outer.containsKey ("none"));
    EXPECT_EQ (outer.getValue ("none"), "");
}

TEST (SxPropertySetXml, TextIsEscapedAsTheFrameworksWriterDoes)
{
    SxPropertySet outer;
    // The four markup characters become named entities, while ^, the backquote, the tab and é
    // (code point 233) become numbers. The apostrophe, line feed and carriage return go through
    // unescaped.
    const auto xml = setOf ({ { "k", "\"&<>^`\t@!#$%'()*+,-./:;=?[\\]_{|}~ \xc3\xa9\n\r" } }).createXml();
    outer.setValue ("x", xml.get());

    EXPECT_TRUE (outer.getValue ("x").contains (
        "<string>&quot;&amp;&lt;&gt;&#94;&#96;&#9;@!#$%'()*+,-./:;=?[\\]_{|}~ &#233;\n\r</string>"))
        << outer.getValue ("x");
}

TEST (SxPropertySetXml, ReadsBackWhatItWroteIncludingAwkwardText)
{
    // The values include padding that a reader might trim, markup that must not be taken for
    // elements, and text that already looks escaped: &amp; has to come back as five characters,
    // not as a lone ampersand.
    auto original = setOf ({ { "a", "1" }, { "empty", "" }, { "padded", "  a b  " }, { "text", nonAscii },
                             { "markup", "<b>&amp;</b> \"quoted\"" }, { "lines", "one\ntwo" }, { "tab", "a\tb" } });

    SxPropertySet outer;
    outer.setValue ("nested", original.createXml().get());

    // getXmlValue parses the stored text again, so the values pass through the writer, a text
    // value and the parser before restoreFromXml sees them.
    const auto element = outer.getXmlValue ("nested");
    ASSERT_NE (element, nullptr);

    SxPropertySet read;
    read.restoreFromXml (*element);
    EXPECT_EQ (describe (read), describe (original));
    EXPECT_EQ (keyListOf (read), keyListOf (original));
}

TEST (SxPropertySetXml, ReadingReplacesTheValuesAndToleratesOddTrees)
{
    // The lambda must return nothing, as ASSERT_NE leaves its function with a plain return. A text
    // that fails to parse is reported and the set stays as it was.
    auto readXml = [] (SxPropertySet& set, const char* text)
    {
        const auto element = juce::parseXML (juce::String::fromUTF8 (text));
        ASSERT_NE (element, nullptr) << text;
        set.restoreFromXml (*element);
    };

    SxPropertySet set;
    set.setString ("a", "1");
    readXml (set, "<plist><dict><key>b</key><string>2</string></dict></plist>");
    EXPECT_EQ (keyListOf (set), juce::StringArray ({ "b" }));

    // A root without a dict still clears the old values.
    readXml (set, "<plist/>");
    EXPECT_EQ (set.getAllProperties().size(), 0);

    // The second k replaces the value but keeps the first place, and last, which has no value
    // element after it, gets an empty value.
    readXml (set, "<plist><dict><key>k</key><string>1</string><key>m</key><string>2</string>"
                  "<key>k</key><string>3</string><key>last</key></dict></plist>");
    EXPECT_EQ (keyListOf (set), juce::StringArray ({ "k", "m", "last" }));
    EXPECT_EQ (set.getValue ("k"), "3");
    EXPECT_EQ (set.getValue ("last"), "");

    // Tags are not checked, nested text counts, whitespace between elements is passed over.
    readXml (set, "<root>\n  <anything>\n    <x>ke<i>y</i></x>\n    <y>val<b>ue</b></y>\n  </anything>\n</root>");
    // Inside the root's first child, elements are taken by position as key and value: ke and y
    // join to key, val and ue to value.
    EXPECT_EQ (keyListOf (set), juce::StringArray ({ "key" }));
    EXPECT_EQ (set.getValue ("key"), "value");

    // The XML reader stores every pair, even one with an empty key.
    readXml (set, "<plist><dict><key></key><string>v</string></dict></plist>");
    // setString and the stream reader would drop such a pair.
    EXPECT_EQ (set.getAllProperties().size(), 1);
}

TEST (SxPropertySetXml, ImagesAreWrittenCompressedAfterTheValuesAndRebuiltOnReading)
{
    HeldRgba image (makePatternImage (6, 4));
    HeldAlpha mask (new SxImageAlphaByte (3, 2));
    // One pixel gets a known value, to be looked up after the round trip.
    mask->pixels[4] = 200;

    SxPropertySet set;
    set.setString ("first", "value");
    set.addImage (image.get(), "p");
    set.addAlphaImage (mask.get(), "m");

    const auto xml = set.createXml();

    // createXml writes into a copy: the set itself is unchanged.
    EXPECT_EQ (keyListOf (set), juce::StringArray ({ "first" }));

    // Collects the key elements in document order, so the list shows both which keys are written
    // and where.
    juce::StringArray keys;

    for (auto* e : xml->getFirstChildElement()->getChildIterator())
        if (e->hasTagName ("key"))
            keys.add (e->getAllSubText());

    EXPECT_EQ (keys, juce::StringArray ({ "first", "propertyImageCount", "propertyImage0_data", "propertyPath0",
                                          "propertyAlphaImageCount", "propertyAlphaImage0_data", "propertyAlphaPath0" }));

    SxPropertySet written;
    written.restoreFromXml (*xml);

    EXPECT_EQ (written.getNumImages(), 1);
    ASSERT_NE (written.getImage (0), nullptr);
    EXPECT_TRUE (samePixels (*written.getImage (0), *image));
    // The set alone owns the rebuilt image, and getImage hands out the pointer without adding a
    // reference. A count of 2 here would mean that the buffer is never freed.
    EXPECT_EQ (written.getImage (0)->getReferenceCount(), 1);
    EXPECT_EQ (written.getImagePaths(), juce::StringArray ({ "p" }));

    ASSERT_EQ (written.getNumAlphaImages(), 1);
    EXPECT_EQ (written.getAlphaImage (0)->pixels[4], 200);
    EXPECT_EQ (written.getAlphaImagePaths(), juce::StringArray ({ "m" }));

    // The counts and the data values stay; the paths go.
    EXPECT_EQ (keyListOf (written), juce::StringArray ({ "first", "propertyImageCount", "propertyImage0_data",
                                                      "propertyAlphaImageCount", "propertyAlphaImage0_data" }));
}

TEST (SxPropertySetXml, ImagesThatCannotBeRebuiltAreLeftOutAndLyingCountsCostNothing)
{
    // Only entry 0 exists and its data is empty, so nothing can be rebuilt, however large the
    // count. A loop running to 2147483647 would hold this test up for long, and -4 must mean no
    // images.
    auto set = setOf ({ { "propertyImageCount", "2147483647" }, { "propertyImage0_data", "" },
                        { "propertyPath0", "a" }, { "propertyAlphaImageCount", "-4" } });

    SxPropertySet read;
    read.restoreFromXml (*set.createXml());
    EXPECT_EQ (read.getNumImages(), 0);
    EXPECT_EQ (read.getNumAlphaImages(), 0);
}

TEST (SxPropertySetXml, AnImageWhosePathIsAlreadyListedIsReleased)
{
    HeldRgba first (makePatternImage (2, 2));
    SxPropertySet source;
    source.addImage (first.get(), "same");

    const auto xml = source.createXml();

    SxPropertySet read;
    // The path is taken before the XML is read, so the rebuilt image finds no place in the list.
    read.addImage (first.get(), "same");
    read.restoreFromXml (*xml);

    // The list still holds the original buffer, and the rebuilt one was freed (the leak checker would say).
    EXPECT_EQ (read.getNumImages(), 1);
    // Comparing pointers, not pixels, tells the original buffer from an equal rebuilt one.
    EXPECT_EQ (read.getImage (0), first.get());
}

//==============================================================================
TEST (SxPropertySetLists, CopiesShareImagesByReferenceAndCopyChildSetsDeeply)
{
    // The image's reference count is followed through the scopes: 1 for the test, 2 with set, 3
    // with copy, 4 with assigned, then back to 2 and 1 as they go.
    HeldRgba image (makePatternImage (2, 2));
    HeldAlpha mask (new SxImageAlphaByte (1, 1));

    {
        SxPropertySet set;
        set.addImage (image.get(), "p");
        set.addImage (image.get(), "p");          // same path: nothing
        set.addAlphaImage (mask.get(), "m");
        set.addChildSet (setOf ({ { "x", "1" } }), "child");

        EXPECT_EQ (set.getNumImages(), 1);
        EXPECT_EQ (image->getReferenceCount(), 2);

        {
            SxPropertySet copy (set);
            EXPECT_EQ (image->getReferenceCount(), 3);
            EXPECT_EQ (mask->getReferenceCount(), 3);
            EXPECT_EQ (copy.getImage (0), image.get());
            EXPECT_EQ (copy.getChildSet ("child").getValue ("x"), "1");

            SxPropertySet assigned;
            HeldRgba other (makePatternImage (1, 1));
            assigned.addImage (other.get(), "o");
            EXPECT_EQ (other->getReferenceCount(), 2);

            // Assignment releases the images held before, so other falls back to the test's own
            // reference, and adds a reference to the source's image.
            assigned = set;
            EXPECT_EQ (other->getReferenceCount(), 1);
            EXPECT_EQ (image->getReferenceCount(), 4);
            EXPECT_EQ (assigned.getImagePaths(), juce::StringArray ({ "p" }));

            auto& itself = assigned;   // self-assignment, through a reference the compiler does not warn about
            // Assigning a set to itself must neither add nor drop a reference.
            assigned = itself;
            EXPECT_EQ (image->getReferenceCount(), 4);
        }

        EXPECT_EQ (image->getReferenceCount(), 2);
    }

    EXPECT_EQ (image->getReferenceCount(), 1);
    EXPECT_EQ (mask->getReferenceCount(), 1);
}

TEST (SxPropertySetLists, ChildSetsKeepTheFirstUnderANameAndLiveOnlyInMemory)
{
    SxPropertySet set;
    set.addChildSet (setOf ({ { "v", "first" } }), "n");
    set.addChildSet (setOf ({ { "v", "second" } }), "n");
    // The set is added as a copy of its present state, so the child named self contains n, which
    // the lookup below reaches through both levels. The second n was ignored, which leaves two
    // children.
    set.addChildSet (set, "self");

    EXPECT_EQ (set.getNumChildSets(), 2);
    EXPECT_EQ (set.getChildSet ("n").getValue ("v"), "first");
    EXPECT_EQ (set.getChildSet ("self").getChildSet ("n").getValue ("v"), "first");
    // An unknown name gives an empty set, so a chained lookup needs no check.
    EXPECT_EQ (set.getChildSet ("missing").getAllProperties().size(), 0);

    SxPropertySet read;
    read.restoreFromXml (*set.createXml());
    EXPECT_EQ (read.getNumChildSets(), 0);
}
