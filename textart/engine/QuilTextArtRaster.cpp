#include "textart/engine/QuilTextArtRaster.h"

#include "core/image/SxParabolaEnvelope.h"
#include "core/image/SxParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QuilTextArt
{

namespace
{
    // A move by (dx, dy) samples at (x - dx, y - dy) = (x + offsetX + fx, y + offsetY + fy) with whole
    // offsets and fractions in 0..1 that are the same for every pixel, so the four weights are computed once.
    struct BilinearMove
    {
        int offsetX = 0, offsetY = 0;
        float w00 = 1.0f, w10 = 0.0f, w01 = 0.0f, w11 = 0.0f;

        BilinearMove (float dx, float dy)
        {
            const float fx0 = std::floor (-dx), fy0 = std::floor (-dy);
            const float fx = -dx - fx0, fy = -dy - fy0;
            offsetX = (int) fx0;
            offsetY = (int) fy0;
            w00 = (1.0f - fx) * (1.0f - fy);
            w10 = fx * (1.0f - fy);
            w01 = (1.0f - fx) * fy;
            w11 = fx * fy;
        }

        /** The sample from the four neighbours, added in one fixed order. */
        float blend (float a, float b, float c, float d) const noexcept
        {
            return ((w00 * a + w10 * b) + w01 * c) + w11 * d;
        }
    };

    // Moves are by whole offsets that a bad size could push past int; a move further than the mask leaves
    // nothing anyway, so it is limited to just beyond that.
    float limitMove (float d, int size) noexcept
    {
        const float limit = (float) size + 2.0f;
        return std::isfinite (d) ? juce::jlimit (-limit, limit, d) : limit;
    }

    std::uint8_t roundToByte (float v) noexcept
    {
        return (std::uint8_t) juce::jlimit (0, 255, (int) (v + 0.5f));
    }

    // One row of a bilinear move: row0 and row1 are the source rows at y + offsetY and the one below (null
    // outside); store (x, value) receives each pixel.
    template <typename T, typename Store>
    void moveRow (const T* row0, const T* row1, int width, const BilinearMove& move, Store&& store)
    {
        auto at = [width] (const T* row, int x) -> float
        {
            return row != nullptr && x >= 0 && x < width ? (float) row[x] : 0.0f;
        };

        // Inside [first, end) both columns x + offsetX and x + offsetX + 1 exist.
        const int first = juce::jlimit (0, width, -move.offsetX);
        const int end = juce::jlimit (first, width, width - 1 - move.offsetX);

        for (int x = 0; x < first; ++x)
            store (x, move.blend (at (row0, x + move.offsetX), at (row0, x + move.offsetX + 1),
                                  at (row1, x + move.offsetX), at (row1, x + move.offsetX + 1)));

        if (row0 != nullptr && row1 != nullptr)
        {
            for (int x = first; x < end; ++x)
            {
                const int sx = x + move.offsetX;
                store (x, move.blend ((float) row0[sx], (float) row0[sx + 1], (float) row1[sx], (float) row1[sx + 1]));
            }
        }
        else
        {
            for (int x = first; x < end; ++x)
                store (x, move.blend (at (row0, x + move.offsetX), at (row0, x + move.offsetX + 1),
                                      at (row1, x + move.offsetX), at (row1, x + move.offsetX + 1)));
        }

        for (int x = end; x < width; ++x)
            store (x, move.blend (at (row0, x + move.offsetX), at (row0, x + move.offsetX + 1),
                                  at (row1, x + move.offsetX), at (row1, x + move.offsetX + 1)));
    }

    template <typename T>
    const T* rowOrNull (const T* pixels, int width, int height, int y) noexcept
    {
        return y >= 0 && y < height ? pixels + (size_t) y * (size_t) width : nullptr;
    }

    // The mask moved, or with keepLarger the larger of the source and the moved source, into destination.
    void moveMaskRows (const SxImageAlphaByte& source, SxImageAlphaByte& destination, float dx, float dy, bool keepLarger)
    {
        const int width = source.width, height = source.height;

        if (source.pixels == nullptr || destination.width != width || destination.height != height)
            return;

        const BilinearMove move (limitMove (dx, width), limitMove (dy, height));

        forEachRowBand (0, height, width, [&] (int firstRow, int endRow)
        {
            for (int y = firstRow; y < endRow; ++y)
            {
                const auto* own = source.pixels + (size_t) y * (size_t) width;
                auto* out = destination.pixels + (size_t) y * (size_t) width;

                moveRow (rowOrNull (source.pixels, width, height, y + move.offsetY),
                         rowOrNull (source.pixels, width, height, y + move.offsetY + 1), width, move,
                         [&] (int x, float v)
                         {
                             const auto moved = roundToByte (v);
                             out[x] = keepLarger ? std::max (own[x], moved) : moved;
                         });
            }
        });
    }

    // Sum of in[clamp (k)] for k in [-radius, radius] around 0: the running mean's first window.
    double firstWindowSum (const float* in, size_t stride, int length, int radius)
    {
        double sum = (double) (radius + 1) * in[0];
        const int inside = std::min (radius, length - 1);

        for (int k = 1; k <= inside; ++k)
            sum += in[(size_t) k * stride];

        sum += (double) (radius - inside) * in[(size_t) (length - 1) * stride];
        return sum;
    }

    // One running mean of 2 radius + 1 samples along a line (stride apart), edges repeated, into out.
    void runningMean (const float* in, size_t stride, int length, int radius, float* out, size_t outStride)
    {
        const double count = 2.0 * radius + 1.0;
        double sum = firstWindowSum (in, stride, length, radius);

        for (int i = 0; i < length; ++i)
        {
            out[(size_t) i * outStride] = (float) (sum / count);
            const int entering = std::min (i + radius + 1, length - 1);
            const int leaving = std::max (i - radius, 0);
            sum += (double) in[(size_t) entering * stride] - (double) in[(size_t) leaving * stride];
        }
    }
}

//==============================================================================
MaskHolder makeMask (int width, int height)
{
    return MaskHolder (new SxImageAlphaByte (std::max (width, 0), std::max (height, 0)),
                       [] (SxImageAlphaByte* mask) { mask->release(); });
}

MaskHolder rasterisePath (const juce::Path& path, const juce::AffineTransform& transform, int width, int height)
{
    auto mask = makeMask (width, height);

    if (path.isEmpty() || mask->pixels == nullptr)
        return mask;

    // The software renderer draws into memory on any thread, without a display.
    juce::Image image (juce::Image::SingleChannel, width, height, true, juce::SoftwareImageType());

    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.fillPath (path, transform);
    }

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < height; ++y)
        std::memcpy (mask->pixels + (size_t) y * (size_t) width, data.getLinePointer (y), (size_t) width);

    return mask;
}

