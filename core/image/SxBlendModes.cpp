#include "core/image/SxBlendModes.h"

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
// steps from tables, eight pixels at a time, and gives the same bytes.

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

/** Eight pixels of the mixed and over families. */
template <Family family, bool linearLight>
SX_AVX2 inline __m256i blendEightAvx2 (__m256i base, __m256i layer, const KTable* table, const float* reciprocals) noexcept
{
    const __m256i byteMask = _mm256_set1_epi32 (0xff);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i v255 = _mm256_set1_epi32 (255);

    const __m256i as = channelOfEight (layer, 0);
    const __m256i ab = channelOfEight (base, 0);

    __m256i s[3], b[3], m[3];
    for (int c = 0; c < 3; ++c)
    {
        s[c] = channelOfEight (layer, c + 1);
        b[c] = channelOfEight (base, c + 1);
    }

    if constexpr (family == Family::over)
    {
        for (int c = 0; c < 3; ++c)
            m[c] = s[c];
    }
    else
    {
        const __m256 abf = _mm256_cvtepi32_ps (ab);
        const __m256 w = _mm256_add_ps (_mm256_set1_ps (1.0f), _mm256_div_ps (abf, _mm256_set1_ps (-255.0f)));
        const __m256 keep = _mm256_sub_ps (_mm256_set1_ps (1.0f), w);
        const __m256 alpha = _mm256_div_ps (_mm256_cvtepi32_ps (as), _mm256_set1_ps (255.0f));

        for (int c = 0; c < 3; ++c)
        {
            const __m256i index = _mm256_or_si256 (_mm256_slli_epi32 (s[c], 8), b[c]);
            const __m256i entry = _mm256_i32gather_epi32 ((const int*) (const void*) table->values, index, 2);
            __m256i k;

            if constexpr (linearLight)
            {
                const __m256i dodgeHalf = _mm256_and_si256 (entry, byteMask);
                const __m256i burnHalf = _mm256_and_si256 (_mm256_srli_epi32 (entry, 8), byteMask);
                __m256i dodge = _mm256_cvttps_epi32 (_mm256_mul_ps (_mm256_cvtepi32_ps (dodgeHalf), alpha));
                __m256i burn = _mm256_cvttps_epi32 (_mm256_mul_ps (_mm256_cvtepi32_ps (burnHalf), alpha));
                dodge = _mm256_min_epi32 (_mm256_max_epi32 (dodge, zero), v255);
                burn = _mm256_min_epi32 (_mm256_max_epi32 (burn, zero), v255);
                const __m256 sf = _mm256_div_ps (_mm256_cvtepi32_ps (s[c]), _mm256_set1_ps (255.0f));
                const __m256 mixed = _mm256_add_ps (_mm256_mul_ps (_mm256_cvtepi32_ps (dodge), sf),
                                                    _mm256_mul_ps (_mm256_cvtepi32_ps (burn),
                                                                   _mm256_sub_ps (_mm256_set1_ps (1.0f), sf)));
                k = _mm256_and_si256 (_mm256_cvttps_epi32 (mixed), byteMask);
            }
            else
            {
                k = _mm256_and_si256 (entry, _mm256_set1_epi32 (0xffff));
            }

            const __m256 v = _mm256_add_ps (_mm256_mul_ps (_mm256_cvtepi32_ps (k), keep),
                                            _mm256_mul_ps (_mm256_cvtepi32_ps (s[c]), w));
            m[c] = _mm256_min_epi32 (_mm256_max_epi32 (_mm256_cvttps_epi32 (v), zero), v255);
        }
    }

    return overEightAvx2 (base, as, m[0], m[1], m[2], reciprocals);
}

