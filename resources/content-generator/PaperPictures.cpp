// Papers: card stocks, linens, felts and printed tiles, each with a paper grain under it, and two full
// sheets. Tiles are seamless: noise repeats with the tile, every printed mark wraps around the edges, and
// every stripe, weave and dot period divides the tile's side.

#include "resources/content-generator/ContentTable.h"
#include "resources/content-generator/GeneratorRaster.h"
#include "resources/content-generator/ShapeArt.h"

#include <cmath>

namespace
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    // Eases from 0 at edge0 to 1 at edge1 and stays flat outside them. For edges 0 and 1.5, x =
    // 0.5 gives t = 1/3 and a result of 7/27, about 0.26. The edges must differ, since their
    // distance is the divisor.
    float smoothStep (float edge0, float edge1, float x) noexcept
    {
        const float t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
        return t * t * (3.0f - 2.0f * t);
    }

    /** Short curved fibres, lighter or darker than the paper, wrapped around the tile. */
    void addFibres (ColourField& field, std::uint32_t seed, int count, float length, juce::Colour colour, float strength)
    {
        // Fibres gather in a plane of their own and are blended in one go, so the colour and
        // strength apply to the whole layer, not to separate dabs.
        FloatPlane fibres (field.width, field.height);

        for (int i = 0; i < count; ++i)
        {
            // The last argument numbers the property, so one fibre draws independent values for
            // place, angle, bend, length and weight. Reusing a number would tie two of them
            // together.
            const float x = hashUnit (seed, (std::uint32_t) i, 1) * (float) field.width;
            const float y = hashUnit (seed, (std::uint32_t) i, 2) * (float) field.height;
            const float angle = hashUnit (seed, (std::uint32_t) i, 3) * twoPi;
            const float bend = (hashUnit (seed, (std::uint32_t) i, 4) - 0.5f) * 0.08f;
            // Lengths run from 0.4 to 1.4 times the one asked for: 7 gives about 3 to 10 pixels.
            const float fibreLength = length * (0.4f + hashUnit (seed, (std::uint32_t) i, 5));
            const float weight = 0.4f + 0.6f * hashUnit (seed, (std::uint32_t) i, 6);
            float px = x, py = y, a = angle;

            // Walks the fibre in steps of one pixel, turning by the same small angle at each step,
            // so it forms an arc. The position is allowed to leave the tile; it is not brought
            // back here, so addDab has to do the wrapping.
            for (float s = 0.0f; s < fibreLength; s += 1.0f)
            {
                addDab (fibres, px, py, 0.6f, weight, true);
                px += std::cos (a);
                py += std::sin (a);
                a += bend;
            }
        }

        field.blendThrough (fibres, colour, strength);
    }

    /** The grain every paper has: a soft mottle, a fine tooth and a few fibres. */
    void addPaperGrain (ColourField& field, std::uint32_t seed, float mottle, float tooth)
    {
        field.modulate (makeNoisePlane (field.width, field.height, 4, 5, 0.55f, seed), mottle);
        field.modulate (makeNoisePlane (field.width, field.height, 128, 3, 0.6f, seed + 17), tooth);
    }

    /** A linen weave: threads along rows and columns, each of its own weight, with slubs along them. */
    GeneratedPicture drawLinen (int width, int height, juce::Colour base, std::uint32_t seed)
    {
        ColourField field (width, height, base);
        constexpr int threadPeriod = 4;     // pixels per thread; divides the tile
        // One entry per pixel line, but the hash takes the thread's index, so the four lines of a
        // thread share one weight. The numbers 11 and 12 keep row and column threads with the same
        // index from matching.
        std::vector<float> rowWeight ((size_t) height), columnWeight ((size_t) width);

        for (int y = 0; y < height; ++y)
            rowWeight[(size_t) y] = hashUnit (seed, (std::uint32_t) (y / threadPeriod), 11);

        for (int x = 0; x < width; ++x)
            columnWeight[(size_t) x] = hashUnit (seed, (std::uint32_t) (x / threadPeriod), 12);

        for (int row = 0; row < height; ++row)
        {
            // Shifted by a pixel, so the tile's edge falls inside a thread rather than between two: the seam
            // then looks like any other step across the weave.
            const int y = (row + 1) % height;
            const float v = (float) y / (float) height;
            // Samples the sine at the pixel centres: positions 0 and 1 in a thread give 0.85,
            // positions 2 and 3 give 0.15. With the shift above, the tile's last row has y = 0 and
            // its first has y = 1, both of them bright.
            const float across = 0.5f + 0.5f * std::sin (twoPi * ((float) (y % threadPeriod) + 0.5f) / (float) threadPeriod);

            for (int column = 0; column < width; ++column)
            {
                const int x = (column + 1) % width;
                const float u = (float) x / (float) width;
                const float along = 0.5f + 0.5f * std::sin (twoPi * ((float) (x % threadPeriod) + 0.5f) / (float) threadPeriod);
                // Slubs: thicker stretches along a thread, from noise stretched along it.
                const float rowSlub = periodicNoise (u, (float) (y / threadPeriod) / (float) (height / threadPeriod),
                                                     8, seed + (std::uint32_t) (y / threadPeriod));
                const float columnSlub = periodicNoise ((float) (x / threadPeriod) / (float) (width / threadPeriod), v, 8,
                                                        seed + 5000u + (std::uint32_t) (x / threadPeriod));
                // A chequerboard of 4 by 4 pixel crossings: even squares give the row thread 65%
                // of the weight, odd ones the column thread.
                const bool warpOnTop = ((x / threadPeriod) + (y / threadPeriod)) % 2 == 0;
                const float rowThread = (rowWeight[(size_t) y] * 0.6f + rowSlub * 0.4f) * across;
                const float columnThread = (columnWeight[(size_t) x] * 0.6f + columnSlub * 0.4f) * along;
                const float thread = warpOnTop ? 0.65f * rowThread + 0.35f * columnThread : 0.35f * rowThread + 0.65f * columnThread;
                // With weights and noise between 0 and 1, thread stays below 0.86, so the factor
                // runs from 0.9 to about 1.07 and the base colour is only gently shaded.
                const float f = 0.9f + 0.2f * thread;
                // The pattern is computed at the shifted x and y but stored at the unshifted
                // column and row. Both axes wrap by modulo, so the shift moves the pattern without
                // losing any of it.
                auto* p = field.pixel (column, row);
                p[0] *= f;
                p[1] *= f;
                p[2] *= f;
            }
        }

        addPaperGrain (field, seed + 1, 0.05f, 0.03f);
        return toPicture (field);
    }

    /** Felt: a dense matte nap of tiny fibres. */
    GeneratedPicture drawFelt (int width, int height, juce::Colour base, std::uint32_t seed)
    {
        ColourField field (width, height, base);
        field.modulate (makeNoisePlane (width, height, 8, 4, 0.5f, seed), 0.18f);
        field.modulate (makeNoisePlane (width, height, 256, 2, 0.7f, seed + 3), 0.22f);
        addFibres (field, seed + 7, 9000, 7.0f, base.brighter (0.5f), 0.18f);
        addFibres (field, seed + 8, 9000, 7.0f, base.darker (0.6f), 0.2f);
        return toPicture (field);
    }

    /** Draws a printed pattern with JUCE onto the paper colour, then puts the grain under it. */
    template <typename Print>
    GeneratedPicture drawPrinted (int width, int height, juce::Colour paper, std::uint32_t seed, Print&& print)
    {
        // The image is not cleared on creation because fillAll covers it with the paper colour
        // before print runs.
        juce::Image image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            g.fillAll (paper);
            print (g);
        }

        auto field = colourFieldFromImage (image);
        addPaperGrain (field, seed, 0.06f, 0.05f);
        // Fibres a shade lighter than the paper: white ones read as scratches on a dark print.
        addFibres (field, seed + 2, 600, 14.0f, paper.brighter (0.4f), 0.12f);
        return toPicture (field);
    }

    /** Places marks on a jittered grid of cells x cells over the tile, each drawn at every wrap offset. */
    template <typename Mark>
    void scatterWrapped (juce::Graphics& g, int width, int height, int cells, std::uint32_t seed, float size, Mark&& mark)
    {
        for (int cy = 0; cy < cells; ++cy)
            for (int cx = 0; cx < cells; ++cx)
            {
                const auto i = (std::uint32_t) (cy * cells + cx);
                // Keeps the centre within 15% to 85% of its cell, so side-by-side centres stay at
                // least 0.3 cells apart while the grid is hidden. Hash numbers 1 and 2 are spent
                // here; callbacks sharing the seed start at 3.
                const float x = ((float) cx + 0.15f + 0.7f * hashUnit (seed, i, 1)) * (float) width / (float) cells;
                const float y = ((float) cy + 0.15f + 0.7f * hashUnit (seed, i, 2)) * (float) height / (float) cells;
                // Wrapping goes by this box, so it must enclose the whole mark, or a part crossing
                // an edge may miss its copy. A size of 34 gives a box reaching 42.5 pixels from
                // the centre, enough for flakes of radius 36 and their stroke.
                const auto bounds = juce::Rectangle<float> (size * 2.5f, size * 2.5f).withCentre ({ x, y });

                forEachWrapOffset (bounds, width, height, [&] (juce::Point<float> offset)
                {
                    mark (g, juce::Point<float> (x, y) + offset, i);
                });
            }
    }

    // Builds one arm pointing up from the origin, with two pairs of side twigs, and repeats it six
    // times around. The flake stays centred on the origin, so callers can rotate it before moving
    // it into place.
    juce::Path printedSnowflake (float radius)
    {
        juce::Path arm;
        arm.startNewSubPath (0.0f, 0.0f);
        arm.lineTo (0.0f, -radius);

        // Twigs start at 45% and 70% of the arm and end 18% further out, at 63% and 88%, so they
        // stay inside the radius that callers allow for.
        for (float t : { 0.45f, 0.7f })
        {
            arm.startNewSubPath (0.0f, -radius * t);
            arm.lineTo (radius * 0.22f, -radius * (t + 0.18f));
            arm.startNewSubPath (0.0f, -radius * t);
            arm.lineTo (-radius * 0.22f, -radius * (t + 0.18f));
        }

        // The arm is bare lines with no area, so it is turned into a stroked outline first; the
        // result can then be filled as a shape.
        return sixFold (stroked (arm, radius * 0.11f), {});
    }
}

