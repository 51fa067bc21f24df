/*
 * Holds the editable state of the card layer: where the photo and the other items lie, the mat,
 * and the strengths and colours of the look. The photo item is made with the layer and outlives
 * the other items, which a reset or an unrelated new picture deletes. Resets, mat changes, tilts
 * and picture changes first go through passRenderGate, since a render reads this state without a
 * lock. A new picture recentres the photo and either rescales or drops the rest, using
 * workingImageSize as the size they were placed for.
 */
#include "card/layers/GlintwoodEffect.h"

#include "card/layers/ItemPictureFit.h"
#include "card/presets/StockPresetInstaller.h"
#include "core/app/GlobalAppComponent.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/canvas/SxGeometryFunctions.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageFilters.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/items/DuskmoorItem.h"
#include "core/layers/LayerCallback.h"
#include "core/layers/LayerManager.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/app/GenericAppComponent.h"
#include "tools/SxFunStuffPlacementTool.h"

#include <algorithm>
#include <cmath>

namespace
{
    const SxPixel opaqueWhite = makeSxPixel (255, 255, 255, 255);

    /** The eight tone colours of the random look (red, green, blue; alpha is always 255). */
    constexpr std::uint8_t toneColours[8][3] =
    {
        { 200,   0,   0 }, {   0, 200,   0 }, {   0,   0, 200 }, { 200, 200,   0 },
        { 180,   0, 180 }, {   0, 200, 200 }, { 200, 128,   0 }, { 200, 118,   0 },
    };

    /** The tilts the mat's ready-made styles put on the photo, in radians (3.5 and -4 degrees). */
    constexpr double presetTilts[] = { 0.0610865, -0.0698132 };
    // In radians, about 0.11 degrees; it absorbs the rounding between these constants and the
    // angle applyPhotoTilt computes from degrees.
    constexpr double presetTiltTolerance = 0.002;

    /** Margin kept between a tilted photo and the picture's edges, as a fraction of the shorter side. */
    constexpr double tiltMarginFraction = 0.04;

    SxPoint sizeOf (const SxImageRgbaBytes* image) noexcept
    {
        SxPoint size;
        size.x = image != nullptr ? (float) image->width : 0.0f;
        size.y = image != nullptr ? (float) image->height : 0.0f;
        return size;
    }

    bool hasArea (const SxPoint& size) noexcept
    {
        return size.x > 0.0f && size.y > 0.0f;
    }

    bool isPresetTilt (double orientation) noexcept
    {
        for (auto tilt : presetTilts)
            if (std::abs (orientation - tilt) <= presetTiltTolerance)
                return true;

        return false;
    }

    // Gives back one reference and nulls the caller's own pointer, so releasing the same buffer
    // again, as the destructor may do after releaseRenderCache, does nothing.
    template <typename Image>
    void releaseImage (Image*& image) noexcept
    {
        if (image != nullptr)
            image->release();

        image = nullptr;
    }
}

//==============================================================================
GlintwoodEffect::GlintwoodEffect()
{
    // Made here and deleted only in the destructor; the other methods use it without testing for
    // null.
    photoItem = new DuskmoorItem();
    photoItem->showsDeleteButton = false;
    photoItem->showsEditButton = false;
    photoItem->showsResetButton = true;

    // The card's reset and random look also when an artwork or text layer is being built, whose own
    // overrides would do nothing (and whose parts do not exist yet).
    GlintwoodEffect::resetToDefaults();
}

GlintwoodEffect::~GlintwoodEffect()
{
    releaseImage (cardImage);
    releaseImage (photoBuffer);
    releaseImage (snowBuffer);
    deleteItemsExceptPhoto();
    // The call above spares the photo even when the list holds it, so it is deleted here, exactly
    // once.
    delete photoItem;
    photoItem = nullptr;
}

// Waits for a running preview before the caller changes what it reads; true is for callers that
// make its result useless. A layer without a manager has no render to wait for and returns at
// once, as does one without an application component.
void GlintwoodEffect::passRenderGate (bool discardResult)
{
    if (layerManager == nullptr)
        return;

    if (auto* app = getGlobalAppComponent())
        app->waitForPreviewRender (discardResult);
}

