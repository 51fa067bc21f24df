#pragma once

#include "core/canvas/SxGeometry.h"
#include "core/image/SxExportBitmap.h"
#include "core/image/SxSmartPtr.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>

class SxImageAlphaByte;
class SxPropertySet;
struct PlatformPicture;

//==============================================================================
/**
    The colour picture of all rendering code: width x height pixels of four bytes each, in memory order
    alpha, red, green, blue, straight (not premultiplied) colour, rows packed top to bottom with a stride of
    width * 4 bytes. Shared by reference count (see SxSmartPtr).

    Thread: any, one thread at a time. A buffer carries no lock; render threads work on the buffers handed to
    them for the duration of a render, the message thread on the rest.

    Every rectangle taken here has inclusive right and bottom edges; float edges are truncated toward zero
    where pixels are addressed.
*/
class SxImageRgbaBytes : public SxSmartPtr
{
public:
    /** No pixels, 0 x 0, not owning, with the next id. */
    SxImageRgbaBytes();

    /** width x height transparent black pixels, owned, with the next id. Negative sizes count as 0. */
    SxImageRgbaBytes (int width, int height);

    /** Same size, an owned copy of the pixels, and the next id. */
    SxImageRgbaBytes (const SxImageRgbaBytes& other);

    SxImageRgbaBytes& operator= (const SxImageRgbaBytes&) = delete;

    /** Frees owned pixels, then deletes the raw file named by id when deleteDataFileOnDestroy is set. */
    ~SxImageRgbaBytes() override;

    /** A new buffer made by the copy constructor (one reference, owned by the caller). */
    static SxImageRgbaBytes* clone (const SxImageRgbaBytes& source);

    //==============================================================================
    /** The pixel at (x, y), or 0 when the point lies outside the buffer. */
    SxPixel getPixel (int x, int y) const noexcept;

    /** Copies the four bytes of pixel (x, y) into destination; outside the buffer the destination is left
        as it was.
    */
    void readPixel (std::uint8_t* destination, int x, int y) const noexcept;

    /** Stores the pixel without a bounds check: the caller keeps x and y inside. */
    void setPixel (SxPixel value, int x, int y) noexcept;

    /** The address of row y, without a bounds check. */
    std::uint8_t* getLinePointer (int y) const noexcept;

    /** (0, 0, width, height). */
    juce::Rectangle<float> getBounds() const noexcept;

    /** width * height * 4. */
    size_t getNumBytes() const noexcept;

    //==============================================================================
    /** Every pixel transparent black. */
    void clear() noexcept;

    /** Every pixel the value. */
    void fill (SxPixel value) noexcept;

    /** Copies the source's pixels into the top-left corner of this buffer: one block copy when both have the
        same size, otherwise only the width and height the two have in common; the rest stays as it is.
    */
    void copyPixelsFrom (const SxImageRgbaBytes& source) noexcept;

    /** true mirrors left to right, false turns the picture upside down. */
    void flip (bool horizontal) noexcept;

    /** Each mask byte v becomes the opaque grey (255, v, v, v); only the overlapping top-left part is written. */
    void copyFromAlphaByte (const SxImageAlphaByte& mask) noexcept;

    /** Clips rect in place into the buffer (an unset rect becomes the whole buffer; the caller sees the
        clipped values afterwards), then sets every pixel inside it, both ends included.
    */
    void fillRect (SxRect& rect, SxPixel value) noexcept;

    /** Copies sourceRect of source so that its top-left corner lands on (destX, destY), clipped to both
        buffers.
    */
    void copyRectFrom (const SxImageRgbaBytes& source, const SxRect& sourceRect, int destX, int destY) noexcept;

    /** The inclusive bounds (min x, min y, max x, max y) of every pixel whose alpha is above threshold;
        (width, height, 0, 0), which is inverted and so empty, when none is.
    */
    SxRect getOpaqueBounds (std::uint8_t threshold) const noexcept;

    //==============================================================================
    /** Stores the picture in a property set under keyPrefix: raw form (raw true: keyPrefix + "_width",
        "_height", "_data") or compressed form (raw false: keyPrefix + "_data" only).
        False, with the set unchanged, when the picture does not fit the form (the compressed form holds
        sides up to 32767 pixels).
    */
    bool saveToPropertySet (SxPropertySet& set, const juce::String& keyPrefix, bool raw) const override;

    /** Rebuilds a picture stored by saveToPropertySet; a new buffer owned by the caller, or null when the
        stored form is missing or holds impossible sizes.
    */
    static SxImageRgbaBytes* loadFromPropertySet (const SxPropertySet& set, const juce::String& keyPrefix, bool raw);