//==============================================================================
GeneratedPicture drawCreamCardStock (int width, int height)
{
    // The seed comes from the text alone, so the sheet comes out the same on each run. Editing the
    // text changes the grain and the fibres. The offsets added below keep the layers from
    // repeating one another.
    const auto seed = seedOf ("cream card stock");
    ColourField field (width, height, juce::Colour (246, 239, 223));
    addPaperGrain (field, seed, 0.05f, 0.035f);
    addFibres (field, seed + 1, 900, 16.0f, juce::Colour (214, 196, 164), 0.22f);
    addFibres (field, seed + 2, 500, 12.0f, juce::Colours::white, 0.35f);
    return toPicture (field);
}

GeneratedPicture drawKraftPaper (int width, int height)
{
    const auto seed = seedOf ("kraft paper");
    ColourField field (width, height, juce::Colour (186, 146, 100));
    addPaperGrain (field, seed, 0.14f, 0.07f);
    addFibres (field, seed + 1, 2600, 18.0f, juce::Colour (120, 84, 50), 0.28f);
    addFibres (field, seed + 2, 1800, 14.0f, juce::Colour (222, 190, 146), 0.3f);
    return toPicture (field);
}

GeneratedPicture drawWhiteLinen (int width, int height)
{
    return drawLinen (width, height, juce::Colour (246, 244, 238), seedOf ("white linen"));
}

