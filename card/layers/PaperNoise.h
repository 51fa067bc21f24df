// The card's paper relief: a deterministic grey picture of paper fibre and blotches, built from a pyramid of
// hashed noise grids in texture units (the picture's longer side is 210 units), so the same size always gives
// the same bytes and a larger picture shows the same structure at a finer grain.
//
// Thread: any. generatePaperNoise splits its rows through forEachRowBand; the bytes do not depend on the split
// nor on whether the four-wide loops run (they follow sxUseVectorPaths).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** One level of the noise pyramid: width x height cells from integer cell (originX, originY), row-major. */
struct NoiseGrid
{
    int originX = 0;
    int originY = 0;
    int width = 0;
    int height = 0;
    std::vector<float> values;

    /** The value of cell (cx, cy), which must lie inside the grid. */
    float at (int cx, int cy) const noexcept    { return values[(std::size_t) ((cy - originY) * width + (cx - originX))]; }
};

/** The texture's fixed seed: the bytes "Glin", most significant first. */
constexpr std::uint32_t paperNoiseSeed = 0x476C696Eu;

/** The number of noise levels; level L has cells 0.15 x 2^L units wide. */
constexpr int paperNoiseLevels = 8;

/** The finest level that carries weight at this many texture units per pixel: the lowest level whose cells
    are at least 0.75 pixel wide, 7 when none of the finer ones is.
*/
int finestPaperNoiseLevel (double unitsPerPixel) noexcept;

/** Writes width x height bytes of paper relief, row y at firstRow + y x rowStride, for a picture spanning
    sx by sy texture units. Every byte depends only on the seed, the size and the spans. Writes nothing when
    width or height is not above 0 or firstRow is null.
*/
void generatePaperNoise (std::uint32_t seed, int width, int height, std::uint8_t* firstRow, int rowStride,
                         double sx, double sy);

/** The paper texture's effect on a colour byte, tabled: entry [t x 256 + c] is c + (t - 128) x k for the
    texture byte t and the channel value c, its integer part clamped to 0..255.
*/
std::vector<std::uint8_t> makePaperTextureSteps (float k);

/** Writes the cubic B-spline refinement by two of coarse into fine's values (sized to fine's width x height):
    first along the rows, then down the columns. fine's extent must lie two coarse cells inside coarse's.
*/
void upsampleNoiseLevel (const NoiseGrid& coarse, NoiseGrid& fine);

//==============================================================================
/** The loops the generator runs four values at a time, each beside the plain version that is its oracle.
    Exposed so that tests can hold the two against each other on any input.
*/
namespace PaperNoiseKernels
{
    /** noise (key, firstCx + n, cy) x weight added to values[n] for n in 0 .. count - 1. */
    void addNoiseRowScalar (float* values, int count, std::uint32_t key, int firstCx, int cy, float weight) noexcept;
    void addNoiseRowFourWide (float* values, int count, std::uint32_t key, int firstCx, int cy, float weight) noexcept;

    /** For each of count columns: v = the four rows weighted by b, d = the four rows weighted by dw (each sum
        taken in row order); a[n] = 0.45 v + h d and bv[n] = h v.
    */
    void verticalSumsScalar (const float* const rows[4], const float b[4], const float dw[4], float h,
                             float* a, float* bv, int count) noexcept;
    void verticalSumsFourWide (const float* const rows[4], const float b[4], const float dw[4], float h,
                               float* a, float* bv, int count) noexcept;

    /** Each byte = (v - mean) x k + 128, the difference in single precision, to the nearest integer with ties
        to even, clamped to 0..255.
    */
    void toBytesScalar (const float* v, std::uint8_t* bytes, int count, float mean, float k) noexcept;
    void toBytesFourWide (const float* v, std::uint8_t* bytes, int count, float mean, float k) noexcept;

    /** The hashed value of integer cell (cx, cy) under key, in -1 .. 1. */
    float noise (std::uint32_t key, int cx, int cy) noexcept;

    /** The key of level L (31 is the blotches' key). */
    std::uint32_t levelKey (std::uint32_t seed, int level) noexcept;
}
