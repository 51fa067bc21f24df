// glintwood-stock-preset-maker <content archive> <item folder> <earlier-md5.tsv> <contact sheet.png>
//
// Makes the program's own presets at build time: each look of StockPresetLooks.cpp becomes a layer stack
// (the card layer, artwork layers of the archive's shapes, a greeting as a text layer) on the 1400 x 933
// sample landscape, is rendered for its thumbnail and written as "EffectPresets/<category>/<name>.pre" into
// the item folder, with the installer's lists in "EffectPresets". The archive it reads is the one the
// content step built just before (shapes, papers, snow); the archive builder then runs again.
//
// Build tool, no display. Everything is drawn from fixed values, so two runs give the same bytes.

#include "StockPresetLooks.h"

#include "bench/support/SyntheticPhoto.h"
#include "card/layers/GlintwoodEffect.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "card/layers/HolidayTextLayer.h"
#include "card/layers/ItemPictureFit.h"
#include "card/mats/HolidayPhotoMat.h"
#include "core/archive/ContentArchive.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/items/DuskmoorItem.h"
#include "core/layers/LayerCallback.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerManagerCallback.h"
#include "core/layers/LayerRenderRequest.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/presets/PresetContainerFile.h"
#include "framework/presets/PresetThumbnail.h"
#include "framework/render/StaticImageLayer.h"
#include "textart/item/HolidayTextItem.h"
#include "textart/styles/QuilTextArtBuiltInStyles.h"

#include <juce_cryptography/juce_cryptography.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <map>

namespace
{
    constexpr int width = SyntheticPhoto::workingWidth, height = SyntheticPhoto::workingHeight;
    constexpr double pi = 3.14159265358979323846;

    // Splits 0xRRGGBB into bytes, the casts dropping the higher bits: 0x4EBFD0 gives 0x4E, 0xBF
    // and 0xD0. The alpha is fixed at 255.
    SxPixel pixelOf (std::uint32_t rgb)
    {
        return makeSxPixel (255, (std::uint8_t) (rgb >> 16), (std::uint8_t) (rgb >> 8), (std::uint8_t) rgb);
    }

    /** The stack's owner: the render scale of the sample picture. */
    struct StackOwner : public LayerManagerCallback
    {
        // The longer side over 1024: 1400 x 933 gives about 1.37.
        float getRenderScale() override     { return (float) juce::jmax (width, height) / 1024.0f; }
    };

    /** What the card layer asks of its application: the picture it is laid out on, so the photo's
        placement is saved against the sample's size.
    */
    struct CardOwner : public LayerCallback
    {
        explicit CardOwner (SxImageRgbaBytes& p) : photo (p) {}
        SxImageRgbaBytes* getSourceImage() override     { return &photo; }
        SxImageRgbaBytes* getOriginalImage() override   { return &photo; }
        SxImageRgbaBytes& photo;
    };

    /** A shape of the archive as the one item of a new artwork layer; null when the archive lacks it. */
    HolidayArtworkLayer* makeArtworkLayer (const StockArtwork& a, juce::String& problem)
    {
        // The shape arrives as a bare pointer and is handed to the item below, which is marked as
        // its owner. On a miss, problem is set and null returned; callers use problem to stop the
        // whole preset, not just this layer.
        auto* shape = findShapeFile (a.shape);

        if (shape == nullptr)
        {
            problem = juce::String ("the archive has no shape \"") + a.shape + "\"";
            return nullptr;
        }

        // The pixels themselves are mirrored here, and the item records the same flag further
        // down; the two have to agree.
        if (a.flip)
            shape->flip (true);

        // The proportions are read before fitItemPicture gets the picture, so the item's height
        // follows the shape as it came from the archive. A 600 x 300 shape with a width of 0.2
        // becomes 280 wide and, at an aspect of 0.5, 140 high.
        const float aspect = (float) shape->height / (float) shape->width;
        fitItemPicture (*shape, 1200);

        auto* layer = new HolidayArtworkLayer();
        layer->name = ContentArchive::getBareItemName (a.shape);
        layer->renderShadows = a.shadowOpacity > 0.0f;
        layer->shadowDirection = 2;
        layer->shadowOpacity = a.shadowOpacity;
        layer->shadowSoftness = 0.5f;
        layer->shadowDistance = 0.4f;

        auto* item = new DuskmoorItem();
        item->owner = layer;
        item->ownerLayer = layer;
        item->picturePath = item->placementImageFileName = a.shape;
        item->image = shape;
        item->ownsImage = true;
        item->flipHorizontal = a.flip;
        item->center.x = (float) width * a.x;
        item->center.y = (float) height * a.y;
        item->scale.x = (float) width * a.width;
        item->scale.y = item->scale.x * aspect;
        item->orientation = a.turnDegrees * pi / 180.0;
        // The corners are updated once the centre, scale and orientation are all set; changing one
        // of those later needs another call.
        item->updateCorners();
        layer->items.push_back (item);
        return layer;
    }

