/*
 * Builds a preset browser from the folder tree under the presets root. scanFolders sorts that tree
 * into groups and tabs: if a top folder has subfolders, the top folders become groups in a popover
 * list and the current group's subfolders become the tabs; otherwise the top folders are the tabs.
 * Choices from clicks, the popover or outside calls end in selectGroup or selectTab, which load
 * the grid through showGridFolder and, as their flags say, write the settings and tell the owner.
 * Projects are saved and opened from two short timers, so buildInterface must have scanned before
 * folders are used by index.
 */
#include "panels/presets/PresetManagerCategory.h"

#include "core/app/AppServices.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/app/GlobalAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/presets/PresetBrowserLayout.h"
#include "panels/presets/PresetGroupButton.h"
#include "panels/presets/PresetImageListCategory.h"
#include "panels/presets/PresetManagerCallback.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/PresetSegmentController.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxPopoverComboBox.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/dialogs/SxNamingDialog.h"

namespace
{
    // These share one multi-timer with the base class, so they must stay clear of its ids (200 to
    // 362); timerCallback passes any other id to the base.
    constexpr int saveProjectTimerId = 1000;
    constexpr int openProjectTimerId = 1001;
    constexpr juce::uint32 currentGroupTeal = 0xff00baca;

    bool usesLayers()
    {
        auto* app = getGlobalAppComponent();
        return app != nullptr && app->usesLayers();
    }

    // Without application services or settings the result is an empty string, which callers treat
    // as nothing stored.
    juce::String readSetting (const juce::String& key)
    {
        auto* app = getAppServices();
        return app != nullptr && app->getAppSettings() != nullptr ? app->getAppSettings()->getValue (key) : juce::String();
    }

    // Measures the last path component of each folder in pixels; an empty list gives 0.
    int widestName (const juce::StringArray& folders, const juce::Font& font)
    {
        int widest = 0;

        for (const auto& folder : folders)
            widest = juce::jmax (widest, font.getStringWidth (juce::File (folder).getFileName()));

        return widest;
    }

    /** The index of the last (or first) entry equal to path, ignoring case; -1 when none. */
    int indexOfPath (const juce::StringArray& folders, const juce::String& path, bool last)
    {
        int found = -1;

        // Both sides go through juce::File, so a trailing separator makes no difference. An empty
        // path matches nothing; callers either turn the -1 into the first tab with jmax or give
        // up.
        for (int i = 0; i < folders.size(); ++i)
            if (path.isNotEmpty() && juce::File (folders[i]).getFullPathName().equalsIgnoreCase (juce::File (path).getFullPathName()))
            {
                found = i;

                if (! last)
                    break;
            }

        return found;
    }
}

//==============================================================================
PresetManagerCategory::PresetManagerCategory() = default;

PresetManagerCategory::~PresetManagerCategory()
{
    // Only this class's timerCallback handles these two ids, so they stop before the base part of
    // the object is torn down.
    stopTimer (saveProjectTimerId);
    stopTimer (openProjectTimerId);
    deleteGroupPopover();
}

// Runs from the destructor and before a new list opens. The overlay has to be hidden before the
// reset, or the application would keep showing a bubble whose list is gone.
void PresetManagerCategory::deleteGroupPopover()
{
    if (groupPopover == nullptr)
        return;

    // The list's bubble is the application's modal component while it shows.
    if (auto* box = groupPopover->callOutBox; box != nullptr && box->isShowing())
        if (auto* app = getAppServices())
            app->hideModalOverlay (box);

    groupPopover.reset();
}

juce::File PresetManagerCategory::getRoot()
{
    return juce::File (getEffectPresetsFolder());
}

juce::String PresetManagerCategory::resolveFolderName (const juce::String& name)
{
    return PresetBrowserLayout::resolveFolderName (name, getRoot(), tabFolders, groupFolders, categoryFolders);
}

juce::String PresetManagerCategory::getRelativeFolder (const juce::String& folder)
{
    return PresetBrowserLayout::getRelativeFolder (juce::File (folder), getRoot());
}

// The setting holds the path relative to the root; buildInterface and selectGroup turn it back
// into a full path when they read it.
void PresetManagerCategory::storeLastPresetFolder (const juce::String& folder)
{
    writeSetting ("LastPresetFolder", getRelativeFolder (folder));
}

// Call this before the first buildInterface: the grid copies the flag once, when it is created
// there, while scanFolders reads it on every scan.
void PresetManagerCategory::setShowsProjectsCategory (bool shows)
{
    showsProjectsCategory = shows;
}

