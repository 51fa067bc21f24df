#include "core/platform/FormatEncoders.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "core/image/SxParallelRows.h"
#include "core/platform/JpegLibrarySupport.h"

namespace
{
    constexpr std::size_t outputBufferSize = 16384;

    // The compressed bytes go through a fixed buffer into the output stream; a stream that refuses them
    // ends the compression through the error handler.
    struct StreamDestination
    {
        jpeg_destination_mgr pub;
        juce::OutputStream* out;
        JOCTET buffer[outputBufferSize];
    };

    void initDestination (j_compress_ptr cinfo)
    {
        auto* dest = reinterpret_cast<StreamDestination*> (cinfo->dest);
        dest->pub.next_output_byte = dest->buffer;
        dest->pub.free_in_buffer = outputBufferSize;
    }

    boolean emptyOutputBuffer (j_compress_ptr cinfo)
    {
        auto* dest = reinterpret_cast<StreamDestination*> (cinfo->dest);

        if (! dest->out->write (dest->buffer, outputBufferSize))
            jumpOnJpegError (reinterpret_cast<j_common_ptr> (cinfo));

        initDestination (cinfo);
        return TRUE;
    }

    void termDestination (j_compress_ptr cinfo)
    {
        auto* dest = reinterpret_cast<StreamDestination*> (cinfo->dest);
        const auto used = outputBufferSize - dest->pub.free_in_buffer;

        if (used > 0 && ! dest->out->write (dest->buffer, used))
            jumpOnJpegError (reinterpret_cast<j_common_ptr> (cinfo));
    }

    bool isWritableMarker (const JpegMarker& marker) noexcept
    {
        const bool knownCode = (marker.code >= JPEG_APP0 && marker.code <= JPEG_APP0 + 15) || marker.code == JPEG_COM;
        return knownCode && marker.payload.getSize() <= 65533;
    }

    J_COLOR_SPACE getInputColourSpace (EncoderSampleOrder order) noexcept
    {
        switch (order)
        {
            case EncoderSampleOrder::rgb:   return JCS_RGB;
            case EncoderSampleOrder::rgba:  return JCS_EXT_RGBA;
            case EncoderSampleOrder::argb:  return JCS_EXT_ARGB;
        }
        return JCS_RGB;
    }

    struct JpegEncodeJob
    {
        const EncoderRows* rows = nullptr;
        const JpegSettings* settings = nullptr;
        StreamDestination* destination = nullptr;
        std::uint8_t* scratch = nullptr;
        int firstRow = 0, rowCount = 0;
        bool headerMarkers = true;      // the JFIF header and the settings' markers
        bool optimiseTables = true;     // Huffman tables fitted to this picture (a second pass)
        bool written = false;
    };

    // This frame holds only C objects: the error handler's longjmp crosses libjpeg's frames and this one,
    // never a C++ frame with something to destroy. (getRow is called here but never jumps.)
    void runJpegEncode (JpegEncodeJob& job)
    {
        jpeg_compress_struct cinfo;
        JpegErrorManager errors;

        cinfo.err = makeQuietJumpingErrors (errors);

        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_compress (&cinfo);
            job.written = false;
            return;
        }

        jpeg_create_compress (&cinfo);

        job.destination->pub.init_destination = initDestination;
        job.destination->pub.empty_output_buffer = emptyOutputBuffer;
        job.destination->pub.term_destination = termDestination;
        cinfo.dest = &job.destination->pub;

        const EncoderRows& rows = *job.rows;
        const JpegSettings& settings = *job.settings;

        cinfo.image_width = (JDIMENSION) rows.width;
        cinfo.image_height = (JDIMENSION) job.rowCount;
        cinfo.input_components = getEncoderChannels (rows.order);
        cinfo.in_color_space = getInputColourSpace (rows.order);

        jpeg_set_defaults (&cinfo);

        // After the defaults, which would otherwise reset them.
        cinfo.write_JFIF_header = job.headerMarkers ? TRUE : FALSE;
        cinfo.density_unit = 1;
        cinfo.X_density = (UINT16) settings.densityX;
        cinfo.Y_density = (UINT16) settings.densityY;
        cinfo.optimize_coding = job.optimiseTables ? TRUE : FALSE;

        jpeg_set_quality (&cinfo, settings.quality < 1 ? 1 : (settings.quality > 100 ? 100 : settings.quality), TRUE);

