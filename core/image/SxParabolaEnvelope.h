#pragma once

#include <vector>

// The lower envelope of integer parabolas (X - centre)^2 + offset, the step that makes exact Euclidean
// distances cost O(n) per row (mask growth, distance transforms). Thread: any, one thread per object.

/** Parabolas are added with strictly increasing centres, then evaluated at X that never decreases. Every
    quantity is an integer and the breakpoints are kept as exact fractions, so the value at each X is the
    exact minimum over all parabolas added.
*/
class SxParabolaEnvelope
{
public:
    /** Makes room for capacity parabolas; call before add, and again when more may come. */
    void reserve (int capacity)
    {
        centres.resize ((size_t) capacity);
        offsets.resize ((size_t) capacity);
        startNum.resize ((size_t) capacity + 1);
        startDen.resize ((size_t) capacity + 1);
    }

    void clear() noexcept  { count = 0; cursor = 0; }

    bool isEmpty() const noexcept  { return count == 0; }

    /** Adds a parabola whose centre lies right of every one added since clear. */
    void add (long long centre, long long offset) noexcept
    {
        if (count == 0)
        {
            centres[0] = centre;
            offsets[0] = offset;
            count = 1;
            return;
        }

        long long num = 0, den = 1;

        for (;;)
        {
            const long long p = centres[(size_t) count - 1];
            num = (offset + centre * centre) - (offsets[(size_t) count - 1] + p * p);
            den = 2 * (centre - p);

            // The new parabola hides the last one when they cross before the last one's start.
            if (count > 1 && (Wide) num * startDen[(size_t) count - 1] <= (Wide) startNum[(size_t) count - 1] * den)
                --count;
            else
                break;
        }

        centres[(size_t) count] = centre;
        offsets[(size_t) count] = offset;
        startNum[(size_t) count] = num;
        startDen[(size_t) count] = den;
        ++count;
    }

    /** The envelope at X; calls must come with X not decreasing. Only for a non-empty envelope. */
    long long evaluate (long long x) noexcept
    {
        while (cursor + 1 < count && (Wide) startNum[(size_t) cursor + 1] < (Wide) x * startDen[(size_t) cursor + 1])
            ++cursor;

        const long long d = x - centres[(size_t) cursor];
        return d * d + offsets[(size_t) cursor];
    }

private:
    // Products of a breakpoint's numerator (squares of positions) and a denominator (twice a centre
    // distance) can pass 64 bits on very wide masks.
    using Wide = __int128;

    std::vector<long long> centres, offsets, startNum, startDen;
    int count = 0;
    int cursor = 0;
};
