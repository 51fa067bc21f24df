// Writes valid inputs for every harness with the program's own writers and the picture libraries:
//   fuzz_seed_maker <seeds folder>
// Each harness's seeds go to <seeds folder>/<harness>/. The seeds are kept in the tree; run this again
// when a stored form changes.
#include "core/canvas/SxPlacement.h"
#include "core/canvas/SxSegment.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxImageStoredForm.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerRegistry.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/presets/PresetContainerFile.h"
#include "framework/presets/PresetThumbnail.h"
#include "fuzz/FuzzSupport.h"
#include "tests/core/platform/PictureFixtureWriters.h"
#include "tests/support/ContentArchiveFixture.h"
#include "tests/support/HostImageFileBuilder.h"

#include <cstdio>

namespace
{
    // Set by main before the first maker runs; writeSeed builds each path from it.
    juce::File seedsFolder;

    // Makes the harness's folder when needed and replaces a seed of the same name, so a repeated
    // run refreshes the seeds in place. Files under other names are left alone.
    void writeSeed (const char* harness, const juce::String& name, const void* data, size_t size)
    {
        const auto folder = seedsFolder.getChildFile (harness);
        folder.createDirectory();
        folder.getChildFile (name).replaceWithData (data, size);
    }

    void writeSeed (const char* harness, const juce::String& name, const juce::MemoryBlock& block)
    {
        writeSeed (harness, name, block.getData(), block.getSize());
    }