void combineLarger (SxImageAlphaByte& into, const SxImageAlphaByte& other)
{
    if (into.width != other.width || into.height != other.height || into.pixels == nullptr)
        return;

    forEachRowBand (0, into.height, into.width, [&] (int firstRow, int endRow)
    {
        const size_t first = (size_t) firstRow * (size_t) into.width;
        const size_t end = (size_t) endRow * (size_t) into.width;

        for (size_t i = first; i < end; ++i)
            into.pixels[i] = std::max (into.pixels[i], other.pixels[i]);
    });
}

//==============================================================================
void distanceTransform1D (const long long* f, long long* out, int length, SxParabolaEnvelope& envelope)
{
    envelope.clear();

    for (int j = 0; j < length; ++j)
        if (f[j] >= 0)
            envelope.add (j, f[j]);

    for (int i = 0; i < length; ++i)
        out[i] = envelope.isEmpty() ? -1 : envelope.evaluate (i);
}

std::vector<float> distanceTransform (const SxImageAlphaByte& mask)
{
    const int width = mask.width, height = mask.height;
    std::vector<float> result ((size_t) width * (size_t) height);

    if (result.empty())
        return result;

    // Down the columns: the vertical distance to the nearest seed of the column, -1 for none. It is held in
    // the result itself (whole numbers below 2^24 are exact floats) until the rows replace it.
    forEachRowBand (0, width, height, [&] (int firstColumn, int endColumn)
    {
        const int columns = endColumn - firstColumn;
        std::vector<int> nearest ((size_t) columns, -1);

        for (int y = 0; y < height; ++y)
        {
            const auto* in = mask.pixels + (size_t) y * (size_t) width + (size_t) firstColumn;
            auto* out = result.data() + (size_t) y * (size_t) width + (size_t) firstColumn;

            for (int i = 0; i < columns; ++i)
            {
                if (in[i] >= 128)
                    nearest[(size_t) i] = y;

                out[i] = nearest[(size_t) i] < 0 ? -1.0f : (float) (y - nearest[(size_t) i]);
            }
        }

        std::fill (nearest.begin(), nearest.end(), -1);

        for (int y = height; --y >= 0;)
        {
            const auto* in = mask.pixels + (size_t) y * (size_t) width + (size_t) firstColumn;
            auto* out = result.data() + (size_t) y * (size_t) width + (size_t) firstColumn;

            for (int i = 0; i < columns; ++i)
            {
                if (in[i] >= 128)
                    nearest[(size_t) i] = y;

                if (nearest[(size_t) i] >= 0 && (out[i] < 0.0f || (float) (nearest[(size_t) i] - y) < out[i]))
                    out[i] = (float) (nearest[(size_t) i] - y);
            }
        }
    }, 1 << 14);

    // Along the rows: the lower envelope of the columns' parabolas.
    forEachRowBand (0, height, width, [&] (int firstRow, int endRow)
    {
        std::vector<long long> f ((size_t) width), d ((size_t) width);
        SxParabolaEnvelope envelope;
        envelope.reserve (width);

        for (int y = firstRow; y < endRow; ++y)
        {
            auto* row = result.data() + (size_t) y * (size_t) width;

            for (int x = 0; x < width; ++x)
                f[(size_t) x] = row[x] < 0.0f ? -1 : (long long) row[x] * (long long) row[x];

            distanceTransform1D (f.data(), d.data(), width, envelope);

            for (int x = 0; x < width; ++x)
                row[x] = d[(size_t) x] < 0 ? noSeedDistance : (float) std::sqrt ((double) d[(size_t) x]);
        }
    });

    return result;
}

