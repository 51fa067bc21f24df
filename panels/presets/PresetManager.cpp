/*
 * Builds the preset browser, with its tab rows, thumbnail grid and buttons, and passes what the
 * user picks on to owner. The first buildInterface creates the components and every later one only
 * refreshes the grid. Clicks arrive through the grid, tab and button callbacks; those that start a
 * scroll or a collapse are parked in a pending member and delivered by a timer once the movement
 * has had its time. The flag expandedLayout decides whether the tabs sit in one scrolling row or
 * wrap into several, and the layout methods read it, so it must be set before they run.
 */
#include "panels/presets/PresetManager.h"

#include "core/app/AppServices.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/platform/AppSupport.h"
#include "framework/app/AppCategory.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/app/GlobalAppComponent.h"
#include "panels/presets/PresetBrowserLayout.h"
#include "panels/presets/PresetImageList.h"
#include "panels/presets/PresetManagerCallback.h"
#include "panels/presets/SxExpandTabButton.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/ColorComponent.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/PresetSegmentController.h"
#include "toolkit/controls/SxImageButton.h"

namespace
{
    // Without an application component the fallback name stands in, so a path still comes out. The
    // result has no trailing separator.
    juce::String presetsFolder (const juce::String& leaf)
    {
        auto* app = getGlobalAppComponent();
        const auto dataFolder = app != nullptr ? app->getDataFolderName() : juce::String (fallbackAppName);

        return getApplicationSupportFolder().getChildFile (dataFolder).getChildFile (leaf).getFullPathName();
    }

    /** An image button with interface pictures at full opacity, rescaled and keeping proportions. */
    SxImageButton* makeImageButton (const juce::String& name, const juce::String& normal, const juce::String& over,
                                    const juce::String& down)
    {
        auto* button = new SxImageButton (name);
        // The name serves twice: buttonClicked picks its branch by it, and the same text becomes
        // the component ID.
        button->setComponentID (name);
        button->setImages (false, true, true, InterfacePictures::get (normal), 1.0f, {},
                           InterfacePictures::get (over), 1.0f, {}, InterfacePictures::get (down), 1.0f, {});
        button->imageName = normal;
        return button;
    }

    /** The picture behind the tab row, stretched to fit; takes no clicks. */
    class TabBarBackground : public SxComponent
    {
    public:
        TabBarBackground()                          { setInterceptsMouseClicks (false, false); }

        void paint (juce::Graphics& g) override
        {
            g.drawImage (InterfacePictures::get ("preset_tab"), getLocalBounds().toFloat(),
                         juce::RectanglePlacement::stretchToFit);
        }
    };
}

//==============================================================================
PresetManager::PresetManager()
    : WithComponentHooks<juce::Component> (juce::String())
{
}

PresetManager::~PresetManager()
{
    // Timers and animations stop first, because their callbacks use the components deleted below.
    for (int id : { 200, 201, 350, 351, 360, 361, 362 })
        stopTimer (id);

    animator.cancelAllAnimations (false);

    if (dock != nullptr)
    {
        // The listener is withdrawn before the delete, so the dock's own destruction does not call
        // back into this half-destroyed object.
        dock->removeComponentListener (this);
        delete dock.getComponent();
    }

    delete expandTab.getComponent();

    // The up arrow is a child of the parent component, out of reach of deleteAllChildren. It may
    // live on after this object, so it must not keep a listener pointing here.
    if (upArrowWatch != nullptr)
        upArrowWatch->removeListener (this);

    // The grid first: it leaves its edit mode while the application still knows it.
    delete std::exchange (imageList, nullptr);
    deleteAllChildren();
}

double PresetManager::now() const
{
    // A clock set from outside replaces the system counter. Its values must be in milliseconds as
    // well, since timerCallback divides their difference by expandDuration.
    return clock ? clock() : juce::Time::getMillisecondCounterHiRes();
}

void PresetManager::writeSetting (const juce::String& key, const juce::var& value)
{
    // Does nothing when there is no application or no settings. The save follows at once, so the
    // value does not wait for a later write.
    if (auto* app = getAppServices(); app != nullptr && app->getAppSettings() != nullptr)
    {
        app->getAppSettings()->setValue (key, value);
        app->getAppSettings()->saveIfNeeded();
    }
}

//==============================================================================
juce::String PresetManager::getEffectPresetsFolder()
{
    return presetsFolder ("EffectPresets");
}

juce::String PresetManager::getLayerPresetsFolder()
{
    return presetsFolder ("Layer_Presets");
}

// In layer mode, or without an application, this is the common effect folder with no trailing
// separator. Otherwise the first layer names the sub-folder and the path ends in one: a layer
// folder "Glow" gives ".../EffectPresets/Glow/". Code that appends a file name has to allow for
// both forms.
juce::String PresetManager::getCurrentPresetFolder()
{
    auto* app = getGlobalAppComponent();

    if (app == nullptr || app->usesLayers())
        return getEffectPresetsFolder();

    juce::String name;

    if (auto* layers = app->getLayerManager())
        if (auto* first = layers->getFirstLayer())
            name = first->getPresetFolderName();

    return getEffectPresetsFolder() + "/" + name + "/";
}

