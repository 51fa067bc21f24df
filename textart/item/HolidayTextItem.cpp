/*
 * Keeps a piece of text art and its place on the card in step, and turns its record into pictures.
 * An edit changes spec; setLayout then takes a layout built from it and, under renderLock,
 * publishes record, layout, bounds and placement together. renderItemImage copies that published
 * set under the same lock and draws from the copies, while updatePreviewImage draws straight from
 * spec and layout. textToCanvas and canvasToText go through the placement's quad, so size and
 * centre have to be set before they are asked.
 */
#include "textart/item/HolidayTextItem.h"

#include "textart/engine/QuilTextArtRender.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxImageStoredForm.h"
#include "core/propertyset/SxPropertySet.h"

#include <cmath>
#include <cstring>

namespace
{
    const char* const boundsKeys[4] = { "textBoundsX", "textBoundsY", "textBoundsWidth", "textBoundsHeight" };

    // Bounds from a file that would make the text's scale absurd (a side near 0) or poison the quad with NaN
    // count as missing, as for a set saved without them.
    bool areUsableBounds (juce::Rectangle<float> r) noexcept
    {
        return std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth())
                && std::isfinite (r.getHeight()) && r.getWidth() >= 0.001f && r.getHeight() >= 0.001f;
    }

    bool isUsableSize (float side) noexcept
    {
        // Zero is refused too, since a placement without extent gives setLayout no scale to keep.
        return std::isfinite (side) && side > 0.0f;
    }

    // ceil (side), at least 1; a side that is not finite counts as 1. The rasteriser caps what it draws.
    int getPixelSide (float side) noexcept
    {
        // The clamp works on the double before the cast, so the result fits an int: 120.2 becomes
        // 121, while 0 and negative sides become 1.
        return std::isfinite (side) ? (int) juce::jlimit (1.0, 1.0e9, std::ceil ((double) side)) : 1;
    }
}

//==============================================================================
HolidayTextItem::HolidayTextItem()
{
    showsDeleteButton = false;
    showsDuplicateButton = false;
    isFreeFormAspect = true;
}

HolidayTextItem::~HolidayTextItem() = default;

void HolidayTextItem::copyFrom (const SxFunItem& other)
{
    if (&other == this)
        return;

    DuskmoorItem::copyFrom (other);

    if (const auto* text = dynamic_cast<const HolidayTextItem*> (&other))
    {
        spec = text->spec;

        {
            const juce::ScopedLock lock (renderLock);
            // setLayout measures the text's scale against these bounds, so they have to be the
            // source's before it runs.
            textBounds = text->textBounds;
        }

        setLayout (QuilTextArt::buildLayout (spec));
        updatePreviewImage();
    }
}

SxFunItem* HolidayTextItem::clone() const
{
    return new HolidayTextItem();
}

void HolidayTextItem::loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    DuskmoorItem::loadFromPropertySet (set, flags);
    spec.loadFromPropertySet (set);

    float values[4];

    for (int i = 0; i < 4; ++i)
        values[i] = (float) set.getDoubleValue (boundsKeys[i], 0.0);

    const juce::Rectangle<float> loaded (values[0], values[1], values[2], values[3]);

    // The next setLayout divides the placement by these bounds to find the text's scale. With all
    // four at 0 it leaves the placement alone and takes the new layout's bounds.
    const juce::ScopedLock lock (renderLock);
    textBounds = areUsableBounds (loaded) ? loaded : juce::Rectangle<float>();
}

void HolidayTextItem::saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    DuskmoorItem::saveToPropertySet (set, flags);
    spec.saveToPropertySet (set);

    // Through a double, as the record's own numbers: every float reads back the same.
    const float values[4] = { textBounds.getX(), textBounds.getY(), textBounds.getWidth(), textBounds.getHeight() };

    for (int i = 0; i < 4; ++i)
        set.setValue (boundsKeys[i], (double) values[i]);
}

