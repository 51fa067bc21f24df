// The image list on the GUI harness: grid geometry, the three sources, choosing with and without
// auto-close, the sliding panel's timers, remembered scrolling, the hover preview and teardown while open.
// Timers are mostly driven through timerCallback (id) and the animator's clock; TimersRunOnTheirOwn and the
// preview's time-out let them fire for real once per path.

#include "core/archive/ContentArchive.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "core/platform/AppSupport.h"
#include "framework/juce-additions/KeyedImageCache.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/EaseComponentAnimatorAnimationTask.h"
#include "toolkit/controls/GenericImageList.h"
#include "toolkit/controls/ImageListButton.h"
#include "toolkit/controls/ImageListButtonHoverOverComponent.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxCheckbox.h"
#include "toolkit/controls/SxScroller.h"
#include "tests/support/ContentArchiveFixture.h"
#include "tests/support/KeyValueStoreFixture.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace
{
    // One colour per item, in item order, so the colour at a picture's centre tells which item it
    // came from.
    const juce::Colour itemColours[] = { juce::Colours::red, juce::Colours::green, juce::Colours::blue,
                                         juce::Colours::yellow, juce::Colours::purple };

    // The pictures are 8 px wide, a size that the reload test uses to recognise them.
    juce::MemoryBlock pngOf (juce::Colour colour)
    {
        juce::Image image (juce::Image::RGB, 8, 8, true);
        image.clear (image.getBounds(), colour);
        return ContentArchiveFixture::encodePng (image);
    }

    struct ImageListRecorder : public GenericImageListCallback
    {
        void imageListItemChosen (GenericImageList* list, int index) override   { chosen.add ({ list, index }); }
        juce::Array<std::pair<GenericImageList*, int>> chosen;
    };

    /** Five PNG blocks held in memory, as an owner of an in-memory list keeps them. */
    struct MemoryItems
    {
        MemoryItems()
        {
            // The pointers are collected in a second pass, when `blocks` has stopped growing, so
            // they do not depend on where the vector keeps its elements in between.
            for (auto colour : itemColours)
                blocks.push_back (pngOf (colour));

            for (auto& b : blocks)
            {
                data.push_back (b.getData());
                sizes.push_back ((int) b.getSize());
            }
        }

        // The list is handed plain pointers into these vectors, so this object has to live,
        // unchanged, for as long as the list reads its items.
        void attach (GenericImageList& list)
        {
            list.itemData = data.data();
            list.itemDataSizes = sizes.data();
            list.itemCount = (int) blocks.size();
        }

        std::vector<juce::MemoryBlock> blocks;
        std::vector<const void*> data;
        std::vector<int> sizes;
    };

    juce::Colour centreColour (const juce::Image& image)
    {
        // Read at the centre, away from edges that scaling or a frame could tint.
        return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
    }

    // Looks at direct children only, takes the first match and returns null when there is none.
    juce::Component* childNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* c : parent.getChildren())
            if (c->getName() == name)
                return c;

        return nullptr;
    }

    // Null until the list has built its scroller.
    juce::Component* grid (GenericImageList& list)
    {
        return list.scroller != nullptr ? list.scroller->getViewedComponent() : nullptr;
    }

    /** The button drawn in a state onto a transparent image: the alpha of a plain pixel is its opacity. */
    juce::uint8 alphaInState (juce::Button& button, juce::Button::ButtonState state, juce::Point<int> at)
    {
        button.setState (state);
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        // juce::Button keeps paint protected while juce::Component has it public, hence the cast;
        // the call is virtual and still runs the button's own painting.
        static_cast<juce::Component&> (button).paint (g);
        // Back to normal, so that the next state measured does not start from this one.
        button.setState (juce::Button::buttonNormal);
        return image.getPixelAt (at.x, at.y).getAlpha();
    }

    int countCallOutBoxes (juce::Component& parent)
    {
        int count = 0;

        for (auto* c : parent.getChildren())
            if (dynamic_cast<SxCallOutBox*> (c) != nullptr)
                ++count;

        return count;
    }
}

//==============================================================================
class GenericImageListTest : public ToolkitGuiFixture
{
protected:
    void SetUp() override
    {
        ToolkitGuiFixture::SetUp();
        // The cache is shared by the whole process, and several tests use keys that begin with
        // "Papers"; pictures left by one test could otherwise be found by the next.
        KeyedImageCache::clear();
        juce::ImageCache::releaseUnusedImages();
    }

    void TearDown() override
    {
        // Members are destroyed in reverse order, so without this line the list would outlive the
        // items and the recorder it points to. It also has to go before the fixture takes its
        // window down.
        list.reset();
        ToolkitGuiFixture::TearDown();
    }

    /** A list showing its grid in place, 254 px wide, 3 columns, over the in-memory items. */
    GenericImageList& makePlainList (int width = 254, int height = 400)
    {
        // Nothing is rebuilt here, so a test can still change options before it calls rebuild() or
        // setColumnCount().
        list = std::make_unique<GenericImageList> (false, false, juce::String(), false);
        windowContent().addAndMakeVisible (list.get());
        list->setBounds (0, 0, width, height);
        items.attach (*list);
        list->columns = 3;
        list->callback = &recorder;
        return *list;
    }

    /** A chip in the side column that opens the sliding panel (or the docked one, or a bubble). */
    GenericImageList& makeChipList (bool docked = false, bool popover = false)
    {
        // The first two arguments choose the docked panel or the bubble; with both false the chip
        // opens the sliding panel.
        list = std::make_unique<GenericImageList> (docked, popover, juce::String(), false);
        effectControlComponent().addAndMakeVisible (list.get());
        list->setBounds (20, 40, 100, 100);
        items.attach (*list);
        list->columns = 3;
        list->opensPanel = true;
        list->title = "Papers";
        list->callback = &recorder;
        // Puts the slides on the test's clock, which only finishAnimations moves; one test sets
        // the clock back to null to run in real time.
        list->animator.setClock ([this] { return clock; });
        list->rebuild();
        return *list;
    }

