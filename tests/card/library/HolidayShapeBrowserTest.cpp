// The shape browser and its list over an archive of our own: the categories and their display names, the
// remembered category, the strip's layout collapsed and expanded, the drop-down's item heights, the strip's
// paint, and the lazy thumbnails (only visible items, in order, one job at a time, results for a category
// left meanwhile, null results, results after the list is gone). In a window on the test display.
#include "card/library/HolidayShapeBrowser.h"
#include "core/archive/ContentArchive.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "toolkit/controls/PresetSegmentController.h"
#include "toolkit/controls/SxImageButton.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"
#include "tests/support/ContentArchiveFixture.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <mutex>

namespace
{
    juce::MemoryBlock png()
    {
        juce::Image picture (juce::Image::ARGB, 8, 8, true);
        picture.clear (picture.getBounds(), juce::Colours::green);
        return ContentArchiveFixture::encodePng (picture);
    }

    /** Categories "Fun_Stuff", "Shapes/Winter/Trees" and more, 12 items in "Shapes/Many", a GIF-only one. */
    std::unique_ptr<ContentArchive> makeArchive (int extraCategories)
    {
        ContentArchiveFixture fixture (0, 0);
        fixture.addCategory ("Shapes/Winter", { { "Snowman.png", png() }, { "mitten.PNG", png() }, { "notes.txt", png() } });
        fixture.addCategory ("Fun_Stuff", { { "Star.PNG", png() } });
        fixture.addCategory ("Shapes/Winter/Trees", { { "Pine.jpg", png() } });
        fixture.addCategory ("Shapes/Animated", { { "spin.gif", png() } });

        std::vector<std::pair<juce::String, juce::MemoryBlock>> many;

        for (int i = 0; i < 12; ++i)
            many.push_back ({ "item" + juce::String (i).paddedLeft ('0', 2) + ".png", png() });

        fixture.addCategory ("Shapes/Many", many);

        for (int i = 0; i < extraCategories; ++i)
            fixture.addCategory ("Shapes/Extra " + juce::String (i), { { "a.png", png() } });

        return std::make_unique<ContentArchive> (memorySource (fixture.build (true)));
    }

    struct Calls
    {
        std::mutex lock;
        juce::StringArray items;

        void add (const juce::String& path)         { std::lock_guard<std::mutex> g (lock); items.add (path); }
        juce::StringArray get()                     { std::lock_guard<std::mutex> g (lock); return items; }
    };
}

class HolidayShapeBrowserTest : public GuiAppFixture
{
protected:
    void SetUp() override
    {
        GuiAppFixture::SetUp();
        archive = makeArchive (extraCategories());
        scope = std::make_unique<ScopedContentArchiveOverride> (*archive);
    }

    void TearDown() override
    {
        browser.reset();
        scope.reset();
        GuiAppFixture::TearDown();
    }

    virtual int extraCategories() const                     { return 0; }

    /** A browser shown in the window's content at the bounds given. */
    HolidayLibraryUI::ShapeBrowser& makeBrowser (juce::Rectangle<int> bounds, bool expanded)
    {
        browser = std::make_unique<HolidayLibraryUI::ShapeBrowser> (nullptr);
        browser->shapeList.makeThumbnail = [this] (const juce::String& folder, const juce::String& item)
        {
            calls.add (folder + "/" + item);
            juce::Image image (juce::Image::ARGB, 200, 200, true);
            return item.startsWith ("item03") ? juce::Image() : image;
        };
        appComponent().addAndMakeVisible (*browser);
        browser->setBoundsAndExpanded (bounds, expanded);
        return *browser;
    }

    std::unique_ptr<ContentArchive> archive;
    std::unique_ptr<ScopedContentArchiveOverride> scope;
    std::unique_ptr<HolidayLibraryUI::ShapeBrowser> browser;
    Calls calls;
};

