// The property set's stream forms (plain and "CPRP"-compressed): card data, archive indexes.
#include "core/propertyset/SxPropertySet.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    SxPropertySet set;
    juce::MemoryInputStream input (data, size, false);
    set.readFromStream (input);
    readEveryValue (set);

    // Whatever was read writes and reads back unchanged.
    juce::MemoryOutputStream written;
    set.writeToStream (written);

    SxPropertySet again;
    juce::MemoryInputStream rereadInput (written.getData(), written.getDataSize(), false);
    again.readFromStream (rereadInput);
    fuzzCheck (again.getAllProperties() == set.getAllProperties(), "the stream form reads back what it wrote");
    return 0;
}
