#include "card/layers/GlintwoodEffect.h"

#include "card/layers/PaperNoise.h"

#include <algorithm>

void GlintwoodEffect::updatePaperTexture (int width, int height)
{
    if (width <= 0 || height <= 0)
    {
        // No picture, no texture: a texture of another size must not pass for this one.
        paperTexture = juce::Image();
        return;
    }

    if (paperTexture.isValid() && paperTexture.getWidth() == width && paperTexture.getHeight() == height)
        return;

    // The texture is written through its own bitmap data, so it must live in memory, not on a graphics card.
    juce::Image texture (juce::Image::SingleChannel, width, height, false, juce::SoftwareImageType());
    {
        const juce::Image::BitmapData pixels (texture, juce::Image::BitmapData::writeOnly);

        // The longer side spans 210 texture units whatever the picture's size.
        const double unitsPerPixel = 210.0 / (double) std::max (width, height);
        generatePaperNoise (paperNoiseSeed, width, height, pixels.getLinePointer (0), pixels.lineStride,
                            width * unitsPerPixel, height * unitsPerPixel);
    }

    paperTexture = texture;
}