    /** Runs the animator to the end of its tasks on the test clock. */
    void finishAnimations()
    {
        // The clock jumps a full second before the single tick that reads it, so no small steps
        // are needed.
        clock += 1000;
        list->animator.timerCallback();
    }

    void openPanel()
    {
        // Keeps the order of a real opening: click, end of the slide, then the timer that pins the
        // panel.
        list->buttonClicked (list->openCloseButton);
        finishAnimations();
        list->timerCallback (GenericImageList::pinTimerId);
    }

    void createSettings()
    {
        // Default options are enough, because the file is named explicitly.
        juce::PropertiesFile::Options options;
        services().settings = std::make_unique<juce::PropertiesFile> (services().getSettingsFile(), options);
    }

    std::unique_ptr<GenericImageList> list;
    MemoryItems items;
    ImageListRecorder recorder;
    juce::uint32 clock = 1000;
};

//==============================================================================
TEST_F (GenericImageListTest, GridGeometry)
{
    struct Case
    {
        const char* name;
        int columns;
        bool inset;
        int size, gap;
        juce::Point<int> first, fourth;
    };

    // Three columns fill 3 * 67 + 4 * 13 = 253 of the 254 px, and the fourth item starts the
    // second row at 5 + 67 + 13 = 85. An inset moves the thumbnail 4 px down from its row
    // position. A column count of 0 acts as one column: 226 + 2 * 14 = 254, with the fourth item
    // at 5 + 3 * 240 = 725.
    const Case cases[] = {
        { "three columns",  3, false,  67, 13, { 13, 5 }, { 13, 85 } },
        { "inset",          3, true,   67, 13, { 13, 9 }, { 13, 89 } },
        { "no columns",     0, false, 226, 14, { 14, 5 }, { 14, 5 + 3 * (226 + 14) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& l = makePlainList();
        l.insetThumbnails = c.inset;
        // Also rebuilds the grid, which is why the buttons exist below without a call to
        // rebuild().
        l.setColumnCount (c.columns);

        ASSERT_EQ (l.itemButtons.size(), 5);
        EXPECT_EQ (l.thumbnailSize, c.size);
        EXPECT_EQ (l.gap, c.gap);
        EXPECT_EQ (l.itemButtons[0]->getPosition(), c.first);
        EXPECT_EQ (l.itemButtons[3]->getPosition(), c.fourth);
        EXPECT_EQ (l.itemButtons[0]->getWidth(), c.size);
        EXPECT_EQ (l.scroller->getName(), "ImageListScroller");
        EXPECT_EQ (l.scroller->getBounds(), juce::Rectangle<int> (0, 0, 254, 400));

        // Frame around the selected button, shadow under each thumbnail at the row position.
        const auto row0 = c.inset ? c.first - juce::Point<int> (4, 4) : c.first;
        // The frame stands out 3 px on each side, so it is 6 px larger than the button: 73 px for
        // a thumbnail of 67.
        EXPECT_EQ (l.selectionFrame->getBounds(), juce::Rectangle<int> (c.first.x - 3, c.first.y - 3, c.size + 6, c.size + 6));
        int shadows = 0;

        // The shadow is recognised by its bounds alone: it sits at the row position and is 8 px
        // larger than the thumbnail. For an inset thumbnail, that position is 4 px up and left of
        // the button.
        for (auto* child : grid (l)->getChildren())
            if (child->getBounds() == juce::Rectangle<int> (row0.x, row0.y, c.size + 8, c.size + 8))
                ++shadows;

        EXPECT_EQ (shadows, 1);
    }
}

TEST_F (GenericImageListTest, BadgesAndOptionalParts)
{
    auto& l = makePlainList();
    l.rebuild();

    auto* button = l.itemButtons[1];
    auto* label = dynamic_cast<juce::Label*> (childNamed (*button, "numberLabel"));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "2");
    // 0.3 * 67 is 20.1, so the label is 20 px high and 24 px wide after the cut to whole pixels.
    EXPECT_EQ (label->getWidth(), (int) (0.3 * 67 + 4));
    EXPECT_EQ (label->getHeight(), (int) (0.3 * 67));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 9.0f);
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xfffafafa));
    EXPECT_EQ (button->getNumChildComponents(), 2);  // badge and number

    l.showNumbers = false;
    l.showThumbnailShadows = false;
    l.showSelectionFrame = false;
    // The flags above take effect only with the rebuild this call makes. The buttons are then
    // fetched from the list again, because `button` belongs to the earlier grid.
    l.setColumnCount (3);
    EXPECT_EQ (l.itemButtons[1]->getNumChildComponents(), 0);
    EXPECT_FALSE (l.selectionFrame->isVisible());
    // The selection frame stays a child when it is switched off and is merely hidden; shadows that
    // are switched off are not created.
    EXPECT_EQ (grid (l)->getNumChildComponents(), 5 + 1);  // the buttons and the hidden frame
}

