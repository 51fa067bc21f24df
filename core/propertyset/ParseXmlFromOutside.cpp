#include "core/propertyset/ParseXmlFromOutside.h"

#include <expat.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
    // The framework's writer stores control characters as character references ("&#1;"), which XML 1.0
    // forbids and a strict parser refuses. Such references are read as stand-ins at the top of the
    // private-use plane 16 and turned back afterwards, so the program's own files read as before.
    constexpr juce::juce_wchar controlStandIn = 0x10ff00;

    bool isRestrictedControl (std::int64_t c) noexcept
    {
        return (c >= 1 && c <= 8) || c == 11 || c == 12 || (c >= 14 && c <= 31);
    }

    /** The text with every reference to a restricted control character replaced by a reference to its
        stand-in; comments and CDATA sections are left as they are. False when there was none.
    */
    bool replaceControlReferences (const char* text, std::size_t numBytes, std::string& result)
    {
        const auto startsAt = [&] (std::size_t i, const char* word)
        {
            const auto length = std::strlen (word);
            return i + length <= numBytes && std::memcmp (text + i, word, length) == 0;
        };

        const auto skipPast = [&] (std::size_t i, const char* terminator)
        {
            for (; i < numBytes; ++i)
                if (text[i] == terminator[0] && startsAt (i, terminator))
                    return i + std::strlen (terminator);

            return numBytes;
        };

        bool replaced = false;
        std::size_t copied = 0;

        for (std::size_t i = 0; i < numBytes;)
        {
            // Only '<' and '&' can start what is looked for; most bytes are neither.
            if (text[i] == '<')
            {
                if (startsAt (i, "<!--"))            { i = skipPast (i + 4, "-->"); continue; }
                if (startsAt (i, "<![CDATA["))       { i = skipPast (i + 9, "]]>"); continue; }
            }

            if (text[i] != '&' || ! startsAt (i, "&#"))
            {
                ++i;
                continue;
            }

            auto j = i + 2;
            const bool hex = j < numBytes && (text[j] == 'x' || text[j] == 'X');
            j += hex ? 1 : 0;

            std::int64_t value = 0;
            const auto firstDigit = j;

            for (; j < numBytes && j - firstDigit < 8; ++j)
            {
                const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (std::uint8_t) text[j])
                                       : (text[j] >= '0' && text[j] <= '9' ? text[j] - '0' : -1);

                if (digit < 0)
                    break;

                value = value * (hex ? 16 : 10) + digit;
            }

            if (j == firstDigit || j >= numBytes || text[j] != ';' || ! isRestrictedControl (value))
            {
                i = j;
                continue;
            }

            result.append (text + copied, i - copied);
            result += "&#" + std::to_string ((std::int64_t) controlStandIn + value) + ";";
            copied = j + 1;
            i = j + 1;
            replaced = true;
        }

        if (replaced)
            result.append (text + copied, numBytes - copied);

        return replaced;
    }

    /** Turns stand-ins back into the control characters they stand for. */
    juce::String restoreControls (const juce::String& text)
    {
        juce::String result;
        result.preallocateBytes (text.getNumBytesAsUTF8());

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            result += (c > controlStandIn && c < controlStandIn + 32) ? (juce::juce_wchar) (c - controlStandIn) : c;
        }

        return result;
    }

    /** Receives the parser's events and assembles the tree. */
    class TreeBuilder
    {
    public:
        TreeBuilder (XML_Parser p, bool standInsUsed) : parser (p), restoreStandIns (standInsUsed) {}

        /** Frees what a failed or stopped parse left open. */
        ~TreeBuilder()
        {
            for (auto& o : open)
            {
                for (auto* child : o.children)
                    delete child;

                delete o.element;
            }
        }

        std::unique_ptr<juce::XmlElement> takeRoot()     { return failed ? nullptr : std::move (root); }

        static void XMLCALL startElement (void* user, const XML_Char* name, const XML_Char** attributes)
        {
            static_cast<TreeBuilder*> (user)->start (name, attributes);
        }

        static void XMLCALL endElement (void* user, const XML_Char*)
        {
            static_cast<TreeBuilder*> (user)->end();
        }

        static void XMLCALL characters (void* user, const XML_Char* text, int length)
        {
            static_cast<TreeBuilder*> (user)->pendingText.append (text, (size_t) length);
        }

        static void XMLCALL startCdata (void* user)
        {
            auto& builder = *static_cast<TreeBuilder*> (user);
            builder.flushText();
        }

        static void XMLCALL endCdata (void* user)
        {
            // A CDATA section is a text element of its own, kept even when empty or all whitespace.
            auto& builder = *static_cast<TreeBuilder*> (user);
            builder.addChild (juce::XmlElement::createTextElement (builder.fromUtf8 (builder.pendingText)));
            builder.pendingText.clear();
        }

        static void XMLCALL entityDeclaration (void* user, const XML_Char*, int, const XML_Char*, int,
                                               const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
        {
            // Declared entities are how documents expand to gigabytes or reach for outside files.
            static_cast<TreeBuilder*> (user)->fail();
        }

        static void XMLCALL skippedEntity (void* user, const XML_Char*, int)
        {
            static_cast<TreeBuilder*> (user)->fail();
        }

    private:
        struct OpenElement
        {
            juce::XmlElement* element;
            std::vector<juce::XmlElement*> children;
        };

        // The parser has checked the encoding.
        juce::String fromUtf8 (const std::string& text) const
        {
            const auto result = juce::String::fromUTF8 (text.data(), (int) text.size());
            return restoreStandIns ? restoreControls (result) : result;
        }

        juce::String fromUtf8 (const XML_Char* text) const
        {
            const auto result = juce::String::fromUTF8 (text);
            return restoreStandIns ? restoreControls (result) : result;
        }

        void fail()
        {
            failed = true;
            XML_StopParser (parser, XML_FALSE);
        }

        bool noteName (const XML_Char* name)
        {
            if (names.count (name) != 0)
                return true;

            if ((int) names.size() >= OutsideXmlLimits::maxDistinctNames)
                return false;

            names.emplace (name);
            return true;
        }

        void start (const XML_Char* name, const XML_Char** attributes)
        {
            if (failed)
                return;

            flushText();

            if ((int) open.size() >= OutsideXmlLimits::maxDepth || ! noteName (name))
                return fail();

            auto element = std::make_unique<juce::XmlElement> (fromUtf8 (name));

            // The parser has refused repeated names, so each attribute is new to the element.
            for (int i = 0; attributes[i] != nullptr; i += 2)
            {
                if (i / 2 >= OutsideXmlLimits::maxAttributesPerElement || ! noteName (attributes[i]))
                    return fail();

                element->setAttribute (juce::Identifier (fromUtf8 (attributes[i])), fromUtf8 (attributes[i + 1]));
            }

            open.push_back ({ element.release(), {} });
        }

        void end()
        {
            if (failed || open.empty())
                return;

            flushText();

            auto finished = std::move (open.back());
            open.pop_back();

            // Prepending in reverse keeps the order without walking the list for every child.
            for (auto it = finished.children.rbegin(); it != finished.children.rend(); ++it)
                finished.element->prependChildElement (*it);

            finished.children.clear();

            if (open.empty())
                root.reset (finished.element);
            else
                open.back().children.push_back (finished.element);
        }

        void addChild (juce::XmlElement* child)
        {
            if (open.empty())
                delete child;
            else
                open.back().children.push_back (child);
        }

        /** Text gathered since the last element boundary; dropped when it is all whitespace. */
        void flushText()
        {
            if (pendingText.empty())
                return;

            auto text = fromUtf8 (pendingText);
            pendingText.clear();

            if (text.containsNonWhitespaceChars())
                addChild (juce::XmlElement::createTextElement (text));
        }

    private:
        XML_Parser parser;
        const bool restoreStandIns;
        std::vector<OpenElement> open;
        std::unique_ptr<juce::XmlElement> root;
        std::string pendingText;
        std::unordered_set<std::string> names;
        bool failed = false;
    };

    struct ParserDeleter
    {
        void operator() (XML_Parser p) const noexcept   { XML_ParserFree (p); }
    };
}

