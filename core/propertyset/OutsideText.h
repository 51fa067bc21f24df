#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Turning bytes and number text that come from outside (files, archives, pasted presets) into values,
// without trusting them to be well formed. Any thread.

/** True when the bytes are well-formed UTF-8: no truncated or overlong sequence, no stray continuation byte,
    no surrogate, nothing above U+10FFFF. A NUL byte counts as a character.
*/
bool isValidUtf8 (const char* bytes, std::size_t numBytes) noexcept;

/** The bytes as text: read as UTF-8 when they are valid UTF-8, else byte for byte as Latin-1, so that
    decoding never steps past the last byte and no byte is lost. Bytes after a NUL are ignored.
*/
juce::String textFromOutsideBytes (const char* bytes, std::size_t numBytes);

/** Parses the number at the start of the text the way the framework's own reader does (leading whitespace,
    an optional sign, digits with an optional point, an optional exponent, or "inf" / "nan"), with the
    point as the decimal separator whatever the locale. A value too large for a double gives an infinity of
    its sign, one too small gives zero; text that does not start with a number gives 0.
*/
double parseDoubleFromOutside (juce::StringRef text) noexcept;