    // The name has to match exactly, upper and lower case included. The first match wins, and -1
    // means there is none.
    int findStyle (const char* name)
    {
        for (int i = 0; i < QuilTextArt::getNumBuiltInStyles(); ++i)
            if (QuilTextArt::getBuiltInStyleName (i) == name)
                return i;

        return -1;
    }

    // Needs a greeting with a style name, which makePreset checks before it calls. As with the
    // artwork, an unknown name sets problem and returns null.
    HolidayTextLayer* makeTextLayer (const StockGreeting& g, juce::String& problem)
    {
        const int style = findStyle (g.style);

        if (style < 0)
        {
            problem = juce::String ("there is no text style \"") + g.style + "\"";
            return nullptr;
        }

        auto* layer = new HolidayTextLayer();
        layer->name = "Text";
        layer->renderShadows = true;
        layer->shadowDirection = 1;
        layer->shadowOpacity = 0.35f;
        layer->shadowSoftness = 0.6f;
        layer->shadowDistance = 0.3f;

        auto* item = new HolidayTextItem();
        item->owner = layer;
        item->ownerLayer = layer;
        // The style goes in first and the words after it, so the style cannot replace them; the
        // fit follows, as it has to work on the words that will be shown. Without words of its own
        // the greeting takes the style's sample, and if that is empty too, a fixed phrase.
        QuilTextArt::applyBuiltInStyle (item->spec, style);
        const auto sample = QuilTextArt::getBuiltInStyleSampleText (style);
        item->spec.text = g.words != nullptr ? juce::String (g.words) : (sample.isNotEmpty() ? sample : "Happy Holidays");
        item->fitToDocument ((float) width, (float) height, g.width);
        item->center.x = (float) width * g.x;
        item->center.y = (float) height * g.y;
        item->updateCorners();
        layer->items.push_back (item);
        return layer;
    }

    /** The card layer of a look. */
    GlintwoodEffect* makeCard (const StockLook& look, SxImageRgbaBytes& photo)
    {
        auto* card = new GlintwoodEffect();
        // The card gets the photo before anything else, and the look's values, the photo's
        // placement among them, are written afterwards.
        card->workingImageChanged (&photo, false);

        card->backgroundStyle = look.paper != nullptr ? 1 : 0;
        // Without a paper the style is 0 and the card still gets a paper name. The look's one
        // colour goes into both the plain background and the paper's tint, and backgroundStyle
        // tells which of them the look means.
        card->backgroundPaper = look.paper != nullptr ? look.paper : "01_t";
        card->backgroundColor = pixelOf (look.colour);
        card->backgroundPaperColor = pixelOf (look.colour);
        card->backgroundPaperTintStrength = look.tint;
        card->backgroundStrength = 1.0f;

        card->renderShadows = look.shadowOpacity > 0.0f;
        card->shadowDirection = look.shadowDirection;
        card->shadowOpacity = look.shadowOpacity;
        card->shadowSoftness = 0.5f;
        card->shadowDistance = 0.5f;

        card->snowFileName = look.snow;
        card->snowStrength = look.snowStrength;
        card->toneColor = pixelOf (look.tone);
        card->toneColorStrength = look.toneStrength;
        card->saturationStrength = look.saturation;
        card->contrastStrength = look.contrast;
        card->paperStrength = look.paperTexture;

        auto& item = *card->photoItem;
        item.center.x = (float) width * look.photoX;
        item.center.y = (float) height * look.photoY;
        // One fraction serves both axes, so the photo keeps the sample's proportions: 0.6 gives
        // 840 x 559.8.
        item.scale.x = (float) width * look.photoSize;
        item.scale.y = (float) height * look.photoSize;
        item.orientation = look.photoTurn * pi / 180.0;
        item.updateCorners();

        // A mat of -1 leaves the card with the mat setting it was constructed with.
        if (look.mat >= 0)
            card->setMatSpec (HolidayPhotoMat::makePresetSpec (look.mat));

        return card;
    }

