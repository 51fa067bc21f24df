/*
 * Builds the bitmap that stands for a library shape on the card, and stores the settings that
 * bitmap depends on. A render sizes a bordered buffer, scales the loaded shape into it, lays an
 * outline behind it and lets the owner layer add the shadow last, so the shadow follows the
 * outlined shape. Loading settings drops both the source picture and the finished bitmap, which
 * makes the next render fetch and mirror the shape again. Rendering and loading share these
 * pointers without a lock, so callers must keep them apart.
 */
#include "core/items/DuskmoorItem.h"

#include "core/app/AppServices.h"
#include "core/app/GlobalAppComponent.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/canvas/SxGeometryFunctions.h"
#include "core/image/SxBevelStraightSoft2.h"
#include "core/image/SxEdgeProfile.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxImageStoredForm.h"
#include "core/items/ArtworkItemOwner.h"
#include "core/propertyset/SxPropertySet.h"

#include <climits>
#include <cmath>

namespace
{
    constexpr float itemShadowRadiusFactor = 10.0f;
    // addItemShadow divides the weight by 0.4, so 0.4 leaves the layer's shadow strength as it is
    // and 0.55 raises it 1.375 times.
    constexpr float plainShadowWeight = 0.4f;
    constexpr float strokedShadowWeight = 0.55f;

    /** The rendered copy's side for an item side and a border: ceil (side) + 2 border, or -1 when the side
        is not finite and positive or the result could not be a buffer side.
    */
    double getRenderedSide (float side, int border) noexcept
    {
        if (! (std::isfinite (side) && side > 0.0f))
            return -1.0;

        // The sum is made in double so that a huge side cannot overflow an int before the limit
        // test. A side of 200.3 with border 17 gives 201 + 34 = 235.
        const double result = (double) std::ceil (side) + 2.0 * border;
        return result <= (double) SxImageStoredForm::maxPixels ? result : -1.0;
    }

    /** A new mask of the picture's size holding its alpha bytes. */
    SxImageAlphaByte* createAlphaMask (const SxImageRgbaBytes& picture)
    {
        auto* mask = new SxImageAlphaByte (picture.width, picture.height);
        const auto count = mask->getNumBytes();

        // Alpha is the first of the four bytes of a pixel, so byte i of the mask comes from byte
        // 4i of the picture.
        for (size_t i = 0; i < count; ++i)
            mask->pixels[i] = picture.pixels[i * 4];

        return mask;
    }
}

//==============================================================================
DuskmoorItem::~DuskmoorItem()
{
    releaseRenderedImage();
}

void DuskmoorItem::releaseRenderedImage() noexcept
{
    if (renderedImage != nullptr)
        renderedImage->release();

    renderedImage = nullptr;
}

void DuskmoorItem::copyFrom (const SxFunItem& other)
{
    if (&other == this)
        return;

    // The base copy already rebuilds the edit panel, before the artwork fields below are taken
    // over. Controls built at that point would still see this item's old flips and stroke.
    SxFunItem::copyFrom (other);

    const auto* artwork = dynamic_cast<const DuskmoorItem*> (&other);

    // From another kind of item only the base part is copied; this item's own flips, stroke, path
    // and rendered copy stay.
    if (artwork == nullptr)
        return;

    flipHorizontal = artwork->flipHorizontal;
    flipVertical = artwork->flipVertical;
    anchorToCanvas = artwork->anchorToCanvas;
    strokeSize = artwork->strokeSize;
    strokeColor = artwork->strokeColor;
    imageBorder = artwork->imageBorder;
    picturePath = artwork->picturePath;
    ownerLayer = artwork->ownerLayer;

    releaseRenderedImage();

    // Each item releases its own buffer, so the pointer must not be shared: both destructors would
    // release it.
    if (artwork->renderedImage != nullptr)
        renderedImage = SxImageRgbaBytes::clone (*artwork->renderedImage);
}

SxFunItem* DuskmoorItem::clone() const
{
    // Carries no state over; a caller who wants a duplicate follows this with copyFrom.
    return new DuskmoorItem();
}

void DuskmoorItem::buildEditControls (SxComponent* content)
{
    (void) content;
}

void DuskmoorItem::controlChanged (juce::Component* sender)
{
    if (sender == nullptr)
        return;

    if (sender->getName() == "objectBlendSlider")
    {
        if (ownerLayer != nullptr)
            ownerLayer->controlChanged (sender);

        return;
    }

    // The call-out's close report: without it the closed box would stay alive, and the item could never
    // open its panel again.
    if (callOutBox != nullptr && sender == (juce::Component*) callOutBox)
        SxFunItem::controlChanged (sender);
}