void GlintwoodEffect::deleteItemsExceptPhoto()
{
    // Render threads read the items without a lock: the render gate keeps them apart from this.
    jassert (layerManager == nullptr || ! layerManager->isRenderInProgress());

    // The list is emptied before anything is deleted, so it never holds a dangling pointer. This
    // takes the photo out of the list too, if it was there, but keeps the object.
    auto doomed = std::move (items);
    items.clear();

    for (auto* item : doomed)
        if (item != photoItem)
            delete item;
}

// Zero by zero when there is no callback or no source picture; callers test this with hasArea
// before they calculate.
SxPoint GlintwoodEffect::getWorkingPictureSize()
{
    return sizeOf (layerCallback != nullptr ? layerCallback->getSourceImage() : nullptr);
}

//==============================================================================
bool GlintwoodEffect::isArtworkLayer()                              { return false; }

SxImageRgbaBytes* GlintwoodEffect::getLayerImage()                  { return outputImage; }

// Hands out the layer's own mat, not a copy: edits made through the pointer reach renderMatSpec
// when matSpecChanged is called.
HolidayPhotoMat::Spec* GlintwoodEffect::getMatSpec()                { return &matSpec; }

void GlintwoodEffect::setMatSpec (const HolidayPhotoMat::Spec& spec)
{
    matSpec = spec;

    // Only the render's copy is guarded by the lock; matSpec itself is the editing side.
    const juce::ScopedLock lock (matLock);
    renderMatSpec = spec;
}

void GlintwoodEffect::matSpecChanged()
{
    // A colour committed by the mat panel's timer may arrive while a render runs; the render reads the
    // mat it was given and must end before the layer is marked and the undo state taken.
    passRenderGate (false);
    // Copies the edits already made in matSpec over to renderMatSpec; this comes before the undo
    // state and the change notice, so both follow a complete update.
    setMatSpec (matSpec);

    if (layerCallback != nullptr)
        layerCallback->addUndoState();

    layerChanged (nullptr);
}

// Turns the photo about its centre and resizes it to stay inside the picture with a margin. Zero
// degrees sets it upright again and lets it grow back. Nothing happens without a picture.
void GlintwoodEffect::applyPhotoTilt (float degrees)
{
    const auto picture = getWorkingPictureSize();

    if (! hasArea (picture))
        return;

    // Zero takes back only a tilt that matches a ready-made style; a photo at another angle, or
    // already upright, stays as it is.
    if (degrees == 0.0f && ! isPresetTilt (photoItem->orientation))
        return;

    // The render reads the photo's placement without a lock.
    passRenderGate (false);

    const double m = std::min (picture.x, picture.y);
    const double margin = 2.0 * tiltMarginFraction * m;
    const double cx = photoItem->center.x, cy = photoItem->center.y;
    // The centre stays put, so the room is twice the distance to the nearer edge, less the margin.
    // A photo centred in a 1000 by 1000 picture has 1000 - 80 = 920 each way. A centre on or
    // outside an edge gives a negative room, and then no resizing follows.
    const double availableX = 2.0 * std::min (cx, (double) picture.x - cx) - margin;
    const double availableY = 2.0 * std::min (cy, (double) picture.y - cy) - margin;
    const double w = photoItem->scale.x, h = photoItem->scale.y;

    // Both sizes are divisors below; written this way, the test also turns away NaN.
    if (! (w > 0.0 && h > 0.0))
        return;

    double k;
    bool resize;

    if (degrees != 0.0f)
    {
        const double angle = (double) degrees * 3.1415927 / 180.0;
        photoItem->orientation = angle;
        const double c = std::abs (std::cos (angle)), s = std::abs (std::sin (angle));
        // The divisors are the width and height of the upright box around the tilted photo. At 3.5
        // degrees a 1000 by 1000 photo spans about 1059, so with 920 available k is about 0.87 and
        // each side becomes about 869.
        k = std::min ({ 1.0, availableX / (w * c + h * s), availableY / (h * c + w * s) });
        resize = k > 0.2 && k < 1.0;    // the photo only shrinks, and never below a fifth
    }
    else
    {
        photoItem->orientation = 0.0;
        // Growth stops at the margin, not at the earlier size: a side of 869 with 920 available
        // gives k of about 1.06 and ends at 920, even if it was 1000 before the tilt.
        k = std::min (availableX / w, availableY / h);
        resize = k > 1.0 && k < 1.25;   // it grows back by at most a quarter
    }

    if (resize)
    {
        photoItem->scale.x = (float) (k * w);
        photoItem->scale.y = (float) (k * h);
    }

    photoItem->scale.z = 1.0f;
    photoItem->updateCorners();
}