MaskHolder growByDistance (const SxImageAlphaByte& source, const std::vector<float>& distance, float radius)
{
    auto grown = makeMask (source.width, source.height);

    if (grown->pixels == nullptr || distance.size() != grown->getNumBytes())
        return grown;

    forEachRowBand (0, source.height, source.width, [&] (int firstRow, int endRow)
    {
        const size_t first = (size_t) firstRow * (size_t) source.width;
        const size_t end = (size_t) endRow * (size_t) source.width;

        for (size_t i = first; i < end; ++i)
        {
            const float edge = juce::jlimit (0.0f, 1.0f, radius + 1.0f - distance[i]);
            grown->pixels[i] = std::max (source.pixels[i], (std::uint8_t) (int) (255.0f * edge + 0.5f));
        }
    });

    return grown;
}

//==============================================================================
void moveMask (const SxImageAlphaByte& source, SxImageAlphaByte& destination, float dx, float dy)
{
    moveMaskRows (source, destination, dx, dy, false);
}

MaskHolder sweepMask (const SxImageAlphaByte& source, float directionX, float directionY, float length)
{
    auto current = makeMask (source.width, source.height);

    if (current->pixels == nullptr)
        return current;

    std::memcpy (current->pixels, source.pixels, source.getNumBytes());

    if (! (length >= 0.5f))
        return current;

    // Beyond the mask's diagonal a move leaves nothing, so longer sweeps add nothing either.
    length = std::min (length, (float) std::hypot ((double) source.width, (double) source.height) + 2.0f);

    auto next = makeMask (source.width, source.height);
    float covered = 0.0f;

    while (covered == 0.0f || covered < length - 0.01f)
    {
        const float step = covered == 0.0f ? std::min (length, 1.0f) : std::min (covered, length - covered);
        moveMaskRows (*current, *next, directionX * step, directionY * step, true);
        std::swap (current, next);
        covered += step;
    }

    return current;
}