//==============================================================================
juce::String PresetManagerCategory::scanFolders()
{
    const auto root = getRoot();
    categoryFolders = PresetBrowserLayout::listSubfolders (root);

    if (showsProjectsCategory)
    {
        const auto projects = root.getChildFile ("Projects");

        // An existing Projects folder is taken out and put back at the front, so it is always
        // category 0 and never listed twice. Walking backwards keeps the indices still to be
        // visited valid after a removal.
        for (int i = categoryFolders.size(); --i >= 0;)
            if (categoryFolders[i].equalsIgnoreCase (projects.getFullPathName()))
                categoryFolders.remove (i);

        // The category shows even before a project has been saved, because the folder is made here
        // during the scan.
        projects.createDirectory();
        categoryFolders.insert (0, projects.getFullPathName());
    }

    juce::Array<PresetBrowserLayout::CategoryNames> tree;
    juce::Array<juce::StringArray> subfolders;
    bool grouping = false;

    // One category with a subfolder is enough to switch the whole browser to groups. With A
    // holding A1 and A2, and B holding none, the groups are A and B; A has tabs A1 and A2, while B
    // has no tabs and shows its own files.
    for (const auto& category : categoryFolders)
    {
        const auto subs = PresetBrowserLayout::listSubfolders (juce::File (category));
        subfolders.add (subs);
        grouping = grouping || ! subs.isEmpty();

        PresetBrowserLayout::CategoryNames names { juce::File (category).getFileName(), {} };

        for (const auto& sub : subs)
            names.subfolders.add (juce::File (sub).getFileName());

        tree.add (names);
    }

    if (grouping)
    {
        groupFolders = categoryFolders;
        // Keeps the chosen group across rescans where possible. Coming from a tree without groups
        // the index is -1 and becomes 0; index 5 with three groups left becomes 2. The list is not
        // empty here, since grouping needs at least one category.
        currentGroupIndex = juce::jlimit (0, groupFolders.size() - 1, currentGroupIndex);
        // The subfolders array was filled in step with categoryFolders, so the group index fits
        // both.
        tabFolders = subfolders[currentGroupIndex];
    }
    else
    {
        groupFolders.clear();
        currentGroupIndex = -1;
        tabFolders = categoryFolders;
    }

    // Built from the names of two folder levels and not from the preset files, so adding or
    // deleting a preset leaves it unchanged and buildInterface can settle for reloading the grid.
    folderSignature = PresetBrowserLayout::folderSignature (tree);
    return folderSignature;
}

// Returns the names of the current tabs, in the order of tabFolders. It scans only while there is
// no signature yet, so a list that selectGroup has just set is used as it is.
juce::StringArray PresetManagerCategory::getEffectNames()
{
    if (folderSignature.isEmpty())
        scanFolders();

    juce::StringArray names;

    for (const auto& folder : tabFolders)
        names.add (juce::File (folder).getFileName());

    return names;
}

// The result ends with a slash. An empty folder name in the grid stands for the root itself.
juce::String PresetManagerCategory::getCurrentPresetFolder()
{
    auto path = getRoot().getFullPathName() + "/";

    if (imageList != nullptr && imageList->folderName.isNotEmpty())
        path << imageList->folderName << "/";

    return path;
}

// A group matches when path is the group folder or lies at any depth inside it. Returns -1 for an
// empty path or no match.
int PresetManagerCategory::findGroupFor (const juce::String& path, bool last)
{
    int found = -1;

    if (path.isEmpty())
        return found;

    for (int i = 0; i < groupFolders.size(); ++i)
    {
        const juce::File group (groupFolders[i]);

        if (groupFolders[i].equalsIgnoreCase (path) || juce::File (path).isAChildOf (group))
        {
            found = i;

            if (! last)
                break;
        }
    }

    return found;
}

// The grid keeps its folder relative to the root, and its buildInterface then reloads the
// thumbnails for it.
void PresetManagerCategory::showGridFolder (const juce::String& folder)
{
    if (imageList == nullptr)
        return;

    imageList->folderName = getRelativeFolder (folder);
    imageList->buildInterface();
}