void DuskmoorItem::sliderValueChanged (juce::Slider* slider)
{
    controlChanged (slider);
}

//==============================================================================
void DuskmoorItem::saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    SxFunItem::saveToPropertySet (set, flags);

    // Left out when false, which the load reads back as false.
    if (anchorToCanvas)
        set.setBool ("anchorToCanvas", true);

    set.setInt ("flipHorizontal", flipHorizontal ? 1 : 0);
    set.setInt ("flipVertical", flipVertical ? 1 : 0);
    set.setInt ("strokeColor.red", getSxPixelRed (strokeColor));
    set.setInt ("strokeColor.green", getSxPixelGreen (strokeColor));
    set.setInt ("strokeColor.blue", getSxPixelBlue (strokeColor));
    set.setInt ("strokeColor.alpha", getSxPixelAlpha (strokeColor));
    set.setFloat ("strokeSize", strokeSize);
}

void DuskmoorItem::loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    SxFunItem::loadFromPropertySet (set, flags);

    anchorToCanvas = set.getBoolValue ("anchorToCanvas", false);

    if (anchorToCanvas)
    {
        auto* app = getAppServices();
        auto* picture = app != nullptr ? app->getSourceImage() : nullptr;

        SxPoint storedPictureSize;
        storedPictureSize.x = (float) set.getFiniteDoubleValue ("imageSize.x", 0.0);
        storedPictureSize.y = (float) set.getFiniteDoubleValue ("imageSize.y", 0.0);

        // The centre follows the canvas per axis; the size keeps the base's uniform scaling.
        if (picture != nullptr && storedPictureSize.x > 0.0f && storedPictureSize.y > 0.0f)
        {
            SxPoint currentPictureSize;
            currentPictureSize.x = (float) picture->width;
            currentPictureSize.y = (float) picture->height;

            // The base load has already moved the centre by its own uniform rule, so the stored
            // values are read again; rescaling the moved centre would apply the change twice. With
            // a stored width of 1000 and a current one of 2000, a centre x of 250 becomes 500.
            center = SxPoint();
            center.x = (float) set.getFiniteDoubleValue ("centerX", 0.0);
            center.y = (float) set.getFiniteDoubleValue ("centerY", 0.0);
            rescalePoint (center, currentPictureSize, storedPictureSize, 1);
        }
    }

    // The next render loads the picture again.
    releaseImage();
    releaseRenderedImage();

    flipHorizontal = set.getIntValue ("flipHorizontal", 0) != 0;
    flipVertical = set.getIntValue ("flipVertical", 0) != 0;

    // The casts keep the low eight bits, so a stored 300 becomes 44. The alpha test below sees the
    // value after the cast, so 256 counts as 0 there.
    strokeColor = makeSxPixel ((std::uint8_t) set.getIntValue ("strokeColor.alpha", 0),
                               (std::uint8_t) set.getIntValue ("strokeColor.red", 0),
                               (std::uint8_t) set.getIntValue ("strokeColor.green", 0),
                               (std::uint8_t) set.getIntValue ("strokeColor.blue", 0));

    if (getSxPixelAlpha (strokeColor) == 0)
        strokeColor = makeSxPixel (255, 255, 255, 255);

    strokeSize = (float) set.getFiniteDoubleValue ("strokeSize", 0.0);
}

SxImageRgbaBytes* DuskmoorItem::getRenderImage()
{
    // A render refused for its size leaves no rendered copy and a border of 0, which matches this
    // unscaled clone without a border. The item keeps ownership of the returned buffer.
    if (renderedImage == nullptr && image != nullptr)
        renderedImage = SxImageRgbaBytes::clone (*image);

    return renderedImage;
}

//==============================================================================
void DuskmoorItem::loadPicture()
{
    // Must come before ownsImage is set: the release goes by the old flag, and a shared picture
    // must not be released here.
    releaseImage();
    image = findShapeFile (picturePath);
    ownsImage = true;

    if (image == nullptr)
        return;

    // Mirroring changes the loaded buffer in place, so it is done once per load. A flag changed
    // later shows only after the picture has been loaded again.
    if (flipHorizontal)
        image->flip (true);

    if (flipVertical)
        image->flip (false);
}

