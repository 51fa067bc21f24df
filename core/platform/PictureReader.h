#pragma once

#include "core/platform/PlatformPicture.h"

#include <juce_core/juce_core.h>

// Reading picture files into PlatformPicture: the one road from a path to pixels, shared by
// SxImageRgbaBytes::loadFromFile, the custom image chooser and the opening of photos. Any thread.

/** True when the path's extension is NEF or CR2, in any case: such files take the camera RAW road. */
bool isCameraRawFileName (const juce::String& path);

//==============================================================================
/** The decoders behind the two roads. Tests put their own in place to watch which road a file takes. */
class PictureDecoders
{
public:
    virtual ~PictureDecoders() = default;

    /** Develops a camera RAW file. */
    virtual PlatformPicture decodeCameraRawFile (const juce::File& file) = 0;

    /** Decodes a picture held in memory, choosing the format by its first bytes, not by any name. */
    virtual PlatformPicture decodePictureData (const std::uint8_t* data, std::size_t size) = 0;

    /** The real decoders: libjpeg, libpng, libtiff, openjpeg, libraw, and our own GIF, BMP and PSD readers. */
    static PictureDecoders& getLibraryDecoders();
};

//==============================================================================
/** Reads the picture file at path.
    - NEF and CR2 (any case) take the RAW road: the file is developed; when that fails, for whatever reason
      (missing file included), the status is notAPicture.
    - Every other file takes the data road: its bytes are read (a missing file, a folder or a read error give
      unreadable) and decoded by their first bytes; bytes that nothing decodes give notAPicture.
    Pictures come out upright in straight sRGB, with resolution and camera data.
*/
PlatformPicture readPictureFile (const juce::String& path, PictureDecoders& decoders = PictureDecoders::getLibraryDecoders());

/** Decodes a picture held in memory with the library decoders (the data road without the file). */
PlatformPicture decodePictureData (const std::uint8_t* data, std::size_t size);