//==============================================================================
bool PresetManager::showsAppSelector()
{
    // There must be a choice to offer, so fewer than two names mean no selector. The first build
    // shapes its layout by this answer, which is why owner has to be set before it.
    auto* app = getGlobalAppComponent();

    if (owner == nullptr || app == nullptr || app->isHost (7) || owner->getAppNames().size() < 2)
        return false;

    return ! (app->isHost (2) || app->isHost (9) || app->isHost (10) || app->isHost (11));
}

// Creates the fixed parts once and takes over grid, which the destructor deletes. The order
// matters: what is added later lies in front, and scrollerParent has to exist before the arrows,
// whose positions refer to it. The bounds texts are expressions for left, top, right and bottom,
// so the parts follow their parent when it changes size.
void PresetManager::createComponents (PresetImageList* grid, bool categoryArrows)
{
    const bool selector = showsAppSelector();

    backgroundComponent = new SxColorComponent();
    backgroundComponent->colour = makeSxPixel (255, 77, 77, 77);
    backgroundComponent->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (backgroundComponent);
    backgroundComponent->setBounds ("0, 0, left + parent.width, top + parent.height");

    if (selector)
    {
        auto* bar = new SxColorComponent();
        bar->colour = makeSxPixel (255, 65, 65, 65);
        backgroundComponent->addAndMakeVisible (bar);
        bar->setBounds ("0, 0, left + parent.width, top + 30");
    }

    auto* inside = new SxComponent();
    inside->setComponentID ("mainInsideComponent");
    inside->setName ("mainInsideComponent");
    addAndMakeVisible (inside);
    // The selector takes the top 30 pixels, so everything inside moves down by that much;
    // getInsideTop reports the same offset.
    inside->setBounds (selector ? "0, 30, left + parent.width, top + parent.height"
                                : "0, 0, left + parent.width, top + parent.height");
    insideComponent = inside;

    auto* bar = new TabBarBackground();
    bar->setComponentID ("presetTabBarBackground");
    inside->addAndMakeVisible (bar);
    bar->setBounds ("0, 0, left + parent.width, top + " + juce::String (tabHeight));

    auto* parent = new SxComponent();
    parent->setComponentID ("scrollerParent");
    parent->setName ("scrollerParent");
    inside->addAndMakeVisible (parent);
    // Leaves 30 pixels on each side for the arrows: in a parent 600 wide it runs from 30 to 30 +
    // 540 = 570.
    parent->setBounds ("30, 0, left + parent.width-60, top + " + juce::String (tabHeight));
    scrollerParent = parent;

    tabScroller = new SxScroller ("PresetScroller");
    tabScroller->setComponentID ("PresetScrollerComponent");
    tabScroller->horizontal = true;
    tabScroller->customWheelScroll = true;
    // No scroll bars: the row is moved by the wheel, the arrows and the centring of a chosen tab.
    tabScroller->setScrollBarsShown (false, false);
    tabScroller->setScrollBarThickness (0);
    tabScroller->callback = this;
    parent->addAndMakeVisible (tabScroller);
    tabScroller->setBounds ("0, 0, left + parent.width, top + " + juce::String (tabHeight));

    tabContent = new juce::Component();
    // The width of 32 is only a start value; buildEffectTabs sets the real one from the number of
    // tabs.
    tabContent->setBounds (0, 0, 32, tabHeight);
    tabScroller->setViewedComponent (tabContent, true);
    // The second argument includes nested children, so the scroller also hears the mouse while it
    // is over a tab.
    tabContent->addMouseListener (tabScroller, true);

    leftArrowButton = makeImageButton ("leftArrowButton", "preset_arrow_left",
                                       categoryArrows ? "preset_arrow_left_hover" : "preset_arrow_left", "preset_arrow_left_hover");
    leftArrowButton->addListener (this);
    // Added hidden; updateArrowButtons decides when an arrow has something to scroll to.
    inside->addChildComponent (leftArrowButton);
    // Tied to the left edge of scrollerParent, so the arrow moves along when buildInterface shifts
    // that row: with the row at 60 it covers 30 to 60.
    leftArrowButton->setBounds ("scrollerParent.left - 30, 0, left + 30, top + " + juce::String (tabHeight));

    rightArrowButton = makeImageButton ("rightArrowButton", "preset_arrow_right",
                                        categoryArrows ? "preset_arrow_right_hover" : "preset_arrow_right", "preset_arrow_right_hover");
    rightArrowButton->addListener (this);
    inside->addChildComponent (rightArrowButton);
    rightArrowButton->setBounds ("scrollerParent.right, 0, left + 30, top + " + juce::String (tabHeight));

    imageList = grid;
    imageList->setName ("presetImageList");
    imageList->setComponentID ("presetImageList");
    // Clicks and deletions in the grid come back through presetChosen and presetDeleted.
    imageList->callback = this;
    imageList->setOpaque (true);
    inside->addAndMakeVisible (imageList);
    imageList->setBounds ("0, " + juce::String (tabHeight) + ", left + parent.width, top + 128");

    hideButton = makeImageButton ("presetArrowDownButton", "preset_chevron_down", "preset_chevron_down", "preset_chevron_down");
    hideButton->setTooltip ("Click to hide the Style Browser.");
    hideButton->addListener (this);
    addAndMakeVisible (hideButton);
    hideButton->setBounds (selector ? "0, 0, left + 41, top + 30" : "0, -1, left + 41, top + 30");

    // The up arrow lives in the parent, because hiding slides the browser below the parent's
    // bottom edge and this button has to stay in view to bring it back. It is made only if this
    // component already has a parent at the first build.
    if (auto* host = getParentComponent())
    {
        // Plain JUCE button: it stays clickable at alpha 0, as the window relies on.
        auto* up = new juce::ImageButton ("upArrowButton");
        up->setComponentID ("upArrowButton");
        const auto chevron = InterfacePictures::get ("preset_chevron_up");
        up->setImages (false, true, true, chevron, 1.0f, {}, chevron, 1.0f, {}, chevron, 1.0f, {});
        up->setTooltip ("Click to show the Style Browser.");
        up->addListener (this);
        host->addAndMakeVisible (up);
        // The top is 33 above the parent's bottom edge and the height is 30, which leaves a gap of
        // 3.
        setLayoutExpression (*up, "0, parent.height - 33, left + 41, top + 30");
        upArrowButton = up;
        upArrowWatch = up;
    }

    addPresetButton = makeImageButton ("addPresetButton", "preset_add", "preset_add", "preset_add_pressed");
    addPresetButton->setTooltip ("Save Preset. This saves the current settings to a file located in the 'Style Browser' "
                                 "and allows you to apply the settings to future projects.");
    addPresetButton->addListener (this);
    addAndMakeVisible (addPresetButton);
    // The buttons are placed from the right edge. In a parent 600 wide this one covers 497 to 541
    // and the remove button 545 to 589. With a top of -8 and a height of 44 their centre lies at
    // 14.
    addPresetButton->setBounds ("parent.width - 103, -8, left + 44, top + 44");

    removePresetButton = makeImageButton ("removePresetButton", "preset_remove", "preset_remove", "preset_remove_pressed");
    removePresetButton->setTooltip ("Blue delete icons will appear on the preset thumbnails in the 'Style Browser'- use "
                                    "them to delete. If you delete a default preset (one that came with the app), go to "
                                    "the File menu in Preferences and choose 'Rebuild Default Presets'.");
    removePresetButton->addListener (this);
    addAndMakeVisible (removePresetButton);
    removePresetButton->setBounds ("parent.width - 55, -8, left + 44, top + 44");

    randomizeButton = makeImageButton ("randomizeEffectButton", "preset_randomize", "preset_randomize", "preset_randomize_pressed");
    randomizeButton->setTooltip ("Randomizes the settings. This feature keeps the chosen 'Style' and varies the adjust settings.");
    randomizeButton->addListener (this);
    // Stays hidden here, unlike its two neighbours.
    addChildComponent (randomizeButton);
    randomizeButton->setBounds ("parent.width - 150, -8, left + 44, top + 44");

    // On the darker selector bar the lighter (pressed) pictures are the resting ones.
    if (selector)
        for (const auto& pair : { std::make_pair (addPresetButton, "preset_add"), std::make_pair (removePresetButton, "preset_remove"),
                            std::make_pair (randomizeButton, "preset_randomize") })
        {
            const auto normal = InterfacePictures::get (juce::String (pair.second) + "_pressed");
            const auto pressed = InterfacePictures::get (pair.second);
            pair.first->setImages (false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, pressed, 1.0f, {});
        }

    // The grid is filled last, when it has its bounds and its callback.
    imageList->buildInterface();
    updateExpandTabLook();
}