//==============================================================================
juce::Point<float> HolidayTextItem::textToCanvas (juce::Point<float> textPoint)
{
    const juce::ScopedLock lock (renderLock);
    updateCorners();

    // With bounds that start at -2 and are 4 wide, a text x of 0 gives u = 0.5 and 2 gives 1.
    // mapFromUnit then turns the pair in place into document coordinates.
    float u = textBounds.getWidth() > 0.0f ? (textPoint.x - textBounds.getX()) / textBounds.getWidth() : 0.5f;
    float v = textBounds.getHeight() > 0.0f ? (textPoint.y - textBounds.getY()) / textBounds.getHeight() : 0.5f;
    mapFromUnit (u, v);
    return { u, v };
}

juce::Point<float> HolidayTextItem::canvasToText (juce::Point<float> documentPoint)
{
    const juce::ScopedLock lock (renderLock);
    updateCorners();

    // u and v start as document coordinates and are turned in place into fractions of the quad,
    // which the bounds stretch back to layout units.
    float u = documentPoint.x, v = documentPoint.y;
    mapToUnit (u, v);
    return { textBounds.getX() + u * textBounds.getWidth(), textBounds.getY() + v * textBounds.getHeight() };
}

void HolidayTextItem::setLayout (const QuilTextArt::Layout& newLayout)
{
    // A juce::CriticalSection can be entered again by the thread that holds it, so the calls to
    // textToCanvas below do not block.
    const juce::ScopedLock lock (renderLock);
    renderSpec = spec;

    // Without a usable scale there is nothing to preserve: the layout is taken, and size and
    // centre stay as they are.
    if (! areUsableBounds (textBounds) || ! isUsableSize (scale.x) || ! isUsableSize (scale.y))
    {
        layout = newLayout;
        textBounds = newLayout.outerBounds;
        return;
    }

    // The text keeps its scale on each axis and its origin (the middle of the text block) on the document.
    const auto originBefore = textToCanvas ({});
    // Document units per layout unit: a placement 300 wide over bounds 2 wide gives 150, so a new
    // layout 3 wide makes it 450 wide. Both ratios must be taken before textBounds is replaced.
    const float rx = scale.x / textBounds.getWidth();
    const float ry = scale.y / textBounds.getHeight();

    layout = newLayout;
    textBounds = newLayout.outerBounds;
    scale.x = std::max (1.0f, textBounds.getWidth() * rx);
    scale.y = std::max (1.0f, textBounds.getHeight() * ry);
    updateCorners();

    const auto originAfter = textToCanvas ({});
    // The new bounds may lie differently around the text origin, which shifts it on the document;
    // moving the centre by the difference puts it back.
    center.x += originBefore.x - originAfter.x;
    center.y += originBefore.y - originAfter.y;
    updateCorners();
}

void HolidayTextItem::updatePreviewImage()
{
    // A layout of 6 by 2 gives 240 x 80. The 1 in the long side keeps the divisor above zero, and
    // an empty layout ends at 4 x 4.
    const float w = layout.outerBounds.getWidth(), h = layout.outerBounds.getHeight();
    const float longSide = std::max ({ w, h, 1.0f });
    const int pw = std::max (4, juce::roundToInt (w * 240.0f / longSide));
    const int ph = std::max (4, juce::roundToInt (h * 240.0f / longSide));

    auto* preview = createPictureFromBitmap (QuilTextArt::renderLayout (spec, layout, pw, ph), 0);
    releaseImage();
    image = preview;
    ownsImage = true;
}

