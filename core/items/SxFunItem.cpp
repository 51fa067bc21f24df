/*
 * Keeps a placed picture's state and moves it between items and property sets. Saving writes the
 * placement together with the working picture's size, and loading compares that size with the
 * current one to carry the placement over. Picture ownership hangs on a flag beside the pointer,
 * so the two must change in step. Copying replaces the picture and then builds a fresh edit panel,
 * while opening the panel goes through a posted message that may outlive the item.
 */
#include "core/items/SxFunItem.h"

#include "core/app/AppDocumentView.h"
#include "core/app/AppServices.h"
#include "core/app/GlobalAppComponent.h"
#include "core/canvas/SxGeometryFunctions.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/propertyset/SxPropertySet.h"
#include "toolkit/base/SxComponent.h"

#include <cmath>

namespace
{
    /** The working picture's width and height, or (0, 0) while no picture is open. */
    SxPoint getWorkingPictureSize()
    {
        SxPoint size;
        // These zeros also stand when there are no application services, and isUsablePictureSize
        // rejects them.
        size.x = size.y = 0.0f;

        if (auto* app = getAppServices())
            if (auto* picture = app->getSourceImage())
            {
                size.x = (float) picture->width;
                size.y = (float) picture->height;
            }

        return size;
    }

    /** A picture size a rescale can divide by: both sides finite and above 0. */
    bool isUsablePictureSize (const SxPoint& size) noexcept
    {
        return std::isfinite (size.x) && std::isfinite (size.y) && size.x > 0.0f && size.y > 0.0f;
    }

    float readFloat (const SxPropertySet& set, const char* key)
    {
        // A missing key reads as 0, so a set without "scaleX" gives an item of width 0 rather than
        // the default 1.
        return (float) set.getFiniteDoubleValue (key, 0.0);
    }

    void resetFurtherCoordinates (SxPoint& point) noexcept
    {
        point.z = 1.0f;
        point.extra[0] = point.extra[1] = point.extra[2] = 0.0f;
    }
}

//==============================================================================
SxFunItem::SxFunItem()
{
    center.x = center.y = 0.0f;
    orientation = 0.0;
    scale.x = scale.y = 1.0f;
    isSelected = false;
    // Comes last because the corners are worked out from the placement set above.
    updateCorners();
}

SxFunItem::~SxFunItem()
{
    // The panel deletes the content it has taken over, so editContent must be null by then; a
    // pointer left in it would be deleted twice. What the next line deletes is content that no
    // panel received.
    destroyEditPanel();
    delete editContent;
    releaseImage();
}

void SxFunItem::releaseImage() noexcept
{
    // The flag only decides on the release. The pointer is cleared either way, and ownsImage keeps
    // its value, so code that sets a new picture must set the flag too.
    if (image != nullptr && ownsImage)
        image->release();

    image = nullptr;
}

//==============================================================================
void SxFunItem::copyFrom (const SxFunItem& other)
{
    if (&other == this)
        return;

    SxTransform::operator= (other);
    isSelected = other.isSelected;

    owner = other.owner;
    document = other.document;
    placementImageFileName = other.placementImageFileName;

    // The old picture goes by this item's own flag, so the release must come before the flag is
    // overwritten. Swapped, a shared picture could be released or an owned one leaked.
    releaseImage();
    ownsImage = other.ownsImage;

    // A shared picture is not cloned, so it must outlive both items.
    if (other.image != nullptr)
        image = other.ownsImage ? SxImageRgbaBytes::clone (*other.image) : other.image;

    showsEditButton = other.showsEditButton;
    showsLockButton = other.showsLockButton;
    showsDeleteButton = other.showsDeleteButton;
    showsDuplicateButton = other.showsDuplicateButton;
    showsResetButton = other.showsResetButton;
    isCurrentlyLocked = other.isCurrentlyLocked;
    showsPanelTitle = other.showsPanelTitle;
    isFreeFormAspect = other.isFreeFormAspect;

    // The other's panel, call-out and controls stay its own.
    destroyEditPanel();
    hasEditPanel = false;

    // Runs after the flags and document are copied, since showsPanelTitle decides the panel's
    // frame.
    createEditPanel();
}

SxFunItem* SxFunItem::clone() const
{
    // A subclass must override this, or its clone would be a plain SxFunItem.
    return new SxFunItem();
}

void SxFunItem::restoreFromPropertySet (SxPropertySet& set)
{
    PropertySetFlags flags;
    // The call is virtual, so a subclass's keys are restored as well.
    loadFromPropertySet (set, &flags);
}

