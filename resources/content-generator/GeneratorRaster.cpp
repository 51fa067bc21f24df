/*
 * Supplies the number and pixel work that drawings are built from: repeatable hashing, tiling
 * noise, blurs, soft dabs, path coverage and conversion between JUCE images, float planes and
 * 8-bit pictures. Single-channel results live in a FloatPlane, which a ColourField takes as a mask
 * or a brightness factor before toPicture rounds it to bytes. The noise functions draw their
 * randomness from hashUnit, so equal seeds give equal pixels. The functions keep no state between
 * calls, so the caller's own data is what threads must not share. Planes combined with a field
 * need the field's width and height, because values are matched by index.
 */
#include "resources/content-generator/GeneratorRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

float hashUnit (std::uint32_t a, std::uint32_t b, std::uint32_t c) noexcept
{
    // Multiplication binds tighter than xor, so this mixes three separate products. The offsets on
    // b and c keep their default zeros from cancelling their terms, and unsigned overflow simply
    // wraps.
    std::uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u) * 0x85ebca77u ^ (c + 0x165667b1u) * 0xc2b2ae3du;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215 /
    // 16777216, so rounding cannot bring it up to 1.
    return (float) (h >> 8) * (1.0f / 16777216.0f);
}

std::uint32_t seedOf (const char* name) noexcept
{
    std::uint32_t h = 2166136261u;  // FNV-1a

    // Needs a zero-terminated, non-null name; an empty one returns the starting value. The cast to
    // an unsigned byte gives the same seed whether char is signed or not.
    for (auto* p = name; *p != 0; ++p)
        h = (h ^ (std::uint8_t) *p) * 16777619u;

    return h;
}

float FloatPlane::wrapped (int x, int y) const noexcept
{
    // The remainder keeps the sign of its left side, so a negative result needs one more width: x
    // = -1 in a width of 10 gives -1, then 9. The plane must not be empty.
    x %= width;
    y %= height;
    return at (x < 0 ? x + width : x, y < 0 ? y + height : y);
}

namespace
{
    /** Index i of a line of count values, wrapped, or -1 outside it when not wrapping. */
    int sourceIndex (int i, int count, bool wrap) noexcept
    {
        if (wrap)
        {
            i %= count;
            return i < 0 ? i + count : i;
        }

        return i < 0 || i >= count ? -1 : i;
    }

    /** One horizontal box pass over a row, through a scratch line padded by radius on both sides. */
    void boxRow (float* row, int count, int radius, bool wrap, std::vector<float>& padded)
    {
        // The extra entry past both paddings is there for the last step of the running sum below,
        // which reads index count + 2 * radius.
        padded.resize ((size_t) (count + 2 * radius + 1));

        // The copy is needed because the row is overwritten in place while older values still have
        // to leave the sum.
        for (int i = -radius; i < count + radius + 1; ++i)
        {
            const int s = sourceIndex (i, count, wrap);
            padded[(size_t) (i + radius)] = s < 0 ? 0.0f : row[s];
        }

        // The divisor is the full window even where the window hangs over an unwrapped edge, so
        // values fade towards 0 there.
        const float scale = 1.0f / (float) (2 * radius + 1);
        float sum = 0.0f;

        for (int i = 0; i < 2 * radius + 1; ++i)
            sum += padded[(size_t) i];

        // Slides the window by adding the entering value and dropping the leaving one, so the cost
        // does not grow with radius. With radius 1 and no wrap, 3, 6, 9 has sums 9, 18, 15 and
        // becomes 3, 6, 5.
        for (int i = 0; i < count; ++i)
        {
            row[i] = sum * scale;
            sum += padded[(size_t) (i + 2 * radius + 1)] - padded[(size_t) i];
        }
    }

