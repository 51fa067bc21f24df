// Reading back what the picture writers wrote, with each format's own library (and exiv2 for the camera
// data), so the tests see the files as other programs do. Test thread.
#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <string>
#include <vector>

/** What a PNG file's chunks say (walked by hand, CRCs not checked). */
struct PngChunks
{
    bool valid = false;
    int colourType = -1;
    bool hasPhys = false;
    std::uint32_t physX = 0, physY = 0;
    int physUnit = -1;
    bool hasExif = false;
};

PngChunks readPngChunks (const juce::MemoryBlock& file);

/** What libjpeg reads from a JPEG file's header. */
struct JpegHeader
{
    bool valid = false;
    bool sawJfif = false;
    int densityUnit = -1, densityX = 0, densityY = 0;
    int lumaSamplingX = 0, lumaSamplingY = 0;
    int app0Count = 0;                           // the JFIF header included
    std::vector<juce::MemoryBlock> app1Payloads;
};

JpegHeader readJpegHeader (const juce::MemoryBlock& file);

/** The picture file's camera data as exiv2 reads it: each tag's key and its value as text. */
struct ExifTags
{
    bool readable = false;
    std::map<std::string, std::string> values;

    bool has (const std::string& key) const     { return values.count (key) > 0; }
    std::string operator[] (const std::string& key) const
    {
        const auto it = values.find (key);
        return it == values.end() ? std::string() : it->second;
    }
    bool hasGroup (const std::string& prefix) const;
};

ExifTags readExifTags (const juce::MemoryBlock& file);

/** An opened photo's camera data (TIFF form, as the picture reader hands it out): Make "Acme", Model
    "Snapper 9", DateTimeOriginal "2024:12:01 10:20:30", Orientation 6, XResolution 240, a GPS latitude,
    structure tags of its original file (ImageWidth 9999, Compression 6) and an IFD1 JPEG thumbnail.
*/
juce::MemoryBlock makeOpenedPhotoCameraData();

/** A scratch folder, removed with the object. */
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();

    juce::File getFile (const juce::String& name) const    { return folder.getChildFile (name); }
    juce::File getFolder() const                            { return folder; }

    /** The names of every entry in the folder, hidden ones included, sorted. */
    juce::StringArray listNames() const;

private:
    juce::File folder;
    JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
};
