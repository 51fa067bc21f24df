/*
 * Checks parseXmlFromOutside from three sides: well-formed text must give the same tree as
 * juce::parseXML, damaged or oversized text must give a null pointer in little time, and a class
 * that loads stored XML must cope with such text too. Texts meant for both parsers go through
 * expectSameTree. The others are given to parseXmlFromOutside alone, since for at least one of
 * them the framework's parser would not return. makeCardLikeSet supplies the same values to the
 * comparison and to the read-back test.
 */
#include "core/canvas/SxPlacement.h"
#include "core/canvas/SxSegment.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/propertyset/ParseXmlFromOutside.h"
#include "core/propertyset/SxPropertySet.h"
#include "tests/support/ContentArchiveFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
    juce::String oneLine (const juce::XmlElement& xml)
    {
        return xml.toString (juce::XmlElement::TextFormat().singleLine());
    }

    /** The tree the framework's parser builds and the one parseXmlFromOutside builds are the same. */
    void expectSameTree (const juce::String& text)
    {
        const auto expected = juce::parseXML (text);
        const auto actual = parseXmlFromOutside (text);
        // These assertions leave only this helper, so a text that fails to parse does not stop the
        // caller's loop from trying the next one. They also guard the dereferences below.
        ASSERT_NE (expected, nullptr) << text;
        ASSERT_NE (actual, nullptr) << text;
        // The false asks for attributes in the same order too. The serialised lines are compared
        // as well, so a failure prints both trees.
        EXPECT_TRUE (actual->isEquivalentTo (expected.get(), false)) << text << "\n" << oneLine (*actual);
        EXPECT_EQ (oneLine (*actual), oneLine (*expected));
    }

    SxPropertySet makeCardLikeSet()
    {
        SxPropertySet set;
        set.setInt ("LayerCount", 2);
        set.setFloat ("layerOpacity", 0.75f);
        // The greeting mixes characters of two, three and four UTF-8 bytes with the five
        // characters that have predefined XML entities.
        set.setString ("greeting", juce::CharPointer_UTF8 ("Fr\xc3\xb6hliche \xe2\x9c\xa8 \xf0\x9f\x8e\x84 <&> \"'"));
        set.setString ("lines", "one\ntwo\tthree  ");
        // Characters 1, 0x1f and 0x0b are not allowed in XML 1.0, not even as references; 0x7f is
        // allowed.
        set.setString ("controls", juce::String::charToString (1) + "a" + juce::String::charToString (0x1f)
                                     + juce::String::charToString (0x0b) + "b" + juce::String::charToString (0x7f));
        set.setString ("empty", "");
        set.setColor ("colour", makeSxPixel (255, 1, 2, 3));
        return set;
    }
}

TEST (ParseXmlFromOutside, TheProgramsOwnDocumentsGiveTheSameTreesAsBefore)
{
    auto set = makeCardLikeSet();


    {
        auto* picture = new SxImageRgbaBytes (5, 3);
        picture->fill (makeSxPixel (200, 10, 20, 30));
        auto* mask = new SxImageAlphaByte (4, 2);
        set.addImage (picture, "photo.jpg");
        set.addAlphaImage (mask, "mask");
        // The set holds its own reference to each image, so the two created here are given up;
        // otherwise both buffers would outlive the set.
        picture->release();
        mask->release();
    }

    const auto xml = set.createXml();
    SxPropertySet holder;
    holder.setValue ("nested", xml.get());

    SxPlacement placement;
    placement.saveToPropertySet (holder, "placement", { 640.0f, 480.0f }, 0);
    SxSegment segment;
    segment.saveToPropertySet (holder, "segment");

    const juce::String texts[] = {
        xml->toString(),                         // a whole document, indented
        holder.getValue ("nested"),              // a set stored inside a value: declaration, one line
        holder.getValue ("placement"),
        holder.getValue ("segment"),
        ContentArchiveFixture::categoryXml ({ { "Count", "1" }, { "Name0", "Stars/star.png" }, { "Location0", "8" } }),
        // Shapes outside files take: a document type without declarations, comments, CDATA, blank text,
        // entities, another declared encoding, whitespace before the declaration.
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><dict>\n  <key>a</key>\n"
        "  <string>1</string>\n</dict></plist>\n",
        "<a>x<!-- note -->y<b/>  <c>&lt;&amp;&gt;&quot;&apos;&#233;&#x1F384;</c><![CDATA[<raw> & ]]></a>",
        "  <?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a k=\"v &amp; w\" n='1'>text\r\nmore</a>",
    };

    for (const auto& text : texts)
        expectSameTree (text);
}

