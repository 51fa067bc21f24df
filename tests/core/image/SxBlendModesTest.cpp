/*
 * Checks the twelve blend modes byte for byte against a slow reference that works one pixel at a
 * time. In the reference, k gives one channel's mode value, over lays a colour on the base, and
 * kernel walks the region and joins the two. runKernel turns the same mode number into a call of
 * the code under test, so one loop can drive both sides on copies of the same pictures. Later
 * tests pin single values worked out by hand. The mode numbers 0 to 11 tie together k, runKernel
 * and the name list, and pixel bytes lie in the order alpha, red, green, blue.
 */
#include <gtest/gtest.h>

#include "core/image/SxBlendModes.h"
#include "tests/core/image/SxPixelTestPictures.h"

#include <algorithm>
#include <cmath>

namespace
{

//==============================================================================
// The reference: each mode's steps written out one by one, pixel by pixel, through the buffer's own
// readPixel and setPixel. Every kernel, fast or plain, must give exactly these bytes.
namespace oracle
{
    // Division by 255 rounded to nearest: 128 gives (128 + 1 + 128) >> 8 = 1, while the truncating
    // f255 below turns the same 128 into 0. The modes differ in which of the two they use, so
    // swapping them changes bytes.
    int r255 (int v) { return (v + ((v + 128) >> 8) + 128) >> 8; }
    int f255 (int v) { return v / 255; }
    int clamp (int v) { return std::min (255, std::max (0, v)); }

    // One channel's value for layer byte s over base byte b, before the base's alpha is
    // considered. The layer alpha as matters to mode 11 alone. Modes 0 and 4 have no case and
    // would get 0; kernel works those two out itself.
    int k (int mode, int s, int b, int as)
    {
        switch (mode)
        {
            case 1: return std::min (b, s);
            // The shift divides by 256, not 255, so white on white gives 65025 >> 8 = 254.
            case 2: return (s * b) >> 8;
            case 3:
            {
                // s becomes the divisor in the next step, so zero has to leave first.
                if (s == 0)
                    return 0;
                const double v = 1.0 - (1.0 - (double) ((float) b / 255.0f)) / (double) ((float) s / 255.0f);
                // Dark pairs go below zero before they are cut off: s = 51 and b = 51 give 1 - 0.8
                // / 0.2 = -3, hence 0.
                return v > 0.0 ? (int) std::min (std::trunc (v * 255.0), 255.0) : 0;
            }
            // The difference is truncated after a float division: s = 1 and b = 1 give 255 -
            // 253.004 = 1.996, which becomes 1.
            case 5: return ((int) (255 - (float) ((255 - s) * (255 - b)) / 255.0f)) & 0xff;
            // The divisor runs from 256 at s = 0, which returns b, down to 1 at s = 255, so it
            // cannot be zero.
            case 6: return std::min (255, (b * 256) / (256 - s));
            // The base picks the half here; mode 9 is the same formula with s and b exchanged.
            // Because f255 truncates before the subtraction, the upper half rounds up and the
            // lower half rounds down.
            case 7: return b >= 128 ? std::max (0, 255 - f255 (2 * (255 - b) * (255 - s))) : std::min (255, f255 (2 * b * s));
            case 8:
            {
                // p is the product of the two colours, and the inner term of u is their screen.
                // The base moves the result from one to the other, so b = 0 gives 0 and b = 255
                // gives 255 for every s.
                const int p = r255 (s * b);
                const int q = r255 ((255 - b) * p);
                const int u = r255 (b * (255 - r255 ((255 - s) * (255 - b))));
                return (q + u) & 0xff;
            }
            case 9: return s >= 128 ? std::max (0, 255 - f255 (2 * (255 - s) * (255 - b))) : std::min (255, f255 (2 * s * b));
            case 10:
                if (s < 128)
                    return s == 0 ? 0 : std::max (0, 255 - ((255 - b) * 255) / (2 * s));
                // The divisor falls from 255 at s = 128, where the result is b itself, to 1 at s =
                // 255.
                return std::min (255, (b * 255) / (511 - 2 * s));
            case 11:
            {
                // The layer's alpha already scales both halves of this mode, and over applies it a
                // second time afterwards.
                const float alpha = (float) as / 255.0f;
                const int dodge = clamp ((int) ((float) std::min (255, (b * 256) / (256 - s)) * alpha));
                // This works out as b - (255 - b) * (255 - s) / 255: s = 200 and b = 150 give 150
                // - 22.6, truncated to 127.
                const int burn = clamp ((int) ((1.0f + (float) b / -255.0f) * -255.0f * (1.0f + (float) s / -255.0f) + (float) b));
                const int burnScaled = clamp ((int) ((float) burn * alpha));
                // The layer colour is also the weight: a light layer takes mostly the dodge, a
                // dark one mostly the burn.
                return ((int) ((float) dodge * ((float) s / 255.0f) + (float) burnScaled * (1.0f - (float) s / 255.0f))) & 0xff;
            }
            default: return 0;
        }
    }