void HolidayTextItem::fitToDocument (float documentWidth, float documentHeight, float widthFraction)
{
    const auto fitted = QuilTextArt::buildLayout (spec);

    {
        const juce::ScopedLock lock (renderLock);
        textBounds = fitted.outerBounds;

        // The tighter limit wins: for a 1000 x 800 document, fraction 0.8 and bounds of 4 x 1, the
        // width allows 200 and the height 360, so s is 200 and the text becomes 800 x 200.
        const float s = std::min (widthFraction * documentWidth / textBounds.getWidth(),
                                  0.45f * documentHeight / textBounds.getHeight());
        scale.x = s * textBounds.getWidth();
        scale.y = s * textBounds.getHeight();
        orientation = 0.0;
        center.x = documentWidth * 0.5f;
        center.y = documentHeight * 0.5f;
        updateCorners();

        // The box is centred by now, but the text origin need not be the middle of its bounds, so
        // the centre moves by what the origin is off.
        const auto origin = textToCanvas ({});
        center.x += documentWidth * 0.5f - origin.x;
        center.y += documentHeight * 0.5f - origin.y;
        updateCorners();
    }

    // The size just set and the bounds of the same record give setLayout the ratio s on both axes,
    // so it publishes without changing the fit.
    setLayout (QuilTextArt::buildLayout (spec));
    updatePreviewImage();
}

//==============================================================================
SxImageRgbaBytes* HolidayTextItem::createPictureFromBitmap (const QuilTextArt::Bitmap& bitmap, int border)
{
    auto* picture = new SxImageRgbaBytes (bitmap.width + 2 * border, bitmap.height + 2 * border);

    if (bitmap.pixels.size() < (size_t) bitmap.width * (size_t) bitmap.height)
        return picture;

    for (int y = 0; y < bitmap.height; ++y)
    {
        const auto* in = reinterpret_cast<const std::uint8_t*> (bitmap.pixels.data() + (size_t) y * (size_t) bitmap.width);
        // Picture rows are longer than bitmap rows by twice the border: for a bitmap 10 wide and a
        // border of 2, the first pixel goes to byte (2 x 14 + 2) x 4 = 120.
        auto* out = picture->pixels + ((size_t) (y + border) * (size_t) picture->width + (size_t) border) * 4;

        for (int x = 0; x < bitmap.width; ++x, in += 4, out += 4)
        {
            out[0] = in[3];
            out[1] = in[0];
            out[2] = in[1];
            out[3] = in[2];
        }
    }

    return picture;
}

void HolidayTextItem::renderItemImage (LayerRenderRequest& request)
{
    QuilTextArt::Spec specCopy;
    QuilTextArt::Layout layoutCopy;
    int width = 1, height = 1;

    // The record, the layout and the size that go together, as setLayout published them.
    {
        const juce::ScopedLock lock (renderLock);
        updateCorners();
        specCopy = renderSpec;
        layoutCopy = layout;
        width = getPixelSide (scale.x);
        height = getPixelSide (scale.y);
    }

    const float renderScale = request.scale;

    // The old picture goes before the early returns below, so a render that gives up leaves none
    // instead of a stale one.
    if (renderedImage != nullptr)
        renderedImage->release();

    renderedImage = nullptr;
    imageBorder = 0;

    if (! std::isfinite (renderScale))
        return;

    // A scale of 0.5 gives 17 pixels; zero or a negative scale still gives 1.
    const int border = (int) juce::jlimit (1.0, 1.0e9, std::ceil (34.0 * renderScale));
    // Drawn from the copies after the lock is released, so a long render does not hold up
    // setLayout.
    auto bitmap = QuilTextArt::renderLayout (specCopy, layoutCopy, width, height);

    // The bitmap is capped; the border comes from the render scale, and a scale no render could ask for
    // must not allocate what no picture could hold.
    if (! SxImageStoredForm::isPlausibleSize ((juce::int64) bitmap.width + 2LL * border, (juce::int64) bitmap.height + 2LL * border))
        return;

    renderedImage = createPictureFromBitmap (bitmap, border);
    imageBorder = border;
    applyOwnerShadow (renderedImage, renderScale);
}

float HolidayTextItem::getRenderMargin (float)
{
    return 0.0f;
}