TEST_F (GenericImageListTest, HorizontalModeKeepsEveryItemInsideItsRows)
{
    auto& l = makePlainList (254, 200);
    // One column with two rows is the combination that turns on horizontal mode, in which the grid
    // scrolls sideways.
    l.columns = 1;
    l.rows = 2;
    l.rebuild();

    ASSERT_TRUE (l.horizontalMode);
    EXPECT_EQ (l.thumbnailSize, 188);
    EXPECT_EQ (l.gap, 15);
    // The height comes from the rows, not from the list: (15 + 188) * 2 + 30 = 436, though the
    // list is only 200 px high.
    EXPECT_EQ (l.scroller->getHeight(), (15 + 188) * 2 + 30);
    EXPECT_EQ (l.scroller->getScrollBarThickness(), 5);
    EXPECT_TRUE (l.scroller->isHorizontalScrollBarShown());
    EXPECT_FALSE (l.scroller->isVerticalScrollBarShown());

    const auto gridBounds = grid (l)->getLocalBounds();

    for (auto* button : l.itemButtons)
    {
        SCOPED_TRACE (button->getName());
        // Five items share two rows, whose tops are at 5 and at 5 + 203 = 208; the grid must be
        // wide enough to hold all of them.
        EXPECT_TRUE (button->getY() == 5 || button->getY() == 5 + 15 + 188);
        EXPECT_TRUE (gridBounds.contains (button->getBounds()));
    }
}

//==============================================================================
TEST_F (GenericImageListTest, ArchiveSourceCachesGridAndChipPictures)
{
    std::vector<std::pair<juce::String, juce::MemoryBlock>> papers;

    for (int i = 0; i < 5; ++i)
        papers.push_back ({ "Item" + juce::String (i) + ".png", pngOf (itemColours[i]) });

    // The same pictures are read once through a plain and once through a compressed index, and the
    // results must not differ.
    for (bool compressed : { false, true })
    {
        SCOPED_TRACE (compressed ? "compressed index" : "plain index");
        ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
        fixture.addCategory ("Papers", papers);
        const auto bytes = fixture.build (compressed);
        // The lambda has its own copy of the bytes, and each stream copies them again (true), so a
        // stream never depends on the life of another object.
        ContentArchive archive ([bytes] { return std::make_unique<juce::MemoryInputStream> (bytes, true); });
        ScopedContentArchiveOverride useFixture (archive);

        // Without this the second pass would find the first pass's pictures in the cache and would
        // not prove that the compressed index was read.
        KeyedImageCache::clear();
        auto& l = makeChipList();
        // makeChipList has already built a grid from the in-memory items; they are cleared and
        // detached so that the archive becomes the source.
        l.clearItems();
        l.itemData = nullptr;
        l.itemDataSizes = nullptr;
        l.setSource ("Papers", "");
        l.rebuild();

        ASSERT_EQ (l.itemCount, 5);
        ASSERT_EQ (l.itemButtons.size(), 5);

        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (l.itemButtons[i]->getName(), juce::String (i));
            // Grid pictures are cached under the category followed by the item's name.
            auto cached = KeyedImageCache::get ("Papers" + l.itemNames[i]);
            ASSERT_TRUE (cached.isValid());
            EXPECT_EQ (centreColour (cached), itemColours[i]);
        }

        l.selectItem (2);
        // The chip's picture is a separate entry under the item's name alone, made when the item
        // is selected.
        EXPECT_EQ (centreColour (KeyedImageCache::get (l.itemNames[2])), itemColours[2]);
        EXPECT_EQ (centreColour (l.openCloseButton->getNormalImage()), itemColours[2]);

        l.reloadItemNames();
        EXPECT_EQ (l.itemNames.size(), 5);
        // The list goes before the archive and its override, which are local to this pass.
        list.reset();
    }
}

TEST_F (GenericImageListTest, ReloadDropsTheGridEntries)
{
    std::vector<std::pair<juce::String, juce::MemoryBlock>> papers { { "Item0.png", pngOf (juce::Colours::red) } };
    ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
    fixture.addCategory ("Papers", papers);
    const auto bytes = fixture.build (false);
    ContentArchive archive ([bytes] { return std::make_unique<juce::MemoryInputStream> (bytes, true); });
    ScopedContentArchiveOverride useFixture (archive);

    auto& l = makePlainList();
    l.itemData = nullptr;
    l.itemDataSizes = nullptr;
    l.setSource ("Papers", "");
    // setSource alone reads the names and sets the count; no rebuild has happened yet.
    ASSERT_EQ (l.itemCount, 1);

    // Only the list's own entry goes: a stand-in picture under the key proves the reload dropped it.
    l.reloadItemNames();
    // 2 px wide, against the 8 px of the archive's picture, so the width tells which of the two
    // the cache holds.
    juce::Image stale (juce::Image::RGB, 2, 2, true);
    KeyedImageCache::clear();
    KeyedImageCache::add ("Papers" + l.itemNames[0], stale);
    l.reloadItemNames();
    auto reread = KeyedImageCache::get ("Papers" + l.itemNames[0]);
    ASSERT_TRUE (reread.isValid());
    // 8 means that the reload removed the planted entry and read the picture from the archive
    // again.
    EXPECT_EQ (reread.getWidth(), 8);
}