GeneratedPicture drawPowderBlueLinen (int width, int height)
{
    return drawLinen (width, height, juce::Colour (196, 216, 234), seedOf ("powder blue linen"));
}

GeneratedPicture drawRedFelt (int width, int height)
{
    // The text only picks the noise and need not match the function's name; changing it would
    // redraw the felt with other fibres.
    return drawFelt (width, height, juce::Colour (156, 30, 44), seedOf ("cranberry felt"));
}

GeneratedPicture drawGreenFelt (int width, int height)
{
    return drawFelt (width, height, juce::Colour (34, 96, 60), seedOf ("pine felt"));
}

GeneratedPicture drawCandyStripe (int width, int height)
{
    // Diagonal stripes along x + y; their period divides the side, so they meet across every edge.
    constexpr int period = 128;
    ColourField field (width, height, juce::Colour (250, 246, 238));
    FloatPlane red (width, height), pin (width, height);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Runs from 0.5 to 127.5 across one period, measured at pixel centres. Both sides must
            // be multiples of 128, or the stripes break at the edges.
            const float s = (float) ((x + y) % period) + 0.5f;
            // Red fills the first half of the period, 0 to 64, with edges softened over 1.5
            // pixels: s = 0.5 and s = 63.5 both give about 0.26. Because s is measured along a
            // row, the stripe is about 45 pixels wide across the diagonal.
            red.at (x, y) = smoothStep (0.0f, 1.5f, s) * (1.0f - smoothStep (period * 0.5f - 1.5f, period * 0.5f, s));
            // The thin green line is centred on s = 96, the middle of the light half. It is solid
            // within 2 pixels and gone at 3.5.
            const float d = std::abs (s - period * 0.75f);
            pin.at (x, y) = 1.0f - smoothStep (2.0f, 3.5f, d);
        }

    field.blendThrough (red, juce::Colour (196, 30, 46), 1.0f);
    field.blendThrough (pin, juce::Colour (58, 128, 84), 0.9f);
    auto picture = field;
    addPaperGrain (picture, seedOf ("candy stripe"), 0.06f, 0.05f);
    return toPicture (picture);
}

