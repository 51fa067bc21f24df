/*
 * Lets the user pick a shape category from tiles or a pop-up menu and fills the shape list below
 * with it. Tiles, menu and the saved setting all end in selectCategory, which takes one index
 * shared by categories, categoryNames and the tile buttons, so these three must keep the same
 * order. Layout starts in setBoundsAndExpanded, which sets the expanded flag that getRows,
 * resized, paint and updateArrows read. While collapsed, the strip scrolls and its view position
 * decides which arrows show; while expanded, the tiles form a grid and the arrows stay hidden.
 */
#include "card/library/HolidayShapeBrowser.h"

#include "card/library/LibraryTabs.h"
#include "core/archive/ShapeFileLookup.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/app/GlobalAppComponent.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/PresetSegmentController.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxPopoverComboBox.h"

namespace HolidayLibraryUI
{
    namespace
    {
        // Returns null when there is no application object or it holds no settings, so callers
        // test the result before use.
        juce::PropertiesFile* userSettings()
        {
            if (auto* app = getGlobalAppComponent())
                return app->userSettings.get();

            return nullptr;
        }

        // The normal picture also serves for mouse-over, where only its opacity changes. The
        // transparent overlay colours leave the pictures untinted.
        std::unique_ptr<SxImageButton> makeButton (const char* name, const juce::Image& normal, const juce::Image& down,
                                                   float overOpacity, float downOpacity)
        {
            auto button = std::make_unique<SxImageButton> (name);
            const auto none = juce::Colours::transparentBlack;
            button->setImages (false, true, true, normal, 1.0f, none, normal, overOpacity, none, down, downOpacity, none);
            return button;
        }
    }

    //==============================================================================
    ShapeBrowser::ShapeBrowser (GenericImageListCallback* callback)
    {
        // The folder names stay in categories for the archive and the settings, while
        // categoryNames holds what the user reads, index for index.
        categories = findShapeCategories();

        for (const auto& category : categories)
            categoryNames.add (getDisplayName (category));

        shapeList.callback = callback;
        addAndMakeVisible (shapeList);

        strip.horizontal = true;
        strip.dragScrollEnabled = true;
        strip.customWheelScroll = true;
        strip.setScrollBarsShown (false, false, false, true);
        strip.callback = this;
        strip.setViewedComponent (&stripContent, false);
        addAndMakeVisible (strip);

        tiles = std::make_unique<PresetSegmentController> (false);
        tiles->callback = this;
        stripContent.addAndMakeVisible (*tiles);
        // Passing true includes events from nested children, so a drag or wheel move that begins
        // on a tile still reaches the strip.
        stripContent.addMouseListener (&strip, true);

        if (! categoryNames.isEmpty())
            setUpLibraryTabs (*tiles, categoryNames, tileWidth);

        // The chevron has a single picture, so falling opacity (0.8 over, 0.55 down) is its only
        // feedback; the arrows have pressed pictures instead.
        const auto chevron = InterfacePictures::get ("library_category_chevron");
        dropdownButton = makeButton ("shapeCategoryDropdown", chevron, chevron, 0.8f, 0.55f);
        dropdownButton->setTooltip ("Jump to a shape category");

        leftButton = makeButton ("shapesLeft", InterfacePictures::get ("library_arrow_left"),
                                 InterfacePictures::get ("library_arrow_left_pressed"), 1.0f, 1.0f);
        rightButton = makeButton ("shapesRight", InterfacePictures::get ("library_arrow_right"),
                                  InterfacePictures::get ("library_arrow_right_pressed"), 1.0f, 1.0f);

        // The buttons start hidden. Only the drop-down is shown at once; updateArrows decides
        // about the arrows when the strip's extent is known.
        for (auto* button : { dropdownButton.get(), leftButton.get(), rightButton.get() })
        {
            button->addListener (this);
            addChildComponent (button);
        }

        dropdownButton->setVisible (true);
        setName ("shapeShelf");

        // This must come last, because selectCategory uses the tiles and both arrow buttons. A
        // saved name that is not found gives -1, which becomes 0, and the first category then
        // replaces it in the settings. With no categories at all, index 0 is refused and the
        // setting stays as it was.
        const auto saved = userSettings() != nullptr ? userSettings()->getValue (settingKey) : juce::String();
        selectCategory (juce::jmax (0, categories.indexOf (saved)));
    }

    ShapeBrowser::~ShapeBrowser()
    {
        // The menu holds this object as its callback, so it goes first. stripContent is declared
        // after strip and is therefore destroyed before it; detaching it here keeps the strip from
        // holding a destroyed component.
        closeCategoryMenu();
        strip.setViewedComponent (nullptr, false);
    }