//==============================================================================
void PresetManagerCategory::buildInterface()
{
    if (imageList != nullptr && segmentController != nullptr)
    {
        // A refresh: the shown folder survives when it still exists.
        const auto shown = imageList->folderName.isNotEmpty() ? getRoot().getChildFile (imageList->folderName).getFullPathName()
                                                              : getRoot().getFullPathName();
        // Copied before the scan, because scanFolders overwrites folderSignature.
        const auto previous = folderSignature;

        if (scanFolders() == previous)
        {
            imageList->buildInterface();
            return;
        }

        // The tree has changed, so the tabs are rebuilt and the folder on show is looked up again
        // by path, as its index may have moved. If it is gone, jmax turns -1 into the first tab or
        // group. Nothing is stored and the owner is not told, since the user chose nothing.
        if (! hasGroups())
        {
            rebuildTabs();

            if (! tabFolders.isEmpty())
                selectTab (juce::jmax (0, indexOfPath (tabFolders, shown, true)), false, false);
            else
                showGridFolder (getRoot().getFullPathName());
        }
        else
        {
            selectGroup (juce::jmax (0, findGroupFor (shown, true)), false, shown, false);
        }

        return;
    }

    scanFolders();

    auto* grid = new PresetImageListCategory ({}, false);
    grid->listsProjects = showsProjectsCategory;

    if (auto* app = getGlobalAppComponent())
        grid->projectExtension = app->getProjectFileExtension();

    createComponents (grid, true);
    const bool selector = showsAppSelector();

    if (! selector)
        setLayoutExpression (*scrollerParent, "60, 0, left + parent.width-60-150, top + " + juce::String (tabHeight));

    groupButton = new PresetGroupButton();
    groupButton->textColour = selector ? juce::Colour (230, 230, 230) : juce::Colour (67, 67, 67);
    groupButton->setWantsKeyboardFocus (true);
    groupButton->addListener (this);
    // Added hidden; layoutGroupRow shows it once there are groups.
    insideComponent->addChildComponent (groupButton);
    groupButton->setAlwaysOnTop (true);

    if (selector)
    {
        auto* change = new SxRoundRectangleButton ("changeAppButton", "Change App",
                                                   "Choose which application you would like to use.", 8,
                                                   makeSxPixel (255, 79, 195, 212), makeSxPixel (255, 129, 129, 129),
                                                   makeSxPixel (255, 49, 49, 49), makeSxPixel (255, 59, 59, 59));
        change->addListener (this);
        addAndMakeVisible (change);
        change->setBounds ("50, 3, left + 120, top + 22");
        setComponentEnabled (change, false);   // until the browser is enabled
        changeAppButton = change;
    }

    rebuildTabs();
    randomizeButton->setVisible (false);

    // The last place, restored without writing the settings or telling the owner.
    juce::String s;

    // Without layers and without groups nothing is read, so s stays empty and the first tab is
    // chosen below.
    if (usesLayers() || hasGroups())
        if (const auto stored = readSetting ("LastPresetFolder"); stored.isNotEmpty())
            s = resolveFolderName (stored);

    if (hasGroups())
    {
        selectGroup (juce::jmax (0, findGroupFor (s, true)), false, s, false);
    }
    else if (tabFolders.isEmpty())
    {
        showGridFolder (getRoot().getFullPathName());
    }
    else
    {
        int tab = juce::jmax (0, indexOfPath (tabFolders, s, true));

        if (s.isEmpty() && usesLayers())
        {
            // The numeric setting is the fallback when no folder could be resolved. It counts only
            // if it fits the present tabs: with 5 tabs a stored 3 selects tab 3, while a stored 7
            // or a text that is no number selects tab 0.
            const int stored = readSetting ("LastPresetCategory").getIntValue();
            tab = stored > 0 && stored < tabFolders.size() ? stored : 0;
        }

        selectTab (tab, false, false);
    }
}

