// Doubles for the placed-item tests: an application component whose working picture size the test chooses,
// and an owner layer and a delegate that record what the items ask of them.
#pragma once

#include "core/image/SxImageRgbaBytes.h"
#include "core/items/ArtworkItemOwner.h"
#include "core/layers/LayerRenderRequest.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "tools/FunStuffDelegate.h"
#include "tests/support/SamePixels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

/** The keys of a set, in order, joined by commas. */
inline juce::String keysOf (SxPropertySet& set)
{
    return set.getAllProperties().getAllKeys().joinIntoString (",");
}

/** The values of a set, in key order, joined by commas. */
inline juce::String valuesOf (SxPropertySet& set)
{
    return set.getAllProperties().getAllValues().joinIntoString (",");
}

//==============================================================================
/** The application component as items see it: a working picture of a chosen size (none by default) and a
    document. Becomes the global application component while it lives.
*/
class ItemTestAppComponent : public GenericAppComponent
{
public:
    ItemTestAppComponent()
    {
        document = new GenericAppDocument (false);
        addChildComponent (document);
    }

    ~ItemTestAppComponent() override
    {
        setWorkingPicture (0, 0);
    }

    /** A transparent working picture of width x height; 0 x 0 removes it. */
    void setWorkingPicture (int width, int height)
    {
        if (workingImage != nullptr)
            workingImage->release();

        workingImage = width > 0 && height > 0 ? new SxImageRgbaBytes (width, height) : nullptr;
    }
};

//==============================================================================
/** Records every owner call in order, with the arguments of the last shadow. */
class RecordingArtworkOwner : public ArtworkItemOwner
{
public:
    void reservedHook116 (LayerRenderRequest& request) override
    {
        calls.add ("hook");
        hookRequest = &request;
    }

    void addItemShadow (SxImageRgbaBytes* image, SxTransform* item, float scale, float radiusFactor,
                        float weight) override
    {
        calls.add ("shadow");
        shadowImage = image;
        shadowItem = item;
        shadowScale = scale;
        shadowRadiusFactor = radiusFactor;
        shadowWeight = weight;
    }

    void controlChanged (juce::Component* sender) override
    {
        calls.add ("control");
        senders.add (sender);
    }

    juce::StringArray calls;
    LayerRenderRequest* hookRequest = nullptr;
    SxImageRgbaBytes* shadowImage = nullptr;
    SxTransform* shadowItem = nullptr;
    float shadowScale = 0.0f, shadowRadiusFactor = 0.0f, shadowWeight = 0.0f;
    juce::Array<juce::Component*> senders;
};

/** A delegate that only exists to be pointed at. */
class NullFunStuffDelegate : public FunStuffDelegate
{
};