TEST_F (HolidayShapeBrowserTest, CategoriesNamesAndTheRememberedCategory)
{
    for (const auto& c : { std::pair<const char*, const char*> { "Fun_Stuff", "All Shapes" },
                           { "Shapes/Winter/Trees", "Winter Trees" }, { "Shapes/Stars", "Stars" }, { "Loose", "Loose" } })
        EXPECT_EQ (HolidayLibraryUI::ShapeBrowser::getDisplayName (c.first), c.second);

    appComponent().userSettings->setValue ("HolidayShapeCategory", "Shapes/Winter");
    auto& b = makeBrowser ({ 0, 0, 900, 180 }, false);
    EXPECT_EQ (b.categories.joinIntoString ("|"), "Fun_Stuff|Shapes/Many|Shapes/Winter|Shapes/Winter/Trees")
        << "GIF-only categories are not listed";
    EXPECT_EQ (b.categoryNames[0], "All Shapes");
    EXPECT_EQ (b.shapeList.folder, "Shapes/Winter");
    EXPECT_EQ (b.shapeList.itemNames.joinIntoString ("|"), "mitten|Snowman") << "pictures only, sorted ignoring case";
    EXPECT_EQ (b.shapeList.getItemPath (1), "Shapes/Winter/Snowman.png");

    // Indexes outside the lists change nothing and name nothing.
    for (const int outside : { -1, 4, 1000 })
    {
        b.selectCategory (outside);
        EXPECT_EQ (b.selectedCategory, 2) << outside;
    }

    for (const int outside : { -1, 2, -100 })
        EXPECT_EQ (b.shapeList.getItemPath (outside), "") << outside;

    // A saved name that no longer exists opens the first and rewrites the setting.
    appComponent().userSettings->setValue ("HolidayShapeCategory", "Shapes/Gone");
    auto& again = makeBrowser ({ 0, 0, 900, 180 }, false);
    EXPECT_EQ (again.selectedCategory, 0);
    EXPECT_EQ (appComponent().userSettings->getValue ("HolidayShapeCategory"), "Fun_Stuff");
}

TEST_F (HolidayShapeBrowserTest, MenuItemHeights)
{
    // (space - 48) / n: 22 below 25, row - 3 below 35, else 32; 32 without a window.
    struct Row { int space, n, height; };

    for (const auto& r : { Row { 48 + 24 * 4, 4, 22 }, Row { 48 + 25 * 4, 4, 22 }, Row { 48 + 26 * 4, 4, 23 },
                           Row { 48 + 34 * 4, 4, 31 }, Row { 48 + 35 * 4, 4, 32 }, Row { -1, 4, 32 } })
        EXPECT_EQ (HolidayLibraryUI::ShapeBrowser::getMenuItemHeight (r.space, r.n), r.height) << r.space;
}

TEST_F (HolidayShapeBrowserTest, StripIsFilledLightWithADarkerBottomLine)
{
    auto& b = makeBrowser ({ 0, 0, 900, 180 }, false);
    juce::Image image (juce::Image::ARGB, 900, 180, true);
    {
        juce::Graphics g (image);
        b.paint (g);
    }
    EXPECT_EQ (image.getPixelAt (400, 10).getARGB(), 0xffe8e8e8u);
    EXPECT_EQ (image.getPixelAt (400, 27).getARGB(), 0xffb9b9b9u);
    EXPECT_EQ (image.getPixelAt (400, 100).getARGB(), 0xff222222u);
}

TEST_F (HolidayShapeBrowserTest, LazyThumbnailsOnlyVisibleInOrderOneAtATime)
{
    showOnDesktop();
    auto& b = makeBrowser ({ 0, 100, 500, 180 }, false);
    b.selectCategory (b.categories.indexOf ("Shapes/Many"));
    auto& list = b.shapeList;
    ASSERT_EQ (list.itemButtons.size(), 12);

    int visible = 0;

    for (auto* button : list.itemButtons)
        if (button->getBounds().intersects (list.scroller->getViewArea()))
            ++visible;

    ASSERT_GT (visible, 0);
    ASSERT_LT (visible, 12);
    ASSERT_TRUE (pumpUntil ([&] { return calls.get().size() >= visible && ! list.jobRunning; }));
    pumpFor (200);
    juce::StringArray expected;

    for (int i = 0; i < visible; ++i)
        expected.add (list.getItemPath (i));

    EXPECT_EQ (calls.get().joinIntoString ("|"), expected.joinIntoString ("|"));
    EXPECT_EQ (list.thumbnails.count (list.getItemPath (3)), 1u) << "a null result is stored";
    EXPECT_TRUE (list.thumbnails[list.getItemPath (3)].isNull());

    // Scrolling queues only the newly shown items; the null one is not tried again.
    list.scroller->setViewPosition (list.scroller->getViewedComponent()->getWidth(), 0);
    ASSERT_TRUE (pumpUntil ([&] { return calls.get().size() > visible && ! list.jobRunning; }));
    pumpFor (200);
    const auto all = calls.get();
    auto unique = all;
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), all.size()) << "every item once";

    for (int i = visible; i < all.size(); ++i)
        EXPECT_FALSE (expected.contains (all[i])) << all[i].toStdString();

    EXPECT_TRUE (all.contains (list.getItemPath (11)));
}