SxPoint SxFunItem::getEditPanelSize()
{
    SxPoint size;
    size.x = size.y = 320.0f;
    return size;
}

void SxFunItem::buildEditControls (SxComponent* content)
{
    (void) content;
}

SxPoint SxFunItem::getDefaultSize()
{
    const float unit = document != nullptr ? document->getImageScaleUnit() : 1.0f;

    SxPoint size;
    size.y = 150.0f * unit;
    // A 400 x 200 picture with a unit of 2 gives 300 high and 2 x 300 = 600 wide. Without a
    // picture, or with one of height 0, the size is square, which also avoids dividing by zero.
    size.x = image != nullptr && image->height > 0 ? (float) image->width / (float) image->height * size.y
                                                   : size.y;
    size.z = 1.0f;
    return size;
}

// JUCE counts references to a posted message and frees it after delivery, so it is not deleted
// here.
void SxFunItem::openEditMenu()
{
    (new OpenEditMenuMessage (this))->post();
}

void SxFunItem::toggleLocked()
{
    isCurrentlyLocked = ! isCurrentlyLocked;
}

bool SxFunItem::fitsEditPanel()
{
    auto* app = getAppServices();
    // With the default panel size the host must be at least 320 + 150 = 470 high; a subclass with
    // a taller panel needs more.
    return app != nullptr && (float) app->getOverlayHost().getHeight() >= getEditPanelSize().y + 150.0f;
}

//==============================================================================
void SxFunItem::saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    (void) flags;

    if (placementImageFileName.isNotEmpty())
        set.setString ("placementImageFileName", placementImageFileName);

    // Without a picture the size is written as 0, which the load reads as "unknown": nothing is rescaled.
    const auto pictureSize = getWorkingPictureSize();
    // Size and centre are stored in the working picture's units, so they mean little without this
    // reference size.
    set.setFloat ("imageSize.x", pictureSize.x);
    set.setFloat ("imageSize.y", pictureSize.y);
    set.setFloat ("scaleX", scale.x);
    set.setFloat ("scaleY", scale.y);
    set.setFloat ("centerX", center.x);
    set.setFloat ("centerY", center.y);
    set.setFloat ("orientation", (float) orientation);
    set.setBool ("isCurrentlyLocked", isCurrentlyLocked);
    // Written even when false, because the load takes a missing key as true.
    set.setBool ("isFreeFormAspect", isFreeFormAspect);
}

void SxFunItem::loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    (void) flags;

    placementImageFileName = set.getValue ("placementImageFileName", {});

    SxPoint storedPictureSize;
    storedPictureSize.x = readFloat (set, "imageSize.x");
    storedPictureSize.y = readFloat (set, "imageSize.y");
    const auto currentPictureSize = getWorkingPictureSize();

    scale.x = readFloat (set, "scaleX");
    scale.y = readFloat (set, "scaleY");
    center.x = readFloat (set, "centerX");
    center.y = readFloat (set, "centerY");

    // A set saved without a picture, or a load without one, has no ratio to apply: the stored values stand.
    if (isUsablePictureSize (storedPictureSize) && isUsablePictureSize (currentPictureSize))
    {
        // The current size is passed before the stored one; swapping them would invert the ratio.
        // From 1000 x 1000 to 500 x 800 the ratios are 0.5 and 0.8, so the smaller one turns an
        // item of 200 x 100 into 100 x 50.
        rescalePoint (scale, currentPictureSize, storedPictureSize, 3);
        rescalePoint (center, currentPictureSize, storedPictureSize, 4);
    }

    // Done outside the condition, so the coordinates that are not saved get fixed values whether
    // or not a rescale took place.
    resetFurtherCoordinates (scale);
    resetFurtherCoordinates (center);

    orientation = readFloat (set, "orientation");
    isCurrentlyLocked = set.getBoolValue ("isCurrentlyLocked", false);
    isFreeFormAspect = set.getIntValue ("isFreeFormAspect", 1) != 0;
}

juce::String SxFunItem::getTypeName()
{
    return "FunItem";
}

SxImageRgbaBytes* SxFunItem::getRenderImage()
{
    // The item keeps ownership; the pointer is good only until the picture is replaced or dropped.
    return image;
}

//==============================================================================
void OpenEditMenuMessage::messageCallback()
{
    // The item is deleted on this same thread, so it cannot vanish between the test and the call.
    if (auto* target = item.get())
        target->showEditCallOut();
}