    /** Items remember the picture they were laid out on; without an application the stack cannot say it,
        so the sample's size is written into every artwork and text layer's settings.
    */
    void stampPictureSize (SxPropertySet& settings)
    {
        const int layers = settings.getIntValue ("LayerCount", 0);

        for (int k = 1; k <= layers; ++k)
        {
            // The saved layers are numbered from 1, and the number ties a layer's settings to its
            // class name: "EffectDictionary2" goes with "ClassName2".
            const auto key = "EffectDictionary" + juce::String (k);
            auto xml = settings.getXmlValue (key);

            // A number without settings is passed over. The card is too, since it learns the
            // sample's size from CardOwner.
            if (xml == nullptr || settings.getValue ("ClassName" + juce::String (k), {}) == "GlintwoodEffect")
                continue;

            SxPropertySet layer;
            // The layer's settings are nested XML, so they are unpacked, given the two sizes and
            // stored again under the same key; changing the unpacked copy alone would leave the
            // stack's settings as they were.
            layer.restoreFromXml (*xml);
            layer.setFloat ("imageSize.x", (float) width);
            layer.setFloat ("imageSize.y", (float) height);
            const auto stamped = layer.createXml();
            settings.setValue (key, stamped.get());
        }
    }

    struct Made
    {
        juce::MemoryBlock bytes;
        juce::Image thumbnail;
    };

    // Builds the stack in a fixed order: the photo, the card, the look's artwork, the row, the
    // greeting. The string problem doubles as the error state: it must come in empty, the first
    // maker that fails fills it, and the later stages are then skipped. Returns true with made
    // filled in, or false with the reason in problem.
    bool makePreset (const StockLook& look, SxImageRgbaBytes& photo, Made& made, juce::String& problem)
    {
        // The two callbacks are declared before the stack, so they are destroyed after it and stay
        // valid as long as its layers can call them.
        StackOwner owner;
        CardOwner cardOwner (photo);
        LayerManager stack;
        stack.callback = &owner;

        auto* base = new StaticImageLayer();
        base->image = &photo;
        stack.addLayer (base);
        auto* card = makeCard (look, photo);
        card->setLayerCallback (&cardOwner);
        stack.addLayer (card);

        for (const auto& a : look.artwork)
        {
            auto* layer = makeArtworkLayer (a, problem);

            if (layer == nullptr)
                break;

            stack.addLayer (layer);
        }

        // A centred row: count shapes side by side, edge to edge, across span of the width.
        for (int i = 0; problem.isEmpty() && i < look.row.count; ++i)
        {
            // With a span of 0.8 and a count of 4 each shape has a slot of 0.2, and the centres
            // fall at 0.2, 0.4, 0.6 and 0.8. A shape fills 92% of its slot, which leaves a narrow
            // gap to its neighbour. A count of 0 never gets here, so the division is sound.
            const float side = look.row.span / (float) look.row.count;
            const StockArtwork star { look.row.shape, 0.5f - look.row.span / 2 + side * ((float) i + 0.5f), look.row.y,
                                      side * 0.92f, 0.0f, false, 0.35f };

            if (auto* layer = makeArtworkLayer (star, problem))
                stack.addLayer (layer);
        }

        if (problem.isEmpty() && look.greeting.style != nullptr)
            if (auto* layer = makeTextLayer (look.greeting, problem))
                stack.addLayer (layer);

        bool ok = problem.isEmpty();

        if (ok)
        {
            stack.invalidateAllLayers();
            auto* render = stack.renderLayers (nullptr, false, false);

            PropertySetFlags flags;
            flags.preset = true;
            SxPropertySet settings;
            stack.saveToPropertySet (settings, &flags);
            // The sizes have to be stamped between saving the stack and packing the settings into
            // bytes, or the preset would go out without them.
            stampPictureSize (settings);

            made.thumbnail = PresetThumbnail::makeThumbnail (render, true);
            const auto result = PresetContainerFile::makeVer3Bytes (settings, made.thumbnail, false, made.bytes);

            if (render == nullptr || result.failed())
            {
                problem = "the card could not be rendered or written";
                ok = false;
            }
        }

        // The photo belongs to main and serves the next look as well, so the base layer lets go of
        // it before the stack is destroyed. Failed looks pass through here too.
        base->image = nullptr;
        return ok;
    }