//==============================================================================
std::vector<float> downsampleCoverage (const SxImageAlphaByte& mask, int outWidth, int outHeight, int factor)
{
    std::vector<float> result ((size_t) std::max (outWidth, 0) * (size_t) std::max (outHeight, 0));

    if (result.empty() || factor < 1 || mask.width < outWidth * factor || mask.height < outHeight * factor)
        return result;

    const float divisor = 255.0f * (float) (factor * factor);

    forEachRowBand (0, outHeight, outWidth * factor * factor, [&] (int firstRow, int endRow)
    {
        std::vector<int> sums ((size_t) outWidth);

        for (int y = firstRow; y < endRow; ++y)
        {
            std::fill (sums.begin(), sums.end(), 0);

            for (int sy = 0; sy < factor; ++sy)
            {
                const auto* in = mask.pixels + (size_t) (y * factor + sy) * (size_t) mask.width;

                for (int x = 0; x < outWidth; ++x)
                    for (int sx = 0; sx < factor; ++sx)
                        sums[(size_t) x] += in[x * factor + sx];
            }

            auto* out = result.data() + (size_t) y * (size_t) outWidth;

            for (int x = 0; x < outWidth; ++x)
                out[x] = (float) sums[(size_t) x] / divisor;
        }
    });

    return result;
}

void boxBlur (std::vector<float>& map, int width, int height, int radius)
{
    if (radius < 1 || width < 1 || height < 1 || map.size() != (size_t) width * (size_t) height)
        return;

    std::vector<float> across (map.size());

    for (int pass = 0; pass < 3; ++pass)
    {
        forEachRowBand (0, height, width, [&] (int firstRow, int endRow)
        {
            for (int y = firstRow; y < endRow; ++y)
                runningMean (map.data() + (size_t) y * (size_t) width, 1, width, radius,
                             across.data() + (size_t) y * (size_t) width, 1);
        });

        // Down the columns, a band of neighbouring columns at a time so that rows are read in order.
        forEachRowBand (0, width, height, [&] (int firstColumn, int endColumn)
        {
            const int columns = endColumn - firstColumn;
            const double count = 2.0 * radius + 1.0;
            std::vector<double> sums ((size_t) columns);

            for (int i = 0; i < columns; ++i)
                sums[(size_t) i] = firstWindowSum (across.data() + firstColumn + i, (size_t) width, height, radius);

            for (int y = 0; y < height; ++y)
            {
                const auto* entering = across.data() + (size_t) std::min (y + radius + 1, height - 1) * (size_t) width + firstColumn;
                const auto* leaving = across.data() + (size_t) std::max (y - radius, 0) * (size_t) width + firstColumn;
                auto* out = map.data() + (size_t) y * (size_t) width + firstColumn;

                for (int i = 0; i < columns; ++i)
                {
                    out[i] = (float) (sums[(size_t) i] / count);
                    sums[(size_t) i] += (double) entering[i] - (double) leaving[i];
                }
            }
        }, 1 << 14);
    }
}

std::vector<float> moveMap (const std::vector<float>& map, int width, int height, float dx, float dy)
{
    std::vector<float> result (map.size());

    if (width < 1 || height < 1 || map.size() != (size_t) width * (size_t) height)
        return result;

    const BilinearMove move (limitMove (dx, width), limitMove (dy, height));

    forEachRowBand (0, height, width, [&] (int firstRow, int endRow)
    {
        for (int y = firstRow; y < endRow; ++y)
        {
            auto* out = result.data() + (size_t) y * (size_t) width;
            moveRow (rowOrNull (map.data(), width, height, y + move.offsetY),
                     rowOrNull (map.data(), width, height, y + move.offsetY + 1), width, move,
                     [out] (int x, float v) { out[x] = v; });
        }
    });

    return result;
}

