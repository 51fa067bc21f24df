#pragma once

#include "framework/juce-additions/ComponentHooks.h"
#include "panels/presets/PresetImageListCallback.h"
#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/controls/PresetSegmentControllerCallback.h"
#include "toolkit/controls/SxScroller.h"

#include <functional>

class PresetImageList;
class PresetManagerCallback;
class PresetSegmentController;
class SxColorComponent;
class SxExpandTabButton;
class SxImageButton;

//==============================================================================
/**
    The preset browser, the "Style Browser" of its tooltips: a panel along the bottom of the main window with
    a row of tabs, the thumbnail grid of the chosen tab, a button that saves a preset and one that shows the
    grid's delete icons. Message thread.

    Docked (createDock), it rides on the invisible "presetBarDock", which the window lays out; a small tab on
    its top edge expands it over the canvas to show up to four rows of thumbnails. A preset chosen while it
    is expanded is passed on once the collapse has finished.

    Its own multi-timer (not the application component's): 200 parked, 201 shown (both write
    "PresetManagerOpened"), 350 and 351 delayed tab reports, 360 the expand animation (16 ms steps on the
    high-resolution millisecond counter, or the clock a test gives), 361 the layout after a collapse or a
    dock resize, 362 the pending preset. The library shelf derives from the category build of this class.
*/
class PresetManager : public WithComponentHooks<juce::Component>,
                      public PresetImageListCallback,
                      public PresetSegmentControllerCallback,
                      public juce::Button::Listener,
                      public juce::MultiTimer,
                      public SxScrollerCallback,
                      public juce::ComponentListener
{
public:
    static constexpr int tabHeight = 28;

    PresetManager();
    ~PresetManager() override;

    //==============================================================================
    // The operations the application component and the shelf call, in the order of the class's slots.
    virtual void selectAppTab (int index);
    virtual void selectEffectTabByName (const juce::String& name);
    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button*) override;
    void presetChosen (const juce::String& path) override;
    void presetDeleted (const juce::String& path) override;

    /** <application support>/<the application's data folder name>/EffectPresets, and Layer_Presets. */
    virtual juce::String getEffectPresetsFolder();
    /** The folder presets are written to: the effect presets folder in layer mode. */
    virtual juce::String getCurrentPresetFolder();
    virtual juce::String getLayerPresetsFolder();

    /** Hands a copy of the path and the picture to the grid. */
    virtual void setRenderedPresetImage (const juce::String& path, const juce::Image& image);
    void presetSegmentSelected (int index, PresetSegmentController* sender, juce::Button* button) override;
    virtual void updateArrowButtons();

    /** The display names of the effects of the current application category. */
    virtual juce::StringArray getEffectNames();
    virtual void buildEffectTabs();

    /** The first call builds the components; later calls reload the grid for the selected tab. */
    virtual void buildInterface();

    /** The height of a row a library shelf adds above the tabs: 0 for the plain browser. */
    virtual int isLibraryShelf()                            { return 0; }

    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component&) override;
    virtual void selectEffectTab (int index);

    /** Lays the tabs out for the current layout (one row, or rows while expanded), then runs resized. */
    virtual void animateExpansion();

    /** A positive value replaces the computed expanded height; limit is the room there is. 0 here. */
    virtual int getFixedPanelHeight (int limit)             { (void) limit; return 0; }

    /** Passes the preset to the owner while the application holds a picture. */
    virtual void choosePreset (const juce::String& path);

    //==============================================================================
    /** True when a dock exists afterwards; false while the browser has no parent. */
    virtual bool createDock();

    /** The component the window lays out: the dock while it exists, else the browser. */
    juce::Component* getDockedComponent();

    /** Brings the expand tab to the front unless the panel is raised. */
    virtual void showExpandTab();

    /** Slide the panel (or its dock) in and out over 150 ms. */
    virtual void showPanel();
    virtual void hidePanel();

    void setExpanded (bool shouldBeExpanded, bool animate);

    /** In the expanded layout, lays the grid out again and follows the dock; it does not collapse. */
    virtual void collapseIfExpanded();

    /** Collapses at once when other is shown outside the browser (not a call-out) while expanded. */
    virtual void collapseOnOutsideClick (juce::Component* other);

    /** The full expanded height; the browser's height without a dock or a grid. */
    int getDockedPanelHeight();

    /** True while expanded and until a collapse has finished. */
    bool isExpandedOrCollapsing() const;

    bool isEditModeShown() const;
    void toggleEditMode();
    virtual void clearRenderedPreviews();

    /** Drops the grid's rendered preview of the preset at path (a save replaced it). */
    virtual void forgetRenderedPreview (const juce::String& path);

    /** The title of a titled background; the plain background has none. */
    virtual void setTitle (const juce::String& title);

    /** Passes the flag to the tabs and buttons; the browser itself stays enabled. */
    void setEnabled (bool shouldBeEnabled) override;
    void resized() override;

    /** The application's dismissal: slides the panel out. */
    void dismiss() override;

    void scrollerVisibleAreaChanged (SxScroller*, const juce::Rectangle<int>& visibleArea) override;

    /** Moves the browser and the expand tab with the dock and the expand progress. */
    void followDock();

    /** The clock of the expand animation, in milliseconds; tests pass their own. */
    std::function<double()> clock;

    //==============================================================================
    SxColorComponent* backgroundComponent = nullptr;
    juce::Component* insideComponent = nullptr;
    juce::Component* scrollerParent = nullptr;
    SxScroller* tabScroller = nullptr;
    juce::Component* tabContent = nullptr;
    SxImageButton* leftArrowButton = nullptr;
    SxImageButton* rightArrowButton = nullptr;

    /** Reported to; set by the application component right after construction, not owned. */
    PresetManagerCallback* owner = nullptr;

    PresetImageList* imageList = nullptr;
    PresetSegmentController* segmentController = nullptr;

    /** The plain build's application strip, with more than one application category: the grey parent
        ("appSelectionScrollerParent"), its scroller and the tabs, one per application. Null otherwise.
    */
    SxColorComponent* appScrollerParent = nullptr;
    SxScroller* appScroller = nullptr;
    PresetSegmentController* appSegmentController = nullptr;
    juce::Button* changeAppButton = nullptr;

    /** A child of the application component (alpha 0 after the slide-in, still clickable); owned by it. */
    juce::Button* upArrowButton = nullptr;
    SxImageButton* hideButton = nullptr;
    SxImageButton* addPresetButton = nullptr;
    SxImageButton* removePresetButton = nullptr;
    SxImageButton* randomizeButton = nullptr;

    EaseComponentAnimator animator;

    /** Tab clicks are ignored while false. */
    bool enabled = true;

    juce::Component::SafePointer<juce::Component> dock;
    juce::Component::SafePointer<SxExpandTabButton> expandTab;
    juce::Component::SafePointer<juce::Component> siblingAbovePanel, siblingAboveTab;

    bool expanded = false;
    bool expandedLayout = false;
    bool raised = false;
    float expandProgress = 0.0f;
    float expandStartProgress = 0.0f;
    double expandStartTime = 0.0;
    double expandDuration = 200.0;
    int savedGridTop = tabHeight;
    int savedGridHeight = 128;
    juce::String pendingPresetPath;

