/*
 * Shows a picture with a crop rectangle over it and lets the mouse reshape or move that rectangle.
 * fitPicture() sets imageArea and the display copy, and the rest leans on them: while imageArea is
 * unset, painting and dragging do nothing. The rectangle is held as cropArea in view coordinates
 * and converted from and to normalised values by the setter and getter. mouseDown() picks a drag
 * mode from the corners and the inside, then each mouseDrag() step passes cropArea through
 * CropGeometry and repaints the touched region.
 */
#include "panels/crop/CropInsideComponent.h"

#include "core/image/SxImageRgbaBytes.h"
#include "panels/crop/CropController.h"
#include "panels/crop/CropGeometry.h"
#include "resources/pictures/InterfacePictures.h"

#include <array>
#include <cmath>

SxPoint CropInsideComponent::lastCropMousePoint;

namespace
{
    constexpr float handleDrawSize = 20.0f;
    // Has to exceed what paint() draws outside the rectangle: half a handle (10) and half an edge
    // line (1.5).
    constexpr int repaintMargin = 45;
    constexpr float displayScale = 1.5f;

    /** The four handle pictures (top-left, top-right, bottom-left, bottom-right), loaded once for all views. */
    const std::array<juce::Image, 4>& getHandlePictures()
    {
        // The order has to match the corners array in paint(), which pairs picture i with corner
        // i.
        static const std::array<juce::Image, 4> pictures { InterfacePictures::get ("crop_handle_top_left"),
                                                           InterfacePictures::get ("crop_handle_top_right"),
                                                           InterfacePictures::get ("crop_handle_bottom_left"),
                                                           InterfacePictures::get ("crop_handle_bottom_right") };
        return pictures;
    }

    juce::Rectangle<float> toArea (const SxRect& r)
    {
        return { r.left, r.top, (float) CropGeometry::getDrawnWidth (r), (float) CropGeometry::getDrawnHeight (r) };
    }

    juce::Rectangle<int> toRepaintArea (const SxRect& r)
    {
        // The bounds are inclusive, so the last column and row need the extra 1; rounding outwards
        // keeps partly covered pixels in the area.
        return juce::Rectangle<float>::leftTopRightBottom (r.left, r.top, r.right + 1.0f, r.bottom + 1.0f)
                   .getSmallestIntegerContainer();
    }

    bool isCorner (const SxRect& r, int corner)
    {
        return corner >= 1 && corner <= 4 && ! isRectUnset (r);
    }
}

CropInsideComponent::CropInsideComponent (CropController& owner)
    : SxComponent (juce::String()), controller (owner)
{
}

CropInsideComponent::~CropInsideComponent()
{
    deleteAllChildren();
}

