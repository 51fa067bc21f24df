/*
 * Builds shape pictures from layers on one transparent premultiplied image, with all input in
 * design units. The canvas constructor fixes the transform to pixels, which painting and glows
 * both apply. Each paint call renders its part on a small layer cropped to the part, in the order
 * outline, gradient fill, relief, gloss, and then lays it over the image. Calls therefore stack: a
 * glow or shadow meant to lie behind a part has to be drawn before it. The last step converts the
 * image to straight colour. The free functions at the end only build paths and keep no state.
 */
#include "resources/content-generator/ShapeArt.h"

#include "resources/content-generator/GeneratorRaster.h"

#include <cmath>

namespace Materials
{
    // The values follow Material's field order: light, dark, radial, relief, bevel, gloss. The
    // outline fields are left at their defaults, so none of these materials has an outline until
    // withOutline adds one.
    Material gold()     { return { juce::Colour (255, 226, 130), juce::Colour (196, 128, 28), false, 0.8f, 3.0f, 0.45f }; }
    Material silver()   { return { juce::Colour (250, 252, 255), juce::Colour (150, 162, 180), false, 0.8f, 3.0f, 0.5f }; }
    Material red()      { return { juce::Colour (240, 70, 66), juce::Colour (150, 18, 34), true, 0.75f, 4.0f, 0.45f }; }
    Material green()    { return { juce::Colour (92, 168, 92), juce::Colour (22, 92, 52), false, 0.7f, 3.0f, 0.25f }; }
    Material ice()      { return { juce::Colour (236, 248, 255), juce::Colour (120, 176, 228), false, 0.8f, 2.0f, 0.45f }; }
    Material snow()     { return { juce::Colour (255, 255, 255), juce::Colour (200, 216, 236), true, 0.6f, 5.0f, 0.2f }; }
    Material wood()     { return { juce::Colour (150, 100, 60), juce::Colour (88, 52, 30), false, 0.6f, 2.0f, 0.1f }; }

    Material solid (juce::Colour colour, float relief)
    {
        // Both gradient ends come from the one colour, so the middle of the gradient stays near
        // it.
        return { colour.brighter (0.35f), colour.darker (0.45f), false, relief, 3.0f, 0.25f };
    }
}

namespace
{
    juce::Rectangle<int> imageArea (const juce::Image& image, juce::Rectangle<float> bounds)
    {
        // Rounds outwards so partly covered edge pixels are kept, then cuts to the image. The
        // result is empty when the part lies wholly outside, which callers must test before making
        // a layer.
        return bounds.getSmallestIntegerContainer().getIntersection (image.getBounds());
    }

    /** The part's coverage as read back from its own alpha. */
    FloatPlane alphaPlane (const juce::Image& part)
    {
        // Alpha 0 to 255 becomes coverage 0 to 1, the scale the shading works in.
        FloatPlane plane (part.getWidth(), part.getHeight());
        const juce::Image::BitmapData bitmap (part, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < plane.height; ++y)
        {
            const auto* line = reinterpret_cast<const juce::PixelARGB*> (bitmap.getLinePointer (y));

            for (int x = 0; x < plane.width; ++x)
                plane.at (x, y) = (float) line[x].getAlpha() * (1.0f / 255.0f);
        }

        return plane;
    }

    float clamped (const FloatPlane& plane, int x, int y) noexcept
    {
        // Outside the plane counts as no coverage, not as the nearest edge value, so a part that
        // reaches the border of its layer still has an edge there.
        if (x < 0 || y < 0 || x >= plane.width || y >= plane.height)
            return 0.0f;

        return plane.at (x, y);
    }

    /** Rounded relief lit from the top left: rims darken, slopes facing the light brighten, those facing
        away darken. relief is the shape's own coverage (blurred inside).
    */
    void shade (juce::Image& part, FloatPlane relief, float bevelPixels, float strength)
    {
        // Blurring turns the hard edge of the coverage into a ramp that can be read as a height.
        // With a bevel of 12 pixels the blur radius is 6 and the sampling offset d is 4; both stay
        // at least 1 for tiny bevels.
        boxBlur (relief, juce::jmax (1, juce::roundToInt (bevelPixels * 0.5f)), 3, false);
        const int d = juce::jmax (1, juce::roundToInt (bevelPixels * 0.35f));
        juce::Image::BitmapData bitmap (part, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < relief.height; ++y)
        {
            auto* line = reinterpret_cast<juce::PixelARGB*> (bitmap.getLinePointer (y));

            for (int x = 0; x < relief.width; ++x)
            {
                auto& pixel = line[x];
                const int a = pixel.getAlpha();

                // Transparent pixels stay untouched; premultiplied, they have no colour to shade.
                if (a == 0)
                    continue;

                // Maps the blurred coverage so that 0.5, about its value on a straight edge, gives
                // 0 and full coverage gives 1; 0.75 gives 0.5.
                const float inner = juce::jlimit (0.0f, 1.0f, (relief.at (x, y) - 0.5f) * 2.0f);
                const float slope = clamped (relief, x - d, y - d) - clamped (relief, x + d, y + d);
                // Darkens towards the edge with a quadratic falloff. At strength 0.8 the factor is
                // 0.72 where inner is 0, 0.93 at 0.5 and 1 well inside.
                const float rim = 1.0f - strength * 0.35f * (1.0f - inner) * (1.0f - inner);
                const float light = juce::jlimit (-1.0f, 1.0f, strength * slope * 1.6f);

                float channels[3] = { (float) pixel.getRed(), (float) pixel.getGreen(), (float) pixel.getBlue() };

                for (auto& c : channels)
                {
                    c *= rim;
                    // The pixel is premultiplied, so white is the alpha value, not 255. With alpha
                    // 200 and a channel of 100, light 0.5 gives 142.5 and light -0.5 gives 65.
                    c = light > 0.0f ? c + ((float) a - c) * light * 0.85f : c * (1.0f + light * 0.7f);
                }

                // No channel may exceed alpha in a premultiplied pixel, hence the upper limit a.
                // Alpha itself is not changed, so shading never alters the shape's outline.
                pixel.setARGB ((juce::uint8) a,
                               (juce::uint8) juce::jlimit (0, a, juce::roundToInt (channels[0])),
                               (juce::uint8) juce::jlimit (0, a, juce::roundToInt (channels[1])),
                               (juce::uint8) juce::jlimit (0, a, juce::roundToInt (channels[2])));
            }
        }
    }
}

