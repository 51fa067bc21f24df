// Outside XML text: the property set's XML form (cards, presets, stored layers, archive categories) and
// the placement and segment snapshots kept as XML inside a value.
#include "core/canvas/SxPlacement.h"
#include "core/canvas/SxSegment.h"
#include "core/propertyset/OutsideText.h"
#include "core/propertyset/ParseXmlFromOutside.h"
#include "core/propertyset/SxPropertySet.h"
#include "fuzz/FuzzSupport.h"

namespace
{
    // Indented: the framework's one-line writer dereferences a null line break for an element that
    // follows text and has children of its own, a tree shape the program never writes itself.
    juce::String writeText (const juce::XmlElement& xml)
    {
        return xml.toString (juce::XmlElement::TextFormat().withoutHeader());
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = textFromOutsideBytes (reinterpret_cast<const char*> (data), size);

    if (auto xml = parseXmlFromOutside (text))
    {
        SxPropertySet set;
        set.restoreFromXml (*xml);
        readEveryValue (set);

        // A tree the program writes back reads as the same tree (after the first reading has merged
        // adjacent texts and dropped blank ones).
        const auto first = writeText (*xml);
        auto reread = parseXmlFromOutside (first);
        fuzzCheck (reread != nullptr, "the program's own XML text reads");

        const auto second = writeText (*reread);
        auto rereadAgain = parseXmlFromOutside (second);
        fuzzCheck (rereadAgain != nullptr && writeText (*rereadAgain) == second, "written XML reads back unchanged");
    }

    SxPropertySet holder;
    holder.setString ("snapshot", text);

    SxPlacement placement;
    placement.loadFromPropertySet (holder, "snapshot", { 800.0f, 600.0f }, 0);

    SxSegment segment;
    segment.loadFromPropertySet (holder, "snapshot");
    return 0;
}
