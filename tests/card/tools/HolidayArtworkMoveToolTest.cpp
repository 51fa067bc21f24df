// The arrow tool in the product's real window: a dropped photo makes it current; the Snowman from the shape
// library is dragged (only its outline follows mid-drag, nothing renders), turned by the rotation handle with
// Shift to 45 degrees and resized from a corner, each release one undo state and one render; a text from the
// library is bent by its gold diamond and spaced by another, with the label beside the dragged one and a cyan
// wire preview, then double-clicked and typed into; the top bar's Undo takes the last gesture back. A group
// moves from inside its box, and the rotation handle keeps its side when it leaves the view. The geometry
// helpers are checked in tables on the same tool.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "card/layers/HolidayTextLayer.h"
#include "card/tools/HolidayArtworkMoveTool.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/layers/LayerController.h"
#include "textart/engine/QuilTextArtHandles.h"
#include "textart/item/HolidayTextItem.h"
#include "textart/panel/QuilTextArtPanel.h"
#include "toolkit/controls/SxSlider.h"
#include "toolkit/controls/SxSliderBase.h"
#include "toolkit/controls/SxToolTabController.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <cmath>

namespace
{
    // SxPoint is filled field by field here, which lets the tests write points inline.
    SxPoint pt (float x, float y)
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        return p;
    }

    // Mouse events and offsets use JUCE points, while the tool and the canvas return SxPoint.
    juce::Point<float> asPoint (const SxPoint& p)      { return { p.x, p.y }; }

    // Pi / 4, that is 45 degrees in radians.
    constexpr double quarterTurnHalf = 0.7853981633974483;

    /** The product's component, counting the renders started and the undo states pushed. */
    struct CountingProduct : public GlintwoodAppComponent
    {
        // Counts and then passes the call on, so the product still renders as usual and the
        // pumping loops see real work.
        void renderNow() override
        {
            ++renderNows;
            GlintwoodAppComponent::renderNow();
        }

        // Never reset: the tests remember the value before a gesture and compare the difference
        // after it.
        int renderNows = 0;
    };

    // Makes the real application build the counting component, so the window under test is the
    // product's own.
    struct CountingApp : public Glintwood_App
    {
        GenericAppComponent* createAppComponent() override
        {
            // Made once and then returned again, so a repeated call can't leave the window with
            // one component and the test with another.
            if (appComponent == nullptr)
                appComponent = new CountingProduct();

            return appComponent;
        }
    };

    /** Pixels of the arrow tool's cyan (0xff65edff, give or take the blending) in the image. */
    int countCyan (const juce::Image& image)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // Red may lie from 62 to 140 around 0x65 (101), while green and blue must be high.
                // White fails on its red of 255, so the page and light text are not counted.
                count += (c.getGreen() > 200 && c.getBlue() > 220 && std::abs (c.getRed() - 0x65) < 40) ? 1 : 0;
            }

        return count;
    }

    // Searches depth first and tests each child before its descendants; the parent itself is not
    // tested. A match on either the name or the component ID will do, and null means that nothing
    // was found.
    juce::Component* findByName (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getName() == name || child->getComponentID() == name)
                return child;

            if (auto* found = findByName (*child, name))
                return found;
        }

        return nullptr;
    }

    // Returns the first handle of the kind, or null. The pointer leads into the layout's own list,
    // so it must be fetched again once the text has been laid out anew.
    const QuilTextArt::HandlePoint* findHandle (const QuilTextArt::Layout& layout, int kind)
    {
        for (const auto& handle : layout.handles)
            if (handle.kind == kind)
                return &handle;

        return nullptr;
    }
}

class HolidayArtworkMoveToolTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new CountingApp(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    // The cast is valid because createApplication returns CountingApp, whose component is a
    // CountingProduct.
    CountingProduct& product() const                        { return static_cast<CountingProduct&> (appComponent()); }
    LayerManager& stack() const                             { return *product().layerManager; }
    LayerController& panel() const                          { return *product().layerController; }
    HolidayArtworkMoveTool& tool() const                    { return *product().getArtworkMoveTool(); }
    GenericAppDocument& canvas() const                      { return *product().document; }

    void TearDown() override
    {
        // The modifiers are a static of JUCE; without this a key or button held at the end of a
        // failed test would still be held in the next one.
        juce::ModifierKeys::currentModifiers = {};
        // A render still under way uses the component that the base class is about to take down,
        // so it is waited for first.
        pumpUntil ([this] { return ! product().isRendering(); });
        GuiAppFixture::TearDown();
    }

    void openPhoto()
    {
        // send() delivers its events through the window's peer, which exists only once the window
        // is on the desktop.
        showOnDesktop();
        const auto file = dataFolder().getHome().getChildFile ("Holiday/sea.jpg");
        ASSERT_TRUE (canvaslooks::writeRoundCornerPhotoJpeg (file));

        ASSERT_TRUE (dropFilesAt (canvas(), canvas().getLocalBounds().getCentre().toFloat(), { file.getFullPathName() }));
        // The drop is handled over several messages. Layers, rendering, the document image and any
        // modal window all have to settle, or the first click of a test would meet a canvas that
        // isn't ready.
        ASSERT_TRUE (pumpUntil ([this] { return stack().layers.size() > 1 && ! product().isRendering()
                                                && canvas().documentImage != nullptr
                                                && juce::Component::getNumCurrentlyModalComponents() == 0; }));
        pumpFor (100);
    }

    // From image coordinates, in which items are placed, to canvas pixels, in which the mouse
    // events are given.
    juce::Point<float> onCanvas (const SxPoint& p) const    { return asPoint (canvas().imageToComponent (p)); }

    // One mouse event at a canvas position. Whether it is a hover, press, drag or release follows
    // from how the button in mods differs from the event before it, so the order of calls makes
    // the gesture.
    void send (juce::Point<float> at, juce::ModifierKeys mods, juce::int64 time)
    {
        // Code may read the global modifiers instead of those in the event; both have to say the
        // same.
        juce::ModifierKeys::currentModifiers = mods;
        auto* peer = window().getPeer();
        ASSERT_NE (peer, nullptr);
        // The peer expects positions relative to its window, so the point goes from the canvas to
        // the screen and from there to the peer.
        const auto inPeer = peer->globalToLocal (canvas().localPointToGlobal (at));
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    /** Press at from and move to each point with the left button (and keys) held; no release. */
    void pressAndMove (juce::Point<float> from, std::vector<juce::Point<float>> path, juce::ModifierKeys keys = {})
    {
        // A second between gestures keeps a press from being counted as the second click of the
        // one before.
        clock += 1000;
        const auto held = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
        // A hover at the same point with no button down comes first, so the next event is seen as
        // a fresh press there and not as a drag from the old position.
        send (from, keys, clock);
        send (from, held, clock + 10);

        // Moves are 20 ms apart. With two points they come 30 and 50 ms after the start, the clock
        // ends at 70 and the release follows at 80.
        for (size_t i = 0; i < path.size(); ++i)
            send (path[i], held, clock + 30 + 20 * (juce::int64) i);

        clock += 30 + 20 * (juce::int64) path.size();
    }

    // Ends the gesture by sending the position without the button. The render that a changed item
    // starts is then waited for, so callers can compare counts straight away.
    void release (juce::Point<float> at, juce::ModifierKeys keys = {})
    {
        send (at, keys, clock + 10);
        // Cleared after the event rather than before it, because the release itself may depend on
        // Shift.
        juce::ModifierKeys::currentModifiers = {};
        ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
        pumpFor (50);
    }

    void clickOnCanvas (juce::Point<float> at)
    {
        pressAndMove (at, {});
        release (at);
    }

    // Read from the product's settings, where a missing entry counts as 0. The tests compare
    // differences, not absolute values.
    int undoCount() const   { return product().settings->getIntValue ("freshProjectUndoCount", 0); }

    // Keeps a picture of the whole window for a person to look at; nothing is checked here.
    void look (const char* name)
    {
        const auto snapshot = paintToImage (window());
        canvaslooks::keepForLooking (snapshot, name);
    }

    // Event times are counted on from the present by hand, so the gap between two clicks doesn't
    // depend on how fast the test runs.
    juce::int64 clock = juce::Time::currentTimeMillis();
};

TEST_F (HolidayArtworkMoveToolTest, SnowmanIsMovedTurnedAndResizedAndTextIsBentInTheProductWindow)
{
    // After the build the arrow tool is the default tool and the last of the tools.
    ASSERT_NE (product().getArtworkMoveTool(), nullptr);
    EXPECT_EQ (product().getDefaultTool(), product().getArtworkMoveTool());
    EXPECT_EQ (product().getDefaultTool()->getName(), "artworkMoveTool");
    EXPECT_EQ (product().tools.getLast(), product().getArtworkMoveTool());

    // Without a photo a selection change leaves the current tool alone.
    auto* before = product().currentTool;
    product().layerSelectionChanged();
    EXPECT_EQ (product().currentTool, before);

    openPhoto();

    // A layer added from the library gets selected, and with a photo open this is what makes the
    // arrow current.
    auto* snowman = addArtworkFromLibrary ("Shapes/Winter/Snowman");
    ASSERT_NE (snowman, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    EXPECT_EQ (canvas().currentTool, &tool()) << "a selection change with a photo open makes the arrow current";

    // Valid until an undo rebuilds the layers; this test doesn't use it after that point.
    auto& item = *snowman->getItems (nullptr).front();
    const auto size = canvas().getImageSizeRect();
    // Set left of the middle at 30% of the image height, so the drag, the turn and the growth
    // below all stay within the view.
    item.center = pt (size.x * 0.35f, size.y * 0.5f);
    item.scale = pt (size.y * 0.3f * 0.75f, size.y * 0.3f);
    // The corners are derived from centre, size and orientation, and have to be brought up to date
    // after the fields are set directly.
    item.updateCorners();
    snowman->layerChanged (nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));

    // The selection is made again by a real click, so the gestures below start from what the tool
    // itself has picked.
    clickOnCanvas (onCanvas (item.center));
    ASSERT_TRUE (snowman->isSelected());
    ASSERT_EQ (tool().getUnlockedSelection().size(), 1u);
    look ("artwork-move-selected.png");

    // Move: mid-drag only the outline follows; one undo state on release.
    const float zoom = canvas().zoom;
    // A copy of centre, size and orientation, as the item itself changes at the release.
    const SxPlacement start (item);
    const int undosBeforeMove = undoCount();
    const int rendersBeforeMove = product().renderNows;
    const auto from = onCanvas (item.center);
    const auto to = from + juce::Point<float> (60.0f, 30.0f);
    // Two moves, so that the drag is already running when the last position comes in.
    pressAndMove (from, { from + juce::Point<float> (20.0f, 10.0f), to });
    EXPECT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::move);
    EXPECT_EQ (item.center.x, start.center.x) << "the item waits for the release";
    ASSERT_EQ (tool().dragSnapshots.size(), 1u);
    EXPECT_TRUE (tool().dragSnapshots.front().outline.isValid());
    // The mouse moved 60 canvas pixels, which is 60 / zoom in the image; the tolerance is one
    // screen pixel.
    EXPECT_NEAR (tool().dragSnapshots.front().live.center.x, start.center.x + 60.0f / zoom, 1.0f / zoom);
    EXPECT_FALSE (product().isRendering());
    EXPECT_EQ (product().renderNows, rendersBeforeMove) << "nothing renders while dragging";
    look ("artwork-move-mid-drag.png");
    release (to);
    // The two moves and the release together cost a single render.
    EXPECT_EQ (product().renderNows - rendersBeforeMove, 1);
    EXPECT_NEAR (item.center.x, start.center.x + 60.0f / zoom, 1.0f / zoom);
    EXPECT_NEAR (item.center.y, start.center.y + 30.0f / zoom, 1.0f / zoom);
    EXPECT_EQ (undoCount(), undosBeforeMove + 1);
    look ("artwork-move-moved.png");

    // Turn: the rotation handle dragged a quarter-half turn clockwise with Shift snaps to 45 degrees.
    const double orientationBefore = item.orientation;
    auto box = tool().makeSelectionBox ({ &item });
    const auto handle = tool().getBoxHandlePosition (box, HolidayArtworkMoveTool::BoxHandle::rotation);
    const auto centre = canvas().imageToComponent (box.center);
    // On the canvas y grows downwards, so a larger angle is a clockwise turn. The 0.05 radians are
    // about 3 degrees too far: 48 degrees must snap back to 45, the nearest step of 15.
    const double angle = std::atan2 (handle.y - centre.y, handle.x - centre.x) + quarterTurnHalf + 0.05;
    const float radius = std::hypot (handle.x - centre.x, handle.y - centre.y);
    // Keeps the handle's distance from the centre, so the mouse follows the circle that the handle
    // would take.
    const juce::Point<float> turned (centre.x + radius * (float) std::cos (angle), centre.y + radius * (float) std::sin (angle));
    const int undosBeforeTurn = undoCount();
    const int rendersBeforeTurn = product().renderNows;
    pressAndMove (asPoint (handle), { turned }, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::rotate);
    EXPECT_EQ (product().renderNows, rendersBeforeTurn);
    look ("artwork-move-rotating.png");
    release (turned, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (product().renderNows - rendersBeforeTurn, 1);
    // The item's orientation counts the other way round from the canvas angle, so a clockwise turn
    // lowers it.
    EXPECT_NEAR (item.orientation, orientationBefore - quarterTurnHalf, 1e-4) << "clockwise on screen";
    EXPECT_EQ (undoCount(), undosBeforeTurn + 1);

    // Resize from a corner: in proportion.
    const SxPlacement beforeResize (item);
    box = tool().makeSelectionBox ({ &item });
    const auto corner = tool().getBoxHandlePosition (box, HolidayArtworkMoveTool::BoxHandle::bottomRight);
    const auto grownCentre = canvas().imageToComponent (box.center);
    // 30% further from the centre than the corner. With the opposite corner fixed the box grows to
    // about (1 + 1.3) / 2 = 1.15 times its size, which the limit of 1.1 below allows for.
    const juce::Point<float> outwards (corner.x + (corner.x - grownCentre.x) * 0.3f, corner.y + (corner.y - grownCentre.y) * 0.3f);
    const int undosBeforeResize = undoCount();
    const int rendersBeforeResize = product().renderNows;
    pressAndMove (asPoint (corner), { outwards });
    EXPECT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::resize);
    EXPECT_EQ (product().renderNows, rendersBeforeResize);
    release (outwards);
    EXPECT_EQ (product().renderNows - rendersBeforeResize, 1);
    EXPECT_EQ (undoCount(), undosBeforeResize + 1);
    EXPECT_GT (item.scale.x, beforeResize.scale.x * 1.1f);
    // Both sides must have grown by the same factor, though the mouse need not have followed the
    // diagonal exactly.
    EXPECT_NEAR (item.scale.x / item.scale.y, beforeResize.scale.x / beforeResize.scale.y, 1e-3);
    look ("artwork-move-resized.png");

    // A text from the library: its gold diamonds bend it, with the label beside the dragged one.
    auto* text = addTextLayerWithStyle (0);
    ASSERT_NE (text, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    auto& words = *text->getTextItem();
    words.spec.shape = 1; // Arc: the bend handle comes first
    // Changing the spec by hand doesn't lay out the text; the handles belong to the new shape only
    // after this call.
    text->refreshTextItem();
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    // Selected through the layer panel, the other way to a selection besides a click on the
    // canvas.
    panel().selectLayer (text, false);
    pumpFor (50);
    ASSERT_EQ (tool().getUnlockedSelection(), std::vector<SxFunItem*> { &words });
    ASSERT_FALSE (words.layout.handles.empty());
    // A reference into the present layout, so it is used before the release and not after it, when
    // the text is laid out again.
    const auto& bendHandle = words.layout.handles.front();
    ASSERT_EQ (bendHandle.kind, QuilTextArt::HandlePoint::bend);
    look ("artwork-move-text-selected.png");

    // A full copy of the spec, so that any field changed too early is noticed and not just the
    // bend.
    const auto specBefore = words.spec;
    const int undosBeforeBend = undoCount();
    const auto diamond = asPoint (tool().getTextHandlePosition (words, bendHandle));
    const auto bent = diamond + juce::Point<float> (0.0f, -40.0f);
    pressAndMove (diamond, { diamond + juce::Point<float> (0.0f, -20.0f), bent });
    EXPECT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::textHandle);
    EXPECT_TRUE (words.spec == specBefore) << "the text waits for the release";
    // The label is made from the tool's live spec, which follows the mouse while the item's own
    // spec waits for the release.
    const auto label = QuilTextArt::getHandleLabel (tool().liveSpec, tool().handleKind);
    EXPECT_TRUE (label.endsWithChar ('%')) << label;
    look ("artwork-move-text-bending.png");
    release (bent);
    EXPECT_FALSE (words.spec == specBefore);
    EXPECT_EQ (undoCount(), undosBeforeBend + 1);
    // Remembered for the end of the test, where undoing the typing must leave this bend in place.
    const auto bentSpec = words.spec;
    look ("artwork-move-text-bent.png");

    // The spacing diamond: "Spacing" and a percentage in a dark label beside it, the text as a cyan wire
    // preview; the tracking changes at the release, with one undo state, and the text's page shows it.
    const auto* spacingHandle = findHandle (words.layout, QuilTextArt::HandlePoint::spacing);
    // Looked up again because the bend has given the text a new layout.
    ASSERT_NE (spacingHandle, nullptr);
    // Counted before the drag, as the window may contain cyan already; only the increase says
    // something about the preview.
    const int cyanAtRest = countCyan (paintToImage (window()));
    const auto specBeforeSpacing = words.spec;
    const int undosBeforeSpacing = undoCount();
    const auto spacingDiamond = asPoint (tool().getTextHandlePosition (words, *spacingHandle));
    const auto spaced = spacingDiamond + juce::Point<float> (36.0f, 0.0f);
    pressAndMove (spacingDiamond, { spacingDiamond + juce::Point<float> (18.0f, 0.0f), spaced });
    ASSERT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::textHandle);
    // The drag mode is the same for every diamond, so the kind is what tells the spacing handle
    // from the bend handle.
    EXPECT_EQ (tool().handleKind, QuilTextArt::HandlePoint::spacing);
    const auto spacingLabel = QuilTextArt::getHandleLabel (tool().liveSpec, tool().handleKind);
    EXPECT_TRUE (spacingLabel.startsWith ("Spacing ") && spacingLabel.endsWithChar ('%')) << spacingLabel;
    EXPECT_TRUE (words.spec == specBeforeSpacing) << "the text waits for the release";

    const auto midSpacing = paintToImage (window());
    canvaslooks::keepForLooking (midSpacing, "artwork-move-text-spacing.png");
    // The diamond moves with the mouse, so the label has to be looked for beside its live position
    // and not where it was pressed.
    const auto* liveSpacing = findHandle (tool().liveLayout, QuilTextArt::HandlePoint::spacing);
    ASSERT_NE (liveSpacing, nullptr);
    // A point 15 px to the right of the live diamond and 14 px above it, a little inside the edge
    // of the label's box, so that its background is sampled.
    const auto labelInside = window().getLocalPoint (&canvas(), asPoint (tool().getTextHandlePosition (words, *liveSpacing))
                                                                    + juce::Point<float> (12.0f + 3.0f, -24.0f + 10.0f)).roundToInt();
    EXPECT_LT (midSpacing.getPixelAt (labelInside.x, labelInside.y).getBrightness(), 0.3f) << "the label's dark box";
    EXPECT_GT (countCyan (midSpacing), cyanAtRest + 30) << "the wire preview";

    release (spaced);
    EXPECT_NE (words.spec.tracking, specBeforeSpacing.tracking);
    EXPECT_EQ (undoCount(), undosBeforeSpacing + 1);
    ASSERT_NE (text->textPanel, nullptr);
    // Gives null both when nothing has the name and when the component is of another type; the
    // next line stops the test in either case.
    auto* spacingRow = dynamic_cast<SxSlider*> (findByName (*text->textPanel, "holidayTextSpacingLineGap"));
    ASSERT_NE (spacingRow, nullptr);
    // The slider's value is compared with a small tolerance, while the undo check below asks for
    // the exact tracking.
    EXPECT_NEAR (spacingRow->slider->getValue(), words.spec.tracking, 0.0026) << "the page shows the new spacing";
    // The state just before the typing, and so the one that a single undo has to bring back.
    const auto spacedSpec = words.spec;
    look ("artwork-move-text-spaced.png");

    // A double click on the text gives the keyboard to its words and moves nothing; typing replaces them.
    const SxPlacement textPlace (words);
    const auto textCentre = onCanvas (words.center);
    // Hover, press at 10, release at 40, second press at 80, release at 110. The presses are 70 ms
    // apart at one point, which counts as a double click, and the second before them keeps out
    // earlier clicks.
    clock += 1000;
    send (textCentre, {}, clock);
    send (textCentre, juce::ModifierKeys::leftButtonModifier, clock + 10);
    send (textCentre, {}, clock + 40);
    send (textCentre, juce::ModifierKeys::leftButtonModifier, clock + 80);
    send (textCentre, {}, clock + 110);
    juce::ModifierKeys::currentModifiers = {};
    // Passing true counts focus in a child of the words field as well. The panel is tested again
    // on each round because it is looked up while messages are running.
    ASSERT_TRUE (pumpUntil ([&] { return text->textPanel != nullptr && text->textPanel->words->hasKeyboardFocus (true); }));
    EXPECT_EQ (words.center.x, textPlace.center.x);
    EXPECT_EQ (words.center.y, textPlace.center.y);

    const int undosBeforeTyping = undoCount();

    // Sent as separate keys, as a user would type them. The double click has selected the old
    // words, so the first key replaces them.
    for (auto character : juce::String ("Noel"))
        pressKey (juce::KeyPress ((int) character, juce::ModifierKeys(), character));

    // The typed text is committed with a delay. Counting before the pending commit is done would
    // miss the undo state.
    ASSERT_TRUE (pumpUntil ([&] { return words.spec.text == "Noel" && text->textPanel != nullptr
                                         && ! text->textPanel->hasPendingCommit() && ! product().isRendering(); }));
    // Four keys make one undo state, not four.
    EXPECT_EQ (undoCount(), undosBeforeTyping + 1);
    look ("artwork-move-text-typed.png");

    // The top bar's Undo takes the typing back (the stack is rebuilt; the text is found anew), and only it.
    ASSERT_NE (product().undoButton, nullptr);
    clickAt (*product().undoButton, product().undoButton->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    // Lets messages that follow the undo run; the second wait then covers a render which they may
    // have started.
    pumpFor (50);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    // The old item can't be used after the undo, so the text is searched for in the new stack.
    // There is one text layer, so the last match is that one.
    HolidayTextItem* undone = nullptr;

    for (auto* layer : stack().layers)
        if (auto* t = dynamic_cast<HolidayTextLayer*> (layer))
            undone = t->getTextItem();

    ASSERT_NE (undone, nullptr);
    // Words, tracking and bend each came from a different undo state. The first is back at its old
    // value while the other two keep theirs, so exactly one step was undone.
    EXPECT_EQ (undone->spec.text, spacedSpec.text);
    EXPECT_EQ (undone->spec.tracking, spacedSpec.tracking);
    EXPECT_EQ (undone->spec.bend, bentSpec.bend);
    look ("artwork-move-undone.png");
}

