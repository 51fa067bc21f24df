#pragma once

#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/SxColorPicker.h"

class SxCheckbox;
class SxLabelColorPicker;
class SxThreeImageButton;

//==============================================================================
/**
    The preferences panel: where saved pictures go by default, whether tooltips show, the canvas background
    colour, and a button that rebuilds the stock presets. Message thread.

    Built from the application component's settings (defaults without a settings file). Every change is
    written to the settings and saved at once, then the application component repaints (the canvas paints
    its background from the colour keys); nothing is written until a control changes. The owner names,
    sizes, places and shows the panel; its Done button goes to the application component's controlChanged,
    which closes it.

    Settings: "useImageLocation" (the two exclusive location boxes, also the application component's
    useImageLocation), "showToolTips", and "backgroundColor.red", ".green", ".blue", ".alpha" (0-255).
*/
class SxPreferenceComponent : public SxComponent,
                              public juce::Button::Listener,
                              public SxControlChangedCallback,
                              public SxColorPickerCallback
{
public:
    SxPreferenceComponent();
    ~SxPreferenceComponent() override;

    /** "savePreferenceDoneButton" to the application component's controlChanged; "rebuildButton" to its
        restoreStockPresets; anything else is ignored.
    */
    void buttonClicked (juce::Button*) override;

    /** A control changed: writes its setting, saves, and repaints the application component. */
    void controlChanged (juce::Component* sender) override;

    //==============================================================================
    /** Bound to the colour row; loaded from the settings. */
    SxPixel backgroundColour = 0;

    SxCheckbox* imageLocationCheckbox = nullptr;
    SxCheckbox* saveLocationCheckbox = nullptr;
    SxCheckbox* tooltipsCheckbox = nullptr;
    SxLabelColorPicker* colourRow = nullptr;
    juce::ImageButton* rebuildButton = nullptr;
    SxThreeImageButton* doneButton = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPreferenceComponent)
};
