/*
 * Keeps three parallel arrays with one entry per registered name and answers each query by index
 * from them. The first query that needs the table builds it: each name is turned into a picture
 * name, whose bytes and size are then requested from InterfacePictures. Later queries only read.
 */
#include "toolkit/dialogs/NamedImageRegistry.h"

#include "resources/pictures/InterfacePictures.h"

namespace
{
    // The registered names, in the registry's order.
    const char* const registeredNames[] = {
        "align_center", "align_left", "align_right",
        "butn-text-color", "butn-textured-down", "butn-textured", "butn-top-down", "butn-top",
        "butn_calender", "butn_clear-text", "butn_keyboard",
        "FunStuff-close-over", "FunStuff-close", "funStuffrotate",
        "text-bar", "text-editor_bkgnd", "text-editor_panel",
        "tool_text", "tool_text_wrap",
    };

    struct Registry
    {
        juce::StringArray names;
        juce::Array<int> sizes;
        juce::Array<const void*> data;
    };

    const Registry& getRegistry()
    {
        static const Registry registry = []
        {
            Registry r;

            for (const auto* name : registeredNames)
            {
                int size = 0;
                const auto* bytes = InterfacePictures::getData (NamedImageRegistry::getPictureName (name), size);

                r.names.add (name);
                // A picture that is not found keeps its slot, with size 0 and null data, so an
                // index means the same image in all three arrays.
                r.sizes.add (bytes != nullptr ? size : 0);
                r.data.add (bytes);
            }

            return r;
        }();

        return registry;
    }
}

int NamedImageRegistry::getNumImages()
{
    return getRegistry().names.size();
}

juce::String NamedImageRegistry::getName (int index)
{
    // JUCE's arrays answer an index out of range with a default value (empty string, 0 or null),
    // so none of the three accessors checks it.
    return getRegistry().names[index];
}

int NamedImageRegistry::getSize (int index)
{
    return getRegistry().sizes[index];
}

const void* NamedImageRegistry::getData (int index)
{
    return getRegistry().data[index];
}

juce::String NamedImageRegistry::getPictureName (const juce::String& registeredName)
{
    // Names that differ only in case, or in "-" against "_", end up with the same picture name.
    return "named_" + registeredName.toLowerCase().replaceCharacter ('-', '_');
}