TEST_F (GenericImageListTest, DatabaseSourceKeepsInsertionOrderAndCachesOnlyPictures)
{
    ASSERT_TRUE (getAppDataFolder().createDirectory());
    {
        // The inner scope ends the fixture's use of the database before the list opens the same
        // file.
        KeyValueStoreFixture store (getAppDataFolder().getChildFile ("content.db"), "Papers", ContentArchiveFormat::scrambleByte);
        // "zeta" goes in before "alpha", so an order by key would be noticed. Of the five entries
        // only the first two hold a picture the list can read.
        store.put ("zeta", pngOf (juce::Colours::red))
             .put ("alpha", KeyValueStoreFixture::encodeJpeg (juce::Image (juce::Image::RGB, 8, 8, true)))
             .put ("empty", {})
             .put ("junk", ContentArchiveFixture::bytesOf ("no picture"))
             .put ("plain", pngOf (juce::Colours::red), false);
        ASSERT_TRUE (store.isOk());
    }

    auto& l = makePlainList();
    l.itemData = nullptr;
    l.itemDataSizes = nullptr;
    // The second argument names a database file; the archive tests pass an empty string there.
    l.setSource ("Papers", "content.db");
    l.rebuild();

    EXPECT_EQ (l.itemNames, juce::StringArray ({ "zeta", "alpha", "empty", "junk", "plain" }));
    EXPECT_EQ (l.itemCount, 5);
    EXPECT_TRUE (l.getItemImage (0).isValid());
    EXPECT_TRUE (l.getItemImage (1).isValid());

    // A picture stored without scrambling reads as bytes that are no picture.
    const auto placeholder = InterfacePictures::get ("image_list_placeholder");

    // An unreadable entry keeps its place in the list, but gives no grid picture, puts the
    // placeholder on the chip and leaves nothing in the cache under either of the two keys.
    for (const char* key : { "empty", "junk", "plain" })
    {
        SCOPED_TRACE (key);
        const int index = l.itemNames.indexOf (key);
        EXPECT_FALSE (l.getItemImage (index).isValid());
        EXPECT_FALSE (l.itemButtons[index]->getNormalImage().isValid());
        // Compares the shared pixel data, not the pixels: the chip must use the very same
        // placeholder image and not a copy.
        EXPECT_TRUE (l.getChipImage (index, true).getPixelData() == placeholder.getPixelData());
        EXPECT_FALSE (KeyedImageCache::get (juce::String ("Papers") + key).isValid());
        EXPECT_FALSE (KeyedImageCache::get (key).isValid());
    }

    l.selectItemByName ("nothing");
    EXPECT_EQ (l.selectedIndex, -1);
    // With nothing selected the frame is moved to (-200, -200), outside the visible grid.
    EXPECT_EQ (l.selectionFrame->getPosition(), juce::Point<int> (-200, -200));
}

TEST_F (GenericImageListTest, MemorySourceAndOutOfRangeSelection)
{
    auto& l = makeChipList();
    EXPECT_EQ (centreColour (l.getItemImage (3)), itemColours[3]);

    const auto placeholder = InterfacePictures::get ("image_list_placeholder");

    // Covers the value below the range, the first index after the five items and one far beyond.
    // Each is stored as it is given, and the chip falls back to the placeholder.
    for (int index : { -1, 5, 1000 })
    {
        SCOPED_TRACE (index);
        l.selectItem (index);
        EXPECT_EQ (l.selectedIndex, index);
        EXPECT_TRUE (l.openCloseButton->getNormalImage().getPixelData() == placeholder.getPixelData());
    }

    l.selectItem (4);
    EXPECT_EQ (centreColour (l.openCloseButton->getNormalImage()), itemColours[4]);
}

TEST_F (GenericImageListTest, SubclassSuppliesThumbnails)
{
    // Overriding getItemImage replaces all three sources, so the list needs only a count and no
    // data.
    struct Supplied : public GenericImageList
    {
        Supplied() : GenericImageList (false, false, {}, false) {}
        juce::Image getItemImage (int) override
        {
            ++asked;
            juce::Image image (juce::Image::RGB, 4, 4, true);
            image.clear (image.getBounds(), juce::Colours::orange);
            return image;
        }
        int asked = 0;
    };

    Supplied supplied;
    windowContent().addAndMakeVisible (supplied);
    supplied.setBounds (0, 0, 254, 300);
    supplied.itemCount = 3;
    supplied.columns = 3;
    supplied.rebuild();

    // One request per item: a rebuild must not ask for the same thumbnail twice.
    EXPECT_EQ (supplied.asked, 3);
    EXPECT_EQ (centreColour (supplied.itemButtons[2]->getNormalImage()), juce::Colours::orange);
}