    // Writes the UTF-8 bytes without the terminating zero, so a text seed holds exactly what a
    // reader would find in a file.
    void writeSeed (const char* harness, const juce::String& name, const juce::String& text)
    {
        writeSeed (harness, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // Puts a selector byte before the payload where one harness folder holds several forms. For
    // image_stored_form, 0 is the bare picture stream, 1 the compressed text and 2 the raw parts;
    // for layer_stack, 0 is XML and 1 the binary stream.
    juce::MemoryBlock prefixed (std::uint8_t first, const juce::MemoryBlock& rest)
    {
        juce::MemoryBlock block (&first, 1);
        block.append (rest.getData(), rest.getSize());
        return block;
    }

    juce::MemoryBlock prefixed (std::uint8_t first, const juce::String& rest)
    {
        return prefixed (first, juce::MemoryBlock (rest.toRawUTF8(), rest.getNumBytesAsUTF8()));
    }

    // Makes a picture whose pixels differ by column and row, so swapped or shifted data would
    // show. Pixel (5, 3) gets the components 250, 80, 48 and 90. Up to 16 pixels a side the
    // products stay within a byte; beyond that the casts wrap. The caller releases the result.
    SxImageRgbaBytes* makePicture (int width, int height)
    {
        auto* picture = new SxImageRgbaBytes (width, height);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture->setPixel (makeSxPixel ((std::uint8_t) (255 - x), (std::uint8_t) (x * 16), (std::uint8_t) (y * 16), 90), x, y);

        return picture;
    }

    SxImageAlphaByte* makeMask (int width, int height)
    {
        auto* mask = new SxImageAlphaByte (width, height);

        // Runs over the mask's reported byte count rather than width times height, so the whole
        // buffer has defined contents and the seed is the same on each run. The value wraps at
        // 256: byte 36 is 252 and byte 37 is 3.
        for (size_t i = 0; i < mask->getNumBytes(); ++i)
            mask->pixels[i] = (std::uint8_t) (i * 7);

        return mask;
    }

    /** A set with the kinds of values cards hold: numbers, text in several scripts, a colour, XML. */
    SxPropertySet makeValueSet()
    {
        SxPropertySet set;
        set.setInt ("count", 42);
        set.setFloat ("amount", 0.75f);
        set.setFloat ("tiny", 1.0e-5f);
        set.setBool ("visible", true);
        // The bytes are UTF-8, so they are passed through CharPointer_UTF8; juce::String expects
        // plain ASCII from a bare char pointer. The & and < also make the XML writer escape them.
        set.setString ("greeting", juce::CharPointer_UTF8 ("Fr\xc3\xb6hliche Weihnachten \xe2\x9c\xa8 & <snow>"));
        set.setString ("lines", "first line\nsecond\tline");
        set.setColor ("colour", makeSxPixel (255, 200, 30, 10));

        // A set stored as XML inside a value gives readEveryValue a text that parses, so its
        // nested restore is reached from the seed.
        SxPropertySet inner;
        inner.setFloat ("mPt1.x", 3.5f);
        const auto xml = inner.createXml();
        // The set is given a plain pointer; the element itself still belongs to xml and dies with
        // it.
        set.setValue ("nested", xml.get());
        return set;
    }

    // Writes one value set as a plain stream, a compressed stream and XML, then the two snapshot
    // texts on their own. The streams are taken before the pictures are added, which keeps them
    // short.
    void makePropertySetSeeds()
    {
        const auto set = makeValueSet();

        juce::MemoryOutputStream plain, compressed;
        set.writeToStream (plain);
        set.writeCompressedToStream (compressed);
        writeSeed ("propertyset_stream", "values-plain", plain.getMemoryBlock());
        writeSeed ("propertyset_stream", "values-compressed", compressed.getMemoryBlock());

        auto withPictures = set;
        auto* picture = makePicture (6, 4);
        auto* mask = makeMask (5, 3);
        withPictures.addImage (picture, "photo.png");
        withPictures.addAlphaImage (mask, "mask.png");
        // Gives up the references from makePicture and makeMask; from here on only the set is
        // used.
        picture->release();
        mask->release();

        const auto xml = withPictures.createXml();
        writeSeed ("propertyset_xml", "values-and-pictures", xml->toString());
        // The same document without line breaks and indentation, so the parser sees both layouts.
        writeSeed ("propertyset_xml", "values-one-line", xml->toString (juce::XmlElement::TextFormat().singleLine()));

        SxPropertySet snapshots;
        SxPlacement placement;
        // The canvas size of 640 x 480 and the last argument match what FuzzPictureLayer passes
        // when it loads a placement.
        placement.saveToPropertySet (snapshots, "placement", { 640.0f, 480.0f }, 0);
        SxSegment segment;
        segment.saveToPropertySet (snapshots, "segment");
        // Only the value is written, not the set around it: the snapshot is itself the XML text
        // the harness reads.
        writeSeed ("propertyset_xml", "placement-snapshot", snapshots.getValue ("placement"));
        writeSeed ("propertyset_xml", "segment-snapshot", snapshots.getValue ("segment"));
    }

    // Saves one picture and one mask in both forms under four one-letter prefixes, then picks the
    // stored values out of the set by their _width, _height and _data keys. The prefixes only keep
    // the four apart and do not reach the seeds.
    void makeStoredFormSeeds()
    {
        auto* picture = makePicture (6, 4);
        auto* mask = makeMask (5, 3);

        SxPropertySet set;
        picture->saveToPropertySet (set, "c", false);
        picture->saveToPropertySet (set, "r", true);
        mask->saveToPropertySet (set, "m", false);
        mask->saveToPropertySet (set, "n", true);

        writeSeed ("image_stored_form", "compressed-picture", prefixed (1, set.getValue ("c_data")));
        writeSeed ("image_stored_form", "compressed-mask", prefixed (1, set.getValue ("m_data")));

        const auto rawParts = [&set] (const char* prefix)
        {
            // Lays out the raw form as selector 2, width text, a zero byte, height text, a zero
            // byte, then the data. Streaming a string writes no terminator, so without the zero
            // bytes a width of 6 and a height of 4 would run together as 64. The data needs no end
            // mark because it runs to the end of the seed.
            juce::MemoryOutputStream out;
            out.writeByte (2);
            out << set.getValue (juce::String (prefix) + "_width");
            out.writeByte (0);
            out << set.getValue (juce::String (prefix) + "_height");
            out.writeByte (0);
            out << set.getValue (juce::String (prefix) + "_data");
            return out.getMemoryBlock();
        };

        writeSeed ("image_stored_form", "raw-picture", rawParts ("r"));
        writeSeed ("image_stored_form", "raw-mask", rawParts ("n"));

        // The picture stream is the compressed form's zlib payload, alone or after its tag and length.
        juce::MemoryBlock zlibPayload;
        SxImageStoredForm::decodeBase64 (set.getValue ("c_data"), zlibPayload);
        writeSeed ("image_stored_form", "picture-stream", prefixed (0, zlibPayload));

        // Released only now because the set was filled from both above; nothing after this uses
        // them.
        picture->release();
        mask->release();
    }

    // Builds the same small archive twice, with a plain and a compressed index, so that the fuzzer
    // starts with both index readers reached. One item is a PNG in a subfolder and the other plain
    // bytes, which exercises picture loading as well as the raw item path.
    void makeArchiveSeeds()
    {
        juce::Image image (juce::Image::ARGB, 8, 6, true);
        image.clear ({ 0, 0, 8, 6 }, juce::Colours::orange.withAlpha (0.5f));

        for (const bool compressedIndex : { false, true })
        {
            ContentArchiveFixture fixture (compressedIndex ? 1 : 0, 0x5a);
            fixture.addCategory ("Pictures", { { "Stars/star.png", ContentArchiveFixture::encodePng (image) },
                                               { "notes.txt", ContentArchiveFixture::bytesOf ("plain item") } });
            // The options travel as a text named after the category. The quoted value contains a
            // space, so splitting at spaces alone would break it.
            fixture.addText ("Pictures Options", "star \"size 3\" notes 1");
            writeSeed ("content_archive", compressedIndex ? "archive-compressed-index" : "archive-plain-index",
                       fixture.build (compressedIndex));
        }
    }

    void makeStackSeeds()
    {
        // Must come before createFromClassName, which can find the layer class only once it is
        // registered.
        registerFuzzLayers();

        LayerManager stack;

        for (int i = 0; i < 2; ++i)
        {
            auto* layer = Layer::createFromClassName ("FuzzPictureLayer");

            if (layer == nullptr)
                return;

            // Two layers give the saved set numbered keys for 0 and 1. Layer 0 keeps its settings
            // as saved, while layer 1 gets pictures below, so one seed covers a layer with stored
            // images and one without.
            stack.addLayer (layer);
        }

        SxPropertySet set;
        stack.saveToPropertySet (set, nullptr);

        // The harness's layer keeps its stored pictures in its settings; put some there as a card would.
        const auto withPicture = [] (const juce::String& xmlText)
        {
            // Starts from the settings the layer saved and adds to them. FuzzPictureLayer
            // overrides loading but not saving, so the picture, mask and amount keys have to be
            // put in by hand. Text that does not parse leaves the settings empty before the
            // additions.
            SxPropertySet settings;

            if (auto xml = juce::parseXML (xmlText))
                settings.restoreFromXml (*xml);

            auto* picture = makePicture (4, 3);
            auto* mask = makeMask (4, 3);
            // The picture is stored compressed and the mask raw, so both passes of
            // FuzzPictureLayer's loading loop have an image to find.
            picture->saveToPropertySet (settings, "picture", false);
            mask->saveToPropertySet (settings, "mask", true);
            picture->release();
            mask->release();
            settings.setFloat ("amount", 0.25f);

            // Going through a set turns the XML into text exactly as the set stores XML values, so
            // the result can stand in for the saved EffectDictionary1 string.
            SxPropertySet holder;
            const auto xml = settings.createXml();
            holder.setValue ("xml", xml.get());
            return holder.getValue ("xml");
        };

        set.setString ("EffectDictionary1", withPicture (set.getValue ("EffectDictionary1")));

        const auto xml = set.createXml();
        // The same edited set goes out twice, as XML behind selector 0 and as a stream behind
        // selector 1.
        writeSeed ("layer_stack", "stack-xml", prefixed (0, xml->toString()));

        juce::MemoryOutputStream stream;
        set.writeToStream (stream);
        writeSeed ("layer_stack", "stack-stream", prefixed (1, stream.getMemoryBlock()));
    }

    // Writes small pictures for each format decoder, choosing options that lead into different
    // branches: colour model, alpha, interlacing, tiling, compression and palette. The sizes stay
    // tiny so that mutations fall on structure rather than on long runs of pixel data.
    void makePictureSeeds()
    {
        const auto picture = makeGradientPicture (24, 16, true);
        const auto opaque = makeGradientPicture (24, 16, false);

        writeSeed ("picture_jpeg", "baseline.jpg", writeJpeg (opaque));
        JpegOptions grey;
        grey.greyscale = true;
        writeSeed ("picture_jpeg", "grey.jpg", writeJpeg (opaque, grey));
        writeSeed ("picture_jpeg", "cmyk.jpg", writeCmykJpeg (16, 8, 10, 80, 160, 20));

        writeSeed ("picture_png", "alpha.png", writePng (picture));
        PngOptions withProfile;
        withProfile.iccProfile = makeWideGamutProfile();
        writeSeed ("picture_png", "wide-gamut-profile.png", writePng (opaque, withProfile));
        PngOptions interlaced;
        interlaced.interlaced = true;
        // The opaque gradient is the source here, so the file is written without an alpha channel
        // and the interlaced path is met with plain colour.
        interlaced.alpha = false;
        writeSeed ("picture_png", "interlaced.png", writePng (opaque, interlaced));

        writeSeed ("picture_tiff", "rgb.tif", writeTiff (picture));
        TiffOptions lzwTiled;
        // 5 is the TIFF compression code for LZW. Tiles are combined with it, so this one seed
        // reaches both the tile layout and the LZW decoder.
        lzwTiled.compression = 5;
        lzwTiled.tiled = true;
        writeSeed ("picture_tiff", "lzw-tiled.tif", writeTiff (opaque, lzwTiled));
        writeSeed ("picture_tiff", "cmyk.tif", writeCmykTiff (16, 8, 10, 80, 160, 20));

        writeSeed ("picture_jpeg2000", "alpha.jp2", writeJpeg2000 (picture, true));
        // The same format without the JP2 boxes around it: a bare codestream starts with different
        // bytes, so it tests recognition as well as decoding.
        writeSeed ("picture_jpeg2000", "codestream.j2k", writeJpeg2000 (opaque, false, true));

        // GIF and palette BMP hold at most 256 colours.
        const auto fewColours = makeQuadrantPicture (24, 16);
        writeSeed ("picture_gif", "plain.gif", writeGif (fewColours));
        writeSeed ("picture_gif", "interlaced.gif", writeGif (fewColours, true));

        for (const int bits : { 4, 8, 24, 32 })
        {
            BmpOptions options;
            options.bitsPerPixel = bits;
            // The palette depths, 4 and 8, take the picture with few colours, as a 4-bit palette
            // has only 16 entries; 24 and 32 bits can hold the full gradient.
            writeSeed ("picture_bmp", "bits-" + juce::String (bits) + ".bmp", writeBmp (bits <= 8 ? fewColours : opaque, options));
        }

        writeSeed ("picture_psd", "rgb.psd", writePsd (opaque));
        PsdOptions packed;
        packed.packBits = true;
        packed.alpha = true;
        writeSeed ("picture_psd", "packbits-alpha.psd", writePsd (picture, packed));

        // libraw takes nothing under 22 pixels a side for a camera picture: a smaller seed never gets past
        // its identification, and the fuzzer would never reach the developing and the camera data.
        const auto rawScene = makeGradientPicture (24, 22, false);
        const auto writeDngSeed = [&rawScene] (const juce::String& name, int orientation)
        {
            // The DNG writer works on a file, so the seed is written to a temporary one, read back
            // into memory and deleted before it goes to the seeds folder.
            const auto dng = juce::File::createTempFile (".dng");
            writeLinearDng (dng, rawScene, orientation);
            juce::MemoryBlock dngBytes;
            dng.loadFileAsData (dngBytes);
            dng.deleteFile();
            writeSeed ("picture_raw", name, dngBytes);
        };
        writeDngSeed ("linear.dng", 0);
        // Orientation 6 asks for a quarter turn, so the 24 x 22 scene comes out as 22 x 24; the
        // first seed passes 0 to the same writer and scene.
        writeDngSeed ("linear-turned.dng", 6);
    }

    // A layer preset's settings in every form a preset file takes; the thumbnail is a small render, so the
    // seed stays short while its JPEG is a whole 400 x 400 picture as the program writes it.
    void makePresetSeeds()
    {
        SxPropertySet settings;
        // The count and the key endings belong together: one layer means keys ending in 0, and a
        // higher count would need further ClassName and EffectDictionary entries.
        settings.setInt ("LayerCount", 1);
        settings.setString ("ClassName0", "FuzzLayer");
        settings.setString ("EffectDictionary0", "<?xml version=\"1.0\"?> <plist><dict><key>amount</key><string>0.5</string></dict></plist>");
        settings.setString ("PresetDescription", "A seed");

        auto* render = makePicture (6, 4);
        const auto thumbnail = PresetThumbnail::makeThumbnail (render, true);
        // The thumbnail is already made, so the render is no longer needed; both containers below
        // reuse that one thumbnail.
        render->release();

        juce::MemoryBlock ver3;
        // The flag is the only difference between the two version 3 seeds, so comparing them shows
        // what compression changes.
        PresetContainerFile::makeVer3Bytes (settings, thumbnail, false, ver3);
        writeSeed ("preset_container", "ver3.pre", ver3);

        juce::MemoryBlock compressed;
        PresetContainerFile::makeVer3Bytes (settings, thumbnail, true, compressed);
        writeSeed ("preset_container", "ver3-compressed.pre", compressed);

        // The version 2 and XML forms are made from the settings alone and carry no thumbnail.
        writeSeed ("preset_container", "ver2.photosData", PresetContainerFile::makeVer2Bytes (settings));
        writeSeed ("preset_container", "xml.pre", settings.createXml()->toString());
    }

    // Host image files as the exchange-file hosts write them: grey and RGB, 8 and 16 bits, with alpha, with
    // a selection plane, and with a selection block behind the mask flag.
    void makeHostImageSeeds()
    {
        // bytesPerPixel is the number of planes times the sample size: rgb-16-alpha has 4 planes
        // of 2 bytes, so 8, and rgb-8-selection has 5 planes of 1 byte, so 5. A new row has to
        // keep this relation, or the row size and the pixel data would disagree.
        struct Seed { const char* name; int mode, planes, bytesPerPixel; bool maskBlock; };
        const Seed seeds[] = {
            { "grey-8",            1, 2, 2,  false },
            { "rgb-8-selection",   3, 5, 5,  false },
            { "grey-16",          10, 1, 2,  false },
            { "rgb-16-alpha",     11, 4, 8,  false },
            { "rgb-8-mask-block",  3, 3, 3,  true },
        };

        for (const auto& seed : seeds)
        {
            HostImageFileBuilder b;
            b.categoryName = "Glow";
            b.actionData = HostImageFileBuilder::bytes ({ 1, 2, 3 });
            b.picture (6, 4, seed.mode, seed.planes, seed.bytesPerPixel, 2);

            // Runs after picture, as the loop takes its length from the builder's rowBytes: four
            // rows of that size, matching the height of 4. The mask keeps each value within a
            // byte, so i = 7 gives 259 and stores 3.
            for (int i = 0; i < b.rowBytes * 4; ++i)
                b.pixels.append (HostImageFileBuilder::bytes ({ (i * 37) & 0xff }).getData(), 1);

            if (seed.maskBlock)
            {
                b.maskFlag = 1;
                // One byte more than the width of 6, so each mask row ends in a spare byte and a
                // reader has to step by the row size. The loop below fills 7 x 4 = 28 bytes to
                // match.
                b.maskRowBytes = 7;
                for (int i = 0; i < 7 * 4; ++i)
                    b.mask.append (HostImageFileBuilder::bytes ({ (i * 53) & 0xff }).getData(), 1);
            }

            writeSeed ("host_image", seed.name, b.build());
        }
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: fuzz_seed_maker <seeds folder>\n");
        return 2;
    }

    // A relative argument is resolved against the working directory; an absolute path is taken as
    // it stands.
    seedsFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    // The makers share nothing but seedsFolder and write to separate harness folders, so their
    // order is free; makeStackSeeds registers the layer classes it needs itself.
    makePropertySetSeeds();
    makeStoredFormSeeds();
    makeArchiveSeeds();
    makeStackSeeds();
    makePictureSeeds();
    makePresetSeeds();
    makeHostImageSeeds();
    return 0;
}
