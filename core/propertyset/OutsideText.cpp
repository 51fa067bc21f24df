/*
 * Turns bytes and number text of unknown quality into strings and doubles. textFromOutsideBytes
 * uses isValidUtf8 to choose between UTF-8 and Latin-1. parseDoubleFromOutside gathers digits and
 * a power of ten itself, then leaves the rounding to std::from_chars.
 */
#include "core/propertyset/OutsideText.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

bool isValidUtf8 (const char* bytes, std::size_t numBytes) noexcept
{
    const auto* p = reinterpret_cast<const std::uint8_t*> (bytes);
    const auto* end = p + numBytes;

    while (p < end)
    {
        const auto lead = *p++;

        if (lead < 0x80)
            continue;

        // The range the first continuation byte must lie in rules out overlong forms, surrogates and
        // code points above U+10FFFF (RFC 3629).
        int extra = 0;
        std::uint8_t low = 0x80, high = 0xbf;

        // Leads 0xc0 and 0xc1 fall through to the refusal, as they could only begin overlong
        // forms. After 0xe0 a second byte of 0x80 is below 0xa0 and overlong; after 0xed a second
        // byte of 0xa0 would begin the surrogate U+D800.
        if (lead >= 0xc2 && lead <= 0xdf)       extra = 1;
        else if (lead == 0xe0)                  { extra = 2; low = 0xa0; }
        else if (lead == 0xed)                  { extra = 2; high = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef)  extra = 2;
        else if (lead == 0xf0)                  { extra = 3; low = 0x90; }
        else if (lead == 0xf4)                  { extra = 3; high = 0x8f; }
        else if (lead >= 0xf1 && lead <= 0xf3)  extra = 3;
        else                                    return false;

        // Must come before the reads below, which would otherwise pass the end on a cut-off
        // sequence.
        if (end - p < extra)
            return false;

        if (p[0] < low || p[0] > high)
            return false;

        for (int i = 1; i < extra; ++i)
            if ((p[i] & 0xc0) != 0x80)
                return false;

        p += extra;
    }

    return true;
}

juce::String textFromOutsideBytes (const char* bytes, std::size_t numBytes)
{
    if (bytes == nullptr || numBytes == 0)
        return {};

    // Cutting at the NUL before the check keeps stray bytes behind it from turning valid UTF-8
    // into Latin-1.
    if (const auto* nul = static_cast<const char*> (std::memchr (bytes, 0, numBytes)))
        numBytes = (std::size_t) (nul - bytes);

    if (isValidUtf8 (bytes, numBytes))
        return juce::String::fromUTF8 (bytes, (int) juce::jmin (numBytes, (std::size_t) std::numeric_limits<int>::max()));

    // Latin-1: every byte is the code point of the same value, written out here as UTF-8.
    std::string utf8;
    utf8.reserve (numBytes * 2);

    for (std::size_t i = 0; i < numBytes; ++i)
    {
        const auto b = (std::uint8_t) bytes[i];

        if (b < 0x80)
        {
            utf8 += (char) b;
        }
        else
        {
            // The top two bits go into the lead byte and the low six into the continuation byte:
            // 0xe9 becomes 0xc3 0xa9.
            utf8 += (char) (0xc0 | (b >> 6));
            utf8 += (char) (0x80 | (b & 0x3f));
        }
    }

    return juce::String::fromUTF8 (utf8.data(), (int) juce::jmin (utf8.size(), (std::size_t) std::numeric_limits<int>::max()));
}

double parseDoubleFromOutside (juce::StringRef text) noexcept
{
    auto p = text.text.findEndOfWhitespace();
    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    // Matches a prefix in any letter case, so "Infinity" counts as "inf". The end of the text
    // differs from every letter, which stops the loop there.
    const auto startsWithWord = [&p] (const char* word)
    {
        auto q = p;

        for (auto* w = word; *w != 0; ++w, ++q)
            if (juce::CharacterFunctions::toLowerCase (*q) != (juce::juce_wchar) *w)
                return false;

        return true;
    };

    if (startsWithWord ("inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    if (startsWithWord ("nan"))
        return std::numeric_limits<double>::quiet_NaN();

    // The significant digits (a double needs 17; a few more decide the rounding) and the power of ten
    // that scales them, kept far inside the range of int64 however many digits the text holds.
    constexpr std::size_t maxDigits = 40;
    constexpr std::int64_t exponentLimit = 1000000000;
    // The 32 extra characters hold the exponent text. The scale stays within about two billion
    // either way, so "e", a sign and ten digits are the longest case.
    char digits[maxDigits + 32];
    std::size_t numDigits = 0;
    std::int64_t scale = 0;
    bool anyDigit = false, pointSeen = false;

    for (;; ++p)
    {
        const auto c = *p;

        if (c == '.' && ! pointSeen)
        {
            pointSeen = true;
            continue;
        }

        if (c < '0' || c > '9')
            break;

        anyDigit = true;

        // Leading zeros are not stored, but those after the point still move the scale: "0.0025"
        // ends as the digits 25 with scale -4.
        if (numDigits == 0 && c == '0')
        {
            if (pointSeen && scale > -exponentLimit)
                --scale;

            continue;
        }

        if (numDigits < maxDigits)
        {
            digits[numDigits++] = (char) c;

            if (pointSeen)
                --scale;
        }
        else if (! pointSeen && scale < exponentLimit)
        {
            // A digit before the point that no longer fits still makes the number ten times
            // larger; one after the point is simply dropped.
            ++scale;
        }
    }

    if (! anyDigit)
        return 0.0;

    // Zero keeps its sign, and its exponent is not looked at.
    if (numDigits == 0)
        return negative ? -0.0 : 0.0;

    if (*p == 'e' || *p == 'E')
    {
        auto q = p + 1;
        bool negativeExponent = false;

        if (*q == '-' || *q == '+')
        {
            negativeExponent = (*q == '-');
            ++q;
        }

        // An "e" without digits after it is ignored, so "5e" reads as 5.
        if (*q >= '0' && *q <= '9')
        {
            std::int64_t exponent = 0;

            for (; *q >= '0' && *q <= '9'; ++q)
                exponent = juce::jmin (exponentLimit, exponent * 10 + (std::int64_t) (*q - '0'));

            // For "12.5e3" the digits are 125 and the scale goes from -1 to 2, giving "125e2".
            scale += negativeExponent ? -exponent : exponent;
        }
    }

    // digits * 10^scale, in a form std::from_chars reads without any locale.
    const auto exponentText = "e" + std::to_string (scale);
    std::memcpy (digits + numDigits, exponentText.data(), exponentText.size());
    const auto* end = digits + numDigits + exponentText.size();

    double value = 0.0;
    const auto result = std::from_chars (digits, end, value, std::chars_format::scientific);

    // from_chars leaves the value untouched here and does not say which way it failed. "1e400"
    // gives 400 + 1, above zero, so infinity; "1e-400" gives -399, so zero.
    if (result.ec == std::errc::result_out_of_range)
    {
        // The magnitude is about 10^(scale + numDigits): far above 1 overflows, far below underflows.
        const bool tooLarge = scale + (std::int64_t) numDigits > 0;
        value = tooLarge ? std::numeric_limits<double>::infinity() : 0.0;
    }
    else if (result.ec != std::errc())
    {
        value = 0.0;
    }

    return negative ? -value : value;
}
