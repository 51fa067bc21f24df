#pragma once

#include "core/platform/PlatformPicture.h"

#include <juce_graphics/juce_graphics.h>

// The one road by which pictures from outside the program become JUCE images: files, the content store,
// downloads. The formats are the program's own (PNG, JPEG, GIF on the program's decoders, which damaged
// files cannot crash, and JRA). Any thread: the formats hold no state that decoding changes.

/** The first format of the list PNG, JPEG (default quality), GIF, JRA that understands the stream, or null.
    The list is built once; the stream is put back where it was after each try. The format is owned by
    the list and must not be deleted.
*/
juce::ImageFileFormat* findImageFormatForStream (juce::InputStream& input);

/** The image the stream holds, decoded by the format findImageFormatForStream finds, or the null image. */
juce::Image loadImageFromStream (juce::InputStream& input);

/** The same for a block of memory. */
juce::Image loadImageFromMemory (const void* data, std::size_t size);

/** The same for a file; a missing or unreadable file gives the null image. */
juce::Image loadImageFromFile (const juce::File& file);

//==============================================================================
/** A JUCE ARGB image of a decoded picture, premultiplied as JUCE's own decoders do ((c x a + 127) >> 8
    below alpha 255, opaque colour kept as it is); the null image when the picture holds no pixels.
*/
juce::Image createJuceImageFromPicture (const PlatformPicture& picture);

/** Reads the rest of the stream and decodes it with the program's picture reader (format found by its
    first bytes, colour profile applied, turned upright): what the program's JPEG, PNG and GIF formats
    answer to decodeImage.
*/
juce::Image decodeImageWithPictureReader (juce::InputStream& input);
