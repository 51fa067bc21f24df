#pragma once

#include "framework/app/GenericAppComponent.h"
#include "framework/app/SxProShareDialogCallback.h"
#include "toolkit/controls/SxPopoverComboBoxCallback.h"

class SxCallOutBox;

//==============================================================================
/**
    The application component of layer-mode products: the framework's component with the layer-mode top
    bar (pop-over menus, the share menu, file drop and project handling). Message thread.

    Its constructor makes it the global application component again. Its appHasStarted only schedules the
    framework's first step (timer 1000 at 100 ms); its timerCallback stops every id first and passes the
    ids it does not handle to GenericAppComponent::timerCallback.
*/
class GenericAppComponentLayers : public GenericAppComponent,
                                  public SxPopoverComboBoxCallback,
                                  public SxProShareDialogCallback
{
public:
    GenericAppComponentLayers();
    ~GenericAppComponentLayers() override;

    //==============================================================================
    // Overrides of the framework's operations

    /** Starts timer 1000 at 100 ms (which runs GenericAppComponent::appHasStarted) and creates the share
        controller.
    */
    void appHasStarted() override;
    bool usesLayers() override                              { return false; }
    int getMaxLayerCount() override                         { return 10; }

    /** Stops the id first; handles 303 (the project save), 1000 (the framework's first step), 1100 (save the
        picture) and 1101 (the project save panel); passes every other id to GenericAppComponent::timerCallback.
    */
    void timerCallback (int timerID) override;

    /** 303: writes the project to projectPath behind a "Saving Project..." activity window. */
    virtual void saveProjectInBackground()                  {}

    //==============================================================================
    // Its own operations, in the framework's order

    void popoverItemSelected (SxPopoverComboBox* box, int index) override           { (void) box; (void) index; }

    /** Nothing calls it. */
    virtual bool reservedFlag()                             { return true; }

    /** Asks to save the project before another picture is opened. */
    virtual bool asksToSaveBeforeOpen()                     { return false; }
    virtual void setupExtraTooltips()                       {}
    virtual void createShareController()                    {}
    void shareMenuItemChosen (int id) override              { (void) id; }
    virtual void addExtraSaveMenuItems (juce::StringArray& items)                   { (void) items; }
    void shareDialogClosed() override                       {}
    virtual void extraSaveMenuItemChosen (int index)        { (void) index; }

    //==============================================================================
    /** The share menu's controller and the call-out showing it; null until the share menu exists. */
    juce::Component* shareController = nullptr;
    SxCallOutBox* shareCallOutBox = nullptr;

    /** The project file being saved. */
    juce::String projectPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppComponentLayers)
};
