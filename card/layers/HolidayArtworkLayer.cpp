#include "card/layers/HolidayArtworkLayer.h"

HolidayArtworkLayer::~HolidayArtworkLayer() = default;

Layer* HolidayArtworkLayer::clone()
{
    auto* layer = new HolidayArtworkLayer();
    layer->renderShadows = false;
    return layer;
}

void HolidayArtworkLayer::resetToDefaults()     {}
void HolidayArtworkLayer::randomize()           {}
bool HolidayArtworkLayer::isArtworkLayer()      { return true; }
