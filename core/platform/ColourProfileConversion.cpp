/*
 * Converts 8-bit pixels between an ICC profile and sRGB with Little CMS, and tells whether a
 * profile is sRGB already. The public functions open the profile through openProfile, which first
 * silences the library's error log, and check its colour space before going on. The two converters
 * then pair it with a newly created sRGB profile in a transform, run that and delete it. No output
 * byte is written before the transform exists, which is why a false result leaves the destination
 * untouched.
 */
#include "core/platform/ColourProfileConversion.h"

#include <lcms2.h>

#include <cmath>
#include <cstdint>
#include <mutex>

namespace
{
    // The handler is set for the whole process, so call_once keeps threads that open their first
    // profiles together from setting it at the same time.
    void quietLittleCms()
    {
        static std::once_flag once;
        std::call_once (once, [] { cmsSetLogErrorHandler ([] (cmsContext, cmsUInt32Number, const char*) {}); });
    }

    // Owns a profile and closes it at the end of the scope. Copying is barred because two owners
    // would close the same profile twice; openProfile can still return one by value, since C++17
    // builds the returned temporary in place.
    struct ProfileHandle
    {
        explicit ProfileHandle (cmsHPROFILE p) noexcept : profile (p) {}
        ~ProfileHandle()                                     { if (profile != nullptr) cmsCloseProfile (profile); }
        cmsHPROFILE profile;

        JUCE_DECLARE_NON_COPYABLE (ProfileHandle)
    };

    ProfileHandle openProfile (const juce::MemoryBlock& profile)
    {
        quietLittleCms();

        // An ICC profile begins with a 128-byte header and a 4-byte tag count, so anything shorter
        // than 132 bytes cannot be one. The upper bound protects the cast to 32 bits.
        if (profile.getSize() < 132 || profile.getSize() > 0xffffffffu)
            return ProfileHandle (nullptr);

        return ProfileHandle (cmsOpenProfileFromMem (profile.getData(), (cmsUInt32Number) profile.getSize()));
    }

    /** The profile's colour space as a plain number: a profile may name a space the library's enumeration
        does not list, and holding such a value in the enumeration type is undefined.
    */
    std::uint32_t getColourSpace (cmsHPROFILE profile) noexcept
    {
        return (std::uint32_t) cmsGetColorSpace (profile);
    }

    constexpr std::uint32_t greySpace = cmsSigGrayData, rgbSpace = cmsSigRgbData, cmykSpace = cmsSigCmykData;

    // The input format of a layout, or 0 when the profile's colour model does not match it.
    cmsUInt32Number getInputFormat (RasterLayout layout, std::uint32_t space) noexcept
    {
        switch (layout)
        {
            case RasterLayout::grey:       return space == greySpace ? TYPE_GRAY_8 : 0;
            case RasterLayout::greyAlpha:  return space == greySpace ? TYPE_GRAYA_8 : 0;
            case RasterLayout::rgb:        return space == rgbSpace ? TYPE_RGB_8 : 0;
            case RasterLayout::rgba:       return space == rgbSpace ? TYPE_RGBA_8 : 0;
            case RasterLayout::argb:       return space == rgbSpace ? TYPE_ARGB_8 : 0;
            case RasterLayout::cmyk:       return space == cmykSpace ? TYPE_CMYK_8 : 0;
            case RasterLayout::cmykAlpha:  return space == cmykSpace ? TYPE_CMYKA_8 : 0;
        }
        return 0;
    }

    // A tag missing from the profile arrives as null and counts as different. The tolerance
    // applies to X, Y and Z separately: 0.9642 against 0.9650 passes, 0.9642 against 0.9682 does
    // not.
    bool xyzClose (const cmsCIEXYZ* a, const cmsCIEXYZ* b) noexcept
    {
        constexpr double tolerance = 0.003;
        return a != nullptr && b != nullptr && std::abs (a->X - b->X) < tolerance
            && std::abs (a->Y - b->Y) < tolerance && std::abs (a->Z - b->Z) < tolerance;
    }

    bool curvesClose (const cmsToneCurve* a, const cmsToneCurve* b) noexcept
    {
        if (a == nullptr || b == nullptr)
            return false;

        // Within half a step of 8-bit output everywhere: converting would change no byte by more than one.
        for (int i = 0; i <= 255; ++i)
        {
            const float x = (float) i / 255.0f;
            // The limit is about 0.0020. A plain 2.2 gamma curve fails it: at i = 128 it gives
            // about 0.2195 where sRGB gives 0.2159, a gap of 0.0037.
            if (std::abs (cmsEvalToneCurveFloat (a, x) - cmsEvalToneCurveFloat (b, x)) > 0.5f / 255.0f)
                return false;
        }
        return true;
    }
}