void* GlintwoodEffect::reservedHook112()                            { return nullptr; }

// Rebuilds one saved artwork item and appends it to the list. The picture is looked up before the
// item is made, so a missing file returns false and leaves the layer unchanged.
bool GlintwoodEffect::addItemFromPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    const auto name = set.getValue ("fileName", {});
    auto* picture = findShapeFile (name);

    if (picture == nullptr)
        return false;

    auto* item = new DuskmoorItem();

    if (auto* app = getGlobalAppComponent())
        item->document = app->document;

    item->owner = this;
    item->ownerLayer = this;
    item->showsDeleteButton = ! isArtworkLayer();
    item->showsDuplicateButton = ! isArtworkLayer();

    // Loading comes before the flips because it supplies their flags, and before the two file
    // names so that the name looked up here is the one that stays.
    item->loadFromPropertySet (set, flags);
    item->placementImageFileName = name;
    item->picturePath = name;
    item->createEditPanel();

    if (item->flipHorizontal)
        picture->flip (true);

    if (item->flipVertical)
        picture->flip (false);

    // From here the item owns the picture; the flips above have already changed its pixels.
    item->image = picture;
    item->ownsImage = true;
    fitItemPicture (*picture, 900);

    items.push_back (item);
    return true;
}

void GlintwoodEffect::reservedHook116 (LayerRenderRequest&)         {}
void GlintwoodEffect::reservedHook117()                             {}

//==============================================================================
Layer* GlintwoodEffect::clone()                                     { return new GlintwoodEffect(); }

// Deletes the other items and restores the defaults, but leaves the photo's placement alone. The
// closing randomize replaces the tone colour and the tone, saturation, contrast and snow strengths
// set here, so only the remaining defaults last.
void GlintwoodEffect::resetToDefaults()
{
    passRenderGate (false);
    deleteItemsExceptPhoto();

    toneColorStrength = 0.25f;
    toneColor = makeSxPixel (255, 70, 30, 0);
    saturationStrength = 0.5f;
    contrastStrength = 0.5f;
    objectBlendMain = 0.5f;
    snowStrength = 0.75f;
    snowFileName = "1";
    paperStrength = 0.25f;
    shadowDirection = 0;
    shadowOpacity = 0.4f;
    shadowSoftness = 0.5f;
    shadowDistance = 0.4f;

    setMatSpec ({});

    backgroundStyle = 1;
    backgroundColor = opaqueWhite;
    backgroundStrength = 1.0f;
    backgroundPaper = "01_t";
    backgroundPaperColor = opaqueWhite;
    backgroundPaperTintStrength = 0.0f;
    renderShadows = true;

    GlintwoodEffect::randomize();
}

void GlintwoodEffect::randomize()
{
    // One draw per statement: the order of the draws is part of the look a seed gives.
    const float r1 = getRandomFloat();
    const float r2 = getRandomFloat();
    const float r3 = getRandomFloat();
    const float r4 = getRandomFloat();
    const float r5 = getRandomFloat();

    // For draws from 0 to 1 the ranges are tone 0.15 to 0.65, saturation 0.05 to 0.8, contrast 0.5
    // to 1 and snow 0.3 to 0.7.
    toneColorStrength = r1 * 0.5f + 0.15f;
    saturationStrength = r2 * 0.75f + 0.05f;
    contrastStrength = r3 * 0.5f + 0.5f;
    snowStrength = r4 * 0.4f + 0.3f;

    // A draw of 0.5 picks row 4; the limit keeps a draw of exactly 1, which would give 8, inside
    // the table.
    const auto& row = toneColours[juce::jlimit (0, 7, (int) (r5 * 8.0f))];
    toneColor = makeSxPixel (255, row[0], row[1], row[2]);

    if (! panels.isEmpty())
        updateControls();
}