protected:
    /** Builds the components of the browser's table; the grid is the one given (the browser takes it). */
    void createComponents (PresetImageList* grid, bool categoryArrows);

    void layoutTabsInOneRow();
    void layoutTabsInRows();
    void setExpandedLayout (bool on);
    void layoutGrid();

    /** Centres the tab scroller in the scroller parent when the tabs are narrower, else fills it. */
    void placeTabScroller();

    /** Scrolls the strip so the tab is centred, animated or at once; true when the view moves. */
    bool centreTab (juce::Button* tab, bool animated);

    /** The plain build's application strip on the selector bar: one tab per application name. */
    void createAppSelector();

    /** Scrolls the application strip, animated, so the tab is centred; true when the view moves. */
    bool centreAppTab (juce::Button* tab);

    /** The tab rows' height in the expanded layout, and the y of the inside component. */
    int getExpandedTabsHeight();
    int getInsideTop();

    /** Writes a bool or string setting to the main settings file and saves it at once. */
    static void writeSetting (const juce::String& key, const juce::var& value);

    juce::Component* getSlideTarget();

    /** The application selector shows with more than one application category (never outside host kinds
        2, 7, 9, 10 and 11 with one); this program has one.
    */
    bool showsAppSelector();
    int pendingTabIndex = -1;
    int pendingAppIndex = -1;

    /** The plain build in layer mode: a "PRESETS" label instead of the effect tabs. */
    bool showsPresetsLabel = false;

    /** The height of the slide under way. */
    int slideHeight = 0;

    /** Watches upArrowButton, which the application component deletes, possibly first. */
    juce::Component::SafePointer<juce::Button> upArrowWatch;

private:
    void finishExpansion();
    void raiseAboveSiblings();
    static void restoreZOrder (juce::Component* component, juce::Component* sibling, juce::Component* other);
    void setHeightKeepingMargins (juce::Component& component, int height);
    void pageTabs (bool towardsEnd);
    void updateExpandTabLook();
    double now() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