GeneratedPicture drawHighlandTartan (int width, int height)
{
    // One sett of 256 pixels (four to the tile), the same across and down.
    struct Band { int width; juce::Colour colour; };
    const juce::Colour red (168, 24, 36), green (22, 74, 46), navy (22, 32, 70), yellow (226, 186, 64), white (236, 230, 214);
    // The widths must add up to 256. The last red band and the first one meet where the sett
    // repeats, making one red band of 30 + 56 = 86 pixels.
    const Band sett[] = { { 56, red }, { 6, navy }, { 8, red }, { 36, green }, { 4, yellow }, { 36, green },
                          { 8, red }, { 30, navy }, { 4, white }, { 30, navy }, { 8, red }, { 30, red } };

    std::vector<juce::Colour> stripe;

    for (const auto& band : sett)
        for (int i = 0; i < band.width; ++i)
            stripe.push_back (band.colour);

    // Checked in debug builds only. The loops below index stripe by x % 256 and y % 256, so a
    // shorter sett would read past its end in a release build.
    jassert (stripe.size() == 256);
    ColourField field (width, height, red);
    const auto seed = seedOf ("highland tartan");

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // A 2/2 twill: warp and weft show in turns along diagonals four pixels wide.
            const bool warp = ((x + y) >> 2) % 2 == 0;
            const auto& a = stripe[(size_t) (x % 256)];
            const auto& b = stripe[(size_t) (y % 256)];
            const auto top = warp ? a : b, under = warp ? b : a;
            // The hidden thread shows through at 22%, which gives the mixed tones where two
            // colours cross. Where both threads have the same colour, it stays pure.
            const auto colour = top.interpolatedWith (under, 0.22f);
            // Threads are two pixels wide and vary in brightness by up to 10% either way. A warp
            // thread is keyed by x and a weft thread by y, so the tone holds along its length; the
            // 1 and 2 keep equal indices on the two axes apart.
            const float thread = 0.9f + 0.2f * hashUnit (seed, (std::uint32_t) (warp ? x / 2 : y / 2), (std::uint32_t) (warp ? 1 : 2));
            auto* p = field.pixel (x, y);
            p[0] = colour.getFloatRed() * thread;
            p[1] = colour.getFloatGreen() * thread;
            p[2] = colour.getFloatBlue() * thread;
        }

    addPaperGrain (field, seed, 0.06f, 0.06f);
    return toPicture (field);
}