// Replaces the tab strip with one made from the current tabFolders, which the caller must have set
// first. No tab is selected here, so callers go on to selectTab or showGridFolder. Pointers to the
// old strip or its buttons are dead after this call.
void PresetManagerCategory::rebuildTabs()
{
    if (tabContent == nullptr)
        return;

    // The member is already null while the old strip is being destroyed, so nothing reached from
    // its destructor can use it.
    delete std::exchange (segmentController, nullptr);
    segmentController = new PresetSegmentController (true);
    segmentController->setName ("presetSegmentController");
    segmentController->callback = this;
    tabContent->setSize (juce::jmax (1, tabContent->getWidth()), tabHeight);
    tabContent->addAndMakeVisible (segmentController);
    segmentController->setBounds ("0, 0, left + parent.width, top + parent.height");
    segmentController->setSize (juce::jmax (1, tabContent->getWidth()), tabHeight);
    segmentController->setEnabled (enabled);

    const auto names = getEffectNames();

    for (int i = 0; i < names.size(); ++i)
    {
        const bool last = i == names.size() - 1;
        const auto normal = InterfacePictures::get (last ? "preset_tab_last" : "preset_tab");
        const auto selected = InterfacePictures::get (last ? "preset_tab_last_selected" : "preset_tab_selected");
        segmentController->addButton (normal, normal, selected, names[i]);
    }

    if (! names.isEmpty())
    {
        // Widths can be settled only after all buttons are in, and the content must take the
        // strip's total width before the scroller is placed by layoutGroupRow.
        segmentController->autoWidth = true;
        segmentController->layoutButtons();
        tabContent->setBounds (0, 0, segmentController->getTotalButtonWidth(), tabHeight);
        tabContent->setVisible (true);

        if (tabScroller != nullptr && tabScroller->getViewedComponent() == tabContent)
            tabScroller->setViewPosition (0, 0);
    }
    else
    {
        tabContent->setBounds (0, 0, 0, tabHeight);
    }

    layoutGroupRow();
    collapseIfExpanded();
}

// Sizes the group button to its widest name and gives the tab scroller the rest of the row. It is
// run again after a rebuild, a resize and a layout change, so it must work with no groups, no tabs
// or both.
void PresetManagerCategory::layoutGroupRow()
{
    if (scrollerParent == nullptr || tabScroller == nullptr || tabContent == nullptr)
        return;

    const int n = groupFolders.size();
    const int b = n > 0 ? PresetBrowserLayout::getGroupButtonWidth (widestName (groupFolders, juce::Font (14.0f, juce::Font::bold))) : 80;

    if (groupButton != nullptr)
    {
        groupButton->setVisible (n > 0);
        setLayoutExpression (*groupButton, "0, 0, left + " + juce::String (b) + ", top + " + juce::String (tabHeight));
    }

    const bool selector = changeAppButton != nullptr;
    // With a group button 100 wide, the tabs start at 130. In a parent 1000 wide without the
    // selector they get 1000 - 263 = 737, ending at 867 and leaving 133 on the right; with the
    // selector they get 840 and leave 30.
    const int x0 = n > 0 ? b + 30 : (selector ? 30 : 60);
    const bool hasTabs = ! tabFolders.isEmpty();
    setLayoutExpression (*scrollerParent, juce::String (x0) + ", 0, left + parent.width - " + juce::String (selector ? x0 + 30 : x0 + 30 + 103)
                               + ", top + " + juce::String (tabHeight));
    scrollerParent->setVisible (hasTabs);

    if (expandedLayout)
    {
        layoutTabsInRows();
        return;
    }

    if (hasTabs)
        placeTabScroller();
    else
        updateArrowButtons();
}

void PresetManagerCategory::resized()
{
    PresetManager::resized();

    if (! expandedLayout)
        layoutGroupRow();
}

// layoutGroupRow comes last in both layouts: expanded, it lays out the tab rows itself; otherwise
// it places the scroller around the single row made here.
void PresetManagerCategory::animateExpansion()
{
    if (! expandedLayout)
        layoutTabsInOneRow();

    layoutGroupRow();
}

//==============================================================================
void PresetManagerCategory::selectGroup (int index, bool store, const juce::String& path, bool notify)
{
    if (! hasGroups() || imageList == nullptr)
        return;

    currentGroupIndex = juce::jlimit (0, groupFolders.size() - 1, index);
    const auto group = groupFolders[currentGroupIndex];
    tabFolders = PresetBrowserLayout::listSubfolders (juce::File (group));

    if (groupButton != nullptr)
    {
        const auto name = juce::File (group).getFileName();
        groupButton->setButtonText (name);
        groupButton->setTooltip ("Preset group: " + name + ". Click to choose another group.");
    }

    rebuildTabs();

    if (! tabFolders.isEmpty())
    {
        auto r = path;

        // With no path given, the last stored folder is tried. If it belongs to another group it
        // is not among the new tabs, and the first tab is taken.
        if (r.isEmpty())
            if (const auto stored = readSetting ("LastPresetFolder"); stored.isNotEmpty())
                r = getRoot().getChildFile (stored).getFullPathName();

        selectTab (juce::jmax (0, indexOfPath (tabFolders, r, true)), store, notify);
        return;
    }

    // A group without subfolders has no tabs, so the grid shows the group folder itself and the
    // owner is given index 0.
    showGridFolder (group);

    if (store)
        storeLastPresetFolder (group);

    if (notify && owner != nullptr)
        owner->presetCategorySelected (0, false, true);
}

