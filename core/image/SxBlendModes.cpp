#include "core/image/SxBlendModes.h"

#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelSpan.h"
#include "core/image/SxPixelVectors.h"
#include "core/image/SxVectorPaths.h"

#include <vector>

const char* const sxBlendModeNames[sxNumBlendModes] =
{
    "Normal", "Darken", "Multiply", "Color Burn", "Lighten", "Screen",
    "Color Dodge", "Overlay", "Soft Light", "Hard Light", "Vivid Light", "Linear Light"
};

juce::String getBlendModeName (int mode)
{
    if (mode < 0 || mode >= sxNumBlendModes)
        return {};

    return sxBlendModeNames[mode];
}

//==============================================================================
// The plain mode functions that are not inline.

int SxBlendFunction::colorBurn (int s, int b) noexcept
{
    if (s == 0)
        return 0;

    // b / 255 and s / 255 in single precision, the rest in double.
    const double v = 1.0 - (1.0 - (double) ((float) b / 255.0f)) / (double) ((float) s / 255.0f);

    if (! (v > 0.0))
        return 0;

    const double k = v * 255.0;
    return k < 255.0 ? (int) k : 255;
}

int SxBlendFunction::screen (int s, int b) noexcept
{
    const float product = (float) ((255 - s) * (255 - b)) / 255.0f;
    return ((int) (255.0f - product)) & 0xff;
}

int SxBlendFunction::linearLightDodge (int s, int b) noexcept
{
    return colorDodge (s, b);
}

int SxBlendFunction::linearLightBurn (int s, int b) noexcept
{
    // (1 + b / -255) * -255 * (1 + s / -255) + b, left to right in single precision.
    const float v = (1.0f + (float) b / -255.0f) * -255.0f * (1.0f + (float) s / -255.0f) + (float) b;
    return clampByte ((int) v);
}

int SxBlendFunction::linearLight (int s, int b, int layerAlpha) noexcept
{
    const float alpha = (float) layerAlpha / 255.0f;
    const int dodge = clampByte ((int) ((float) linearLightDodge (s, b) * alpha));
    const int burn = clampByte ((int) ((float) linearLightBurn (s, b) * alpha));
    const float sf = (float) s / 255.0f;
    return ((int) ((float) dodge * sf + (float) burn * (1.0f - sf))) & 0xff;
}