GeneratedPicture drawGoldPolkaDots (int width, int height)
{
    return drawPrinted (width, height, juce::Colour (122, 22, 38), seedOf ("gold polka dots"), [&] (juce::Graphics& g)
    {
        // Rows 128 apart, every other one shifted by half a step: the pattern repeats every 256 pixels.
        constexpr int step = 128;
        constexpr float radius = 21.0f;

        for (int row = 0; row < height / step; ++row)
            for (int column = 0; column < width / step; ++column)
            {
                // Even rows start at x = 32 and odd rows at 96. With a width that is a multiple of
                // 128, dots and shadows stay clear of the left and right edges. The height should
                // hold an even number of rows, or two unshifted rows meet at the seam.
                const juce::Point<float> centre ((float) (column * step + (row % 2) * step / 2 + step / 4),
                                                 (float) (row * step + step / 2));
                forEachWrapOffset (juce::Rectangle<float> (radius * 3, radius * 3).withCentre (centre), width, height,
                                   [&] (juce::Point<float> offset)
                {
                    const auto c = centre + offset;
                    // The shadow goes down first, 2 pixels right and 3 down, so the dot covers all
                    // but a dark sliver.
                    g.setColour (juce::Colour (70, 8, 20).withAlpha (0.5f));
                    g.fillEllipse (juce::Rectangle<float> (radius * 2, radius * 2).withCentre (c.translated (2.0f, 3.0f)));
                    // A radial gradient lit from the upper left. It reaches 1.67 radii from the
                    // highlight and the far rim lies at 1.6, so the gold keeps darkening right up
                    // to the edge. Its points move with c, which keeps wrapped copies alike.
                    g.setGradientFill (juce::ColourGradient (juce::Colour (255, 232, 150), c.translated (-radius * 0.4f, -radius * 0.45f),
                                                             juce::Colour (186, 126, 34), c.translated (radius * 0.7f, radius * 0.8f), true));
                    g.fillEllipse (juce::Rectangle<float> (radius * 2, radius * 2).withCentre (c));
                });
            }
    });
}

GeneratedPicture drawSnowflakePrint (int width, int height)
{
    const auto seed = seedOf ("snowflake print");
    return drawPrinted (width, height, juce::Colour (30, 48, 92), seed, [&] (juce::Graphics& g)
    {
        scatterWrapped (g, width, height, 8, seed, 34.0f, [&] (juce::Graphics& gg, juce::Point<float> at, std::uint32_t i)
        {
            const float radius = 18.0f + 18.0f * hashUnit (seed, i, 3);
            auto flake = printedSnowflake (radius);
            // Rotation comes first, while the flake is still centred on the origin; the other way
            // round it would swing away from its cell. The angle is up to 1 radian, about 57
            // degrees, nearly the full 60 after which a six-armed flake looks the same.
            flake.applyTransform (juce::AffineTransform::rotation (hashUnit (seed, i, 4)).translated (at));
            gg.setColour (juce::Colour (236, 244, 255).withAlpha (0.75f + 0.25f * hashUnit (seed, i, 5)));
            gg.fillPath (flake);
        });

        // A second scatter with its own seed and a finer grid, painted over the flakes. Its box
        // reaches 5 pixels from the centre, just beyond the largest dot's 4.5.
        scatterWrapped (g, width, height, 16, seed + 1, 4.0f, [&] (juce::Graphics& gg, juce::Point<float> at, std::uint32_t i)
        {
            const float r = 2.0f + 2.5f * hashUnit (seed + 1, i, 3);
            gg.setColour (juce::Colours::white.withAlpha (0.6f));
            gg.fillEllipse (juce::Rectangle<float> (r * 2, r * 2).withCentre (at));
        });
    });
}

