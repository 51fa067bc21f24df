#pragma once

#include "core/platform/PictureWriter.h"

#include <juce_core/juce_core.h>

#include <optional>

// The four formats the save panel offers, and what a typed name becomes under each. Plain functions; any
// thread.

namespace SaveFormats
{
    /** The format pop-up's items in index order: "JPEG", "JPEG2000", "PNG", "TIFF". */
    const juce::StringArray& getItemNames();

    /** The format at a pop-up index (0 to 3); JPEG for any other index. */
    SavedPictureFormat formatForIndex (int index) noexcept;

    /** The pop-up index of the format. */
    int indexForFormat (SavedPictureFormat format) noexcept;

    /** The extension a proposed or completed name gets: "jpg", "jp2", "png", "tiff". */
    juce::String getExtension (SavedPictureFormat format);

    /** The extensions a file of the format may already carry, lower case: "jpg" and "jpeg", "jp2", "png",
        "tif" and "tiff".
    */
    juce::StringArray getAcceptedExtensions (SavedPictureFormat format);

    /** The name's extension without its dot: what follows the last dot, unless that dot starts the name or
        ends it (".profile" and "photo." have none). Empty when there is none.
    */
    juce::String getNameExtension (const juce::String& name);

    /** The format whose accepted extensions hold the name's extension, compared without regard to case;
        none for any other extension or none at all.
    */
    std::optional<SavedPictureFormat> formatForName (const juce::String& name);

    /** A proposed name under the format: a name with an extension gets the format's extension in place of
        its own ("photo.TIF" under TIFF is "photo.tiff"); a name without one stays as it is.
    */
    juce::String replaceExtension (const juce::String& name, SavedPictureFormat format);

    /** The name a confirmed file gets: unchanged when it already ends in one of the format's accepted
        extensions (any case), else with the format's extension appended ("card" is "card.jpg", "a.png"
        under JPEG is "a.png.jpg").
    */
    juce::String completeName (const juce::String& name, SavedPictureFormat format);

    /** True for the formats with a quality setting: JPEG and JPEG 2000. */
    bool hasQuality (SavedPictureFormat format) noexcept;

    /** The text at the slider's high end: "Lossless" for JPEG 2000, "Best" otherwise. */
    juce::String getBestLabelText (SavedPictureFormat format);

    /** The wildcard pattern of the format's files for the file list, each accepted extension in lower and
        upper case ("*.jpg;*.JPG;*.jpeg;*.JPEG").
    */
    juce::String getFilePattern (SavedPictureFormat format);
}