TEST_F (HolidayArtworkMoveToolTest, DragsThatEndWithoutAChangeOrLoseTheirTextChangeNothing)
{
    openPhoto();
    auto* snowman = addArtworkFromLibrary ("Shapes/Winter/Snowman");
    ASSERT_NE (snowman, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    auto& item = *snowman->getItems (nullptr).front();
    clickOnCanvas (onCanvas (item.center));
    ASSERT_TRUE (snowman->isSelected());

    // A press and release without movement: nothing changes, no undo state.
    const SxPlacement start (item);
    const int undos = undoCount();
    // Press and release at the same point, on an item that is already selected.
    clickOnCanvas (onCanvas (item.center));
    EXPECT_EQ (item.center.x, start.center.x);
    EXPECT_EQ (undoCount(), undos);

    // Escape mid-drag: the drag ends and nothing changes.
    const auto from = onCanvas (item.center);
    pressAndMove (from, { from + juce::Point<float> (50.0f, 0.0f) });
    ASSERT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::move);
    // True means that the tool has used the key, so it won't be offered to anyone else.
    EXPECT_TRUE (tool().documentKeyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::idle);
    // The button is still down after Escape. Its release must not write the 50 px that were
    // dragged before.
    release (from + juce::Point<float> (50.0f, 0.0f));
    EXPECT_EQ (item.center.x, start.center.x);
    EXPECT_EQ (undoCount(), undos);

    // A text whose layer goes while its diamond is dragged: the drag is cancelled and nothing is touched.
    auto* text = addTextLayerWithStyle (0);
    ASSERT_NE (text, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    panel().selectLayer (text, false);
    pumpFor (50);
    // Gone together with its layer further down, so the diamond's position is worked out
    // beforehand and the reference isn't used after the removal.
    auto& words = *text->getTextItem();
    ASSERT_FALSE (words.layout.handles.empty());
    const auto diamond = asPoint (tool().getTextHandlePosition (words, words.layout.handles.front()));
    pressAndMove (diamond, { diamond + juce::Point<float> (30.0f, 0.0f) });
    ASSERT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::textHandle);

    panel().removeLayer (text);
    pumpFor (50);
    EXPECT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::idle);
    // The pointer to the dragged text is cleared as well; keeping it would let the next move or
    // release reach a deleted item.
    EXPECT_EQ (tool().textItem, nullptr);
    // Counted after the removal, which may push a state of its own. Only what the release adds
    // matters here.
    const int undosBeforeRelease = undoCount();
    release (diamond + juce::Point<float> (40.0f, 0.0f));
    EXPECT_EQ (undoCount(), undosBeforeRelease);
    look ("artwork-move-text-removed.png");

    // The tool switched off mid-drag: the drag ends, the item stays where it was, and the release that
    // follows writes nothing.
    clickOnCanvas (onCanvas (item.center));
    ASSERT_TRUE (snowman->isSelected());
    const int undosBeforeSwitchOff = undoCount();
    // The start point worked out earlier still fits, because none of the gestures so far has moved
    // the snowman.
    pressAndMove (from, { from + juce::Point<float> (60.0f, 0.0f) });
    ASSERT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::move);
    tool().setActive (false);
    EXPECT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::idle);
    release (from + juce::Point<float> (60.0f, 0.0f));
    EXPECT_EQ (item.center.x, start.center.x);
    EXPECT_EQ (undoCount(), undosBeforeSwitchOff);
}