//==============================================================================
ShapeCanvas::ShapeCanvas (int width, int height, juce::Rectangle<float> designBox)
    : image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType())
{
    // The picture has to be larger than twice the margin in both directions, or no target area is
    // left.
    const auto target = juce::Rectangle<float> ((float) width, (float) height).reduced ((float) shapeMargin);
    // The smaller ratio wins, so the whole box fits. A 100 by 50 box in a 1024 by 1024 picture has
    // a 928 pixel target: scale 9.28, fitted size 928 by 464, top left at (48, 280). The box needs
    // a width and height above zero.
    scale = juce::jmin (target.getWidth() / designBox.getWidth(), target.getHeight() / designBox.getHeight());
    const auto fitted = juce::Rectangle<float> (designBox.getWidth() * scale, designBox.getHeight() * scale)
                            .withCentre (target.getCentre());
    // The box's corner must move to the origin before scaling, otherwise its offset would be
    // scaled too.
    toPixels = juce::AffineTransform::translation (-designBox.getX(), -designBox.getY())
                   .scaled (scale)
                   .translated (fitted.getX(), fitted.getY());
}

void ShapeCanvas::paint (const juce::Path& designPath, const Material& material, const juce::Path* designClip)
{
    paint (std::vector<juce::Path> { designPath }, material, designClip);
}

void ShapeCanvas::paint (const std::vector<juce::Path>& designPaths, const Material& material, const juce::Path* designClip)
{
    // The paths are filled one after another into one layer, so their union is shaded as one piece whatever
    // the winding of each.
    std::vector<juce::Path> paths;
    juce::Rectangle<float> bounds;

    for (const auto& designPath : designPaths)
    {
        paths.push_back (designPath);
        paths.back().applyTransform (toPixels);
        // The first path sets the bounds, so the empty starting rectangle at the origin does not
        // stretch the union.
        bounds = bounds.isEmpty() ? paths.back().getBounds() : bounds.getUnion (paths.back().getBounds());
    }

    const float outlinePixels = material.outlineWidth * scale;
    // The stroke reaches outside the path's bounds, so the layer grows by the outline width plus
    // two pixels.
    const auto area = imageArea (image, bounds.expanded (outlinePixels + 2.0f));

    if (area.isEmpty())
        return;

    // From here on paths, bounds and clip are all in the layer's own pixels; each needs this same
    // shift.
    const auto local = juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY());

    for (auto& path : paths)
        path.applyTransform (local);

    bounds = bounds.transformedBy (local);
    juce::Path clip;

    if (designClip != nullptr)
    {
        clip = *designClip;
        // The clip is still in design units, so it needs both transforms, while the paths have
        // already had the first.
        clip.applyTransform (toPixels.followedBy (local));
    }

    const bool outlined = material.outlineWidth > 0.0f && ! material.outline.isTransparent();
    juce::Image part (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());

    {
        // This scope ends the drawing before shade reads and writes the layer's pixels directly.
        juce::Graphics g (part);

        // Applies to the outline as well as to the fill.
        if (designClip != nullptr)
            g.reduceClipRegion (clip);

        // The outline lies under the fill, so only its outer half shows, around the union.
        if (outlined)
        {
            g.setColour (material.outline);

            for (const auto& path : paths)
                g.strokePath (path, juce::PathStrokeType (outlinePixels * 2.0f, juce::PathStrokeType::curved,
                                                          juce::PathStrokeType::rounded));
        }

        // In a radial gradient the second point sets the radius, so dark is reached at the
        // distance of the bottom right corner of the bounds.
        if (material.radial)
            g.setGradientFill (juce::ColourGradient (material.light, bounds.getRelativePoint (0.36f, 0.3f),
                                                     material.dark, bounds.getRelativePoint (1.0f, 1.0f), true));
        else
            g.setGradientFill (juce::ColourGradient (material.light, bounds.getRelativePoint (0.2f, 0.0f),
                                                     material.dark, bounds.getRelativePoint (0.8f, 1.0f), false));

        for (const auto& path : paths)
            g.fillPath (path);
    }

    if (material.relief > 0.0f)
    {
        // A painted-on part (clipped) follows the relief of the whole paths it lies on.
        FloatPlane relief;

        if (designClip != nullptr)
        {
            juce::Path all;

            for (const auto& path : paths)
                all.addPath (path);

            relief = coverageOfPath (all, area.getWidth(), area.getHeight());
        }
        else
        {
            // The layer's alpha includes the outline, so the relief starts at the outline's outer
            // edge, not at the fill's.
            relief = alphaPlane (part);
        }

        // Runs before the gloss, so the highlight is not darkened by the rim.
        shade (part, std::move (relief), material.bevel * scale, material.relief);
    }

    if (material.gloss > 0.0f)
    {
        juce::Graphics g (part);

        if (designClip != nullptr)
            g.reduceClipRegion (clip);

        juce::Path all;

        for (const auto& path : paths)
            all.addPath (path);

        // Keeps the highlight on the fill; the outline around it gets none.
        g.reduceClipRegion (all);
        const auto spot = bounds.getRelativePoint (0.32f, 0.22f);
        // Bounds of 200 by 100 give a radius of 42. The gradient's end point is then (42, 25.2)
        // from the spot, so the highlight fades out after about 49 pixels.
        const float radius = 0.42f * juce::jmin (bounds.getWidth(), bounds.getHeight());
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (material.gloss), spot,
                                                 juce::Colours::white.withAlpha (0.0f), spot.translated (radius, radius * 0.6f), true));
        g.fillRect (bounds);
    }

    juce::Graphics (image).drawImageAt (part, area.getX(), area.getY());
}

