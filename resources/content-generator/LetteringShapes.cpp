// Lettering: greetings made of the glyph outlines of DejaVu fonts, filled with a gradient, bevelled and
// outlined twice (a light border inside a dark one), so they read on light and dark cards alike.

#include "resources/content-generator/ShapeArt.h"

#include <mutex>

namespace
{
    // Read when a face is first loaded and not guarded by the lock below, so it has to be set
    // before drawing starts on other threads.
    juce::File fontFolder;

    // JUCE's typefaces are not made for several threads at once: glyph outlines are taken one at a time.
    std::mutex glyphLock;

    enum class Face { serifBold, serifBoldItalic, sansBold };

    // The static maps are shared by all callers and have no lock here; textOutline holds glyphLock
    // around the call. A face that failed to load stays null and is tried again next time.
    juce::Typeface::Ptr loadFace (Face face)
    {
        static std::map<Face, juce::Typeface::Ptr> faces;
        // Holds the font bytes for the life of the program, so they outlast the typefaces made
        // from them.
        static std::map<Face, juce::MemoryBlock> files;
        auto& typeface = faces[face];

        if (typeface == nullptr)
        {
            const char* name = face == Face::serifBold ? "DejaVuSerif-Bold.ttf"
                             : face == Face::serifBoldItalic ? "DejaVuSerif-BoldItalic.ttf" : "DejaVuSans-Bold.ttf";
            auto& bytes = files[face];

            if (fontFolder.getChildFile (name).loadFileAsData (bytes))
                typeface = juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
        }

        return typeface;
    }

    /** The outline of lines of text, each line centred, in units of the font's height (100). Empty when the
        font cannot be read.
    */
    juce::Path textOutline (Face face, const juce::StringArray& lines, float lineGap = 0.95f, float tracking = 0.0f)
    {
        // Held until the function returns, so it covers the loading of the face and the outline
        // calls as well.
        const std::lock_guard<std::mutex> lock (glyphLock);
        const auto typeface = loadFace (face);
        juce::Path result;

        if (typeface == nullptr)
            return result;

        const juce::Font font (juce::Font (typeface).withHeight (100.0f).withExtraKerningFactor (tracking));

        for (int i = 0; i < lines.size(); ++i)
        {
            juce::GlyphArrangement glyphs;
            // The last argument is the baseline: with a gap of 0.98 the second line sits 98 units
            // below the first.
            glyphs.addLineOfText (font, lines[i], 0.0f, 100.0f * lineGap * (float) i);
            juce::Path line;
            glyphs.createPath (line);
            // Centres the visible outline on x = 0 rather than the advance width, so blank space
            // beside the end letters does not shift a line.
            line.applyTransform (juce::AffineTransform::translation (-line.getBounds().getCentreX(), 0.0f));
            result.addPath (line);
        }

        return result;
    }

    // The colours of one greeting from the inside out; drawGreeting paints them in the reverse
    // order.
    struct Palette
    {
        Material face;
        juce::Colour border;
        juce::Colour edge;
    };

    /** The text fitted into the picture: a dark edge, a light border inside it, then the bevelled face. */
    GeneratedPicture drawGreeting (int width, int height, const juce::Path& text, const Palette& palette, float border)
    {
        // An unreadable font gives an empty path, which has no bounds to fit, so the caller
        // receives an empty picture.
        if (text.isEmpty())
            return {};

        // The margin exceeds the widest outline used below: a border of 2.6 gives 5.72 units of
        // room for an outline of 5.2.
        const auto box = text.getBounds().expanded (border * 2.2f);
        ShapeCanvas canvas (width, height, box);
        // The widest layer goes first, because the later ones cover its middle and leave only a
        // rim of it showing.
        canvas.paint (text, Materials::solid (palette.edge, 0.0f).withOutline (palette.edge, border * 2.0f).withGloss (0.0f));
        canvas.paint (text, Materials::solid (palette.border, 0.6f).withRelief (0.6f, border).withOutline (palette.border, border * 1.3f).withGloss (0.2f));
        canvas.paint (text, palette.face);
        return canvas.finish();
    }

    Palette redAndGold()
    {
        return { Material { juce::Colour (246, 84, 78), juce::Colour (150, 14, 32), false, 0.9f, 3.5f, 0.45f },
                 juce::Colour (255, 246, 226), juce::Colour (96, 12, 24) };
    }
}

// Faces loaded earlier stay cached, so a new folder affects only those not yet loaded.
void setLetteringFontFolder (const juce::File& folder)
{
    fontFolder = folder;
}

GeneratedPicture drawJoyLettering (int width, int height)
{
    auto text = textOutline (Face::serifBold, { "Joy" });
    auto picture = drawGreeting (width, height, text, redAndGold(), 2.6f);
    return picture;
}

GeneratedPicture drawNoelLettering (int width, int height)
{
    const Palette gold { Materials::gold().withRelief (0.9f, 3.5f).withGloss (0.5f), juce::Colour (255, 252, 240), juce::Colour (110, 64, 10) };
    return drawGreeting (width, height, textOutline (Face::serifBoldItalic, { "Noel" }), gold, 2.6f);
}

GeneratedPicture drawPeaceLettering (int width, int height)
{
    const Palette ice { Material { juce::Colour (160, 214, 255), juce::Colour (30, 92, 176), false, 0.9f, 3.0f, 0.5f },
                        juce::Colour (250, 252, 255), juce::Colour (16, 44, 96) };
    // The gap multiplies the line number, which is 0 for a single line, so 0.95 has no effect
    // here; it is passed to reach the tracking, which spreads the letters by 4 units at height
    // 100.
    return drawGreeting (width, height, textOutline (Face::sansBold, { "Peace" }, 0.95f, 0.04f), ice, 2.4f);
}

GeneratedPicture drawHappyHolidaysLettering (int width, int height)
{
    const Palette green { Material { juce::Colour (100, 196, 110), juce::Colour (16, 96, 52), false, 0.9f, 3.0f, 0.4f },
                          juce::Colour (255, 248, 232), juce::Colour (10, 56, 30) };
    // Both words form one path, so the wider line and the total height together decide how the
    // text is fitted.
    return drawGreeting (width, height, textOutline (Face::serifBoldItalic, { "Happy", "Holidays" }, 0.98f), green, 2.6f);
}

GeneratedPicture drawMerryChristmasLettering (int width, int height)
{
    return drawGreeting (width, height, textOutline (Face::serifBoldItalic, { "Merry", "Christmas" }, 0.98f), redAndGold(), 2.6f);
}

GeneratedPicture drawLetItSnowLettering (int width, int height)
{
    // The face is white, so the border is a mid blue here instead of the near-white used by the
    // other greetings.
    const Palette snow { Material { juce::Colour (255, 255, 255), juce::Colour (170, 200, 236), false, 0.9f, 3.0f, 0.3f },
                         juce::Colour (80, 130, 200), juce::Colour (16, 40, 90) };
    return drawGreeting (width, height, textOutline (Face::sansBold, { "Let It Snow" }, 0.95f, 0.02f), snow, 2.4f);
}
