/*
 * Checks how picture buffers and masks are written to text and streams and read back, including
 * from damaged input. The compressed form packs a flag, the two sizes and the pixels, compresses
 * them with zlib and stores the result as base64 text in a property set; the raw form keeps the
 * sizes as separate text entries. Streams carry the same zlib data, with or without a leading tag
 * and length. Helpers build such data by hand, so a test can claim sizes or lengths that the data
 * does not support. Throughout, null means a refused or absent picture, while an empty buffer is a
 * valid result.
 */
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxImageStoredForm.h"
#include "core/propertyset/SxPropertySet.h"
#include "tests/core/image/SxImageTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    juce::String base64Of (const juce::MemoryBlock& block)
    {
        return SxImageStoredForm::encodeBase64 (block.getData(), block.getSize());
    }

    /** A property set holding the compressed form of the given payload under "img". */
    SxPropertySet setWithCompressedPayload (const std::vector<std::uint8_t>& payload)
    {
        // The reader is given the name "img" and appends "_data" itself, so both parts have to
        // match here.
        SxPropertySet set;
        set.setString ("img_data", base64Of (zlibCompress (payload.data(), payload.size())));
        return set;
    }

    // Lays out the tagged form: four letters, a 4-byte little-endian length, then the zlib bytes.
    // The length is passed separately so that tests can state a wrong one.
    juce::MemoryBlock taggedStream (const juce::MemoryBlock& compressed, int length)
    {
        juce::MemoryOutputStream out;
        out.write ("IMAG", 4);
        out.writeInt (length);
        out << compressed;
        return out.getMemoryBlock();
    }
}

//==============================================================================
TEST (SxImageStoredForm, Base64MatchesTheFrameworksTextBothWays)
{
    // A fixed seed keeps the bytes the same on every run, so a failure can be repeated.
    juce::Random random (42);

    // Each character carries 6 bits, so three bytes fill four characters exactly. The sizes from 0
    // to 5 go through every remainder of that pattern, and the larger ones cover longer texts.
    for (size_t size : { (size_t) 0, (size_t) 1, (size_t) 2, (size_t) 3, (size_t) 4, (size_t) 5, (size_t) 97, (size_t) 1000 })
    {
        juce::MemoryBlock block (size);

        for (size_t i = 0; i < size; ++i)
            block[i] = (char) random.nextInt (256);

        const auto ours = SxImageStoredForm::encodeBase64 (block.getData(), size);
        // The framework's text is the byte count, a dot and the characters. Equal text means that
        // either side can read what the other wrote.
        EXPECT_EQ (ours, block.toBase64Encoding()) << size;

        juce::MemoryBlock decoded;
        ASSERT_TRUE (SxImageStoredForm::decodeBase64 (ours, decoded));
        ASSERT_EQ (decoded.getSize(), size);
        // An empty block may have a null data pointer, which memcmp must not be given, so size 0
        // is settled first.
        EXPECT_TRUE (size == 0 || std::memcmp (decoded.getData(), block.getData(), size) == 0) << size;
    }
}

TEST (SxImageStoredForm, Base64NeverAllocatesMoreThanTheTextCarries)
{
    juce::MemoryBlock decoded;

    // Two characters carry 12 bits, whatever the count before the dot claims. The text is
    // accepted, but the block stays tiny instead of growing to 2000000000 bytes.
    EXPECT_TRUE (SxImageStoredForm::decodeBase64 ("2000000000.AB", decoded));
    EXPECT_LE (decoded.getSize(), (size_t) 16);

    // The block still holds data from the call before; a refused text has to leave it empty, not
    // with the old bytes.
    EXPECT_FALSE (SxImageStoredForm::decodeBase64 ("-5.ABCD", decoded));
    EXPECT_EQ (decoded.getSize(), (size_t) 0);

    EXPECT_FALSE (SxImageStoredForm::decodeBase64 ("no dot here", decoded));

    // A declared count below the characters drops the surplus bits, as the framework does.
    EXPECT_TRUE (SxImageStoredForm::decodeBase64 ("1.zzzzzzzz", decoded));
    // Eight characters carry 48 bits, or six bytes, of which the declared count keeps one.
    EXPECT_EQ (decoded.getSize(), (size_t) 1);
}