    juce::String ShapeBrowser::getDisplayName (const juce::String& category)
    {
        if (category == "Fun_Stuff")
            return "All Shapes";

        if (! category.containsChar ('/'))
            return category;

        // For example "A/B/C" becomes "B C": the first part is dropped and the remaining slash
        // turns into a space.
        return category.fromFirstOccurrenceOf ("/", false, false).replaceCharacter ('/', ' ');
    }

    void ShapeBrowser::selectCategory (int index)
    {
        if (! juce::isPositiveAndBelow (index, categories.size()))
            return;

        // Set before the calls below, because centreSelectedTile reads it.
        selectedCategory = index;

        if (auto* settings = userSettings())
            settings->setValue (settingKey, categories[index]);

        tiles->setSelectedButton (index);
        shapeList.showCategory (categories[index]);

        if (! expanded)
            centreSelectedTile();

        updateArrows();
    }

    // Puts the middle of the tile at the middle of the view. With a view 605 wide, tile 4 at x 600
    // gives 600 + (150 - 605) / 2 = 373.
    void ShapeBrowser::centreSelectedTile()
    {
        if (auto* tile = tiles->buttons[selectedCategory])
            strip.setViewPosition (tile->getX() + (tile->getWidth() - strip.getViewWidth()) / 2, 0);
    }

    // Each arrow shows only while tiles are hidden on its side. The test uses the width of
    // stripContent, so that must be set before this is called.
    void ShapeBrowser::updateArrows()
    {
        const int x = strip.getViewPositionX();
        leftButton->setVisible (! expanded && x > 0);
        rightButton->setVisible (! expanded && x + strip.getViewWidth() < stripContent.getWidth());
    }

    int ShapeBrowser::getRows() const
    {
        const int n = categories.size();

        if (! expanded || n == 0)
            return 1;

        // At width 941 the grid has (941 - 41) / 150 = 6 columns at most, so 20 categories need
        // (20 + 5) / 6 = 4 rows. The lower limit of 1 prevents a division by zero in a narrow
        // window.
        const int cols = juce::jmax (1, (getWidth() - dropdownWidth) / tileWidth);
        return juce::jmax (1, (n + cols - 1) / cols);
    }

    void ShapeBrowser::setBoundsAndExpanded (juce::Rectangle<int> bounds, bool shouldBeExpanded)
    {
        const bool flagChanged = shouldBeExpanded != expanded;
        const int oldWidth = getWidth();
        expanded = shouldBeExpanded;

        // setBounds does not call resized when the bounds are unchanged, so a change of mode alone
        // has to lay out the children directly.
        if (bounds == getBounds() && flagChanged)
            resized();
        else
            setBounds (bounds);

        // Below a width of 100 resized lays nothing out, so centring done then had no real view
        // width to work with. It is repeated on the first usable size and on each return from the
        // grid, which leaves the view at the origin.
        if (! expanded && (flagChanged || oldWidth < 100))
        {
            centreSelectedTile();
            updateArrows();
        }
    }

