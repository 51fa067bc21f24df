// The JPEG decoder and the shared finishing step (profile conversion, orientation, camera data).
#include "core/platform/FormatDecoders.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    decodeAndFinish (decodeJpeg, data, size, true, false);
    return 0;
}