//==============================================================================
namespace PlainRaster
{
    std::vector<float> distanceTransform (const SxImageAlphaByte& mask)
    {
        std::vector<float> result (mask.getNumBytes(), noSeedDistance);

        for (int y = 0; y < mask.height; ++y)
        {
            for (int x = 0; x < mask.width; ++x)
            {
                long long best = -1;

                for (int sy = 0; sy < mask.height; ++sy)
                {
                    for (int sx = 0; sx < mask.width; ++sx)
                    {
                        if (mask.pixels[(size_t) sy * (size_t) mask.width + (size_t) sx] < 128)
                            continue;

                        const long long d = (long long) (sx - x) * (sx - x) + (long long) (sy - y) * (sy - y);

                        if (best < 0 || d < best)
                            best = d;
                    }
                }

                if (best >= 0)
                    result[(size_t) y * (size_t) mask.width + (size_t) x] = (float) std::sqrt ((double) best);
            }
        }

        return result;
    }

    template <typename Sample>
    float sampleMoved (Sample&& at, int x, int y, float dx, float dy)
    {
        const BilinearMove move (dx, dy);
        const int sx = x + move.offsetX, sy = y + move.offsetY;
        return move.blend (at (sx, sy), at (sx + 1, sy), at (sx, sy + 1), at (sx + 1, sy + 1));
    }

    void moveMask (const SxImageAlphaByte& source, SxImageAlphaByte& destination, float dx, float dy)
    {
        auto at = [&source] (int x, int y) -> float
        {
            return x >= 0 && y >= 0 && x < source.width && y < source.height
                       ? (float) source.pixels[(size_t) y * (size_t) source.width + (size_t) x] : 0.0f;
        };

        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x)
                destination.pixels[(size_t) y * (size_t) source.width + (size_t) x] = roundToByte (sampleMoved (at, x, y, dx, dy));
    }

    std::vector<float> downsampleCoverage (const SxImageAlphaByte& mask, int outWidth, int outHeight, int factor)
    {
        std::vector<float> result ((size_t) outWidth * (size_t) outHeight);

        for (int y = 0; y < outHeight; ++y)
        {
            for (int x = 0; x < outWidth; ++x)
            {
                int sum = 0;

                for (int sy = 0; sy < factor; ++sy)
                    for (int sx = 0; sx < factor; ++sx)
                        sum += mask.pixels[(size_t) (y * factor + sy) * (size_t) mask.width + (size_t) (x * factor + sx)];

                result[(size_t) y * (size_t) outWidth + (size_t) x] = (float) sum / (255.0f * (float) (factor * factor));
            }
        }

        return result;
    }

    void boxBlur (std::vector<float>& map, int width, int height, int radius)
    {
        if (radius < 1)
            return;

        auto mean = [radius] (auto&& at, int i, int length)
        {
            double sum = 0.0;

            for (int k = i - radius; k <= i + radius; ++k)
                sum += at (juce::jlimit (0, length - 1, k));

            return (float) (sum / (2.0 * radius + 1.0));
        };

        std::vector<float> across (map.size());

        for (int pass = 0; pass < 3; ++pass)
        {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    across[(size_t) y * (size_t) width + (size_t) x]
                        = mean ([&] (int k) { return map[(size_t) y * (size_t) width + (size_t) k]; }, x, width);

            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    map[(size_t) y * (size_t) width + (size_t) x]
                        = mean ([&] (int k) { return across[(size_t) k * (size_t) width + (size_t) x]; }, y, height);
        }
    }

    std::vector<float> moveMap (const std::vector<float>& map, int width, int height, float dx, float dy)
    {
        std::vector<float> result (map.size());

        auto at = [&] (int x, int y) -> float
        {
            return x >= 0 && y >= 0 && x < width && y < height ? map[(size_t) y * (size_t) width + (size_t) x] : 0.0f;
        };

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                result[(size_t) y * (size_t) width + (size_t) x] = sampleMoved (at, x, y, dx, dy);

        return result;
    }
}

} // namespace QuilTextArt
