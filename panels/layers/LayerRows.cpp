#include "panels/layers/LayerRows.h"

#include "core/layers/Layer.h"
#include "core/layers/LayerRowFactory.h"
#include "panels/layers/CompositeModeLayerItem.h"

LayerItem* makeLayerRow (Layer& layer)
{
    auto* row = layer.supportsCompositeModes() ? new CompositeModeLayerItem (&layer)
                                               : new LayerItem (&layer);

    // Recorded before the panel builds the row, which then builds the toggle hidden.
    if (layer.isAlwaysVisible())
        row->hideVisibilityToggle();

    return row;
}

void installLayerRowFactory()
{
    setLayerRowFactory (&makeLayerRow);
}
