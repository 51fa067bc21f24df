#pragma once

// How a placed item reaches the layer that holds it. Message thread.

namespace juce { class Component; }
class SxImageRgbaBytes;

//==============================================================================
/** Implemented by the layers that hold placed items; the layer sets itself on each item it creates or adds,
    and copies of an item keep it. Not owned by the item.
*/
class FunStuffDelegate
{
public:
    virtual ~FunStuffDelegate() = default;

    /** The layer's cached rendered picture, or null. */
    virtual SxImageRgbaBytes* getLayerImage()                       { return nullptr; }

    virtual void funStuffHook1()                                    {}

    /** The layer's control handler. */
    virtual void controlChanged (juce::Component* sender)           { (void) sender; }

    virtual void funStuffHook2()                                    {}
};
