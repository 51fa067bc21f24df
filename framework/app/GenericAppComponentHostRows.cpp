#include "framework/app/GenericAppComponent.h"

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"

namespace
{
    // The host's mask at the picture's size (nearest byte), so each row reads the byte of its own pixel.
    SxImageAlphaByte* copyMaskAtSize (const SxImageAlphaByte& mask, int width, int height)
    {
        auto* copy = new SxImageAlphaByte (width, height);

        if (mask.pixels == nullptr || mask.width <= 0 || mask.height <= 0 || copy->pixels == nullptr)
            return copy;

        for (int y = 0; y < height; ++y)
        {
            const auto sy = (int) ((juce::int64) y * mask.height / height);
            const auto* sourceRow = mask.pixels + (std::size_t) sy * (std::size_t) mask.width;
            auto* row = copy->pixels + (std::size_t) y * (std::size_t) width;

            for (int x = 0; x < width; ++x)
                row[x] = sourceRow[(juce::int64) x * mask.width / width];
        }

        return copy;
    }
}

bool GenericAppComponent::prepareHostImageRows (SxImageRgbaBytes** picture)
{
    if (! isPluginSession() || picture == nullptr || *picture == nullptr)
        return false;

    SxImageAlphaByte* mask = nullptr;
    if (hostMaskFullSize != nullptr)
    {
        const auto* sizeSource = originalImage != nullptr ? originalImage : *picture;
        mask = copyMaskAtSize (*hostMaskFullSize, sizeSource->width, sizeSource->height);
    }

    // The host keeps its own pixels where it did not select, then gets the colour in its own profile.
    if (originalImage != nullptr)
        convertImageForHost (**picture, *originalImage, mask);

    convertToHostProfile (*picture);

    bool prepared = true;
    try
    {
        hostImageRows = ::prepareHostImageRows (**picture, hostImageRecord, mask);
    }
    catch (const std::bad_alloc&)
    {
        // No rows is no write-back: the caller hears it rather than sending the host a blank picture.
        hostImageRows.clear();
        prepared = false;
    }

    if (mask != nullptr)
        mask->release();

    return prepared;
}