    void ShapeBrowser::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colour (0xff222222));
        // Uses the same row count as resized, so the light band ends where the shape list begins.
        const int height = expanded ? getRows() * stripHeight : stripHeight;
        g.setColour (juce::Colour (0xffe8e8e8));
        g.fillRect (0, 0, getWidth(), height);
        g.setColour (juce::Colour (0xffb9b9b9));
        g.fillRect (0, height - 1, getWidth(), 1);
    }

    void ShapeBrowser::resized()
    {
        const int w = getWidth(), h = getHeight(), n = categories.size();

        if (w < 100 || h < stripHeight + 1)
            return;

        const int rows = getRows();
        const int contentWidth = expanded ? w - dropdownWidth : n * tileWidth;
        // Space for both arrows is reserved as soon as the tiles do not fit, even while one is
        // hidden, so the strip keeps its place during scrolling. Five tiles need 750; at width 700
        // only 659 are free, so the strip becomes 659 - 54 = 605 wide.
        const int a = ! expanded && n * tileWidth > w - dropdownWidth ? arrowWidth : 0;

        dropdownButton->setBounds (0, 0, dropdownWidth, stripHeight);
        leftButton->setBounds (dropdownWidth, 0, arrowWidth, stripHeight);
        rightButton->setBounds (w - arrowWidth, 0, arrowWidth, stripHeight);
        strip.setBounds (dropdownWidth + a, 0, w - dropdownWidth - 2 * a, rows * stripHeight);
        stripContent.setSize (contentWidth, rows * stripHeight);
        tiles->setSize (contentWidth, rows * stripHeight);

        // Spreads the tiles evenly over the rows: 20 tiles in 4 rows give 5 per row, although 6
        // would fit. Collapsed, the single row takes all of them.
        const int perRow = juce::jmax (1, (n + rows - 1) / rows);

        for (int i = 0; i < tiles->buttons.size(); ++i)
        {
            auto* tile = tiles->buttons[i];
            const int row = i / perRow, column = i % perRow;
            const int x = expanded ? column * contentWidth / perRow : column * tileWidth;
            // The width is the next tile's left edge minus this one's, so rounding leaves no gaps.
            // 900 pixels over 7 tiles give edges 0, 128, 257 and widths 128, 129.
            const int width = expanded ? (column + 1) * contentWidth / perRow - x : tileWidth;
            tile->setBounds (x, row * stripHeight, width, stripHeight);

            if (auto* label = tile->findChildWithID (PresetSegmentController::labelIdentifier))
                label->setBounds (juce::Rectangle<int> (width, 23).withCentre ({ width / 2, 14 }));
        }

        if (expanded)
        {
            // The whole grid fits the strip's width, so an offset left from the scrolling row
            // would only push tiles out of view.
            strip.setViewPosition (0, 0);
            leftButton->setVisible (false);
            rightButton->setVisible (false);
        }
        else
        {
            updateArrows();
        }

        shapeList.setBoundsAndColumns ({ 0, rows * stripHeight, w, juce::jmax (0, h - rows * stripHeight) }, expanded);
    }

    void ShapeBrowser::buttonClicked (juce::Button* button)
    {
        if (button == dropdownButton.get())
        {
            openCategoryMenu();
        }
        else if (button == leftButton.get() || button == rightButton.get())
        {
            // Moves by four fifths of the view, so part of the old view stays visible for
            // orientation; a view of 605 moves by 484.
            const int step = juce::jmax (60, strip.getViewWidth() * 4 / 5);
            strip.setViewPosition (strip.getViewPositionX() + (button == leftButton.get() ? -step : step), 0);
            updateArrows();
        }
    }

    // Keeps the arrows right when the strip is scrolled by other means than the arrow buttons.
    void ShapeBrowser::scrollerVisibleAreaChanged (SxScroller*, const juce::Rectangle<int>&)   { updateArrows(); }

    void ShapeBrowser::presetSegmentSelected (int index, PresetSegmentController*, juce::Button*)
    {
        selectCategory (index);
    }

    void ShapeBrowser::popoverItemSelected (SxPopoverComboBox*, int index)
    {
        selectCategory (index);
    }

    int ShapeBrowser::getMenuItemHeight (int space, int categoryCount)
    {
        if (space < 0 || categoryCount <= 0)
            return 32;

        // The result leaves 3 pixels per item, matching the menu height built in openCategoryMenu.
        // For 20 items, a space of 700 gives a row of 32 and items of 29; a space of 500 gives a
        // row of 22 and the minimum item height of 22.
        const int row = (space - 48) / categoryCount;
        return row < 25 ? 22 : row < 35 ? row - 3 : 32;
    }

    void ShapeBrowser::openCategoryMenu()
    {
        const int n = categories.size();

        if (n == 0)
            return;

        closeCategoryMenu();
        int space = -1;

        if (auto* top = dropdownButton->getTopLevelComponent(); top != nullptr && top != dropdownButton.get())
        {
            const auto at = top->getLocalPoint (dropdownButton.get(), juce::Point<int>());
            // Takes the larger of the space below and above the button. In a window 800 high with
            // the button at y 500, that is max (272, 500) = 500.
            space = juce::jmax (top->getHeight() - (at.y + dropdownButton->getHeight()), at.y);
        }

        const int itemHeight = getMenuItemHeight (space, n);
        shapeCategoryMenu = std::make_unique<SxPopoverComboBox> ("shapeCategoryMenu", 240, (itemHeight + 3) * n, 0);
        shapeCategoryMenu->setItemHeight (itemHeight);
        shapeCategoryMenu->callback = this;

        for (int i = 0; i < n; ++i)
            shapeCategoryMenu->addTextItem (categoryNames[i], 14, i == selectedCategory ? juce::Colour (0xff00baca) : juce::Colours::white);

        shapeCategoryMenu->showPopover (dropdownButton.get());
    }

    void ShapeBrowser::closeCategoryMenu()
    {
        if (shapeCategoryMenu == nullptr)
            return;

        // The box is taken down through the application while the menu still exists; only then is
        // the menu destroyed.
        if (auto* box = shapeCategoryMenu->callOutBox; box != nullptr && box->isShowing())
            if (auto* app = getGlobalAppComponent())
                app->hideModalOverlay (box);

        shapeCategoryMenu.reset();
    }
}
