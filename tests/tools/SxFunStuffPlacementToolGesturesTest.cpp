// The item tool's buttons, press, drag steps and release, driven through the document's mouse input with an
// owner that keeps a vector of items and logs what the tool tells it, on a document at zoom 1.
#include "core/canvas/SxGeometryFunctions.h"
#include "tests/tools/PlacementToolTestSupport.h"
#include "tools/SxFunStuffPlacementTool.h"

#include <cmath>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace SxFunStuffPlacementToolGesturesTestFile
{

using namespace placementtest;

namespace
{
    constexpr float halfCirclePi = juce::MathConstants<float>::pi;

    /** An item that counts the clicks the tool reports on it. */
    struct CountingItem : public SxFunItem
    {
        // Carries nothing over but keeps the type CountingItem, so a test can tell a copy made
        // through clone from a plain SxFunItem.
        SxFunItem* clone() const override       { return new CountingItem(); }
        void itemClicked() override             { ++clicks; }
        int clicks = 0;
    };

    /** Owns its items and lends its vector; logs what the tool tells it, by the items' names. */
    struct ItemOwner : public SxFunStuffPlacementToolCallback
    {
        // Sets the selected flag directly, without the tool, so no "selected" entry appears for
        // it. Items added later lie above earlier ones.
        CountingItem* add (const juce::String& name, float cx, float cy, float width, float height,
                           bool selected = false)
        {
            auto* item = new CountingItem();
            item->placementImageFileName = name;
            item->center.x = cx;
            item->center.y = cy;
            item->scale.x = width;
            item->scale.y = height;
            item->isSelected = selected;
            item->updateCorners();
            items.push_back (item);
            return item;
        }

        ~ItemOwner()
        {
            for (auto* item : items)
                delete item;
        }

        static juce::String nameOf (const SxFunItem* item)
        {
            return item != nullptr ? item->placementImageFileName : juce::String ("null");
        }

        /** Frees every item and makes new ones in their place, as an undo does. */
        void rebuild()
        {
            // The list is built aside and assigned at the end, so the vector lent to the tool
            // stays the same object while its pointers change. Geometry and selection come along
            // with the placement part; the click count does not.
            std::vector<SxFunItem*> fresh;

            for (auto* item : items)
            {
                auto* copy = new CountingItem();
                static_cast<SxPlacement&> (*copy) = *item;
                copy->placementImageFileName = item->placementImageFileName;
                fresh.push_back (copy);
                delete item;
            }

            items = fresh;
        }

        void itemPlacementChanged (SxFunStuffPlacementTool*, SxFunItem* item, const SxPlacement* before, SxRect*,
                                   bool finished) override
        {
            log.add ("changed " + nameOf (item) + (finished ? " finished" : " step"));

            if (before != nullptr)
                befores.push_back (*before);
        }

        std::vector<SxFunItem*>& getItems (SxFunStuffPlacementTool*) override    { return items; }

        void removeItem (SxFunItem* item) override
        {
            log.add ("remove " + nameOf (item));
            items.erase (std::find (items.begin(), items.end(), item));
            delete item;
        }

        void itemSelected (SxFunStuffPlacementTool*, SxFunItem* item) override    { log.add ("selected " + nameOf (item)); }
        void resetItem (SxFunItem* item) override                                { log.add ("reset " + nameOf (item)); }

        int count (const juce::String& entry) const
        {
            return (int) std::count (log.begin(), log.end(), entry);
        }

        std::vector<SxFunItem*> items;
        juce::StringArray log;
        std::vector<SxPlacement> befores;
    };

    /** Also counts undo states. */
    struct UndoRecordingApp : public RenderRecordingApp
    {
        void addUndoState() override        { ++undoStates; }
        int undoStates = 0;
    };
}

class ItemToolGestureTest : public ::testing::Test
{
protected:
    // Document and tool are linked both ways: currentTool routes the mouse input to the tool, and
    // the tool's document pointer tells it where it works. Activation comes after these links and
    // the owner are set.
    void SetUp() override
    {
        app = std::make_unique<UndoRecordingApp>();
        document.setSize (600, 400);
        document.setImage (&picture);
        tool.document = &document;
        tool.itemCallback = &owner;
        tool.multiSelectEnabled = false;
        document.currentTool = &tool;
        tool.setActive (true);
    }

    // The tool is declared after the document and so destroyed first; unhooking it here keeps the
    // document from holding a pointer to a dead tool. Owner and document outlive the tool, so its
    // own pointers can stay.
    void TearDown() override
    {
        document.currentTool = nullptr;
        document.setImage (nullptr);
        app.reset();
    }

    juce::MouseEvent event (float x, float y, juce::ModifierKeys mods, bool dragged)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods, 0.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, &document, &document, juce::Time(), pressPoint, juce::Time(), 1,
                                 dragged);
    }

    void press (juce::Point<float> at, juce::ModifierKeys mods = {})
    {
        pressPoint = at;
        document.mouseDown (event (at.x, at.y, mods, false));
    }

    /** Press, one drag step per point, release at the last; released as a click unless clicked is false. */
    void gesture (juce::Point<float> from, std::initializer_list<juce::Point<float>> steps, bool clicked,
                  juce::ModifierKeys mods = {})
    {
        press (from, mods);
        auto at = from;

        for (auto step : steps)
        {
            at = step;
            document.mouseDrag (event (at.x, at.y, mods, true));
        }

        // The dragged flag is set by hand, so a release can count as a click for JUCE although
        // drag steps came before it; the tool then has to judge by distance.
        document.mouseUp (event (at.x, at.y, mods, ! clicked));
    }

    void click (juce::Point<float> at)     { gesture (at, {}, true); }

    /** The tool's drawing over a transparent canvas. */
    juce::Image paintTool()
    {
        juce::Image canvas (juce::Image::ARGB, 600, 400, true);
        juce::Graphics g (canvas);
        tool.paintOverDocument (g, document.getImageDisplayArea());
        return canvas;
    }

    /** The visible pixels within half px of a position, away from the outline's row. */
    static int visiblePixelsAround (const juce::Image& image, SxPoint at, float outlineY, int half)
    {
        int visible = 0;

        // The outline would count as drawing too, so rows up to 3 px from it are skipped: around y
        // 170 with half 11, rows 159 to 181 are scanned without 167 to 173, leaving 16 rows of 23
        // pixels.
        for (int y = (int) at.y - half; y <= (int) at.y + half; ++y)
            for (int x = (int) at.x - half; x <= (int) at.x + half; ++x)
                if (std::abs ((float) y - outlineY) > 3.0f && image.getPixelAt (x, y).getAlpha() > 0)
                    ++visible;

        return visible;
    }

    TempDataFolder data;
    std::unique_ptr<UndoRecordingApp> app;
    SxImageRgbaBytes picture { 600, 400 };
    GenericAppDocument document { false };
    ItemOwner owner;
    SxFunStuffPlacementTool tool { "items" };
    juce::Point<float> pressPoint;
    const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
};

