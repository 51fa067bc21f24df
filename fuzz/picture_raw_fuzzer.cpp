// Camera RAW files: libraw reads from a file, so each input is written to one file of this process first.
#include "core/platform/CameraRawDecoder.h"
#include "core/platform/PictureLimits.h"
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The file goes when the process ends normally (libFuzzer's exit, the replay's return from main).
    struct ScratchFile
    {
        juce::File file;
        ~ScratchFile() { file.deleteFile(); }
    };
    static const ScratchFile scratch { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                           .getChildFile ("glintwood-raw-fuzz-" + juce::String ((int) ::getpid()) + ".nef") };
    const auto& file = scratch.file;

    if (! file.replaceWithData (data, size))
        return 0;

    const ScopedPixelBudget budget;
    const auto picture = decodeCameraRawFile (file);
    fuzzCheck (! picture.isDecoded() || picture.pixels != nullptr, "a developed picture has pixels");
    return 0;
}