//==============================================================================
void CropInsideComponent::fitPicture()
{
    if (! isRectUnset (imageArea))
        return;

    auto* source = controller.sourceImage;

    // Nothing to fit: the owner never opens the panel on an empty picture, and a view without one stays
    // unfitted rather than dividing by zero.
    if (source == nullptr || source->width <= 0 || source->height <= 0 || getWidth() <= 0 || getHeight() <= 0)
        return;

    const float pw = (float) source->width, ph = (float) source->height;
    const float a = pw / ph;
    // The margins are in proportion to the sides, 10 on the longer one, so the inset picture keeps
    // its aspect: a = 0.5 gives 5 and 10, a = 2 gives 10 and 5.
    const float marginX = a < 1.0f ? 10.0f * a : 10.0f;
    const float marginY = a < 1.0f ? 10.0f : 10.0f / a;

    const auto place = [this] (int fittedWidth, int fittedHeight, float mx, float my)
    {
        // Inclusive bounds explain the - 1 below: a fit 400 wide with margin 10 in a view 400 wide
        // gives left 10 and right 10 + 380 - 1 = 389, which is 380 pixels.
        const float w = (float) fittedWidth - 2.0f * mx;
        const float h = (float) fittedHeight - 2.0f * my;
        const float left = (float) ((getWidth() - fittedWidth) / 2) + mx;
        const float top = (float) ((getHeight() - fittedHeight) / 2) + my;
        return SxRect { left, top, left + std::floor (w) - 1.0f, top + std::floor (h) - 1.0f };
    };

    // The picture scaled into the view with its aspect kept, in integers: the side that limits takes the
    // view's size exactly, where a float scale would lose a pixel to rounding.
    const juce::int64 viewWidth = getWidth(), viewHeight = getHeight();
    const juce::int64 w = source->width, h = source->height;
    // Cross products compare the two aspects without dividing, in 64 bits so they cannot overflow.
    // A 3000 x 2000 picture in a 600 x 500 view gives 1500000 >= 1200000: the width limits, and
    // the height becomes 2000 * 600 / 3000 = 400.
    const bool widthLimits = w * viewHeight >= h * viewWidth;
    const int fittedWidth = (int) (widthLimits ? viewWidth : w * viewHeight / h);
    const int fittedHeight = (int) (widthLimits ? h * viewWidth / w : viewHeight);

    imageArea = place (fittedWidth, fittedHeight, marginX, marginY);

    // In a tiny view the margins use up the whole size. A square picture in a 20 x 20 view gets
    // left 10 and right 9, so it is placed again at 85 percent without margins: 17 wide, from 1 to
    // 17.
    if (imageArea.left > imageArea.right || imageArea.top > imageArea.bottom)
        imageArea = place ((int) ((float) fittedWidth * 0.85f), (int) ((float) fittedHeight * 0.85f), 0.0f, 0.0f);

    const int drawnWidth = CropGeometry::getDrawnWidth (imageArea);
    const int drawnHeight = CropGeometry::getDrawnHeight (imageArea);

    // Going back to unset lets a later call try the fit again, and keeps the other methods from
    // working on a degenerate area.
    if (drawnWidth <= 1 || drawnHeight <= 1)
    {
        imageArea = {};
        return;
    }

    const auto picture = source->createJuceImage();
    cropDisplayImage = picture.rescaled (juce::roundToInt (drawnWidth * displayScale),
                                         juce::roundToInt (drawnHeight * displayScale),
                                         juce::Graphics::highResamplingQuality);
}

void CropInsideComponent::setNormalisedCropRect (const SxRect& normalised)
{
    fitPicture();

    if (isRectUnset (imageArea))
        return;

    cropArea = CropGeometry::normalisedToArea (normalised, imageArea);
    repaint();
}

SxRect CropInsideComponent::getNormalisedCropRect()
{
    return CropGeometry::areaToNormalised (cropArea, imageArea);
}

void CropInsideComponent::setAspectMode (int mode)
{
    // Stored before anything else because getAspectRatio() below reads it. Mode 0 stops after this
    // and leaves the current rectangle as it is.
    aspectMode = mode;

    if (mode == 0)
        return;

    fitPicture();

    const int h = CropGeometry::getDrawnHeight (imageArea);

    if (isRectUnset (imageArea) || h <= 0)
        return;

    const float pictureRatio = (float) CropGeometry::getDrawnWidth (imageArea) / (float) h;
    setNormalisedCropRect (CropGeometry::getAspectRect (getAspectRatio(), pictureRatio));
}

int CropInsideComponent::getAspectMode()
{
    return aspectMode;
}

float CropInsideComponent::getAspectRatio()
{
    return CropGeometry::getAspectRatio (aspectMode, imageArea);
}

SxPoint CropInsideComponent::constrainSizeToAspect (SxPoint size)
{
    return CropGeometry::constrainSizeToAspect (size, aspectMode, getAspectRatio());
}

SxPoint CropInsideComponent::constrainRectToAspect (SxPoint size)
{
    if (aspectMode == 0)
        return size;

    const float w = (float) CropGeometry::getDrawnWidth (imageArea);
    const float h = (float) CropGeometry::getDrawnHeight (imageArea);
    const float r = getAspectRatio();

    if (h <= 0.0f || r <= 0.0f)
        return size;

    // Normalised sides are fractions of different lengths, so W / H converts between them. On a
    // 300 x 200 picture with r = 1, x = 0.5 is 150 pixels and y = 0.5 * 1.5 = 0.75 is also 150.
    size.y = size.x * (w / h) / r;
    size.z = 1.0f;
    return size;
}