TEST_F (ItemToolGestureTest, TheButtonsSitAlongTheTopEdgeAndTheResetButtonUnderTheBottom)
{
    auto* item = owner.add ("A", 200, 200, 200, 100);

    // A position is also computed for a button that is not shown: in the first case the lock slot
    // gives 183, the same as delete. A position alone therefore does not mean that the button is
    // there.
    struct Case { bool duplicate, lock, edit; float deleteX, lockX, duplicateX; };
    const Case cases[] = {
        { true,  false, false, 183, 183, 217 },     // two shown: delete 17 px left of the middle, duplicate right
        { true,  true,  false, 200, 166, 234 },     // three: lock, delete, duplicate 34 px apart
        { true,  false, true,  200, 166, 234 },
        { false, false, false, 200, 183, 217 },     // delete alone, in the middle
    };

    for (const auto& c : cases)
    {
        item->showsDuplicateButton = c.duplicate;
        // Lock and edit share one slot, so either flag is enough to make a row of three: 200 - 34,
        // 200 and 200 + 34.
        item->showsLockButton = c.lock;
        item->showsEditButton = c.edit;
        const auto at = [&] (int kind) { return tool.getButtonPosition (item, &document, kind, 34.0f); };

        EXPECT_FLOAT_EQ (at (SxFunStuffPlacementTool::deleteButtonKind).x, c.deleteX);
        EXPECT_FLOAT_EQ (at (SxFunStuffPlacementTool::deleteButtonKind).y, 150.0f);
        EXPECT_FLOAT_EQ (at (SxFunStuffPlacementTool::lockOrEditButtonKind).x, c.lockX);
        EXPECT_FLOAT_EQ (at (SxFunStuffPlacementTool::duplicateButtonKind).x, c.duplicateX);
        EXPECT_FLOAT_EQ (at (SxFunStuffPlacementTool::resetButtonKind).x, 200.0f);
        EXPECT_FLOAT_EQ (at (SxFunStuffPlacementTool::resetButtonKind).y, 250.0f);
    }
}

