// Saving the finished picture: each format read back with its own library, exiv2 and the program's reader.
#include "tests/core/platform/PictureTestHelpers.h"
#include "tests/core/platform/WrittenPictureReaders.h"

#include "core/platform/FormatEncoders.h"
#include "core/platform/PictureReader.h"
#include "core/platform/PictureWriter.h"

#include <gtest/gtest.h>

#include <thread>

#include <tiffio.h>

namespace
{
    /** A straight ARGB picture as the save road hands it over, with the pixels it views. */
    struct SavedPicture
    {
        FixturePicture source;
        std::vector<std::uint8_t> argb;
        // Points into argb and owns nothing. It is valid only as long as this object lives, and a
        // copy of the object would still point at the pixels of the first one.
        SxExportBitmap bitmap;

        explicit SavedPicture (FixturePicture picture) : source (std::move (picture))
        {
            argb.resize (source.rgba.size());
            // Moves alpha from the last place to the first: RGBA (10, 20, 30, 255) becomes ARGB
            // (255, 10, 20, 30).
            for (std::size_t i = 0; i < source.rgba.size(); i += 4)
            {
                argb[i] = source.rgba[i + 3];
                argb[i + 1] = source.rgba[i];
                argb[i + 2] = source.rgba[i + 1];
                argb[i + 3] = source.rgba[i + 2];
            }
            bitmap.width = source.width;
            bitmap.height = source.height;
            // The rows follow each other without padding, so a picture 48 pixels wide has rows of
            // 192 bytes.
            bitmap.rowBytes = (std::size_t) source.width * 4;
            bitmap.pixels = argb.data();
        }
    };

    // A failed load is not reported here. The block then stays empty, and the checks on its
    // content fail instead.
    juce::MemoryBlock readFile (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // The tolerance is the largest difference allowed per colour channel. The 0 for JPEG 2000
    // holds only at quality 1.0, which the tests comparing pixels use.
    struct FormatCase { SavedPictureFormat format; const char* name; const char* extension; int tolerance; };
    const FormatCase formats[] = {
        { SavedPictureFormat::jpeg,     "JPEG",      "jpg",  10 },
        { SavedPictureFormat::jpeg2000, "JPEG 2000", "jp2",  0 },
        { SavedPictureFormat::png,      "PNG",       "png",  0 },
        { SavedPictureFormat::tiff,     "TIFF",      "tiff", 0 },
    };

    // JPEG carries no alpha: its picture is opaque, as the save road flattens it, and smooth in every
    // channel, so that the lossy coding stays within a small tolerance.
    FixturePicture makePictureFor (SavedPictureFormat format, int width = 48, int height = 32)
    {
        if (format != SavedPictureFormat::jpeg)
            return makeGradientPicture (width, height, true);

        FixturePicture p (width, height);
        // The ramps reach 0 and 255 exactly at the edges: for width 48, x = 47 gives 47 * 255 / 47
        // = 255. Dividing by width - 1 and height - 1 means that both sides must be at least 2.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                p.set (x, y, (std::uint8_t) (x * 255 / (width - 1)), (std::uint8_t) (y * 255 / (height - 1)),
                       (std::uint8_t) ((x + y) * 255 / (width + height - 2)));
        return p;
    }

    // -1 stands for a field that the file does not have, so that it differs from a stored 0.
    struct TiffTags { int compression = -1, extraSamples = -1, extraSampleKind = -1, resolutionUnit = -1; float xResolution = 0; };

