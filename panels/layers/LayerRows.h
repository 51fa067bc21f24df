#pragma once

class Layer;
class LayerItem;

/** The layers panel's row for a layer, owned by the caller: a CompositeModeLayerItem bound to the layer
    when it supports blend modes, else a plain LayerItem; an always-visible layer's row hides its
    visibility toggle. Message thread.
*/
LayerItem* makeLayerRow (Layer& layer);

/** Makes makeLayerRow the row factory that Layer::createLayerItem uses. Calling it again changes nothing.
    Message thread.
*/
void installLayerRowFactory();
