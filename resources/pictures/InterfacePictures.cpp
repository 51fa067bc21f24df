/*
 * Turns a picture name into a decoded image or its embedded PNG bytes. Image requests go through
 * one shared cache, which on a miss fetches the bytes with getData and decodes them. getData and
 * names walk the same generated table, one adding the file suffix, the other cutting it off.
 */
#include "resources/pictures/InterfacePictures.h"

#include "GlintwoodPictureData.h"

#include <juce_events/juce_events.h>

#include <map>

namespace
{
    constexpr const char* pictureSuffix = ".png";

    /** Decoded pictures by name. Deleted by JUCE's shutdown, before the leak detectors look. */
    class DecodedPictures : public juce::DeletedAtShutdown
    {
    public:
        // Resets the singleton pointer, which would otherwise dangle once JUCE has deleted the
        // object.
        ~DecodedPictures() override  { clearSingletonInstance(); }

        juce::Image get (const juce::String& name)
        {
            // Held through the decode too, so two threads asking for the same new picture decode
            // it once.
            const juce::ScopedLock lock (mutex);

            auto found = pictures.find (name);

            // A failed decode is stored as well: later calls get the cached null image without
            // another table search.
            if (found == pictures.end())
                found = pictures.emplace (name, decode (name)).first;

            return found->second;
        }

        JUCE_DECLARE_SINGLETON (DecodedPictures, false)

    private:
        static juce::Image decode (const juce::String& name)
        {
            int size = 0;

            if (const auto* data = InterfacePictures::getData (name, size))
                return juce::ImageFileFormat::loadFrom (data, (size_t) size);

            return {};
        }

        juce::CriticalSection mutex;
        std::map<juce::String, juce::Image> pictures;
    };

    JUCE_IMPLEMENT_SINGLETON (DecodedPictures)
}

juce::Image InterfacePictures::get (const juce::String& name)
{
    auto picture = DecodedPictures::getInstance()->get (name);

    // No such picture: a name that the generator's table does not have.
    jassert (picture.isValid());
    return picture;
}

const void* InterfacePictures::getData (const juce::String& name, int& size)
{
    size = 0;
    const auto fileName = name + pictureSuffix;

    // Both lists share the index: a match on "activity_spinner.png" at i selects resource name i.
    for (int i = 0; i < GlintwoodPictureData::namedResourceListSize; ++i)
        if (fileName == GlintwoodPictureData::originalFilenames[i])
            return GlintwoodPictureData::getNamedResource (GlintwoodPictureData::namedResourceList[i], size);

    return nullptr;
}

juce::StringArray InterfacePictures::names()
{
    juce::StringArray result;

    for (int i = 0; i < GlintwoodPictureData::namedResourceListSize; ++i)
        result.add (juce::String (GlintwoodPictureData::originalFilenames[i]).upToLastOccurrenceOf (pictureSuffix, false, false));

    return result;
}