// Serves both the first build and every refresh, told apart by imageList. The first call goes
// through buildEffectTabs, which calls back into this method; createComponents has set imageList
// by then, so the inner call takes the refresh path and the recursion ends.
void PresetManager::buildInterface()
{
    if (imageList == nullptr)
    {
        createComponents (new PresetImageList ({}, false), false);
        // Moves the row clear of the buttons on both sides: in a parent 600 wide it now runs from
        // 60 to 60 + 430 = 490, and the add button begins at 497.
        setLayoutExpression (*scrollerParent, "60, 0, left + parent.width-60-110, top + " + juce::String (tabHeight));

        // In layer mode the plain build shows one label instead of the effect tabs.
        if (auto* app = getGlobalAppComponent(); app != nullptr && app->usesLayers())
        {
            // The hidden row is also a signal: updateArrowButtons, layoutTabsInRows and
            // getExpandedTabsHeight check its visibility.
            scrollerParent->setVisible (false);
            showsPresetsLabel = true;
            auto* label = new juce::Label ("presetsLabel", "PRESETS");
            label->setFont (juce::Font (15.0f));
            label->setColour (juce::Label::textColourId, juce::Colour (67, 67, 67));
            label->setJustificationType (juce::Justification::centred);
            insideComponent->addAndMakeVisible (label);
            setLayoutExpression (*label, "parent.width / 2 - 40, 0, left + 80, 30");
        }

        if (showsAppSelector())
            createAppSelector();

        buildEffectTabs();
        return;
    }

    // A refresh: the grid of the selected tab.
    if (! showsPresetsLabel && segmentController != nullptr && segmentController->selectedButton != nullptr)
    {
        const auto names = getEffectNames();
        // The name of a tab button is read as its index, so "2" picks the third effect. An index
        // outside the list gives an empty folder name, because StringArray returns an empty string
        // there.
        imageList->folderName = names[segmentController->selectedButton->getName().getIntValue()];
    }

    imageList->buildInterface();
}

