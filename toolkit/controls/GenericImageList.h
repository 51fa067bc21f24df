#pragma once

#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxComponent.h"

class SxCallOutBox;
class SxCheckbox;
class SxPanelComponent;
class SxScroller;

//==============================================================================
/**
    The toolkit's picture chooser. Message thread.

    In panel mode (opensPanel) the list is a chip showing the current choice; a click on it opens a scrolling
    grid of numbered thumbnails: a panel sliding in beside the side column (or covering the window when
    docked), or a bubble (popover). Otherwise the grid is shown in place, plain or framed. A chosen thumbnail
    goes on the chip, closes the grid unless the user switched auto-close off ("shouldCloseImageList"), and
    is reported to callback.

    Items come from a category of the content archive (setSource (category, "")), from a table of a content
    database (setSource (table, file)), or from encoded pictures in memory (itemData / itemDataSizes with an
    empty source). Owners: construct, add, size, setSource, set the configuration fields, then rebuild.

    Ownership: the list owns its chip, its sliding panel (wherever it is attached), its bubble content and an
    open bubble; the grid and its buttons belong to the scroller. The destructor ends the modal state of an
    open panel or bubble before deleting them.
*/
class GenericImageList : public SxComponent,
                         public juce::Button::Listener,
                         public juce::MultiTimer,
                         public juce::ChangeListener,
                         public juce::AsyncUpdater,
                         public SxControlChangedCallback,
                         public juce::KeyListener
{
public:
    // Timers: 100 pins the opened panel, 101 parks the closed one, 102 reports a choice after the panel
    // has closed, 103 releases the modal state after closing.
    static constexpr int pinTimerId = 100;
    static constexpr int parkTimerId = 101;
    static constexpr int reportTimerId = 102;
    static constexpr int releaseTimerId = 103;

    static constexpr int slideMilliseconds = 300;
    static constexpr int reportDelayMilliseconds = 350;
    static constexpr int panelWidth = 256;
    static constexpr int panelTop = 33;
    static constexpr int panelOverhang = 50;  // the panel runs this far past the window's right edge

    static constexpr const char* closeSettingKey = "shouldCloseImageList";

    GenericImageList (bool docked, bool popover, const juce::String& boundsExpression, bool framed);
    ~GenericImageList() override;

    //==============================================================================
    virtual bool isOpen();
    virtual void toggleOpen();
    virtual void rebuild();
    virtual void reloadItemNames();
    virtual void clearItemsHook();
    virtual void setSource (const juce::String& sourceName, const juce::String& storeFile);
    virtual void setColumnCount (int columns);
    void controlChanged (juce::Component* sender) override;
    using SxComponent::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void buttonClicked (juce::Button* button) override;
    /** An index outside the items puts the placeholder on the chip. */
    virtual void selectItem (int index);
    /** The last item whose name matches, ignoring case: with the archive the path's file name without its
        extension, with a database the text itself. No match: 0 with the archive, -1 with a database.
    */
    virtual void selectItemByName (const juce::String& name);
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;
    void timerCallback (int timerID) override;
    virtual void closeListHook();
    virtual void closeList();
    /** The grid thumbnail of item index; a null image when it cannot be found or decoded. */
    virtual juce::Image getItemImage (int index);
    virtual void createPanel (bool skipItems);
    virtual void clearItems();

    void mouseDown (const juce::MouseEvent&) override   {}
    void mouseDrag (const juce::MouseEvent&) override   {}
    void mouseUp (const juce::MouseEvent&) override     {}
    void paint (juce::Graphics&) override               {}

    /** "shouldCloseImageList" from the user settings; true without settings. */
    static bool shouldCloseAfterChoice();

    /** The chip picture of item index: its picture, or the placeholder outside the items. */
    juce::Image getChipImage (int index, bool useCache);

    //==============================================================================
    // Configuration.
    bool docked, popover;
    juce::String boundsExpression;
    bool framed;
    bool showSelectionFrame = true;
    bool showNumbers = true;
    bool insetThumbnails = false;
    bool opensPanel = false;
    bool showThumbnailShadows = true;
    bool hoverPreview = false;
    bool buildOnOpen = false;
    juce::String title = "null";
    int columns = 0;
    int rows = 0;
    GenericImageListCallback* callback = nullptr;
    SxControlChangedCallback* cancelHandler = nullptr;
    /** In-memory source: item i is itemDataSizes[i] bytes at itemData[i]; both hold at least itemCount
        entries. Not owned.
    */
    const void* const* itemData = nullptr;
    const int* itemDataSizes = nullptr;

    //==============================================================================
    // State.
    juce::String sourceName, storeFile;
    juce::StringArray itemNames;
    int itemCount = 0;
    int selectedIndex = 0;
    int thumbnailSize = 100;
    int gap = 0;
    bool openState = false;
    bool horizontalMode = false;
    juce::Point<int> savedViewPosition;
    SxScroller* scroller = nullptr;
    juce::Array<juce::ImageButton*> itemButtons;
    juce::Component* panel = nullptr;
    juce::ImageButton* openCloseButton = nullptr;
    juce::ImageButton* cancelButton = nullptr;
    juce::ImageComponent* selectionFrame = nullptr;
    SxCheckbox* autoCloseCheckbox = nullptr;
    SxCallOutBox* callOutBox = nullptr;
    SxPanelComponent* popoverContent = nullptr;
    EaseComponentAnimator animator;

private:
    void openList();
    void chooseItem (juce::ImageButton& button);
    void showOnChip (const juce::Image& picture);
    void moveSelectionFrame (int index);
    void rememberScrollPosition();
    void buildChip();
    juce::Component* buildSlidingPanel();
    void buildFramedDecorations();
    void buildGrid (bool skipItems);
    void buildCancelControls (juce::Component* container);
    void closeCallOutBox();
    void report();
    bool isPanelMoving();
    juce::Rectangle<int> parkedBounds() const;

    juce::Component* framedDecorations = nullptr;
    juce::Rectangle<int> openGeometry;  // application width, y, w, h of the last opening
    int openOverhang = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericImageList)
};