    // Lays colour with alpha as over the four bytes of base and writes four bytes to out. The
    // colours are not premultiplied, which is why the general step ends with a division by the new
    // alpha.
    void over (std::uint8_t* out, const std::uint8_t* base, int as, const int* colour)
    {
        // Besides keeping the base exactly, this exit guards the division below: with as = 0 over
        // a base alpha of 0 the divisor would be zero.
        if (as == 0)
        {
            std::copy (base, base + 4, out);
            return;
        }

        // An opaque layer hides the base completely, so its colour is stored without the multiply
        // and truncate of the general step.
        if (as == 255)
        {
            out[0] = 255;
            for (int c = 0; c < 3; ++c)
                out[c + 1] = (std::uint8_t) colour[c];
            return;
        }

        // r is the share of the base that still shows. An opaque base gives exactly 255 - as, so
        // as + r cannot pass 255: as = 128 gives r = 127 and an output alpha of 255.
        const int r = r255 (base[0] * (255 - as));
        // The reciprocal is taken in double, narrowed to float, and the product truncated.
        // Dividing directly instead can land on the other side of a whole number and change a
        // byte.
        const float t = (float) (1.0 / (double) (as + r));
        out[0] = (std::uint8_t) (as + r);
        for (int c = 0; c < 3; ++c)
            out[c + 1] = (std::uint8_t) (int) ((float) (colour[c] * as + base[c + 1] * r) * t);
    }