namespace
{

//==============================================================================
// The applier. Every mixed-family mode is one function k of (s, b) (Linear Light also of the layer alpha),
// followed by the mix towards the layer colour over a transparent base and the straight-alpha over.
// The plain path applies these formulas pixel by pixel and is the reference; the fast path runs the same
// steps eight pixels at a time (its scalar tails from tables built from the plain formulas) and gives the
// same bytes.

enum class Family { mixed, lerp, over };

struct ModeInfo
{
    Family family;
    int (*k) (int s, int b) noexcept;   // null for Normal, Lighten and Linear Light
    bool usesLayerAlpha;                // Linear Light
    bool scalesLayer;                   // Overlay samples a layer of another size across the base
};

int kDarken (int s, int b) noexcept      { return SxBlendFunction::darken (s, b); }
int kMultiply (int s, int b) noexcept    { return SxBlendFunction::multiply (s, b); }
int kColorBurn (int s, int b) noexcept   { return SxBlendFunction::colorBurn (s, b); }
int kScreen (int s, int b) noexcept      { return SxBlendFunction::screen (s, b); }
int kColorDodge (int s, int b) noexcept  { return SxBlendFunction::colorDodge (s, b); }
int kOverlay (int s, int b) noexcept     { return SxBlendFunction::overlay (s, b); }
int kSoftLight (int s, int b) noexcept   { return SxBlendFunction::softLight (s, b); }
int kHardLight (int s, int b) noexcept   { return SxBlendFunction::hardLight (s, b); }
int kVividLight (int s, int b) noexcept  { return SxBlendFunction::vividLight (s, b); }

// Linear Light's table holds its two alpha-free halves: dodge in the low byte, burn in the next.
int kLinearLightHalves (int s, int b) noexcept
{
    return SxBlendFunction::linearLightDodge (s, b) | (SxBlendFunction::linearLightBurn (s, b) << 8);
}

ModeInfo getModeInfo (SxBlendMode mode) noexcept
{
    switch (mode)
    {
        case SxBlendMode::normal:      return { Family::over,  nullptr,        false, false };
        case SxBlendMode::darken:      return { Family::mixed, kDarken,        false, false };
        case SxBlendMode::multiply:    return { Family::mixed, kMultiply,      false, false };
        case SxBlendMode::colorBurn:   return { Family::mixed, kColorBurn,     false, false };
        case SxBlendMode::lighten:     return { Family::lerp,  nullptr,        false, false };
        case SxBlendMode::screen:      return { Family::mixed, kScreen,        false, false };
        case SxBlendMode::colorDodge:  return { Family::mixed, kColorDodge,    false, false };
        case SxBlendMode::overlay:     return { Family::mixed, kOverlay,       false, true  };
        case SxBlendMode::softLight:   return { Family::mixed, kSoftLight,     false, false };
        case SxBlendMode::hardLight:   return { Family::mixed, kHardLight,     false, false };
        case SxBlendMode::vividLight:  return { Family::mixed, kVividLight,    false, false };
        case SxBlendMode::linearLight: return { Family::mixed, nullptr,        true,  false };
    }

    return { Family::over, nullptr, false, false };
}

//==============================================================================
// Tables, built once from the plain formulas.

/** k (s, b) for every s and b at index s * 256 + b; 16 bits an entry so Linear Light's two halves fit.
    The vector path reads 32 bits at an entry, so the table ends with padding.
*/
struct KTable
{
    std::uint16_t values[65536 + 2];
};

KTable* buildKTable (int (*k) (int, int) noexcept)
{
    auto* table = new KTable();
    for (int s = 0; s < 256; ++s)
        for (int b = 0; b < 256; ++b)
            table->values[s * 256 + b] = (std::uint16_t) k (s, b);
    table->values[65536] = table->values[65537] = 0;
    return table;
}

const KTable& getKTable (SxBlendMode mode)
{
    // Each table is built on first use by whichever thread asks; static initialisation is thread-safe.
    // The tables live for the whole process.
    switch (mode)
    {
        case SxBlendMode::darken:      { static const KTable* t = buildKTable (kDarken);            return *t; }
        case SxBlendMode::multiply:    { static const KTable* t = buildKTable (kMultiply);          return *t; }
        case SxBlendMode::colorBurn:   { static const KTable* t = buildKTable (kColorBurn);         return *t; }
        case SxBlendMode::screen:      { static const KTable* t = buildKTable (kScreen);            return *t; }
        case SxBlendMode::colorDodge:  { static const KTable* t = buildKTable (kColorDodge);        return *t; }
        case SxBlendMode::overlay:     { static const KTable* t = buildKTable (kOverlay);           return *t; }
        case SxBlendMode::softLight:   { static const KTable* t = buildKTable (kSoftLight);         return *t; }
        case SxBlendMode::hardLight:   { static const KTable* t = buildKTable (kHardLight);         return *t; }
        case SxBlendMode::vividLight:  { static const KTable* t = buildKTable (kVividLight);        return *t; }
        case SxBlendMode::linearLight: { static const KTable* t = buildKTable (kLinearLightHalves); return *t; }
        case SxBlendMode::normal:
        case SxBlendMode::lighten:
            break;
    }

    jassertfalse;
    static const KTable* none = buildKTable (kDarken);
    return *none;
}

//==============================================================================
// Steps shared by the plain and the table-driven scalar code.

/** The mix of step 2: over an opaque base m is k, over a transparent base m is the layer's own colour. */
inline int mixTowardsLayer (int k, int s, int baseAlpha) noexcept
{
    const float w = 1.0f + (float) baseAlpha / -255.0f;
    return clampByte ((int) ((float) k * (1.0f - w) + (float) s * w));
}

/** Lighten's clamp of trunc (s * factor): big enough for any byte times any sane factor, and safe for NaN
    and infinities. Written as the vector code's max and min so both give the same value.
*/
inline int scaleByFactor (int s, float factor) noexcept
{
    constexpr float lo = -16777216.0f, hi = 16777216.0f;
    float v = (float) s * factor;
    v = v > lo ? v : lo;
    v = v < hi ? v : hi;
    return (int) v;
}

inline void lerpPixel (std::uint8_t* out, const std::uint8_t* base, const std::uint8_t* layer, float factor) noexcept
{
    const float alpha = (float) layer[0] / 255.0f;
    const float keep = 1.0f - alpha;
    const int o0 = out[0];
    out[0] = (std::uint8_t) clampByte ((int) ((float) o0 * keep + (float) o0 * alpha));

    for (int c = 1; c < 4; ++c)
    {
        const int scaled = scaleByFactor (layer[c], factor);
        const int n = base[c] > scaled ? base[c] : scaled;
        out[c] = (std::uint8_t) clampByte ((int) ((float) out[c] * keep + (float) n * alpha));
    }
}

inline int kOfChannel (const ModeInfo& info, const KTable* table, int s, int b, int layerAlpha) noexcept
{
    if (info.usesLayerAlpha)
    {
        if (table == nullptr)
            return SxBlendFunction::linearLight (s, b, layerAlpha);

        const int halves = table->values[s * 256 + b];
        const float alpha = (float) layerAlpha / 255.0f;
        const int dodge = clampByte ((int) ((float) (halves & 0xff) * alpha));
        const int burn = clampByte ((int) ((float) (halves >> 8) * alpha));
        const float sf = (float) s / 255.0f;
        return ((int) ((float) dodge * sf + (float) burn * (1.0f - sf))) & 0xff;
    }

    return table != nullptr ? table->values[s * 256 + b] : info.k (s, b);
}

/** One pixel of any family. table null: the plain formulas. */
inline void blendPixel (const ModeInfo& info, const KTable* table, float factor,
                        std::uint8_t* out, const std::uint8_t* base, const std::uint8_t* layer) noexcept
{
    const int as = layer[0];

    switch (info.family)
    {
        case Family::over:
            sourceOverPixel (out, base, as, layer[1], layer[2], layer[3]);
            return;

        case Family::lerp:
            lerpPixel (out, base, layer, factor);
            return;

        case Family::mixed:
            break;
    }

    if (as == 0)
    {
        sourceOverPixel (out, base, 0, 0, 0, 0);
        return;
    }

    int m[3];
    for (int c = 0; c < 3; ++c)
    {
        const int s = layer[c + 1], b = base[c + 1];
        m[c] = mixTowardsLayer (kOfChannel (info, table, s, b, as), s, base[0]);
    }

    sourceOverPixel (out, base, as, m[0], m[1], m[2]);
}

//==============================================================================
#if SX_HAS_AVX2_PATHS

// The vector path computes each mode function from the same integer and single-precision steps as the plain
// formula where that is cheaper than a table look-up: tables of 65,536 entries do not stay in the first-level
// cache, and vector gathers from them are slower than the arithmetic. Linear Light's alpha-free halves are
// looked up lane by lane. Where a mode uses another but equal integer form (Screen, Color Burn), the test over
// all (s, b) pairs proves them equal.

/** floor (v / 255) for v in 0..65535. */
SX_AVX2 inline __m256i floorDiv255OfEight (__m256i v) noexcept
{
    return _mm256_srli_epi32 (_mm256_mulhi_epu16 (v, _mm256_set1_epi32 (0x8081)), 7);
}

/** floor (2x / 255) for x in 0..65025, as 2 floor (x / 255) plus one when twice the remainder reaches 255. */
SX_AVX2 inline __m256i floorTwiceDiv255OfEight (__m256i x) noexcept
{
    const __m256i q = floorDiv255OfEight (x);
    const __m256i twiceRest = _mm256_slli_epi32 (_mm256_sub_epi32 (x, _mm256_mullo_epi16 (q, _mm256_set1_epi32 (255))), 1);
    return _mm256_sub_epi32 (_mm256_slli_epi32 (q, 1), _mm256_cmpgt_epi32 (twiceRest, _mm256_set1_epi32 (254)));
}

/** x / 255 (reciprocal 1 / 255) or x / -255 (reciprocal -1 / 255) in single precision for bytes x: the
    product with the double reciprocal, rounded once to float, is the float quotient for every byte, and it
    needs no division.
*/
SX_AVX2 inline __m256 bytesOver255OfEight (__m256i x, double reciprocal) noexcept
{
    const __m256d r = _mm256_set1_pd (reciprocal);
    const __m128 lo = _mm256_cvtpd_ps (_mm256_mul_pd (_mm256_cvtepi32_pd (_mm256_castsi256_si128 (x)), r));
    const __m128 hi = _mm256_cvtpd_ps (_mm256_mul_pd (_mm256_cvtepi32_pd (_mm256_extracti128_si256 (x, 1)), r));
    return _mm256_insertf128_ps (_mm256_castps128_ps256 (lo), hi, 1);
}

SX_AVX2 inline __m256i clampBytesOfEight (__m256i v) noexcept
{
    return _mm256_min_epi32 (_mm256_max_epi32 (v, _mm256_setzero_si256()), _mm256_set1_epi32 (255));
}

/** min (255, (b * 256) / (256 - s)): numerator and divisor are small enough that the truncated float quotient
    is the integer quotient.
*/
SX_AVX2 inline __m256i colourDodgeOfEight (__m256i s, __m256i b) noexcept
{
    const __m256 q = _mm256_div_ps (_mm256_cvtepi32_ps (_mm256_slli_epi32 (b, 8)),
                                    _mm256_cvtepi32_ps (_mm256_sub_epi32 (_mm256_set1_epi32 (256), s)));
    return _mm256_min_epi32 (_mm256_cvttps_epi32 (q), _mm256_set1_epi32 (255));
}

template <SxBlendMode mode>
SX_AVX2 inline __m256i modeFunctionOfEight (__m256i s, __m256i b, __m256 layerAlpha, const KTable* table) noexcept
{
    const __m256i v255 = _mm256_set1_epi32 (255);

    if constexpr (mode == SxBlendMode::darken)
    {
        return _mm256_min_epi32 (s, b);
    }
    else if constexpr (mode == SxBlendMode::multiply)
    {
        return _mm256_srli_epi32 (_mm256_mullo_epi16 (s, b), 8);
    }
    else if constexpr (mode == SxBlendMode::screen)
    {
        // trunc (255 - x / 255) with x = (255 - s) (255 - b) is 255 - ceil (x / 255).
        const __m256i x = _mm256_mullo_epi16 (_mm256_sub_epi32 (v255, s), _mm256_sub_epi32 (v255, b));
        return _mm256_sub_epi32 (v255, floorDiv255OfEight (_mm256_add_epi32 (x, _mm256_set1_epi32 (254))));
    }
    else if constexpr (mode == SxBlendMode::colorDodge)
    {
        return colourDodgeOfEight (s, b);
    }
    else if constexpr (mode == SxBlendMode::overlay || mode == SxBlendMode::hardLight)
    {
        const __m256i inverse = _mm256_mullo_epi16 (_mm256_sub_epi32 (v255, s), _mm256_sub_epi32 (v255, b));
        const __m256i upper = _mm256_max_epi32 (_mm256_sub_epi32 (v255, floorTwiceDiv255OfEight (inverse)), _mm256_setzero_si256());
        const __m256i lower = _mm256_min_epi32 (floorTwiceDiv255OfEight (_mm256_mullo_epi16 (s, b)), v255);
        const __m256i selector = mode == SxBlendMode::overlay ? b : s;
        return _mm256_blendv_epi8 (lower, upper, _mm256_cmpgt_epi32 (selector, _mm256_set1_epi32 (127)));
    }
    else if constexpr (mode == SxBlendMode::softLight)
    {
        const __m256i p = div255OfEight (_mm256_mullo_epi16 (s, b));
        const __m256i q = div255OfEight (_mm256_mullo_epi16 (_mm256_sub_epi32 (v255, b), p));
        const __m256i screenPart = div255OfEight (_mm256_mullo_epi16 (_mm256_sub_epi32 (v255, s), _mm256_sub_epi32 (v255, b)));
        const __m256i u = div255OfEight (_mm256_mullo_epi16 (b, _mm256_sub_epi32 (v255, screenPart)));
        return _mm256_and_si256 (_mm256_add_epi32 (q, u), v255);
    }
    else if constexpr (mode == SxBlendMode::vividLight)
    {
        // One division for both halves: ((255 - b) * 255) / (2s) below the middle, (b * 255) / (511 - 2s) above.
        const __m256i below = _mm256_cmpgt_epi32 (_mm256_set1_epi32 (128), s);
        const __m256i twiceS = _mm256_slli_epi32 (s, 1);
        const __m256i numerator = _mm256_blendv_epi8 (_mm256_mullo_epi16 (b, v255),
                                                      _mm256_mullo_epi16 (_mm256_sub_epi32 (v255, b), v255), below);
        const __m256i divisor = _mm256_blendv_epi8 (_mm256_sub_epi32 (_mm256_set1_epi32 (511), twiceS),
                                                    _mm256_max_epi32 (twiceS, _mm256_set1_epi32 (1)), below);
        const __m256i q = _mm256_cvttps_epi32 (_mm256_div_ps (_mm256_cvtepi32_ps (numerator), _mm256_cvtepi32_ps (divisor)));
        const __m256i burn = _mm256_andnot_si256 (_mm256_cmpeq_epi32 (s, _mm256_setzero_si256()),
                                                  _mm256_max_epi32 (_mm256_sub_epi32 (v255, q), _mm256_setzero_si256()));
        return _mm256_blendv_epi8 (_mm256_min_epi32 (q, v255), burn, below);
    }
    else if constexpr (mode == SxBlendMode::linearLight)
    {
        // The alpha-free halves (dodge, burn) from the table, looked up lane by lane.
        alignas (32) int index[8];
        _mm256_store_si256 ((__m256i*) (void*) index, _mm256_or_si256 (_mm256_slli_epi32 (s, 8), b));
        const std::uint16_t* t = table->values;
        const __m256i halves = _mm256_setr_epi32 (t[index[0]], t[index[1]], t[index[2]], t[index[3]],
                                                  t[index[4]], t[index[5]], t[index[6]], t[index[7]]);
        const __m256 one = _mm256_set1_ps (1.0f);
        const __m256i dodge = clampBytesOfEight (_mm256_cvttps_epi32 (_mm256_mul_ps (_mm256_cvtepi32_ps (_mm256_and_si256 (halves, v255)), layerAlpha)));
        const __m256i burn = clampBytesOfEight (_mm256_cvttps_epi32 (_mm256_mul_ps (_mm256_cvtepi32_ps (_mm256_srli_epi32 (halves, 8)), layerAlpha)));
        const __m256 share = bytesOver255OfEight (s, 1.0 / 255.0);
        const __m256 mixed = _mm256_add_ps (_mm256_mul_ps (_mm256_cvtepi32_ps (dodge), share),
                                            _mm256_mul_ps (_mm256_cvtepi32_ps (burn), _mm256_sub_ps (one, share)));
        return _mm256_and_si256 (_mm256_cvttps_epi32 (mixed), v255);
    }
    else
    {
        // Color Burn: the plain formula's float and double steps give exactly min (255, n / s) with
        // n = 255 (s + b - 255), 0 when n <= 0 or s = 0 (the test over all pairs shows it), and n / s is the
        // truncated float quotient as in Color Dodge.
        juce::ignoreUnused (table, layerAlpha);
        const __m256i n = _mm256_mullo_epi32 (_mm256_add_epi32 (s, _mm256_sub_epi32 (b, v255)), v255);
        const __m256 q = _mm256_div_ps (_mm256_cvtepi32_ps (_mm256_max_epi32 (n, _mm256_setzero_si256())),
                                        _mm256_cvtepi32_ps (_mm256_max_epi32 (s, _mm256_set1_epi32 (1))));
        const __m256i k = _mm256_min_epi32 (_mm256_cvttps_epi32 (q), v255);
        return _mm256_andnot_si256 (_mm256_cmpeq_epi32 (s, _mm256_setzero_si256()), k);
    }
}

/** Eight pixels of a mixed-family mode. */
template <SxBlendMode mode>
SX_AVX2 inline __m256i mixEightAvx2 (__m256i base, __m256i layer, const KTable* table) noexcept
{
    const __m256i as = channelOfEight (layer, 0);
    const __m256 w = _mm256_add_ps (_mm256_set1_ps (1.0f), bytesOver255OfEight (channelOfEight (base, 0), 1.0 / -255.0));
    const __m256 keep = _mm256_sub_ps (_mm256_set1_ps (1.0f), w);
    const __m256 layerAlpha = mode == SxBlendMode::linearLight ? bytesOver255OfEight (as, 1.0 / 255.0) : _mm256_setzero_ps();
    __m256i m[3];

    for (int c = 0; c < 3; ++c)
    {
        const __m256i s = channelOfEight (layer, c + 1);
        const __m256i k = modeFunctionOfEight<mode> (s, channelOfEight (base, c + 1), layerAlpha, table);
        const __m256 v = _mm256_add_ps (_mm256_mul_ps (_mm256_cvtepi32_ps (k), keep), _mm256_mul_ps (_mm256_cvtepi32_ps (s), w));
        m[c] = clampBytesOfEight (_mm256_cvttps_epi32 (v));
    }

    return overEightAvx2 (base, as, m[0], m[1], m[2]);
}

/** Eight opaque layer pixels over eight opaque base pixels: the mix gives k itself and the over step stores
    it opaque, so the output is (255, k red, k green, k blue).
*/
template <SxBlendMode mode>
SX_AVX2 inline __m256i opaqueMixEightAvx2 (__m256i base, __m256i layer, const KTable* table) noexcept
{
    __m256i result = _mm256_set1_epi32 (255);

    for (int c = 0; c < 3; ++c)
    {
        const __m256i k = modeFunctionOfEight<mode> (channelOfEight (layer, c + 1), channelOfEight (base, c + 1),
                                                     _mm256_set1_ps (1.0f), table);
        result = _mm256_or_si256 (result, _mm256_slli_epi32 (k, 8 * (c + 1)));
    }

    return result;
}

/** Eight pixels of Lighten; o is the output before the kernel. */
SX_AVX2 inline __m256i lerpEightAvx2 (__m256i o, __m256i base, __m256i layer, float factor) noexcept
{
    const __m256 alpha = bytesOver255OfEight (channelOfEight (layer, 0), 1.0 / 255.0);
    const __m256 keep = _mm256_sub_ps (_mm256_set1_ps (1.0f), alpha);
    const __m256 f = _mm256_set1_ps (factor);
    const __m256 lo = _mm256_set1_ps (-16777216.0f), hi = _mm256_set1_ps (16777216.0f);

    const __m256 oa = _mm256_cvtepi32_ps (channelOfEight (o, 0));
    __m256i result = clampBytesOfEight (_mm256_cvttps_epi32 (_mm256_add_ps (_mm256_mul_ps (oa, keep), _mm256_mul_ps (oa, alpha))));

    for (int c = 1; c < 4; ++c)
    {
        const __m256 scaled = _mm256_min_ps (_mm256_max_ps (_mm256_mul_ps (_mm256_cvtepi32_ps (channelOfEight (layer, c)), f), lo), hi);
        const __m256i n = _mm256_max_epi32 (channelOfEight (base, c), _mm256_cvttps_epi32 (scaled));
        const __m256 v = _mm256_add_ps (_mm256_mul_ps (_mm256_cvtepi32_ps (channelOfEight (o, c)), keep),
                                        _mm256_mul_ps (_mm256_cvtepi32_ps (n), alpha));
        result = _mm256_or_si256 (result, _mm256_slli_epi32 (clampBytesOfEight (_mm256_cvttps_epi32 (v)), 8 * c));
    }

    return result;
}

/** The eight pixels from pixel i on. */
SX_AVX2 inline __m256i groupAt (const std::uint8_t* pixels, int i) noexcept
{
    return _mm256_loadu_si256 ((const __m256i*) (pixels + i * 4));
}

SX_AVX2 inline void storeGroupAt (std::uint8_t* pixels, int i, __m256i group) noexcept
{
    _mm256_storeu_si256 ((__m256i*) (pixels + i * 4), group);
}

/** The eight-pixel groups of a Normal row whose layer pixels lie side by side, the commonest composite;
    returns how many pixels it did. The general loop below gives the same bytes, but its column lookup
    holds registers that the over step's constants then have to be made again for every group.

    Through a run of groups that need the over step, the alpha part of the next group (its division above
    all) is worked out before the colours of this one: the processor's window then holds independent work
    while the division runs, where one group's chain from load to store is too long for it to hide. For the
    same reason the window does not reach far enough ahead to find the next lines of the pictures by itself,
    so the run asks for them 512 bytes ahead, once every two groups (one 64-byte line of each picture).

    The two groups of a step are written out in turn, each taking the other's place as the next group, so
    that no registers are copied between them. The compiler's register allocation here is fragile: moving
    the test for the next group into a helper, or keeping fewer values in the alpha part, put more of the
    loop on the stack and made it slower. Measure with the over benchmark after any change to this loop.
*/
SX_AVX2 int overRowAvx2 (std::uint8_t* out, const std::uint8_t* base, const std::uint8_t* layerRow, int n) noexcept
{
    constexpr int prefetchBytes = 512;
    const bool inPlace = out == base;
    OverConstants k = makeOverConstants();

    // Opaque to the compiler from here on: it keeps them in registers instead of building them again.
    asm ("" : "+x" (k.byte), "+x" (k.bias), "+x" (k.multiplier), "+x" (k.one));

    int i = 0;

    while (i + 8 <= n)
    {
        __m256i layer = groupAt (layerRow, i);

        if (isMixedAlpha (layer, k))
        {
            __m256i b = groupAt (base, i);
            OverAlphaOfEight alpha = overAlphaOfEight (b, _mm256_and_si256 (layer, k.byte), k);

            for (;;)
            {
                if (! (i + 16 <= n && isMixedAlpha (groupAt (layerRow, i + 8), k)))
                {
                    storeGroupAt (out, i, overColoursOfEight (b, layer, alpha));
                    i += 8;
                    break;
                }

                // Prefetches do not fault, so they may point past the end of either picture.
                _mm_prefetch ((const char*) (layerRow + i * 4 + prefetchBytes), _MM_HINT_T0);
                _mm_prefetch ((const char*) (base + i * 4 + prefetchBytes), _MM_HINT_T0);
                const __m256i nextLayer = groupAt (layerRow, i + 8);
                const __m256i nextBase = groupAt (base, i + 8);
                const OverAlphaOfEight nextAlpha = overAlphaOfEight (nextBase, _mm256_and_si256 (nextLayer, k.byte), k);
                storeGroupAt (out, i, overColoursOfEight (b, layer, alpha));
                i += 8;

                if (! (i + 16 <= n && isMixedAlpha (groupAt (layerRow, i + 8), k)))
                {
                    storeGroupAt (out, i, overColoursOfEight (nextBase, nextLayer, nextAlpha));
                    i += 8;
                    break;
                }

                layer = groupAt (layerRow, i + 8);
                b = groupAt (base, i + 8);
                alpha = overAlphaOfEight (b, _mm256_and_si256 (layer, k.byte), k);
                storeGroupAt (out, i, overColoursOfEight (nextBase, nextLayer, nextAlpha));
                i += 8;
            }

            continue;
        }

        // The common runs: a transparent layer leaves the base, an opaque one is stored as it is.
        if (_mm256_testz_si256 (layer, k.byte))
        {
            if (! inPlace)
                storeGroupAt (out, i, groupAt (base, i));
        }
        else
        {
            storeGroupAt (out, i, layer);
        }

        i += 8;
    }

    return i;
}

/** A row of n pixels whose layer pixels are all inside the layer. layerColumns, when not null, gives the
    layer column of each pixel (Overlay over a base of another size).
*/
template <SxBlendMode mode>
SX_AVX2 void blendRowAvx2 (std::uint8_t* out, const std::uint8_t* base, const std::uint8_t* layerRow,
                           const int* layerColumns, int n, const KTable* table, float factor) noexcept
{
    constexpr Family family = mode == SxBlendMode::normal ? Family::over
                            : mode == SxBlendMode::lighten ? Family::lerp : Family::mixed;
    const bool inPlace = out == base;
    int i = 0;

    if constexpr (family == Family::over)
        if (layerColumns == nullptr)
            i = overRowAvx2 (out, base, layerRow, n);

    for (; i + 8 <= n; i += 8)
    {
        const __m256i layer = layerColumns != nullptr
                                ? _mm256_i32gather_epi32 ((const int*) (const void*) layerRow,
                                                          _mm256_loadu_si256 ((const __m256i*) (layerColumns + i)), 4)
                                : _mm256_loadu_si256 ((const __m256i*) (layerRow + i * 4));
        const __m256i as = channelOfEight (layer, 0);

        // The common runs: a transparent layer leaves everything; an opaque one over Normal is stored as it is.
        if (_mm256_testz_si256 (as, as))
        {
            if (! inPlace && family != Family::lerp)
                _mm256_storeu_si256 ((__m256i*) (out + i * 4), _mm256_loadu_si256 ((const __m256i*) (base + i * 4)));
            continue;
        }

        if constexpr (family == Family::over)
        {
            if (allLanesEqual (as, 255))
            {
                _mm256_storeu_si256 ((__m256i*) (out + i * 4), layer);
                continue;
            }
        }

        const __m256i b = _mm256_loadu_si256 ((const __m256i*) (base + i * 4));
        __m256i result;

        if constexpr (family == Family::lerp)
            result = lerpEightAvx2 (_mm256_loadu_si256 ((const __m256i*) (out + i * 4)), b, layer, factor);
        else if constexpr (family == Family::over)
            result = overLayerEightAvx2 (b, layer);
        else if (allLanesEqual (as, 255) && allLanesEqual (channelOfEight (b, 0), 255))
            result = opaqueMixEightAvx2<mode> (b, layer, table);
        else
            result = mixEightAvx2<mode> (b, layer, table);

        _mm256_storeu_si256 ((__m256i*) (out + i * 4), result);
    }

    const ModeInfo info = getModeInfo (mode);

    for (; i < n; ++i)
    {
        const std::uint8_t* layerPixel = layerRow + (layerColumns != nullptr ? layerColumns[i] : i) * 4;
        blendPixel (info, table, factor, out + i * 4, base + i * 4, layerPixel);
    }
}

using RowFunction = void (*) (std::uint8_t*, const std::uint8_t*, const std::uint8_t*, const int*, int,
                              const KTable*, float) noexcept;

RowFunction getAvx2RowFunction (SxBlendMode mode) noexcept
{
    switch (mode)
    {
        case SxBlendMode::normal:      return blendRowAvx2<SxBlendMode::normal>;
        case SxBlendMode::darken:      return blendRowAvx2<SxBlendMode::darken>;
        case SxBlendMode::multiply:    return blendRowAvx2<SxBlendMode::multiply>;
        case SxBlendMode::colorBurn:   return blendRowAvx2<SxBlendMode::colorBurn>;
        case SxBlendMode::lighten:     return blendRowAvx2<SxBlendMode::lighten>;
        case SxBlendMode::screen:      return blendRowAvx2<SxBlendMode::screen>;
        case SxBlendMode::colorDodge:  return blendRowAvx2<SxBlendMode::colorDodge>;
        case SxBlendMode::overlay:     return blendRowAvx2<SxBlendMode::overlay>;
        case SxBlendMode::softLight:   return blendRowAvx2<SxBlendMode::softLight>;
        case SxBlendMode::hardLight:   return blendRowAvx2<SxBlendMode::hardLight>;
        case SxBlendMode::vividLight:  return blendRowAvx2<SxBlendMode::vividLight>;
        case SxBlendMode::linearLight: return blendRowAvx2<SxBlendMode::linearLight>;
    }

    return nullptr;
}

#endif

//==============================================================================
/** Runs one mode over the clipped region. vectorPath false: the plain formulas, pixel by pixel. */
void applyBlend (SxBlendMode mode, SxImageRgbaBytes& output, const SxImageRgbaBytes& base,
                 const SxImageRgbaBytes& layer, const SxRect* region, float factor, bool vectorPath)
{
    if (output.pixels == nullptr || base.pixels == nullptr || output.width <= 0 || output.height <= 0
         || base.width <= 0 || base.height <= 0)
        return;

    SxPixelSpan span = region != nullptr ? SxPixelSpan::fromRegion (*region)
                                         : SxPixelSpan::whole (base.width, base.height);
    span = span.clippedTo (base.width, base.height).clippedTo (output.width, output.height);

    if (span.isEmpty())
        return;

    const ModeInfo info = getModeInfo (mode);
    const KTable* table = nullptr;

    if (vectorPath && info.family == Family::mixed)
        table = &getKTable (mode);

    const bool hasLayer = layer.pixels != nullptr && layer.width > 0 && layer.height > 0;
    const bool scaled = hasLayer && info.scalesLayer && (layer.width != base.width || layer.height != base.height);

    // Layer columns of each pixel of the span, computed once; outside the layer they read transparent.
    const float ratioX = scaled ? (float) layer.width / (float) base.width : 1.0f;
    const float ratioY = scaled ? (float) layer.height / (float) base.height : 1.0f;
    std::vector<int> layerColumns;
    int layerEnd = span.left;   // pixels span.left .. layerEnd - 1 have a layer pixel

    if (hasLayer)
    {
        if (scaled)
        {
            layerColumns.resize ((size_t) span.getWidth());
            for (int x = span.left; x <= span.right; ++x)
            {
                const int lx = (int) ((float) x * ratioX);
                layerColumns[(size_t) (x - span.left)] = lx;
                if (lx < layer.width && layerEnd == x)
                    layerEnd = x + 1;
            }
        }
        else
        {
            layerEnd = layer.width < span.right + 1 ? layer.width : span.right + 1;
            if (layerEnd < span.left)
                layerEnd = span.left;
        }
    }

   #if SX_HAS_AVX2_PATHS
    const RowFunction rowFunction = vectorPath ? getAvx2RowFunction (mode) : nullptr;
   #endif

    const std::uint8_t transparent[4] = { 0, 0, 0, 0 };
    const size_t outStride = (size_t) output.width * 4, baseStride = (size_t) base.width * 4;

    // Output row y is made from base row y and one layer row. Only when a picture read shares the output's
    // pixels in another shape could a row read one written before it; then the rows run in order here.
    const bool crossRows = (layer.pixels == output.pixels && (scaled || layer.width != output.width))
                            || (base.pixels == output.pixels && base.width != output.width);

    const auto blendRows = [&] (int firstRow, int endRow)
    {
        for (int y = firstRow; y < endRow; ++y)
        {
            std::uint8_t* outRow = output.pixels + (size_t) y * outStride;
            const std::uint8_t* baseRow = base.pixels + (size_t) y * baseStride;
            const int ly = scaled ? (int) ((float) y * ratioY) : y;
            const bool rowHasLayer = hasLayer && ly < layer.height;
            const int end = rowHasLayer ? layerEnd : span.left;
            const std::uint8_t* layerRow = rowHasLayer ? layer.pixels + (size_t) ly * (size_t) layer.width * 4 : nullptr;

           #if SX_HAS_AVX2_PATHS
            if (rowFunction != nullptr && end > span.left)
            {
                rowFunction (outRow + span.left * 4, baseRow + span.left * 4,
                             scaled ? layerRow : layerRow + span.left * 4,
                             scaled ? layerColumns.data() : nullptr, end - span.left, table, factor);
            }
            else
           #endif
            {
                for (int x = span.left; x < end; ++x)
                {
                    const int lx = scaled ? layerColumns[(size_t) (x - span.left)] : x;
                    blendPixel (info, table, factor, outRow + x * 4, baseRow + x * 4, layerRow + lx * 4);
                }
            }

            // Outside the layer image the layer pixel is transparent: the output becomes the base (Lighten
            // leaves the output as it was).
            if (outRow != baseRow && info.family != Family::lerp)
                for (int x = end; x <= span.right; ++x)
                    blendPixel (info, nullptr, factor, outRow + x * 4, baseRow + x * 4, transparent);
        }
    };

    if (crossRows)
        blendRows (span.top, span.bottom + 1);
    else
        forEachRowBand (span.top, span.bottom + 1, span.getWidth(), blendRows);
}

void runBlend (SxBlendMode mode, SxImageRgbaBytes& output, const SxImageRgbaBytes& base,
               const SxImageRgbaBytes& layer, const SxRect* region, float factor = 1.0f)
{
    applyBlend (mode, output, base, layer, region, factor, sxUseVectorPaths());
}

} // namespace

