#pragma once

#include "resources/content-generator/ContentTable.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The common look of the shape library: every part of a shape is a filled path with a colour gradient, a
// soft rounded relief lit from the top left, a glossy highlight and an optional outline, laid over the parts
// before it. Build tool; one canvas per drawing call.

/** How one part is painted. Lengths are in design units (see ShapeCanvas). */
struct Material
{
    juce::Colour light;                 // the lit (top-left) end of the gradient
    juce::Colour dark;                  // the shaded (bottom-right) end
    bool radial = false;                // a radial gradient from the upper left, for round things
    float relief = 0.7f;                // strength of the rounded shading, 0 for a flat part
    float bevel = 3.0f;                 // width of the rounded rim
    float gloss = 0.3f;                 // strength of the specular highlight
    juce::Colour outline {};            // transparent: no outline
    float outlineWidth = 0.0f;

    Material withOutline (juce::Colour colour, float width) const  { auto m = *this; m.outline = colour; m.outlineWidth = width; return m; }
    Material withRelief (float r, float b) const                   { auto m = *this; m.relief = r; m.bevel = b; return m; }
    Material withGloss (float g) const                             { auto m = *this; m.gloss = g; return m; }
};

/** A few materials the families share. */
namespace Materials
{
    Material gold();
    Material silver();
    Material red();
    Material green();
    Material ice();
    Material snow();
    Material wood();
    Material solid (juce::Colour colour, float relief = 0.5f);
}

//==============================================================================
/** A transparent picture of the row's size, drawn in design units: the design box is fitted into the
    picture (proportions kept, centred) inside a transparent margin.
*/
class ShapeCanvas
{
public:
    ShapeCanvas (int width, int height, juce::Rectangle<float> designBox);

    /** Paints the path as one part. When clip is given, only the part of the path inside clip is painted and
        shaded (stripes on a bauble).
    */
    void paint (const juce::Path& path, const Material& material, const juce::Path* clip = nullptr);

    /** Paints the union of the paths as one part (their windings do not matter). */
    void paint (const std::vector<juce::Path>& paths, const Material& material, const juce::Path* clip = nullptr);

    /** A soft glow or shadow: the path filled in colour and blurred by radius design units. */
    void glow (const juce::Path& path, juce::Colour colour, float radius);

    /** Pixels per design unit. */
    float getScale() const noexcept         { return scale; }

    /** The picture: straight colour, bled into the transparent pixels. */
    GeneratedPicture finish();

    /** The transform from design units to pixels. */
    const juce::AffineTransform& getTransform() const noexcept  { return toPixels; }

private:
    juce::Image image;
    juce::AffineTransform toPixels;
    float scale = 1.0f;
};

/** The usual margin of a shape picture, in pixels: room for the outline and the glow, and the transparent
    border every shape keeps.
*/
constexpr int shapeMargin = 48;

//==============================================================================
// Path builders the families share.

/** A star of the given number of points; inner radius as a fraction of the outer one. Rounded tips when
    rounding > 0 (design units).
*/
juce::Path makeStar (juce::Point<float> centre, int points, float outerRadius, float innerFraction,
                     float rotation = 0.0f, float rounding = 0.0f);

/** The path with its corners rounded. */
juce::Path rounded (const juce::Path& path, float radius);

/** The outline of a thick stroke along the path. */
juce::Path stroked (const juce::Path& path, float width,
                    juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved,
                    juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::rounded);

/** A six-fold snowflake made of one arm (drawn pointing up from the centre) repeated every 60 degrees. */
juce::Path sixFold (const juce::Path& arm, juce::Point<float> centre);