//==============================================================================
juce::StringArray PresetManager::getEffectNames()
{
    juce::StringArray names;

    if (auto* app = getGlobalAppComponent())
        if (auto* category = app->getAppCategories()[app->getCurrentAppIndex()])
            for (auto* effect : category->prototypes)
                if (effect != nullptr)
                    names.add (effect->getDisplayName());

    return names;
}

// Replaces the whole tab row for the current application and then refreshes the grid. Needs the
// components of the first build and does nothing before it.
void PresetManager::buildEffectTabs()
{
    if (tabContent == nullptr)
        return;

    // The plain build in layer mode hides its tab row behind the "PRESETS" label, and its grid shows the
    // presets folder whichever tab is chosen: there are no effect tabs to make.
    if (showsPresetsLabel)
    {
        buildInterface();
        return;
    }

    // The member is null while the old controller goes, so nothing reached from its destruction
    // can use it.
    delete std::exchange (segmentController, nullptr);
    segmentController = new PresetSegmentController (true);
    segmentController->setName ("presetSegmentController");
    segmentController->callback = this;
    tabContent->addAndMakeVisible (segmentController);
    segmentController->setBounds ("0, 0, left + parent.width, top + parent.height");

    const auto names = getEffectNames();
    // The controller gets its height before the buttons go in, as they are sized from it. At least
    // one pixel of width is kept for an empty content.
    segmentController->setSize (juce::jmax (1, tabContent->getWidth()), tabHeight);

    for (int i = 0; i < names.size(); ++i)
    {
        // The tab at the end has pictures of its own. A single effect is both first and last and
        // gets those.
        const bool last = i == names.size() - 1;
        const auto normal = InterfacePictures::get (last ? "preset_tab_last" : "preset_tab");
        const auto selected = InterfacePictures::get (last ? "preset_tab_last_selected" : "preset_tab_selected");
        segmentController->addButton (normal, normal, selected, names[i]);
    }

    segmentController->layoutButtons();
    segmentController->toFront (false);
    // Each tab counts for 107 pixels, so five effects make 535. This has to come before
    // placeTabScroller, which compares that width with the room available.
    tabContent->setSize (107 * names.size(), tabHeight);
    placeTabScroller();
    // A new controller knows nothing of an earlier setEnabled, so the stored state is applied
    // again.
    segmentController->setEnabled (enabled);

    buildInterface();

    // The row was just laid out in its compact form. In the expanded layout the tabs are wrapped
    // again first, because their height determines where the grid and then the dock go.
    if (expandedLayout)
    {
        animateExpansion();
        layoutGrid();
        followDock();
    }
}

void PresetManager::placeTabScroller()
{
    if (tabScroller == nullptr || scrollerParent == nullptr || tabContent == nullptr)
        return;

    const auto w = tabContent->getWidth();
    const auto s = juce::String (tabHeight);

    // A row that fits is centred: two tabs of 107 make 214, which in a parent of 430 starts at
    // (430 - 214) / 2 = 108. At equal or greater width the scroller fills the parent and scrolls.
    if (w < scrollerParent->getWidth())
        tabScroller->setBounds ("(parent.width - " + juce::String (w) + ") / 2, 0, left + " + juce::String (w) + ", top + " + s);
    else
        tabScroller->setBounds ("0, 0, left + parent.width, top + " + s);

    // Comes last because the arrows depend on the view width just set.
    updateArrowButtons();
}

// Selects a tab and shows its folder without a call to owner here; a click by the user takes the
// way through presetSegmentSelected instead.
void PresetManager::selectEffectTab (int index)
{
    if (imageList == nullptr || segmentController == nullptr)
        buildInterface();

    // Even after the build the controller can be null: in layer mode the label replaces the tabs,
    // and there is nothing to select.
    if (segmentController == nullptr || index < 0 || index >= segmentController->buttons.size())
        return;

    segmentController->setSelectedButton (index);
    imageList->folderName = getEffectNames()[index];
    imageList->buildInterface();
}

void PresetManager::selectEffectTabByName (const juce::String& name)
{
    if (imageList == nullptr || segmentController == nullptr)
        buildInterface();

    // Letter case is ignored. If two effects share a name the later one wins, and an unknown name
    // leaves the selection alone.
    int found = -1;
    const auto names = getEffectNames();

    for (int i = 0; i < names.size(); ++i)
        if (names[i].equalsIgnoreCase (name))
            found = i;

    if (found >= 0)
        selectEffectTab (found);
}