    /** One vertical box pass, a whole row at a time (a running sum per column), so memory is read in order. */
    void boxColumns (FloatPlane& plane, int radius, bool wrap, std::vector<float>& source, std::vector<float>& sums)
    {
        const int w = plane.width, h = plane.height;
        // Rows are overwritten from the top down, yet their old values are subtracted later, so
        // the sums read from this copy.
        source = plane.values;
        sums.assign ((size_t) w, 0.0f);

        const auto addRow = [&] (int y, float sign)
        {
            const int s = sourceIndex (y, h, wrap);

            // A row outside an unwrapped plane counts as zeros, so it is skipped both on entering
            // and on leaving the window.
            if (s < 0)
                return;

            const float* row = source.data() + (size_t) s * (size_t) w;

            for (int x = 0; x < w; ++x)
                sums[(size_t) x] += sign * row[x];
        };

        // Fills the sums with the window centred on row 0, ready for the loop below.
        for (int y = -radius; y <= radius; ++y)
            addRow (y, 1.0f);

        const float scale = 1.0f / (float) (2 * radius + 1);

        for (int y = 0; y < h; ++y)
        {
            float* out = &plane.at (0, y);

            for (int x = 0; x < w; ++x)
                out[x] = sums[(size_t) x] * scale;

            // Moves the window from row y to y + 1: row y + radius + 1 enters and row y - radius
            // leaves.
            addRow (y + radius + 1, 1.0f);
            addRow (y - radius, -1.0f);
        }
    }
}

void boxBlur (FloatPlane& plane, int radius, int passes, bool wrap)
{
    // A radius below 1 leaves the plane as it is. Empty planes must stop here too, since wrapping
    // takes a remainder by the width or height.
    if (radius < 1 || plane.width < 1 || plane.height < 1)
        return;

    // Kept outside the loop so the passes reuse the same storage.
    std::vector<float> line, source, sums;

    for (int pass = 0; pass < passes; ++pass)
    {
        for (int y = 0; y < plane.height; ++y)
            boxRow (&plane.at (0, y), plane.width, radius, wrap, line);

        boxColumns (plane, radius, wrap, source, sums);
    }
}