TEST_F (GenericImageListTest, SelectItemByName)
{
    auto& l = makePlainList();
    // Index 2 and index 4 differ only in case, which shows which of two matches is taken.
    l.itemNames = { "Item0", "Item1", "Item4", "Item3", "item4" };
    l.rebuild();

    struct Case { const char* name; int index; };
    // Folder, extension and case are ignored, and the last match wins: even "Item4", spelled
    // exactly like index 2, selects 4. An unknown name selects 0 here, although the case before
    // left 1 selected; in the database test it gives -1.
    const Case cases[] = {
        { "a/b/ITEM4.png", 4 },
        { "Item4",         4 },
        { "Item1.jpg",     1 },
        { "missing",       0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        l.selectItemByName (c.name);
        EXPECT_EQ (l.selectedIndex, c.index);
        EXPECT_EQ (l.selectionFrame->getPosition(), l.itemButtons[c.index]->getPosition() - juce::Point<int> (3, 3));
    }
}

TEST_F (GenericImageListTest, RememberedScrollPosition)
{
    auto& l = makePlainList();
    l.itemCount = 0;
    l.itemData = nullptr;
    // Already holds its five coloured items, so the ten added below make fifteen, in five rows of
    // three.
    MemoryItems many;

    for (int i = 0; i < 10; ++i)
    {
        many.blocks.push_back (pngOf (juce::Colours::grey));
        many.data.push_back (many.blocks.back().getData());
        many.sizes.push_back ((int) many.blocks.back().getSize());
    }

    // The blocks may have moved while the vector grew.
    for (size_t i = 0; i < many.blocks.size(); ++i)
        many.data[i] = many.blocks[i].getData();

    many.attach (l);
    l.rebuild();
    ASSERT_EQ (l.thumbnailSize, 67);

    struct Case { int index, buttonY; juce::Point<int> remembered; };
    // Item 9 opens the fourth row at 5 + 3 * 80 = 245 and is remembered 100 px higher, at 145.
    // Item 3, at 85, is remembered as it stands, and item 0, at 5, gives the top.
    const Case cases[] = {
        { 9, 245, { 0, 145 } },
        { 3,  85, { 0, 85 } },
        { 0,   5, { 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        l.selectItem (c.index);
        EXPECT_EQ (l.itemButtons[c.index]->getY(), c.buttonY);
        EXPECT_EQ (l.savedViewPosition, c.remembered);
    }

    // A button at y 105 (between m = 100 and m + 10) remembers the top.
    l.itemButtons[1]->setTopLeftPosition (l.itemButtons[1]->getX(), 105);
    // Selecting reads the button's present position, so moving the button by hand is enough to
    // reach this case.
    l.selectItem (1);
    EXPECT_EQ (l.savedViewPosition, juce::Point<int> (0, 0));
}

//==============================================================================
TEST_F (GenericImageListTest, SlidingPanelOpensChoosesAndCloses)
{
    createSettings();
    auto& l = makeChipList();
    auto* panel = l.panel;
    ASSERT_NE (panel, nullptr);
    // The panel is built together with the chip's list but has no parent until it is opened.
    EXPECT_EQ (panel->getParentComponent(), nullptr);

    l.buttonClicked (l.openCloseButton);
    EXPECT_EQ (panel->getParentComponent(), &windowContent());
    EXPECT_EQ (panel->getName(), "slideComponent");
    EXPECT_TRUE (panel->isCurrentlyModal (false));
    EXPECT_EQ (l.openCloseButton->getName(), "ImageButtonOpened");
    EXPECT_TRUE (l.isOpen());

    const auto* task = l.animator.getTaskFor (panel);
    ASSERT_NE (task, nullptr);
    // The target leaves 256 px visible at the right of a window 1024 px wide: x = 768.
    EXPECT_EQ (task->destination.getX(), 1024 - 256);

    // Clicks on the chip while the panel moves are ignored.
    l.buttonClicked (l.openCloseButton);
    EXPECT_TRUE (l.isOpen());

    finishAnimations();
    // Fired by hand, as the timer would after the slide; from here on the panel is held in place.
    l.timerCallback (GenericImageList::pinTimerId);
    EXPECT_EQ (panel->getX(), 1024 - 256);
    // The same 254 px as the plain list, which is why the thumbnails come out at 67 again.
    EXPECT_EQ (l.scroller->getWidth(), 254);
    EXPECT_EQ (l.thumbnailSize, 67);
    ASSERT_NE (l.autoCloseCheckbox, nullptr);
    EXPECT_TRUE (l.autoCloseCheckbox->isChecked());

    // Auto-close: the panel leaves at once, the report follows when timer 102 fires.
    l.buttonClicked (l.itemButtons[2]);
    EXPECT_FALSE (l.isOpen());
    EXPECT_EQ (l.openCloseButton->getName(), "ImageButtonClosed");
    // 1024 - 256 + 257 = 1025, one pixel beyond the window's right edge.
    EXPECT_EQ (l.animator.getTaskFor (panel)->destination.getX(), 1024 - 256 + 257);
    // Gives a report sent too early the chance to arrive, so that the empty list below means
    // something.
    pumpFor (20);
    EXPECT_TRUE (recorder.chosen.isEmpty());

    l.timerCallback (GenericImageList::reportTimerId);
    // The timer does not call the owner itself; the report comes through the message loop and has
    // to be waited for.
    EXPECT_TRUE (pumpUntil ([this] { return recorder.chosen.size() == 1; }));
    EXPECT_EQ (recorder.chosen[0], std::make_pair (list.get(), 2));
    EXPECT_EQ (centreColour (l.openCloseButton->getNormalImage()), itemColours[2]);

    finishAnimations();
    // Parking comes before releasing, as in a real closing. After both, the panel has no parent
    // and is no longer modal.
    l.timerCallback (GenericImageList::parkTimerId);
    l.timerCallback (GenericImageList::releaseTimerId);
    EXPECT_EQ (panel->getParentComponent(), nullptr);
    EXPECT_FALSE (panel->isCurrentlyModal (false));
}

TEST_F (GenericImageListTest, AutoCloseOffReportsAtOnceAndStaysOpen)
{
    createSettings();
    auto& l = makeChipList();
    openPanel();

    // Unticking writes the setting at once and saves the file.
    l.autoCloseCheckbox->buttonClicked (nullptr);
    EXPECT_FALSE (l.autoCloseCheckbox->isChecked());
    // The fallback is true, so false can only come from a value that was written.
    EXPECT_FALSE (services().settings->getBoolValue (GenericImageList::closeSettingKey, true));
    EXPECT_TRUE (services().getSettingsFile().existsAsFile());
    EXPECT_FALSE (GenericImageList::shouldCloseAfterChoice());

    l.buttonClicked (l.itemButtons[4]);
    EXPECT_TRUE (l.isOpen());
    // No timer callback is fired by hand here: with auto-close off, the report needs only the
    // message loop.
    EXPECT_TRUE (pumpUntil ([this] { return recorder.chosen.size() == 1; }, 500));
    EXPECT_EQ (recorder.chosen[0].second, 4);
    EXPECT_TRUE (l.isOpen());
}

TEST_F (GenericImageListTest, WithoutSettingsAutoCloseHoldsAndNothingIsWritten)
{
    // Without a settings object the choice falls back to closing, and toggling the checkbox must
    // neither fail nor create the file.
    services().settings.reset();
    services().getSettingsFile().deleteFile();

    auto& l = makeChipList();
    openPanel();
    EXPECT_TRUE (GenericImageList::shouldCloseAfterChoice());
    l.autoCloseCheckbox->buttonClicked (nullptr);
    EXPECT_FALSE (services().getSettingsFile().exists());
}

TEST_F (GenericImageListTest, EscapeAndOutsideClickClose)
{
    auto& l = makeChipList();
    // Key presses and clicks are sent through the window, so it has to be on the desktop.
    showOnDesktop();

    openPanel();
    // Only escape is taken; another key is reported as unused and leaves the panel open.
    EXPECT_FALSE (pressKey (juce::KeyPress ('a', juce::ModifierKeys(), 'a')));
    EXPECT_TRUE (l.isOpen());
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (l.isOpen());
    // The first closing is carried through to its end, so that the second opening starts from a
    // released panel.
    finishAnimations();
    l.timerCallback (GenericImageList::parkTimerId);
    l.timerCallback (GenericImageList::releaseTimerId);

    openPanel();
    ASSERT_TRUE (l.panel->isCurrentlyModal (false));
    // The panel begins at x = 768, so x = 100 is well outside it.
    pressAt (windowContent(), { 100.0f, 300.0f });
    releaseAt (windowContent(), { 100.0f, 300.0f });
    EXPECT_FALSE (l.isOpen());
}

TEST_F (GenericImageListTest, NoCallbackNoReport)
{
    auto& l = makePlainList();
    l.callback = nullptr;
    l.rebuild();
    // Takes every route to a report in turn: the click, the asynchronous update and the timer.
    // With a null callback each must do nothing, while the selection still changes.
    l.buttonClicked (l.itemButtons[1]);
    l.handleAsyncUpdate();
    l.timerCallback (GenericImageList::reportTimerId);
    pumpFor (10);
    EXPECT_EQ (l.selectedIndex, 1);
}

TEST_F (GenericImageListTest, PlainListReportsWithoutAChip)
{
    auto& l = makePlainList();
    l.rebuild();
    l.buttonClicked (l.itemButtons[3]);
    EXPECT_TRUE (pumpUntil ([this] { return recorder.chosen.size() == 1; }, 500));
    EXPECT_EQ (recorder.chosen[0].second, 3);
    EXPECT_EQ (l.selectionFrame->getPosition(), l.itemButtons[3]->getPosition() - juce::Point<int> (3, 3));
}

// The docked panel fills the window and is not modal. It has a cancel button but no auto-close
// checkbox, so the checkbox pointer is null in this mode.
TEST_F (GenericImageListTest, DockedPanelCoversTheApplicationAtOnce)
{
    auto& l = makeChipList (true);
    l.buttonClicked (l.openCloseButton);
    finishAnimations();
    l.timerCallback (GenericImageList::pinTimerId);

    EXPECT_EQ (l.panel->getBounds(), windowContent().getLocalBounds());
    EXPECT_FALSE (l.panel->isCurrentlyModal (false));
    EXPECT_EQ (l.autoCloseCheckbox, nullptr);
    EXPECT_NE (l.cancelButton, nullptr);
}

TEST_F (GenericImageListTest, PopoverOpensAFreshBubbleAtEveryClick)
{
    auto& l = makeChipList (false, true);
    showOnDesktop();

    l.buttonClicked (l.openCloseButton);
    auto* first = l.callOutBox;
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (first->isCurrentlyModal (false));
    // The chip keeps its closed name while a bubble is open, unlike with the sliding panel.
    EXPECT_EQ (l.openCloseButton->getName(), "ImageButtonClosed");

    l.buttonClicked (l.itemButtons[1]);
    // The choice ends the bubble's modal state, but the pointer can still be used here; the next
    // click on the chip must bring up a modal bubble again.
    EXPECT_FALSE (l.callOutBox->isCurrentlyModal (false));
    EXPECT_TRUE (pumpUntil ([this] { return recorder.chosen.size() == 1; }, 500));

    l.buttonClicked (l.openCloseButton);
    EXPECT_NE (l.callOutBox, nullptr);
    EXPECT_TRUE (l.callOutBox->isCurrentlyModal (false));
}

TEST_F (GenericImageListTest, FramedCancelReportsToTheHandlerOnly)
{
    struct Handler : public SxControlChangedCallback
    {
        void controlChanged (juce::Component* sender) override  { senders.add (sender); }
        juce::Array<juce::Component*> senders;
    } handler;

    list = std::make_unique<GenericImageList> (false, false, juce::String(), true);
    windowContent().addAndMakeVisible (list.get());
    list->setBounds (0, 0, 306, 500);
    items.attach (*list);
    list->columns = 3;
    list->rebuild();
    ASSERT_NE (list->cancelButton, nullptr);

    // The first click comes before a handler is set and must pass without effect, so exactly one
    // sender is recorded after the second.
    list->buttonClicked (list->cancelButton);
    list->cancelHandler = &handler;
    list->buttonClicked (list->cancelButton);
    EXPECT_EQ (handler.senders, juce::Array<juce::Component*> ({ list->cancelButton }));
}

TEST_F (GenericImageListTest, BuildOnOpenKeepsNothingWhileClosed)
{
    auto& l = makeChipList();
    l.buildOnOpen = true;
    // makeChipList built the grid before the flag was set, so it is cleared and rebuilt under the
    // new rule, which leaves neither panel nor buttons.
    l.clearItems();
    l.rebuild();
    EXPECT_EQ (l.panel, nullptr);
    EXPECT_TRUE (l.itemButtons.isEmpty());

    openPanel();
    EXPECT_EQ (l.itemButtons.size(), 5);
    l.closeList();
    finishAnimations();
    l.timerCallback (GenericImageList::parkTimerId);
    l.timerCallback (GenericImageList::releaseTimerId);
    // With buildOnOpen the release timer deletes the panel instead of only detaching it, so no
    // pointer to it may be kept across a closing.
    EXPECT_EQ (l.panel, nullptr);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (GenericImageListTest, DestroyingAnOpenListEndsItsModalState)
{
    // Mode 0 is the sliding panel, 1 the docked one and 2 the bubble.
    for (int mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE (mode);
        auto& l = makeChipList (mode == 1, mode == 2);
        showOnDesktop();
        l.buttonClicked (l.openCloseButton);
        // The docked panel is never modal, so only the other two must count as one modal
        // component.
        EXPECT_TRUE (mode == 1 || juce::Component::getNumCurrentlyModalComponents() == 1);
        list.reset();
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        // Runs what is still queued, so a message meant for the destroyed list would show up in
        // this pass.
        pumpFor (10);
    }
}

//==============================================================================
TEST_F (GenericImageListTest, HoverPreviewOpensOneAtATime)
{
    auto& l = makePlainList();
    l.hoverPreview = true;
    l.rebuild();
    showOnDesktop();

    auto* first = dynamic_cast<ImageListButton*> (l.itemButtons[0]);
    auto* second = dynamic_cast<ImageListButton*> (l.itemButtons[1]);
    ASSERT_NE (first, nullptr);

    moveTo (*first, { 10.0f, 10.0f });
    ASSERT_NE (ImageListButton::getOpenPreviewBox(), nullptr);
    ASSERT_NE (first->hoverComponent, nullptr);
    EXPECT_EQ (first->hoverComponent->getName(), "hoverOverComponent");
    EXPECT_EQ (first->hoverComponent->getBounds().getWidth(), 300);

    // Only one preview exists at a time: entering the second button closes the first one's before
    // its own opens.
    moveTo (*second, { 10.0f, 10.0f });
    EXPECT_EQ (first->hoverComponent, nullptr);
    EXPECT_NE (second->hoverComponent, nullptr);

    // Called by hand in place of the wait for the preview's time-out.
    second->timerCallback (ImageListButton::previewTimerId);
    EXPECT_EQ (ImageListButton::getOpenPreviewBox(), nullptr);

    // After a time-out, moving on the same button opens the preview again, and leaving the button
    // closes it.
    moveTo (*second, { 12.0f, 12.0f });
    moveTo (windowContent(), { 600.0f, 600.0f });
    EXPECT_EQ (ImageListButton::getOpenPreviewBox(), nullptr);
}

//==============================================================================
TEST_F (GenericImageListTest, TimersRunOnTheirOwn)
{
    createSettings();
    auto& l = makeChipList();
    // A null clock returns the animator to real time; makeChipList had put it on the test's clock.
    l.animator.setClock (nullptr);
    auto* panel = l.panel;

    // Opening: the slide ends and timer 100 pins the panel to the window's right edge.
    l.buttonClicked (l.openCloseButton);
    // Waits for both conditions, since the pin timer and the animation end independently of each
    // other.
    ASSERT_TRUE (pumpUntil ([&] { return ! l.isTimerRunning (GenericImageList::pinTimerId) && ! l.animator.isAnimating (panel); }));
    // The panel is 306 px wide but only 256 px lie inside the window; the other 50 px hang over
    // its right edge.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (1024 - 256, 33, 306, 627));
    windowContent().setSize (1100, 660);
    // The pinned panel moves with the window's right edge: 1100 - 256 = 844.
    EXPECT_EQ (panel->getX(), 1100 - 256);
    windowContent().setSize (1024, 660);

    // Choosing with auto-close: timer 102 reports after 350 ms; 101 parks and 103 releases the panel.
    const auto chosenAt = juce::Time::getMillisecondCounter();
    l.buttonClicked (l.itemButtons[2]);
    ASSERT_TRUE (pumpUntil ([this] { return recorder.chosen.size() == 1; }));
    // JUCE's timer thread counts its timers down in whole steps and can fire one a little early on a busy
    // machine (11 ms was seen under the sanitizers at full load): the margin only rules out an early report.
    EXPECT_GE (juce::Time::getMillisecondCounter() - chosenAt, (juce::uint32) GenericImageList::reportDelayMilliseconds - 30);
    EXPECT_EQ (recorder.chosen[0].second, 2);
    ASSERT_TRUE (pumpUntil ([&] { return panel->getParentComponent() == nullptr && ! panel->isCurrentlyModal (false); }));
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);

    // With buildOnOpen, timer 103 also clears the items after the closing.
    l.buildOnOpen = true;
    l.buttonClicked (l.openCloseButton);
    ASSERT_TRUE (pumpUntil ([&] { return ! l.isTimerRunning (GenericImageList::pinTimerId) && ! l.animator.isAnimating (panel); }));
    l.buttonClicked (l.cancelButton);
    // Asks the list for its panel, because the local pointer is no longer valid once the items are
    // cleared.
    EXPECT_TRUE (pumpUntil ([&] { return l.panel == nullptr && l.itemButtons.isEmpty(); }));
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (GenericImageListTest, SlidingPanelLayout)
{
    auto& l = makeChipList();
    openPanel();
    auto& panel = *l.panel;
    ASSERT_EQ (panel.getBounds(), juce::Rectangle<int> (1024 - 256, 33, 306, 627));

    // Body, footer and title strips, as wide as the panel plus its overhang.
    struct Strip { juce::Rectangle<int> bounds; juce::uint8 level; };
    // Each strip is 306 + 50 = 356 px wide. The footer starts at 627 - 70 = 557, and body and
    // footer reach below the panel, which cuts them off.
    const Strip strips[] = { { { 0, 29, 356, 627 }, 0x22 }, { { 0, 557, 356, 627 }, 0x41 }, { { 0, 0, 356, 30 }, 0x41 } };
    juce::Array<juce::Component*> found;

    // All three strips share one ID, so they are told apart by their order among the children:
    // body, footer, title.
    for (auto* child : panel.getChildren())
        if (child->getComponentID() == "titleBar")
            found.add (child);

    ASSERT_EQ (found.size(), 3);

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (found[i]->getBounds(), strips[i].bounds);
        auto* strip = dynamic_cast<SxColorComponent*> (found[i]);
        ASSERT_NE (strip, nullptr);
        EXPECT_EQ (strip->colour, makeSxPixel (255, strips[i].level, strips[i].level, strips[i].level));
    }

    auto* label = dynamic_cast<juce::Label*> (childNamed (panel, "presetEffectTitleLabel"));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Papers");
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 3, 251, 23));

    EXPECT_EQ (l.scroller->getParentComponent(), &panel);
    EXPECT_EQ (l.scroller->getName(), "ImageListScroller");
    EXPECT_EQ (l.scroller->getComponentID(), "scrollerComponent");
    // The height is 627 - 71 - 35 = 521, so the scroller ends at 556, one pixel above the footer.
    EXPECT_EQ (l.scroller->getBounds(), juce::Rectangle<int> (2, 35, 254, 627 - 71 - 35));
    EXPECT_EQ (l.cancelButton->getParentComponent(), &panel);
    EXPECT_EQ (l.autoCloseCheckbox->getParentComponent(), &panel);
}

TEST_F (GenericImageListTest, ButtonOpacities)
{
    auto& l = makeChipList();
    l.selectItem (1);

    struct Case { juce::Button::ButtonState state; float item, chip; };
    // The two kinds of button react in opposite ways: a thumbnail fades to 0.7 when pressed, while
    // the chip grows stronger from 0.8 through 0.9 to 1.0.
    const Case cases[] = {
        { juce::Button::buttonNormal, 1.0f, 0.8f },
        { juce::Button::buttonOver,   1.0f, 0.9f },
        { juce::Button::buttonDown,   0.7f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.state);
        EXPECT_NEAR (alphaInState (*l.itemButtons[1], c.state, { 2, 2 }), 255.0f * c.item, 2.0f);
        EXPECT_NEAR (alphaInState (*l.openCloseButton, c.state, { 2, 2 }), 255.0f * c.chip, 2.0f);
    }
}

TEST_F (GenericImageListTest, HoverPreviewClosesOnReleaseAndAfterItsTime)
{
    auto& l = makePlainList();
    l.hoverPreview = true;
    l.rebuild();
    showOnDesktop();
    auto& button = dynamic_cast<ImageListButton&> (*l.itemButtons[2]);

    moveTo (button, { 10.0f, 10.0f });
    ASSERT_NE (ImageListButton::getOpenPreviewBox(), nullptr);
    EXPECT_TRUE (button.isTimerRunning (ImageListButton::previewTimerId));
    EXPECT_EQ (button.getTimerInterval (ImageListButton::previewTimerId), 10000);

    // A click closes the preview on the release and still chooses the thumbnail.
    pressAt (button, { 10.0f, 10.0f });
    // The press alone leaves the preview open; it is the release that closes it.
    EXPECT_NE (ImageListButton::getOpenPreviewBox(), nullptr);
    releaseAt (button, { 10.0f, 10.0f });
    EXPECT_EQ (ImageListButton::getOpenPreviewBox(), nullptr);
    EXPECT_EQ (button.hoverComponent, nullptr);
    EXPECT_EQ (countCallOutBoxes (windowContent()), 0);
    EXPECT_TRUE (pumpUntil ([this] { return recorder.chosen.size() == 1; }, 500));
    EXPECT_EQ (recorder.chosen[0].second, 2);

    // Left alone, the preview closes when its time is up.
    button.previewDuration = 30;
    // The pointer leaves first, so that coming back counts as a new entry and opens a preview.
    moveTo (windowContent(), { 600.0f, 600.0f });
    moveTo (button, { 20.0f, 20.0f });
    ASSERT_NE (ImageListButton::getOpenPreviewBox(), nullptr);
    EXPECT_TRUE (pumpUntil ([] { return ImageListButton::getOpenPreviewBox() == nullptr; }, 1000));
    EXPECT_EQ (countCallOutBoxes (windowContent()), 0);
}

TEST_F (GenericImageListTest, DestroyingAButtonWithAnOpenPreview)
{
    for (bool quitting : { false, true })
    {
        SCOPED_TRACE (quitting ? "quitting" : "running");
        auto& l = makePlainList();
        l.hoverPreview = true;
        l.rebuild();
        showOnDesktop();

        moveTo (*l.itemButtons[0], { 10.0f, 10.0f });
        ASSERT_NE (ImageListButton::getOpenPreviewBox(), nullptr);
        ASSERT_EQ (countCallOutBoxes (windowContent()), 1);

        // Set before the list goes, because the button's destructor acts on it.
        services().quitRequested = quitting;
        list.reset();
        // The shared pointer to the open preview must be cleared in both cases, even when the box
        // itself stays in the window.
        EXPECT_EQ (ImageListButton::getOpenPreviewBox(), nullptr);

        // Running, the preview closes with its button; quitting, the window takes it down with the rest.
        EXPECT_EQ (countCallOutBoxes (windowContent()), quitting ? 1 : 0);
        pumpFor (10);
    }
}
