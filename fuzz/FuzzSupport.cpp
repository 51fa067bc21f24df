/*
 * Supplies the harnesses with checks, reads and layers that drive the program's readers over
 * outside bytes. A harness that rebuilds layers calls registerFuzzLayers first, so that both class
 * names are known when a stack is loaded. decodeAndFinish takes bytes through decoder, camera data
 * and finishing, and uses fuzzCheck to turn a broken result into an abort; input the decoder
 * refuses simply ends the run.
 */
#include "fuzz/FuzzSupport.h"

#include "core/canvas/SxPlacement.h"
#include "core/canvas/SxSegment.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerRegistry.h"
#include "core/layers/SubLayer.h"
#include "core/platform/CameraDataReader.h"
#include "core/platform/PictureLimits.h"
#include "core/propertyset/ParseXmlFromOutside.h"
#include "core/propertyset/SxPropertySet.h"

#include <cstdio>
#include <cstdlib>

//==============================================================================
// Layer classes saved by class name live at global scope with exactly their saved names.

/** Reads what real layers read from their settings: a stored picture and mask in both forms, a placement
    snapshot, a segment and numbers.
*/
class FuzzPictureLayer : public Layer
{
public:
    Layer* clone() override     { return new FuzzPictureLayer(); }

    void loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags) override
    {
        Layer::loadFromPropertySet (set, flags);

        // A stored image is either compressed (false) or raw (true), so each pass tries the same
        // keys in one form. Null means that form gave no image; a returned one is released at
        // once.
        for (const bool raw : { false, true })
        {
            if (auto* picture = SxImageRgbaBytes::loadFromPropertySet (set, "picture", raw))
                picture->release();

            if (auto* mask = SxImageAlphaByte::loadFromPropertySet (set, "mask", raw))
                mask->release();
        }

        SxPlacement placement;
        placement.loadFromPropertySet (set, "placement", { 640.0f, 480.0f }, 0);

        SxSegment segment;
        segment.loadFromPropertySet (set, "segment");

        amount = set.getFiniteDoubleValue ("amount", 0.5);
    }

    double amount = 0.0;
};

class FuzzSubLayer : public SubLayer
{
public:
    Layer* clone() override     { return new FuzzSubLayer(); }
};

//==============================================================================
void fuzzCheck (bool condition, const char* what)
{
    if (condition)
        return;

    std::fprintf (stderr, "fuzz invariant failed: %s\n", what);
    std::abort();
}

void readEveryValue (const SxPropertySet& set)
{
    const auto& keys = const_cast<SxPropertySet&> (set).getAllProperties().getAllKeys();
    // Writes to a volatile cannot be optimised away, so the conversions feeding it really run.
    volatile double sink = 0.0;

    for (int i = 0; i < keys.size() && i < 64; ++i)
    {
        const auto& key = keys[i];
        sink = sink + set.getIntValue (key) + set.getDoubleValue (key) + (set.getBoolValue (key) ? 1 : 0)
                    + set.getFiniteDoubleValue (key);
        sink = sink + (double) set.getColor (key, 0);

        if (auto xml = parseXmlFromOutside (set.getValue (key)))
        {
            // One level only: the nested set is restored and dropped without a recursive call, so
            // nesting in the text cannot multiply the work.
            SxPropertySet nested;
            nested.restoreFromXml (*xml);
        }
    }
}

void registerFuzzLayers()
{
    // A static local is initialised once, so repeated calls register no second pair.
    static const bool registered = []
    {
        registerLayerEffect (new FuzzPictureLayer());
        registerSubLayerEffect (new FuzzSubLayer());
        return true;
    }();

    (void) registered;
}

void decodeAndFinish (DecodeResult (*decoder) (const std::uint8_t*, std::size_t),
                      const std::uint8_t* data, std::size_t size, bool readsCameraData, bool tiffContainer,
                      std::int64_t pixelBudgetBytes)
{
    // Lives to the end of the function, so decoding and finishing draw on the same budget.
    const ScopedPixelBudget budget (pixelBudgetBytes);
    auto result = decoder (data, size);

    if (result.status != PictureReadStatus::decoded)
        return;

    fuzzCheck (result.raster.samples != nullptr && result.raster.width > 0 && result.raster.height > 0,
               "a decoded raster has pixels");

    CameraData camera;

    if (readsCameraData)
        camera = readCameraData (data, size, tiffContainer);

    const auto picture = finishDecodedRaster (std::move (result.raster), std::move (camera));
    // Finishing may turn the picture down; only one that reports itself decoded must have pixels.
    fuzzCheck (! picture.isDecoded() || picture.pixels != nullptr, "a finished picture has pixels");
}
