// The arrow tool in the product's real window: a dropped photo makes it current; the Snowman from the shape
// library is dragged (only its outline follows mid-drag), turned by the rotation handle with Shift to 45
// degrees and resized from a corner, each release one undo state; a text from the library is bent by its
// gold diamond with the label beside it, double-clicked and typed into; Undo takes the last gesture back.
// The geometry helpers are checked in tables on the same tool.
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
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <cmath>

namespace
{
    SxPoint pt (float x, float y)
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        return p;
    }

    juce::Point<float> asPoint (const SxPoint& p)      { return { p.x, p.y }; }

    constexpr double quarterTurnHalf = 0.7853981633974483;
}

class HolidayArtworkMoveToolTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }
    LayerManager& stack() const                             { return *product().layerManager; }
    LayerController& panel() const                          { return *product().layerController; }
    HolidayArtworkMoveTool& tool() const                    { return *product().getArtworkMoveTool(); }
    GenericAppDocument& canvas() const                      { return *product().document; }

    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = {};
        pumpUntil ([this] { return ! product().isRendering(); });
        GuiAppFixture::TearDown();
    }

    void openPhoto()
    {
        showOnDesktop();
        const auto photo = canvaslooks::makeRoundCornerPhoto();
        const auto file = dataFolder().getHome().getChildFile ("Holiday/sea.jpg");
        file.getParentDirectory().createDirectory();
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (photo->createJuceImage(), out));
        }

        ASSERT_TRUE (dropFilesAt (canvas(), canvas().getLocalBounds().getCentre().toFloat(), { file.getFullPathName() }));
        ASSERT_TRUE (pumpUntil ([this] { return stack().layers.size() > 1 && ! product().isRendering()
                                                && canvas().documentImage != nullptr
                                                && juce::Component::getNumCurrentlyModalComponents() == 0; }));
        pumpFor (100);
    }

    juce::Point<float> onCanvas (const SxPoint& p) const    { return asPoint (canvas().imageToComponent (p)); }

    void send (juce::Point<float> at, juce::ModifierKeys mods, juce::int64 time)
    {
        juce::ModifierKeys::currentModifiers = mods;
        auto* peer = window().getPeer();
        ASSERT_NE (peer, nullptr);
        const auto inPeer = peer->globalToLocal (canvas().localPointToGlobal (at));
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    /** Press at from and move to each point with the left button (and keys) held; no release. */
    void pressAndMove (juce::Point<float> from, std::vector<juce::Point<float>> path, juce::ModifierKeys keys = {})
    {
        clock += 1000;
        const auto held = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
        send (from, keys, clock);
        send (from, held, clock + 10);

        for (size_t i = 0; i < path.size(); ++i)
            send (path[i], held, clock + 30 + 20 * (juce::int64) i);

        clock += 30 + 20 * (juce::int64) path.size();
    }

    void release (juce::Point<float> at, juce::ModifierKeys keys = {})
    {
        send (at, keys, clock + 10);
        juce::ModifierKeys::currentModifiers = {};
        ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
        pumpFor (50);
    }

    void clickOnCanvas (juce::Point<float> at)
    {
        pressAndMove (at, {});
        release (at);
    }

    int undoCount() const   { return product().settings->getIntValue ("freshProjectUndoCount", 0); }

    void look (const char* name)
    {
        const auto snapshot = paintToImage (window());
        canvaslooks::keepForLooking (snapshot, name);
    }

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

    auto* snowman = addArtworkFromLibrary ("Shapes/Winter/Snowman");
    ASSERT_NE (snowman, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    EXPECT_EQ (canvas().currentTool, &tool()) << "a selection change with a photo open makes the arrow current";

    auto& item = *snowman->getItems (nullptr).front();
    const auto size = canvas().getImageSizeRect();
    item.center = pt (size.x * 0.35f, size.y * 0.5f);
    item.scale = pt (size.y * 0.3f * 0.75f, size.y * 0.3f);
    item.updateCorners();
    snowman->layerChanged (nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));

    clickOnCanvas (onCanvas (item.center));
    ASSERT_TRUE (snowman->isSelected());
    ASSERT_EQ (tool().getUnlockedSelection().size(), 1u);
    look ("artwork-move-selected.png");

    // Move: mid-drag only the outline follows; one undo state on release.
    const float zoom = canvas().zoom;
    const SxPlacement start (item);
    const int undosBeforeMove = undoCount();
    const auto from = onCanvas (item.center);
    const auto to = from + juce::Point<float> (60.0f, 30.0f);
    pressAndMove (from, { from + juce::Point<float> (20.0f, 10.0f), to });
    EXPECT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::move);
    EXPECT_EQ (item.center.x, start.center.x) << "the item waits for the release";
    ASSERT_EQ (tool().dragSnapshots.size(), 1u);
    EXPECT_TRUE (tool().dragSnapshots.front().outline.isValid());
    EXPECT_NEAR (tool().dragSnapshots.front().live.center.x, start.center.x + 60.0f / zoom, 1.0f / zoom);
    EXPECT_FALSE (product().isRendering());
    look ("artwork-move-mid-drag.png");
    release (to);
    EXPECT_NEAR (item.center.x, start.center.x + 60.0f / zoom, 1.0f / zoom);
    EXPECT_NEAR (item.center.y, start.center.y + 30.0f / zoom, 1.0f / zoom);
    EXPECT_EQ (undoCount(), undosBeforeMove + 1);
    look ("artwork-move-moved.png");

    // Turn: the rotation handle dragged a quarter-half turn clockwise with Shift snaps to 45 degrees.
    const double orientationBefore = item.orientation;
    auto box = tool().makeSelectionBox ({ &item });
    const auto handle = tool().getBoxHandlePosition (box, HolidayArtworkMoveTool::BoxHandle::rotation);
    const auto centre = canvas().imageToComponent (box.center);
    const double angle = std::atan2 (handle.y - centre.y, handle.x - centre.x) + quarterTurnHalf + 0.05;
    const float radius = std::hypot (handle.x - centre.x, handle.y - centre.y);
    const juce::Point<float> turned (centre.x + radius * (float) std::cos (angle), centre.y + radius * (float) std::sin (angle));
    const int undosBeforeTurn = undoCount();
    pressAndMove (asPoint (handle), { turned }, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::rotate);
    look ("artwork-move-rotating.png");
    release (turned, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (item.orientation, orientationBefore - quarterTurnHalf, 1e-4) << "clockwise on screen";
    EXPECT_EQ (undoCount(), undosBeforeTurn + 1);

    // Resize from a corner: in proportion.
    const SxPlacement beforeResize (item);
    box = tool().makeSelectionBox ({ &item });
    const auto corner = tool().getBoxHandlePosition (box, HolidayArtworkMoveTool::BoxHandle::bottomRight);
    const auto grownCentre = canvas().imageToComponent (box.center);
    const juce::Point<float> outwards (corner.x + (corner.x - grownCentre.x) * 0.3f, corner.y + (corner.y - grownCentre.y) * 0.3f);
    pressAndMove (asPoint (corner), { outwards });
    EXPECT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::resize);
    release (outwards);
    EXPECT_GT (item.scale.x, beforeResize.scale.x * 1.1f);
    EXPECT_NEAR (item.scale.x / item.scale.y, beforeResize.scale.x / beforeResize.scale.y, 1e-3);
    look ("artwork-move-resized.png");

    // A text from the library: its gold diamonds bend it, with the label beside the dragged one.
    auto* text = addTextLayerWithStyle (0);
    ASSERT_NE (text, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    auto& words = *text->getTextItem();
    words.spec.shape = 1; // Arc: the bend handle comes first
    text->refreshTextItem();
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    panel().selectLayer (text, false);
    pumpFor (50);
    ASSERT_EQ (tool().getUnlockedSelection(), std::vector<SxFunItem*> { &words });
    ASSERT_FALSE (words.layout.handles.empty());
    const auto& bendHandle = words.layout.handles.front();
    ASSERT_EQ (bendHandle.kind, QuilTextArt::HandlePoint::bend);
    look ("artwork-move-text-selected.png");

    const auto specBefore = words.spec;
    const int undosBeforeBend = undoCount();
    const auto diamond = asPoint (tool().getTextHandlePosition (words, bendHandle));
    const auto bent = diamond + juce::Point<float> (0.0f, -40.0f);
    pressAndMove (diamond, { diamond + juce::Point<float> (0.0f, -20.0f), bent });
    EXPECT_EQ (tool().dragMode, HolidayArtworkMoveTool::DragMode::textHandle);
    EXPECT_TRUE (words.spec == specBefore) << "the text waits for the release";
    const auto label = QuilTextArt::getHandleLabel (tool().liveSpec, tool().handleKind);
    EXPECT_TRUE (label.endsWithChar ('%')) << label;
    look ("artwork-move-text-bending.png");
    release (bent);
    EXPECT_FALSE (words.spec == specBefore);
    EXPECT_EQ (undoCount(), undosBeforeBend + 1);
    const auto bentSpec = words.spec;
    look ("artwork-move-text-bent.png");

    // A double click on the text gives the keyboard to its words and moves nothing.
    const SxPlacement textPlace (words);
    const auto textCentre = onCanvas (words.center);
    clock += 1000;
    send (textCentre, {}, clock);
    send (textCentre, juce::ModifierKeys::leftButtonModifier, clock + 10);
    send (textCentre, {}, clock + 40);
    send (textCentre, juce::ModifierKeys::leftButtonModifier, clock + 80);
    send (textCentre, {}, clock + 110);
    juce::ModifierKeys::currentModifiers = {};
    pumpFor (50);
    EXPECT_EQ (words.center.x, textPlace.center.x);
    ASSERT_NE (text->textPanel, nullptr);
    EXPECT_TRUE (text->textPanel->words->hasKeyboardFocus (true));

    // Undo: the bend is gone (the stack is rebuilt; the text is found anew).
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    product().undo();
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }));
    pumpFor (50);
    HolidayTextItem* undone = nullptr;

    for (auto* layer : stack().layers)
        if (auto* t = dynamic_cast<HolidayTextLayer*> (layer))
            undone = t->getTextItem();

    ASSERT_NE (undone, nullptr);
    EXPECT_FALSE (undone->spec == bentSpec);
    EXPECT_EQ (undone->spec.bend, specBefore.bend);
    look ("artwork-move-undone.png");
}
