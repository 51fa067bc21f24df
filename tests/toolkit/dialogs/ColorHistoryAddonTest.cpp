// The colour history: its own file, and its form inside project sets. Headless: no application object
// runs, so the file lies in the fallback application's folder.
#include "core/platform/AppSupport.h"
#include "core/propertyset/SxPropertySet.h"
#include "toolkit/dialogs/ColorHistoryAddon.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
    SxPixel rgba (int r, int g, int b, int a)
    {
        return makeSxPixel ((std::uint8_t) a, (std::uint8_t) r, (std::uint8_t) g, (std::uint8_t) b);
    }

    /** n distinct colours, entry i starting at seed + i. */
    juce::Array<SxPixel> makeColours (int n, int seed)
    {
        juce::Array<SxPixel> result;

        for (int i = 0; i < n; ++i)
            result.add (rgba (seed + i, (seed + 2 * i) & 0xff, 255 - ((seed + i) & 0xff), (i * 37) & 0xff));

        return result;
    }

    SxPropertySet makeProjectSet (const juce::Array<SxPixel>& colours)
    {
        ColorHistoryAddon writer;
        writer.colours = colours;
        SxPropertySet set;
        writer.saveToPropertySet (set);
        return set;
    }

    /** The history file's text, or empty when there is none. */
    juce::String historyText()
    {
        return ColorHistoryAddon().getHistoryFile().loadFileAsString();
    }

    void writeHistoryFile (const juce::String& text)
    {
        const auto file = ColorHistoryAddon().getHistoryFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    class ColorHistoryAddonTest : public ::testing::Test
    {
    protected:
        TempDataFolder data;
        ColorHistoryAddon history;
    };
}

TEST_F (ColorHistoryAddonTest, FileLiesInTheApplicationFolder)
{
    EXPECT_EQ (history.capacity, 27);
    EXPECT_EQ (history.title, "Color History");
    EXPECT_TRUE (history.colours.isEmpty());
    EXPECT_EQ (history.getHistoryFile(),
               data.getDataHome().getChildFile (fallbackAppName).getChildFile ("Color History.plist"));
}

TEST_F (ColorHistoryAddonTest, FirstStartLoadsTransparentBlackWithoutWriting)
{
    history.colours = makeColours (5, 1);
    history.loadHistory();

    ASSERT_EQ (history.colours.size(), 27);

    for (auto colour : history.colours)
        EXPECT_EQ (colour, 0u);

    EXPECT_FALSE (history.getHistoryFile().exists()) << "loading writes nothing";
}

TEST_F (ColorHistoryAddonTest, ProjectColoursGoInFrontOfTheOlderEntries)
{
    const auto older = makeColours (27, 100);
    history.colours = older;
    ASSERT_TRUE (history.saveHistory());

    auto project = makeProjectSet (makeColours (3, 7));
    history.loadFromPropertySet (project);
    EXPECT_EQ (history.colours, makeColours (3, 7));

    ColorHistoryAddon nextStart;
    nextStart.loadHistory();

    auto expected = makeColours (3, 7);

    for (int i = 3; i < 27; ++i)
        expected.add (older[i]);

    EXPECT_EQ (nextStart.colours, expected);
}

TEST_F (ColorHistoryAddonTest, SetWithoutCountReadsCapacityEntriesAndSavesThem)
{
    SxPropertySet set;
    set.setInt ("ColorRed1", 10);
    set.setInt ("ColorGreen1", 20);
    set.setInt ("ColorBlue1", 30);
    set.setInt ("ColorAlpha1", 40);

    history.loadFromPropertySet (set);

    ASSERT_EQ (history.colours.size(), 27);
    EXPECT_EQ (history.colours[0], 0u);
    EXPECT_EQ (history.colours[1], rgba (10, 20, 30, 40));

    ColorHistoryAddon reread;
    reread.loadHistory();
    EXPECT_EQ (reread.colours, history.colours) << "written to the file";
}

TEST_F (ColorHistoryAddonTest, CountZeroEmptiesTheListAndKeepsTheFile)
{
    history.colours = makeColours (27, 50);
    ASSERT_TRUE (history.saveHistory());
    const auto before = historyText();

    for (const char* count : { "0", "-4" })
    {
        SxPropertySet set;
        set.setValue ("totalColors", count);
        set.setInt ("ColorRed0", 99);

        history.loadFromPropertySet (set);

        EXPECT_TRUE (history.colours.isEmpty()) << count;
        EXPECT_EQ (historyText(), before) << count;
    }
}

TEST_F (ColorHistoryAddonTest, PropertySetRoundTripIsExact)
{
    for (int n : { 0, 1, 27, 100 })
    {
        const auto colours = makeColours (n, n * 3 + 1);
        auto set = makeProjectSet (colours);
        EXPECT_EQ (set.getIntValue ("totalColors", -1), n);

        ColorHistoryAddon reader;
        reader.loadFromPropertySet (set);
        EXPECT_EQ (reader.colours, colours) << n << " colours";
    }
}