//==============================================================================
TEST (HolidayArtworkMoveToolGeometry, RotationHandleSitsBeyondTheEdgeAwayFromTheCentre)
{
    // The edge point lies 100 below the centre and the handle 35 further in the same direction:
    // 300 + 35 = 335.
    const auto p = HolidayArtworkMoveTool::placeRotationHandle (pt (200.0f, 300.0f), pt (200.0f, 200.0f));
    EXPECT_FLOAT_EQ (p.x, 200.0f);
    EXPECT_FLOAT_EQ (p.y, 335.0f);

    // Centre and edge together: the distance is divided by at least 1.
    const auto q = HolidayArtworkMoveTool::placeRotationHandle (pt (10.0f, 10.0f), pt (10.0f, 10.0f));
    // Both differences are 0 and the divisor is at least 1, so the handle stays at x = 10.
    // Dividing by the true distance of 0 would give NaN.
    EXPECT_FLOAT_EQ (q.x, 10.0f);
}

TEST (HolidayArtworkMoveToolGeometry, OutlineIsTheMaskBorderAtMost160Pixels)
{
    auto picture = std::make_unique<SxImageRgbaBytes> (316, 158);

    // An opaque block from x 50 to 265 and y 20 to 137, with a clear margin all round, so the mask
    // has a border on every side.
    for (int y = 20; y <= 137; ++y)
        for (int x = 50; x <= 265; ++x)
            picture->setPixel (makeSxPixel (255, 200, 10, 10), x, y);

    SxFunItem item;
    item.image = picture.get();
    const auto outline = HolidayArtworkMoveTool::makeItemOutlineImage (item);
    // The picture belongs to the unique_ptr, so the item gives up its pointer before either of
    // them is destroyed.
    item.image = nullptr;

    // 316 x 158 halved is 158 x 79, and the outline is 2 larger each way, which just reaches the
    // limit of 160.
    ASSERT_EQ (outline.getWidth(), 160);
    ASSERT_EQ (outline.getHeight(), 81);

    // Halved, the block measures about 108 x 59, so a border one pixel wide has some 330 pixels.
    // More than 200 shows that the outline goes round, and the clear middle below that it isn't
    // filled.
    int coloured = 0;

    for (int y = 0; y < outline.getHeight(); ++y)
        for (int x = 0; x < outline.getWidth(); ++x)
            if (outline.getPixelAt (x, y).getAlpha() != 0)
            {
                ++coloured;
                // Exact equality, so blended or half-transparent pixels would fail.
                EXPECT_EQ (outline.getPixelAt (x, y).getARGB(), HolidayArtworkMoveTool::outlineColour);
            }

    EXPECT_GT (coloured, 200);
    EXPECT_EQ (outline.getPixelAt (80, 40).getAlpha(), 0) << "the inside stays clear";

    // An item without a picture gives an invalid image rather than a blank one, so the caller has
    // to test for it.
    SxFunItem empty;
    EXPECT_FALSE (HolidayArtworkMoveTool::makeItemOutlineImage (empty).isValid());
}

