#pragma once

#include <cstdint>

//==============================================================================
/**
    The layout of the content archive, shared by the reader (core/archive) and the builder
    (resources/archive-builder), so both sides always agree on it. Any thread.

    Archive file, all integers little-endian:
        0                 int64  index offset (its low 32 bits are read, as a signed number)
        8 ...             the items' bytes, each at the absolute location the index gives
        index offset      int64  index length (low 32 bits, signed)
        index offset + 8  the index: an SxPropertySet in its plain or "CPRP" stream form

    The index holds "binaryFileVersion" and one value per category: the XML form of a set with "Count" and,
    for each item k, "Name" k, "Location" k and "Size" k; or, for option categories, plain text.

    Packed picture item, little-endian:
        0   "QLPK"    4   int32 version (1)    8   uint32 width     12  uint32 height
        16  uint32 colour data size c          20  uint32 alpha data size n
        24  c bytes: a picture file of the straight colour, width x height
        24 + c  n bytes: zlib stream of the alpha plane, each row stored as the byte-wise difference
                (modulo 256) from the row above
*/
struct ContentArchiveFormat
{
    /** Key of the index value that says whether item bytes are scrambled (above 0) or not. */
    static constexpr const char* versionKey = "binaryFileVersion";

    /** Item bytes of an archive whose version is above 0 are stored exclusive-or'ed with this byte. */
    static constexpr std::uint8_t scrambleByte = 0xa7;

    /** The option category of category C is named C followed by this. */
    static constexpr const char* optionCategorySuffix = "_optionData";

    static constexpr const char* countKey     = "Count";
    static constexpr const char* nameKey      = "Name";
    static constexpr const char* locationKey  = "Location";
    static constexpr const char* sizeKey      = "Size";

    /** Locations and sizes are read as signed 32-bit numbers, so no archive may be larger. */
    static constexpr std::int64_t maximumArchiveSize = 0x7fffffff;

    static constexpr int headerSize = 8;

    // Packed pictures.
    static constexpr char packedImageTag[4] = { 'Q', 'L', 'P', 'K' };
    static constexpr int packedImageVersion = 1;
    static constexpr int packedImageHeaderSize = 24;
    static constexpr std::uint32_t packedImageMaximumSide = 32768;
};