//==============================================================================
TEST (SxImageStoredForms, RawAndCompressedFormsReadBackWhatTheyWrote)
{
    HeldRgba original (makePatternImage (13, 7));

    for (bool raw : { true, false })
    {
        SxPropertySet set;
        ASSERT_TRUE (original->saveToPropertySet (set, "pic", raw));

        // The raw form needs its own entries for width and height, while the compressed form
        // carries both inside its data.
        EXPECT_EQ (set.containsKey ("pic_width"), raw);
        EXPECT_EQ (set.containsKey ("pic_height"), raw);
        EXPECT_TRUE (set.containsKey ("pic_data"));

        HeldRgba loaded (SxImageRgbaBytes::loadFromPropertySet (set, "pic", raw));
        ASSERT_TRUE (loaded);
        EXPECT_TRUE (samePixels (*loaded, *original)) << "raw " << raw;
        EXPECT_TRUE (loaded->ownsPixels);
    }
}

TEST (SxImageStoredForms, RawFormTextIsTheFrameworksFloatAndBase64Text)
{
    HeldRgba image (new SxImageRgbaBytes (2, 1));
    image->setPixel (makeSxPixel (1, 2, 3, 4), 0, 0);

    SxPropertySet set;
    ASSERT_TRUE (image->saveToPropertySet (set, "p", true));

    // Whole sizes are written without a decimal point, as existing stored sets expect to find
    // them.
    EXPECT_EQ (set.getValue ("p_width"), "2");
    EXPECT_EQ (set.getValue ("p_height"), "1");
    // Two pixels give 8 bytes. The second was never set and contributes four zeros.
    EXPECT_EQ (set.getValue ("p_data"), juce::MemoryBlock (image->pixels, 8).toBase64Encoding());
}