/** Eight pixels of Lighten; o is the output before the kernel. */
SX_AVX2 inline __m256i lerpEightAvx2 (__m256i o, __m256i base, __m256i layer, float factor) noexcept
{
    const __m256i byteMask = _mm256_set1_epi32 (0xff);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i v255 = _mm256_set1_epi32 (255);
    const __m256 alpha = _mm256_div_ps (_mm256_cvtepi32_ps (_mm256_and_si256 (layer, byteMask)), _mm256_set1_ps (255.0f));
    const __m256 keep = _mm256_sub_ps (_mm256_set1_ps (1.0f), alpha);
    const __m256 f = _mm256_set1_ps (factor);
    const __m256 lo = _mm256_set1_ps (-16777216.0f), hi = _mm256_set1_ps (16777216.0f);

    const __m256 oa = _mm256_cvtepi32_ps (_mm256_and_si256 (o, byteMask));
    __m256i a = _mm256_cvttps_epi32 (_mm256_add_ps (_mm256_mul_ps (oa, keep), _mm256_mul_ps (oa, alpha)));
    __m256i result = _mm256_min_epi32 (_mm256_max_epi32 (a, zero), v255);

    for (int c = 1; c < 4; ++c)
    {
        const __m256i s = _mm256_and_si256 (_mm256_srli_epi32 (layer, 8 * c), byteMask);
        const __m256i b = _mm256_and_si256 (_mm256_srli_epi32 (base, 8 * c), byteMask);
        const __m256i oc = _mm256_and_si256 (_mm256_srli_epi32 (o, 8 * c), byteMask);
        const __m256 scaledF = _mm256_min_ps (_mm256_max_ps (_mm256_mul_ps (_mm256_cvtepi32_ps (s), f), lo), hi);
        const __m256i n = _mm256_max_epi32 (b, _mm256_cvttps_epi32 (scaledF));
        const __m256 v = _mm256_add_ps (_mm256_mul_ps (_mm256_cvtepi32_ps (oc), keep),
                                        _mm256_mul_ps (_mm256_cvtepi32_ps (n), alpha));
        const __m256i channel = _mm256_min_epi32 (_mm256_max_epi32 (_mm256_cvttps_epi32 (v), zero), v255);
        result = _mm256_or_si256 (result, _mm256_slli_epi32 (channel, 8 * c));
    }

    return result;
}

/** A row of n pixels whose layer pixels are all inside the layer. layerColumns, when not null, gives the
    layer column of each pixel (Overlay over a base of another size).
*/
template <Family family, bool linearLight>
SX_AVX2 void blendRowAvx2 (std::uint8_t* out, const std::uint8_t* base, const std::uint8_t* layerRow,
                           const int* layerColumns, int n, const KTable* table, float factor) noexcept
{
    const float* reciprocals = getOverReciprocals();
    const bool inPlace = out == base;
    const __m256i byteMask = _mm256_set1_epi32 (0xff);
    int i = 0;

    for (; i + 8 <= n; i += 8)
    {
        const __m256i layer = layerColumns != nullptr
                                ? _mm256_i32gather_epi32 ((const int*) (const void*) layerRow,
                                                          _mm256_loadu_si256 ((const __m256i*) (layerColumns + i)), 4)
                                : _mm256_loadu_si256 ((const __m256i*) (layerRow + i * 4));
        const __m256i as = _mm256_and_si256 (layer, byteMask);

        // The common runs: a transparent layer leaves everything; an opaque one is stored as it is.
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
        else
            result = blendEightAvx2<family, linearLight> (b, layer, table, reciprocals);

        _mm256_storeu_si256 ((__m256i*) (out + i * 4), result);
    }

    const ModeInfo info = family == Family::over ? getModeInfo (SxBlendMode::normal)
                        : family == Family::lerp ? getModeInfo (SxBlendMode::lighten)
                        : linearLight ? getModeInfo (SxBlendMode::linearLight)
                                      : ModeInfo { Family::mixed, nullptr, false, false };

    for (; i < n; ++i)
    {
        const std::uint8_t* layerPixel = layerRow + (layerColumns != nullptr ? layerColumns[i] : i) * 4;
        blendPixel (info, table, factor, out + i * 4, base + i * 4, layerPixel);
    }
}

using RowFunction = void (*) (std::uint8_t*, const std::uint8_t*, const std::uint8_t*, const int*, int,
                              const KTable*, float) noexcept;

RowFunction getAvx2RowFunction (const ModeInfo& info) noexcept
{
    switch (info.family)
    {
        case Family::over:  return blendRowAvx2<Family::over, false>;
        case Family::lerp:  return blendRowAvx2<Family::lerp, false>;
        case Family::mixed: return info.usesLayerAlpha ? blendRowAvx2<Family::mixed, true>
                                                       : blendRowAvx2<Family::mixed, false>;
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
    const RowFunction rowFunction = vectorPath ? getAvx2RowFunction (info) : nullptr;
   #endif

    const std::uint8_t transparent[4] = { 0, 0, 0, 0 };
    const size_t outStride = (size_t) output.width * 4, baseStride = (size_t) base.width * 4;

    for (int y = span.top; y <= span.bottom; ++y)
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
}

void runBlend (SxBlendMode mode, SxImageRgbaBytes& output, const SxImageRgbaBytes& base,
               const SxImageRgbaBytes& layer, const SxRect* region, float factor = 1.0f)
{
    applyBlend (mode, output, base, layer, region, factor, sxUseVectorPaths());
}

} // namespace

const float* getOverReciprocals() noexcept
{
    struct Table
    {
        float values[512];

        Table() noexcept
        {
            values[0] = 0.0f;
            for (int n = 1; n < 512; ++n)
                values[n] = (float) (1.0 / (double) n);
        }
    };

    static const Table table;
    return table.values;
}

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