TEST (HolidayArtworkMoveToolGeometry, SeveralItemsGetAnUnrotatedBoxOverTheirUnion)
{
    // Made without a product or canvas around it: the geometry needs only the items that are
    // passed in.
    HolidayArtworkMoveTool tool;
    SxFunItem a, b;
    a.center = pt (100.0f, 100.0f);
    a.scale = pt (40.0f, 40.0f);
    // Turned on purpose: the common box must stay upright even when one of its items is not.
    a.orientation = 0.3;
    b.center = pt (300.0f, 200.0f);
    b.scale = pt (20.0f, 20.0f);
    a.updateCorners();
    b.updateCorners();

    const auto bounds = tool.getLayerItemsBounds ({ &a, &b });
    const auto box = tool.makeSelectionBox ({ &a, &b });
    EXPECT_EQ (box.orientation, 0.0);
    // The box is one unit larger than the difference of the bounds, while its centre below is
    // their plain mean.
    EXPECT_FLOAT_EQ (box.scale.x, bounds.right - bounds.left + 1.0f);
    EXPECT_FLOAT_EQ (box.scale.y, bounds.bottom - bounds.top + 1.0f);
    EXPECT_FLOAT_EQ (box.center.x, (bounds.left + bounds.right) / 2.0f);

    // One item alone keeps its own orientation, so its handles turn with it.
    const auto single = tool.makeSelectionBox ({ &a });
    EXPECT_DOUBLE_EQ (single.orientation, 0.3);
}

