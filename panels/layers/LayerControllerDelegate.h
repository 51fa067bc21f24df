#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Layer;

//==============================================================================
/**
    How the layers panel reaches its owner (the application component). Every operation has a neutral
    default. Never deleted through this interface. Message thread.
*/
class LayerControllerDelegate
{
public:
    /** Nothing calls it. */
    virtual bool reservedHook()                                                     { return false; }

    /** Extra entries of the duplicate pop-over, and whether one is enabled and what it does. */
    virtual juce::StringArray getExtraMenuItems()                                   { return {}; }
    virtual bool isExtraMenuItemEnabled (const juce::String& item)                  { (void) item; return true; }
    virtual void extraMenuItemChosen (const juce::String& item)                     { (void) item; }

    /** A new layer made from the prototype, owned by the caller and not yet in the stack; null for none. */
    virtual Layer* createLayer (Layer* prototype)                                   { (void) prototype; return nullptr; }

    /** The selection changed: the one selected layer, or null for none or several. */
    virtual void showLayerControls (Layer* layer)                                   { (void) layer; }

    /** The add-layer pop-over's entries, and the entry the user chose (its item id). */
    virtual void fillAddLayerMenu (juce::PopupMenu& menu)                           { (void) menu; }
    virtual void addLayerMenuItemChosen (int itemId)                                { (void) itemId; }

    virtual void showSaveLayerPresetDialog()                                        {}

protected:
    ~LayerControllerDelegate() = default;
};