TEST_F (ItemToolGestureTest, OnASmallItemOnlyTheDeleteAndResetButtonsAreDrawnAndHit)
{
    // Top edge 100 px on screen, from (150, 170) to (250, 170).
    auto* item = owner.add ("A", 200, 200, 100, 60, true);
    item->showsDuplicateButton = item->showsLockButton = item->showsResetButton = true;

    const auto at = [&] (int kind) { return tool.getButtonPosition (item, &document, kind, 34.0f); };
    auto canvas = paintTool();

    EXPECT_FLOAT_EQ (at (SxFunStuffPlacementTool::deleteButtonKind).x, 200.0f) << "the delete button in the middle";
    EXPECT_GT (visiblePixelsAround (canvas, at (SxFunStuffPlacementTool::deleteButtonKind), 170.0f, 11), 0);
    EXPECT_GT (visiblePixelsAround (canvas, at (SxFunStuffPlacementTool::resetButtonKind), 230.0f, 11), 0);
    EXPECT_EQ (visiblePixelsAround (canvas, at (SxFunStuffPlacementTool::duplicateButtonKind), 170.0f, 6), 0)
        << "no duplicate button";
    EXPECT_EQ (visiblePixelsAround (canvas, at (SxFunStuffPlacementTool::lockOrEditButtonKind), 170.0f, 6), 0)
        << "no lock button";

    // Hit: where the lock and duplicate buttons would be, nothing fires.
    click ({ 234, 172 });
    click ({ 166, 172 });
    EXPECT_FALSE (item->isCurrentlyLocked);
    EXPECT_EQ (owner.items.size(), 1u);

    // Large (top edge 120 px), the same places show and fire both.
    item->scale.x = 120.0f;
    canvas = paintTool();
    EXPECT_GT (visiblePixelsAround (canvas, at (SxFunStuffPlacementTool::duplicateButtonKind), 170.0f, 6), 0);
    EXPECT_GT (visiblePixelsAround (canvas, at (SxFunStuffPlacementTool::lockOrEditButtonKind), 170.0f, 6), 0);
    const auto lock = at (SxFunStuffPlacementTool::lockOrEditButtonKind);
    click ({ lock.x, lock.y });
    EXPECT_TRUE (item->isCurrentlyLocked);
    // Undone by hand so that the last two clicks meet an unlocked, small item again: reset at 200
    // + 30 = 230, delete at 200 - 30 = 170.
    item->isCurrentlyLocked = false;
    item->scale.x = 100.0f;

    click ({ 200, 230 });
    EXPECT_EQ (owner.count ("reset A"), 1);
    // Deleting comes last because it frees the item, after which neither the item pointer nor the
    // position helper may be used.
    click ({ 200, 170 });
    EXPECT_EQ (owner.count ("remove A"), 1);
    EXPECT_TRUE (owner.items.empty());
}