juce::String GlintwoodEffect::getDisplayName()                      { return isArtworkLayer() ? "Artwork" : "Background"; }
bool GlintwoodEffect::panelsScrollVertically()                      { return ! isArtworkLayer(); }
int GlintwoodEffect::getPanelCount()                                { return 1; }
SxTool* GlintwoodEffect::getPrimaryTool()                           { return photoTool; }
bool GlintwoodEffect::isBackgroundLayer()                           { return ! isArtworkLayer(); }

//==============================================================================
void GlintwoodEffect::workingImageChanged (SxImageRgbaBytes* image, bool remap)
{
    // The pictures are being replaced: a running preview's result is of no use.
    passRenderGate (true);
    Layer::workingImageChanged (image, remap);

    releaseImage (cardImage);
    releaseImage (photoBuffer);
    releaseImage (snowBuffer);
    paperTexture = juce::Image();

    const auto newSize = sizeOf (image);

    if (remap)
    {
        // Items placed before any picture have no size to scale from; they keep their place.
        if (hasArea (workingImageSize) && hasArea (newSize))
        {
            // workingImageSize still holds the previous picture's size here and must not be
            // updated until this loop is done. The photo is skipped because it is placed afresh
            // below.
            for (auto* item : items)
            {
                if (item == photoItem)
                    continue;

                auto* artwork = dynamic_cast<DuskmoorItem*> (item);
                const bool anchored = artwork != nullptr && artwork->anchorToCanvas;

                rescalePoint (item->scale, newSize, workingImageSize, 3);
                rescalePoint (item->center, newSize, workingImageSize, anchored ? 1 : 4);
                item->updateCorners();
            }
        }
    }
    else
    {
        deleteItemsExceptPhoto();
    }

    workingImageSize = newSize;
    workingImageSize.z = 1.0f;

    // The photo fills the new picture upright in both cases, so an earlier move, resize or tilt is
    // dropped: a 2000 by 1000 picture puts its centre at 1000, 500.
    photoItem->center.x = newSize.x * 0.5f;
    photoItem->center.y = newSize.y * 0.5f;
    photoItem->scale.x = newSize.x;
    photoItem->scale.y = newSize.y;
    photoItem->scale.z = 1.0f;
    photoItem->orientation = 0.0;
    photoItem->updateCorners();

    // A remap keeps the photo's stroke; otherwise it goes back to none, in white.
    if (! remap)
    {
        photoItem->strokeSize = 0.0f;
        photoItem->strokeColor = opaqueWhite;
    }

    if (photoTool != nullptr)
        selectTool (photoTool);
}

void GlintwoodEffect::installStockPresets()
{
    installStockPresetLibrary (false);
}

// Frees only the buffers; the items, the photo's placement and the look's settings stay.
void GlintwoodEffect::releaseRenderCache()
{
    Layer::releaseRenderCache();
    releaseImage (cardImage);
    releaseImage (photoBuffer);
    releaseImage (snowBuffer);
}

void GlintwoodEffect::remapToImage (SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    Layer::remapToImage (from, to);

    const auto fromSize = sizeOf (from), toSize = sizeOf (to);

    if (! hasArea (fromSize) || ! hasArea (toSize))
        return;

    for (auto* item : items)
    {
        // The photo is rescaled once after the loop; without this test it would be scaled twice if
        // the list held it.
        if (item != photoItem)
        {
            item->rescale (toSize, fromSize, 1);
            item->updateCorners();
        }
    }

    photoItem->rescale (toSize, fromSize, 1);
    photoItem->updateCorners();
}

// Takes the same from and to as remapToImage and undoes it by swapping the sizes passed to
// rescale. If either picture is missing or empty, no item is touched.
void GlintwoodEffect::remapBackFromImage (SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    Layer::remapBackFromImage (from, to);

    const auto fromSize = sizeOf (from), toSize = sizeOf (to);

    if (! hasArea (fromSize) || ! hasArea (toSize))
        return;

    for (auto* item : items)
    {
        if (item != photoItem)
        {
            item->rescale (fromSize, toSize, 1);
            item->updateCorners();
        }
    }

    photoItem->rescale (fromSize, toSize, 1);
    photoItem->updateCorners();
}