TEST (HolidayArtworkMoveToolGeometry, BoxDragsResizeTurnAndMoveFromThePress)
{
    using Mode = HolidayArtworkMoveTool::DragMode;
    using Handle = HolidayArtworkMoveTool::BoxHandle;
    HolidayArtworkMoveTool tool;

    // Centred on (300, 300), so a box of 100 x 50 runs from x 250 to 350 and from y 275 to 325.
    auto boxOf = [] (float w, float h)
    {
        SxPlacement p;
        p.center = pt (300.0f, 300.0f);
        p.scale = pt (w, h);
        p.updateCorners();
        return p;
    };
    // mapFromUnit replaces u and v in place by the mapped coordinates. (0, 0) is the top left
    // corner and (1, 1) the bottom right, so the table can describe a drag without regard to the
    // box's size.
    auto atUnit = [] (const SxPlacement& box, float u, float v)
    {
        box.mapFromUnit (u, v);
        return pt (u, v);
    };

    struct Case
    {
        const char* name;
        float w, h;
        Mode mode;
        Handle handle;
        // Press and end point in unit coordinates of the box; values outside 0 to 1 lie beyond its
        // edges.
        float fromU, fromV, toU, toV;
        bool shift, alt, single;
        float sx, sy;
    };

    // With Alt both sides move, so 0.1 at the top gives 1 + 2 x 0.1 = 1.2. In the group row the
    // end point is projected onto the diagonal: (1.5 x 100² + 1.2 x 50²) / (100² + 50²) = 1.44.
    // The last three rows meet the limits: a 4 px box isn't made smaller, and factors stay between
    // 0.03 and 12.
    const Case cases[] = {
        { "corner to 1.5",           100, 50, Mode::resize, Handle::bottomRight, 1, 1, 1.5f, 1.5f, false, false, true, 1.5f, 1.5f },
        { "top edge up 0.1",         100, 50, Mode::resize, Handle::top, 0.5f, 0, 0.5f, -0.1f, false, false, true, 1.0f, 1.1f },
        { "top edge with Alt",       100, 50, Mode::resize, Handle::top, 0.5f, 0, 0.5f, -0.1f, false, true, true, 1.0f, 1.2f },
        { "group corner with Shift", 100, 50, Mode::resize, Handle::bottomRight, 1, 1, 1.5f, 1.2f, true, false, false, 1.44f, 1.44f },
        { "single with Shift free",  100, 50, Mode::resize, Handle::bottomRight, 1, 1, 1.5f, 1.2f, true, false, true, 1.5f, 1.2f },
        { "4 px box never shrinks",  4, 4, Mode::resize, Handle::right, 1, 0.5f, 0.2f, 0.5f, false, false, true, 1.0f, 1.0f },
        { "huge drag stops at 12",   100, 50, Mode::resize, Handle::bottomRight, 1, 1, 90, 90, false, false, true, 12.0f, 12.0f },
        { "uniform at least 0.03",   100, 50, Mode::resize, Handle::bottomRight, 1, 1, -5, -5, false, false, true, 0.03f, 0.03f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The tool measures a drag from its box and point at the press, so setting these two
        // fields stands in for the mouse press.
        tool.pressBox = boxOf (c.w, c.h);
        tool.pressPoint = atUnit (tool.pressBox, c.fromU, c.fromV);
        const auto change = tool.computeBoxChange (c.mode, c.handle, atUnit (tool.pressBox, c.toU, c.toV), c.shift, c.alt, c.single);
        EXPECT_NEAR (change.sx, c.sx, 0.01f);
        EXPECT_NEAR (change.sy, c.sy, 0.01f);
    }

    // The first case on the placement: 150 x 75, its centre at unit (0.75, 0.75) of the press box.
    tool.pressBox = boxOf (100, 50);
    tool.pressPoint = atUnit (tool.pressBox, 1, 1);
    auto change = tool.computeBoxChange (Mode::resize, Handle::bottomRight, atUnit (tool.pressBox, 1.5f, 1.5f), false, false, true);
    auto moved = tool.transformPlacement (change, tool.pressBox);
    // x = 250 + 0.75 x 100 = 325 and y = 275 + 0.75 x 50 = 312.5. The top left corner stays, so
    // the centre moves by half of the growth.
    const auto expectedCentre = atUnit (tool.pressBox, 0.75f, 0.75f);
    EXPECT_NEAR (moved.scale.x, 150.0f, 0.01f);
    EXPECT_NEAR (moved.scale.y, 75.0f, 0.01f);
    EXPECT_NEAR (moved.center.x, expectedCentre.x, 0.01f);
    EXPECT_NEAR (moved.center.y, expectedCentre.y, 0.01f);

    // The top edge keeps the bottom edge; with Alt the centre stays.
    tool.pressPoint = atUnit (tool.pressBox, 0.5f, 0);
    change = tool.computeBoxChange (Mode::resize, Handle::top, atUnit (tool.pressBox, 0.5f, -0.1f), false, false, true);
    moved = tool.transformPlacement (change, tool.pressBox);
    // The height becomes 55 and the centre 297.5, so the lower edge stays at 297.5 + 27.5 = 325.
    EXPECT_NEAR (moved.center.y + moved.scale.y / 2.0f, 325.0f, 0.01f);
    change = tool.computeBoxChange (Mode::resize, Handle::top, atUnit (tool.pressBox, 0.5f, -0.1f), false, true, true);
    EXPECT_NEAR (tool.transformPlacement (change, tool.pressBox).center.y, 300.0f, 0.01f);

    // Rotation with Shift in 15 degree steps, halves away from zero.
    const struct { double degrees, snapped; } turns[] = { { 22.0, 15.0 }, { 7.4, 0.0 }, { -22.0, -15.0 } };

    for (const auto& t : turns)
    {
        SCOPED_TRACE (t.degrees);
        // Directly to the right of the centre, at angle 0, so the angle of the end point is the
        // whole turn.
        tool.pressPoint = pt (400.0f, 300.0f);
        const double r = juce::degreesToRadians (t.degrees);
        const auto to = pt (300.0f + 100.0f * (float) std::cos (r), 300.0f + 100.0f * (float) std::sin (r));
        change = tool.computeBoxChange (Mode::rotate, Handle::rotation, to, true, false, true);
        // 22 / 15 is 1.47 and rounds to one step, 7.4 / 15 is 0.49 and rounds to none; -22 mirrors
        // the first.
        EXPECT_NEAR (change.angle, juce::degreesToRadians (t.snapped), 1e-5);
        // The change is measured on a plane whose y grows downwards, while an item's orientation
        // runs the other way, hence the sign.
        EXPECT_NEAR (tool.transformPlacement (change, tool.pressBox).orientation, -juce::degreesToRadians (t.snapped), 1e-5);
    }

    // A Shift move keeps the larger axis; a tie keeps the horizontal one.
    const struct { float dx, dy, keptX, keptY; } moves[] = { { 10, 5, 10, 0 }, { 3, -7, 0, -7 }, { 5, 5, 5, 0 } };

    for (const auto& m : moves)
    {
        tool.pressPoint = pt (100.0f, 100.0f);
        // The sizes are compared without their sign: of (3, -7) the -7 is kept, and kept negative.
        change = tool.computeBoxChange (Mode::move, Handle::none, pt (100.0f + m.dx, 100.0f + m.dy), true, false, true);
        EXPECT_FLOAT_EQ (change.offset.x, m.keptX);
        EXPECT_FLOAT_EQ (change.offset.y, m.keptY);
    }
}

TEST (HolidayArtworkMoveToolGeometry, ABoxWithoutSizeGivesFinitePlacements)
{
    using Mode = HolidayArtworkMoveTool::DragMode;
    using Handle = HolidayArtworkMoveTool::BoxHandle;
    HolidayArtworkMoveTool tool;

    // No width, no height and neither. Such boxes would lead to a division by zero in the factors,
    // the proportion or the diagonal.
    for (const auto& size : { pt (0.0f, 50.0f), pt (60.0f, 0.0f), pt (0.0f, 0.0f) })
    {
        tool.pressBox.center = pt (200.0f, 200.0f);
        tool.pressBox.scale = size;
        tool.pressBox.updateCorners();
        // Pressed at the centre, which for a box without any size is also the position of every
        // corner.
        tool.pressPoint = pt (200.0f, 200.0f);

        for (auto handle : { Handle::topLeft, Handle::bottomRight, Handle::right, Handle::bottom })
        {
            // A single item is resized in proportion without Shift and freely with it, so both
            // ways of working out the factors are covered.
            for (bool shift : { false, true })
            {
                const auto change = tool.computeBoxChange (Mode::resize, handle, pt (260.0f, 240.0f), shift, false, true);
                const auto placed = tool.transformPlacement (change, tool.pressBox);
                EXPECT_TRUE (std::isfinite (change.sx) && std::isfinite (change.sy));
                // One infinite or NaN value would be written to the item at a release and spread
                // to its corners, so centre and size are tested besides the factors.
                EXPECT_TRUE (std::isfinite (placed.center.x) && std::isfinite (placed.center.y));
                EXPECT_TRUE (std::isfinite (placed.scale.x) && std::isfinite (placed.scale.y));
            }
        }
    }
}

TEST_F (HolidayArtworkMoveToolTest, PressesFindHandlesByDistanceAndPickOnlyVisibleUserLayers)
{
    using Handle = HolidayArtworkMoveTool::BoxHandle;
    openPhoto();

    auto* snowman = addArtworkFromLibrary ("Shapes/Winter/Snowman");
    ASSERT_NE (snowman, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    auto& item = *snowman->getItems (nullptr).front();
    const auto size = canvas().getImageSizeRect();
    // Low on the left, clear of the text that is added later, so a press on one can't hit the
    // other.
    item.center = pt (size.x * 0.2f, size.y * 0.8f);
    item.scale = pt (size.y * 0.15f, size.y * 0.2f);
    item.updateCorners();
    snowman->layerChanged (nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));

    // Box handles: under 10 px is taken; an edge under 40 px on screen has none.
    const auto box = tool().makeSelectionBox ({ &item });
    const auto corner = tool().getBoxHandlePosition (box, Handle::bottomRight);
    // 9 px is within reach and 11 px is not. The distance is measured on the canvas, so it doesn't
    // change with the zoom.
    EXPECT_EQ (tool().findBoxHandle (box, true, pt (corner.x + 9.0f, corner.y)), Handle::bottomRight);
    EXPECT_EQ (tool().findBoxHandle (box, true, pt (corner.x + 11.0f, corner.y)), Handle::none);

    SxPlacement narrow;
    const float zoom = canvas().zoom;
    narrow.center = item.center;
    // Divided by the zoom to be 30 px wide and 200 px tall on screen, whatever the size of the
    // photo.
    narrow.scale = pt (30.0f / zoom, 200.0f / zoom);
    narrow.updateCorners();
    const auto topMiddle = tool().getBoxHandlePosition (narrow, Handle::top);
    // The point is exactly on the middle of the top edge, but that edge is 30 px long and so has
    // no handle. The corners are 15 px away and out of reach too.
    EXPECT_EQ (tool().findBoxHandle (narrow, true, topMiddle), Handle::none);
    const auto rightMiddle = tool().getBoxHandlePosition (narrow, Handle::right);
    // The side edges are 200 px long, so theirs is found on the same box.
    EXPECT_EQ (tool().findBoxHandle (narrow, true, rightMiddle), Handle::right);
    EXPECT_EQ (tool().findBoxHandle (narrow, false, rightMiddle), Handle::none) << "a group has no edge handles";

    // The rotation handle goes below, else above, right, left; below when nothing fits.
    const float w = (float) canvas().getWidth(), h = (float) canvas().getHeight();
    // Takes canvas pixels and turns them into a placement in the image, so the room around the box
    // can be given directly in view coordinates.
    auto screenBox = [this] (float left, float top, float right, float bottom)
    {
        const auto a = canvas().componentToImage (pt (left, top));
        const auto b = canvas().componentToImage (pt (right, bottom));
        SxPlacement p;
        p.center = pt ((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
        p.scale = pt (b.x - a.x, b.y - a.y);
        p.updateCorners();
        return p;
    };
    EXPECT_EQ (tool().chooseRotationSide (screenBox (400, 200, 500, 300)), Handle::bottom);
    // 20 px of room below is less than the 35 px by which the handle stands off its edge, so the
    // next side in the order is tried.
    EXPECT_EQ (tool().chooseRotationSide (screenBox (400, h - 120, 500, h - 20)), Handle::top);
    EXPECT_EQ (tool().chooseRotationSide (screenBox (400, 20, 500, h - 20)), Handle::right);
    EXPECT_EQ (tool().chooseRotationSide (screenBox (w - 100, 20, w - 20, h - 20)), Handle::left);
    // No side has more than 20 px of room, and the choice falls back to the first in the order.
    EXPECT_EQ (tool().chooseRotationSide (screenBox (20, 20, w - 20, h - 20)), Handle::bottom);

    // A text's diamond 8 px away starts a handle drag, 9 px away does not.
    auto* text = addTextLayerWithStyle (0);
    ASSERT_NE (text, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    panel().selectLayer (text, false);
    pumpFor (50);
    auto& words = *text->getTextItem();
    ASSERT_FALSE (words.layout.handles.empty());
    const auto diamond = asPoint (tool().getTextHandlePosition (words, words.layout.handles.back()));

    // The two distances stand on either side of the limit; for a text's diamond it is a little
    // tighter than for the handles of the box.
    for (const auto& [away, starts] : { std::pair<float, bool> { 8.0f, true }, { 9.0f, false } })
    {
        SCOPED_TRACE (away);
        // Above the diamond, at an exact vertical distance.
        const auto at = diamond + juce::Point<float> (0.0f, -away);
        // Without a path this is the press alone, which already decides the drag mode.
        pressAndMove (at, {});
        EXPECT_EQ (tool().dragMode == HolidayArtworkMoveTool::DragMode::textHandle, starts);
        // Ends whatever the press has begun, so the release writes nothing and the text keeps its
        // place for the next round.
        tool().documentKeyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        release (at);
    }

    // Shift on an item (below the text, away from it) adds its layer and moves nothing.
    item.updateCorners();
    const SxPlacement before (item);
    // The presses above may have left another selection, so the text is made the only selected
    // layer again.
    panel().selectLayer (text, false);
    pumpFor (50);
    const auto onSnowman = onCanvas (item.center);
    // Moves 30 px with the button down: with Shift the press only adds to the selection, and the
    // movement after it must be ignored.
    pressAndMove (onSnowman, { onSnowman + juce::Point<float> (30.0f, 0.0f) }, juce::ModifierKeys::shiftModifier);
    release (onSnowman + juce::Point<float> (30.0f, 0.0f), juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE (snowman->isSelected());
    EXPECT_TRUE (text->isSelected());
    EXPECT_EQ (item.center.x, before.center.x);

    // Hidden layers and the card lend no items.
    auto all = tool().getAllItems();
    EXPECT_NE (std::find (all.begin(), all.end(), &item), all.end());
    snowman->setVisible (false);
    all = tool().getAllItems();
    EXPECT_EQ (std::find (all.begin(), all.end(), &item), all.end());
    // The snowman is hidden and the text remains; a count of one therefore also shows that the
    // photo's layer lends nothing.
    EXPECT_EQ (all.size(), 1u) << "only the text";
    snowman->setVisible (true);
}

TEST_F (HolidayArtworkMoveToolTest, TheCardAloneSelectedHidesTheToolPanel)
{
    openPhoto();
    auto* card = stack().layers[1];
    ASSERT_NE (card, nullptr);
    // The index is an assumption about the stack after a photo is dropped, so it is checked before
    // anything is built on it.
    ASSERT_TRUE (card->isBackgroundLayer());

    panel().selectLayer (card, false);
    pumpFor (50);
    ASSERT_EQ (stack().getSelectedLayers().size(), 1);

    // Whatever the selection asks for, the card alone gets no tool panel, and the tool row is rebuilt with
    // the card's own tools and the options area (where the layer item tool would take both away).
    auto* row = dynamic_cast<SxToolTabController*> (product().toolTabController);
    ASSERT_NE (row, nullptr);
    // The loop over the card's tools below would pass without checking anything if there were
    // none.
    ASSERT_FALSE (card->tools.isEmpty());

    // The result must not depend on the argument, so both values are tried on the same selection.
    for (const bool asked : { true, false })
    {
        SCOPED_TRACE (asked);
        tool().showToolPanel (asked);
        // The panel is hidden by its alpha, so asking isVisible() would not answer the question.
        EXPECT_EQ (tool().toolUIComponent->getAlpha(), 0.0f);
        ASSERT_NE (row->optionsArea, nullptr);
        EXPECT_TRUE (row->optionsArea->isVisible());

        // getIndexOfChildComponent returns -1 for a component that isn't a child, so 0 or more
        // means that the tool is in the row.
        for (auto* cardTool : card->tools)
            EXPECT_GE (row->getIndexOfChildComponent (cardTool), 0) << cardTool->getName();
    }

    EXPECT_TRUE (tool().getAllItems().empty()) << "the card lends no items";
}

TEST_F (HolidayArtworkMoveToolTest, AGroupMovesFromInsideItsBoxAndTheRotationHandleKeepsItsSide)
{
    using Handle = HolidayArtworkMoveTool::BoxHandle;
    openPhoto();

    auto* snowman = addArtworkFromLibrary ("Shapes/Winter/Snowman");
    ASSERT_NE (snowman, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    auto* star = addArtworkFromLibrary ("Shapes/Stars/Gold Star");
    ASSERT_NE (star, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));

    auto& a = *snowman->getItems (nullptr).front();
    auto& b = *star->getItems (nullptr).front();
    const auto size = canvas().getImageSizeRect();
    const float zoom = canvas().zoom;

    // Two small upright items, each 12% of the image height, far enough apart to leave free space
    // between them inside their common box.
    for (auto [item, layer, u, v] : { std::tuple<SxFunItem*, Layer*, float, float> { &a, snowman, 0.3f, 0.3f },
                                      { &b, star, 0.65f, 0.7f } })
    {
        item->center = pt (size.x * u, size.y * v);
        item->scale = pt (size.y * 0.12f, size.y * 0.12f);
        item->orientation = 0.0;
        item->updateCorners();
        // Each change is rendered to the end before the next, so the render count taken later
        // starts from rest.
        layer->layerChanged (nullptr);
        ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    }

    // Both selected: a click on the snowman, a Shift-click on the star.
    clickOnCanvas (onCanvas (a.center));
    // The press alone adds the star; with no movement no drag can interfere.
    pressAndMove (onCanvas (b.center), {}, juce::ModifierKeys::shiftModifier);
    release (onCanvas (b.center), juce::ModifierKeys::shiftModifier);
    ASSERT_EQ (tool().getUnlockedSelection().size(), 2u);
    look ("artwork-move-group.png");

    // A press between them, on neither item but inside the group's box, moves both.
    const auto middle = pt ((a.center.x + b.center.x) / 2.0f, (a.center.y + b.center.y) / 2.0f);
    // Made sure of first: if the point were on an item, the move would prove nothing about the
    // box.
    ASSERT_FALSE (a.containsPoint (middle.x, middle.y));
    ASSERT_FALSE (b.containsPoint (middle.x, middle.y));
    // Copies, since both items are changed by the release.
    const SxPlacement startA (a), startB (b);
    const int undos = undoCount();
    const int renders = product().renderNows;
    const auto from = onCanvas (middle);
    const auto to = from + juce::Point<float> (40.0f, 20.0f);
    pressAndMove (from, { from + juce::Point<float> (20.0f, 10.0f), to });
    EXPECT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::move);
    EXPECT_EQ (tool().dragSnapshots.size(), 2u);
    release (to);

    // The same offset for both, so the group keeps its shape.
    for (auto [item, start] : { std::pair<SxFunItem*, const SxPlacement*> { &a, &startA }, { &b, &startB } })
    {
        EXPECT_NEAR (item->center.x, start->center.x + 40.0f / zoom, 1.0f / zoom);
        EXPECT_NEAR (item->center.y, start->center.y + 20.0f / zoom, 1.0f / zoom);
    }

    // Two layers change in one gesture, and the user takes it back with one undo and waits for one
    // render.
    EXPECT_EQ (undoCount(), undos + 1);
    EXPECT_EQ (product().renderNows - renders, 1);

    // The snowman alone, 80 px tall with its top 25 px below the view's top: its rotation handle goes below.
    panel().selectLayer (snowman, false);
    pumpFor (50);
    ASSERT_EQ (tool().getUnlockedSelection(), std::vector<SxFunItem*> { &a });
    // The centre is at 25 + 40 = 65 px from the top of the view, half of the 80 px height below
    // the item's upper edge.
    a.center = canvas().componentToImage (pt ((float) canvas().getWidth() / 2.0f, 25.0f + 40.0f));
    a.scale = pt (80.0f / zoom, 80.0f / zoom);
    a.updateCorners();
    snowman->layerChanged (nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    const auto box = tool().makeSelectionBox ({ &a });
    // Needed for the rest: the drag must start with the handle below, so that a turn can carry it
    // off the top.
    ASSERT_EQ (tool().chooseRotationSide (box), Handle::bottom);

    // Turned 170 degrees about the centre, the handle would lie above the view: it stays on the pressed side.
    const auto handle = asPoint (tool().getBoxHandlePosition (box, Handle::rotation));
    const auto centre = onCanvas (box.center);
    // About 40 + 35 = 75 px: half of the item's height and the handle's distance from the edge.
    const float radius = handle.getDistanceFrom (centre);
    // Below the centre is 90 degrees on the canvas, so ending at -80 is a turn of 170. The handle
    // then lies at about 65 - 75 x sin 80° = -9 px, above the view.
    const double end = juce::degreesToRadians (-80.0);
    const juce::Point<float> turned (centre.x + radius * (float) std::cos (end), centre.y + radius * (float) std::sin (end));
    const SxPlacement beforeTurn (a);
    // Goes by way of the point to the right of the centre, so the turn runs through 0 degrees in
    // two parts instead of one jump across the item.
    pressAndMove (handle, { centre + juce::Point<float> (radius, 0.0f), turned });
    ASSERT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::rotate);
    EXPECT_EQ (tool().rotationSide, Handle::bottom);
    // Proves that the case is a real one: chosen anew for the turned box, the side would differ,
    // and the handle would leap away from the mouse in mid-drag.
    EXPECT_NE (tool().chooseRotationSide (tool().liveBox), Handle::bottom) << "a fresh choice would move it";
    const auto liveHandle = tool().getBoxHandlePosition (tool().liveBox, Handle::rotation);
    EXPECT_LT (liveHandle.y, 10.0f) << "beyond the turned lower edge, off the view";
    // The position asked for with the side named outright. Equal coordinates show that the tool
    // uses the side kept from the press.
    const auto expected = tool().getRotationHandlePosition (tool().liveBox, Handle::bottom);
    EXPECT_FLOAT_EQ (liveHandle.x, expected.x);
    EXPECT_FLOAT_EQ (liveHandle.y, expected.y);
    look ("artwork-move-rotation-handle-off-view.png");

    // Escape: nothing changes.
    EXPECT_TRUE (tool().documentKeyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    release (turned);
    // Exact, as the turn was never written to the item and so nothing had to be turned back.
    EXPECT_EQ (a.orientation, beforeTurn.orientation);
}