    // Equal content counts as success and leaves the file alone, so its modification time doesn't
    // change on a repeated run. Otherwise missing folders are created first. False means that the
    // file could not be written.
    bool writeIfChanged (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        juce::MemoryBlock existing;

        if (file.existsAsFile() && file.loadFileAsData (existing) && existing == bytes)
            return true;

        if (! file.getParentDirectory().createDirectory().wasOk())
            return false;

        // An empty list is packed as an empty item (JUCE would delete a file given no bytes).
        if (bytes.isEmpty())
            return file.deleteFile() && file.create().wasOk();

        return file.replaceWithData (bytes.getData(), bytes.getSize());
    }

    bool writeText (const juce::File& file, const juce::String& text)
    {
        // The byte count leaves out the terminating null, so an empty text gives an empty block
        // and takes the empty-file path of writeIfChanged.
        return writeIfChanged (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    /** "category TAB file TAB md5,md5" lines: the earlier versions' digests of each stock preset. */
    std::map<juce::String, juce::String> readEarlierDigests (const juce::File& file)
    {
        std::map<juce::String, juce::String> digests;
        juce::StringArray lines;
        // A file that can't be read gives an empty string and so an empty map, which is no error:
        // the presets are then listed without earlier digests.
        lines.addLines (file.loadFileAsString());

        for (const auto& line : lines)
        {
            const auto fields = juce::StringArray::fromTokens (line, "\t", "");

            if (fields.size() == 3)
                digests[fields[0] + "/" + fields[1]] = fields[2];
        }

        return digests;
    }

    juce::Image contactSheet (const std::vector<std::pair<juce::String, juce::Image>>& thumbnails)
    {
        constexpr int columns = 5, tile = 240, label = 36;
        // Rounds up, so 12 thumbnails take 3 rows and the sheet is 1200 x 828. With no thumbnails
        // one blank row is kept, as an image needs some height.
        const int rows = ((int) thumbnails.size() + columns - 1) / columns;
        juce::Image sheet (juce::Image::RGB, columns * tile, juce::jmax (1, rows) * (tile + label), true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff303030));
        g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 13.0f, juce::Font::plain));

        for (size_t i = 0; i < thumbnails.size(); ++i)
        {
            // Index 7 lands in column 2 of row 1, at x 480 and y 276. The picture is fitted to 232
            // x 232 whatever its shape, and the label starts 2 px below it.
            const int x = (int) (i % columns) * tile, y = (int) (i / columns) * (tile + label);
            g.drawImage (thumbnails[i].second, x + 4, y + 4, tile - 8, tile - 8, 0, 0, thumbnails[i].second.getWidth(),
                         thumbnails[i].second.getHeight());
            g.setColour (juce::Colours::white);
            g.drawFittedText (thumbnails[i].first, x + 4, y + tile - 2, tile - 8, label, juce::Justification::centredTop, 2);
        }

