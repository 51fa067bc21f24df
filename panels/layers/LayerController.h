#pragma once

#include "toolkit/base/SxCallbacks.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/controls/SxPopoverComboBoxCallback.h"

class LayerChangedDelegate;
class LayerControllerDelegate;
class LayerManager;
class SxLabel;

//==============================================================================
/**
    The LAYERS panel of the right-hand column: a title bar over the area where the rows of the layer stack
    show. Its owner (the application component) creates it, sets layerManager and delegate, places it and
    calls update. Message thread.

    For now the panel builds its title bar, its "LAYERS" title and the row area's background; the rows,
    their selection and the buttons are not built yet, so rebuildRows, scrollToSelected and
    updateAddLayerButton do nothing.
*/
class LayerController : public SxColorComponent,
                        public juce::Button::Listener,
                        public SxControlChangedCallback,
                        public juce::MultiTimer,
                        public SxPopoverComboBoxCallback
{
public:
    /** An opaque grey-65 panel that wants the keyboard focus; reads the application's layer limit once. */
    LayerController();
    ~LayerController() override;

    /** The first call builds the panel; every call then rebuilds the rows from the stack. */
    void update() override;

    /** Builds the title bar ("titleBar"), the "LAYERS" title and the row area's background
        ("layerColorComponent"). Called once, by the first update.
    */
    virtual void buildInterface();

    /** Rebuilds every row from the stack; nothing yet. */
    virtual void rebuildRows()                              {}

    /** Makes the selected row visible; nothing yet. */
    virtual void scrollToSelected()                         {}

    /** Enables the add button while the stack is below the layer limit; nothing yet. */
    virtual void updateAddLayerButton()                     {}

    /** Removes the listener if present, then appends it. Null is ignored. */
    virtual void addSelectionListener (LayerChangedDelegate* listener);
    virtual void removeSelectionListener (LayerChangedDelegate* listener);

    void buttonClicked (juce::Button* button) override      { controlChanged (button); }
    void controlChanged (juce::Component* sender) override  { (void) sender; }
    void timerCallback (int timerID) override               { stopTimer (timerID); }
    void popoverItemSelected (SxPopoverComboBox* box, int index) override           { (void) box; (void) index; }

    //==============================================================================
    /** The card layer is selected alone, Select All skips it and hidden layers, Shift-click selects a
        range. Set by the product's component.
    */
    bool extendedSelectionMode = false;
    bool& rangeSelectionMode = extendedSelectionMode;

    /** The owner; set right after construction, not owned. */
    LayerControllerDelegate* delegate = nullptr;

    /** getMaxLayerCount of the application component when the panel was made; negative: no limit. */
    int maxLayerCount = -1;

    /** The stack whose layers the rows show; set right after construction, not owned. */
    LayerManager* layerManager = nullptr;

    /** Told of every selection change, in this order; not owned. */
    juce::Array<LayerChangedDelegate*> selectionListeners;

    /** The parts the build makes (children, owned through the component); null before the first update. */
    SxColorComponent* titleBar = nullptr;
    SxLabel* titleLabel = nullptr;
    SxColorComponent* rowBackground = nullptr;

private:
    bool built = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerController)
};