    TiffTags readTiffTags (const juce::File& file)
    {
        TiffTags tags;
        // If the file does not open, the tags come back with their starting values, and the
        // comparisons in the tests fail.
        TIFF* tif = TIFFOpen (file.getFullPathName().toRawUTF8(), "r");
        if (tif == nullptr)
            return tags;

        // TIFFGetField takes untyped variable arguments, so these types must match what libtiff
        // writes for each tag: 16-bit numbers, and a float for the resolution.
        std::uint16_t compression = 0, unit = 0, count = 0;
        std::uint16_t* kinds = nullptr;
        float x = 0;
        if (TIFFGetField (tif, TIFFTAG_COMPRESSION, &compression))              tags.compression = compression;
        // The list of kinds belongs to libtiff and goes away with TIFFClose, so its first entry is
        // copied out now. A count of 0 would leave no entry to read.
        if (TIFFGetField (tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count)  tags.extraSamples = count, tags.extraSampleKind = kinds[0];
        if (TIFFGetField (tif, TIFFTAG_RESOLUTIONUNIT, &unit))                  tags.resolutionUnit = unit;
        if (TIFFGetField (tif, TIFFTAG_XRESOLUTION, &x))                        tags.xResolution = x;
        TIFFClose (tif);
        return tags;
    }
}

TEST (PictureWriter, EachFormatReadsBackWithItsSizeAndPixels)
{
    ScratchFolder folder;

    for (const auto& f : formats)
    {
        const SavedPicture picture (makePictureFor (f.format));
        const auto file = folder.getFile (juce::String ("picture.") + f.extension);

        // Quality 1.0 matters here, since JPEG 2000 is compared with tolerance 0. The empty braces
        // mean that there is no camera data.
        const auto result = writePictureFile (picture.bitmap, f.format, 1.0f, 300, 300, {}, file);
        ASSERT_TRUE (result.wasOk()) << f.name << ": " << result.getErrorMessage();

        const auto decoded = readPictureFile (file.getFullPathName());
        EXPECT_TRUE (picturesMatch (decoded, picture.source, f.tolerance)) << f.name;
    }
}

TEST (PictureWriter, TheResolutionIsKeptAnd72WhenThereIsNone)
{
    ScratchFolder folder;

    for (const auto& f : formats)
    {
        // 0 stands for a picture without a resolution. It must be saved as 72 dpi, so reading it
        // back gives 72 and not 0.
        for (const double dpi : { 300.0, 0.0 })
        {
            const SavedPicture picture (makePictureFor (f.format, 16, 8));
            const auto file = folder.getFile (juce::String ("res.") + f.extension);
            ASSERT_TRUE (writePictureFile (picture.bitmap, f.format, 0.8f, dpi, dpi, {}, file).wasOk()) << f.name;

            const double expected = dpi > 0 ? dpi : 72.0;
            const auto decoded = readPictureFile (file.getFullPathName());
            ASSERT_TRUE (decoded.isDecoded()) << f.name;
            EXPECT_NEAR (decoded.dpiX, expected, 0.01) << f.name << " at " << dpi;
            EXPECT_NEAR (decoded.dpiY, expected, 0.01) << f.name << " at " << dpi;
        }
    }
}

TEST (PictureWriter, FormatsCarryTheResolutionInTheirOwnFields)
{
    ScratchFolder folder;
    // JPEG needs the opaque picture. The other three formats are given the one with alpha, so that
    // their alpha fields can be checked too.
    const SavedPicture opaque (makePictureFor (SavedPictureFormat::jpeg, 16, 8));
    const SavedPicture withAlpha (makePictureFor (SavedPictureFormat::png, 16, 8));

    const auto jpeg = folder.getFile ("a.jpg");
    ASSERT_TRUE (writePictureFile (opaque.bitmap, SavedPictureFormat::jpeg, 0.8f, 300, 150, {}, jpeg).wasOk());
    const auto header = readJpegHeader (readFile (jpeg));
    // Density unit 1 means dots per inch. The two axes are given different values, so a swap would
    // show.
    EXPECT_EQ (header.densityUnit, 1);
    EXPECT_EQ (header.densityX, 300);
    EXPECT_EQ (header.densityY, 150);
    EXPECT_TRUE (header.app1Payloads.empty());  // no camera data to write

    const auto png = folder.getFile ("a.png");
    ASSERT_TRUE (writePictureFile (withAlpha.bitmap, SavedPictureFormat::png, 0.8f, 300, 300, {}, png).wasOk());
    const auto chunks = readPngChunks (readFile (png));
    // PNG counts whole pixels per metre: 300 / 0.0254 = 11811.02, stored as 11811. Unit 1 is the
    // metre.
    EXPECT_EQ (chunks.physX, 11811u);
    EXPECT_EQ (chunks.physUnit, 1);
    // Colour type 6 is RGB with alpha.
    EXPECT_EQ (chunks.colourType, 6);
    EXPECT_FALSE (chunks.hasExif);

    const auto tiff = folder.getFile ("a.tiff");
    ASSERT_TRUE (writePictureFile (withAlpha.bitmap, SavedPictureFormat::tiff, 0.8f, 300, 300, {}, tiff).wasOk());
    const auto tags = readTiffTags (tiff);
    // Compression 5 is LZW. The one extra sample is alpha, and its kind 2 says unassociated, so
    // the colours are stored without being multiplied by it. Resolution unit 2 is the inch.
    EXPECT_EQ (tags.compression, 5);
    EXPECT_EQ (tags.extraSamples, 1);
    EXPECT_EQ (tags.extraSampleKind, 2);
    EXPECT_EQ (tags.resolutionUnit, 2);
    EXPECT_FLOAT_EQ (tags.xResolution, 300.0f);

    // JPEG 2000 has its resolution in camera data made for it.
    const auto jp2 = folder.getFile ("a.jp2");
    ASSERT_TRUE (writePictureFile (withAlpha.bitmap, SavedPictureFormat::jpeg2000, 0.8f, 300, 300, {}, jp2).wasOk());
    const auto jp2Exif = readExifTags (readFile (jp2));
    // EXIF keeps the resolution as a fraction, so 300 dpi reads as "300/1".
    EXPECT_EQ (jp2Exif["Exif.Image.XResolution"], "300/1");
    EXPECT_EQ (jp2Exif["Exif.Image.ResolutionUnit"], "2");
}

TEST (PictureWriter, TheCameraDataIsKeptWithTheSavedSizeUprightAndWithoutTheOldThumbnail)
{
    ScratchFolder folder;
    const auto cameraData = makeOpenedPhotoCameraData();

    for (const auto& f : formats)
    {
        // 40 x 24 are the numbers that the pixel dimensions in the camera data must show further
        // down, whatever the opened photo said.
        const SavedPicture picture (makePictureFor (f.format, 40, 24));
        const auto file = folder.getFile (juce::String ("camera.") + f.extension);
        const auto result = writePictureFile (picture.bitmap, f.format, 1.0f, 300, 300, cameraData, file);
        ASSERT_TRUE (result.wasOk()) << f.name << ": " << result.getErrorMessage();

        const auto exif = readExifTags (readFile (file));
        ASSERT_TRUE (exif.readable) << f.name;
        EXPECT_EQ (exif["Exif.Image.Make"], "Acme") << f.name;
        EXPECT_EQ (exif["Exif.Image.Model"], "Snapper 9") << f.name;
        EXPECT_EQ (exif["Exif.Photo.DateTimeOriginal"], "2024:12:01 10:20:30") << f.name;
        EXPECT_EQ (exif["Exif.GPSInfo.GPSLatitudeRef"], "N") << f.name;
        // The saved pixels are upright already, so any other value would make readers turn them
        // again.
        EXPECT_EQ (exif["Exif.Image.Orientation"], "1") << f.name;
        EXPECT_EQ (exif["Exif.Image.XResolution"], "300/1") << f.name;
        EXPECT_EQ (exif["Exif.Image.ResolutionUnit"], "2") << f.name;
        EXPECT_EQ (exif["Exif.Photo.PixelXDimension"], "40") << f.name;
        EXPECT_EQ (exif["Exif.Photo.PixelYDimension"], "24") << f.name;
        // A thumbnail of the opened photo would show the picture as it was before editing.
        EXPECT_FALSE (exif.hasGroup ("Exif.Thumbnail.")) << f.name;

        // The opened file's structure is not carried over (a TIFF states its own).
        EXPECT_NE (exif["Exif.Image.ImageWidth"], "9999") << f.name;
        EXPECT_NE (exif["Exif.Image.Compression"], "6") << f.name;

        // The program reads it back upright, at the saved resolution, with the camera data.
        const auto decoded = readPictureFile (file.getFullPathName());
        EXPECT_TRUE (picturesMatch (decoded, picture.source, f.tolerance)) << f.name;
        EXPECT_NEAR (decoded.dpiX, 300.0, 0.01) << f.name;
        EXPECT_GT (decoded.exif.getSize(), 0u) << f.name;
    }

    // The TIFF's own tags survive the camera data written into it.
    const auto tags = readTiffTags (folder.getFile ("camera.tiff"));
    EXPECT_EQ (tags.compression, 5);
    EXPECT_EQ (tags.extraSampleKind, 2);
}

TEST (PictureWriter, Jpeg2000FilesGrowWithQualityAndTheTopIsLossless)
{
    ScratchFolder folder;
    const SavedPicture picture (makeGradientPicture (96, 96, true));

    // Starting from 0 makes the first step check that the file is not empty. Each later file must
    // be larger than the one before it, so the qualities have to be listed in rising order.
    std::int64_t previous = 0;
    for (const float quality : { 0.2f, 0.5f, 0.8f, 1.0f })
    {
        const auto file = folder.getFile ("q.jp2");
        ASSERT_TRUE (writePictureFile (picture.bitmap, SavedPictureFormat::jpeg2000, quality, 72, 72, {}, file).wasOk());
        EXPECT_GT (file.getSize(), previous) << "quality " << quality;
        previous = file.getSize();

        // An exact comparison works here, because the value comes straight from the list above.
        // Only this top quality has to give back every pixel.
        if (quality == 1.0f)
        {
            EXPECT_TRUE (picturesMatch (readPictureFile (file.getFullPathName()), picture.source, 0));
        }
    }
}

TEST (PictureWriter, JpegQualityFollowsTheSlider)
{
    ScratchFolder folder;
    const SavedPicture picture (makeGradientPicture (64, 64, false));

    // Uses EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
    // return a size.
    const auto sizeAt = [&] (float quality)
    {
        const auto file = folder.getFile ("q.jpg");
        EXPECT_TRUE (writePictureFile (picture.bitmap, SavedPictureFormat::jpeg, quality, 72, 72, {}, file).wasOk());
        return file.getSize();
    };

    EXPECT_LT (sizeAt (0.2f), sizeAt (0.8f));
    // A negative quality means that none was chosen, and it must give the same file size as 0.85.
    EXPECT_EQ (sizeAt (-1.0f), sizeAt (0.85f));
    // The quality is scaled to 1 to 100 and limited at both ends: 0 gives 1, 0.804 gives 80 and
    // 2.0 gives 100. The negative value is not limited to 1 but gives the default of 85.
    EXPECT_EQ (getJpegLibraryQuality (0.0f), 1);
    EXPECT_EQ (getJpegLibraryQuality (0.804f), 80);
    EXPECT_EQ (getJpegLibraryQuality (2.0f), 100);
    EXPECT_EQ (getJpegLibraryQuality (-1.0f), 85);
}

TEST (PictureWriter, FailuresAreReportedAndLeaveTheOldFile)
{
    ScratchFolder folder;
    const SavedPicture picture (makePictureFor (SavedPictureFormat::png, 8, 8));
    const auto file = folder.getFile ("keep.png");
    // Puts something at the target, so that the test can tell an untouched file from one that was
    // replaced or emptied.
    file.replaceWithText ("the old picture");

    AtomicWriteFault fault;
    fault.failAtRename = true;
    // The failed save must name the file in its message and leave the old text in place.
    const auto failed = writePictureFile (picture.bitmap, SavedPictureFormat::png, 1.0f, 72, 72, {}, file, &fault);
    EXPECT_TRUE (failed.failed());
    EXPECT_TRUE (failed.getErrorMessage().contains ("keep.png"));
    EXPECT_EQ (file.loadFileAsString(), "the old picture");

    // The writer does not create a missing folder. It fails and says why.
    const auto missing = writePictureFile (picture.bitmap, SavedPictureFormat::png, 1.0f, 72, 72, {},
                                           folder.getFile ("no such folder/picture.png"));
    EXPECT_TRUE (missing.failed());
    EXPECT_TRUE (missing.getErrorMessage().contains ("does not exist"));

    // A bitmap without size or pixels must be refused before anything appears at the target path.
    SxExportBitmap empty;
    EXPECT_TRUE (writePictureFile (empty, SavedPictureFormat::tiff, 1.0f, 72, 72, {}, folder.getFile ("x.tiff")).failed());
    EXPECT_FALSE (folder.getFile ("x.tiff").exists());
}

TEST (PictureWriter, UnreadableCameraDataIsLeftOutRatherThanFailingTheSave)
{
    ScratchFolder folder;
    // One opaque picture serves all four formats here, as the pixels are not compared.
    const SavedPicture picture (makePictureFor (SavedPictureFormat::jpeg, 8, 8));
    // The junk begins like a little-endian TIFF header, so it looks like camera data at first. The
    // length 32 is given outright, because the text contains a zero byte at which a string would
    // end.
    const juce::MemoryBlock junk ("II*\0garbage that is no directory", 32);

    for (const auto& f : formats)
    {
        const auto file = folder.getFile (juce::String ("junk.") + f.extension);
        EXPECT_TRUE (writePictureFile (picture.bitmap, f.format, 0.9f, 200, 200, junk, file).wasOk()) << f.name;
        // Leaving out the camera data must not cost the resolution, which still has to come back
        // as 200.
        EXPECT_NEAR (readPictureFile (file.getFullPathName()).dpiX, 200.0, 0.01) << f.name;
    }
}

TEST (PictureWriter, TwoPicturesWrittenAtOnceBothComeOutRight)
{
    ScratchFolder folder;
    const auto cameraData = makeOpenedPhotoCameraData();

    for (const auto& f : formats)
    {
        // The two pictures have swapped sides, different resolutions, and camera data in the first
        // only. If the writers shared any state, a mix-up would show in the size or the pixels.
        const SavedPicture first (makePictureFor (f.format, 120, 80));
        const SavedPicture second (makePictureFor (f.format, 80, 120));
        const auto firstFile = folder.getFile (juce::String ("first.") + f.extension);
        const auto secondFile = folder.getFile (juce::String ("second.") + f.extension);

        // Both start as failures, so only a write that really finished can turn them into a
        // success. Each thread sets its own result, so no lock is needed.
        juce::Result firstResult = juce::Result::fail ("not run"), secondResult = juce::Result::fail ("not run");
        std::thread a ([&] { firstResult = writePictureFile (first.bitmap, f.format, 1.0f, 300, 300, cameraData, firstFile); });
        std::thread b ([&] { secondResult = writePictureFile (second.bitmap, f.format, 1.0f, 150, 150, {}, secondFile); });
        // Both threads are joined before the first check. The results may only be read after that,
        // and an ASSERT that left the test with a thread still joinable would end the whole
        // program.
        a.join();
        b.join();

        ASSERT_TRUE (firstResult.wasOk()) << f.name;
        ASSERT_TRUE (secondResult.wasOk()) << f.name;
        EXPECT_TRUE (picturesMatch (readPictureFile (firstFile.getFullPathName()), first.source, f.tolerance)) << f.name;
        EXPECT_TRUE (picturesMatch (readPictureFile (secondFile.getFullPathName()), second.source, f.tolerance)) << f.name;
        // The camera data must have reached the first file although the other thread was writing
        // without any.
        EXPECT_EQ (readExifTags (readFile (firstFile))["Exif.Image.Make"], "Acme") << f.name;
    }
}