    /** Mode 0 writes over base (output is base); the region is clipped to the output and the base. */
    void kernel (int mode, SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                 const SxRect* region, float factor)
    {
        // Region edges are inclusive and lose their fraction: 3.7 to 30.5 covers columns 3 to 30.
        // Without a region the base's last row and column are the end.
        const float top = region != nullptr ? region->top : 0.0f;
        const float bottom = region != nullptr ? region->bottom : (float) (base.height - 1);
        const float left = region != nullptr ? region->left : 0.0f;
        const float right = region != nullptr ? region->right : (float) (base.width - 1);
        // Overlay alone stretches a layer of another size over the base; the other modes read the
        // layer at the base's own coordinates.
        const bool scaled = mode == 7 && (layer.width != base.width || layer.height != base.height);

        for (int y = (int) top; (float) y <= bottom; ++y)
        {
            if (y < 0 || y >= std::min (output.height, base.height))
                continue;

            for (int x = (int) left; (float) x <= right; ++x)
            {
                if (x < 0 || x >= std::min (output.width, base.width))
                    continue;

                // The arrays start at zero, so a read that writes nothing leaves a transparent
                // black pixel.
                std::uint8_t b[4] = { 0, 0, 0, 0 }, s[4] = { 0, 0, 0, 0 }, o[4] = { 0, 0, 0, 0 }, result[4];
                // Both pixels are read before the write at the end of the loop, and each position
                // is visited once, so output and base may be the same buffer.
                base.readPixel (b, x, y);
                output.readPixel (o, x, y);

                // The coordinate is scaled and then truncated: with a layer 19 wide on a base 38
                // wide, x = 5 gives 2.5 and reads column 2.
                if (scaled)
                    layer.readPixel (s, (int) ((float) x * ((float) layer.width / (float) base.width)),
                                     (int) ((float) y * ((float) layer.height / (float) base.height)));
                else
                    layer.readPixel (s, x, y);

                if (mode == 0)
                {
                    const int colour[3] = { s[1], s[2], s[3] };
                    over (result, b, s[0], colour);
                }
                else if (mode == 4)
                {
                    // Lighten does not go through over. Its target n carries the output's own
                    // alpha, so the layer's alpha only mixes colours and a transparent output
                    // stays transparent. The mix starts from the old output pixel o, not from the
                    // base, which matters when the two are separate buffers.
                    const float alpha = (float) s[0] / 255.0f;
                    int n[4] = { o[0], 0, 0, 0 };
                    for (int c = 1; c < 4; ++c)
                        n[c] = std::max ((int) b[c], (int) ((float) s[c] * factor));
                    for (int c = 0; c < 4; ++c)
                        result[c] = (std::uint8_t) clamp ((int) ((float) o[c] * (1.0f - alpha) + (float) n[c] * alpha));
                }
                else
                {
                    int m[3];
                    for (int c = 0; c < 3; ++c)
                    {
                        // w is the transparency of the base. Over an opaque base it is 0 and the
                        // mode value counts alone; over a transparent base it is 1 and the layer's
                        // own colour is kept, since there is nothing to blend with.
                        const int kc = k (mode, s[c + 1], b[c + 1], s[0]);
                        const float w = 1.0f + (float) b[0] / -255.0f;
                        m[c] = clamp ((int) ((float) kc * (1.0f - w) + (float) s[c + 1] * w));
                    }
                    over (result, b, s[0], m);
                }

                SxPixel value;
                // The bytes are copied as they lie, so result must be in the buffer's order, alpha
                // first.
                std::memcpy (&value, result, 4);
                output.setPixel (value, x, y);
            }
        }
    }
}

// Calls the kernel that belongs to a mode number. Mode 0 does not look at base: it composites onto
// whatever output holds, so callers must have the base in output already. factor reaches Lighten
// only; Color Burn and Hard Light get a fixed 1.0.
void runKernel (int mode, SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                const SxRect* region, float factor = 1.0f)
{
    switch (mode)
    {
        case 0:  SxImageRgbaBytes::compositeOver (output, layer, region); break;
        case 1:  blendDarken (output, base, layer, region); break;
        case 2:  blendMultiply (output, base, layer, region); break;
        case 3:  blendColorBurn (output, base, layer, 1.0f, region); break;
        case 4:  blendLighten (output, base, layer, factor, region); break;
        case 5:  blendScreen (output, base, layer, region); break;
        case 6:  blendColorDodge (output, base, layer, region); break;
        case 7:  blendOverlay (output, base, layer, region); break;
        case 8:  blendSoftLight (output, base, layer, region); break;
        case 9:  blendHardLight (output, base, layer, 1.0f, region); break;
        case 10: blendVividLight (output, base, layer, region); break;
        case 11: blendLinearLight (output, base, layer, region); break;
        default: break;
    }
}

//==============================================================================
TEST (SxBlendModes, NamesAndListIdsFollowTheModeNumbers)
{
    // Indexed by mode number in the loop below, so it needs one entry for each mode, in order.
    const char* expected[] = { "Normal", "Darken", "Multiply", "Color Burn", "Lighten", "Screen",
                               "Color Dodge", "Overlay", "Soft Light", "Hard Light", "Vivid Light", "Linear Light" };

    for (int mode = 0; mode < sxNumBlendModes; ++mode)
    {
        EXPECT_EQ (getBlendModeName (mode), juce::String (expected[mode]));
        // List ids are one above the mode numbers, and the two conversions must undo each other.
        EXPECT_EQ (getBlendModeListId (mode), mode + 1);
        EXPECT_EQ (getBlendModeFromListId (mode + 1), mode);
    }

    // The numbers just outside either end of the range give an empty name.
    EXPECT_TRUE (getBlendModeName (-1).isEmpty());
    EXPECT_TRUE (getBlendModeName (12).isEmpty());
    EXPECT_EQ ((int) SxBlendMode::vividLight, 10);
}

TEST (SxBlendModes, EveryModeFunctionEqualsItsFormulaForAllPairs)
{
    using Function = int (*) (int, int) noexcept;
    // Left out are modes 0 and 4, for which k has no case, and mode 11, whose function takes the
    // layer alpha as a third argument and is checked in the loop after this one.
    const std::pair<int, Function> functions[] = {
        { 1, SxBlendFunction::darken },   { 2, SxBlendFunction::multiply },   { 3, SxBlendFunction::colorBurn },
        { 5, SxBlendFunction::screen },   { 6, SxBlendFunction::colorDodge }, { 7, SxBlendFunction::overlay },
        { 8, SxBlendFunction::softLight }, { 9, SxBlendFunction::hardLight }, { 10, SxBlendFunction::vividLight },
    };

    for (auto [mode, function] : functions)
        for (int s = 0; s < 256; ++s)
            for (int b = 0; b < 256; ++b)
                ASSERT_EQ (function (s, b), oracle::k (mode, s, b, 255)) << "mode " << mode << " s " << s << " b " << b;

    // All 256 x 256 x 256 combinations, since the alpha takes part in the value itself.
    for (int as = 0; as < 256; ++as)
        for (int s = 0; s < 256; ++s)
            for (int b = 0; b < 256; ++b)
                ASSERT_EQ (SxBlendFunction::linearLight (s, b, as), oracle::k (11, s, b, as)) << "as " << as << " s " << s << " b " << b;
}

// The fast kernels run from tables: an opaque layer over an opaque base gives k itself, so one 256 x 256
// picture pair checks every table entry through the kernel, on each channel.
TEST (SxBlendModes, FastKernelsGiveEveryModeFunctionValue)
{
    SxImageRgbaBytes base (256, 256), layer (256, 256);

    for (int s = 0; s < 256; ++s)
        for (int b = 0; b < 256; ++b)
        {
            // The column is b and the row is s. Complement and exclusive-or only reorder the 256
            // values, so green and blue also meet all 65536 pairs, but at other places than red; a
            // kernel that mixed up channels would show.
            base.setPixel (makeSxPixel (255, (std::uint8_t) b, (std::uint8_t) (255 - b), (std::uint8_t) (b ^ 0x55)), b, s);
            layer.setPixel (makeSxPixel (255, (std::uint8_t) s, (std::uint8_t) (s ^ 0xaa), (std::uint8_t) (255 - s)), b, s);
        }

    for (int mode : { 1, 2, 3, 5, 6, 7, 8, 9, 10, 11 })
    {
        SxImageRgbaBytes output (256, 256);
        runKernel (mode, output, base, layer, nullptr);

        for (int s = 0; s < 256; ++s)
            for (int b = 0; b < 256; ++b)
            {
                const std::uint8_t* p = pixelAt (output, b, s);
                ASSERT_EQ (p[0], 255);
                // The three expectations apply the same reorderings that filled the pictures.
                ASSERT_EQ (p[1], oracle::k (mode, s, b, 255)) << "mode " << mode << " s " << s << " b " << b;
                ASSERT_EQ (p[2], oracle::k (mode, s ^ 0xaa, 255 - b, 255)) << "mode " << mode;
                ASSERT_EQ (p[3], oracle::k (mode, 255 - s, b ^ 0x55, 255)) << "mode " << mode;
            }
    }
}

//==============================================================================
// Every kernel against the reference on random pictures, on the vector path and on the plain path.

struct KernelCase
{
    const char* name;
    int baseWidth, baseHeight;
    int layerWidth, layerHeight;
    int outputWidth, outputHeight;   // 0: the base itself is the output
    bool hasRegion;
    // Read only when hasRegion is set.
    SxRect region;
};

// Widths such as 37 and 61 are not multiples of eight, so rows end in a remainder. An all-zero
// region means the single pixel at the origin here, because its edges are inclusive; it does not
// stand for the whole picture.
const KernelCase kernelCases[] = {
    { "in place, whole picture",            37, 23, 37, 23,  0,  0, false, {} },
    { "separate output, whole picture",     37, 23, 37, 23, 37, 23, false, {} },
    { "in place, region",                   37, 23, 37, 23,  0,  0, true,  { 3.7f, 2.2f, 30.5f, 17.9f } },
    { "separate output, region",            37, 23, 37, 23, 37, 23, true,  { 1.0f, 0.0f, 36.0f, 5.0f } },
    { "layer smaller than the base",        37, 23, 20, 11,  0,  0, false, {} },
    { "half-size layer, separate output",   38, 24, 19, 12, 38, 24, false, {} },
    { "layer larger than the base",         29, 17, 40, 30,  0,  0, false, {} },
    { "output smaller than the base",       37, 23, 37, 23, 30, 15, false, {} },
    { "region past every buffer",           37, 23, 25, 13, 33, 20, true,  { -4.5f, -3.0f, 80.0f, 50.0f } },
    { "region wholly outside",              37, 23, 37, 23,  0,  0, true,  { 40.0f, 30.0f, 60.0f, 50.0f } },
    { "single row, vector tail",            61,  1, 61,  1,  0,  0, false, {} },
    { "one-pixel region at the origin",     37, 23, 37, 23,  0,  0, true,  { 0.0f, 0.0f, 0.0f, 0.0f } },
};

// The parameter is the mode number.
class SxBlendKernelTest : public ::testing::TestWithParam<int> {};

TEST_P (SxBlendKernelTest, EqualsTheReferenceOnRandomPictures)
{
    const int mode = GetParam();
    // Raised before each picture, so no two share a seed. Adding a case in the middle of the table
    // changes the pictures of those after it.
    unsigned seed = 100;

    for (const auto& c : kernelCases)
    {
        const bool inPlace = c.outputWidth == 0;
        if (mode == 0 && ! inPlace)
            continue;   // Normal always lays over its destination

        const RgbaPtr base = makeRandomPicture (c.baseWidth, c.baseHeight, ++seed);
        const RgbaPtr layer = makeRandomPicture (c.layerWidth, c.layerHeight, ++seed);
        // Null for the in-place cases; later uses test inPlace before they touch it.
        const RgbaPtr output = inPlace ? nullptr : makeRandomPicture (c.outputWidth, c.outputHeight, ++seed);
        const SxRect* region = c.hasRegion ? &c.region : nullptr;

        for (float factor : { 1.0f, 0.6f })
        {
            // The other modes take no factor, so a second round would only repeat the first.
            if (factor != 1.0f && mode != 4)
                continue;

            RgbaPtr expectedOut = copyOf (inPlace ? *base : *output);
            const RgbaPtr expectedBase = copyOf (*base);
            // In place, the reference gets one buffer as both output and base, just as the kernel
            // does below.
            oracle::kernel (mode, *expectedOut, inPlace ? *expectedOut : *expectedBase, *layer, region, factor);

            for (bool plain : { false, true })
            {
                // The guard exists in the plain round only and lives until the end of that round,
                // so it covers the kernel call and is gone before the next fast round.
                std::unique_ptr<PlainPathsOnly> plainOnly (plain ? new PlainPathsOnly() : nullptr);
                RgbaPtr out = copyOf (inPlace ? *base : *output);
                const RgbaPtr baseCopy = copyOf (*base);
                runKernel (mode, *out, inPlace ? *out : *baseCopy, *layer, region, factor);

                EXPECT_EQ (firstDifference (*out, *expectedOut), "")
                    << getBlendModeName (mode) << ", " << c.name << (plain ? ", plain path" : ", fast path") << ", factor " << factor;
                EXPECT_TRUE (samePixels (*baseCopy, *base)) << "the base is only read: " << c.name;
            }
        }
    }
}

TEST_P (SxBlendKernelTest, FastAndPlainPathsAgreeOnLargeMostlyOpaquePictures)
{
    const int mode = GetParam();
    const RgbaPtr base = makeRandomPicture (301, 67, 7);

    // Long opaque and transparent runs, so the block fast cases are taken; between them, runs of two or of
    // three groups of eight that need the full step, so that such a run ends on either group of a step.
    for (int run : { 16, 24 })
    {
        const RgbaPtr layer = makeRandomPicture (301, 67, 8);

        // Two runs in three are forced to one alpha and the third keeps its random values; adding
        // y shifts the pattern by one run in each row. With runs of 16, row 0 has pixels 0 to 15
        // random, 16 to 31 transparent and 32 to 47 opaque.
        for (int y = 0; y < layer->height; ++y)
            for (int x = 0; x < layer->width; ++x)
                if ((x / run + y) % 3 != 0)
                    layer->pixels[((size_t) y * 301 + (size_t) x) * 4] = (x / run) % 2 == 0 ? 255 : 0;

        RgbaPtr fast = copyOf (*base), plain = copyOf (*base);
        runKernel (mode, *fast, *fast, *layer, nullptr);
        {
            // The inner block ends the guard's life, so the next run length starts on the fast
            // path again.
            PlainPathsOnly plainOnly;
            runKernel (mode, *plain, *plain, *layer, nullptr);
        }

        EXPECT_EQ (firstDifference (*fast, *plain), "") << getBlendModeName (mode) << ", runs of " << run;
    }
}

// Every pair of layer and base alpha through every kernel: the over step's integer steps (the base share,
// the channel sums, the division) meet every value they can take. With random colours, and with the layer's
// colours equal to the base's, where every channel sum is a multiple of the output alpha and the float
// reciprocal's rounding decides the byte.
TEST_P (SxBlendKernelTest, EqualsTheReferenceForEveryAlphaPair)
{
    const int mode = GetParam();

    for (bool sameColours : { false, true })
    {
        const RgbaPtr base = makeRandomPicture (256, 256, 31);
        const RgbaPtr layer = makeRandomPicture (256, 256, 32);

        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
            {
                std::uint8_t* l = layer->pixels + ((size_t) y * 256 + (size_t) x) * 4;
                std::uint8_t* b = base->pixels + ((size_t) y * 256 + (size_t) x) * 4;
                // The layer's alpha follows the column and the base's the row, so 256 x 256 pixels
                // hold each pair once.
                l[0] = (std::uint8_t) x;
                b[0] = (std::uint8_t) y;

                if (sameColours)
                    std::copy (b + 1, b + 4, l + 1);
            }

        RgbaPtr expected = copyOf (*base);
        oracle::kernel (mode, *expected, *expected, *layer, nullptr, 1.0f);

        for (bool plain : { false, true })
        {
            std::unique_ptr<PlainPathsOnly> plainOnly (plain ? new PlainPathsOnly() : nullptr);
            RgbaPtr out = copyOf (*base);
            runKernel (mode, *out, *out, *layer, nullptr);
            EXPECT_EQ (firstDifference (*out, *expected), "")
                << getBlendModeName (mode) << (plain ? ", plain path" : ", fast path") << (sameColours ? ", same colours" : "");
        }
    }
}

// The range excludes its end, giving modes 0 to 11. Test names may not hold spaces, so "Color
// Burn" becomes ColorBurn.
INSTANTIATE_TEST_SUITE_P (EveryMode, SxBlendKernelTest, ::testing::Range (0, 12),
                          [] (const auto& info) { return getBlendModeName (info.param).removeCharacters (" ").toStdString(); });

//==============================================================================
// Behaviours of the modes.

SxPixel blendOnePixel (int mode, SxPixel basePixel, SxPixel layerPixel)
{
    // output starts as the base and is blended in place, which lets mode 0 work here like the
    // others.
    SxImageRgbaBytes output (1, 1), layer (1, 1);
    output.setPixel (basePixel, 0, 0);
    layer.setPixel (layerPixel, 0, 0);
    runKernel (mode, output, output, layer, nullptr);
    return output.getPixel (0, 0);
}

TEST (SxBlendModes, TransparentLayerPixelLeavesTheBaseInEveryMode)
{
    const SxPixel base = makeSxPixel (170, 10, 200, 99);
    for (int mode = 0; mode < sxNumBlendModes; ++mode)
        EXPECT_EQ (blendOnePixel (mode, base, makeSxPixel (0, 250, 3, 77)), base) << getBlendModeName (mode);
}

TEST (SxBlendModes, OpaqueLayerOverTransparentBaseGivesTheLayerColour)
{
    const SxPixel layer = makeSxPixel (255, 40, 180, 220);
    const SxPixel base = makeSxPixel (0, 90, 90, 90);

    for (int mode = 0; mode < sxNumBlendModes; ++mode)
    {
        // Lighten takes the larger of 90 and each layer channel, hence 90, 180 and 220, and keeps
        // the base's alpha.
        if (mode == 4)
            EXPECT_EQ (blendOnePixel (mode, base, layer), makeSxPixel (0, 90, 180, 220)) << "Lighten keeps alpha 0";
        else
            EXPECT_EQ (blendOnePixel (mode, base, layer), layer) << getBlendModeName (mode);
    }
}

TEST (SxBlendModes, OpaqueOverOpaqueGivesTheModeFunction)
{
    const SxPixel white = makeSxPixel (255, 255, 255, 255);
    EXPECT_EQ (blendOnePixel (2, white, white), makeSxPixel (255, 254, 254, 254)) << "Multiply shifts instead of dividing";

    // Color Dodge with s = 255: 255 for any b > 0, 0 for b = 0.
    EXPECT_EQ (blendOnePixel (6, makeSxPixel (255, 1, 0, 200), white), makeSxPixel (255, 255, 0, 255));
    // Color Burn with s = 0 gives 0.
    EXPECT_EQ (blendOnePixel (3, makeSxPixel (255, 255, 17, 0), makeSxPixel (255, 0, 0, 0)), makeSxPixel (255, 0, 0, 0));
    // Screen with s = 0 gives b.
    EXPECT_EQ (blendOnePixel (5, makeSxPixel (255, 3, 128, 254), makeSxPixel (255, 0, 0, 0)), makeSxPixel (255, 3, 128, 254));
    // Darken of equal colours gives that colour.
    EXPECT_EQ (blendOnePixel (1, makeSxPixel (255, 77, 78, 79), makeSxPixel (255, 77, 78, 79)), makeSxPixel (255, 77, 78, 79));
}

TEST (SxBlendModes, VividLightBurnsBelowTheMiddleAndDodgesAbove)
{
    // k is expected both from the mode function and from the kernel on an opaque pair. For s = 127
    // and b = 128, 255 - 32385 / 254 = 255 - 127 = 128.
    struct Case { int s, b, k; };
    const Case cases[] = {
        { 0, 0, 0 },     { 0, 128, 0 },     { 0, 255, 0 },
        { 127, 0, 0 },   { 127, 128, 128 }, { 127, 255, 255 },
        { 128, 0, 0 },   { 128, 128, 128 }, { 128, 255, 255 },   // s = 128 leaves b
        { 255, 0, 0 },   { 255, 128, 255 }, { 255, 255, 255 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (SxBlendFunction::vividLight (c.s, c.b), c.k) << "s " << c.s << " b " << c.b;
        const auto s = (std::uint8_t) c.s, b = (std::uint8_t) c.b;
        EXPECT_EQ (blendOnePixel (10, makeSxPixel (255, b, b, b), makeSxPixel (255, s, s, s)),
                   makeSxPixel (255, (std::uint8_t) c.k, (std::uint8_t) c.k, (std::uint8_t) c.k)) << "s " << c.s << " b " << c.b;
    }

    // At s = 128 the formula is b * 255 / 255, so this layer value leaves any base unchanged.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ (SxBlendFunction::vividLight (128, b), b);
}

TEST (SxBlendModes, VividLightChangesThePictureBelow)
{
    // A layer in Vivid Light must not vanish: a dark layer burns a light base,
    // 255 - (55 * 255) / 128 = 146, and a light one dodges it, 100 * 255 / 111 = 229.
    EXPECT_EQ (blendOnePixel (10, makeSxPixel (255, 200, 200, 200), makeSxPixel (255, 64, 64, 64)),
               makeSxPixel (255, 146, 146, 146));
    EXPECT_EQ (blendOnePixel (10, makeSxPixel (255, 100, 100, 100), makeSxPixel (255, 200, 200, 200)),
               makeSxPixel (255, 229, 229, 229));
}

TEST (SxBlendModes, OverlayOfHalfSizeLayerUsesEachLayerPixelForTwoByTwo)
{
    SxImageRgbaBytes base (4, 4), layer (2, 2);
    base.fill (makeSxPixel (255, 100, 100, 100));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
        {
            // The four layer pixels are 40, 100, 160 and 220. The base of 100 lies in overlay's
            // lower half, so the first gives 2 * 100 * 40 / 255 = 31.
            const auto v = (std::uint8_t) (40 + 60 * (y * 2 + x));
            layer.setPixel (makeSxPixel (255, v, v, v), x, y);
        }

    blendOverlay (base, base, layer);

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const int s = 40 + 60 * ((y / 2) * 2 + x / 2);
            EXPECT_EQ (pixelAt (base, x, y)[1], oracle::k (7, s, 100, 255)) << x << ", " << y;
        }
}

TEST (SxBlendModes, LinearLightAppliesTheLayerAlphaTwice)
{
    const int s = 200, b = 150;
    // Full alpha gives 227 and alpha 128 gives 113; the tolerance allows for the separate
    // truncations.
    const int full = SxBlendFunction::linearLight (s, b, 255);
    const int half = SxBlendFunction::linearLight (s, b, 128);
    EXPECT_NEAR (half, full / 2, 1);

    // The kernel then lays the halved k over the base with alpha 128.
    const SxPixel out = blendOnePixel (11, makeSxPixel (255, b, b, b), makeSxPixel (128, s, s, s));
    const int r = oracle::r255 (255 * (255 - 128));
    // (113 * 128 + 150 * 127) / 255 = 131. Although the full value of 227 is lighter than the
    // base, half alpha ends up darker than it, as the last check states.
    const int expected = (int) ((float) (half * 128 + b * r) * (float) (1.0 / (128 + r)));
    EXPECT_EQ (getSxPixelRed (out), expected);
    EXPECT_LT (getSxPixelRed (out), b);
}

TEST (SxBlendModes, KernelsLeaveEmptyBuffersAlone)
{
    SxImageRgbaBytes empty, layer (3, 3), base (3, 3);
    layer.fill (makeSxPixel (255, 1, 2, 3));
    const SxRect region { 0.0f, 0.0f, 5.0f, 5.0f };

    SxImageRgbaBytes::compositeOver (empty, layer, &region);

    // Starts at 1 because mode 0 ignores the base argument: the third call would then really draw
    // the layer into base and spoil the final check.
    for (int mode = 1; mode < sxNumBlendModes; ++mode)
    {
        runKernel (mode, empty, empty, layer, nullptr);
        runKernel (mode, empty, base, layer, &region);
        runKernel (mode, base, empty, layer, &region);
    }

    // Relies on a new buffer holding zeros; one pixel written through an empty base would show
    // here if it fell on the centre.
    EXPECT_EQ (base.getPixel (1, 1), 0u);
}

TEST (SxBlendModes, SourceOverPixelMatchesTheOverStep)
{
    // Both steps divide 255, so the alphas 0 and 255 are among those tried, and with them the two
    // early exits of over.
    for (int as = 0; as < 256; as += 5)
        for (int ab = 0; ab < 256; ab += 3)
        {
            const std::uint8_t base[4] = { (std::uint8_t) ab, 10, 128, 250 };
            std::uint8_t out[4], expected[4];
            const int colour[3] = { 200, 3, 77 };
            sourceOverPixel (out, base, as, colour[0], colour[1], colour[2]);
            oracle::over (expected, base, as, colour);
            ASSERT_EQ (0, std::memcmp (out, expected, 4)) << "as " << as << " ab " << ab;
        }
}

} // namespace