TEST_F (ItemToolGestureTest, DuplicatingPutsASelectedCopyOnTopAndRecordsOneUndoState)
{
    auto* item = owner.add ("A", 200, 200, 200, 100, true);
    owner.add ("B", 450, 300, 50, 50);
    item->showsDuplicateButton = true;

    click ({ 217, 150 });

    // Stops the test on failure, since the last item is taken to be the copy from here on. B lies
    // between the two in the list, which proves that the copy went to the end and not next to its
    // source.
    ASSERT_EQ (owner.items.size(), 3u);
    auto* copy = owner.items.back();
    EXPECT_NE (copy, item);
    EXPECT_FLOAT_EQ (copy->center.x, 230.0f);
    EXPECT_FLOAT_EQ (copy->center.y, 230.0f);
    EXPECT_TRUE (copy->isSelected);
    EXPECT_FALSE (item->isSelected);
    EXPECT_NE (dynamic_cast<CountingItem*> (copy), nullptr) << "made by the source's clone";
    // Both entries are about the copy, which bears the name A although clone copies no name: the
    // tool carries it over.
    EXPECT_EQ (owner.log.joinIntoString ("|"), "selected A|changed A finished");
    EXPECT_FLOAT_EQ (owner.befores.back().center.x, 230.0f) << "before is the copy's own placement";
    EXPECT_EQ (app->renders.size(), 1);
    EXPECT_TRUE (app->renders[0].endsWith ("off"));
    EXPECT_EQ (app->undoStates, 1);

    // Released away from the button (not a click): nothing.
    owner.log.clearQuick();
    // The press hits the copy's own duplicate button, at 230 + 17 = 247 and 230 - 50 = 180, and
    // the release comes 60 px higher with the dragged flag set.
    gesture ({ 247, 180 }, { { 240, 120 } }, false);
    EXPECT_EQ (owner.items.size(), 3u);
}

TEST_F (ItemToolGestureTest, AMoveReleasedAsAClickNearItsStartIsAClickOnTheItem)
{
    auto* item = owner.add ("A", 200, 200, 200, 100, true);

    // Nine px still counts as a click, yet the step has already moved the item and that move
    // stays: the second gesture starts from centre 209 and ends at 219. There ten px is too far,
    // so the move is finished instead of clicked.
    gesture ({ 200, 220 }, { { 209, 220 } }, true);
    EXPECT_EQ (item->clicks, 1);
    EXPECT_EQ (owner.count ("changed A finished"), 0);
    EXPECT_EQ (owner.count ("changed A step"), 1);

    gesture ({ 209, 220 }, { { 219, 220 } }, true);
    EXPECT_EQ (item->clicks, 1);
    EXPECT_EQ (owner.count ("changed A finished"), 1);
    EXPECT_FLOAT_EQ (item->center.x, 219.0f);
    // The entry lists left, top, right and bottom, so a 600 x 400 picture ends at 599 and 399, the
    // last pixel rather than the size.
    EXPECT_EQ (app->renders[app->renders.size() - 1], "0 0 599 399 off") << "the whole picture after the release";
}

TEST_F (ItemToolGestureTest, AMoveOutsideThePictureIsRefusedAndShiftOnlyScales)
{
    auto* item = owner.add ("A", 200, 200, 200, 100, true);

    // The pointer keeps its distance from the centre: with the pointer's y at 220 throughout, the
    // centre's y stays 200 and its x equals the pointer's.
    press ({ 200, 220 });       // the grab point 20 px below the centre
    document.mouseDrag (event (0, 220, {}, true));
    // The lower bound is exclusive and the upper inclusive: 0 and 601 are refused, 600 is taken. A
    // refused step leaves the last accepted centre in place, and the gesture goes on.
    EXPECT_FLOAT_EQ (item->center.x, 200.0f) << "x = 0 refused";
    document.mouseDrag (event (601, 220, {}, true));
    EXPECT_FLOAT_EQ (item->center.x, 200.0f) << "beyond the width refused";
    document.mouseDrag (event (600, 220, {}, true));
    EXPECT_FLOAT_EQ (item->center.x, 600.0f) << "the width itself is inside";
    document.mouseDrag (event (300, 220, {}, true));
    document.mouseUp (event (300, 220, {}, true));
    EXPECT_FLOAT_EQ (item->center.x, 300.0f);

    // Corner 3 at (400, 250), 111.8 from the centre; to (300, 423.6): twice as far, turned.
    const float twice = 2.0f * std::sqrt (100.0f * 100.0f + 50.0f * 50.0f);
    // The pointer ends straight below the centre, about 63 degrees away from the corner's
    // direction, which the tool ignores under Shift. Only the ratio 223.6 / 111.8 = 2 counts,
    // giving 400 x 200.
    gesture ({ 400, 250 }, { { 300, 200 + twice } }, false, shift);
    EXPECT_NEAR (item->scale.x, 400.0f, 1e-2f);
    EXPECT_NEAR (item->scale.y, 200.0f, 1e-2f);
    EXPECT_EQ (item->orientation, 0.0) << "Shift scales without turning";

    // Without Shift the same kind of drag turns it too: a quarter turn of the pointer.
    auto* other = owner.add ("B", 300, 200, 100, 100);
    // B starts unselected and lies within A, which now spans x 100 to 500 and y 100 to 300.
    // Selecting B makes the corner press below apply to it and not to A.
    tool.selectItem (other);
    // Start and end are both 70.7 px from the centre, so the ratio is 1 and the size holds. Going
    // from lower right to upper right is anticlockwise on screen, and that direction counts as
    // positive.
    gesture ({ 350, 250 }, { { 350, 150 } }, false);
    EXPECT_NEAR (other->orientation, halfCirclePi / 2.0f, 1e-4);
    EXPECT_NEAR (other->scale.x, 100.0f, 1e-3f);
}

