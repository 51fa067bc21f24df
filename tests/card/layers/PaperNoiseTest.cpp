// The paper relief: its statistics at very different sizes, the finest level chosen for a pixel size, the
// refinement of one level into the next, what it writes (and does not write) into a strided picture, and that
// neither the row bands nor the four-wide loops change a byte. Then the card layer's texture: made once per
// size, the same bytes every time.

#include "card/layers/PaperNoise.h"
#include "core/image/SxParallelRows.h"
#include "core/image/SxVectorPaths.h"
#include "tests/card/layers/CardLayerTestSupport.h"

#include <cmath>
#include <random>

namespace
{
    /** The texture of a width x height picture as updatePaperTexture makes it, rows packed. */
    std::vector<std::uint8_t> makeTexture (int width, int height, int rowStride = 0, std::uint8_t fill = 0)
    {
        // A stride of 0, the default, means packed rows, so the vector holds exactly width *
        // height bytes. A larger stride leaves bytes after each row, and those start out as fill.
        rowStride = rowStride > 0 ? rowStride : width;
        std::vector<std::uint8_t> bytes ((size_t) rowStride * (size_t) height, fill);
        // The longer side spans 210 units whatever the pixel count, so the scale follows max
        // (width, height) alone: 1400 x 1000 gives 0.15 units a pixel and a sheet of 210 x 150
        // units.
        const double upp = 210.0 / (double) std::max (width, height);
        generatePaperNoise (paperNoiseSeed, width, height, bytes.data(), rowStride, width * upp, height * upp);
        return bytes;
    }

    /** Restores the vector-path switch when it leaves. */
    struct VectorPathSetting
    {
        // The setter's return value is kept as the earlier setting and handed back by the
        // destructor, so nested scopes must end in reverse order, as block scope makes them.
        explicit VectorPathSetting (bool enabled) : previous (sxSetVectorPathsEnabled (enabled)) {}
        ~VectorPathSetting()                     { sxSetVectorPathsEnabled (previous); }
        bool previous;
    };

    //==============================================================================
    TEST (PaperNoise, MeanAndSpreadAreTheSameAtEverySize)
    {
        struct Case { int width, height; };
        const Case cases[] = { { 1400, 1000 }, { 200, 150 }, { 100, 100 }, { 37, 1001 } };

        for (const auto& c : cases)
        {
            const auto bytes = makeTexture (c.width, c.height);
            // Doubles hold these totals exactly: even 1.4 million bytes of 255 give squares adding
            // up to about 9.1e10, far below 2^53, so no rounding builds up before the division.
            double sum = 0.0, squares = 0.0;
            for (auto b : bytes)
            {
                sum += b;
                squares += (double) b * b;
            }

            const double mean = sum / (double) bytes.size();
            // The deviation comes from the mean of the squares less the square of the mean, which
            // needs just one pass over the bytes. The whole picture is the population, so the
            // divisor is the full count.
            const double deviation = std::sqrt (squares / (double) bytes.size() - mean * mean);
            EXPECT_NEAR (mean, 128.0, 1.0) << c.width << " x " << c.height;
            EXPECT_NEAR (deviation, 36.7, 1.5) << c.width << " x " << c.height;
        }
    }

    TEST (PaperNoise, FinestLevelFollowsThePixelSize)
    {
        struct Case { int width, height, level; };
        // Only the longer side matters. At 1400 and 5600 pixels a pixel covers 0.15 and 0.0375
        // units and level 0 is still used; 200 gives 1.05 units and level 3, 100 gives 2.1 and
        // level 4, and 4 gives 52.5 and level 7.
        const Case cases[] = { { 1400, 1000, 0 }, { 5600, 4000, 0 }, { 200, 150, 3 }, { 100, 100, 4 },
                               { 4, 3, 7 } };   // cells of every level under a pixel: the coarsest carries it

        for (const auto& c : cases)
            EXPECT_EQ (finestPaperNoiseLevel (210.0 / std::max (c.width, c.height)), c.level)
                << c.width << " x " << c.height;
    }