// The common end of tab choices. An index outside tabFolders is ignored, which also covers an
// empty list.
void PresetManagerCategory::selectTab (int index, bool store, bool notify)
{
    if (index < 0 || index >= tabFolders.size() || segmentController == nullptr || imageList == nullptr)
        return;

    segmentController->setSelectedButton (index);

    if (auto* tab = segmentController->buttons[index])
        centreTab (tab, true);

    showGridFolder (tabFolders[index]);

    if (store)
    {
        writeSetting ("LastPresetCategory", index);
        storeLastPresetFolder (tabFolders[index]);
    }

    // The store argument is false because any writing of the settings is done on this side.
    if (notify && owner != nullptr)
        owner->presetCategorySelected (index, false, true);
}

// Shows the folder at path and stores it as the last place, switching group if needed. In a group
// with tabs, a path that is not exactly one of them changes nothing.
void PresetManagerCategory::selectFolder (const juce::String& path, bool notify)
{
    if (imageList == nullptr || segmentController == nullptr)
        buildInterface();

    if (hasGroups())
    {
        const int group = findGroupFor (path, false);

        if (group >= 0 && group != currentGroupIndex)
        {
            selectGroup (group, true, path, notify);
            return;
        }

        if (tabFolders.isEmpty())
        {
            const auto shownGroup = groupFolders[currentGroupIndex];
            showGridFolder (shownGroup);
            storeLastPresetFolder (shownGroup);

            if (notify && owner != nullptr)
                owner->presetCategorySelected (0, false, true);

            return;
        }
    }

    const int tab = indexOfPath (tabFolders, path, false);

    if (tab < 0)
        return;

    // With notify the choice takes the same route as a click on the tab, so it is also ignored
    // while the browser is disabled.
    if (notify && segmentController->buttons[tab] != nullptr)
        presetSegmentSelected (tab, segmentController, segmentController->buttons[tab]);
    else
        selectTab (tab, true, false);
}

void PresetManagerCategory::selectGroupForPreset (const juce::String& folderNameOrPath)
{
    const auto folder = resolveFolderName (folderNameOrPath);

    if (folder.isNotEmpty())
        selectFolder (folder, true);
}

void PresetManagerCategory::selectEffectTab (int index)
{
    if (imageList == nullptr || segmentController == nullptr)
        buildInterface();

    selectTab (index, false, false);
}

// Stores the choice, shows the tab, then tells the owner, so the grid already has the new folder
// when the owner reacts. selectEffectTab neither stores nor notifies, which keeps both from
// happening twice.
void PresetManagerCategory::presetSegmentSelected (int index, PresetSegmentController* sender, juce::Button* button)
{
    if (! enabled || sender != segmentController)
        return;

    centreTab (button, true);
    writeSetting ("LastPresetCategory", index);

    if (index >= 0 && index < tabFolders.size())
        storeLastPresetFolder (tabFolders[index]);

    selectEffectTab (index);

    if (owner != nullptr)
        owner->presetCategorySelected (index, false, true);
}

//==============================================================================
void PresetManagerCategory::openGroupPopover()
{
    if (! hasGroups() || groupButton == nullptr || ! enabled)
        return;

    deleteGroupPopover();

    const int n = groupFolders.size();
    int rowHeight = 26;

    if (auto* top = groupButton->getTopLevelComponent(); top != nullptr && top != groupButton)
    {
        const auto at = top->getLocalPoint (groupButton, juce::Point<int>());
        // The list may open above or below the button, so the larger gap counts. In a window 800
        // high with the button at y 700 and 28 high, the gaps are 700 and 72; for 10 groups the
        // row height is worked out from (700 - 48) / 10 = 65.
        const int space = juce::jmax (top->getHeight() - (at.y + groupButton->getHeight()), at.y);
        rowHeight = PresetBrowserLayout::getGroupPopoverRowHeight ((space - 48) / juce::jmax (1, n));
    }

    const int width = PresetBrowserLayout::getGroupPopoverWidth (widestName (groupFolders, juce::Font (14.0f)));
    groupPopover = std::make_unique<SxPopoverComboBox> ("presetGroupList", width, n * (rowHeight + 3), 0);
    groupPopover->setItemHeight (rowHeight);
    groupPopover->callback = this;

    for (int i = 0; i < n; ++i)
        groupPopover->addTextItem (juce::File (groupFolders[i]).getFileName(), 14,
                                   i == currentGroupIndex ? juce::Colour (currentGroupTeal) : juce::Colour (250, 250, 250));

    groupPopover->showPopover (groupButton);
}