    /** Reads the picture stream, with or without its "IMAG" tag and length; a new buffer owned by the caller,
        or null.
    */
    static SxImageRgbaBytes* readFromStream (juce::InputStream& input);

    //==============================================================================
    /** Writes the raw file fileName (a plain name, no folders) into the application's data folder. The old
        file stays in place until the new one is complete. False when the name is not a plain file name, a
        side is above 32767, or a write fails.
    */
    bool writeToDataFile (const juce::String& fileName) const;

    /** Replaces this buffer's pixels with the raw file fileName from the application's data folder; true
        when at least one pixel byte was read. Resets the buffer first (owning, empty id, no file deletion),
        so a failed read leaves it 0 x 0 with no pixels. With deleteAfterReading the file goes after a
        successful read.
    */
    bool readFromDataFile (const juce::String& fileName, bool deleteAfterReading);

    /** Deletes the raw file fileName from the application's data folder; false when it could not be deleted
        or the name is not a plain file name.
    */
    static bool deleteDataFile (const juce::String& fileName);

    /** Where the raw file fileName lives: getAppDataFolder() joined with the name. An invalid file (File())
        for an empty name, ".", ".." or a name holding a path separator.
    */
    static juce::File getDataFile (const juce::String& fileName);

    //==============================================================================
    // Sampling, resampling and compositing: core/image/SxSampling.cpp (compositeOver: SxBlendModes.cpp).
    // All run on the calling thread. Regions have inclusive right and bottom edges; rows run from
    // trunc (top) while the row is at most bottom, columns likewise; null means the whole of this buffer.

    /** Lays source over destination with the straight-alpha over inside region (the whole destination when
        null), the source addressed at the same (x, y). The region is clipped to both buffers.
    */
    static void compositeOver (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                               const SxRect* region = nullptr) noexcept;

    /** compositeOver (*this, source, region). */
    void compositeOver (const SxImageRgbaBytes& source, const SxRect* region = nullptr) noexcept;

    /** The colour at a float position, clamped into the buffer: mode 0 nearest, 1 bilinear, 2 Catmull-Rom,
        any other the smooth cubic. Transparent black for an empty buffer.
    */
    SxPixel samplePixel (int mode, float x, float y) const noexcept;

    /** Fills destRect of this buffer from sourceRect of source: mode 0 nearest, 1, 2 and 5 bilinear,
        3 area average, 4 area average unless the destination is wider than the source (then bilinear);
        any other mode does nothing. Equal-sized rectangles are copied.
    */
    void resampleFrom (const SxImageRgbaBytes& source, const SxRect& sourceRect, const SxRect& destRect,
                       int mode) noexcept;

    /** Replaces the pixels by a resampled copy of the new size (mode 4: area average when narrower, else
        bilinear; mode 50: only reallocates, all pixels 0). The new block is owned; the old one is freed only
        when this buffer owned it; the id stays.
    */
    void resize (int newWidth, int newHeight, int mode);

    /** Replaces the buffer by one of the target's size showing the whole old picture scaled to cover it,
        centred, the overflow cut off.
    */
    void resizeToFill (const SxRect& target, int mode);

    /** Every pixel (x, y) becomes the texture sampled bilinearly at (x / scale, y / scale), wrapped. */
    void fillWithTiledImage (const SxImageRgbaBytes& texture, float scale) noexcept;

    /** Lays source over this buffer with a coverage of mask byte x source alpha / 255 (nothing below 1).
        The region is clipped to this buffer, the source and the mask.
    */
    void compositeOverWithMask (const SxImageRgbaBytes& source, const SxImageAlphaByte& mask,
                                const SxRect* region = nullptr) noexcept;

    /** Lays a solid colour over this buffer with a coverage of colour alpha x mask byte / 255. The region is
        clipped to this buffer and the mask.
    */
    void fillColorThroughMask (SxPixel colour, const SxImageAlphaByte& mask, const SxRect* region = nullptr) noexcept;

    /** Puts the whole buffer over a solid colour; an opaque colour gives an opaque picture. flag is unused. */
    void flattenOntoColor (SxPixel colour, int flag = 0) noexcept;

    /** alpha = trunc (alpha * (other alpha / 255)) inside region (clipped with clipRectToBounds into this
        buffer, then to other); colours untouched.
    */
    void multiplyAlphaBy (const SxImageRgbaBytes& other, const SxRect* region = nullptr) noexcept;

    //==============================================================================
    // Picture import and the bridge to JUCE images and the picture writers
    // (SxImageRgbaBytesImport.cpp, SxImageRgbaBytesBridge.cpp).

