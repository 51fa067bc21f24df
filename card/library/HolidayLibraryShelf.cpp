/*
 * Shows one of three pages under a fixed header of tabs: the base class's presets (mode 0), the
 * shape browser (1) or the text style browser (2). A shape or style chosen while the shelf is
 * collapsed is added at once. Chosen while it is expanded, it is stored, the shelf collapses, and
 * a timer adds it once the collapse is over. While a choice waits, further choices and tab changes
 * are refused.
 */
#include "card/library/HolidayLibraryShelf.h"

#include "card/layers/HolidayArtworkLayer.h"
#include "card/layers/HolidayTextLayer.h"
#include "card/library/LibraryTabs.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/app/GlobalAppComponent.h"
#include "framework/juce-additions/ComponentHooks.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/controls/PresetSegmentController.h"
#include "toolkit/controls/SxImageButton.h"

// The two adding functions are members that can be replaced; an empty one makes its choice do
// nothing.
HolidayLibraryShelf::HolidayLibraryShelf()
    : addShape ([] (const juce::String& path) { addArtworkFromLibrary (path); }),
      addTextStyle ([] (int styleIndex) { addTextLayerWithStyle (styleIndex); })
{
    // Added without being shown; setLibraryMode makes the chosen browser visible.
    addChildComponent (shapeBrowser);
    addChildComponent (textBrowser);

    header = std::make_unique<SxColorComponent>();
    header->setName ("libraryHeader");
    header->colour = makeSxPixel (255, 232, 232, 232);

    modeTabs = std::make_unique<PresetSegmentController> (false);
    modeTabs->setName ("libraryModeTabs");
    modeTabs->callback = this;
    setUpLibraryTabs (*modeTabs, { "Presets", "Shapes", "Text" }, modeTileWidth);
    modeTabs->setSelectedButton (0);

    header->addAndMakeVisible (*modeTabs);
    addAndMakeVisible (*header);
    // The browsers are brought to the front when chosen, and this keeps the tabs above them.
    header->setAlwaysOnTop (true);
}

HolidayLibraryShelf::~HolidayLibraryShelf()
{
    // A choice still waiting for the collapse is dropped with the shelf.
    stopTimer (pendingTimerId);
}

//==============================================================================
void HolidayLibraryShelf::setEnabled (bool shouldBeEnabled)
{
    PresetManagerCategory::setEnabled (shouldBeEnabled);
    modeTabs->setEnabled (shouldBeEnabled);
    enabledState = shouldBeEnabled;
    shapeBrowser.setEnabled (shouldBeEnabled);
    textBrowser.setEnabled (shouldBeEnabled);
}

void HolidayLibraryShelf::resized()
{
    PresetManagerCategory::resized();

    // A resize may arrive before the constructor has made the header.
    if (header == nullptr)
        return;

    const int tabsWidth = 3 * modeTileWidth;
    header->setBounds (0, 0, getWidth(), headerHeight);
    modeTabs->setBounds ((getWidth() - tabsWidth) / 2, 0, tabsWidth, headerHeight);

    for (int i = 0; i < modeTabs->buttons.size(); ++i)
    {
        auto* tile = modeTabs->buttons[i];
        tile->setBounds (i * modeTileWidth, 0, modeTileWidth, headerHeight);

        // The label is 23 pixels high and centred on y = 14, so it starts at 14 - 11 = 3.
        if (auto* label = tile->findChildWithID (PresetSegmentController::labelIdentifier))
            label->setBounds (juce::Rectangle<int> (modeTileWidth, 23).withCentre ({ modeTileWidth / 2, 14 }));
    }

    layoutBrowsers();
}

void HolidayLibraryShelf::layoutBrowsers()
{
    if (libraryMode == 0)
        return;

    int h = getHeight();

    // During the expansion or collapse the shelf may be lower than the docked panel; the larger
    // height keeps the browser from being squeezed meanwhile.
    if (isExpandedOrCollapsing())
        h = juce::jmax (h, getDockedPanelHeight());

    // A shelf lower than its header gives an empty area instead of a negative height.
    const juce::Rectangle<int> area (0, headerHeight, getWidth(), juce::jmax (0, h - headerHeight));
    const bool isExpanded = isExpandedOrCollapsing();

    if (libraryMode == 1)
    {
        shapeBrowser.setBoundsAndExpanded (area, isExpanded);
        return;
    }

    // With state, position and width unchanged, only a new height calls for a relayout. Repeated
    // calls during an animation thus cost little once the size has settled.
    if (isExpanded == textBrowser.expanded && area.getX() == textBrowser.getX() && area.getY() == textBrowser.getY()
        && area.getWidth() == textBrowser.getWidth())
    {
        const bool heightChanged = area.getHeight() != textBrowser.getHeight();
        textBrowser.setBounds (area);

        if (heightChanged)
            textBrowser.relayout();

        return;
    }

    textBrowser.expanded = isExpanded;
    textBrowser.setBounds (area);
    textBrowser.relayout();
}

