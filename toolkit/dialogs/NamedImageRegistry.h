#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The start-up table of the text editor's 19 named interface images: for each, its name, the byte length
    of its embedded PNG and the bytes themselves, in a fixed order ("align_center" first, "tool_text_wrap"
    last). The pictures are the generator's "named_..." pictures.

    The table is built on first use (a function-local static, so asking during static initialisation is
    safe) and lives until exit. Read-only afterwards: any thread.
*/
class NamedImageRegistry
{
public:
    static int getNumImages();

    /** The image's registered name ("butn-text-color"); empty outside 0 .. getNumImages() - 1. */
    static juce::String getName (int index);

    /** The embedded PNG's length in bytes; 0 outside the table. */
    static int getSize (int index);

    /** The embedded PNG's bytes (getSize (index) of them); null outside the table. */
    static const void* getData (int index);

    /** The generator's picture name for a registered name: "named_" and the name in lower case with "-"
        written "_" ("FunStuff-close-over" -> "named_funstuff_close_over").
    */
    static juce::String getPictureName (const juce::String& registeredName);

private:
    NamedImageRegistry() = delete;
};