    TEST (PaperNoise, SeedAndKeysAreTheFixedOnes)
    {
        // The seed is four character codes packed with the first in the top byte. Changing it
        // changes the hashed cells, and with them the texture made for a given size.
        EXPECT_EQ (paperNoiseSeed, ((std::uint32_t) 'G' << 24) | ((std::uint32_t) 'l' << 16)
                                     | ((std::uint32_t) 'i' << 8) | (std::uint32_t) 'n');
        // The expected keys are worked out in unsigned 32-bit arithmetic, where the product wraps
        // modulo 2^32 by definition. Level 0 has no addend, so its key is the bare product.
        EXPECT_EQ (PaperNoiseKernels::levelKey (paperNoiseSeed, 31), paperNoiseSeed * 0xCB1AB31Fu + 0x5124F479u);
        EXPECT_EQ (PaperNoiseKernels::levelKey (paperNoiseSeed, 0), paperNoiseSeed * 0xCB1AB31Fu);

        // Cells at negative coordinates wrap as 32-bit values and stay inside -1 .. 1.
        for (int c = -50; c < 50; ++c)
        {
            // With c running from -50 to 49 the second coordinate runs from 350 down to -343, so
            // each coordinate is tried below zero while the other is above it.
            const float v = PaperNoiseKernels::noise (0x1234567u, c, -c * 7);
            EXPECT_GE (v, -1.0f);
            EXPECT_LE (v, 1.0f);
        }
    }

