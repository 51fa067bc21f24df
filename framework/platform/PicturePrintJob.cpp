/*
 * Turns a picture into a one-page PDF and hands it to a printer. printPicture compresses the
 * picture with encodePrintJpeg, has placePictureOnPage fit it to the paper and makePicturePdf wrap
 * the two together. A failed encoding travels on as an empty block, which makes the PDF empty too,
 * so one check before printing covers both.
 */
#include "framework/platform/PicturePrintJob.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/FormatEncoders.h"
#include "framework/platform/PicturePdf.h"

namespace
{
    constexpr SxPixel opaqueWhite = makeSxPixel (255, 255, 255, 255);
}

juce::MemoryBlock encodePrintJpeg (SxImageRgbaBytes& picture)
{
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0)
        return {};

    // JPEG keeps no alpha: what is transparent prints as the paper's white, not as the colour under it.
    picture.flattenOntoColor (opaqueWhite);

    EncoderRows rows;
    rows.width = picture.width;
    rows.height = picture.height;
    rows.order = EncoderSampleOrder::argb;
    // Rows are read straight from the picture's memory and the buffer offered is ignored, so the
    // picture must stay alive and unchanged until encodeJpeg returns.
    rows.getRow = [&picture] (int y, std::uint8_t*) { return static_cast<const std::uint8_t*> (picture.getLinePointer (y)); };
    rows.rowsFromAnyThread = true;

    JpegSettings settings;
    settings.quality = getJpegLibraryQuality (printJpegQuality);

    juce::MemoryBlock jpeg;
    juce::MemoryOutputStream out (jpeg, false);
    if (! encodeJpeg (rows, settings, out))
        return {};

    // Flushing trims the block to the bytes written; spare room at its end would otherwise count
    // as JPEG data.
    out.flush();
    return jpeg;
}

juce::Result printPicture (SxImageRgbaBytes& picture, const PrinterDestination& printer, const PrintPaper& paper,
                           const juce::String& jobTitle)
{
    juce::MemoryBlock pdf;

    try
    {
        const auto jpeg = encodePrintJpeg (picture);
        const auto placement = placePictureOnPage (picture.width, picture.height, paper.widthPoints, paper.heightPoints);
        pdf = makePicturePdf (jpeg, picture.width, picture.height, placement);

        if (pdf.isEmpty())
            return juce::Result::fail ("The picture could not be made into a page");

        return printer.printPdf (pdf, jobTitle, paper, placement.landscape);
    }
    catch (const std::bad_alloc&)
    {
        return juce::Result::fail ("There is not enough memory to print the picture");
    }
}
