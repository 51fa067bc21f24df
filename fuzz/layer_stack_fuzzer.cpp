// A stored layer stack, as cards, presets and undo snapshots hold it: the set arrives as XML text (first
// byte even) or as a property-set stream (first byte odd), then the stack is rebuilt from it with the
// harness's registered layer classes, both as a whole stack and as added layers.
#include "core/layers/LayerManager.h"
#include "core/propertyset/OutsideText.h"
#include "core/propertyset/ParseXmlFromOutside.h"
#include "core/propertyset/SxPropertySet.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;

    registerFuzzLayers();

    SxPropertySet set;
    const auto* bytes = reinterpret_cast<const char*> (data + 1);

    if ((data[0] & 1) == 0)
    {
        auto xml = parseXmlFromOutside (textFromOutsideBytes (bytes, size - 1));

        if (xml == nullptr)
            return 0;

        set.restoreFromXml (*xml);
    }
    else
    {
        juce::MemoryInputStream input (bytes, size - 1, false);
        set.readFromStream (input);
    }

    {
        LayerManager stack;
        stack.loadFromPropertySet (set, nullptr, nullptr, false);
    }

    {
        LayerManager stack;
        stack.addLayersFromPropertySet (set, nullptr, false);
    }

    return 0;
}
