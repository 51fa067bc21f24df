/*
 * Ties each picture format to its pop-up position, its file extensions and its label text, and
 * derives file names and file patterns from them. getAcceptedExtensions is the shared table:
 * recognising a name, completing it and building the pattern all read it, so a spelling added
 * there reaches all three. getExtension gives the single spelling that is written into names.
 */
#include "framework/save/SaveFormats.h"

namespace SaveFormats
{
    // The order is shared with formatForIndex and indexForFormat, so the three must change
    // together: position 2 is "PNG" here and png in both.
    const juce::StringArray& getItemNames()
    {
        static const juce::StringArray names { "JPEG", "JPEG2000", "PNG", "TIFF" };
        return names;
    }

    // An index outside 1 to 3, including -1, gives JPEG.
    SavedPictureFormat formatForIndex (int index) noexcept
    {
        switch (index)
        {
            case 1:  return SavedPictureFormat::jpeg2000;
            case 2:  return SavedPictureFormat::png;
            case 3:  return SavedPictureFormat::tiff;
            default: return SavedPictureFormat::jpeg;
        }
    }

    int indexForFormat (SavedPictureFormat format) noexcept
    {
        switch (format)
        {
            case SavedPictureFormat::jpeg:      return 0;
            case SavedPictureFormat::jpeg2000:  return 1;
            case SavedPictureFormat::png:       return 2;
            case SavedPictureFormat::tiff:      return 3;
        }
        return 0;
    }

    juce::String getExtension (SavedPictureFormat format)
    {
        switch (format)
        {
            case SavedPictureFormat::jpeg:      return "jpg";
            case SavedPictureFormat::jpeg2000:  return "jp2";
            case SavedPictureFormat::png:       return "png";
            case SavedPictureFormat::tiff:      return "tiff";
        }
        return "jpg";
    }

    juce::StringArray getAcceptedExtensions (SavedPictureFormat format)
    {
        switch (format)
        {
            case SavedPictureFormat::jpeg:      return { "jpg", "jpeg" };
            case SavedPictureFormat::jpeg2000:  return { "jp2" };
            case SavedPictureFormat::png:       return { "png" };
            case SavedPictureFormat::tiff:      return { "tif", "tiff" };
        }
        return {};
    }

    // Takes the text after the last dot, with its case kept: "a.b.PNG" gives "PNG". A dot in first
    // or last place doesn't count, so ".png" and "photo." have no extension, just like "photo".
    juce::String getNameExtension (const juce::String& name)
    {
        const int dot = name.lastIndexOfChar ('.');

        if (dot <= 0 || dot == name.length() - 1)
            return {};

        return name.substring (dot + 1);
    }

    std::optional<SavedPictureFormat> formatForName (const juce::String& name)
    {
        // Lowered because the accepted extensions are lower case and the search respects case:
        // "Photo.JPG" is found as JPEG.
        const auto extension = getNameExtension (name).toLowerCase();

        if (extension.isEmpty())
            return std::nullopt;

        for (auto format : { SavedPictureFormat::jpeg, SavedPictureFormat::jpeg2000,
                             SavedPictureFormat::png, SavedPictureFormat::tiff })
            if (getAcceptedExtensions (format).contains (extension))
                return format;

        return std::nullopt;
    }

    juce::String replaceExtension (const juce::String& name, SavedPictureFormat format)
    {
        const auto extension = getNameExtension (name);

        if (extension.isEmpty())
            return name;

        // Only the extension's letters are dropped and the dot stays: "photo.jpeg" for PNG loses
        // four characters, leaving "photo.", and becomes "photo.png". An accepted spelling is
        // replaced too, so "a.tif" for TIFF becomes "a.tiff".
        return name.dropLastCharacters (extension.length()) + getExtension (format);
    }

    // An extension the format doesn't accept counts as part of the name: "v1.2" under PNG becomes
    // "v1.2.png". An empty name would come back as just ".png", so callers have to deal with that
    // case first.
    juce::String completeName (const juce::String& name, SavedPictureFormat format)
    {
        if (getAcceptedExtensions (format).contains (getNameExtension (name).toLowerCase()))
            return name;

        // "photo." is one dot away from a complete name, not two.
        return name + (name.endsWithChar ('.') ? "" : ".") + getExtension (format);
    }

    bool hasQuality (SavedPictureFormat format) noexcept
    {
        return format == SavedPictureFormat::jpeg || format == SavedPictureFormat::jpeg2000;
    }

    juce::String getBestLabelText (SavedPictureFormat format)
    {
        return format == SavedPictureFormat::jpeg2000 ? "Lossless" : "Best";
    }

    // Lists each extension in lower and upper case, separated by semicolons: JPEG gives
    // "*.jpg;*.JPG;*.jpeg;*.JPEG".
    juce::String getFilePattern (SavedPictureFormat format)
    {
        juce::StringArray patterns;

        for (const auto& extension : getAcceptedExtensions (format))
        {
            patterns.add ("*." + extension);
            patterns.add ("*." + extension.toUpperCase());
        }

        return patterns.joinIntoString (";");
    }
}
