// glintwood-content-generator <item folder> <contact sheet.png> <packed categories file> <font folder>
//
// Draws the card's content into the archive's item folder at build time: the papers (tiles and sheets) with
// their option text, the snow pictures, the shapes of the "Shapes/" folders and their copies in "Fun_Stuff",
// and the panels' thumbnails of papers and snow. Writes the categories whose pictures the archive builder
// packs, and a contact sheet of everything for review.
//
// Build tool. Items are drawn on all cores at once; each is drawn from seeds of its own, so the files are
// byte-identical from run to run whatever the order in which the threads finish.

#include "resources/content-generator/ContactSheet.h"
#include "resources/content-generator/ContentTable.h"
#include "resources/content-generator/ContentThumbnails.h"
#include "resources/content-generator/PictureFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <iostream>
#include <set>
#include <thread>

namespace
{
    constexpr const char* funStuffCategory = "Fun_Stuff";
    constexpr float jpegQuality = 0.93f;

    // Shapes are packed by the archive builder, so their PNGs only need to be quick to write; masks and
    // thumbnails ship as they are.
    constexpr int shapePngLevel = 1;
    constexpr int maskPngLevel = 6;
    constexpr int thumbnailPngLevel = 9;

    const char* extensionOf (StoredFormat format)
    {
        return format == StoredFormat::jpeg ? ".jpg" : ".png";
    }

    juce::String thumbnailCategoryOf (const ContentItemSpec& spec)
    {
        if (juce::String (spec.category) == "Glintwood_Papers")
            return "Thumbnail_Glintwood_Papers";

        if (juce::String (spec.category) == "SnowContent")
            return "Thumbnail_Snow";

        return {};
    }

    bool isPaperName (const juce::String& name)
    {
        const auto words = name.fromFirstOccurrenceOf ("_", false, false).upToLastOccurrenceOf ("_t", false, false);
        return name.length() > 3 && name.substring (0, 2).containsOnly ("0123456789") && name[2] == '_'
                && (name == "01_t" || words.containsOnly ("abcdefghijklmnopqrstuvwxyz-"));
    }

    /** The table's own rules; a broken row stops the build with a message. */
    bool checkTable (juce::String& problem)
    {
        std::set<juce::String> seen;

        for (const auto& spec : getContentTable())
        {
            const juce::String category (spec.category), name (spec.name);
            const bool tile = name.endsWith ("_t");

            if (! seen.insert (category + "/" + name).second)
                problem = "the item " + category + "/" + name + " is listed twice";
            else if (spec.width <= 0 || spec.height <= 0 || spec.draw == nullptr)
                problem = name + ": sizes must be positive and a drawing function given";
            else if (category == "Glintwood_Papers" && (spec.format != StoredFormat::jpeg || ! isPaperName (name)))
                problem = name + ": papers are JPEGs named by two digits, an underscore and lower-case words";
            else if (category == "Glintwood_Papers" && tile != (spec.option >= 1 && spec.option <= 100))
                problem = name + ": a tile has an option from 1 to 100, a sheet none";
            else if (category != "Glintwood_Papers" && spec.option != 0)
                problem = name + ": only paper tiles have an option";
            else if (spec.format == StoredFormat::maskPng && spec.width != spec.height)
                problem = name + ": snow pictures are square";
            else if (spec.format == StoredFormat::shapePng && (juce::jmax (spec.width, spec.height) != 2048
                                                               || ! category.startsWith ("Shapes/")))
                problem = name + ": shapes lie in \"Shapes/\" folders and have 2048 pixels on their larger side";

            if (problem.isNotEmpty())
                return false;
        }

        return true;
    }

    struct ItemResult
    {
        bool written = false;
        ContactSheetEntry entry;
    };

