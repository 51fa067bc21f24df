#pragma once

class Layer;
class LayerItem;

/** Makes a new row of the layers panel for a layer; the caller owns it. The layers panel installs the
    process-wide one; core cannot link the panel it lives in, so rows are made through this pointer.
*/
using LayerRowFactory = LayerItem* (*) (Layer& layer);

/** Installs the row factory (null removes it). Message thread. */
void setLayerRowFactory (LayerRowFactory factory) noexcept;

/** The installed row factory, or null. */
LayerRowFactory getLayerRowFactory() noexcept;