void PresetManager::createAppSelector()
{
    // A second call does nothing, since the selector is built once for the life of the browser.
    if (owner == nullptr || appScrollerParent != nullptr)
        return;

    const auto names = owner->getAppNames();

    appScrollerParent = new SxColorComponent();
    appScrollerParent->colour = makeSxPixel (255, 77, 77, 77);
    appScrollerParent->setComponentID ("appSelectionScrollerParent");
    appScrollerParent->setName ("appSelectionScrollerParent");
    addAndMakeVisible (appScrollerParent);
    appScrollerParent->setBounds ("60, 0, left + parent.width-60-110, top + 30");

    appScroller = new SxScroller ("appSelectionScroller");
    appScroller->setComponentID ("appSelectionScroller");
    appScroller->horizontal = true;
    appScroller->customWheelScroll = true;
    appScroller->setScrollBarsShown (false, false);
    appScroller->setScrollBarThickness (0);
    appScroller->callback = this;
    appScrollerParent->addAndMakeVisible (appScroller);
    appScroller->setBounds ("0, 0, left + parent.width, top + 30");

    auto* content = new juce::Component();
    appScroller->setViewedComponent (content, true);
    content->addMouseListener (appScroller, true);

    // The application tabs wear the category tabs' pictures the other way round (dark at rest, light when
    // chosen), and so their label colours too: white at rest, black when chosen.
    appSegmentController = new PresetSegmentController (true);
    appSegmentController->setName ("appSelectionSegmentController");
    appSegmentController->setComponentID ("appSelectionSegmentController");
    appSegmentController->labelColour = makeSxPixel (255, 255, 255, 255);
    appSegmentController->selectedLabelColour = makeSxPixel (255, 0, 0, 0);
    appSegmentController->callback = this;

    const auto normal = InterfacePictures::get ("preset_tab_selected");
    const auto selected = InterfacePictures::get ("preset_tab");
    // Each tab is half as wide as its picture: a picture of 200 pixels and three names give 300.
    // The lower limit of 1 covers a missing picture or an empty list.
    const int width = juce::jmax (1, normal.getWidth() / 2 * names.size());

    // The tiles take the controller's height when they are added.
    content->setSize (width, 30);
    content->addAndMakeVisible (appSegmentController);
    appSegmentController->setBounds (0, 0, width, 30);

    for (const auto& name : names)
        appSegmentController->addButton (normal, normal, selected, name);

    appSegmentController->layoutButtons();
    appSegmentController->setEnabled (enabled);

    if (auto* app = getGlobalAppComponent())
        appSegmentController->setSelectedButton (juce::jlimit (0, juce::jmax (0, names.size() - 1), app->getCurrentAppIndex()));

    // Centred while it is narrower than its parent.
    if (width < appScrollerParent->getWidth())
        appScroller->setBounds ("(parent.width - " + juce::String (width) + ") / 2, 0, left + " + juce::String (width) + ", top + 30");
}

// Scrolls the selector so that the tab's centre meets the centre of the view. A tab at 300 with a
// width of 100 in a view of 400 gives 350 - 200 = 150. The result tells presetSegmentSelected
// whether to wait for a scroll.
bool PresetManager::centreAppTab (juce::Button* tab)
{
    if (tab == nullptr || appScroller == nullptr || appScroller->getViewedComponent() == nullptr)
        return false;

    // The tab's bounds are relative to its own parent, so they are first converted to the scrolled
    // content.
    const auto inContent = appScroller->getViewedComponent()->getLocalArea (tab->getParentComponent(), tab->getBounds());
    const int x = (int) (inContent.getX() + inContent.getWidth() * 0.5 - appScroller->getViewWidth() * 0.5);
    return appScroller->scrollToAnimated ({ x, 0 }, false, false);
}

// Shows an application that is already current: buildEffectTabs takes its names from the
// application's current index, not from index, so the switch has to happen before this call.
void PresetManager::selectAppTab (int index)
{
    if (appSegmentController == nullptr || index < 0 || index >= appSegmentController->buttons.size())
        return;

    appSegmentController->setSelectedButton (index);

    if (owner != nullptr)
        setTitle (owner->getAppNames()[index]);

    buildEffectTabs();
    centreAppTab (appSegmentController->buttons[index]);
}

void PresetManager::setTitle (const juce::String& title)
{
    // Both builds make a plain colour background, which has no title.
    (void) title;
}

//==============================================================================
void PresetManager::resized()
{
    // In the expanded layout the scroller has the size of all rows, and placing it here would
    // squeeze it back to one.
    if (! expandedLayout)
        placeTabScroller();
}

void PresetManager::updateArrowButtons()
{
    if (tabScroller == nullptr || leftArrowButton == nullptr || rightArrowButton == nullptr)
        return;

    const auto* content = tabScroller->getViewedComponent();
    // A missing content counts as width 0 and a missing scrollerParent as visible.
    const auto shown = PresetBrowserLayout::getArrowsShown (tabScroller->getViewPositionX(), tabScroller->getViewWidth(),
                                                            content != nullptr ? content->getWidth() : 0,
                                                            scrollerParent == nullptr || scrollerParent->isVisible());
    leftArrowButton->setVisible (shown.left);
    rightArrowButton->setVisible (shown.right);
}

void PresetManager::scrollerVisibleAreaChanged (SxScroller* scroller, const juce::Rectangle<int>&)
{
    // The application selector reports here too, but it has no arrows to update.
    if (scroller == tabScroller)
        updateArrowButtons();
}

void PresetManager::pageTabs (bool towardsEnd)
{
    if (tabScroller == nullptr || tabScroller->getViewedComponent() == nullptr)
        return;

    // Only the target is worked out here. The arrows follow when the scroller reports its new
    // area.
    const int x = PresetBrowserLayout::getPagedViewX (tabScroller->getViewPositionX(), tabScroller->getViewWidth(),
                                                      tabScroller->getViewedComponent()->getWidth(), towardsEnd);
    tabScroller->scrollToAnimated ({ x, 0 }, false, false);
}