        if (settings.fullChroma)
        {
            cinfo.comp_info[0].h_samp_factor = 1;
            cinfo.comp_info[0].v_samp_factor = 1;
        }

        jpeg_start_compress (&cinfo, TRUE);

        if (job.headerMarkers)
        {
            for (const auto& marker : settings.markers)
            {
                if (! isWritableMarker (marker))
                    jumpOnJpegError (reinterpret_cast<j_common_ptr> (&cinfo));

                jpeg_write_marker (&cinfo, marker.code, static_cast<const JOCTET*> (marker.payload.getData()),
                                   (unsigned int) marker.payload.getSize());
            }
        }

        while (cinfo.next_scanline < cinfo.image_height)
        {
            auto* row = const_cast<JSAMPLE*> (rows.getRow (job.firstRow + (int) cinfo.next_scanline, job.scratch));
            jpeg_write_scanlines (&cinfo, &row, 1);
        }

        jpeg_finish_compress (&cinfo);
        jpeg_destroy_compress (&cinfo);
        job.written = true;
    }

    bool encodeRows (const EncoderRows& rows, const JpegSettings& settings, int firstRow, int rowCount,
                     bool headerMarkers, bool optimiseTables, juce::OutputStream& out)
    {
        std::vector<std::uint8_t> scratch ((std::size_t) rows.width * 4);
        auto destination = std::make_unique<StreamDestination>();
        destination->out = &out;

        JpegEncodeJob job;
        job.rows = &rows;
        job.settings = &settings;
        job.destination = destination.get();
        job.scratch = scratch.data();
        job.firstRow = firstRow;
        job.rowCount = rowCount;
        job.headerMarkers = headerMarkers;
        job.optimiseTables = optimiseTables;

        runJpegEncode (job);
        return job.written;
    }

    //==============================================================================
    // Strips: each is coded as a JPEG of its own (the standard Huffman tables, so every strip codes alike),
    // and the file is the first strip's headers, with the full height and a restart interval of one strip,
    // then every strip's entropy-coded data with a restart marker between each two. A restart resets the
    // DC predictions and pads the bits to a byte, which is exactly how a JPEG of its own starts and ends, so
    // the joined file decodes to the pixels of a one-pass coding.

    constexpr long long minPixelsForStrips = 1LL << 21;
    constexpr int targetStripCount = 32;
    constexpr int minStripBlockRows = 4;

    struct StripPlan
    {
        int rowsPerStrip = 0;
        int count = 0;
        int restartInterval = 0;   // in blocks (MCUs)
    };

    StripPlan planStrips (const EncoderRows& rows, const JpegSettings& settings) noexcept
    {
        StripPlan plan;

        if (! rows.rowsFromAnyThread || (long long) rows.width * rows.height < minPixelsForStrips)
            return plan;

        const int blockSize = settings.fullChroma ? 8 : 16;
        const int blocksPerRow = (rows.width + blockSize - 1) / blockSize;
        const int blockRows = (rows.height + blockSize - 1) / blockSize;
        const int maxBlockRowsPerStrip = 65535 / blocksPerRow;   // a restart interval is 16 bits

        int stripBlockRows = std::max (minStripBlockRows, (blockRows + targetStripCount - 1) / targetStripCount);
        stripBlockRows = std::min (stripBlockRows, maxBlockRowsPerStrip);

        if (stripBlockRows < 1 || stripBlockRows >= blockRows)
            return plan;

        plan.rowsPerStrip = stripBlockRows * blockSize;
        plan.count = (rows.height + plan.rowsPerStrip - 1) / plan.rowsPerStrip;
        plan.restartInterval = stripBlockRows * blocksPerRow;
        return plan;
    }

    int readBigEndian16 (const std::uint8_t* p) noexcept     { return (p[0] << 8) | p[1]; }

    /** Where a strip's parts lie: its frame header (SOF), its scan header (SOS) and its entropy-coded data,
        which runs from the end of the scan header to the end-of-image marker. False when the bytes are not
        a baseline JPEG of that shape.
    */
    struct StripLayout
    {
        std::size_t frameHeader = 0, scanHeader = 0, dataStart = 0, dataEnd = 0;
    };

    bool findStripLayout (const juce::MemoryBlock& strip, StripLayout& layout) noexcept
    {
        const auto* bytes = static_cast<const std::uint8_t*> (strip.getData());
        const std::size_t size = strip.getSize();

        if (size < 4 || bytes[0] != 0xff || bytes[1] != 0xd8 || bytes[size - 2] != 0xff || bytes[size - 1] != 0xd9)
            return false;

        bool haveFrame = false;

        for (std::size_t pos = 2; pos + 4 <= size;)
        {
            if (bytes[pos] != 0xff)
                return false;

            const int marker = bytes[pos + 1];
            const std::size_t length = (std::size_t) readBigEndian16 (bytes + pos + 2);

            if (length < 2 || pos + 2 + length > size - 2)
                return false;

            if (marker == 0xc0)
            {
                layout.frameHeader = pos;
                haveFrame = true;
            }
            else if (marker == 0xda)
            {
                layout.scanHeader = pos;
                layout.dataStart = pos + 2 + length;
                layout.dataEnd = size - 2;
                return haveFrame;
            }

            pos += 2 + length;
        }

        return false;
    }

    bool encodeInStrips (const EncoderRows& rows, const JpegSettings& settings, const StripPlan& plan,
                         juce::OutputStream& out)
    {
        std::vector<juce::MemoryBlock> strips ((std::size_t) plan.count);
        std::vector<char> coded ((std::size_t) plan.count, 0);

        forEachRowBand (0, plan.count, rows.width * plan.rowsPerStrip, [&] (int first, int end)
        {
            for (int i = first; i < end; ++i)
            {
                const int firstRow = i * plan.rowsPerStrip;
                const int rowCount = std::min (plan.rowsPerStrip, rows.height - firstRow);
                juce::MemoryOutputStream stripOut (strips[(std::size_t) i], false);
                coded[(std::size_t) i] = encodeRows (rows, settings, firstRow, rowCount, i == 0, false, stripOut) ? 1 : 0;
            }
        }, 1);

        std::vector<StripLayout> layouts ((std::size_t) plan.count);

        for (int i = 0; i < plan.count; ++i)
        {
            if (! coded[(std::size_t) i] || ! findStripLayout (strips[(std::size_t) i], layouts[(std::size_t) i]))
                return false;
        }

        // The first strip's headers, its frame made as tall as the picture, and a restart interval before
        // its scan header.
        const auto& first = strips.front();
        const auto& firstLayout = layouts.front();
        juce::MemoryBlock headers (first.getData(), firstLayout.dataStart);
        auto* headerBytes = static_cast<std::uint8_t*> (headers.getData());
        headerBytes[firstLayout.frameHeader + 5] = (std::uint8_t) (rows.height >> 8);
        headerBytes[firstLayout.frameHeader + 6] = (std::uint8_t) (rows.height & 0xff);

        const std::uint8_t restartIntervalSegment[] = { 0xff, 0xdd, 0x00, 0x04,
                                                        (std::uint8_t) (plan.restartInterval >> 8),
                                                        (std::uint8_t) (plan.restartInterval & 0xff) };

        if (! out.write (headerBytes, firstLayout.scanHeader)
            || ! out.write (restartIntervalSegment, sizeof (restartIntervalSegment))
            || ! out.write (headerBytes + firstLayout.scanHeader, firstLayout.dataStart - firstLayout.scanHeader))
            return false;

        for (int i = 0; i < plan.count; ++i)
        {
            const auto& layout = layouts[(std::size_t) i];
            const auto* data = static_cast<const std::uint8_t*> (strips[(std::size_t) i].getData());

            if (! out.write (data + layout.dataStart, layout.dataEnd - layout.dataStart))
                return false;

            const std::uint8_t marker[] = { 0xff, (std::uint8_t) (i + 1 < plan.count ? 0xd0 + (i % 8) : 0xd9) };

            if (! out.write (marker, sizeof (marker)))
                return false;
        }

        return true;
    }
}

int getJpegLibraryQuality (float quality) noexcept
{
    const float q = quality < 0.0f || ! std::isfinite (quality) ? 0.85f : quality;
    return juce::jlimit (1, 100, (int) std::lround (q * 100.0f));
}

bool encodeJpeg (const EncoderRows& rows, const JpegSettings& settings, juce::OutputStream& out)
{
    if (! rows.isValid() || rows.width > JPEG_MAX_DIMENSION || rows.height > JPEG_MAX_DIMENSION)
        return false;

    for (const auto& marker : settings.markers)
        if (! isWritableMarker (marker))
            return false;

    const auto plan = planStrips (rows, settings);

    if (plan.count > 1)
        return encodeInStrips (rows, settings, plan, out);

    return encodeRows (rows, settings, 0, rows.height, true, true, out);
}
