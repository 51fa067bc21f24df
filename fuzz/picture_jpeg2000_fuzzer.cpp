// The JPEG 2000 decoder and the shared finishing step (profile conversion, orientation, camera data).
#include "core/platform/FormatDecoders.h"
#include "fuzz/FuzzSupport.h"

// A codestream of a few hundred bytes may rightly state a picture of many megapixels, and openjpeg then
// transforms every one of them: a second or more a run under the sanitizers. The harness holds the pictures
// to 32 MiB of decoder samples (2.8 megapixels in three components) so that fuzzing explores the parser.
constexpr std::int64_t harnessPixelBudget = 32 * 1024 * 1024;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    decodeAndFinish (decodeJpeg2000, data, size, true, false, harnessPixelBudget);
    return 0;
}