void HolidayLibraryShelf::animateExpansion()
{
    PresetManagerCategory::animateExpansion();
    // Follows the base class's step so that the browser takes the size that step leaves.
    layoutBrowsers();
}

void HolidayLibraryShelf::buildInterface()
{
    PresetManagerCategory::buildInterface();

    if (auto* inside = findChildWithID ("mainInsideComponent"))
    {
        setLayoutExpression (*inside, "0, " + juce::String (headerHeight) + ", parent.width, parent.height");

        for (auto* button : { static_cast<juce::Component*> (addPresetButton), static_cast<juce::Component*> (removePresetButton) })
            if (button != nullptr && button->getParentComponent() != inside)
            {
                // Keep their place on the shelf: their expressions are relative to the container now.
                inside->addAndMakeVisible (button);
            }

        // The interface can be built while another tab is chosen, and the presets must then stay
        // hidden.
        inside->setVisible (libraryMode == 0);
    }

    resized();
}

//==============================================================================
void HolidayLibraryShelf::presetSegmentSelected (int index, PresetSegmentController* sender, juce::Button* button)
{
    if (sender == modeTabs.get())
        setLibraryMode (index);
    else
        PresetManagerCategory::presetSegmentSelected (index, sender, button);
}

void HolidayLibraryShelf::setLibraryMode (int mode)
{
    // The waiting choice belongs to the current page, so the tab just pressed is set back to the
    // current mode.
    if (pendingPresetPath.isNotEmpty() || pendingShapePath.isNotEmpty() || pendingStyleIndex >= 0)
    {
        modeTabs->setSelectedButton (libraryMode);
        return;
    }

    if (mode < 0 || mode > 2 || mode == libraryMode)
        return;

    libraryMode = mode;

    if (mode != 1)
        shapeBrowser.closeCategoryMenu();

    // Editing belongs to the presets page, so it ends before that page is hidden.
    if (isEditModeShown())
        toggleEditMode();

    if (auto* inside = findChildWithID ("mainInsideComponent"))
        inside->setVisible (mode == 0);

    modeTabs->setSelectedButton (mode);
    shapeBrowser.setVisible (mode == 1);
    textBrowser.setVisible (mode == 2);

    if (mode == 1)
        shapeBrowser.toFront (false);
    else if (mode == 2)
        textBrowser.toFront (false);

    // The new page starts collapsed, even if the previous one was expanded.
    if (expanded)
        setExpanded (false, true);

    // layoutBrowsers places only the current mode's browser, so the one just shown may still have
    // old bounds.
    resized();
}

//==============================================================================
bool HolidayLibraryShelf::canTakeChoice()
{
    // Until the stored choice is added, a second click is ignored and cannot replace it.
    if (pendingShapePath.isNotEmpty() || pendingStyleIndex >= 0)
        return false;

    auto* app = getGlobalAppComponent();
    return app != nullptr && app->getSourceImage() != nullptr && ! app->isRendering();
}

void HolidayLibraryShelf::takeChoice (const juce::String& shapePath, int styleIndex)
{
    // styleIndex tells the two kinds apart: 0 or above is a text style, -1 means that shapePath
    // counts. Both are stored before the collapse starts, so the shelf already counts as busy
    // during it.
    if (expanded)
    {
        pendingShapePath = shapePath;
        pendingStyleIndex = styleIndex;
        setExpanded (false, true);
        startTimer (pendingTimerId, pendingInterval);
        return;
    }

    if (styleIndex >= 0)
    {
        if (addTextStyle != nullptr)
            addTextStyle (styleIndex);
    }
    else if (addShape != nullptr)
    {
        addShape (shapePath);
    }
}

void HolidayLibraryShelf::textStyleChosen (int styleIndex)
{
    if (libraryMode != 2 || styleIndex < 0 || ! canTakeChoice())
        return;

    takeChoice ({}, styleIndex);
}

void HolidayLibraryShelf::imageListItemChosen (GenericImageList*, int index)
{
    if (libraryMode != 1 || ! canTakeChoice())
        return;

    const auto path = shapeBrowser.shapeList.getItemPath (index);

    if (path.isNotEmpty())
        takeChoice (path, -1);
}

void HolidayLibraryShelf::timerCallback (int timerId)
{
    if (timerId != pendingTimerId)
    {
        PresetManagerCategory::timerCallback (timerId);
        return;
    }

    // The timer keeps running, so the test is repeated at its next tick.
    if (isExpandedOrCollapsing())
        return;

    stopTimer (pendingTimerId);
    // Cleared before the layer is added, so the shelf accepts choices and tab changes again
    // whatever the adding function does.
    const auto path = std::exchange (pendingShapePath, {});
    const auto style = std::exchange (pendingStyleIndex, -1);

    if (style >= 0)
    {
        if (addTextStyle != nullptr)
            addTextStyle (style);
    }
    else if (addShape != nullptr)
    {
        addShape (path);
    }
}
