#pragma once

#include "panels/presets/PresetManager.h"
#include "toolkit/controls/SxPopoverComboBoxCallback.h"
#include "toolkit/dialogs/SxNamingDialogCallback.h"

class PresetGroupButton;
class SxPopoverComboBox;

//==============================================================================
/**
    The preset browser with its tabs taken from the folders under "EffectPresets": one tab per category
    folder, or, as soon as one category holds folders of its own, a group button with a list of the
    categories and the tabs of the chosen group. The grid is a PresetImageListCategory. Message thread.

    The last folder and tab are kept in the main settings ("LastPresetFolder", relative to "EffectPresets",
    and "LastPresetCategory") when the user chooses them, and restored by the first build without writing
    them or telling the owner. Later builds rescan and rebuild the tabs only when the folder tree changed.
    A "Projects" category (setShowsProjectsCategory, timers 1000 and 1001) saves and opens project files.
*/
class PresetManagerCategory : public PresetManager,
                              public SxNamingDialogCallback,
                              public SxPopoverComboBoxCallback
{
public:
    PresetManagerCategory();
    ~PresetManagerCategory() override;

    void popoverItemSelected (SxPopoverComboBox* box, int index) override;
    void nameEntered (const juce::String& name, SxNamingDialog* dialog) override;

    /** Shows the folder of a preset path or folder name the application loaded by itself. */
    virtual void selectGroupForPreset (const juce::String& folderNameOrPath);
    virtual void setShowsProjectsCategory (bool shows);

    void selectEffectTabByName (const juce::String&) override  {}
    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button*) override;

    /** "EffectPresets/" joined with the grid's folder name, with a trailing separator. */
    juce::String getCurrentPresetFolder() override;
    void presetSegmentSelected (int index, PresetSegmentController* sender, juce::Button* button) override;

    /** The last path component of every tab folder. */
    juce::StringArray getEffectNames() override;

    /** First call: scan, build and restore the last place; later calls: rescan and refresh. */
    void buildInterface() override;
    void selectEffectTab (int index) override;
    void animateExpansion() override;
    void choosePreset (const juce::String& path) override;
    void setEnabled (bool shouldBeEnabled) override;
    void resized() override;

    //==============================================================================
    /** A stored folder name made a full path inside "EffectPresets", or empty. */
    juce::String resolveFolderName (const juce::String& name);

    /** folder relative to "EffectPresets"; empty for the root itself or a folder outside it. */
    juce::String getRelativeFolder (const juce::String& folder);

    /** Opens the list of groups at the group button. */
    void openGroupPopover();

    bool showsProjectsCategory = false;
    juce::StringArray categoryFolders, groupFolders, tabFolders;
    int currentGroupIndex = -1;
    juce::String folderSignature;
    PresetGroupButton* groupButton = nullptr;
    std::unique_ptr<SxPopoverComboBox> groupPopover;

protected:
    juce::String scanFolders();
    void rebuildTabs();
    void layoutGroupRow();
    void selectGroup (int index, bool store, const juce::String& path, bool notify);
    void selectTab (int index, bool store, bool notify);
    void selectFolder (const juce::String& path, bool notify);
    void storeLastPresetFolder (const juce::String& folder);

    juce::File getRoot();

private:
    void deleteGroupPopover();
    void showGridFolder (const juce::String& folder);
    int findGroupFor (const juce::String& path, bool last);
    bool hasGroups() const noexcept                         { return ! groupFolders.isEmpty(); }

    juce::String projectToOpen;
    juce::File projectToWrite;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerCategory)
};
