// glintwood-placeholder-content <item folder>
//
// Draws the placeholder pictures of the content archive into an item folder at build time, so that no
// binary file is committed: a paper tile with its thumbnail, a snow picture and one shape with
// transparency. The real shapes, papers and snow pictures replace them later. Build machine, one thread.
//
// Snow pictures are masks: each pixel's straight grey equals its alpha, so reading the mask by grey level or
// by alpha gives the same bytes (up to the premultiplied round trip in the faintest pixels).

#include <juce_graphics/juce_graphics.h>

#include <png.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <vector>

namespace
{
    /** Writes 8-bit straight RGB or RGBA samples as a PNG file through libpng, so each byte is stored exactly
        as given (JUCE's writer would take them through its premultiplied form first).
    */
    bool writePng (const std::vector<std::uint8_t>& samples, int width, int height, bool withAlpha, const juce::File& file)
    {
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        image.width = (png_uint_32) width;
        image.height = (png_uint_32) height;
        image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;

        png_alloc_size_t size = 0;

        if (! png_image_write_to_memory (&image, nullptr, &size, 0, samples.data(), 0, nullptr))
            return false;

        std::vector<std::uint8_t> png (size);
        const bool written = png_image_write_to_memory (&image, png.data(), &size, 0, samples.data(), 0, nullptr) != 0;
        png_image_free (&image);

        return written
                && file.getParentDirectory().createDirectory()
                && file.replaceWithData (png.data(), size);
    }

    /** The image's pixels as straight RGB (opaque images) or RGBA samples. */
    std::vector<std::uint8_t> straightSamples (const juce::Image& image, bool withAlpha)
    {
        std::vector<std::uint8_t> samples;
        samples.reserve ((size_t) (image.getWidth() * image.getHeight() * (withAlpha ? 4 : 3)));

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto colour = image.getPixelAt (x, y);  // unpremultiplied by JUCE
                samples.insert (samples.end(), { colour.getRed(), colour.getGreen(), colour.getBlue() });

                if (withAlpha)
                    samples.push_back (colour.getAlpha());
            }
        }

        return samples;
    }

    bool writePng (const juce::Image& image, bool withAlpha, const juce::File& file)
    {
        return writePng (straightSamples (image, withAlpha), image.getWidth(), image.getHeight(), withAlpha, file);
    }

    /** A warm, lightly mottled paper that tiles without seams: every mark wraps around the edges. */
    juce::Image drawPaperTile (int size)
    {
        juce::Image tile (juce::Image::RGB, size, size, true, juce::SoftwareImageType());
        juce::Random random (0x5eed);
        juce::Graphics g (tile);
        g.fillAll (juce::Colour (244, 238, 226));

        for (int i = 0; i < 160; ++i)
        {
            const float x = random.nextFloat() * (float) size, y = random.nextFloat() * (float) size;
            const float length = 6.0f + random.nextFloat() * 18.0f;
            const float angle = random.nextFloat() * juce::MathConstants<float>::twoPi;
            const auto fibre = juce::Colour (196, 180, 150).withAlpha (0.10f + random.nextFloat() * 0.15f);
            juce::Line<float> line (x, y, x + length * std::cos (angle), y + length * std::sin (angle));

            g.setColour (fibre);

            for (int dy = -1; dy <= 1; ++dy)
            {
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const juce::Point<float> offset ((float) (dx * size), (float) (dy * size));
                    g.drawLine ({ line.getStart() + offset, line.getEnd() + offset }, 0.8f);
                }
            }
        }

        // Fine grain, pixel by pixel, so it wraps by construction.
        juce::Image::BitmapData bitmap (tile, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                const auto colour = bitmap.getPixelColour (x, y);
                const float shade = 1.0f + (random.nextFloat() - 0.5f) * 0.04f;
                bitmap.setPixelColour (x, y, colour.withMultipliedBrightness (shade));
            }
        }

        return tile;
    }

    /** Soft white flakes on nothing, as RGBA samples whose straight grey equals their alpha. */
    std::vector<std::uint8_t> drawSnow (int size)
    {
        std::vector<float> cover ((size_t) (size * size), 0.0f);
        juce::Random random (0xf1a6e);

        for (int i = 0; i < 220; ++i)
        {
            const float cx = random.nextFloat() * (float) size, cy = random.nextFloat() * (float) size;
            const float radius = 1.5f + random.nextFloat() * random.nextFloat() * 6.0f;
            const float strength = 0.55f + random.nextFloat() * 0.45f;
            const int reach = (int) std::ceil (radius + 1.0f);

            for (int dy = -reach; dy <= reach; ++dy)
            {
                for (int dx = -reach; dx <= reach; ++dx)
                {
                    const int x = ((int) cx + dx + size) % size, y = ((int) cy + dy + size) % size;
                    const float distance = std::hypot ((float) ((int) cx + dx) - cx, (float) ((int) cy + dy) - cy);
                    const float edge = juce::jlimit (0.0f, 1.0f, radius + 0.5f - distance);
                    auto& c = cover[(size_t) (y * size + x)];
                    c = juce::jmax (c, edge * strength);
                }
            }
        }

        std::vector<std::uint8_t> samples;
        samples.reserve (cover.size() * 4);

        for (const auto c : cover)
        {
            const auto level = (std::uint8_t) juce::roundToInt (c * 255.0f);
            samples.insert (samples.end(), { level, level, level, level });
        }

        return samples;
    }

    /** A five-pointed star with a warm gradient and soft edges on a transparent ground. */
    juce::Image drawStar (int size)
    {
        juce::Image star (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
        juce::Graphics g (star);
        const auto centre = juce::Point<float> ((float) size, (float) size) * 0.5f;

        juce::Path path;
        path.addStar (centre, 5, (float) size * 0.19f, (float) size * 0.46f);

        g.setGradientFill (juce::ColourGradient (juce::Colour (250, 214, 92), centre.x, (float) size * 0.1f,
                                                 juce::Colour (214, 64, 48), centre.x, (float) size * 0.9f, false));
        g.fillPath (path);
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.strokePath (path, juce::PathStrokeType ((float) size * 0.015f));
        return star;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: glintwood-placeholder-content <item folder>\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto paper = drawPaperTile (256);

    const bool ok = writePng (paper, false, folder.getChildFile ("Glintwood_Papers/01_t.png"))
                     && writePng (paper.rescaled (120, 120, juce::Graphics::highResamplingQuality), false,
                                  folder.getChildFile ("Thumbnail_Glintwood_Papers/01_t.png"))
                     && writePng (drawSnow (512), 512, 512, true, folder.getChildFile ("SnowContent/1.png"))
                     && writePng (drawStar (256), true, folder.getChildFile ("Shapes/Basic/Star.png"));

    if (! ok)
    {
        std::cerr << "glintwood-placeholder-content: cannot write into " << folder.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
