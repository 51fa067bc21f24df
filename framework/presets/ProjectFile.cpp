/*
 * Packs a project into a preset container and unpacks it again from any of three layouts. Writing
 * adds the picture and its resolution to the caller's settings before the container is written.
 * Reading picks a parser by the form of the bytes, then puts every form through the same final
 * checks for a picture and a layer count. The file overload only loads the bytes and passes them
 * to the memory overload. Helpers may leave contents half filled on failure, because the memory
 * overload clears it before returning an error.
 */
#include "framework/presets/ProjectFile.h"

#include "core/platform/PictureLimits.h"
#include "core/propertyset/OutsideText.h"
#include "core/propertyset/ParseXmlFromOutside.h"
#include "framework/presets/PresetContainerFile.h"

#include <cstring>

const char* const ProjectFile::originalImageKey = "ORIG_IMAGE";
const char* const ProjectFile::widthDpiKey = "doc_WidthDPI";
const char* const ProjectFile::heightDpiKey = "doc_HeightDPI";

namespace
{
    // Reads four bytes without a bounds check, so callers test the size first. The result is
    // signed: a damaged field can come out negative.
    int readInt32 (const char* data) noexcept
    {
        return (int) juce::ByteOrder::littleEndianInt (data);
    }

    bool isUsablePicture (const SxImageRgbaBytes* picture) noexcept
    {
        return picture != nullptr && picture->width >= 1 && picture->height >= 1;
    }

    // The stored picture in the compressed form the writer prefers, else the raw form it falls back to.
    ProjectFile::OwnedPicture readStoredPicture (const SxPropertySet& settings)
    {
        // One budget spans both attempts, so trying the raw form does not start a fresh allowance.
        // It is checked after the second attempt, and a picture that did load is still dropped if
        // the budget was exceeded.
        const ScopedPixelBudget budget;
        ProjectFile::OwnedPicture picture (SxImageRgbaBytes::loadFromPropertySet (settings, ProjectFile::originalImageKey, false));

        if (! isUsablePicture (picture.get()))
            picture.reset (SxImageRgbaBytes::loadFromPropertySet (settings, ProjectFile::originalImageKey, true));

        if (budget.wasExceeded() || ! isUsablePicture (picture.get()))
            return {};

        return picture;
    }

    // "VER3" as the writer makes it: the stream, then a thumbnail that ends inside the file. A project cut
    // anywhere is not taken, not even one whose settings happen to end before the cut.
    juce::Result readVer3Settings (const char* bytes, size_t size, SxPropertySet& settings)
    {
        // Must come before the two reads below, which take bytes 4 to 11 of the header.
        if (size < (size_t) PresetContainerFile::ver3HeaderSize)
            return juce::Result::fail ("The project file is cut short.");

        // Widened to 64 bits so that offset + length cannot overflow when both fields are near the
        // int limit.
        const auto offset = (juce::int64) readInt32 (bytes + 4);
        const auto length = (juce::int64) readInt32 (bytes + 8);

        // The thumbnail may end exactly at the file's end: in a 1000-byte file, offset 700 with
        // length 300 passes and length 301 is refused. An offset inside the header would leave no
        // settings stream.
        if (offset <= PresetContainerFile::ver3HeaderSize || length <= 0 || offset + length > (juce::int64) size)
            return juce::Result::fail ("The project file is cut short or damaged.");

        // Only the bytes before the thumbnail are handed over. Success here means the layout is
        // sound; whether the settings hold a project is decided later in read.
        settings = PresetContainerFile::readPresetSettings (bytes, (size_t) offset, false);
        return juce::Result::ok();
    }

