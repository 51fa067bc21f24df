// Doubles and helpers for the card layer's tests: an application component with a working picture of the
// test's size that counts undo states, a recorder of the stack's render requests, and small readers of
// property sets. Test thread (the message thread of the test program).
#pragma once

#include "card/layers/GlintwoodEffect.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/archive/ContentArchive.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/items/DuskmoorItem.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerManagerCallback.h"
#include "core/layers/LayerRegistry.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <memory>

//==============================================================================
/** The application as the card layer sees it: the global component while it lives, with a document, a
    working picture of the test's size (none by default) and a count of undo states. Reads the program's
    own content archive.
*/
class CardTestAppComponent : public GenericAppComponent
{
public:
    CardTestAppComponent()
    {
        document = new GenericAppDocument (false);
        addChildComponent (document);
    }

    ~CardTestAppComponent() override
    {
        setWorkingPicture (0, 0);
    }

    juce::String getResourceArchiveName() override          { return "Glintwood"; }

    void addUndoState() override                            { ++undoStates; }

    /** A transparent working picture of width x height; 0 x 0 removes it. */
    void setWorkingPicture (int width, int height)
    {
        if (workingImage != nullptr)
            workingImage->release();

        workingImage = width > 0 && height > 0 ? new SxImageRgbaBytes (width, height) : nullptr;
    }

    int undoStates = 0;
};

/** Counts the renders a stack asks its owner for, and those of the whole picture. */
class RenderRecorder : public LayerManagerCallback
{
public:
    void startRender (bool, const SxRect* region) override
    {
        ++renders;
        wholePictureRenders += region == nullptr ? 1 : 0;
    }

    int renders = 0;
    int wholePictureRenders = 0;
};

//==============================================================================
/** The keys of a set, in order, joined by commas. */
inline juce::String keyListOf (SxPropertySet& set)
{
    return set.getAllProperties().getAllKeys().joinIntoString (",");
}

/** A set's pairs as "key=value" lines, in order: two sets with the same text hold the same values. */
inline juce::String pairsOf (SxPropertySet& set)
{
    const auto all = set.getAllProperties();
    juce::StringArray lines;

    for (int i = 0; i < all.size(); ++i)
        lines.add (all.getAllKeys()[i] + "=" + all.getAllValues()[i]);

    return lines.joinIntoString ("\n");
}

/** The path of a shape of the program's library ("category/stored name"), the first of its first folder. */
inline juce::String firstLibraryShapePath()
{
    for (const auto& category : findShapeCategories())
        if (category.startsWith ("Shapes/"))
            if (const auto names = getContentArchiveItemNames (category, true); ! names.isEmpty())
                return category + "/" + names[0];

    return {};
}

/** Registers both layer prototypes once per process, as the application does at start. */
inline void registerCardPrototypesOnce()
{
    static const bool registered = []
    {
        registerLayerEffect (new GlintwoodEffect());
        registerLayerEffect (new HolidayArtworkLayer());
        return true;
    }();

    (void) registered;
}

/** An artwork item of the layer, placed against the current working picture, as the library adds one. */
inline DuskmoorItem* addPlacedItem (GlintwoodEffect& layer, const juce::String& path, float cx, float cy,
                                    float w, float h)
{
    auto* item = new DuskmoorItem();
    item->owner = &layer;
    item->ownerLayer = &layer;
    item->picturePath = path;
    item->placementImageFileName = path;
    item->center.x = cx;
    item->center.y = cy;
    item->scale.x = w;
    item->scale.y = h;
    item->updateCorners();
    layer.items.push_back (item);
    return item;
}