// Brings a tab to the middle of the view. With animated, the result is what the scroller answers
// about the scroll, and presetSegmentSelected waits only if it is true. Without it the view jumps
// and the result is true whenever there is a tab and a view.
bool PresetManager::centreTab (juce::Button* tab, bool animated)
{
    if (tab == nullptr || tabScroller == nullptr || tabScroller->getViewedComponent() == nullptr)
        return false;

    const auto inContent = tabScroller->getViewedComponent()->getLocalArea (tab->getParentComponent(), tab->getBounds());
    const int x = (int) (inContent.getWidth() * 0.5 + inContent.getX() - tabScroller->getViewWidth() * 0.5);

    if (animated)
        return tabScroller->scrollToAnimated ({ x, 0 }, false, false);

    // The jump stays inside the content. With 535 pixels of tabs and a view of 430 the limit is
    // 105: the fifth tab, centred at 481.5, asks for 266 and gets 105, while the first asks for a
    // negative value and gets 0.
    const int limit = juce::jmax (0, tabScroller->getViewedComponent()->getWidth() - tabScroller->getViewWidth());
    tabScroller->setViewPosition (juce::jlimit (0, limit, x), 0);
    updateArrowButtons();
    return true;
}

// Handles a click in either tab row. The tab is first scrolled to the middle, and owner hears of
// it 400 ms later, so the change does not fall into the scroll. If nothing scrolls, owner is told
// at once.
void PresetManager::presetSegmentSelected (int index, PresetSegmentController* sender, juce::Button* button)
{
    if (! enabled || sender == nullptr || index < 0 || index >= sender->buttons.size())
        return;

    if (sender == appSegmentController)
    {
        // A quick second click drops the first one's wait, so only the last choice is reported.
        stopTimer (351);

        if (! centreAppTab (button))
        {
            if (owner != nullptr)
                owner->appSelected (index, false, true);
            return;
        }

        pendingAppIndex = index;
        startTimer (351, 400);
        return;
    }

    if (sender != segmentController)
        return;

    // Each row has its own timer and pending index, so a click here leaves a waiting application
    // change alone.
    stopTimer (350);

    if (! centreTab (button, true))
    {
        if (owner != nullptr)
            owner->effectChosen (index);
        return;
    }

    pendingTabIndex = index;
    startTimer (350, 400);
}

//==============================================================================
void PresetManager::layoutTabsInOneRow()
{
    if (scrollerParent == nullptr || segmentController == nullptr || tabContent == nullptr)
        return;

    setHeightKeepingMargins (*scrollerParent, tabHeight);
    int x = 0;

    for (int i = 0; i < segmentController->buttons.size(); ++i)
    {
        auto* tab = segmentController->buttons[i];
        const int w = juce::jmax (1, segmentController->getButtonWidth (i));
        tab->setBounds (x, 0, w, tabHeight);

        if (auto* label = tab->findChildWithID (PresetSegmentController::labelIdentifier))
        {
            // The label is at least 190 wide and centred on the tab, so on a narrower tab it
            // reaches past both sides.
            label->setSize (juce::jmax (190, w), 23);
            label->setCentrePosition (tab->getLocalBounds().getCentre());
        }

        x += w;
    }

    const auto total = juce::String (x);
    tabContent->setBounds (0, 0, x, tabHeight);

    // A centred row of 310 in a parent of 430 starts at 60; otherwise it starts at 0.
    if (segmentController->row != nullptr)
        setLayoutExpression (*segmentController->row, (segmentController->centred ? "(parent.width - " + total + ") / 2" : juce::String ("0"))
                                                          + ", 0, left + " + total + ", top + parent.height");

    tabScroller->setBounds ("0, 0, left + parent.width, top + " + juce::String (tabHeight));

    if (auto* bar = insideComponent->findChildWithID ("presetTabBarBackground"))
        setLayoutExpression (*bar, "0, 0, left + parent.width, top + " + juce::String (tabHeight));
}

// Wraps the tabs into as many rows as the width of scrollerParent needs, all cells based on the
// widest button. Does nothing without tabs or while the row is hidden behind the label.
void PresetManager::layoutTabsInRows()
{
    if (scrollerParent == nullptr || segmentController == nullptr || tabContent == nullptr
        || segmentController->buttons.isEmpty() || ! scrollerParent->isVisible())
        return;

    const int n = segmentController->buttons.size();
    const int p = scrollerParent->getWidth();
    const auto rows = PresetBrowserLayout::layoutTabRows (p, n, segmentController->getMaxButtonWidth());
    // The scroller, its content, the row and the background all get this height, so two rows make
    // each of them twice tabHeight.
    const int height = rows.rows * tabHeight;

    setHeightKeepingMargins (*scrollerParent, height);

    for (int i = 0; i < n; ++i)
    {
        auto* tab = segmentController->buttons[i];
        tab->setBounds (PresetBrowserLayout::getTabCell (rows, p, i));

        if (auto* label = tab->findChildWithID (PresetSegmentController::labelIdentifier))
        {
            label->setSize (tab->getWidth(), 23);
            // A label 23 high centred at 14 starts at 3, near the top of its cell.
            label->setCentrePosition (tab->getWidth() / 2, 14);
        }
    }

    // Expressions, not plain bounds: the earlier ones would otherwise come back with the next layout.
    const juce::Rectangle<int> area (0, 0, juce::jmax (1, p), height);
    const auto expression = "0, 0, left + " + juce::String (area.getWidth()) + ", top + " + juce::String (height);
    tabScroller->setBounds (expression);
    tabContent->setBounds (area);

    if (segmentController->row != nullptr)
        setLayoutExpression (*segmentController->row, expression);

    // All rows are in view now; a scroll position left from the single row would cut off the
    // start.
    tabScroller->setViewPosition (0, 0);

    if (auto* bar = insideComponent->findChildWithID ("presetTabBarBackground"); bar != nullptr && bar->getHeight() != height)
        setLayoutExpression (*bar, "0, 0, left + parent.width, top + " + juce::String (height));
}