GeneratedPicture drawStarryNight (int width, int height)
{
    const auto seed = seedOf ("starry night");
    auto picture = drawPrinted (width, height, juce::Colour (22, 30, 66), seed, [&] (juce::Graphics& g)
    {
        scatterWrapped (g, width, height, 6, seed, 40.0f, [&] (juce::Graphics& gg, juce::Point<float> at, std::uint32_t i)
        {
            const float radius = 16.0f + 22.0f * hashUnit (seed, i, 3);
            const auto star = makeStar (at, 5, radius, 0.45f, hashUnit (seed, i, 4), radius * 0.08f);
            // The gradient is anchored to at, which already includes the wrap offset, so a star
            // cut by an edge has the same shading on both sides.
            gg.setGradientFill (juce::ColourGradient (juce::Colour (255, 236, 160), at.translated (-radius * 0.4f, -radius * 0.5f),
                                                      juce::Colour (212, 150, 40), at.translated (radius * 0.6f, radius * 0.7f), false));
            gg.fillPath (star);
        });

        // The 14 cells need not divide the tile's side: centres are placed in fractions of it, and
        // wrapped copies move by whole tiles.
        scatterWrapped (g, width, height, 14, seed + 1, 5.0f, [&] (juce::Graphics& gg, juce::Point<float> at, std::uint32_t i)
        {
            const float r = 1.5f + 3.0f * hashUnit (seed + 1, i, 3);
            gg.setColour (juce::Colour (255, 244, 200).withAlpha (0.5f + 0.5f * hashUnit (seed + 1, i, 4)));
            gg.fillEllipse (juce::Rectangle<float> (r * 2, r * 2).withCentre (at));
        });
    });

    return picture;
}

GeneratedPicture drawEvergreenHerringbone (int width, int height)
{
    // Columns 64 pixels wide whose threads run diagonally, up in one column and down in the next: the
    // herringbone. Thread bands are 8 pixels apart along the column, so everything repeats with the tile.
    constexpr int column = 64, band = 8;
    const auto seed = seedOf ("evergreen herringbone");
    ColourField field (width, height, juce::Colour (36, 90, 60));
    const juce::Colour light (86, 146, 102), dark (18, 56, 36);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int c = x / column, within = x % column;
            // Adjacent columns run in opposite directions but meet at the same value: an even
            // column ends with t = y + 63 and the next begins with y + 63. The width must be a
            // multiple of 128, an even number of columns, for the last to meet the first.
            const int t = c % 2 == 0 ? y + within : y + (column - 1 - within);
            // Wraps the band number so a thread leaving at the bottom keeps its weight at the top.
            // For a height of 1024 there are 128 bands; y = 1023 and within = 63 give t = 1086,
            // band 135, which becomes 7, as at y = 0.
            const int bandIndex = ((t / band) % (height / band) + height / band) % (height / band);
            const float phase = ((float) (t % band) + 0.5f) / (float) band;
            const float thread = 0.5f + 0.5f * std::sin (twoPi * phase);
            const float weight = 0.75f + 0.5f * hashUnit (seed, (std::uint32_t) bandIndex, (std::uint32_t) c);
            // The groove between two columns.
            const float edge = smoothStep (0.0f, 3.0f, (float) juce::jmin (within, column - 1 - within));
            // The clamp is needed because weight can reach 1.25, which would push the mix beyond
            // the light colour.
            const float shade = juce::jlimit (0.0f, 1.0f, thread * weight * (0.35f + 0.65f * edge));
            const auto colour = dark.interpolatedWith (light, shade);
            auto* p = field.pixel (x, y);
            p[0] = colour.getFloatRed();
            p[1] = colour.getFloatGreen();
            p[2] = colour.getFloatBlue();
        }

    addPaperGrain (field, seed, 0.1f, 0.08f);
    return toPicture (field);
}