//==============================================================================
void CropInsideComponent::paint (juce::Graphics& g)
{
    const auto& handles = getHandlePictures();

    if (isRectUnset (imageArea) || ! cropDisplayImage.isValid())
        return;

    const auto pictureArea = toArea (imageArea);
    const auto crop = toArea (cropArea);
    const bool hasCrop = ! isRectUnset (cropArea);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);

        // The inside of the rectangle is left out here because it is drawn separately after the
        // dimming.
        if (hasCrop)
            g.excludeClipRegion (crop.getSmallestIntegerContainer());

        g.drawImage (cropDisplayImage, pictureArea);
    }

    {
        // Outside the rectangle the picture is dimmed, inside it shows at full strength.
        juce::Graphics::ScopedSaveState state (g);
        g.setOpacity (0.6f);
        g.setColour (juce::Colour (15, 15, 15).withAlpha ((juce::uint8) 160));
        g.fillRect (pictureArea);

        // Without a rectangle the whole picture stays dimmed and no edges or handles are drawn.
        if (! hasCrop)
            return;

        // Only the clip shrinks; the picture keeps its full target area, so the bright part lines
        // up exactly with the dimmed part around it.
        g.reduceClipRegion (crop.getSmallestIntegerContainer());
        g.setOpacity (1.0f);
        g.drawImage (cropDisplayImage, pictureArea);
    }

    g.setOpacity (1.0f);
    g.setColour (juce::Colours::white);

    const float l = cropArea.left, t = cropArea.top;
    // One past the inclusive bound, with the size cut to whole pixels: left 10.5 and right 50.2
    // give 40.7, cut to 40, so r = 50.5.
    const float r = l + (float) (int) (cropArea.right - cropArea.left + 1.0f);
    const float b = t + (float) (int) (cropArea.bottom - cropArea.top + 1.0f);

    g.drawLine (l, t, r, t, 3.0f);
    g.drawLine (r, t, r, b, 3.0f);
    g.drawLine (r, b, l, b, 3.0f);
    g.drawLine (l, b, l, t, 3.0f);

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    const juce::Point<float> corners[] { { cropArea.left, cropArea.top }, { cropArea.right, cropArea.top },
                                         { cropArea.left, cropArea.bottom }, { cropArea.right, cropArea.bottom } };

    for (size_t i = 0; i < handles.size(); ++i)
        g.drawImage (handles[i], { corners[i].x - handleDrawSize / 2.0f, corners[i].y - handleDrawSize / 2.0f,
                                   handleDrawSize, handleDrawSize });
}

//==============================================================================
void CropInsideComponent::mouseDown (const juce::MouseEvent& e)
{
    lastCropMousePoint.x = e.position.x;
    lastCropMousePoint.y = e.position.y;
    // mouseUp() does nothing, so the mode of the last drag is still set here; a press outside the
    // rectangle must not continue it.
    dragMode = 0;

    const juce::Point<float> corners[] { { cropArea.left, cropArea.top }, { cropArea.right, cropArea.top },
                                         { cropArea.left, cropArea.bottom }, { cropArea.right, cropArea.bottom } };

    if (! isRectUnset (cropArea))
    {
        // Corners go before the inside, and the first one in reach wins. In a rectangle 15 wide, a
        // press right on the top-right corner is also within 20 of the top-left one and drags
        // that.
        for (int i = 0; i < 4 && dragMode == 0; ++i)
            if (e.position.getDistanceFrom (corners[i]) <= handleReach)
                dragMode = i + 1;

        if (dragMode == 0 && e.position.x >= cropArea.left && e.position.x <= cropArea.right
             && e.position.y >= cropArea.top && e.position.y <= cropArea.bottom)
            dragMode = 5;
    }

    repaint();
}

void CropInsideComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (dragMode < 1 || dragMode > 5 || isRectUnset (imageArea))
        return;

    SxPoint pointer;
    pointer.x = e.position.x;
    pointer.y = e.position.y;
    pointer = CropGeometry::clampIntoArea (pointer, imageArea);

    // Kept for the repaint below: the old outline has to be erased as well as the new one drawn.
    const auto before = cropArea;

    if (isCorner (cropArea, dragMode))
        cropArea = CropGeometry::dragCorner (cropArea, dragMode, pointer, aspectMode, getAspectRatio());
    else if (dragMode == 5)
        cropArea = CropGeometry::moveInside (cropArea, pointer.x - lastCropMousePoint.x,
                                             pointer.y - lastCropMousePoint.y, imageArea);

    // Each move step is relative to the previous one: going from x 100 to 112 and then 115 shifts
    // the rectangle by 12, then by 3.
    lastCropMousePoint = pointer;
    repaint (toRepaintArea (before).getUnion (toRepaintArea (cropArea)).expanded (repaintMargin));
}