    ItemResult makeItem (const ContentItemSpec& spec, const juce::File& folder)
    {
        ItemResult result;
        const auto picture = spec.draw (spec.width, spec.height);

        if (picture.width != spec.width || picture.height != spec.height)
            return result;

        juce::MemoryBlock bytes;

        switch (spec.format)
        {
            case StoredFormat::jpeg:     bytes = encodeJpeg (picture, jpegQuality); break;
            case StoredFormat::maskPng:  bytes = encodeMaskPng (picture, maskPngLevel); break;
            case StoredFormat::shapePng: bytes = encodePng (picture, true, shapePngLevel, true); break;
        }

        const auto fileName = juce::String (spec.name) + extensionOf (spec.format);

        if (bytes.isEmpty() || ! writeIfChanged (folder.getChildFile (spec.category).getChildFile (fileName), bytes))
            return result;

        // "Fun_Stuff" holds a copy of every shape under the same file name.
        if (spec.format == StoredFormat::shapePng
             && ! writeIfChanged (folder.getChildFile (funStuffCategory).getChildFile (fileName), bytes))
            return result;

        GeneratedPicture thumbnail;
        const auto thumbnailCategory = thumbnailCategoryOf (spec);

        if (thumbnailCategory.isNotEmpty())
        {
            thumbnail = spec.format == StoredFormat::maskPng ? makeSnowThumbnail (picture) : makePaperThumbnail (picture, spec);

            // Same bare name and extension as the item, so both categories sort alike.
            if (! writeIfChanged (folder.getChildFile (thumbnailCategory).getChildFile (juce::String (spec.name) + ".png"),
                                  encodePng (thumbnail, false, thumbnailPngLevel, false)))
                return result;
        }

        result.entry = makeContactSheetEntry (spec, picture, thumbnailCategory.isNotEmpty() ? &thumbnail : nullptr);
        result.written = true;
        return result;
    }

    juce::String optionText()
    {
        juce::String text;

        for (const auto& spec : getContentTable())
            if (spec.option > 0)
                text << spec.name << " " << spec.option << "\n";

        return text;
    }

    juce::String packedCategories()
    {
        std::set<juce::String> categories { funStuffCategory };

        for (const auto& spec : getContentTable())
            if (spec.format == StoredFormat::shapePng)
                categories.insert (spec.category);

        juce::String text;

        for (const auto& category : categories)
            text << category << "\n";

        return text;
    }

    bool writeText (const juce::File& file, const juce::String& text)
    {
        return writeIfChanged (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }
}

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::cerr << "usage: glintwood-content-generator <item folder> <contact sheet.png> <packed categories file>"
                     " <font folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto folder = cwd.getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto sheetFile = cwd.getChildFile (juce::String::fromUTF8 (argv[2]));
    const auto packedFile = cwd.getChildFile (juce::String::fromUTF8 (argv[3]));
    setLetteringFontFolder (cwd.getChildFile (juce::String::fromUTF8 (argv[4])));

    juce::String problem;

    if (! checkTable (problem))
    {
        std::cerr << "glintwood-content-generator: " << problem << "\n";
        return 1;
    }

    const auto& table = getContentTable();
    std::vector<ItemResult> results (table.size());
    std::atomic<size_t> next { 0 };
    std::vector<std::thread> workers;
    const auto numWorkers = juce::jlimit (1u, (unsigned) table.size(), std::thread::hardware_concurrency());

    // Each worker takes the next row until none is left; the results land in table order.
    for (unsigned w = 0; w < numWorkers; ++w)
        workers.emplace_back ([&]
        {
            for (size_t i; (i = next++) < table.size();)
                results[i] = makeItem (table[i], folder);
        });

    for (auto& worker : workers)
        worker.join();

    std::vector<ContactSheetEntry> entries;

    for (size_t i = 0; i < table.size(); ++i)
    {
        if (! results[i].written)
        {
            std::cerr << "glintwood-content-generator: cannot draw or write " << table[i].category << "/"
                      << table[i].name << " into " << folder.getFullPathName() << "\n";
            return 1;
        }

        entries.push_back (std::move (results[i].entry));
    }

    juce::MemoryOutputStream sheetBytes;

    if (! writeText (folder.getChildFile ("Glintwood_Papers/_optionData.txt"), optionText())
         || ! writeText (packedFile, packedCategories())
         || ! juce::PNGImageFormat().writeImageToStream (drawContactSheet (entries), sheetBytes)
         || ! writeIfChanged (sheetFile, sheetBytes.getMemoryBlock()))
    {
        std::cerr << "glintwood-content-generator: cannot write the option text, the packed list or the contact sheet\n";
        return 1;
    }

    std::cout << "glintwood-content-generator: " << table.size() << " items on " << numWorkers << " threads in "
              << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started) << " ms\n";
    return 0;
}
