#include "core/image/JucePixelConversion.h"

#include <array>

namespace
{
    // 256 x 256 results of a formula, indexed [alpha][colour]: the truncating float multiply and the integer
    // division cost more per pixel than a lookup in a table that stays in cache.
    using FormulaTable = std::array<std::uint8_t, 256 * 256>;

    template <typename Formula>
    FormulaTable makeTable (Formula formula)
    {
        FormulaTable table {};
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c)
                table[(std::size_t) (a * 256 + c)] = formula (c, a);
        return table;
    }

    const FormulaTable& getTruncatedTable()
    {
        static const FormulaTable table = makeTable (premultiplyTruncated);
        return table;
    }

    const FormulaTable& getUnpremultiplyTable()
    {
        static const FormulaTable table = makeTable (unpremultiplyTruncated);
        return table;
    }
}

void convertStraightToJuceTruncated (const std::uint8_t* source, std::uint8_t* destination, std::size_t count) noexcept
{
    const std::uint8_t* const table = getTruncatedTable().data();

    for (std::size_t i = 0; i < count; ++i, source += 4, destination += 4)
    {
        const std::uint8_t a = source[0], r = source[1], g = source[2], b = source[3];
        const std::uint8_t* row = table + a * 256;
        destination[0] = row[b];
        destination[1] = row[g];
        destination[2] = row[r];
        destination[3] = a;
    }
}

void convertStraightToJuceRounded (const std::uint8_t* source, std::uint8_t* destination, std::size_t count) noexcept
{
    for (std::size_t i = 0; i < count; ++i, source += 4, destination += 4)
    {
        const unsigned a = source[0], r = source[1], g = source[2], b = source[3];
        // For alpha 0 every product is 0 and (0 + 127) >> 8 is 0: the zero case needs no branch.
        destination[0] = (std::uint8_t) ((b * a + 127) >> 8);
        destination[1] = (std::uint8_t) ((g * a + 127) >> 8);
        destination[2] = (std::uint8_t) ((r * a + 127) >> 8);
        destination[3] = (std::uint8_t) a;
    }
}

void convertJuceToStraight (const std::uint8_t* source, std::uint8_t* destination, std::size_t count) noexcept
{
    const std::uint8_t* const table = getUnpremultiplyTable().data();

    for (std::size_t i = 0; i < count; ++i, source += 4, destination += 4)
    {
        const std::uint8_t b = source[0], g = source[1], r = source[2], a = source[3];
        const std::uint8_t* row = table + a * 256;
        destination[0] = a;
        destination[1] = row[r];
        destination[2] = row[g];
        destination[3] = row[b];
    }
}