TEST_F (ItemToolGestureTest, DeletingClearsTheDraggedAndHoveredItemAndLockedItemsStayPut)
{
    auto* item = owner.add ("A", 200, 200, 200, 100, true);

    document.mouseMove (event (200, 200, {}, false));
    EXPECT_EQ (tool.hoverItem, item);
    click ({ 200, 150 });
    EXPECT_EQ (owner.log.joinIntoString ("|"), "remove A");
    EXPECT_EQ (tool.draggedItem, nullptr);
    EXPECT_EQ (tool.hoverItem, nullptr);

    // A locked selected item over an unlocked one: a press inside picks the unlocked one and nothing moves.
    auto* lower = owner.add ("U", 200, 200, 200, 100);
    // Added last, so it lies on top and is the current selection, yet the press passes through it
    // to the item below.
    auto* locked = owner.add ("L", 200, 200, 200, 100, true);
    locked->isCurrentlyLocked = true;
    owner.log.clearQuick();

    gesture ({ 200, 220 }, { { 260, 240 } }, false);
    EXPECT_TRUE (lower->isSelected);
    EXPECT_FALSE (locked->isSelected);
    EXPECT_FLOAT_EQ (locked->center.x, 200.0f);
    EXPECT_FLOAT_EQ (lower->center.x, 200.0f) << "the first press only selects";
    EXPECT_EQ (owner.log.joinIntoString ("|"), "selected U");
}

TEST_F (ItemToolGestureTest, SelectAllAndTheArrowsChangeNothing)
{
    auto* item = owner.add ("A", 200, 200, 200, 100, true);
    tool.setActive (true);
    const SxPlacement before (*item);

    const juce::KeyPress keys[] = { { 'a', juce::ModifierKeys::commandModifier, 'a' },
                                    juce::KeyPress (juce::KeyPress::leftKey), juce::KeyPress (juce::KeyPress::rightKey),
                                    juce::KeyPress (juce::KeyPress::upKey), juce::KeyPress (juce::KeyPress::downKey),
                                    juce::KeyPress (juce::KeyPress::deleteKey) };

    for (const auto& key : keys)
    {
        tool.documentKeyPressed (key);
        // Each press is followed by its release, so a change made only on key-up would show as
        // well.
        tool.documentKeyStateChanged (false);
    }

    tool.setActive (false);
    EXPECT_EQ (item->center.x, before.center.x);
    EXPECT_EQ (item->center.y, before.center.y);
    // The Delete key was among the keys, and the item is still there. The log may hold other
    // entries as long as none says "changed".
    EXPECT_EQ (owner.items.size(), 1u);
    EXPECT_FALSE (owner.log.joinIntoString ("|").contains ("changed"));
}

//==============================================================================
// Mended: a scale step from a stored distance of 0, and items the owner freed behind the tool.

