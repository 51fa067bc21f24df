#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Layer;
class SxPopoverComboBox;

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

    /** Fills the add button's pop-over list, and handles the entry the user chose (its index in the box). */
    virtual void fillAddLayerMenu (SxPopoverComboBox* box)                          { (void) box; }
    virtual void addLayerMenuItemChosen (SxPopoverComboBox* box, int index)         { (void) box; (void) index; }

    virtual void showSaveLayerPresetDialog()                                        {}

protected:
    ~LayerControllerDelegate() = default;
};
