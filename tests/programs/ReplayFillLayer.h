// The layer of the exchange host test program: the picture below with its red channel set to "amount".
// The program registers it; its test saves the stored settings a host replays with it.
#pragma once

#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/propertyset/SxPropertySet.h"

class ReplayFillLayer : public Layer
{
public:
    Layer* clone() override                                 { auto* copy = new ReplayFillLayer(); copy->amount = amount; return copy; }
    juce::String getDisplayName() override                  { return "Replay Fill"; }

    void saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags) override
    {
        set.setInt ("amount", amount);
        Layer::saveToPropertySet (set, flags);
    }

    void loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags) override
    {
        amount = set.getIntValue ("amount", 0);
        Layer::loadFromPropertySet (set, flags);
    }

    void render (LayerRenderRequest& request) override
    {
        Layer::render (request);
        outputImage->copyPixelsFrom (*request.currentImage);

        const auto r = request.region;
        for (int y = (int) r.top; y <= (int) r.bottom; ++y)
            for (int x = (int) r.left; x <= (int) r.right; ++x)
            {
                const auto below = request.currentImage->getPixel (x, y);
                outputImage->setPixel (makeSxPixel (getSxPixelAlpha (below), (std::uint8_t) amount,
                                                    getSxPixelGreen (below), getSxPixelBlue (below)), x, y);
            }
    }

    int amount = 0;
};
