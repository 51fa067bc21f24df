#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

// A growing block that encoders write into and seek back in to patch lengths and offsets (libtiff,
// openjpeg). Nothing here throws: a failed allocation is a failed write, because these calls run inside C
// libraries' frames. One encoder at a time.

struct SeekableMemoryOutput
{
    juce::MemoryBlock bytes;    // capacity; the first size bytes are the output
    std::uint64_t size = 0;
    std::uint64_t position = 0;

    bool write (const void* data, std::uint64_t count) noexcept
    {
        if (count == 0)
            return true;

        const auto end = position + count;
        if (end < position || (end > bytes.getSize() && ! reserve (end)))
            return false;

        std::memcpy (static_cast<char*> (bytes.getData()) + position, data, (std::size_t) count);
        position = end;
        size = std::max (size, end);
        return true;
    }

    /** Moves to target; seeking past the end leaves a gap of zeros, as a file would. */
    bool seek (std::uint64_t target) noexcept
    {
        if (target > size)
        {
            if (target > bytes.getSize() && ! reserve (target))
                return false;

            std::memset (static_cast<char*> (bytes.getData()) + size, 0, (std::size_t) (target - size));
            size = target;
        }

        position = target;
        return true;
    }

    /** Up to count bytes from the position; the number read. */
    std::uint64_t read (void* out, std::uint64_t count) noexcept
    {
        const auto n = position < size ? std::min (count, size - position) : 0;
        if (n > 0)
            std::memcpy (out, static_cast<const char*> (bytes.getData()) + position, (std::size_t) n);
        position += n;
        return n;
    }

private:
    // Grows by half again at least, so that a big picture is not copied once for every strip.
    bool reserve (std::uint64_t needed) noexcept
    {
        try
        {
            const auto capacity = std::max<std::uint64_t> (needed, bytes.getSize() + bytes.getSize() / 2);
            bytes.setSize ((std::size_t) capacity, false);
            return true;
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }
};
