// Reads back the one-page picture PDF the program prints: page size, picture size and filter, where the
// page content draws it, the embedded JPEG, and whether the cross-reference table points at the objects.
// Only as much PDF as that document uses. Tests.
#pragma once

#include <juce_core/juce_core.h>

#include <string>

// The fields are filled in the order parse reads them, so after a failure they hold what was read
// up to then and problem tells where it stopped. Look at valid before relying on them.
struct PrintedPdf
{
    bool valid = false;
    juce::String problem;

    int pageCount = 0;
    double mediaWidth = 0, mediaHeight = 0;
    int imageWidth = 0, imageHeight = 0;
    bool dctEncoded = false;
    // Position and size of the picture in page units, with the origin at the lower left as is
    // usual in PDF.
    double drawnX = 0, drawnY = 0, drawnWidth = 0, drawnHeight = 0;
    juce::MemoryBlock jpeg;

    static PrintedPdf parse (const juce::MemoryBlock& data)
    {
        PrintedPdf pdf;
        // Built with an explicit length, because the JPEG holds zero bytes that would otherwise
        // end the text early. String positions therefore equal byte offsets in the document.
        const std::string text (static_cast<const char*> (data.getData()), data.getSize());

        // Returns a copy of what was read so far with the reason set, and valid still false.
        auto fail = [&pdf] (const char* why) { pdf.problem = why; return pdf; };

        if (text.rfind ("%PDF-", 0) != 0)
            return fail ("no PDF header");

        // The search text is also the start of "/Type /Pages", the page tree's type, so twelve
        // characters are compared to leave that one out of the count.
        for (size_t at = text.find ("/Type /Page"); at != std::string::npos; at = text.find ("/Type /Page", at + 1))
            if (text.compare (at, 12, "/Type /Pages") != 0)
                ++pdf.pageCount;

        const auto media = text.find ("/MediaBox [");
        if (media == std::string::npos)
            return fail ("no MediaBox");
        // Skips the eleven characters of "/MediaBox [" and reads up to the bracket. "0 0 792 612"
        // gives four tokens, and the size is the upper corner less the lower one.
        const auto box = juce::StringArray::fromTokens (juce::String (text.substr (media + 11, 80)).upToFirstOccurrenceOf ("]", false, false), " ", {});
        if (box.size() != 4)
            return fail ("MediaBox is not four numbers");
        pdf.mediaWidth = box[2].getDoubleValue() - box[0].getDoubleValue();
        pdf.mediaHeight = box[3].getDoubleValue() - box[1].getDoubleValue();

        const auto image = text.find ("/Subtype /Image");
        if (image == std::string::npos)
            return fail ("no image");
        // The dictionary is read from /Subtype to the first ">>", so the writer has to put width,
        // height, filter and length after the subtype and nest no dictionary among them.
        const auto dictEnd = text.find (">>", image);
        const juce::String dict (text.substr (image, dictEnd - image));
        pdf.imageWidth = dict.fromFirstOccurrenceOf ("/Width ", false, false).getIntValue();
        pdf.imageHeight = dict.fromFirstOccurrenceOf ("/Height ", false, false).getIntValue();
        pdf.dctEncoded = dict.contains ("/Filter /DCTDecode");
        const auto length = (size_t) dict.fromFirstOccurrenceOf ("/Length ", false, false).getLargeIntValue();

        // "stream\n" is seven characters long. The end of the picture is compared with the
        // document's size before the bytes are copied.
        const auto streamStart = text.find ("stream\n", dictEnd);
        if (streamStart == std::string::npos || streamStart + 7 + length > text.size())
            return fail ("image stream cut short");
        pdf.jpeg = juce::MemoryBlock (text.data() + streamStart + 7, length);
        // The end mark has to follow right after the stated number of bytes, so a length that is
        // too short or too long is noticed.
        if (text.compare (streamStart + 7 + length, 10, "\nendstream") != 0)
            return fail ("image stream length is wrong");

        // Finds the operator that draws the image, then goes back to the nearest "q " before it.
        // The text between the two is the matrix.
        const auto draw = text.find (" cm /Im0 Do");
        const auto q = text.rfind ("q ", draw);
        if (draw == std::string::npos || q == std::string::npos)
            return fail ("no drawing of the image");
        // For "q 792 0 0 528 0 42 cm" the six numbers give width 792, height 528, x 0 and y 42.
        // The second and third must be 0 for an upright picture.
        const auto m = juce::StringArray::fromTokens (juce::String (text.substr (q + 2, draw - q - 2)), " ", {});
        if (m.size() != 6)
            return fail ("the drawing's matrix is not six numbers");
        pdf.drawnWidth = m[0].getDoubleValue();
        pdf.drawnHeight = m[3].getDoubleValue();
        pdf.drawnX = m[4].getDoubleValue();
        pdf.drawnY = m[5].getDoubleValue();
        if (m[1].getDoubleValue() != 0.0 || m[2].getDoubleValue() != 0.0)
            return fail ("the picture is turned or skewed");

        // The table at startxref lists each object's offset, which must start "<n> 0 obj".
        const auto startxref = text.rfind ("startxref\n");
        if (startxref == std::string::npos)
            return fail ("no startxref");
        const auto xref = (size_t) std::stoll (text.substr (startxref + 10));
        if (text.compare (xref, 5, "xref\n") != 0)
            return fail ("startxref does not point at the table");
        auto lines = juce::StringArray::fromLines (juce::String (text.substr (xref)));
        const int count = lines[1].fromFirstOccurrenceOf (" ", false, false).getIntValue();
        // The count includes object 0, so "0 6" means that objects 1 to 5 are checked. The first
        // ten characters of an entry are the offset.
        for (int n = 1; n < count; ++n)
        {
            const auto offset = (size_t) lines[2 + n].substring (0, 10).getLargeIntValue();
            const auto expected = std::to_string (n) + " 0 obj";
            if (text.compare (offset, expected.size(), expected) != 0)
                return fail ("an object's offset is wrong");
        }

        // Reached only when all the checks above have passed.
        pdf.valid = true;
        return pdf;
    }
};