    TEST (PaperNoise, RefinementReproducesPlanesAndReadsOnlyInsideTheCoarseGrid)
    {
        // A plane through the coarse cells is refined into the same plane at half the cell size; the fine
        // grids are placed as the generator places them (odd and negative origins included).
        struct Case { int originX, originY, width, height; };
        const Case fineCases[] = { { -2, -2, 15, 9 }, { -5, -3, 8, 11 }, { -1, 0, 4, 4 } };

        for (const auto& f : fineCases)
        {
            NoiseGrid fine;
            fine.originX = f.originX;
            fine.originY = f.originY;
            fine.width = f.width;
            fine.height = f.height;

            // Integer division rounds toward zero, which is wrong for negative cells: -5 / 2 is
            // -2, but fine cell -5 lies between coarse cells -3 and -2. This rounds down instead,
            // giving -3 for -5 and -1 for both -2 and -1.
            auto floorHalf = [] (int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); };
            NoiseGrid coarse;
            // The coarse grid reaches two cells before the one under the first fine cell. For a
            // fine origin of -5 and width 8 it starts at -3 - 2 = -5 and is 1 + 2 + 5 + 1 = 9
            // wide, covering -5 to 3. The plain division in the width is enough because origin
            // plus size is positive in these cases.
            coarse.originX = floorHalf (fine.originX) - 2;
            coarse.originY = floorHalf (fine.originY) - 2;
            coarse.width = (fine.originX + fine.width) / 2 + 2 - coarse.originX + 1;
            coarse.height = (fine.originY + fine.height) / 2 + 2 - coarse.originY + 1;
            coarse.values.resize ((size_t) (coarse.width * coarse.height));

            // The plane has whole-number values at the coarse cells, and refined it is ex - 4 *
            // ey, again whole: fine cell (-5, -3) must be 7. Small whole numbers are exact in a
            // float, so the check below can ask for equality instead of a tolerance.
            for (int cy = coarse.originY; cy < coarse.originY + coarse.height; ++cy)
                for (int cx = coarse.originX; cx < coarse.originX + coarse.width; ++cx)
                    coarse.values[(size_t) ((cy - coarse.originY) * coarse.width + cx - coarse.originX)] = 2.0f * cx - 8.0f * cy;

            upsampleNoiseLevel (coarse, fine);
            // The caller sets only the origin and size of the fine grid; the refinement has to
            // size its values. This must stop the test on failure, as the loop below reads every
            // cell through at().
            ASSERT_EQ (fine.values.size(), (size_t) (fine.width * fine.height));

            for (int ey = fine.originY; ey < fine.originY + fine.height; ++ey)
                for (int ex = fine.originX; ex < fine.originX + fine.width; ++ex)
                    ASSERT_EQ (fine.at (ex, ey), 2.0f * (ex / 2.0f) - 8.0f * (ey / 2.0f)) << ex << ", " << ey;
        }
    }

    TEST (PaperNoise, RefinementOfASingleSpikeGivesTheSplineMask)
    {
        NoiseGrid coarse;
        coarse.originX = coarse.originY = -4;
        coarse.width = coarse.height = 9;
        coarse.values.assign (81, 0.0f);
        // The grid starts at -4, so cell (0, 0) is row 4, column 4, index 40. A height of 64 makes
        // the expected products whole: 1 at the corners of the mask and 64 * 6/8 * 6/8 = 36 in the
        // middle.
        coarse.values[(size_t) (4 * 9 + 4)] = 64.0f;   // cell (0, 0)

        NoiseGrid fine;
        fine.originX = fine.originY = -2;
        fine.width = fine.height = 5;
        upsampleNoiseLevel (coarse, fine);

        // Along each axis the spike becomes 1/8, 1/2, 6/8, 1/2, 1/8 at fine cells -2 .. 2.
        const float axis[5] = { 1.0f / 8, 1.0f / 2, 6.0f / 8, 1.0f / 2, 1.0f / 8 };
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ (fine.values[(size_t) (y * 5 + x)], 64.0f * axis[x] * axis[y]) << x << ", " << y;
    }

    TEST (PaperNoise, WritesExactlyWidthBytesIntoEachRowOfAStridedPicture)
    {
        // A stride of 48 leaves 11 bytes after the 37 of each row.
        const int width = 37, height = 61, stride = 48;
        const auto packed = makeTexture (width, height);
        // The padding starts as 0xA5 while the packed picture starts as 0, so a pixel left
        // unwritten would show as a difference and a write past the width would break the pattern.
        const auto strided = makeTexture (width, height, stride, 0xA5);

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
                ASSERT_EQ (strided[(size_t) (y * stride + x)], packed[(size_t) (y * width + x)]) << x << ", " << y;
            for (int x = width; x < stride; ++x)
                ASSERT_EQ (strided[(size_t) (y * stride + x)], 0xA5) << "padding " << x << ", " << y;
        }
    }

    TEST (PaperNoise, PictureWithoutRowsOrColumnsWritesNothing)
    {
        struct Case { int width, height; double sx, sy; };
        // The extents in units are 0 wherever the pixel count is 0 or negative, so no case passes
        // a real length for an empty side.
        const Case cases[] = { { 0, 10, 0.0, 210.0 }, { 10, 0, 210.0, 0.0 }, { 0, 0, 0.0, 0.0 }, { -3, 5, 0.0, 210.0 } };

        for (const auto& c : cases)
        {
            std::vector<std::uint8_t> bytes (64, 0x5A);
            generatePaperNoise (paperNoiseSeed, c.width, c.height, bytes.data(), 8, c.sx, c.sy);
            EXPECT_EQ (bytes, std::vector<std::uint8_t> (64, 0x5A)) << c.width << " x " << c.height;
        }

        generatePaperNoise (paperNoiseSeed, 4, 4, nullptr, 4, 210.0, 210.0);   // no picture: nothing, no crash
    }

    TEST (PaperNoise, BandsAndFourWideLoopsChangeNoByte)
    {
        struct Case { int width, height; };
        // The widths cover whole and broken groups of four: 1400 divides evenly, 37 leaves one and
        // 203 leaves three. The last case has just seven rows for as many as seven bands.
        const Case cases[] = { { 1400, 1000 }, { 37, 1001 }, { 203, 7 } };

        for (const auto& c : cases)
        {
            std::vector<std::uint8_t> reference;
            {
                // The reference is made with plain loops in a single band. The inner block ends
                // both settings before the comparisons begin, so they do not leak into them.
                VectorPathSetting plain (false);
                ScopedRowBandCount one (1);
                reference = makeTexture (c.width, c.height);
            }

            // Plain loops are tried with each band count too, so a failure tells whether the split
            // or the vector path changed a byte.
            for (bool vectors : { false, true })
            {
                VectorPathSetting setting (vectors);
                for (int bands : { 1, 2, 7 })
                {
                    ScopedRowBandCount split (bands);
                    EXPECT_TRUE (makeTexture (c.width, c.height) == reference)
                        << c.width << " x " << c.height << ", " << bands << " bands, vectors " << vectors;
                }
            }
        }
    }

    TEST (PaperNoise, FourWideKernelsEqualThePlainOnesOnRandomInput)
    {
        // The fixed seed repeats the same engine sequence on each run. The draws are shared by the
        // checks below, so adding or moving one changes the inputs of those after it.
        std::mt19937 random (38);
        std::uniform_real_distribution<float> grid (-2.5f, 2.5f), unit (0.0f, 1.0f);

        // Counts 0, 1 and 3 hold no full group of four, 4, 8 and 64 leave no remainder, 5 and 13
        // leave one value over, and 259 leaves three.
        for (int count : { 0, 1, 3, 4, 5, 8, 13, 64, 259 })
        {
            // The hash rows, at cells either side of zero.
            std::vector<float> plain ((size_t) count), four ((size_t) count);
            // Both rows start from the same random values because the kernels add to what is
            // there; starting from zero would not tell adding from overwriting.
            for (int n = 0; n < count; ++n)
                plain[(size_t) n] = four[(size_t) n] = grid (random);
            const auto key = (std::uint32_t) random();
            // The remainder is cast to int before 100 is taken off, as the engine's result is
            // unsigned and would wrap. The range is -100 to 99, so a long row from a negative
            // start crosses zero.
            const int firstCx = (int) (random() % 200) - 100, cy = (int) (random() % 200) - 100;
            PaperNoiseKernels::addNoiseRowScalar (plain.data(), count, key, firstCx, cy, 0.37f);
            PaperNoiseKernels::addNoiseRowFourWide (four.data(), count, key, firstCx, cy, 0.37f);
            // The comparison is exact, with no tolerance. Rounding at a different point in one
            // loop, as a fused multiply-add would do, is enough to fail it.
            EXPECT_TRUE (plain == four) << "noise rows, " << count;

            // The vertical sums.
            std::vector<float> rowValues[4];
            for (auto& row : rowValues)
                for (int n = 0; n < count; ++n)
                    row.push_back (grid (random));
            // The pointers are taken after the rows are filled, since push_back may move a
            // vector's storage.
            const float* const rows[4] = { rowValues[0].data(), rowValues[1].data(), rowValues[2].data(), rowValues[3].data() };
            const float b[4] = { unit (random), unit (random), unit (random), unit (random) };
            const float d[4] = { -unit (random), unit (random), -unit (random), unit (random) };
            std::vector<float> a1 ((size_t) count), b1 ((size_t) count), a4 ((size_t) count), b4 ((size_t) count);
            PaperNoiseKernels::verticalSumsScalar (rows, b, d, -4.0f, a1.data(), b1.data(), count);
            PaperNoiseKernels::verticalSumsFourWide (rows, b, d, -4.0f, a4.data(), b4.data(), count);
            EXPECT_TRUE (a1 == a4 && b1 == b4) << "vertical sums, " << count;

            // The bytes, with values far outside 0..255 and exact halves (ties go to the even byte).
            std::vector<float> v ((size_t) count);
            // The random values reach 50 either way, which times the 7.5 passed below goes well
            // past both ends of a byte.
            for (int n = 0; n < count; ++n)
                v[(size_t) n] = n % 5 == 0 ? (float) (n % 11) + 0.5f : grid (random) * 20.0f;
            std::vector<std::uint8_t> bytes1 ((size_t) count), bytes4 ((size_t) count);
            PaperNoiseKernels::toBytesScalar (v.data(), bytes1.data(), count, 0.5f, 7.5f);
            PaperNoiseKernels::toBytesFourWide (v.data(), bytes4.data(), count, 0.5f, 7.5f);
            EXPECT_TRUE (bytes1 == bytes4) << "bytes, " << count;
        }

        // Ties to even: 128.5 -> 128, 129.5 -> 130, and the ends clamp.
        const float v[8] = { 0.5f, 1.5f, -100.0f, 100.0f, 0.5f, 1.5f, -100.0f, 100.0f };
        std::uint8_t bytes[8];
        // Eight values are two full groups of four, so the expected bytes test the wide loop
        // itself and not its handling of leftovers.
        PaperNoiseKernels::toBytesFourWide (v, bytes, 8, 0.0f, 1.0f);
        const std::uint8_t expected[8] = { 128, 130, 28, 228, 128, 130, 28, 228 };
        for (int n = 0; n < 8; ++n)
            EXPECT_EQ (bytes[n], expected[n]) << n;
        // With a factor of 4 there are no ties: 0.5 gives 128 + 2 = 130 and 1.5 gives 134, while
        // -100 and 100 give -272 and 528, which clamp to 0 and 255.
        PaperNoiseKernels::toBytesScalar (v, bytes, 8, 0.0f, 4.0f);
        const std::uint8_t clamped[8] = { 130, 134, 0, 255, 130, 134, 0, 255 };
        for (int n = 0; n < 8; ++n)
            EXPECT_EQ (bytes[n], clamped[n]) << n;
    }

    //==============================================================================
    class CardPaperTextureTest : public testing::Test
    {
    public:
        // Members are built in this order and destroyed in reverse, so the data folder object is
        // there before the app component and outlasts it. Keep it first.
        TempDataFolder data;
        CardTestAppComponent app;

        static std::vector<std::uint8_t> bytesOf (const juce::Image& texture)
        {
            const juce::Image::BitmapData pixels (texture, juce::Image::BitmapData::readOnly);
            std::vector<std::uint8_t> bytes;
            // Only the picture's width is copied from each line, which drops the row padding and
            // makes the result comparable with makeTexture's packed bytes. This counts on one byte
            // per pixel.
            for (int y = 0; y < texture.getHeight(); ++y)
                bytes.insert (bytes.end(), pixels.getLinePointer (y), pixels.getLinePointer (y) + texture.getWidth());
            return bytes;
        }
    };

    TEST_F (CardPaperTextureTest, SameSizeGivesTheSameBytesAndASecondCallDoesNoWork)
    {
        GlintwoodEffect first, second;
        first.updatePaperTexture (37, 1001);     // rows padded in the picture: the stride is honoured
        second.updatePaperTexture (37, 1001);

        ASSERT_TRUE (first.paperTexture.isValid());
        EXPECT_EQ (first.paperTexture.getFormat(), juce::Image::SingleChannel);
        EXPECT_EQ (first.paperTexture.getWidth(), 37);
        EXPECT_EQ (first.paperTexture.getHeight(), 1001);
        EXPECT_TRUE (bytesOf (first.paperTexture) == bytesOf (second.paperTexture));
        // This ties the card's texture to a direct call of the generator, so the seed and the
        // 210-unit scale in makeTexture must stay equal to the card's.
        EXPECT_TRUE (bytesOf (first.paperTexture) == makeTexture (37, 1001));

        // Marked, then asked for again at the same size: the same picture, the mark still there.
        juce::Image kept = first.paperTexture;
        {
            // A juce::Image is a shared handle, so writing through the copy also marks the
            // effect's own texture. The block ends the pixel access before the next update.
            const juce::Image::BitmapData pixels (kept, juce::Image::BitmapData::readWrite);
            pixels.getLinePointer (3)[5] ^= 0xFF;
        }
        first.updatePaperTexture (37, 1001);
        // Image equality compares the shared pixel object, not the contents, so this alone would
        // miss a texture refilled in place. The next check covers that: the flipped byte must
        // still differ from the unmarked second texture.
        EXPECT_TRUE (first.paperTexture == kept);
        EXPECT_NE (bytesOf (first.paperTexture), bytesOf (second.paperTexture));
    }

    TEST_F (CardPaperTextureTest, NewSizeReplacesTheTextureAndNoSizeLeavesNone)
    {
        GlintwoodEffect effect;
        effect.updatePaperTexture (200, 150);
        // Holding the old image keeps its pixels alive, so the new texture cannot reuse their
        // address and look like the same picture.
        const juce::Image before = effect.paperTexture;

        // The swapped sides keep the area, the longer side and the scale of 1.05 units a pixel, so
        // the texture is replaced only if width and height are each compared.
        effect.updatePaperTexture (150, 200);
        EXPECT_FALSE (effect.paperTexture == before);
        EXPECT_EQ (effect.paperTexture.getWidth(), 150);
        EXPECT_EQ (effect.paperTexture.getHeight(), 200);
        EXPECT_TRUE (bytesOf (effect.paperTexture) == makeTexture (150, 200));

        for (auto size : { std::make_pair (0, 200), std::make_pair (150, 0), std::make_pair (0, 0) })
        {
            // A valid texture is made again before each empty size; without it the second and
            // third cases would start from a null image and prove nothing.
            effect.updatePaperTexture (150, 200);
            effect.updatePaperTexture (size.first, size.second);
            EXPECT_TRUE (effect.paperTexture.isNull()) << size.first << " x " << size.second;
        }
    }
}