// Changes the height and keeps the left edge and the distance to the parent's right edge. In a
// parent 600 wide, a right edge at 490 becomes "parent.width - 110", so it moves to 690 when the
// parent grows to 800. With the height already right, the existing expression is kept.
void PresetManager::setHeightKeepingMargins (juce::Component& component, int height)
{
    if (component.getHeight() == height || component.getParentComponent() == nullptr)
        return;

    const int margin = component.getParentComponent()->getWidth() - component.getRight();
    setLayoutExpression (component, juce::String (component.getX()) + ", " + juce::String (component.getY())
                                        + ", parent.width - " + juce::String (margin) + ", top + " + juce::String (height));
}

// Despite the name nothing moves gradually: the tabs jump to the arrangement that expandedLayout
// asks for.
void PresetManager::animateExpansion()
{
    if (expandedLayout)
        layoutTabsInRows();
    else
        layoutTabsInOneRow();

    // For the single row this centres the scroller again, which layoutTabsInOneRow has just set to
    // full width.
    resized();
}

int PresetManager::getInsideTop()
{
    auto* inside = insideComponent;
    return inside != nullptr ? inside->getY() : 0;
}

// Gives the height the wrapped tabs would take without moving them. It uses the same inputs as
// layoutTabsInRows, and the two must stay in step. Without visible tabs it is one row.
int PresetManager::getExpandedTabsHeight()
{
    if (segmentController != nullptr && ! segmentController->buttons.isEmpty()
        && scrollerParent != nullptr && scrollerParent->isVisible())
        return PresetBrowserLayout::layoutTabRows (scrollerParent->getWidth(), segmentController->buttons.size(),
                                                   segmentController->getMaxButtonWidth()).rows * tabHeight;

    return tabHeight;
}

//==============================================================================
void PresetManager::presetChosen (const juce::String& path)
{
    if (dock != nullptr && (expanded || isTimerRunning (360)))
    {
        pendingPresetPath = path;
        setExpanded (false, true);

        // If the call started no animation there is no end to wait for, and timer 362 delivers the
        // path shortly. One that is already running is left alone.
        if (! isTimerRunning (360) && ! isTimerRunning (362))
            startTimer (362, 30);

        return;
    }

    // A direct choice overrides an older one that is still waiting; otherwise the older preset
    // would be applied after it.
    pendingPresetPath.clear();
    stopTimer (362);
    choosePreset (path);
}

void PresetManager::choosePreset (const juce::String& path)
{
    auto* app = getAppServices();

    // Without a picture there is nothing to apply a preset to, and the click has no effect.
    if (app != nullptr && app->getSourceImage() != nullptr && owner != nullptr)
        owner->presetChosen (path);
}

void PresetManager::presetDeleted (const juce::String& path)
{
    if (owner != nullptr)
        owner->presetDeleted (path);
}

//==============================================================================
void PresetManager::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == expandTab.getComponent())
    {
        // While a preset waits for the collapse the tab is ignored, so the user cannot reverse the
        // movement that the preset depends on.
        if (pendingPresetPath.isEmpty())
            setExpanded (! expanded, true);

        return;
    }

    // The remaining buttons are told apart by the names they got when they were created; a changed
    // name there needs the same change here.
    const auto name = button->getName();

    if (name == "changeAppButton")
    {
        if (owner == nullptr)
            return;

        juce::PopupMenu menu;
        const auto names = owner->getAppNames();

        for (int i = 0; i < names.size(); ++i)
            menu.addItem (i + 1, names[i]);

        // The menu answers later, when this component may be gone, so the callback holds a pointer
        // that turns null with it.
        juce::Component::SafePointer<PresetManager> self (this);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (button), [self] (int chosen)
        {
            if (self != nullptr && chosen > 0 && self->owner != nullptr)
                self->owner->appSelected (chosen - 1, false, true);
        });
    }
    else if (name == "presetArrowDownButton")
    {
        hidePanel();
    }
    else if (name == "upArrowButton")
    {
        showPanel();
    }
    else if (name == "addPresetButton")
    {
        if (auto* app = getGlobalAppComponent())
            app->showSavePresetDialog();
    }
    else if (name == "removePresetButton")
    {
        if (imageList != nullptr)
        {
            // Set first, so that the flag already holds when the mode changes.
            imageList->deleteOnly = true;
            imageList->toggleEditMode();
        }
    }
    else if (name == "randomizeEffectButton")
    {
        if (owner != nullptr)
            owner->randomize();
    }
    else if (name == "leftArrowButton" || name == "rightArrowButton")
    {
        pageTabs (name == "rightArrowButton");
    }
}

