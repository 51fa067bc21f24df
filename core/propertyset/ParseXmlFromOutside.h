#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// The one way text from outside (a card, a preset, an archive index, a stored layer, an exchange file)
// becomes an XML tree. The framework's own parser is kept for text this program wrote in the same run:
// it is not made for hostile input (it can read past the end of a text and can loop forever).
// Any thread.

namespace OutsideXmlLimits
{
    /** Longer texts are refused before parsing: far above a card with a full-size photo and its layer
        pictures in XML form.
    */
    constexpr std::size_t maxTextBytes = (std::size_t) 512 << 20;

    /** Elements nest at most this deep (the program's own documents nest four levels). */
    constexpr int maxDepth = 64;

    /** At most this many attributes on one element. */
    constexpr int maxAttributesPerElement = 256;

    /** At most this many different element and attribute names in one document: every name is kept for
        the rest of the run by the framework's string pool.
    */
    constexpr int maxDistinctNames = 1024;
}

/** Builds the document's element tree (elements, attributes, text) as juce::parseXML would for a
    well-formed document: text between elements that is all whitespace is dropped, a CDATA section is a text
    element of its own, comments and processing instructions are skipped. Null for text that is not
    well-formed XML, that declares entities (no DTD is ever loaded or expanded), or that passes a limit
    above.
*/
std::unique_ptr<juce::XmlElement> parseXmlFromOutside (const juce::String& text);
