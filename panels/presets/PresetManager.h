#pragma once

#include "framework/juce-additions/ComponentHooks.h"

class PresetManagerCallback;
class SxColorComponent;

//==============================================================================
/**
    The preset browser docked along the bottom of the main window. Message thread.

    For now it is the panel alone: a grey background, parked just below the window until showPanel places
    it at the bottom edge, and the preset folders. It has no dock, so the docked component is the browser
    itself; its tabs, grid and buttons are not built yet, and the operations the window calls for them do
    nothing.
*/
class PresetManager : public WithComponentHooks<juce::Component>,
                      public juce::Button::Listener,
                      public juce::MultiTimer,
                      public juce::ComponentListener
{
public:
    PresetManager();
    ~PresetManager() override;

    /** The first call builds the background; later calls change nothing yet. */
    virtual void buildInterface();

    /** The height of a row a library shelf adds above the tabs: 0 for the plain browser. */
    virtual int isLibraryShelf()                            { return 0; }

    /** True when a dock exists afterwards: never yet. */
    virtual bool createDock()                               { return false; }

    /** The component the window lays out: the dock while it exists, else the browser. */
    juce::Component* getDockedComponent()                   { return this; }

    /** Places the docked component at the bottom edge of its parent ("PresetManagerOpened" true), or parks
        it just below ("PresetManagerOpened" false); the setting is saved at once.
    */
    virtual void showPanel();
    virtual void hidePanel();

    /** The window's calls for parts the browser does not have yet: nothing. */
    virtual void showExpandTab()                            {}
    virtual void collapseOnOutsideClick (juce::Component* other)                    { (void) other; }
    virtual void setTitle (const juce::String& title)                               { (void) title; }
    virtual void selectAppTab (int index)                                           { (void) index; }

    /** Shows the presets of the effect of that display name; nothing yet. */
    virtual void selectEffectTabByName (const juce::String& name)                   { (void) name; }
    virtual void clearRenderedPreviews()                    {}

    /** Drops the grid's rendered preview of the preset at path (a save replaced it); nothing yet. */
    virtual void forgetRenderedPreview (const juce::String& path)                  { (void) path; }

    /** Rebuilds the effect tabs for the current application category; nothing yet. */
    virtual void buildEffectTabs()                          {}

    /** <application support>/<the application's data folder name>/EffectPresets, and Layer_Presets. */
    virtual juce::String getEffectPresetsFolder();
    virtual juce::String getLayerPresetsFolder();

    /** The folder presets are written to: the effect presets folder. */
    virtual juce::String getCurrentPresetFolder()           { return getEffectPresetsFolder(); }

    /** Keeps the flag for the browser's tabs and buttons; the browser itself stays enabled. */
    void setEnabled (bool shouldBeEnabled) override         { enabled = shouldBeEnabled; }

    void buttonClicked (juce::Button* button) override      { (void) button; }
    void timerCallback (int timerID) override               { stopTimer (timerID); }

    //==============================================================================
    /** Reported to; set by the application component right after construction, not owned. */
    PresetManagerCallback* owner = nullptr;

    /** Tab clicks and the buttons are ignored while false. */
    bool enabled = true;

    /** The grey background; null before the first build. */
    SxColorComponent* backgroundComponent = nullptr;

private:
    void place (bool shown);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