void DuskmoorItem::renderItemImage (LayerRenderRequest& request)
{
    // Loading settings does not recompute the corners, so they are brought up to date before the
    // owner layer sees the item.
    updateCorners();

    if (ownerLayer != nullptr)
        ownerLayer->reservedHook116 (request);

    // Read after the hook, which receives the request by reference and may change it.
    const float renderScale = request.scale;

    // Dropped before the checks below, so that a refused render leaves nothing rather than a
    // picture of the old size.
    releaseRenderedImage();
    imageBorder = 0;

    if (! std::isfinite (renderScale))
        return;

    // Room for the outline and the shadow around the picture.
    const float borderExtent = std::ceil (34.0f * renderScale);
    // A scale of 0.5 gives 17 and one of 0.01 gives 1; zero and negative scales also give 1. Too
    // large an extent becomes -1, which refuses the render and avoids an int conversion out of
    // range.
    const int border = borderExtent < 2.0f ? 1 : (borderExtent > (float) SxImageStoredForm::maxPixels ? -1 : (int) borderExtent);
    const double renderedWidth = border > 0 ? getRenderedSide (scale.x, border) : -1.0;
    const double renderedHeight = border > 0 ? getRenderedSide (scale.y, border) : -1.0;

    // Sizes come from saved files: refuse what no stored picture could hold rather than allocate it.
    if (renderedWidth < 0.0 || renderedHeight < 0.0
         || ! SxImageStoredForm::isPlausibleSize ((juce::int64) renderedWidth, (juce::int64) renderedHeight))
        return;

    // Done only once the size is accepted, so a refused render loads nothing. When no shape is
    // found, the buffer is still made and the later steps still run.
    if (request.fullSize || image == nullptr)
        loadPicture();

    renderedImage = new SxImageRgbaBytes ((int) renderedWidth, (int) renderedHeight);
    imageBorder = border;

    if (image != nullptr && image->width > 0 && image->height > 0)
    {
        // Both rectangles name their last pixel, hence the - 1. For a rendered width of 235 and
        // border 17 the target runs from 17 to 217, which is 201 pixels.
        const SxRect sourceRect { 0.0f, 0.0f, (float) (image->width - 1), (float) (image->height - 1) };
        const SxRect destRect { (float) border, (float) border,
                                (float) (renderedImage->width - border - 1), (float) (renderedImage->height - border - 1) };
        renderedImage->resampleFrom (*image, sourceRect, destRect, 1);
    }

    // A full-size picture is not kept between renders.
    if (request.fullSize)
        releaseImage();

    // A strokeSize of 0.25 at scale 2 gives 5 pixels; 0.04 gives 0.8, which is below 1 and draws
    // no outline.
    const float strokeRadius = strokeSize * 10.0f * renderScale;

    if (strokeRadius >= 1.0f)
    {
        // Converting a float beyond the int range is undefined, so large and infinite values are
        // capped first; others lose their fraction.
        const int radius = strokeRadius >= (float) INT_MAX ? INT_MAX : (int) strokeRadius;
        const SxBevelStraightSoft2 profile;

        // The mask is taken from the picture's alpha before any colour is drawn, then worked on in
        // place as both source and target.
        auto* mask = createAlphaMask (*renderedImage);
        applyEdgeProfile (*mask, *mask, radius, true, &profile, 128);

        auto* stroke = new SxImageRgbaBytes (renderedImage->width, renderedImage->height);
        stroke->fillColorThroughMask (strokeColor, *mask);
        // The picture goes on top of the stroke colour, so the outline shows only where the
        // picture does not cover it.
        SxImageRgbaBytes::compositeOver (*stroke, *renderedImage);
        mask->release();

        // The stroke buffer now holds the outlined picture: it replaces the plain copy.
        renderedImage->release();
        renderedImage = stroke;
    }

    // The weight goes by strokeSize, not by whether an outline was drawn: 0.25 at scale 0.25 draws
    // none but still takes the stroked weight.
    if (ownerLayer != nullptr)
        ownerLayer->addItemShadow (renderedImage, this, renderScale, itemShadowRadiusFactor,
                                   strokeSize > 0.0f ? strokedShadowWeight : plainShadowWeight);
}

float DuskmoorItem::getRenderMargin (float renderScale)
{
    // Stays within the rendered border for positive scales: at scale 2 it is 20 pixels of a border
    // of 68.
    return 10.0f * renderScale;
}

// Uses the plain weight whatever strokeSize is, unlike renderItemImage.
void DuskmoorItem::applyOwnerShadow (SxImageRgbaBytes* picture, float renderScale)
{
    if (ownerLayer != nullptr)
        ownerLayer->addItemShadow (picture, this, renderScale, itemShadowRadiusFactor, plainShadowWeight);
}