std::unique_ptr<juce::XmlElement> parseXmlFromOutside (const juce::String& text)
{
    // Whitespace before the declaration is allowed, as the framework's parser allows it.
    const auto trimmed = text.trimStart();
    const char* bytes = trimmed.toRawUTF8();
    auto numBytes = trimmed.getNumBytesAsUTF8();

    if (numBytes == 0 || numBytes > OutsideXmlLimits::maxTextBytes)
        return nullptr;

    // A document starts with '<' or with a byte order mark before it. Most values read through here are
    // plain numbers and names: they are refused without setting up a parser.
    if (bytes[0] != '<' && (std::uint8_t) bytes[0] != 0xef)
        return nullptr;

    std::string withStandIns;
    const bool standInsUsed = replaceControlReferences (bytes, numBytes, withStandIns);

    if (standInsUsed)
    {
        bytes = withStandIns.data();
        numBytes = withStandIns.size();
    }

    // The text is already UTF-8, whatever encoding its declaration names.
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));

    if (parser == nullptr || numBytes > (std::size_t) std::numeric_limits<int>::max())
        return nullptr;

    TreeBuilder builder (parser.get(), standInsUsed);
    XML_SetUserData (parser.get(), &builder);
    XML_SetElementHandler (parser.get(), TreeBuilder::startElement, TreeBuilder::endElement);
    XML_SetCharacterDataHandler (parser.get(), TreeBuilder::characters);
    XML_SetCdataSectionHandler (parser.get(), TreeBuilder::startCdata, TreeBuilder::endCdata);
    XML_SetEntityDeclHandler (parser.get(), TreeBuilder::entityDeclaration);
    XML_SetSkippedEntityHandler (parser.get(), TreeBuilder::skippedEntity);
    XML_SetParamEntityParsing (parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    if (XML_Parse (parser.get(), bytes, (int) numBytes, XML_TRUE) != XML_STATUS_OK)
        return nullptr;

    return builder.takeRoot();
}