TEST_F (ColorHistoryAddonTest, ValuesKeepTheirLowEightBits)
{
    struct Case { const char* stored; std::uint8_t expected; };
    const Case cases[] = { { "300", 44 }, { "-1", 255 }, { "255", 255 }, { "256", 0 }, { "x", 0 } };

    for (const auto& c : cases)
    {
        SxPropertySet set;
        set.setInt ("totalColors", 1);
        set.setValue ("ColorRed0", c.stored);
        set.setValue ("ColorAlpha0", c.stored);

        history.loadFromPropertySet (set);
        ASSERT_EQ (history.colours.size(), 1);
        EXPECT_EQ (getSxPixelRed (history.colours[0]), c.expected) << "set: " << c.stored;
        EXPECT_EQ (getSxPixelAlpha (history.colours[0]), c.expected) << "set: " << c.stored;

        writeHistoryFile ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                          "  <VALUE name=\"green0\" val=\"" + juce::String (c.stored) + "\"/>\n</PROPERTIES>\n");
        history.loadHistory();
        ASSERT_EQ (history.colours.size(), 27);
        EXPECT_EQ (getSxPixelGreen (history.colours[0]), c.expected) << "file: " << c.stored;
    }
}

TEST_F (ColorHistoryAddonTest, ForgedCountIsBoundedByTheValuesPresent)
{
    struct Case { int valuesWritten; int expectedEntries; };
    // A set with n colours holds 4 n + 1 values; the count may not exceed that, nor fall below 27.
    const Case cases[] = { { 0, 27 }, { 3, 27 }, { 10, 41 } };

    for (const auto& c : cases)
    {
        auto set = makeProjectSet (makeColours (c.valuesWritten, 5));
        set.setInt ("totalColors", 2147483647);

        const auto start = std::chrono::steady_clock::now();
        history.loadFromPropertySet (set);
        const auto elapsed = std::chrono::steady_clock::now() - start;

        ASSERT_EQ (history.colours.size(), c.expectedEntries) << c.valuesWritten;
        EXPECT_LT (elapsed, std::chrono::seconds (2));

        for (int i = 0; i < c.valuesWritten; ++i)
            EXPECT_EQ (history.colours[i], makeColours (c.valuesWritten, 5)[i]);
    }
}

TEST_F (ColorHistoryAddonTest, FileIsAPropertiesFileOfValueElements)
{
    history.colours = { rgba (1, 2, 3, 4), rgba (250, 0, 128, 255) };
    ASSERT_TRUE (history.saveHistory());

    const auto xml = juce::parseXML (history.getHistoryFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");

    juce::StringPairArray values;

    for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
        values.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));

    EXPECT_EQ (values.size(), 8);
    EXPECT_EQ (values["red0"], "1");
    EXPECT_EQ (values["green0"], "2");
    EXPECT_EQ (values["blue0"], "3");
    EXPECT_EQ (values["alpha0"], "4");
    EXPECT_EQ (values["red1"], "250");
    EXPECT_EQ (values["blue1"], "128");
    EXPECT_EQ (values["alpha1"], "255");
    EXPECT_TRUE (historyText().contains ("<VALUE name=\"red0\" val=\"1\"/>")) << historyText();
}

TEST_F (ColorHistoryAddonTest, FewerEntriesLeaveHigherKeysInPlace)
{
    history.colours = makeColours (27, 60);
    ASSERT_TRUE (history.saveHistory());

    history.colours = { rgba (9, 9, 9, 9) };
    ASSERT_TRUE (history.saveHistory());

    ColorHistoryAddon reread;
    reread.loadHistory();

    auto expected = makeColours (27, 60);
    expected.set (0, rgba (9, 9, 9, 9));
    EXPECT_EQ (reread.colours, expected);

    history.colours.clear();
    ASSERT_TRUE (history.saveHistory()) << "an empty list still saves";
    reread.loadHistory();
    EXPECT_EQ (reread.colours, expected);
}

TEST_F (ColorHistoryAddonTest, DamagedFileReadsAsEmptyAndIsReplacedOnSave)
{
    const char* const damaged[] = {
        "",
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"red0\" val=\"7\"/>",    // cut short
        "<PLIST><VALUE name=\"red0\" val=\"7\"/></PLIST>",                         // another root
        "\x01\x02\x03\x04\xff\xff\xff\x7f garbage",                                // not XML at all
        "<!DOCTYPE x [<!ENTITY a \"b\">]><PROPERTIES/>",                           // entities
    };

    for (const char* text : damaged)
    {
        writeHistoryFile (juce::String::fromUTF8 (text));

        history.loadHistory();
        ASSERT_EQ (history.colours.size(), 27);
        EXPECT_EQ (history.colours.getFirst(), 0u) << text;

        history.colours.set (0, rgba (1, 2, 3, 4));
        EXPECT_TRUE (history.saveHistory()) << text;

        ColorHistoryAddon reread;
        reread.loadHistory();
        EXPECT_EQ (reread.colours.getFirst(), rgba (1, 2, 3, 4)) << text;
        EXPECT_EQ (history.getHistoryFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1)
            << "no temporary file left behind";
    }
}

TEST_F (ColorHistoryAddonTest, FileThatCannotBeWrittenStaysAsItWas)
{
    const auto file = history.getHistoryFile();
    history.colours = makeColours (27, 3);

    // The application's folder is taken by a plain file.
    ASSERT_TRUE (file.getParentDirectory().replaceWithText ("not a folder"));
    EXPECT_FALSE (history.saveHistory());
    EXPECT_EQ (file.getParentDirectory().loadFileAsString(), "not a folder");
    ASSERT_TRUE (file.getParentDirectory().deleteFile());

    // The history's own name is taken by a folder with something in it.
    ASSERT_TRUE (file.getChildFile ("keep.txt").create());
    EXPECT_FALSE (history.saveHistory());
    EXPECT_TRUE (file.isDirectory());
    EXPECT_TRUE (file.getChildFile ("keep.txt").existsAsFile());

    history.loadHistory();
    EXPECT_EQ (history.colours.size(), 27) << "and nothing readable there gives the empty history";
}
