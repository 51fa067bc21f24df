#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

// Splits the rows of a pixel operation into bands and runs them on all cores. Runs on the calling thread
// plus short-lived helpers that are joined before it returns.
//
// Use it only where every row is computed on its own, so that the bytes written do not depend on how the
// rows were split: the result is then the same on one core or many.

/** For tests: while alive, forEachRowBand calls made on this thread split their rows into exactly this many
    bands (fewer only when there are fewer rows), whatever the cores and the job's size, so that a result
    can be compared between one band and many.
*/
class ScopedRowBandCount
{
public:
    explicit ScopedRowBandCount (int bands) noexcept : previous (current())  { current() = bands; }
    ~ScopedRowBandCount()                                                   { current() = previous; }

    ScopedRowBandCount (const ScopedRowBandCount&) = delete;
    ScopedRowBandCount& operator= (const ScopedRowBandCount&) = delete;

    /** The count in force on this thread; 0 when none is. */
    static int& current() noexcept
    {
        static thread_local int bands = 0;
        return bands;
    }

private:
    int previous;
};

/** Calls work (bandFirstRow, bandEndRow) for bands that together cover the rows first .. end - 1 exactly
    once. Small jobs (fewer than minPixelsToSplit pixels, or one core) run in one band on the calling thread.
    work must be safe to call from several threads at once on different rows.
*/
template <typename Work>
void forEachRowBand (int first, int end, int rowWidth, Work&& work, long long minPixelsToSplit = 1 << 16)
{
    if (end <= first)
        return;

    const int rows = end - first;
    const long long pixels = (long long) rows * (long long) std::max (rowWidth, 1);
    const int cores = (int) std::max (1u, std::thread::hardware_concurrency());
    const int forced = ScopedRowBandCount::current();
    const int bands = forced > 0 ? std::min (forced, rows)
                                 : (int) std::min<long long> ({ (long long) cores, (long long) rows,
                                                                std::max (1LL, pixels / std::max (1LL, minPixelsToSplit)) });

    if (bands <= 1)
    {
        work (first, end);
        return;
    }

    std::vector<std::thread> helpers;
    helpers.reserve ((size_t) bands - 1);

    for (int band = 1; band < bands; ++band)
    {
        const int bandFirst = first + (int) ((long long) rows * band / bands);
        const int bandEnd = first + (int) ((long long) rows * (band + 1) / bands);
        try
        {
            helpers.emplace_back ([&work, bandFirst, bandEnd] { work (bandFirst, bandEnd); });
        }
        catch (const std::system_error&)
        {
            work (bandFirst, bandEnd);   // no thread to be had: this band runs here instead
        }
    }

    work (first, first + (int) ((long long) rows / bands));

    for (auto& helper : helpers)
        helper.join();
}

/** Calls work (offset, length) for pieces that together cover the bytes 0 .. bytes - 1 of a flat block
    exactly once, spread over the cores like rows (so a large buffer is written, and its pages first touched,
    on all of them). For block copies and fills, whose bytes cannot depend on the split.
*/
template <typename Work>
void forEachByteBlock (size_t bytes, Work&& work)
{
    constexpr size_t piece = (size_t) 1 << 16;
    const size_t pieces = (bytes + piece - 1) / piece;

    if (pieces <= 1 || pieces > (size_t) INT_MAX)
    {
        if (bytes > 0)
            work ((size_t) 0, bytes);
        return;
    }

    forEachRowBand (0, (int) pieces, (int) (piece / 4), [&work, bytes] (int first, int end)
    {
        const size_t begin = (size_t) first * piece;
        const size_t stop = std::min (bytes, (size_t) end * piece);
        work (begin, stop - begin);
    });
}

/** memset of a block, in bands. */
inline void fillBytesInBands (void* block, int value, size_t bytes)
{
    auto* start = static_cast<unsigned char*> (block);
    forEachByteBlock (bytes, [start, value] (size_t offset, size_t length) { std::memset (start + offset, value, length); });
}

/** memcpy between blocks that do not overlap, in bands. */
inline void copyBytesInBands (void* destination, const void* source, size_t bytes)
{
    auto* to = static_cast<unsigned char*> (destination);
    const auto* from = static_cast<const unsigned char*> (source);
    forEachByteBlock (bytes, [to, from] (size_t offset, size_t length) { std::memcpy (to + offset, from + offset, length); });
}
