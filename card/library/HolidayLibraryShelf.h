#pragma once

#include "card/library/HolidayShapeBrowser.h"
#include "card/library/HolidayTextBrowser.h"
#include "panels/presets/PresetManagerCategory.h"

#include <functional>

class PresetSegmentController;
class SxColorComponent;

/** The Text tab's browser: one tile per built-in text style, with the shelf as its listener. */
using HolidayLibraryTextTab = HolidayLibraryUI::TextBrowser;

//==============================================================================
/**
    The docked library under the canvas: the preset browser with a 28-pixel header of three mode tabs,
    "Presets", "Shapes" and "Text". Presets shows the inherited browser; Shapes and Text show their own
    browsers below the header. A shape or text style chosen while the library is expanded is added once the
    collapse has finished (timer 19052); a collapsed choice is added at once. Message thread.
*/
class HolidayLibraryShelf : public PresetManagerCategory,
                            public GenericImageListCallback,
                            public HolidayLibraryTextTab::Listener
{
public:
    static constexpr int headerHeight = 28;
    static constexpr int modeTileWidth = 108;
    static constexpr int pendingTimerId = 19052;
    static constexpr int pendingInterval = 180;

    HolidayLibraryShelf();
    ~HolidayLibraryShelf() override;

    /** 0 Presets, 1 Shapes, 2 Text. Refused (the tabs snap back) while a choice waits; ignored outside 0-2. */
    void setLibraryMode (int mode);

    void setEnabled (bool shouldBeEnabled) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void presetSegmentSelected (int index, PresetSegmentController* sender, juce::Button* button) override;
    void buildInterface() override;
    int isLibraryShelf() override                           { return headerHeight; }
    void animateExpansion() override;
    void textStyleChosen (int styleIndex) override;
    void imageListItemChosen (GenericImageList* list, int index) override;

    /** Places the shown browser below the header, over the expanded height while expanded. */
    void layoutBrowsers();

    //==============================================================================
    HolidayLibraryUI::ShapeBrowser shapeBrowser { this };
    HolidayLibraryTextTab textBrowser { this };
    std::unique_ptr<SxColorComponent> header;
    std::unique_ptr<PresetSegmentController> modeTabs;
    bool enabledState = true;
    int libraryMode = 0;
    juce::String pendingShapePath;
    int pendingStyleIndex = -1;

    /** Add a shape (addArtworkFromLibrary) and a text style (addTextLayerWithStyle); tests count. */
    std::function<void (const juce::String& path)> addShape;
    std::function<void (int styleIndex)> addTextStyle;

private:
    bool canTakeChoice();
    void takeChoice (const juce::String& shapePath, int styleIndex);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HolidayLibraryShelf)
};
