// The host's image file of an exchange-file session (".QuilImg.dat"): the head, the whole file with every
// stated length checked, and the picture and selection made from what was accepted.
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "framework/host/HostImageFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Small pictures only: the reader's limits scale with the budget of the read.
    ScopedPixelBudget budget ((std::int64_t) 16 << 20);

    HostImageFile::Contents head;
    const auto headRead = HostImageFile::read (data, size, true, head);

    HostImageFile::Contents contents;
    const auto read = HostImageFile::read (data, size, false, contents);
    fuzzCheck (read.failed() || headRead.wasOk(), "a file read whole also reads as a head");

    if (read.failed())
        return 0;

    fuzzCheck (contents.categoryName == head.categoryName && contents.actionDataLength == head.actionDataLength,
               "the head is the whole file's head");

    const auto& r = contents.record;
    fuzzCheck (r.getWidth() > 0 && r.getHeight() > 0, "an accepted picture has positive sides");
    fuzzCheck ((std::int64_t) contents.pixelRows.getSize() >= (std::int64_t) r.getHeight() * r.rowBytes,
               "the pixel block holds every row");

    const auto picture = HostImageFile::makePicture (contents);
    fuzzCheck (picture.picture->width == r.getWidth() && picture.picture->height == r.getHeight(),
               "the picture is right - left by bottom - top");
    fuzzCheck (picture.mask->width == r.getWidth() && picture.mask->height == r.getHeight(),
               "the selection has the picture's size");
    return 0;
}
