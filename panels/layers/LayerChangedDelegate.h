#pragma once

class Layer;

//==============================================================================
/**
    A listener of the layers panel's selection (the product's artwork tool): told after every change, in the
    order the listeners were added. Not owned by the panel; never deleted through this interface. Message
    thread.
*/
class LayerChangedDelegate
{
public:
    /** The one selected layer, or null for none or several. */
    virtual void selectedLayerChanged (Layer* layer)                                { (void) layer; }

protected:
    ~LayerChangedDelegate() = default;
};