//==============================================================================
void SxImageRgbaBytes::compositeOver (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                                      const SxRect* region) noexcept
{
    // A source pixel outside the source reads transparent and leaves the destination, so clipping the
    // region to the source as well changes nothing.
    runBlend (SxBlendMode::normal, destination, destination, source, region);
}

void SxImageRgbaBytes::compositeOver (const SxImageRgbaBytes& source, const SxRect* region) noexcept
{
    compositeOver (*this, source, region);
}

void blendDarken (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                  const SxRect* region) noexcept
{
    runBlend (SxBlendMode::darken, output, base, layer, region);
}

void blendMultiply (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                    const SxRect* region) noexcept
{
    runBlend (SxBlendMode::multiply, output, base, layer, region);
}

void blendColorBurn (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                     float, const SxRect* region) noexcept
{
    runBlend (SxBlendMode::colorBurn, output, base, layer, region);
}

void blendLighten (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                   float factor, const SxRect* region) noexcept
{
    runBlend (SxBlendMode::lighten, output, base, layer, region, factor);
}

void blendScreen (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                  const SxRect* region) noexcept
{
    runBlend (SxBlendMode::screen, output, base, layer, region);
}

void blendColorDodge (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                      const SxRect* region) noexcept
{
    runBlend (SxBlendMode::colorDodge, output, base, layer, region);
}

void blendOverlay (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                   const SxRect* region) noexcept
{
    runBlend (SxBlendMode::overlay, output, base, layer, region);
}

void blendSoftLight (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                     const SxRect* region) noexcept
{
    runBlend (SxBlendMode::softLight, output, base, layer, region);
}

void blendHardLight (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                     float, const SxRect* region) noexcept
{
    runBlend (SxBlendMode::hardLight, output, base, layer, region);
}

void blendVividLight (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                      const SxRect* region) noexcept
{
    runBlend (SxBlendMode::vividLight, output, base, layer, region);
}

void blendLinearLight (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                       const SxRect* region) noexcept
{
    runBlend (SxBlendMode::linearLight, output, base, layer, region);
}