    // The older form: an int32, the set's XML text up to a NUL byte, then the picture's stream.
    juce::Result readOlderForm (const char* bytes, size_t size, ProjectFile::Contents& contents)
    {
        // Four bytes for the leading int32, which is skipped unchecked, and at least one to search
        // for the NUL.
        if (size < 5)
            return juce::Result::fail ("The file is no project.");

        const auto* text = bytes + 4;
        // The search is bounded by the bytes left, so text without a terminator is refused instead
        // of being read past the buffer.
        const auto* nul = static_cast<const char*> (std::memchr (text, 0, size - 4));

        if (nul == nullptr || (juce::int64) (nul - text) > (juce::int64) OutsideXmlLimits::maxTextBytes)
            return juce::Result::fail ("The file is no project.");

        const auto xml = parseXmlFromOutside (textFromOutsideBytes (text, (size_t) (nul - text)));

        if (xml == nullptr)
            return juce::Result::fail ("The file is no project.");

        // Opened before the settings are restored, so that step and the picture decoding below
        // share one budget.
        const ScopedPixelBudget budget;
        contents.settings.restoreFromXml (*xml);

        const auto* picture = nul + 1;
        // With 1000 bytes and the NUL at index 99, the picture starts at 100 and has 900 bytes.
        // After its 8-byte tag and length, a stated length of 892 still fits and 893 counts as cut
        // short.
        const auto pictureBytes = size - (size_t) (picture - bytes);

        // A tagged stream states its length: one that runs past the file's end was cut short.
        if (pictureBytes >= 8 && std::memcmp (picture, "IMAG", 4) == 0
             && (juce::int64) readInt32 (picture + 4) > (juce::int64) pictureBytes - 8)
        {
            contents = ProjectFile::Contents();
            return juce::Result::fail ("The project's picture is cut short.");
        }

        juce::MemoryInputStream pictureStream (picture, pictureBytes, false);
        contents.original.reset (SxImageRgbaBytes::readFromStream (pictureStream));

        if (budget.wasExceeded() || ! isUsablePicture (contents.original.get()))
            return juce::Result::fail ("The project's picture is missing or damaged.");

        return juce::Result::ok();
    }
}

juce::Result ProjectFile::write (const juce::File& target, SxPropertySet& settings, const SxImageRgbaBytes& original,
                                 int dpiX, int dpiY, const juce::Image& thumbnail, bool compress,
                                 const AtomicWriteFault* fault)
{
    if (! isUsablePicture (&original))
        return juce::Result::fail ("There is no picture to keep in the project.");

    // The compressed form holds sides up to 32767 pixels; a larger picture goes in the raw form.
    if (! original.saveToPropertySet (settings, originalImageKey, false)
         && ! original.saveToPropertySet (settings, originalImageKey, true))
        return juce::Result::fail ("The picture could not be stored in the project.");

    // These keys and the picture stay in the caller's set even if writing the file then fails.
    settings.setInt (widthDpiKey, dpiX);
    settings.setInt (heightDpiKey, dpiY);

    return PresetContainerFile::writeVer3File (target, settings, thumbnail, compress, fault);
}

juce::Result ProjectFile::read (const void* data, size_t size, Contents& contents)
{
    contents = Contents();

    if (data == nullptr || size < 4)
        return juce::Result::fail ("The project file is empty or cut short.");

    const auto* bytes = static_cast<const char*> (data);
    auto result = juce::Result::ok();

    // The container forms fill only the settings here, while the older form also decodes its
    // picture from the stream behind the text.
    switch (PresetContainerFile::formOf (data, size))
    {
        case PresetContainerFile::Form::ver3:
            result = readVer3Settings (bytes, size, contents.settings);
            break;

        // No error is reported at this point; unreadable settings are caught by the picture and
        // LayerCount checks below.
        case PresetContainerFile::Form::ver2:
            contents.settings = PresetContainerFile::readPresetSettings (data, size, false);
            break;

        case PresetContainerFile::Form::xml:
        default:
            result = readOlderForm (bytes, size, contents);
            break;
    }

    // Still null only for the container forms, whose picture is kept among the settings.
    if (result.wasOk() && contents.original == nullptr)
    {
        contents.original = readStoredPicture (contents.settings);

        if (contents.original == nullptr)
            result = juce::Result::fail ("The project's picture is missing or damaged.");
    }

    // Without a stack the file is no project, whatever else it holds.
    if (result.wasOk() && ! contents.settings.containsKey ("LayerCount"))
        result = juce::Result::fail ("The project's layers are missing or damaged.");

    if (result.failed())
    {
        contents = Contents();
        return result;
    }

    contents.dpiX = contents.settings.getIntValue (widthDpiKey, defaultDpi);
    contents.dpiY = contents.settings.getIntValue (heightDpiKey, defaultDpi);
    return result;
}

juce::Result ProjectFile::read (const juce::File& file, Contents& contents)
{
    contents = Contents();
    const auto size = file.getSize();

    // Tested before the size, since a missing file reports size 0 and would otherwise get the
    // wrong message.
    if (! file.existsAsFile())
        return juce::Result::fail ("The project file does not exist.");

    // Checked before loading, so an oversized file never takes up memory.
    if (size <= 0 || size > PresetContainerFile::maxFileBytes)
        return juce::Result::fail ("The project file is empty or too large.");

    juce::MemoryBlock bytes;

    // The size is compared again in case the file changed between measuring and loading.
    if (! file.loadFileAsData (bytes) || (juce::int64) bytes.getSize() != size)
        return juce::Result::fail ("The project file could not be read.");

    return read (bytes.getData(), bytes.getSize(), contents);
}