TEST_F (ItemToolGestureTest, ACornerStepOnTheCentreThenAwayKeepsAFiniteSize)
{
    auto* item = owner.add ("A", 200, 200, 100, 100, true);

    // The first step puts the pointer on the centre, at distance 0, and a ratio taken from there
    // would divide by zero. The pointer ends 141.4 px out against 70.7 at the press, which would
    // normally double the size, but once the distance has been 0 the width stays 100.
    gesture ({ 250, 250 }, { { 200, 200 }, { 250, 240 }, { 300, 300 } }, false);
    EXPECT_TRUE (std::isfinite (item->scale.x) && std::isfinite (item->scale.y));
    EXPECT_FLOAT_EQ (item->scale.x, 100.0f) << "no scaling from a distance of 0";
}

TEST_F (ItemToolGestureTest, ItemsFreedByTheOwnerDuringAGestureAreForgotten)
{
    owner.add ("A", 200, 200, 200, 100, true);

    document.mouseMove (event (200, 200, {}, false));
    press ({ 200, 220 });
    // The pointers the tool took from the hover and the press are stale from here on. The
    // replacement is selected and lies in the same place, yet it must not inherit the drag.
    owner.rebuild();        // every item freed and made anew
    owner.log.clearQuick();

    document.mouseDrag (event (260, 220, {}, true));
    document.mouseUp (event (260, 220, {}, true));
    EXPECT_EQ (owner.log.size(), 0);
    EXPECT_EQ (tool.draggedItem, nullptr);
    EXPECT_FLOAT_EQ (owner.items.front()->center.x, 200.0f);

    // The hovered item was freed too: the next hover neither reads it nor keeps it.
    owner.rebuild();
    document.mouseMove (event (590, 390, {}, false));
    EXPECT_EQ (tool.hoverItem, nullptr);

    // The image is not looked at; drawing only has to get through after the items were replaced.
    paintTool();
}

TEST_F (ItemToolGestureTest, ATwoPointerGestureChangesNothingUntilTheLastPointerIsUp)
{
    // Pointers told apart by the event's orientation, so one mouse can hold two.
    struct TwoPointerDocument : public GenericAppDocument
    {
        TwoPointerDocument() : GenericAppDocument (false) {}
        int getPointerIndex (const juce::MouseEvent& e) const override     { return (int) e.orientation; }
    };

    TwoPointerDocument twoPointers;
    twoPointers.setSize (600, 400);
    twoPointers.setImage (&picture);
    twoPointers.currentTool = &tool;
    tool.document = &twoPointers;

    auto* item = owner.add ("A", 200, 200, 200, 100, true);
    const auto pointer = [&] (float x, float y, int index)
    {
        // Each pointer's own position doubles as its mouse-down position, and the orientation
        // argument carries the index that getPointerIndex reads back.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {}, 0.0f,
                                 (float) index, 0.0f, 0.0f, 0.0f, &twoPointers, &twoPointers, juce::Time(), { x, y },
                                 juce::Time(), 1, false);
    };

    twoPointers.mouseDown (pointer (200, 220, 0));
    twoPointers.mouseDown (pointer (250, 230, 1));
    EXPECT_TRUE (tool.isPinching);
    twoPointers.mouseDrag (pointer (230, 220, 0));
    twoPointers.mouseUp (pointer (250, 230, 1));
    twoPointers.mouseDrag (pointer (260, 220, 0));      // one pointer left: still part of the pinch
    EXPECT_TRUE (tool.isPinching);
    twoPointers.mouseUp (pointer (260, 220, 0));

    EXPECT_FALSE (tool.isPinching) << "cleared once no pointer is held";
    EXPECT_FLOAT_EQ (item->center.x, 200.0f);
    EXPECT_EQ (owner.count ("changed A finished"), 0);

    // The local document is destroyed before TearDown runs, so the tool is put back on the
    // fixture's document first, and the local one lets go of the tool and the picture.
    tool.document = &document;
    twoPointers.currentTool = nullptr;
    twoPointers.setImage (nullptr);
}

} // namespace SxFunStuffPlacementToolGesturesTestFile