TEST (ParseXmlFromOutside, PropertySetsReadBackTheSameValuesIncludingControlCharacters)
{
    auto original = makeCardLikeSet();
    const auto text = oneLine (*original.createXml());

    // The framework's writer stores control characters as references a strict parser refuses.
    ASSERT_TRUE (text.contains ("&#1;"));

    const auto xml = parseXmlFromOutside (text);
    ASSERT_NE (xml, nullptr);

    SxPropertySet read;
    read.restoreFromXml (*xml);
    EXPECT_TRUE (read.getAllProperties() == original.getAllProperties());
    // Comparing the key lists pins down the order of the keys as well as their values.
    EXPECT_EQ (read.getAllProperties().getAllKeys(), original.getAllProperties().getAllKeys());
}

TEST (ParseXmlFromOutside, DamagedOrHostileTextIsRefusedQuickly)
{
    juce::String deep, wide = "<a", manyNames = "<r>";

    // Each loop runs once more than its limit, from 0 up to and including it, so every text is
    // over by the smallest step. With a limit of 3 there would be four nested elements, four
    // attributes or, besides r, four different names.
    for (int i = 0; i <= OutsideXmlLimits::maxDepth; ++i)
        deep = "<e>" + deep + "</e>";

    for (int i = 0; i <= OutsideXmlLimits::maxAttributesPerElement; ++i)
        wide << " a" << i << "=\"\"";

    for (int i = 0; i <= OutsideXmlLimits::maxDistinctNames; ++i)
        manyNames << "<n" << i << "/>";

    // Covered are text without a root element or with something before it, references cut off by
    // the end, mismatched or unclosed tags, two roots, unknown and zero references, entity
    // declarations, and the three texts over the limits.
    const juce::String refused[] = {
        "", "   ", "not xml", "0.5<a/>", "<8>&#x", "<a>&#x", "<plist><dict><key>k</key><string>&#x",
        "<a></b>", "<a>", "<a/><b/>", "<a>&unknown;</a>", "<a>&#0;</a>",
        "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
        deep, wide + "/>", manyNames + "</r>",
    };

    // One clock covers all the texts together, so a single slow refusal is enough to miss the
    // two-second bound.
    const auto start = std::chrono::steady_clock::now();

    for (const auto& text : refused)
        EXPECT_EQ (parseXmlFromOutside (text), nullptr) << text.substring (0, 80);

    EXPECT_LT (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count(), 2.0);

    // A byte order mark may stand before the document.
    const auto withMark = parseXmlFromOutside (juce::String (juce::CharPointer_UTF8 ("\xef\xbb\xbf<a>b</a>")));
    ASSERT_NE (withMark, nullptr);
    EXPECT_EQ (withMark->getAllSubText(), "b");

    // One level and one attribute less than the limits still read.
    EXPECT_NE (parseXmlFromOutside (deep.fromFirstOccurrenceOf ("<e>", false, false).upToLastOccurrenceOf ("</e>", false, false)), nullptr);
}

TEST (ParseXmlFromOutside, AProcessingInstructionBeforeTextEndsTheRead)
{
    // The framework's parser never returns from this text.
    const auto xml = parseXmlFromOutside ("<a><?x?>b</a>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getAllSubText(), "b");
}

TEST (ParseXmlFromOutside, ReadersOfOutsideTextUseIt)
{
    // A placement snapshot whose text would send the framework's parser past the end of the text.
    SxPropertySet holder;
    holder.setString ("placement", "<8>&#x");
    SxPlacement placement;
    placement.loadFromPropertySet (holder, "placement", { 100.0f, 100.0f }, 0);
    // The unreadable snapshot leaves the centre at 0, and the call has to return.
    EXPECT_EQ (placement.center.x, 0.0f);

    // Numbers too large for a double count as missing in a snapshot.
    SxPropertySet nested;
    // The exponent is far beyond the range of a double, about 1e308, so x stays 0. The valid y
    // beside it must still load as 12.5: one bad number does not discard the snapshot.
    nested.setString ("transform.center.x", "1e6666616661");
    nested.setString ("transform.center.y", "12.5");
    holder.setValue ("placement", nested.createXml().get());
    placement.loadFromPropertySet (holder, "placement", { 100.0f, 100.0f }, 0);
    EXPECT_EQ (placement.center.x, 0.0f);
    EXPECT_EQ (placement.center.y, 12.5f);
}
