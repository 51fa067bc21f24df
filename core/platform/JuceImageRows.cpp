/*
 * Presents a JUCE bitmap as the row source the encoders pull from. The pixel format is looked at
 * once, up front: it settles the sample order and picks one of three converters with the same
 * signature. Each later request for a row runs that converter over one bitmap line into the
 * caller's scratch and returns the scratch, so a row lasts only until its scratch is used again.
 */
#include "core/platform/JuceImageRows.h"

#include "core/image/JucePixelConversion.h"

namespace
{
    void rgbRow (const std::uint8_t* line, int stride, int width, std::uint8_t* out) noexcept
    {
        for (int x = 0; x < width; ++x, line += stride, out += 3)
        {
            const auto* p = reinterpret_cast<const juce::PixelRGB*> (line);
            out[0] = p->getRed();
            out[1] = p->getGreen();
            out[2] = p->getBlue();
        }
    }

    void argbRow (const std::uint8_t* line, int stride, int width, std::uint8_t* out) noexcept
    {
        // Only packed pixels can go over in one call, since the conversion is told a count but no
        // stride.
        if (stride == 4)
        {
            convertJuceToStraight (line, out, (std::size_t) width);
            return;
        }

        for (int x = 0; x < width; ++x, line += stride, out += 4)
            convertJuceToStraight (line, out, 1);
    }

    void alphaRow (const std::uint8_t* line, int stride, int width, std::uint8_t* out) noexcept
    {
        for (int x = 0; x < width; ++x, line += stride, out += 4)
        {
            const std::uint8_t alpha = *line;
            out[0] = alpha;
            // Alpha 128 becomes 128, 255, 255, 255, while alpha 0 becomes four zeros.
            out[1] = out[2] = out[3] = alpha == 0 ? 0 : 255;
        }
    }
}

EncoderRows makeEncoderRows (const juce::Image::BitmapData& bitmap)
{
    EncoderRows rows;
    rows.width = bitmap.width;
    rows.height = bitmap.height;
    rows.order = bitmap.pixelFormat == juce::Image::RGB ? EncoderSampleOrder::rgb : EncoderSampleOrder::argb;

    const auto convert = bitmap.pixelFormat == juce::Image::RGB  ? rgbRow
                       : bitmap.pixelFormat == juce::Image::ARGB ? argbRow
                                                                 : alphaRow;
    const auto* data = &bitmap;

    rows.getRow = [data, convert] (int y, std::uint8_t* scratch) -> const std::uint8_t*
    {
        convert (data->getLinePointer (y), data->pixelStride, data->width, scratch);
        return scratch;
    };
    rows.rowsFromAnyThread = true;   // each call converts into the scratch it is given

    return rows;
}
