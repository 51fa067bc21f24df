// The stored forms of colour pictures and masks: the picture stream, the compressed form (base-64 text of
// a zlib stream) and the raw form (sizes as number text, base-64 pixels). The first byte picks the form.
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxImageStoredForm.h"
#include "core/platform/PictureLimits.h"
#include "core/propertyset/OutsideText.h"
#include "core/propertyset/SxPropertySet.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;

    const auto form = data[0] % 3;
    const auto* bytes = reinterpret_cast<const char*> (data + 1);
    const auto numBytes = size - 1;

    // Stored pictures are read as part of a property set or stack, inside one read's budget.
    const ScopedPixelBudget budget;

    if (form == 0)
    {
        juce::MemoryInputStream input (bytes, numBytes, false);

        if (auto* picture = SxImageRgbaBytes::readFromStream (input))
            picture->release();

        return 0;
    }

    SxPropertySet set;

    if (form == 1)
    {
        const auto text = textFromOutsideBytes (bytes, numBytes);
        set.setString ("img_data", text);

        juce::MemoryBlock decoded;
        SxImageStoredForm::decodeBase64 (text, decoded);
        fuzzCheck (decoded.getSize() <= (size_t) text.getNumBytesAsUTF8(), "base-64 text decodes to fewer bytes");
    }
    else
    {
        // Width text, height text and pixel text, separated by NUL bytes.
        juce::StringArray parts;

        for (std::size_t start = 0, i = 0; i <= numBytes && parts.size() < 3; ++i)
        {
            if (i == numBytes || bytes[i] == 0)
            {
                parts.add (textFromOutsideBytes (bytes + start, i - start));
                start = i + 1;
            }
        }

        set.setString ("img_width", parts[0]);
        set.setString ("img_height", parts[1]);
        set.setString ("img_data", parts[2]);
    }

    const bool raw = form == 2;

    if (auto* picture = SxImageRgbaBytes::loadFromPropertySet (set, "img", raw))
        picture->release();

    if (auto* mask = SxImageAlphaByte::loadFromPropertySet (set, "img", raw))
        mask->release();

    return 0;
}
