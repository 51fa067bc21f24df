/*
 * Develops a camera RAW file into an upright 8-bit picture. decodeCameraRawFile has develop run
 * libraw's steps in the order the library requires (open, unpack, process, make the image), then
 * joins the raster with the camera data exiv2 reads from the same file. Expected failures travel
 * as a status; of the exceptions, bad_alloc becomes outOfMemory and others notAPicture.
 */
#include "core/platform/CameraRawDecoder.h"

#include "core/platform/CameraDataReader.h"
#include "core/platform/DecodedRaster.h"
#include "core/platform/PictureLimits.h"

#include <libraw.h>

#include <cstring>

namespace
{
    // The image is allocated by libraw and has to be released by libraw's own function, not by
    // delete.
    struct ProcessedImageDeleter
    {
        void operator() (libraw_processed_image_t* image) const noexcept     { LibRaw::dcraw_clear_mem (image); }
    };

    // libraw reports damaged data on stderr by default; a damaged file is refused below instead.
    void ignoreDataError (void*, const char*, const int) {}

    DecodeResult develop (const juce::File& file)
    {
        // Kept on the heap because a LibRaw object is very large for a thread's stack.
        auto processor = std::make_unique<LibRaw> (LIBRAW_OPTIONS_NONE);
        processor->set_dataerror_handler (ignoreDataError, nullptr);
        auto& params = processor->imgdata.params;
        params.output_bps = 8;
        params.output_color = 1;     // sRGB
        params.use_camera_wb = 1;    // as shot

        if (processor->open_file (file.getFullPathName().toRawUTF8()) != LIBRAW_SUCCESS)
            return DecodeResult::failure (PictureReadStatus::notAPicture);

        const auto& sizes = processor->imgdata.sizes;
        // Opening only reads the sizes, so an oversized picture is turned away before unpack
        // allocates its pixels. The raw size is tested too, as the sensor area can exceed the
        // visible one.
        if (! isPictureSizeAllowed (sizes.width, sizes.height) || ! isPictureSizeAllowed (sizes.raw_width, sizes.raw_height))
            return DecodeResult::failure (PictureReadStatus::notAPicture);

        if (processor->unpack() != LIBRAW_SUCCESS || processor->dcraw_process() != LIBRAW_SUCCESS)
            return DecodeResult::failure (PictureReadStatus::notAPicture);

        int error = LIBRAW_SUCCESS;
        std::unique_ptr<libraw_processed_image_t, ProcessedImageDeleter> image (processor->dcraw_make_mem_image (&error));

        if (image == nullptr || error != LIBRAW_SUCCESS)
            return DecodeResult::failure (error == LIBRAW_UNSUFFICIENT_MEMORY ? PictureReadStatus::outOfMemory
                                                                              : PictureReadStatus::notAPicture);

        // The copy below relies on these tests. The dimensions are checked before they are
        // multiplied, and the buffer must hold every sample: 6000 x 4000 in three colours needs
        // 72000000 bytes.
        if (image->type != LIBRAW_IMAGE_BITMAP || image->bits != 8 || (image->colors != 3 && image->colors != 1)
            || ! isPictureSizeAllowed (image->width, image->height)
            || image->data_size < (unsigned) image->width * image->height * image->colors)
            return DecodeResult::failure (PictureReadStatus::notAPicture);

        DecodeResult result;
        if (! result.raster.allocate (image->width, image->height, image->colors == 3 ? RasterLayout::rgb : RasterLayout::grey))
            return DecodeResult::failure (PictureReadStatus::outOfMemory);

        // libraw's bitmap rows carry no padding, so a single copy takes them all.
        std::memcpy (result.raster.samples.get(), image->data, result.raster.getRowBytes() * (std::size_t) image->height);

        // libraw has already turned the picture by the camera's orientation.
        result.raster.orientation = 1;
        result.status = PictureReadStatus::decoded;
        return result;
    }
}

PlatformPicture decodeCameraRawFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return PlatformPicture::failure (PictureReadStatus::notAPicture);

    try
    {
        auto developed = develop (file);
        if (developed.status != PictureReadStatus::decoded)
            return PlatformPicture::failure (developed.status);

        // The file is opened a second time here, by exiv2. When that fails the camera data is just
        // the default, and the developed picture is still used.
        return finishDecodedRaster (std::move (developed.raster), readCameraDataFromFile (file));
    }
    catch (const std::bad_alloc&)
    {
        return PlatformPicture::failure (PictureReadStatus::outOfMemory);
    }
    catch (...)
    {
        return PlatformPicture::failure (PictureReadStatus::notAPicture);
    }
}