TEST (SxImageStoredForms, CompressedFormIsZlibOfFlagSizesAndPixels)
{
    HeldRgba image (makePatternImage (3, 2));
    SxPropertySet set;
    ASSERT_TRUE (image->saveToPropertySet (set, "p", false));

    juce::MemoryBlock compressed;
    // Decoded with the framework's own reader, not the code under test, so an error made alike in
    // writing and reading cannot hide.
    ASSERT_TRUE (compressed.fromBase64Encoding (set.getValue ("p_data")));

    const auto* header = static_cast<const std::uint8_t*> (compressed.getData());
    EXPECT_EQ (header[0], 0x78);
    EXPECT_EQ (header[1], 0xda);  // zlib header of level 9

    // Neither stream copies or owns what it reads, so the block and the inner stream have to stay
    // alive until the data is unpacked.
    juce::MemoryInputStream in (compressed, false);
    juce::GZIPDecompressorInputStream zlib (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
    juce::MemoryBlock plain;
    zlib.readIntoMemoryBlock (plain);

    // The writer uses flag 0, which means the pixel bytes are stored in memory order.
    const auto expected = makeImagePayload (0, 3, 2, std::vector<std::uint8_t> (image->pixels, image->pixels + image->getNumBytes()));
    ASSERT_EQ (plain.getSize(), expected.size());
    EXPECT_EQ (std::memcmp (plain.getData(), expected.data(), expected.size()), 0);
}

TEST (SxImageStoredForms, EmptyBufferCompressedFormReadsBackEmptyNotNull)
{
    HeldRgba empty (new SxImageRgbaBytes (0, 0));
    SxPropertySet set;
    ASSERT_TRUE (empty->saveToPropertySet (set, "e", false));

    HeldRgba loaded (SxImageRgbaBytes::loadFromPropertySet (set, "e", false));
    // A stored 0 x 0 picture is a success, so callers must test for null rather than for a width
    // of 0 to detect a failure.
    ASSERT_TRUE (loaded);
    EXPECT_EQ (loaded->width, 0);
    EXPECT_EQ (loaded->height, 0);
    EXPECT_EQ (loaded->pixels, nullptr);
}

TEST (SxImageStoredForms, FlagOneReversesEachPixelsBytes)
{
    // With flag 1 the stored bytes 4, 3, 2, 1 become alpha 1, red 2, green 3, blue 4. The reversal
    // stays within each pixel, so the order of the pixels does not change.
    const auto set = setWithCompressedPayload (makeImagePayload (1, 2, 1, { 4, 3, 2, 1, 40, 30, 20, 10 }));
    HeldRgba loaded (SxImageRgbaBytes::loadFromPropertySet (set, "img", false));
    ASSERT_TRUE (loaded);
    EXPECT_EQ (loaded->getPixel (0, 0), makeSxPixel (1, 2, 3, 4));
    EXPECT_EQ (loaded->getPixel (1, 0), makeSxPixel (10, 20, 30, 40));
}

TEST (SxImageStoredForms, MissingOrDamagedCompressedDataGivesTheDocumentedResults)
{
    SxPropertySet set;
    // An absent entry gives null, unlike the unreadable entry further down, which gives an empty
    // buffer.
    EXPECT_EQ (SxImageRgbaBytes::loadFromPropertySet (set, "nothing", false), nullptr);

    set.setString ("empty_data", "");
    EXPECT_EQ (SxImageRgbaBytes::loadFromPropertySet (set, "empty_data", false), nullptr);

    // Not zlib at all: a buffer holding what could be read, here nothing.
    set.setString ("junk_data", juce::MemoryBlock ("garbage bytes", 13).toBase64Encoding());
    HeldRgba junk (SxImageRgbaBytes::loadFromPropertySet (set, "junk", false));
    ASSERT_TRUE (junk);
    EXPECT_EQ (junk->width, 0);

    // A short stream: the pixels that are there, the rest 0.
    const auto short1 = setWithCompressedPayload (makeImagePayload (0, 2, 2, { 9, 9, 9, 9, 8, 8 }));
    HeldRgba partial (SxImageRgbaBytes::loadFromPropertySet (short1, "img", false));
    ASSERT_TRUE (partial);
    EXPECT_EQ (partial->width, 2);
    EXPECT_EQ (partial->getPixel (0, 0), makeSxPixel (9, 9, 9, 9));
    EXPECT_EQ (partial->getPixel (1, 0), makeSxPixel (8, 8, 0, 0));
    EXPECT_EQ (partial->getPixel (1, 1), 0u);
}

// Sizes come from outside bytes: negative (sign-extended int16), beyond any real photo, or arbitrary
// floats. Each must give the failure result instead of an allocation or a crash.
TEST (SxImageStoredForms, ImpossibleStoredSizesAreRefused)
{
    // The last two pairs are positive but too large. 32767 x 16385 pixels still fit in an int, yet
    // at four bytes each they come to 2147549180, just over its limit of 2147483647.
    const int negativeCases[][2] = { { -5, 10 }, { 10, -5 }, { -1, -1 }, { 32767, 32767 }, { 32767, 16385 } };

    for (auto& size : negativeCases)
    {
        auto set = setWithCompressedPayload (makeImagePayload (0, size[0], size[1], {}));
        EXPECT_EQ (SxImageRgbaBytes::loadFromPropertySet (set, "img", false), nullptr) << size[0] << " x " << size[1];
        EXPECT_EQ (SxImageAlphaByte::loadFromPropertySet (set, "img", false), nullptr) << size[0] << " x " << size[1];
    }

    // The sizes are free text here, so they can be anything a float can hold. 70000 x 70000 is
    // 4900000000, which wraps to the plausible 605032704 in 32 bits, so the product needs a wider
    // type.
    const char* rawCases[][2] = { { "-3", "4" }, { "4", "-3" }, { "nan", "4" }, { "inf", "4" },
                                  { "1e12", "1" }, { "70000", "70000" }, { "4", "1e300" } };

    for (auto& size : rawCases)
    {
        SxPropertySet set;
        set.setString ("r_width", size[0]);
        set.setString ("r_height", size[1]);
        // Valid base64 text for zero bytes, so decoding the text is not what fails.
        set.setString ("r_data", "0.");
        EXPECT_EQ (SxImageRgbaBytes::loadFromPropertySet (set, "r", true), nullptr) << size[0] << " x " << size[1];
        EXPECT_EQ (SxImageAlphaByte::loadFromPropertySet (set, "r", true), nullptr) << size[0] << " x " << size[1];
    }
}

TEST (SxImageStoredForms, RawFormWithShortDataLeavesTheRestZeroAndTruncatesFractionalSizes)
{
    SxPropertySet set;
    // Fractions are cut off, not rounded: 2.9 gives a width of 2.
    set.setString ("r_width", "2.9");
    set.setString ("r_height", "1");
    const std::uint8_t four[] = { 1, 2, 3, 4 };
    // Four of the eight bytes needed, enough for the first pixel alone.
    set.setString ("r_data", juce::MemoryBlock (four, 4).toBase64Encoding());

    HeldRgba loaded (SxImageRgbaBytes::loadFromPropertySet (set, "r", true));
    ASSERT_TRUE (loaded);
    EXPECT_EQ (loaded->width, 2);
    EXPECT_EQ (loaded->getPixel (0, 0), makeSxPixel (1, 2, 3, 4));
    EXPECT_EQ (loaded->getPixel (1, 0), 0u);

    // A declared byte count far beyond the text: only what the text carries.
    set.setString ("r_data", "1000000000.ABCD");
    // The four characters carry three bytes. The size entries are sound, so a picture 2 wide still
    // results.
    HeldRgba lying (SxImageRgbaBytes::loadFromPropertySet (set, "r", true));
    ASSERT_TRUE (lying);
    EXPECT_EQ (lying->width, 2);
}

// The int16 sizes of the compressed form would cut 40000 to -25536 and corrupt the picture.
TEST (SxImageStoredForms, SidesBeyondTheInt16FormsAreNotWritten)
{
    HeldRgba wide (new SxImageRgbaBytes (40000, 1));
    SxPropertySet set;
    // An unrelated entry that shows the set is left as it was when saving is refused.
    set.setString ("keep", "me");

    // The refusal has to come before anything is written, so that no half-stored picture remains
    // under the name.
    EXPECT_FALSE (wide->saveToPropertySet (set, "w", false));
    EXPECT_FALSE (set.containsKey ("w_data"));
    EXPECT_EQ (set.getAllProperties().size(), 1);

    // The raw property-set form has no int16 limit.
    EXPECT_TRUE (wide->saveToPropertySet (set, "w", true));
    HeldRgba back (SxImageRgbaBytes::loadFromPropertySet (set, "w", true));
    ASSERT_TRUE (back);
    EXPECT_EQ (back->width, 40000);

    // Masks have the same limit on either side: 33000 is above 32767.
    HeldAlpha wideMask (new SxImageAlphaByte (1, 33000));
    EXPECT_FALSE (wideMask->saveToPropertySet (set, "m", false));
    EXPECT_FALSE (set.containsKey ("m_data"));
}

TEST (SxImageStoredForms, MaskFormsReadBackAndNeverReadMoreThanTheMaskHolds)
{
    HeldAlpha mask (new SxImageAlphaByte (5, 3));

    // The 15 values run from 0 to 14 x 17 = 238, so each differs and a shifted or repeated byte
    // would show.
    for (size_t i = 0; i < mask->getNumBytes(); ++i)
        mask->pixels[i] = (std::uint8_t) (i * 17);

    for (bool raw : { true, false })
    {
        SxPropertySet set;
        ASSERT_TRUE (mask->saveToPropertySet (set, "m", raw));
        HeldAlpha back (SxImageAlphaByte::loadFromPropertySet (set, "m", raw));
        ASSERT_TRUE (back);
        ASSERT_EQ (back->getNumBytes(), mask->getNumBytes());
        EXPECT_EQ (std::memcmp (back->pixels, mask->pixels, mask->getNumBytes()), 0);
    }

    // A non-zero flag and more bytes than the mask holds: the flag is ignored, the surplus not read.
    const auto set = setWithCompressedPayload (makeImagePayload (7, 2, 1, { 11, 22, 33, 44, 55, 66, 77 }));
    // A 2 x 1 mask takes two of the seven bytes. Flag 7 changes nothing, whereas a picture in a
    // property set reacts to flag 1.
    HeldAlpha flagged (SxImageAlphaByte::loadFromPropertySet (set, "img", false));
    ASSERT_TRUE (flagged);
    EXPECT_EQ (flagged->getNumBytes(), (size_t) 2);
    EXPECT_EQ (flagged->pixels[0], 11);
    EXPECT_EQ (flagged->pixels[1], 22);

    SxPropertySet none;
    EXPECT_EQ (SxImageAlphaByte::loadFromPropertySet (none, "m", false), nullptr);
}

//==============================================================================
TEST (SxImageStream, ReadsWithAndWithoutTheTag)
{
    const std::vector<std::uint8_t> pixels { 1, 2, 3, 4, 5, 6, 7, 8 };
    // The same flag in a property set would reverse the bytes of each pixel; here 1, 2, 3, 4 must
    // come back in that order.
    const auto payload = makeImagePayload (1, 1, 2, pixels);  // the flag is not used by the stream
    const auto compressed = zlibCompress (payload.data(), payload.size());

    const auto tagged = taggedStream (compressed, (int) compressed.getSize());
    // The stream refers to the block without copying it, so the block must outlive it.
    juce::MemoryInputStream taggedInput (tagged, false);
    HeldRgba fromTagged (SxImageRgbaBytes::readFromStream (taggedInput));
    ASSERT_TRUE (fromTagged);
    EXPECT_EQ (fromTagged->width, 1);
    EXPECT_EQ (fromTagged->height, 2);
    EXPECT_EQ (fromTagged->getPixel (0, 0), makeSxPixel (1, 2, 3, 4));
    EXPECT_EQ (fromTagged->getPixel (0, 1), makeSxPixel (5, 6, 7, 8));

    // Here the first four bytes already belong to the zlib data. Looking for the tag must not use
    // them up, or the data could not be unpacked.
    juce::MemoryInputStream plainInput (compressed, false);
    HeldRgba fromPlain (SxImageRgbaBytes::readFromStream (plainInput));
    ASSERT_TRUE (fromPlain);
    EXPECT_TRUE (samePixels (*fromPlain, *fromTagged));
}

// The same 0 x 0 payload gives two different results depending on the tag, so callers of
// readFromStream have to handle both null and an empty buffer.
TEST (SxImageStream, ZeroSizesGiveNullWithTheTagAndAnEmptyBufferWithout)
{
    const auto payload = makeImagePayload (0, 0, 0, {});
    const auto compressed = zlibCompress (payload.data(), payload.size());

    const auto tagged = taggedStream (compressed, (int) compressed.getSize());
    juce::MemoryInputStream taggedInput (tagged, false);
    EXPECT_EQ (SxImageRgbaBytes::readFromStream (taggedInput), nullptr);

    juce::MemoryInputStream plainInput (compressed, false);
    HeldRgba empty (SxImageRgbaBytes::readFromStream (plainInput));
    ASSERT_TRUE (empty);
    EXPECT_EQ (empty->width, 0);
}

TEST (SxImageStream, LengthsAndSizesFromOutsideAreNotTrusted)
{
    const auto good = makeImagePayload (0, 2, 2, std::vector<std::uint8_t> (16, 7));
    const auto compressed = zlibCompress (good.data(), good.size());

    // A negative length, and a length far beyond the data: null, or what is there.
    for (int length : { -1, std::numeric_limits<int>::min(), 0 })
    {
        const auto stream = taggedStream (compressed, length);
        juce::MemoryInputStream in (stream, false);
        EXPECT_EQ (SxImageRgbaBytes::readFromStream (in), nullptr) << length;
    }

    // Too large a length is no reason to refuse: reading ends with the data, and the last pixel
    // proves that the picture is complete.
    const auto longer = taggedStream (compressed, std::numeric_limits<int>::max());
    juce::MemoryInputStream longerInput (longer, false);
    HeldRgba read (SxImageRgbaBytes::readFromStream (longerInput));
    ASSERT_TRUE (read);
    EXPECT_EQ (read->getPixel (1, 1), makeSxPixel (7, 7, 7, 7));

    // Sizes whose product overflows 32 bits, and negative sizes.
    for (auto size : { std::pair<int, int> { 32767, 32767 }, { -2, 3 }, { 3, -2 } })
    {
        const auto payload = makeImagePayload (0, size.first, size.second, {});
        const auto data = zlibCompress (payload.data(), payload.size());

        juce::MemoryInputStream plain (data, false);
        EXPECT_EQ (SxImageRgbaBytes::readFromStream (plain), nullptr);

        const auto stream = taggedStream (data, (int) data.getSize());
        juce::MemoryInputStream tagged (stream, false);
        EXPECT_EQ (SxImageRgbaBytes::readFromStream (tagged), nullptr);
    }
}

TEST (SxImageStream, TruncatedAndEmptyInputsDoNotCrash)
{
    const auto payload = makeImagePayload (0, 4, 4, std::vector<std::uint8_t> (64, 9));
    const auto compressed = zlibCompress (payload.data(), payload.size());
    const auto stream = taggedStream (compressed, (int) compressed.getSize());

    // Cuts the stream at every possible length, so the end falls once inside the tag, the length,
    // the zlib header, the sizes and each part of the pixels.
    for (size_t cut = 0; cut < stream.getSize(); ++cut)
    {
        juce::MemoryInputStream in (stream.getData(), cut, false);
        HeldRgba read (SxImageRgbaBytes::readFromStream (in));

        // Fewer than four bytes cannot hold the tag: read as an untagged (empty) stream.
        if (read)
        {
            EXPECT_EQ (read->width, cut < 4 ? 0 : 4) << cut;
            EXPECT_EQ (read->height, cut < 4 ? 0 : 4) << cut;
        }
    }
}

//==============================================================================
// Stored forms from outside bytes: a few bytes must not become a gigabyte of zeros, and a damaged text must
// not be walked past its end.

TEST (SxImageStoredForms, FormsTooShortForTheSizeTheyClaimAreRefusedBeforeAllocating)
{
    // 16384 x 16384 pixels of four bytes are 1073741824 bytes, and no pixel follows the sizes. The
    // claim lies within the int16 range, so a check of each side alone would let it pass.
    const auto payload = makeImagePayload (0, 16384, 16384, {});
    const auto compressed = zlibCompress (payload.data(), payload.size());

    juce::MemoryInputStream plain (compressed, false);
    EXPECT_EQ (SxImageRgbaBytes::readFromStream (plain), nullptr);

    const auto tagged = taggedStream (compressed, (int) compressed.getSize());
    juce::MemoryInputStream taggedInput (tagged, false);
    EXPECT_EQ (SxImageRgbaBytes::readFromStream (taggedInput), nullptr);

    const auto set = setWithCompressedPayload (payload);
    EXPECT_EQ (SxImageRgbaBytes::loadFromPropertySet (set, "img", false), nullptr);
    // A mask uses one byte per pixel, so the same sizes still claim 268435456 bytes.
    EXPECT_EQ (SxImageAlphaByte::loadFromPropertySet (set, "img", false), nullptr);

    SxPropertySet raw;
    raw.setString ("r_width", "16384");
    raw.setString ("r_height", "16384");
    raw.setString ("r_data", "0.");
    EXPECT_EQ (SxImageRgbaBytes::loadFromPropertySet (raw, "r", true), nullptr);
    EXPECT_EQ (SxImageAlphaByte::loadFromPropertySet (raw, "r", true), nullptr);

    // However tightly zlib packed them, the pixels of a real picture are there: it still reads.
    const auto uniform = makeImagePayload (0, 600, 500, std::vector<std::uint8_t> (600 * 500 * 4, 0));
    HeldRgba read (SxImageRgbaBytes::loadFromPropertySet (setWithCompressedPayload (uniform), "img", false));
    ASSERT_TRUE (read);
    EXPECT_EQ (read->width, 600);
    // Deflate cannot shrink data by more than about 1032 to 1. 1200000 bytes from 1200 is a ratio
    // of 1000 and possible; 1073741824 bytes from 13 is far beyond it.
    EXPECT_TRUE (SxImageStoredForm::couldHoldPixels (600 * 500 * 4, 1200));
    EXPECT_FALSE (SxImageStoredForm::couldHoldPixels ((juce::int64) 1 << 30, 13));
}

// Each of the six entries claims a gigabyte from a short text, so the check has to work for every
// picture of the set before its pixels are allocated.
TEST (SxImageStoredForms, PropertySetsHoldingManyLargePicturesCostNoMemory)
{
    const auto payload = makeImagePayload (0, 16384, 16384, {});
    const auto text = base64Of (zlibCompress (payload.data(), payload.size()));

    juce::String xml = "<plist><dict><key>propertyImageCount</key><string>6</string>";

    // The base64 characters are letters, digits, dot and plus, so the text can stand in XML
    // without escaping.
    for (int i = 0; i < 6; ++i)
        xml << "<key>propertyImage" << i << "_data</key><string>" << text << "</string>";

    xml << "</dict></plist>";

    SxPropertySet set;
    set.restoreFromXml (*juce::parseXML (xml));
    // The count entry says 6, but pictures that were refused do not appear in the set.
    EXPECT_EQ (set.getNumImages(), 0);
}

TEST (SxImageStoredForms, Base64TextHoldingDamagedUtf8IsWalkedByteByByte)
{
    // A string holding the raw bytes FF 2E, as a value read without a check once could.
    const char bytes[] = "\xff.\xc3";
    // The end is given explicitly, so the string keeps the last byte C3. That byte announces a
    // two-byte character whose second byte is not there, and a reader that trusted it would step
    // over the terminator.
    const juce::String damaged (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + 3));

    juce::MemoryBlock decoded;
    // No digits stand before the dot, so the count is 0 and nothing is decoded, yet the text is
    // accepted.
    EXPECT_TRUE (SxImageStoredForm::decodeBase64 (damaged, decoded));
    EXPECT_EQ (decoded.getSize(), 0u);

    // The literal is split because \xffAB would be read as one long hex escape. The leading space
    // is skipped, and the damaged byte after the dot does not stop the decoding: the block has the
    // two bytes declared.
    EXPECT_TRUE (SxImageStoredForm::decodeBase64 (" 2.\xff" "AB", decoded));
    EXPECT_EQ (decoded.getSize(), 2u);
}