TEST_F (HolidayShapeBrowserTest, AResultForACategoryLeftIsStoredAndOneAfterTheListIsDropped)
{
    showOnDesktop();
    auto& b = makeBrowser ({ 0, 100, 500, 180 }, false);
    b.selectCategory (b.categories.indexOf ("Shapes/Winter"));
    auto& list = b.shapeList;
    ASSERT_TRUE (pumpUntil ([&] { return ! list.jobRunning && list.thumbnails.size() == 2; }));

    b.selectCategory (b.categories.indexOf ("Shapes/Many"));
    auto* firstButton = list.itemButtons[0];
    const juce::Image left (juce::Image::ARGB, 200, 200, true);
    list.thumbnailReady ("Shapes/Winter/Other.png", left);
    EXPECT_TRUE (list.thumbnails.count ("Shapes/Winter/Other.png") == 1);
    EXPECT_EQ (list.itemButtons[0], firstButton);

    // A result posted for a list that is gone finds nothing (ASan watches).
    juce::WeakReference<juce::Component> weak (&list);
    browser.reset();
    (new HolidayDesktopLibrary::ShapeList::ThumbnailReady (weak, "Shapes/Many/item00.png", left))->post();
    pumpFor (50);
    SUCCEED();
}

TEST_F (HolidayShapeBrowserTest, StripLayoutCollapsedWithArrowsAndExpandedAsAGrid)
{
    showOnDesktop();
    appComponent().userSettings->setValue ("HolidayShapeCategory", "Fun_Stuff");

    // The fixture's archive has 4 categories; each case adds its own to reach the count it needs.
    struct Case
    {
        const char* name;
        int categories, width;
        bool expanded;
        int arrowWidth;
        bool leftShown, rightShown;
        int columns;            // tiles per row
        int tileWidth;
    };

    const Case cases[] = {
        // 10 x 150 = 1500 > 900 - 41: both arrows, the left one hidden at view x 0.
        { "collapsed, 10 in 900",  10, 900, false, 27, false, true,  10, 150 },
        // 4 x 150 fits into 859: no arrows.
        { "collapsed, 4 in 900",    4, 900, false,  0, false, false,  4, 150 },
        // (641 - 41) / 150 = 4 columns give 3 rows, laid 3 to a row, each 600 / 3 wide.
        { "expanded, 9 in 641",     9, 641, true,   0, false, false,  3, 200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto caseArchive = makeArchive (c.categories - 4);
        const ScopedContentArchiveOverride caseScope (*caseArchive);

        auto& b = makeBrowser ({ 0, 100, c.width, 180 }, false);
        ASSERT_EQ (b.categories.size(), c.categories);
        b.strip.setViewPosition (0, 0);
        b.setBoundsAndExpanded ({ 0, 100, c.width, 180 }, c.expanded);

        const int rows = (c.categories + c.columns - 1) / c.columns;
        EXPECT_EQ (b.dropdownButton->getBounds(), juce::Rectangle<int> (0, 0, 41, 28));
        EXPECT_EQ (b.strip.getBounds(), juce::Rectangle<int> (41 + c.arrowWidth, 0, c.width - 41 - 2 * c.arrowWidth, rows * 28));
        EXPECT_EQ (b.leftButton->isVisible(), c.leftShown);
        EXPECT_EQ (b.rightButton->isVisible(), c.rightShown);

        if (c.arrowWidth > 0)
        {
            EXPECT_EQ (b.leftButton->getBounds(), juce::Rectangle<int> (41, 0, 27, 28));
            EXPECT_EQ (b.rightButton->getBounds(), juce::Rectangle<int> (c.width - 27, 0, 27, 28));
        }

        for (int i = 0; i < c.categories; ++i)
            EXPECT_EQ (b.tiles->buttons[i]->getBounds(),
                       juce::Rectangle<int> ((i % c.columns) * c.tileWidth, (i / c.columns) * 28, c.tileWidth, 28)) << i;

        EXPECT_EQ (b.shapeList.getY(), rows * 28);
        browser.reset();
    }
}
