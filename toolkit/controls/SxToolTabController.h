#pragma once

#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/SxMainTabControllerCallback.h"
#include "toolkit/tools/SxToolCallback.h"

class LayerManager;
class SxImageComponent;
class SxTool;

//==============================================================================
/**
    The row of canvas-tool buttons beside the layer tabs: the application's tools, then the selected layer's,
    a separator, and the options area where the current tool's options panel shows. Message thread.

    The row never owns tools or their options panels (the application component and the layers do): it
    takes them out before it deletes its options area and when it goes, and stops being their callback then.
    It owns its separator, its options area and, while disabled, the overlay that blocks it.
*/
class SxToolTabController : public SxComponent,
                            public SxToolCallback,
                            public SxControlChangedCallback,
                            public SxMainTabControllerCallback
{
public:
    explicit SxToolTabController (LayerManager* layerManager);
    ~SxToolTabController() override;

    /** Serves both the tools' and the controls' reports; nothing. */
    void controlChanged (juce::Component* sender) override;

    /** Empties the options area; an activated tool shows its options there, and an application tool becomes
        currentTool (a layer's tool does not).
    */
    void toolActivationChanged (SxTool* tool, bool active) override;

    /** Nothing. */
    virtual void toolTabHook();

    /** Rebuilds the row from the application's tools and, with showLayerTools, the tools of the one selected
        layer; chooses currentTool and makes it the application's current tool; the options area shows only
        with showOptions. Builds nothing when there are no tools at all.
    */
    virtual void buildToolButtons (bool showLayerTools, bool showOptions);

    /** Disabled, an overlay "blockingComponent" covers the row (exactly one, however often this is called);
        enabled, it goes. Then JUCE's enabled state.
    */
    void setEnabled (bool shouldBeEnabled) override;

    //==============================================================================
    /** Not owned. */
    LayerManager* layerManager = nullptr;

    /** The tool shown in the options area; null when the tool is gone. */
    juce::Component::SafePointer<SxTool> currentTool;

    /** "toolInsideUIComponent", made by each build; null before the first build. */
    SxComponent* optionsArea = nullptr;

    /** "blockingComponent", present only while disabled. */
    SxComponent* blockingOverlay = nullptr;

    /** The line between the buttons and the options area; null before the first build. */
    SxImageComponent* separator = nullptr;

private:
    /** Takes the tool panels out of the options area and deletes it, and the separator. */
    void deleteOptionsAreaAndSeparator();

    /** Adds the tool to the row at x and makes this its first callback. */
    void addToolButton (SxTool* tool, int x);

    /** Every tool this row was ever the callback of and that still exists. */
    juce::Array<juce::Component::SafePointer<SxTool>> registeredTools;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxToolTabController)
};
