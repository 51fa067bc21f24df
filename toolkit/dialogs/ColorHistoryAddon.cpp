#include "toolkit/dialogs/ColorHistoryAddon.h"

#include "core/platform/AppSupport.h"
#include "core/propertyset/ParseXmlFromOutside.h"
#include "core/propertyset/SxPropertySet.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace
{
    constexpr const char* historySuffix = ".plist";
    constexpr const char* countKey = "totalColors";

    // Saved only by saveHistory, never behind the caller's back.
    juce::PropertiesFile::Options makeHistoryOptions()
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.ignoreCaseOfKeyNames = false;
        options.millisecondsBeforeSaving = -1;
        options.commonToAllUsers = false;
        return options;
    }

    juce::String getRunningAppName()
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
        {
            const auto name = app->getApplicationName();

            if (name.isNotEmpty())
                return name;
        }

        return fallbackAppName;
    }

    // The framework's own readers are not made for damaged files (its binary reader trusts a stored
    // count, its XML parser can run past the end), so a file reaches them only after the outside parser
    // has found a properties file in it.
    bool isReadableHistory (const juce::File& file)
    {
        if (! file.existsAsFile())
            return false;

        const auto xml = parseXmlFromOutside (file.loadFileAsString());
        return xml != nullptr && xml->hasTagName ("PROPERTIES");
    }

    // Stored components are any integers; each keeps its low 8 bits (300 reads 44, -1 reads 255).
    SxPixel makeColourFromInts (int red, int green, int blue, int alpha) noexcept
    {
        return makeSxPixel ((std::uint8_t) (alpha & 0xff), (std::uint8_t) (red & 0xff),
                            (std::uint8_t) (green & 0xff), (std::uint8_t) (blue & 0xff));
    }

    // A project names its own count; one that names more entries than the set holds values would have the
    // loader allocate and then write that many (forged counts reach 2^31). A real list never needs more
    // entries than there are values, nor than the file's capacity when the values are missing.
    int boundColourCount (int count, int capacity, SxPropertySet& set)
    {
        return juce::jmin (count, juce::jmax (capacity, set.getAllProperties().size()));
    }
}

ColorHistoryAddon::ColorHistoryAddon() = default;
ColorHistoryAddon::~ColorHistoryAddon() = default;

juce::File ColorHistoryAddon::getHistoryFile() const
{
    return getApplicationSupportFolder().getChildFile (getRunningAppName()).getChildFile (title + historySuffix);
}

//==============================================================================
bool ColorHistoryAddon::saveHistory()
{
    const auto file = getHistoryFile();

    if (! file.getParentDirectory().createDirectory())
        return false;

    // A damaged file holds nothing that could be kept: the entries go into a fresh file, which takes its
    // place only once it is complete.
    const bool damaged = file.exists() && ! isReadableHistory (file);
    juce::TemporaryFile fresh (file);
    juce::PropertiesFile properties (damaged ? fresh.getFile() : file, makeHistoryOptions());

    for (int i = 0; i < colours.size(); ++i)
    {
        const auto colour = colours.getUnchecked (i);
        const auto index = juce::String (i);

        properties.setValue ("red" + index, (int) getSxPixelRed (colour));
        properties.setValue ("green" + index, (int) getSxPixelGreen (colour));
        properties.setValue ("blue" + index, (int) getSxPixelBlue (colour));
        properties.setValue ("alpha" + index, (int) getSxPixelAlpha (colour));
    }

    // JUCE writes a temporary file and renames it over the old one, so a failed write leaves the old file.
    if (! properties.save())
        return false;

    return ! damaged || fresh.overwriteTargetFileWithTemporary();
}

void ColorHistoryAddon::loadHistory()
{
    colours.clearQuick();

    const auto file = getHistoryFile();
    std::unique_ptr<juce::PropertiesFile> properties;

    if (isReadableHistory (file))
        properties = std::make_unique<juce::PropertiesFile> (file, makeHistoryOptions());

    colours.ensureStorageAllocated (capacity);

    for (int i = 0; i < capacity; ++i)
    {
        if (properties == nullptr)
        {
            colours.add (0);
            continue;
        }

        const auto index = juce::String (i);
        colours.add (makeColourFromInts (properties->getIntValue ("red" + index),
                                         properties->getIntValue ("green" + index),
                                         properties->getIntValue ("blue" + index),
                                         properties->getIntValue ("alpha" + index)));
    }
}

//==============================================================================
void ColorHistoryAddon::loadFromPropertySet (SxPropertySet& set)
{
    colours.clearQuick();

    const int count = boundColourCount (set.getIntValue (countKey, capacity), capacity, set);

    for (int i = 0; i < count; ++i)
    {
        const auto index = juce::String (i);
        colours.add (makeColourFromInts (set.getIntValue ("ColorRed" + index),
                                         set.getIntValue ("ColorGreen" + index),
                                         set.getIntValue ("ColorBlue" + index),
                                         set.getIntValue ("ColorAlpha" + index)));
    }

    saveHistory();
}

void ColorHistoryAddon::saveToPropertySet (SxPropertySet& set)
{
    set.setInt (countKey, colours.size());

    for (int i = 0; i < colours.size(); ++i)
    {
        const auto colour = colours.getUnchecked (i);
        const auto index = juce::String (i);

        set.setInt ("ColorRed" + index, getSxPixelRed (colour));
        set.setInt ("ColorGreen" + index, getSxPixelGreen (colour));
        set.setInt ("ColorBlue" + index, getSxPixelBlue (colour));
        set.setInt ("ColorAlpha" + index, getSxPixelAlpha (colour));
    }
}
