/*
 * Builds a one-page PDF by hand around a JPEG that is copied in unchanged. placePictureOnPage
 * settles the page's orientation and the picture's rectangle; makePicturePdf writes them out as
 * five numbered objects through PdfWriter, then a cross-reference table from the offsets PdfWriter
 * collected. The objects refer to each other by fixed numbers, so the order in which they are
 * written must not change.
 */
#include "framework/platform/PicturePdf.h"

#include <cstdio>
#include <vector>

namespace
{
    // Numbers in the page description: plain decimals with a point, whatever the locale.
    juce::String pdfNumber (double value)
    {
        char buffer[64];
        std::snprintf (buffer, sizeof (buffer), "%.4f", value);
        auto text = juce::String (buffer).replaceCharacter (',', '.');
        // Without a point the zeros count: "100" would shrink to "1". With one, "595.2800" becomes
        // "595.28" and "842.0000" becomes "842".
        if (text.containsChar ('.'))
            text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
        // A tiny negative such as -0.00001 is printed as "-0.0000" and trimmed to "-0".
        return text == "-0" || text.isEmpty() ? juce::String ("0") : text;
    }

    // Writes the objects one after another and remembers where each starts, for the cross-reference table.
    struct PdfWriter
    {
        juce::MemoryOutputStream out;
        std::vector<juce::int64> offsets;

        void beginObject()
        {
            // Taken before the header is written, because the table must point at the object's
            // number. The new count is that number, so the first object is 1.
            offsets.push_back ((juce::int64) out.getPosition());
            out << (int) offsets.size() << " 0 obj\n";
        }

        void endObject()    { out << "endobj\n"; }

        void writeAscii (const juce::String& text)  { out.write (text.toRawUTF8(), text.getNumBytesAsUTF8()); }
    };
}

PicturePagePlacement placePictureOnPage (int pictureWidth, int pictureHeight, double paperWidth, double paperHeight)
{
    PicturePagePlacement p;
    p.landscape = pictureWidth > pictureHeight;

    const double shortSide = juce::jmin (paperWidth, paperHeight);
    const double longSide = juce::jmax (paperWidth, paperHeight);
    p.pageWidth = p.landscape ? longSide : shortSide;
    p.pageHeight = p.landscape ? shortSide : longSide;

    // The page size is already set here, while the picture's rectangle stays zero; the divisions
    // below need positive sizes.
    if (pictureWidth <= 0 || pictureHeight <= 0 || shortSide <= 0.0)
        return p;

    // The smaller ratio keeps the whole picture on the page. 4000 x 3000 on 595 x 842 gives a page
    // of 842 x 595 and min (0.2105, 0.1983), so the picture is 793.3 x 595 with x = 24.3 and y =
    // 0.
    const double scale = juce::jmin (p.pageWidth / pictureWidth, p.pageHeight / pictureHeight);
    p.width = pictureWidth * scale;
    p.height = pictureHeight * scale;
    p.x = (p.pageWidth - p.width) / 2.0;
    p.y = (p.pageHeight - p.height) / 2.0;
    return p;
}

juce::MemoryBlock makePicturePdf (const juce::MemoryBlock& jpeg, int pixelWidth, int pixelHeight,
                                  const PicturePagePlacement& placement)
{
    if (jpeg.isEmpty() || pixelWidth <= 0 || pixelHeight <= 0 || placement.pageWidth <= 0.0 || placement.pageHeight <= 0.0)
        return {};

    PdfWriter pdf;
    // The binary comment line tells transfer programs that the file holds binary data.
    pdf.writeAscii ("%PDF-1.4\n%");
    const std::uint8_t binaryMark[] = { 0xe2, 0xe3, 0xcf, 0xd3, '\n' };
    pdf.out.write (binaryMark, sizeof (binaryMark));

    pdf.beginObject();  // 1: catalogue
    pdf.writeAscii ("<< /Type /Catalog /Pages 2 0 R >>\n");
    pdf.endObject();

    pdf.beginObject();  // 2: page tree
    pdf.writeAscii ("<< /Type /Pages /Kids [3 0 R] /Count 1 >>\n");
    pdf.endObject();

    pdf.beginObject();  // 3: the page
    pdf.writeAscii ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + pdfNumber (placement.pageWidth) + " "
                    + pdfNumber (placement.pageHeight) + "] /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>\n");
    pdf.endObject();

    pdf.beginObject();  // 4: the picture, the JPEG as it is
    // Length counts the JPEG's bytes alone, not the line break written before "endstream".
    pdf.writeAscii ("<< /Type /XObject /Subtype /Image /Width " + juce::String (pixelWidth) + " /Height "
                    + juce::String (pixelHeight) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length "
                    + juce::String ((juce::int64) jpeg.getSize()) + " >>\nstream\n");
    pdf.out.write (jpeg.getData(), jpeg.getSize());
    pdf.writeAscii ("\nendstream\n");
    pdf.endObject();

    // An image is drawn into a unit square; the matrix stretches it to width x height and moves
    // its bottom-left corner to x, y.
    const auto content = "q " + pdfNumber (placement.width) + " 0 0 " + pdfNumber (placement.height) + " "
                       + pdfNumber (placement.x) + " " + pdfNumber (placement.y) + " cm /Im0 Do Q\n";
    pdf.beginObject();  // 5: the page's content
    pdf.writeAscii ("<< /Length " + juce::String (content.getNumBytesAsUTF8()) + " >>\nstream\n" + content + "endstream\n");
    pdf.endObject();

    const auto xrefOffset = (juce::int64) pdf.out.getPosition();
    // Entry 0 is the head of the free list and no object of ours, hence one more than the offsets:
    // "0 6" for five objects.
    pdf.writeAscii ("xref\n0 " + juce::String ((int) pdf.offsets.size() + 1) + "\n0000000000 65535 f \n");
    // Readers find entries by position, so each must be exactly 20 bytes, including the space
    // before the line break.
    for (auto offset : pdf.offsets)
        pdf.writeAscii (juce::String (offset).paddedLeft ('0', 10) + " 00000 n \n");

    pdf.writeAscii ("trailer\n<< /Size " + juce::String ((int) pdf.offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
                    + juce::String (xrefOffset) + "\n%%EOF\n");

    return pdf.out.getMemoryBlock();
}