//==============================================================================
GeneratedPicture drawWinterWatercolour (int width, int height)
{
    const auto seed = seedOf ("winter watercolour");
    ColourField field (width, height, juce::Colour (250, 250, 247));
    // Separate seeds keep wash, hue and granulation independent, so colour changes do not follow
    // the edges of the washes.
    const auto wash = makeNoisePlane (width, height, 3, 5, 0.55f, seed);
    const auto hue = makeNoisePlane (width, height, 2, 4, 0.5f, seed + 1);
    const auto granulation = makeNoisePlane (width, height, 256, 2, 0.6f, seed + 2);
    const juce::Colour blue (118, 160, 212), lavender (168, 158, 214), teal (112, 186, 196);

    for (int y = 0; y < height; ++y)
    {
        const float v = (float) y / (float) height;

        for (int x = 0; x < width; ++x)
        {
            const float w = wash.at (x, y);
            // Pigment pools towards the top and thins out to bare paper at the bottom.
            float density = juce::jlimit (0.0f, 1.0f, (w - 0.24f) * 2.4f) * (1.1f - v * 0.8f);
            // A darker rim where a wash dried: a bloom.
            density += 0.25f * (1.0f - smoothStep (0.0f, 0.03f, std::abs (w - 0.52f))) * (1.0f - v * 0.7f);
            density *= 0.85f + 0.3f * granulation.at (x, y);
            // Lavender and teal swap at 0.5, exactly where their share is zero, so the switch
            // passes through pure blue and leaves no line. The share is at most 0.8.
            const auto pigment = blue.interpolatedWith (hue.at (x, y) > 0.5f ? lavender : teal,
                                                        std::abs (hue.at (x, y) - 0.5f) * 1.6f);
            auto* p = field.pixel (x, y);
            // The cap at 0.9 lets at least a tenth of the paper colour through, even where wash,
            // rim and granulation add up.
            const float d = juce::jlimit (0.0f, 0.9f, density * 0.85f);
            p[0] += (pigment.getFloatRed() - p[0]) * d;
            p[1] += (pigment.getFloatGreen() - p[1]) * d;
            p[2] += (pigment.getFloatBlue() - p[2]) * d;
        }
    }

    addPaperGrain (field, seed + 3, 0.04f, 0.06f);
    return toPicture (field);
}

GeneratedPicture drawWarmGlow (int width, int height)
{
    const auto seed = seedOf ("warm glow");
    ColourField field (width, height, juce::Colours::black);
    const juce::Colour centreColour (255, 226, 158), middle (226, 128, 56), outer (112, 28, 34);
    const float cx = (float) width * 0.5f, cy = (float) height * 0.45f;
    // Slightly more than the distance to the farthest corner, which therefore gets d of about 0.91
    // and stops just short of the outer colour.
    const float reach = std::hypot ((float) width * 0.55f, (float) height * 0.6f);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float d = juce::jlimit (0.0f, 1.0f, std::hypot ((float) x - cx, (float) y - cy) / reach);
            // Both halves give the middle colour at d = 0.5, and smoothStep flattens there, so no
            // ring shows where they join.
            const auto colour = d < 0.5f ? centreColour.interpolatedWith (middle, smoothStep (0.0f, 0.5f, d))
                                         : middle.interpolatedWith (outer, smoothStep (0.5f, 1.0f, d));
            auto* p = field.pixel (x, y);
            p[0] = colour.getFloatRed();
            p[1] = colour.getFloatGreen();
            p[2] = colour.getFloatBlue();
        }

    // Soft out-of-focus lights.
    juce::Image discs (juce::Image::SingleChannel, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (discs);

        for (std::uint32_t i = 0; i < 46; ++i)
        {
            const float x = hashUnit (seed, i, 1) * (float) width, y = hashUnit (seed, i, 2) * (float) height;
            const float radius = 24.0f + 70.0f * hashUnit (seed, i, 3);
            g.setColour (juce::Colours::white.withAlpha (0.25f + 0.35f * hashUnit (seed, i, 4)));
            g.fillEllipse (juce::Rectangle<float> (radius * 2, radius * 2).withCentre ({ x, y }));
        }
    }

    FloatPlane lights (width, height);
    {
        const juce::Image::BitmapData bitmap (discs, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                lights.at (x, y) = (float) bitmap.getLinePointer (y)[x] / 255.0f;
    }

    // The blur must come before the blend: it softens the discs' rims in the mask and leaves the
    // background glow untouched.
    boxBlur (lights, 6, 3, false);
    field.blendThrough (lights, juce::Colour (255, 240, 196), 1.0f);
    addPaperGrain (field, seed + 1, 0.04f, 0.05f);
    return toPicture (field);
}