        return sheet;
    }
}

int main (int argc, char** argv)
{
    // Wrong usage ends with 2, a failure during the work with 1.
    if (argc != 5)
    {
        std::cerr << "usage: glintwood-stock-preset-maker <content archive> <item folder> <earlier-md5.tsv>"
                     " <contact sheet.png>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // getChildFile accepts absolute paths as well, so the arguments may be of either kind.
    const auto archiveFile = cwd.getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto items = cwd.getChildFile (juce::String::fromUTF8 (argv[2]));
    const auto earlierFile = cwd.getChildFile (juce::String::fromUTF8 (argv[3]));
    const auto sheetFile = cwd.getChildFile (juce::String::fromUTF8 (argv[4]));

    // The archive is given a way to open its file, not an open stream; the lambda holds its own
    // copy of the path. findShapeFile takes no archive argument, so the override must be in place
    // before the first preset is made. It is declared after the archive and therefore ends before
    // it.
    const ContentArchive archive ([archiveFile] { return std::unique_ptr<juce::InputStream> (archiveFile.createInputStream()); });
    const ScopedContentArchiveOverride scoped (archive);

    auto photo = SyntheticPhoto::make (width, height);
    const auto earlier = readEarlierDigests (earlierFile);
    const auto folder = items.getChildFile ("EffectPresets");

    juce::String list14, list2;
    std::vector<std::pair<juce::String, juce::Image>> thumbnails;

    for (const auto& look : getStockLooks())
    {
        Made made;
        juce::String problem;

        // The first look that fails ends the run. Presets written up to then stay in the folder,
        // but the lists are not written, so new lists appear only once every preset has been made.
        if (! makePreset (look, *photo, made, problem))
        {
            std::cerr << "glintwood-stock-preset-maker: " << look.category << "/" << look.name << ": " << problem << "\n";
            return 1;
        }

        const juce::String fileName = juce::String (look.name) + ".pre";

        if (! writeIfChanged (folder.getChildFile (look.category).getChildFile (fileName), made.bytes))
        {
            std::cerr << "glintwood-stock-preset-maker: cannot write " << fileName << "\n";
            return 1;
        }

        const auto key = juce::String (look.category) + "/" + fileName;
        const auto found = earlier.find (key);
        // The digest is taken from the bytes in memory, the same ones just handed to
        // writeIfChanged. A preset without earlier versions gets an empty field, which keeps the
        // number of columns the same on every line.
        list14 << look.category << "\t" << fileName << "\t" << juce::MD5 (made.bytes).toHexString() << "\t"
               << (found != earlier.end() ? found->second : juce::String()) << "\t\t-\t\n";
        list2 << "EffectPresets/" << key << "\n";
        thumbnails.push_back ({ key, made.thumbnail });
    }

    // Stops at the first list that can't be written. The last four are written empty on each run,
    // so content left from before doesn't survive.
    const bool listsWritten = writeText (folder.getChildFile ("StockPresets14.tsv"), list14)
                               && writeText (folder.getChildFile ("StockPresets2.txt"), list2)
                               && writeText (folder.getChildFile ("StockPresets5Additions.txt"), {})
                               && writeText (folder.getChildFile ("StockPresets12Additions.txt"), {})
                               && writeText (folder.getChildFile ("StockPresets13Additions.txt"), {})
                               && writeText (folder.getChildFile ("RetiredPlaceholders.tsv"), {});

    if (! listsWritten)
    {
        std::cerr << "glintwood-stock-preset-maker: cannot write the lists\n";
        return 1;
    }

    juce::MemoryOutputStream png;
    juce::PNGImageFormat format;

    // The picture is encoded in memory first, so that writeIfChanged can compare it and leave an
    // unchanged sheet untouched.
    if (! format.writeImageToStream (contactSheet (thumbnails), png) || ! writeIfChanged (sheetFile, png.getMemoryBlock()))
    {
        std::cerr << "glintwood-stock-preset-maker: cannot write the contact sheet\n";
        return 1;
    }

    return 0;
}