void ShapeCanvas::glow (const juce::Path& designPath, juce::Colour colour, float radius)
{
    auto path = designPath;
    path.applyTransform (toPixels);
    const float radiusPixels = radius * scale;
    // The glow stays clear of the picture's border, which is always transparent.
    const auto area = imageArea (image, path.getBounds().expanded (radiusPixels * 2.0f))
                          .getIntersection (image.getBounds().reduced (12));

    // A path too far outside the allowed area leaves nothing to draw.
    if (area.isEmpty())
        return;

    path.applyTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
    auto plane = coverageOfPath (path, area.getWidth(), area.getHeight());
    boxBlur (plane, juce::jmax (1, juce::roundToInt (radiusPixels * 0.6f)), 3, false);

    juce::Image halo (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Image::BitmapData bitmap (halo, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < plane.height; ++y)
        {
            auto* line = reinterpret_cast<juce::PixelARGB*> (bitmap.getLinePointer (y));

            for (int x = 0; x < plane.width; ++x)
            {
                // getPixelARGB returns premultiplied values, which is what the ARGB layer stores,
                // so the coverage may only be applied to the colour's alpha.
                juce::PixelARGB pixel (colour.withMultipliedAlpha (juce::jlimit (0.0f, 1.0f, plane.at (x, y))).getPixelARGB());
                line[x] = pixel;
            }
        }
    }

    juce::Graphics (image).drawImageAt (halo, area.getX(), area.getY());
}

GeneratedPicture ShapeCanvas::finish()
{
    // A premultiplied pixel with alpha 0 has no colour, so the bleed has to work on the converted
    // picture and not on the image.
    auto picture = pictureFromImage (image);
    bleedColours (picture);
    return picture;
}

//==============================================================================
juce::Path makeStar (juce::Point<float> centre, int points, float outerRadius, float innerFraction,
                     float rotation, float rounding)
{
    juce::Path star;
    // addStar takes the inner radius before the outer one, both as lengths: an outer radius of 30
    // with a fraction of 0.1 gives 3. The rotation is in radians.
    star.addStar (centre, points, outerRadius * innerFraction, outerRadius, rotation);
    return rounding > 0.0f ? star.createPathWithRoundedCorners (rounding) : star;
}

juce::Path rounded (const juce::Path& path, float radius)
{
    return path.createPathWithRoundedCorners (radius);
}

juce::Path stroked (const juce::Path& path, float width, juce::PathStrokeType::JointStyle joint,
                    juce::PathStrokeType::EndCapStyle cap)
{
    juce::Path outline;
    juce::PathStrokeType (width, joint, cap).createStrokedPath (outline, path);
    return outline;
}

juce::Path sixFold (const juce::Path& arm, juce::Point<float> centre)
{
    juce::Path flake;

    for (int i = 0; i < 6; ++i)
    {
        auto copy = arm;
        // Turns about the origin first and moves to the centre afterwards, so the arm must be
        // drawn from (0, 0), not from centre.
        copy.applyTransform (juce::AffineTransform::rotation ((float) i * juce::MathConstants<float>::pi / 3.0f)
                                 .translated (centre));
        flake.addPath (copy);
    }

    // The arms overlap in the middle; even-odd filling would cut holes there.
    flake.setUsingNonZeroWinding (true);
    return flake;
}