    /** A buffer of the decoded picture's size with an owned copy of its pixels and the next id; 0 x 0 when
        the picture holds no pixels.
    */
    explicit SxImageRgbaBytes (const PlatformPicture& picture);

    /** The same, taking over the picture's pixels without copying them (the picture is left without pixels). */
    explicit SxImageRgbaBytes (PlatformPicture&& picture);

    /** A buffer of the JUCE image's size, owned pixels and the next id, converted from the image by its
        format: RGB gets alpha 255; ARGB is divided back by alpha, min (255, c x 255 / a) in integer division
        (alpha 255 copies, alpha 0 gives 0, 0, 0, 0); a single channel v gives (255, v, v, v).
    */
    explicit SxImageRgbaBytes (const juce::Image& image);

    /** Reads the picture file at path: a new buffer owned by the caller, upright and in straight sRGB.
        NEF and CR2 files (extension in any case) are developed as camera RAW files; every other file is
        decoded by its content. Null when a non-RAW file cannot be read (missing, a folder, a read error) or
        the pixels cannot be allocated; a 0 x 0 buffer when the file is not a picture or a RAW file cannot be
        developed.
    */
    static SxImageRgbaBytes* loadFromFile (const juce::String& path);

    /** A JUCE ARGB image holding a converted copy of the pixels (ImageRGBAPixelData, trunc (c x a / 255)).
        Later changes to the buffer do not show in it. The buffer must outlive the image if it is cloned.
    */
    juce::Image createJuceImage() const;

    /** Converts the buffer's own memory in place to JUCE's premultiplied blue, green, red, alpha and returns
        a JUCE image over that memory (ImageRGBAPixelDataNoCopy). From then on the buffer's bytes are in
        JUCE's form: use the buffer only through the image and keep it alive as long as the image.
    */
    juce::Image convertToJuceImageInPlace();

    /** The same, assigning the image to image. */
    void convertToJuceImageInPlace (juce::Image& image);

    /** Writes rect of the buffer into image at the same coordinates, premultiplied with (c x a + 127) >> 8.
        rect is clipped in place into the buffer (an unset rect means the whole buffer; the caller sees the
        clipped values), and the pixels written are further limited to the image. Nothing is written unless
        the image is ARGB. With notify the image's data-changed notification is sent afterwards, written or
        not.
    */
    void copyToJuceImage (juce::Image& image, SxRect& rect, bool notify) const;

    /** The same as buffer.copyToJuceImage (image, region, notify). */
    static void copyToJuceImage (const SxImageRgbaBytes& buffer, juce::Image& image, SxRect region, bool notify);

    /** The pixels for a picture writer: with copy an owned copy, without it the buffer's own pixels (the
        buffer must then outlive the view).
    */
    SxExportBitmap createCGImage (bool copy) const;

    /** The pixels for a picture writer, always as an owned copy. */
    SxExportBitmap createBitmapImageRep() const;

    /** A JUCE image of the picture's size holding a copy of it (as createJuceImage). */
    juce::Image createNSImage() const;

    //==============================================================================
    std::uint8_t* pixels = nullptr;        // width * height * 4 bytes, or null
    int width = 0;
    int height = 0;
    bool ownsPixels = false;               // when true, pixels are freed (array delete) by this buffer
    bool deleteDataFileOnDestroy = false;  // when true and id is not empty, the destructor deletes the raw file named id
    juce::String id;                       // decimal text of a process-wide counter: "1", "2", ...

private:
    void freePixels() noexcept;
    static juce::String takeNextId();

    JUCE_LEAK_DETECTOR (SxImageRgbaBytes)
};

//==============================================================================
// Row and column helpers of the filters. Sizes come from the buffer; the caller provides enough room.

/** Copies width * 4 bytes into row y. */
void setImageRow (SxImageRgbaBytes& image, const std::uint8_t* source, int y) noexcept;

/** Copies row y out (width * 4 bytes). */
void getImageRow (const SxImageRgbaBytes& image, std::uint8_t* destination, int y) noexcept;

/** height values of column x, each from getPixel (0 outside). */
void getImageColumn (const SxImageRgbaBytes& image, std::uint32_t* destination, int x) noexcept;

/** Writes height values into column x through setPixel. */
void setImageColumn (SxImageRgbaBytes& image, const std::uint32_t* source, int x) noexcept;

/** Clamps rect into bounds edge by edge; an unset rect (the empty sentinel or all zero) becomes a copy of
    the bounds. A rect lying wholly outside collapses onto the nearest edge and never comes out inverted.
*/
void clipRectToBounds (SxRect& rect, const SxRect& bounds) noexcept;
