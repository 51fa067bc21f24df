/*
 * Holds one process-wide function pointer, null until a factory is installed; a later install
 * replaces it.
 */
#include "core/layers/LayerRowFactory.h"

namespace
{
    LayerRowFactory installedFactory = nullptr;
}

void setLayerRowFactory (LayerRowFactory factory) noexcept    { installedFactory = factory; }
LayerRowFactory getLayerRowFactory() noexcept                   { return installedFactory; }