// Choosing the group already shown does nothing. The list object is kept here and goes with the
// next openGroupPopover or the destructor.
void PresetManagerCategory::popoverItemSelected (SxPopoverComboBox* box, int index)
{
    if (box == groupPopover.get() && index >= 0 && index < groupFolders.size() && index != currentGroupIndex)
        selectGroup (index, true, {}, true);
}

//==============================================================================
void PresetManagerCategory::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == groupButton)
    {
        openGroupPopover();
        return;
    }

    if (button->getName() != "addPresetButton")
    {
        PresetManager::buttonClicked (button);
        return;
    }

    // A save is already waiting for its timer, and a second one would replace projectToWrite
    // before it is written.
    if (isTimerRunning (saveProjectTimerId))
        return;

    if (showsProjectsCategory && imageList != nullptr && juce::File (getCurrentPresetFolder()).getFileName() == "Projects")
    {
        new SxNamingDialog ("PresetSaveDialog", this, "Save Project");
        return;
    }

    if (auto* app = getGlobalAppComponent())
        app->showSavePresetDialog();
}

void PresetManagerCategory::nameEntered (const juce::String& name, SxNamingDialog*)
{
    auto* app = getGlobalAppComponent();

    if (app == nullptr || name.isEmpty())
        return;

    projectToWrite = juce::File (getCurrentPresetFolder()).getChildFile (name + "." + app->getProjectFileExtension());

    // The replace question is answered later, when the browser may have been deleted, hence the
    // safe pointer. The 100 ms delay lets the message loop paint the activity message before the
    // write blocks it.
    auto startSaving = [self = juce::Component::SafePointer<PresetManagerCategory> (this)]
    {
        if (self == nullptr)
            return;

        if (auto* application = getGlobalAppComponent())
            application->showActivityMessage ("Saving Project...", true, true);

        self->startTimer (saveProjectTimerId, 100);
    };

    if (! projectToWrite.existsAsFile())
    {
        startSaving();
        return;
    }

    if (app->document != nullptr)
        app->document->setMouseCursor (juce::MouseCursor::NormalCursor);

    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::InfoIcon, "Replace Project?",
                                        "You already have a project named \"" + name + "\". Would you like to replace it?",
                                        {}, {}, nullptr,
                                        juce::ModalCallbackFunction::create ([startSaving] (int result)
                                        {
                                            // 0 means cancelled; projectToWrite then keeps its
                                            // value, but no timer starts and nothing is written.
                                            if (result != 0)
                                                startSaving();
                                        }));
}

// Files directly in a folder named Projects are opened as projects; other presets take the base
// class's route.
void PresetManagerCategory::choosePreset (const juce::String& path)
{
    if (showsProjectsCategory && juce::File (path).getParentDirectory().getFileName() == "Projects")
    {
        // Set even while the timer runs, so of two quick choices the later one is opened, and only
        // once.
        projectToOpen = path;

        if (! isTimerRunning (openProjectTimerId))
        {
            if (auto* app = getGlobalAppComponent())
                app->showActivityMessage ("Laoding Project...", true, true);

            startTimer (openProjectTimerId, 100);
        }

        return;
    }

    PresetManager::choosePreset (path);
}

void PresetManagerCategory::timerCallback (int timerID)
{
    if (timerID != saveProjectTimerId && timerID != openProjectTimerId)
    {
        PresetManager::timerCallback (timerID);
        return;
    }

    // A multi-timer repeats until stopped; stopping it first makes each save or open happen once.
    stopTimer (timerID);
    auto* app = getGlobalAppComponent();

    if (app == nullptr)
        return;

    if (timerID == saveProjectTimerId)
    {
        app->writeProject (projectToWrite);
        // Reloads the grid so the project just written appears, before the message is taken away.
        buildInterface();
        app->hideActivityMessage();
    }
    else
    {
        app->openProject (juce::File (projectToOpen));
    }
}

void PresetManagerCategory::setEnabled (bool shouldBeEnabled)
{
    PresetManager::setEnabled (shouldBeEnabled);
    // The group button belongs to this class, so its state has to be passed on here as well.
    setComponentEnabled (groupButton, shouldBeEnabled);
}