//==============================================================================
namespace
{
    // Maps 0 to 0, 0.5 to 0.5 and 1 to 1, with zero slope and curvature at both ends, so
    // neighbouring cells join without a visible crease.
    float quintic (float t) noexcept     { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
}

// Hashes the four lattice points around the sample and blends them, first along x and then along
// y. The period must be at least 1.
float periodicNoise (float u, float v, int period, std::uint32_t seed) noexcept
{
    const float x = u * (float) period, y = v * (float) period;
    const float fx = std::floor (x), fy = std::floor (y);
    const int ix = (int) fx, iy = (int) fy;
    const float tx = quintic (x - fx), ty = quintic (y - fy);

    // Wrapping the lattice index is what makes the tile seamless: with period 4 and u = 0.9375, x
    // is 3.75 and the blend runs between columns 3 and 0.
    const auto corner = [period, seed] (int cx, int cy)
    {
        cx %= period;
        cy %= period;
        return hashUnit ((std::uint32_t) (cx < 0 ? cx + period : cx), (std::uint32_t) (cy < 0 ? cy + period : cy), seed);
    };

    const float top = corner (ix, iy) + (corner (ix + 1, iy) - corner (ix, iy)) * tx;
    const float bottom = corner (ix, iy + 1) + (corner (ix + 1, iy + 1) - corner (ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Needs at least one octave, as the result is divided by the total weight, and basePeriod shifted
// by the last octave must still fit an int.
float periodicFractalNoise (float u, float v, int basePeriod, int octaves, float gain, std::uint32_t seed) noexcept
{
    float sum = 0.0f, weight = 1.0f, total = 0.0f;

    for (int o = 0; o < octaves; ++o)
    {
        // The seed moves with the octave so that the layers do not repeat one another's lattice
        // values.
        sum += weight * periodicNoise (u, v, basePeriod << o, seed + (std::uint32_t) o * 7919u);
        total += weight;
        weight *= gain;
    }

    // Dividing by the summed weights keeps the range: three octaves at gain 0.5 weigh 1 + 0.5 +
    // 0.25 = 1.75.
    return sum / total;
}

FloatPlane makeNoisePlane (int width, int height, int basePeriod, int octaves, float gain, std::uint32_t seed)
{
    // Octave by octave: the lattice values once, the interpolation weights once per column and per row, so
    // a pixel costs four look-ups per octave.
    FloatPlane plane (width, height);
    float weight = 1.0f, total = 0.0f;

    struct Step { int cell0, cell1; float t; };

    // Precomputes, for a row or column of pixels, the two lattice cells and the blend weight. With
    // size 8 and period 4, pixel 7 lies at 3.5, giving cells 3 and 0 and weight 0.5.
    const auto steps = [] (int size, int period)
    {
        std::vector<Step> result ((size_t) size);

        for (int i = 0; i < size; ++i)
        {
            const float x = (float) i / (float) size * (float) period;
            const float f = std::floor (x);
            const int c = (int) f % period;
            result[(size_t) i] = { c, (c + 1) % period, quintic (x - f) };
        }

        return result;
    };

    for (int o = 0; o < octaves; ++o)
    {
        const int period = basePeriod << o;
        // Period and seed follow the same rule as periodicFractalNoise; change both functions
        // together or they stop agreeing.
        const auto octaveSeed = seed + (std::uint32_t) o * 7919u;
        // The lattice has period squared values, so it grows fourfold with each octave.
        std::vector<float> lattice ((size_t) period * (size_t) period);

        for (int cy = 0; cy < period; ++cy)
            for (int cx = 0; cx < period; ++cx)
                lattice[(size_t) cy * (size_t) period + (size_t) cx] = hashUnit ((std::uint32_t) cx, (std::uint32_t) cy, octaveSeed);

        const auto columns = steps (width, period), rows = steps (height, period);

        for (int y = 0; y < height; ++y)
        {
            const auto& r = rows[(size_t) y];
            const float* top = lattice.data() + (size_t) r.cell0 * (size_t) period;
            const float* bottom = lattice.data() + (size_t) r.cell1 * (size_t) period;
            float* out = &plane.at (0, y);

            for (int x = 0; x < width; ++x)
            {
                const auto& c = columns[(size_t) x];
                const float upper = top[c.cell0] + (top[c.cell1] - top[c.cell0]) * c.t;
                const float lower = bottom[c.cell0] + (bottom[c.cell1] - bottom[c.cell0]) * c.t;
                out[x] += weight * (upper + (lower - upper) * r.t);
            }
        }

        total += weight;
        weight *= gain;
    }

    for (auto& v : plane.values)
        v /= total;

    return plane;
}

//==============================================================================
ColourField::ColourField (int w, int h, juce::Colour fill)
    : width (w), height (h), rgb ((size_t) w * (size_t) h * 3)
{
    // The fill's alpha is dropped, as the field has no place for it.
    const float r = fill.getFloatRed(), g = fill.getFloatGreen(), b = fill.getFloatBlue();

    for (size_t i = 0; i < rgb.size(); i += 3)
    {
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
}

void ColourField::blendThrough (const FloatPlane& mask, juce::Colour colour, float amount)
{
    const float c[3] = { colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue() };

    for (size_t i = 0; i < mask.values.size(); ++i)
    {
        // The clamp matters because summed dabs can push a mask above 1, which would carry the mix
        // past the target colour.
        const float t = juce::jlimit (0.0f, 1.0f, mask.values[i] * amount);

        for (int k = 0; k < 3; ++k)
            rgb[i * 3 + (size_t) k] += (c[k] - rgb[i * 3 + (size_t) k]) * t;
    }
}

void ColourField::modulate (const FloatPlane& plane, float amount)
{
    for (size_t i = 0; i < plane.values.size(); ++i)
    {
        // A plane value of 0.5 changes nothing; with amount 0.2, a value of 1 gives a factor of
        // 1.1 and 0 gives 0.9. Results may pass 1 and are clamped later, in toPicture.
        const float f = 1.0f + amount * (plane.values[i] - 0.5f);

        for (size_t k = 0; k < 3; ++k)
            rgb[i * 3 + k] *= f;
    }
}

ColourField colourFieldFromImage (const juce::Image& image)
{
    ColourField field (image.getWidth(), image.getHeight(), juce::Colours::black);
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < field.height; ++y)
    {
        for (int x = 0; x < field.width; ++x)
        {
            const auto colour = bitmap.getPixelColour (x, y);
            auto* p = field.pixel (x, y);
            p[0] = colour.getFloatRed();
            p[1] = colour.getFloatGreen();
            p[2] = colour.getFloatBlue();
        }
    }

    return field;
}

GeneratedPicture toPicture (const ColourField& field)
{
    GeneratedPicture picture (field.width, field.height);
    const size_t count = (size_t) field.width * (size_t) field.height;

    for (size_t i = 0; i < count; ++i)
    {
        // Rounds before clamping, so 0.5 becomes 128 and values outside 0 to 1 end at 0 or 255
        // instead of wrapping round in the byte.
        for (size_t k = 0; k < 3; ++k)
            picture.rgba[i * 4 + k] = (std::uint8_t) juce::jlimit (0, 255, (int) std::lround (field.rgb[i * 3 + k] * 255.0f));

        picture.rgba[i * 4 + 3] = 255;
    }

    return picture;
}

GeneratedPicture pictureFromImage (const juce::Image& image)
{
    // The cast to PixelARGB below holds only for this format, so other images are converted first.
    const auto argb = image.convertedToFormat (juce::Image::ARGB);
    GeneratedPicture picture (argb.getWidth(), argb.getHeight());
    const juce::Image::BitmapData bitmap (argb, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < picture.height; ++y)
    {
        const auto* source = reinterpret_cast<const juce::PixelARGB*> (bitmap.getLinePointer (y));
        auto* out = picture.pixel (0, y);

        for (int x = 0; x < picture.width; ++x, out += 4)
        {
            const int a = source[x].getAlpha();
            out[3] = (std::uint8_t) a;

            // A fully transparent premultiplied pixel has no colour to recover, and dividing by
            // its alpha would be a division by zero.
            if (a == 0)
            {
                out[0] = out[1] = out[2] = 0;
                continue;
            }

            const int channels[3] = { source[x].getRed(), source[x].getGreen(), source[x].getBlue() };

            // Undoes the premultiplication, with a / 2 added to round to nearest: channel 64 at
            // alpha 128 gives (16320 + 64) / 128 = 128.
            for (int k = 0; k < 3; ++k)
                out[k] = (std::uint8_t) juce::jmin (255, (channels[k] * 255 + a / 2) / a);
        }
    }

    return picture;
}

void bleedColours (GeneratedPicture& picture)
{
    // Distances and sources live in a grid with a one-pixel frame that never holds a source, so the passes
    // below need no bounds checks.
    const int w = picture.width, h = picture.height, stride = w + 2;
    // Half the maximum, so adding a step to an unreached distance cannot wrap round to a small
    // number.
    constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max() / 2;
    std::vector<std::uint32_t> distance ((size_t) stride * (size_t) (h + 2), none);
    std::vector<std::uint32_t> source (distance.size(), 0);
    bool anyOpaque = false;

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture.pixel (x, y)[3] == 255)
            {
                const auto i = (size_t) (y + 1) * (size_t) stride + (size_t) (x + 1);
                distance[i] = 0;
                // The source is an index into the picture itself, while distance and source are
                // addressed through the framed grid.
                source[i] = (std::uint32_t) ((size_t) y * (size_t) w + (size_t) x);
                anyOpaque = true;
            }

    // Without an opaque pixel there is no colour to spread, so the picture stays unchanged.
    if (! anyOpaque)
        return;

    // Two chamfer passes (3 for a straight step, 4 for a diagonal one) carry each opaque pixel's index
    // outwards, so every pixel ends with a near-nearest opaque neighbour.
    const auto relax = [&] (size_t i, size_t n, std::uint32_t step)
    {
        if (distance[n] + step < distance[i])
        {
            distance[i] = distance[n] + step;
            source[i] = source[n];
        }
    };

    const auto s = (size_t) stride;

    // Looks left and up, at neighbours this pass has already settled. A pixel two across and one
    // down from a source gets 3 + 4 = 7.
    for (int y = 1; y <= h; ++y)
        for (size_t i = (size_t) y * s + 1, end = i + (size_t) w; i < end; ++i)
        {
            relax (i, i - 1, 3);
            relax (i, i - s - 1, 4);
            relax (i, i - s, 3);
            relax (i, i - s + 1, 4);
        }

    // Runs in the opposite order and looks right and down, which brings in sources the first pass
    // could not reach.
    for (int y = h; y >= 1; --y)
        for (size_t i = (size_t) y * s + (size_t) w, end = (size_t) y * s; i > end; --i)
        {
            relax (i, i + 1, 3);
            relax (i, i + s + 1, 4);
            relax (i, i + s, 3);
            relax (i, i + s - 1, 4);
        }

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto i = (size_t) (y + 1) * s + (size_t) (x + 1);

            if (distance[i] == 0)
                continue;

            // Copying in place works because the source pixels are opaque and are skipped by this
            // loop, so their colours stay original.
            const auto* from = picture.rgba.data() + (size_t) source[i] * 4;
            auto* to = picture.pixel (x, y);
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
}

//==============================================================================
void addDab (FloatPlane& plane, float cx, float cy, float radius, float strength, bool wrap)
{
    // The radius must be above 0. At three radii the Gaussian has fallen to about 0.011 of its
    // peak, so cutting it off there hardly shows.
    const int reach = (int) std::ceil (radius * 3.0f);
    const float inverse = 1.0f / (2.0f * radius * radius);
    const int x0 = (int) std::floor (cx) - reach, y0 = (int) std::floor (cy) - reach;

    for (int y = y0; y <= y0 + 2 * reach + 1; ++y)
    {
        if (! wrap && (y < 0 || y >= plane.height))
            continue;

        // Distances are measured to the pixel's centre, half a pixel in from its corner.
        const float dy = (float) y + 0.5f - cy;
        // Leaves in-range rows unchanged. A dab wider than a wrapped plane reaches some pixels
        // more than once, and those amounts add up.
        const int wy = ((y % plane.height) + plane.height) % plane.height;

        for (int x = x0; x <= x0 + 2 * reach + 1; ++x)
        {
            if (! wrap && (x < 0 || x >= plane.width))
                continue;

            const float dx = (float) x + 0.5f - cx;
            const float value = strength * std::exp (-(dx * dx + dy * dy) * inverse);
            const int wx = ((x % plane.width) + plane.width) % plane.width;
            plane.at (wx, wy) += value;
        }
    }
}

FloatPlane coverageOfPath (const juce::Path& path, int width, int height)
{
    // The software image type keeps the mask in ordinary memory, one byte per pixel, and the mask
    // starts cleared.
    juce::Image mask (juce::Image::SingleChannel, width, height, true, juce::SoftwareImageType());
    {
        // The inner block ends the Graphics object before the pixels are read back.
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillPath (path);
    }

    FloatPlane plane (width, height);
    const juce::Image::BitmapData bitmap (mask, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < height; ++y)
    {
        const auto* line = bitmap.getLinePointer (y);

        for (int x = 0; x < width; ++x)
            plane.at (x, y) = (float) line[x] * (1.0f / 255.0f);
    }

    return plane;
}
