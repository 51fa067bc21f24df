// The preset file in its three forms (shared presets, stock content, the Photos side file): the settings
// as the replace and add paths read them, the description and the embedded thumbnail; and the same bytes
// read as a project.
#include "core/propertyset/SxPropertySet.h"
#include "framework/presets/PresetContainerFile.h"
#include "framework/presets/ProjectFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Small pictures only: the JPEG decoder's own limits are the picture harness's business.
    ScopedPixelBudget budget ((std::int64_t) 16 << 20);

    auto replace = PresetContainerFile::readPresetSettings (data, size, true);
    auto add = PresetContainerFile::readPresetSettings (data, size, false);
    readEveryValue (replace);
    readEveryValue (add);

    const auto form = PresetContainerFile::formOf (data, size);
    fuzzCheck (form != PresetContainerFile::Form::xml || add.getAllProperties().size() == 0,
               "the add path never reads the XML form");
    fuzzCheck (form == PresetContainerFile::Form::xml || add.getAllProperties() == replace.getAllProperties(),
               "both paths read a binary form alike");

    // Whatever was read writes as "VER2" and reads back unchanged.
    if (add.getAllProperties().size() > 0)
    {
        const auto ver2 = PresetContainerFile::makeVer2Bytes (add);
        auto again = PresetContainerFile::readPresetSettings (ver2.getData(), ver2.getSize(), false);
        fuzzCheck (again.getAllProperties() == add.getAllProperties(), "a set read back as written");
    }

    const auto thumbnail = PresetContainerFile::readEmbeddedThumbnail (data, size);
    fuzzCheck (! thumbnail.isValid() || form == PresetContainerFile::Form::ver3, "only VER3 carries a thumbnail");

    ProjectFile::Contents project;
    const auto opened = ProjectFile::read (data, size, project);
    fuzzCheck (opened.wasOk() == (project.original != nullptr), "a project is read whole or not at all");
    fuzzCheck (opened.wasOk() || project.settings.getAllProperties().size() == 0, "a refused project leaves nothing");

    if (opened.wasOk())
        readEveryValue (project.settings);
    return 0;
}