void PresetManager::timerCallback (int timerID)
{
    // Only 360 runs for many ticks; the others act once and are started again where they need to
    // wait longer.
    if (timerID != 360)
        stopTimer (timerID);

    switch (timerID)
    {
        case 200:
        case 201:
        {
            // The timer may come a tick before the animator's last step: the slide ends here, at its height.
            auto* target = getSlideTarget();
            // The animation is stopped where it is, so it cannot move the target again after the
            // final position is set.
            animator.cancelAnimation (target, false);
            const auto h = juce::String (slideHeight > 0 ? slideHeight : target->getHeight());
            // Timer 201 ends a show and 200 a hide. With a height of 150 in a parent of 600, the
            // first leaves the target at 450 to 600 and the second at 600 to 750, just below the
            // edge. As expressions, both hold when the parent is resized.
            setLayoutExpression (*target, timerID == 201 ? "0, parent.height - " + h + ", left + parent.width, top + " + h
                                                         : "0, parent.height, left + parent.width, top + " + h);
            // The state is stored at the end of a slide, so one that was interrupted before leaves
            // the old value.
            writeSetting ("PresetManagerOpened", timerID == 201);
            break;
        }

        case 350:
            if (owner != nullptr && pendingTabIndex >= 0)
                owner->effectChosen (pendingTabIndex);
            break;

        case 351:
            if (owner != nullptr && pendingAppIndex >= 0)
                owner->appSelected (pendingAppIndex, false, true);
            break;

        case 360:
        {
            // Progress comes from elapsed time, not from counted ticks, so late ticks skip ahead
            // and the duration stays the same. The lower limit of 1 ms prevents a division by
            // zero.
            const double t = juce::jlimit (0.0, 1.0, (now() - expandStartTime) / juce::jmax (1.0, expandDuration));
            // Fast at first, then slowing down: at half the time, 1 - 0.5 * 0.5 * 0.5 = 0.875 of
            // the way is done.
            const double eased = 1.0 - std::pow (1.0 - t, 3.0);
            const float target = expanded ? 1.0f : 0.0f;
            // Counting from the start progress lets a movement reverse midway without a jump: a
            // collapse from 0.4 stands at 0.4 - 0.4 * 0.875 = 0.05 after half its time.
            expandProgress = expandStartProgress + (target - expandStartProgress) * (float) eased;
            followDock();

            if (t >= 1.0)
            {
                // Stopped before finishExpansion, so code that asks whether the animation is
                // running gets the right answer.
                stopTimer (360);
                finishExpansion();
            }
            break;
        }

        case 361:
            // The layout is not changed during the movement or while the edit icons show; the
            // check repeats every 100 ms until both are over.
            if (isTimerRunning (360) || isEditModeShown())
                startTimer (361, 100);
            else if (expanded && expandedLayout)
            {
                setExpandedLayout (true);
                followDock();
            }
            else if (! expanded && expandedLayout)
                setExpandedLayout (false);
            break;

        case 362:
            if (isTimerRunning (360))
            {
                startTimer (362, 30);
            }
            else
            {
                // The path is taken out before it is used, which frees the expand tab again and
                // prevents a second delivery. An empty one means there is nothing left to do.
                const auto path = std::exchange (pendingPresetPath, juce::String());

                if (path.isNotEmpty())
                    choosePreset (path);
            }
            break;

        default:
            break;
    }
}

//==============================================================================
void PresetManager::setEnabled (bool shouldBeEnabled)
{
    for (auto* c : { (juce::Component*) segmentController, (juce::Component*) addPresetButton,
                     (juce::Component*) removePresetButton, (juce::Component*) randomizeButton,
                     (juce::Component*) changeAppButton, (juce::Component*) appSegmentController })
        setComponentEnabled (c, shouldBeEnabled);

    // Remembered for controllers built later, and checked by presetSegmentSelected, which ignores
    // clicks while it is false.
    enabled = shouldBeEnabled;
}

// False before the first build. Timer 361 relies on this to put off a change of layout.
bool PresetManager::isEditModeShown() const
{
    return imageList != nullptr && imageList->isEditModeShown();
}

void PresetManager::toggleEditMode()
{
    if (imageList != nullptr)
        imageList->toggleEditMode();
}

// Also ends the edit mode and drops the selection, as the grid does both when it clears its cache.
void PresetManager::clearRenderedPreviews()
{
    if (imageList != nullptr)
        imageList->clearRenderedCache();
}

void PresetManager::forgetRenderedPreview (const juce::String& path)
{
    if (imageList != nullptr)
        imageList->forgetRenderedImage (path);
}

void PresetManager::setRenderedPresetImage (const juce::String& path, const juce::Image& image)
{
    // A juce::Image shares its pixels when it is passed on, so the grid gets a copy of its own and
    // later drawing into the caller's image does not show in the thumbnail.
    if (imageList != nullptr)
        imageList->setRenderedImage (juce::String (path), image.createCopy());
}