bool isSrgbProfile (const juce::MemoryBlock& profile)
{
    const auto candidate = openProfile (profile);
    // Only a matrix profile is described fully by the colorants and curves compared below; one
    // built on lookup tables is answered with false even if its colours come close to sRGB.
    if (candidate.profile == nullptr || getColourSpace (candidate.profile) != rgbSpace
        || ! cmsIsMatrixShaper (candidate.profile))
        return false;

    const ProfileHandle srgb (cmsCreate_sRGBProfile());

    // cmsReadTag returns an untyped pointer whose type depends on the tag: XYZ values for these
    // four, tone curves for the next three. The memory belongs to the profile, so nothing is freed
    // here.
    for (auto tag : { cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag, cmsSigMediaWhitePointTag })
        if (! xyzClose ((const cmsCIEXYZ*) cmsReadTag (candidate.profile, tag), (const cmsCIEXYZ*) cmsReadTag (srgb.profile, tag)))
            return false;

    for (auto tag : { cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag })
        if (! curvesClose ((const cmsToneCurve*) cmsReadTag (candidate.profile, tag), (const cmsToneCurve*) cmsReadTag (srgb.profile, tag)))
            return false;

    return true;
}

bool convertProfileToSrgb (const juce::MemoryBlock& profile, RasterLayout layout, const std::uint8_t* samples,
                           std::uint8_t* argb, int width, int height)
{
    const auto input = openProfile (profile);
    if (input.profile == nullptr || width <= 0 || height <= 0)
        return false;

    const auto inputFormat = getInputFormat (layout, getColourSpace (input.profile));
    if (inputFormat == 0)
        return false;

    const ProfileHandle srgb (cmsCreate_sRGBProfile());

    // Without cmsFLAGS_COPY_ALPHA the alpha byte of each output pixel is left as the caller set it.
    auto transform = cmsCreateTransform (input.profile, inputFormat, srgb.profile, TYPE_ARGB_8, INTENT_PERCEPTUAL, 0);
    if (transform == nullptr)
        return false;

    // Input and output rows differ in length unless the layout has four channels: 100 rgb pixels
    // take 300 bytes in and 400 out.
    const auto inRowBytes = (std::size_t) width * (std::size_t) getRasterChannels (layout);
    const auto outRowBytes = (std::size_t) width * 4;

    // Working row by row keeps the pixel count of each call down to the width. For argb both
    // strides are equal, so each pixel is written back where it was read, which allows converting
    // in place.
    for (std::size_t y = 0; y < (std::size_t) height; ++y)
        cmsDoTransform (transform, samples + y * inRowBytes, argb + y * outRowBytes, (cmsUInt32Number) width);

    cmsDeleteTransform (transform);
    return true;
}

bool convertArgbWithProfile (const juce::MemoryBlock& profile, ProfileDirection direction,
                             const std::uint8_t* source, std::uint8_t* destination, int width, int height)
{
    if (width <= 0 || height <= 0 || source == nullptr || destination == nullptr)
        return false;

    // One call takes the pixel count as a 32-bit number.
    const auto pixels = (std::uint64_t) width * (std::uint64_t) height;
    // 65536 x 65536 pixels are 4294967296, one more than the count can hold; the cast would make
    // that 0.
    if (pixels > 0xffffffffu)
        return false;

    const auto other = openProfile (profile);
    // Both sides of the transform use the same four-byte ARGB format, which a grey or CMYK profile
    // could not match.
    if (other.profile == nullptr || getColourSpace (other.profile) != rgbSpace)
        return false;

    const ProfileHandle srgb (cmsCreate_sRGBProfile());
    const bool toSrgb = direction == ProfileDirection::profileToSrgb;

    // No flags: the output's alpha bytes are not written, which is why the caller's copy keeps them.
    auto transform = cmsCreateTransform (toSrgb ? other.profile : srgb.profile, TYPE_ARGB_8,
                                         toSrgb ? srgb.profile : other.profile, TYPE_ARGB_8, INTENT_PERCEPTUAL, 0);
    if (transform == nullptr)
        return false;

    cmsDoTransform (transform, source, destination, (cmsUInt32Number) pixels);
    // The transform has no owning wrapper, so it is deleted by hand; a return added between its
    // creation and this line would leak it.
    cmsDeleteTransform (transform);
    return true;
}
