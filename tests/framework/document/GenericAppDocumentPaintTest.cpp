// What the canvas paints and in which order, the start picture, and where its mouse input goes.
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "tests/support/toolkit-gui/RecordingGraphicsContext.h"
#include "tools/SxTool.h"

namespace
{
    using Kind = RecordingGraphicsContext::Kind;

    /** How many drawing calls the context had logged when a hook ran. */
    size_t loggedSoFar (juce::Graphics& g)
    {
        // Any other graphics context gives a null cast and counts as 0, so the hooks also work in
        // a plain paint.
        auto* recording = dynamic_cast<RecordingGraphicsContext*> (&g.getInternalContext());
        return recording != nullptr ? recording->entries.size() : 0;
    }

    /** Logs its hooks as "name@entries" and its mouse calls with the document's held pointers. */
    struct RecordingTool : public SxTool
    {
        // The log is held by reference and shared with the other recorders of a test, which puts
        // all their lines in one order. It has to outlive the tool.
        explicit RecordingTool (juce::StringArray& l) : log (l) {}

        void paintUnderDocument (juce::Graphics& g) override
        {
            log.add ("under@" + juce::String ((int) loggedSoFar (g)));
            // Nothing in this class sets the tool's document, so what is noted here shows what the
            // canvas put there before the call.
            documentSeen = canvasOf (document);
        }

        void paintOverDocument (juce::Graphics& g, const SxRect& area) override
        {
            // A count equal to the final number of entries proves that the hook ran after the last
            // drawing call.
            log.add ("over@" + juce::String ((int) loggedSoFar (g)));
            lastArea = area;
        }

        void documentMouseDown (const juce::MouseEvent&) override   { mouse ("down"); }
        void documentMouseDrag (const juce::MouseEvent&) override   { mouse ("drag"); }
        void documentMouseUp (const juce::MouseEvent&) override     { mouse ("up"); }
        void documentMouseMove (const juce::MouseEvent&) override   { mouse ("move"); }
        void documentMouseEnter (const juce::MouseEvent&) override  { mouse ("enter"); }
        void documentMouseExit (const juce::MouseEvent&) override   { mouse ("exit"); }

        // Notes how many pointers the canvas holds at the moment of the call, which shows whether
        // the list is updated before or after the tool hears of the event. -1 stands for a tool
        // without a document.
        void mouse (const juce::String& what)
        {
            const int held = document != nullptr ? canvasOf (document)->getActiveMouseEvents().size() : -1;
            log.add (what + " " + juce::String (held));
        }

        // A separate step, so that a test can first paint with the tool inactive and then with the
        // same tool active.
        void makeActive()
        {
            active = true;
        }

        juce::StringArray& log;
        GenericAppDocument* documentSeen = nullptr;
        SxRect lastArea;
    };

    // Logs in the same form as the tool, so its place after the tool's overlay can be read from
    // the joined log.
    struct RecordingPaintCallback : public GenericAppDocumentPaintCallback
    {
        explicit RecordingPaintCallback (juce::StringArray& l) : log (l) {}

        void paintOverDocument (GenericAppDocument*, juce::Graphics& g) override
        {
            log.add ("callback@" + juce::String ((int) loggedSoFar (g)));
        }

        juce::StringArray& log;
    };

    struct HookLayer : public Layer
    {
        explicit HookLayer (juce::StringArray& l) : log (l) {}

        // Logs the last argument. Its right and bottom are the last pixels, so a canvas of 200 x
        // 150 reads 199x149.
        void reservedHook77 (juce::Graphics& g, AppDocumentView*, const SxRect&, const SxRect& view) override
        {
            log.add ("layer@" + juce::String ((int) loggedSoFar (g)) + " view " + juce::String ((int) view.right) + "x"
                     + juce::String ((int) view.bottom));
        }

        juce::StringArray& log;
    };

    /** 100 x 60 opaque blue with 10 x 10 transparent corners. */
    std::unique_ptr<SxImageRgbaBytes> makeCornerPicture()
    {
        auto picture = std::make_unique<SxImageRgbaBytes> (100, 60);
        // The colour is opaque, so where the picture isn't cut out nothing painted beneath it can
        // show.
        picture->fill (makeSxPixel (255, 30, 60, 200));

        for (auto corner : { juce::Point<int> (0, 0), { 90, 0 }, { 0, 50 }, { 90, 50 } })
        {
            // SxRect includes its right and bottom pixel, so adding 9 covers 10 pixels: the corner
            // at (90, 0) runs from x = 90 to 99.
            SxRect r { (float) corner.x, (float) corner.y, (float) corner.x + 9.0f, (float) corner.y + 9.0f };
            picture->fillRect (r, 0);
        }

        return picture;
    }

    /** A document of 200 x 150 showing the corner picture at zoom 1 from (50, 45). */
    struct PaintFixture : public GuiAppFixture
    {
        // Zoom isn't set here, although the expected picture bounds of 100 x 60 depend on it being
        // 1. The document keeps a raw pointer to the picture, which the fixture owns.
        void SetUp() override
        {
            GuiAppFixture::SetUp();
            picture = makeCornerPicture();
            document = std::make_unique<GenericAppDocument> (false);
            document->setSize (200, 150);
            document->setImage (picture.get());
            document->viewOffset = { 50.0f, 45.0f };
        }

        void TearDown() override
        {
            // The document goes before the application, whose settings and layers its painting
            // uses.
            document.reset();
            GuiAppFixture::TearDown();
        }

        // One run gives both the list of drawing calls and the finished image, so order and pixels
        // can be checked on the same paint.
        RecordingGraphicsContext::Recording paint()
        {
            return RecordingGraphicsContext::record (200, 150, [this] (juce::Graphics& g) { document->paint (g); });
        }

        std::unique_ptr<SxImageRgbaBytes> picture;
        std::unique_ptr<GenericAppDocument> document;
    };
}

//==============================================================================
TEST_F (PaintFixture, PaintsInTheEightStepsOrder)
{
    juce::StringArray log;
    RecordingTool tool (log);
    tool.makeActive();
    RecordingPaintCallback callback (log);
    document->currentTool = &tool;
    document->paintCallback = &callback;

    LayerManager layers;
    auto* selected = new HookLayer (log);
    auto* other = new HookLayer (log);
    layers.addLayer (selected);
    layers.addLayer (other);
    // Leaves this layer as the only selected one, which is the condition for a layer to draw. The
    // call with false near the end adds the second to the selection.
    layers.selectLayer (selected, true);
    appComponent().layerManager = &layers;

    const auto recording = paint();
    // Cleared straight after painting, since the manager is a local and a failing ASSERT below
    // would leave the test with the application still pointing at it.
    appComponent().layerManager = nullptr;

    // 8 shadow pieces, then grey, checkerboard and colour fills, then the picture.
    const auto& entries = recording.entries;
    // Eight shadow pieces, three kinds of fill and the picture make 12. The check is a lower bound
    // because the exact number of fills isn't fixed.
    ASSERT_GE (entries.size(), 12u);

    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (entries[i].kind, Kind::image) << "shadow piece " << i;

    EXPECT_EQ (entries[8].kind, Kind::fill);
    EXPECT_EQ (entries[8].colour, juce::Colour (120, 120, 120)) << "grey first";
    EXPECT_EQ (entries.back().kind, Kind::image) << "the picture last";
    EXPECT_EQ (entries.back().bounds, juce::Rectangle<float> (50.0f, 45.0f, 100.0f, 60.0f));

    // Taken from the finished recording. The under hook must have seen 0 entries, and the layer,
    // the tool's overlay and the callback all of them, in that order.
    const auto all = (int) entries.size();
    EXPECT_EQ (log.joinIntoString ("|"), "under@0|layer@" + juce::String (all) + " view 199x149|over@" + juce::String (all)
                                             + "|callback@" + juce::String (all));
    EXPECT_EQ (tool.documentSeen, document.get()) << "the document makes itself the tool's document";
    // The area is in canvas pixels with its last pixel included: 50 to 50 + 100 - 1 = 149 across,
    // and down to 45 + 60 - 1 = 104.
    EXPECT_EQ (tool.lastArea.left, 50.0f);
    EXPECT_EQ (tool.lastArea.right, 149.0f);
    EXPECT_EQ (tool.lastArea.bottom, 104.0f);

    // Two selected layers: no layer draws.
    layers.selectLayer (other, false);
    appComponent().layerManager = &layers;
    // Leaves out the lines of the first paint, which contain the layer's entry and would fail the
    // check below.
    log.clearQuick();
    paint();
    appComponent().layerManager = nullptr;
    EXPECT_FALSE (log.joinIntoString ("|").contains ("layer"));
}

TEST_F (PaintFixture, ToolHooksNeedAnActiveToolAndShownOverlays)
{
    juce::StringArray log;
    RecordingTool tool (log);
    document->currentTool = &tool;

    paint();
    // The document has a picture here, so the tool's inactive state is the only thing that can
    // keep the log empty.
    EXPECT_TRUE (log.isEmpty()) << "an inactive tool draws nothing";

    tool.makeActive();
    document->hideToolOverlays = true;
    paint();
    EXPECT_TRUE (log.isEmpty()) << "overlays hidden";

    document->hideToolOverlays = false;
    paint();
    // One line from the hook under the picture and one from the hook over it.
    EXPECT_EQ (log.size(), 2);
}

TEST_F (PaintFixture, CheckerboardAndBackgroundShowThroughTransparentParts)
{
    auto recording = paint();
    // A reference into the recording, so it shows the second paint once recording is assigned
    // again. The checks on the first image have to come before that.
    const auto& image = recording.image;

    // Two neighbouring checker cells behind the transparent top-left corner differ; the picture is opaque blue.
    const auto cellA = image.getPixelAt (52, 47), cellB = image.getPixelAt (52, 54);
    EXPECT_EQ (cellA.getAlpha(), 255);
    // Both samples lie in the cut-out corner, at picture pixels (2, 2) and (2, 9), so only the
    // checkerboard can make them differ.
    EXPECT_GT (std::abs ((int) cellA.getRed() - (int) cellB.getRed()), 30);
    EXPECT_EQ (cellA.getRed(), cellA.getBlue()) << "grey";
    EXPECT_EQ (image.getPixelAt (100, 75), juce::Colour (30, 60, 200));

    // The shadow lies outside the corners and fades out within the frame's 22 px.
    EXPECT_GT (image.getPixelAt (151, 106).getAlpha(), 30) << "just outside the bottom-right corner";
    EXPECT_GT (image.getPixelAt (48, 43).getAlpha(), 20) << "just outside the top-left corner";
    // The picture's last column is 149, so this is 31 px away. The sample above it is at y = 10,
    // 35 px over the top row at 45.
    EXPECT_EQ (image.getPixelAt (180, 75).getAlpha(), 0) << "far to the right";
    EXPECT_EQ (image.getPixelAt (100, 10).getAlpha(), 0) << "far above";

    // A background colour setting fills the transparent parts.
    auto& settings = *appComponent().settings;
    // The setting is read while painting: no call comes between these values and the next paint.
    settings.setValue ("backgroundColor.red", 255);
    settings.setValue ("backgroundColor.green", 256);       // wraps to 0
    settings.setValue ("backgroundColor.blue", 0);
    settings.setValue ("backgroundColor.alpha", 255);
    recording = paint();
    EXPECT_EQ (recording.image.getPixelAt (52, 47), juce::Colour (255, 0, 0));
    // Picture pixel (95, 55), inside the bottom-right cut-out, so the background must fill more
    // than the first corner.
    EXPECT_EQ (recording.image.getPixelAt (145, 100), juce::Colour (255, 0, 0));
    EXPECT_EQ (recording.image.getPixelAt (100, 75), juce::Colour (30, 60, 200));
}

TEST_F (PaintFixture, OverlaysAreDrawnOverThePicture)
{
    // The mask has the size of the picture and its own pixel grid. The filled part runs from 40 to
    // 59 across and 20 to 39 down, last pixels included.
    SxImageAlphaByte mask (100, 60);
    mask.fillRect ({ 40.0f, 20.0f, 59.0f, 39.0f }, 255);
    document->setMaskedOverlayImage (&mask);

    const auto image = paint().image;
    // Mask pixel (50, 30) is inside the filled part. The later sample at (20, 30) is outside and
    // must keep the picture's exact colour.
    const auto tinted = image.getPixelAt (50 + 50, 45 + 30);
    EXPECT_GT (tinted.getRed(), 60) << "red tint over blue";
    EXPECT_LT (tinted.getBlue(), 200);
    EXPECT_EQ (image.getPixelAt (50 + 20, 45 + 30), juce::Colour (30, 60, 200));

    // The mask is a local while the document belongs to the fixture, so the pointer is taken back
    // before the mask goes.
    document->setMaskedOverlayImage (nullptr);
}

TEST_F (PaintFixture, WithoutAPictureOnlyThePlaceholderShows)
{
    document->setImage (nullptr);
    juce::StringArray log;
    RecordingTool tool (log);
    tool.makeActive();
    document->currentTool = &tool;

    // Without a picture not even the shadow or the checkerboard is drawn, and the active tool
    // isn't called either.
    EXPECT_TRUE (paint().entries.empty());
    EXPECT_TRUE (log.isEmpty());

    // The application's own document is a standalone main document: it shows the start picture.
    auto& main = *appComponent().document;
    ASSERT_NE (main.placeholder, nullptr);
    EXPECT_EQ (main.placeholder->getWidth(), 273);
    EXPECT_EQ (main.placeholder->getHeight(), 273);
    // A side of 273 is odd, so the centre can fall half a pixel off. The tolerance of 1 allows for
    // it.
    EXPECT_NEAR (main.placeholder->getBounds().toFloat().getCentreX(), main.getWidth() / 2.0f, 1.0f);
    EXPECT_NEAR (main.placeholder->getBounds().toFloat().getCentreY(), main.getHeight() / 2.0f, 1.0f);
    // Both start as true, so the check passes only if the placeholder really reports false.
    bool takesClicks = true, childrenTakeClicks = true;
    main.placeholder->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks) << "clicks go to the canvas";
    const auto painted = paintToImage (main);
    EXPECT_GT (painted.getPixelAt (main.getWidth() / 2, main.getHeight() / 2).getAlpha(), 0);

    SxImageRgbaBytes picture (10, 10);
    // Setting a picture removes the placeholder as well as the pointer to it, which the count of
    // child components confirms.
    main.setImage (&picture);
    EXPECT_EQ (main.placeholder, nullptr);
    EXPECT_EQ (main.getNumChildComponents(), 0);
    // The picture is a local, and the application's document lives on after the test.
    main.setImage (nullptr);
}

TEST_F (PaintFixture, NoPlaceholderInAPhotosSession)
{
    // Set before the document is built, because the placeholder is decided by the time the
    // constructor returns.
    appComponent().hostKind = 8;
    {
        GenericAppDocument hosted (true);
        EXPECT_EQ (hosted.placeholder, nullptr);
        EXPECT_EQ (hosted.getNumChildComponents(), 0);
    }
    appComponent().hostKind = 0;
    // Puts the global back to the application's own document, whatever the short-lived one left in
    // it.
    gAppDocument = appComponent().document;
}

//==============================================================================
namespace
{
    /** Tells pointers apart by the event's orientation, so tests can hold several on a system with one
        mouse and no touch input.
    */
    struct MultiPointerDocument : public GenericAppDocument
    {
        MultiPointerDocument() : GenericAppDocument (false) {}
        // The canvas asks this function which pointer an event belongs to, so overriding it is
        // enough to simulate several.
        int getPointerIndex (const juce::MouseEvent& e) const override     { return (int) e.orientation; }
    };

    juce::MouseEvent makeEvent (juce::Component& target, float x, float y, int pointer)
    {
        const juce::Point<float> position (x, y);
        // The pointer number goes into the orientation argument, which follows position, modifiers
        // and pressure. getPointerIndex above reads it from there.
        return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, (float) pointer, 0.0f,
                 0.0f, 0.0f, &target, &target, juce::Time(), position, juce::Time(), 1, false };
    }

    // Writes each held event as "pointer:x, y" in list order, so a failing comparison shows the
    // whole list.
    juce::String heldPositions (const GenericAppDocument& document)
    {
        juce::StringArray held;

        for (const auto& e : document.getActiveMouseEvents())
            held.add (juce::String ((int) e.orientation) + ":" + e.position.toString());

        return held.joinIntoString (" ");
    }
}

TEST (GenericAppDocumentMouse, HeldPointersFollowDownDragAndUp)
{
    MultiPointerDocument document;

    document.mouseDown (makeEvent (document, 1, 1, 0));
    document.mouseDown (makeEvent (document, 2, 2, 1));
    // A second down from pointer 0 without an up in between. It adds an entry and doesn't replace
    // the first, which the drag and up steps below rely on.
    document.mouseDown (makeEvent (document, 3, 3, 0));
    EXPECT_EQ (heldPositions (document), "0:1, 1 1:2, 2 0:3, 3") << "down appends";

    document.mouseDrag (makeEvent (document, 9, 9, 0));
    EXPECT_EQ (heldPositions (document), "0:9, 9 1:2, 2 0:3, 3") << "drag replaces the first of its source";

    document.mouseDrag (makeEvent (document, 5, 5, 7));
    EXPECT_EQ (heldPositions (document), "0:9, 9 1:2, 2 0:3, 3") << "a source that holds nothing changes nothing";

    // Pointer 0 holds two entries at this point, and both have to go while that of pointer 1
    // stays.
    document.mouseUp (makeEvent (document, 9, 9, 0));
    EXPECT_EQ (heldPositions (document), "1:2, 2") << "up removes every entry of its source";

    // Pointer 5 was never down. With a single entry left, the up clears the list anyway, so no
    // pointer can stay held.
    document.mouseUp (makeEvent (document, 4, 4, 5));
    EXPECT_EQ (heldPositions (document), "") << "with one held, up empties the list whatever the source";
}

TEST (GenericAppDocumentMouse, ToolSeesInputOnlyWhenActiveWithAPicture)
{
    juce::StringArray log;
    RecordingTool tool (log);
    MultiPointerDocument document;
    document.currentTool = &tool;

    tool.makeActive();
    document.mouseDown (makeEvent (document, 1, 1, 0));
    // The held list is kept even without a picture, so this up is needed: the events below count
    // from an empty list.
    document.mouseUp (makeEvent (document, 1, 1, 0));
    EXPECT_TRUE (log.isEmpty()) << "no picture";

    SxImageRgbaBytes picture (4, 4);
    document.setImage (&picture);
    document.mouseEnter (makeEvent (document, 1, 1, 0));
    document.mouseMove (makeEvent (document, 1, 1, 0));
    document.mouseDown (makeEvent (document, 1, 1, 0));
    document.mouseDown (makeEvent (document, 2, 2, 1));
    document.mouseDrag (makeEvent (document, 3, 3, 1));
    document.mouseUp (makeEvent (document, 3, 3, 1));
    document.mouseExit (makeEvent (document, 3, 3, 0));
    // The two downs raise the count to 1 and 2, and the drag leaves it. The up of pointer 1 is
    // removed before the tool is told, hence 1, and pointer 0 is still held at the exit.
    EXPECT_EQ (log.joinIntoString ("|"), "enter 0|move 0|down 1|down 2|drag 2|up 1|exit 1")
        << "the held list is up to date before each call";
    EXPECT_EQ (tool.document, &document);

    SxTool inactive;
    document.currentTool = &inactive;
    log.clearQuick();
    document.mouseDown (makeEvent (document, 1, 1, 0));
    EXPECT_TRUE (log.isEmpty());
}

TEST (GenericAppDocumentMouse, InterceptTakesEverythingAndLeavesTheListAlone)
{
    // Each call leaves one word, so the joined list shows that all six kinds of event arrive, once
    // each and in order.
    struct Intercept : public GenericAppDocumentMouseInterceptCallback
    {
        void documentMouseUp (const juce::MouseEvent&) override      { calls.add ("up"); }
        void documentMouseMove (const juce::MouseEvent&) override    { calls.add ("move"); }
        void documentMouseDown (const juce::MouseEvent&) override    { calls.add ("down"); }
        void documentMouseDrag (const juce::MouseEvent&) override    { calls.add ("drag"); }
        void documentMouseEnter (const juce::MouseEvent&) override   { calls.add ("enter"); }
        void documentMouseExit (const juce::MouseEvent&) override    { calls.add ("exit"); }
        juce::StringArray calls;
    } intercept;

    juce::StringArray log;
    RecordingTool tool (log);
    tool.makeActive();
    MultiPointerDocument document;
    SxImageRgbaBytes picture (4, 4);
    document.setImage (&picture);
    document.currentTool = &tool;
    // Puts one entry for pointer 0 in the held list before the intercept is set, so that there is
    // something it could change.
    document.mouseDown (makeEvent (document, 1, 1, 0));
    log.clearQuick();

    document.mouseInterceptCallback = &intercept;
    document.mouseEnter (makeEvent (document, 1, 1, 0));
    document.mouseMove (makeEvent (document, 1, 1, 0));
    // Normally this down would add an entry, the drag would move that of pointer 0 and the up
    // would remove it. The list still reading "0:1, 1" shows that none of this happened.
    document.mouseDown (makeEvent (document, 2, 2, 1));
    document.mouseDrag (makeEvent (document, 3, 3, 0));
    document.mouseUp (makeEvent (document, 3, 3, 0));
    document.mouseExit (makeEvent (document, 3, 3, 0));

    EXPECT_EQ (intercept.calls.joinIntoString ("|"), "enter|move|down|drag|up|exit");
    EXPECT_TRUE (log.isEmpty()) << "the tool sees nothing";
    EXPECT_EQ (heldPositions (document), "0:1, 1") << "the held list is untouched";
}

//==============================================================================
TEST_F (PaintFixture, WindowShowsTheStartPictureThenAPhotoAtFitZoom)
{
    auto& main = *appComponent().document;
    canvaslooks::keepForLooking (paintToImage (appComponent()), "canvas_start_picture_window.png");

    const auto photo = canvaslooks::makeRoundCornerPhoto();
    main.setImage (photo.get());
    main.zoomToFit (false);
    // The whole application is painted and not just the canvas, so canvas positions need the
    // offset of main added to find them in this image.
    const auto snapshot = paintToImage (appComponent());
    canvaslooks::keepForLooking (snapshot, "canvas_photo_fit_window.png");

    // The photo is centred in the canvas at 95 % of its width or height.
    const auto area = main.getImageDisplayArea();
    // Only the side that fills the canvas more reaches 95 %, so the larger ratio is tested. Adding
    // 1 turns the inclusive edges into a width: 50 to 149 is 100 pixels.
    EXPECT_NEAR ((area.left + area.right) / 2.0f, main.getWidth() / 2.0f, 1.0f);
    EXPECT_NEAR (juce::jmax ((area.right - area.left + 1.0f) / (float) main.getWidth(),
                             (area.bottom - area.top + 1.0f) / (float) main.getHeight()), 0.95f, 0.01f);

    // A transparent corner shows the checkerboard, not the photo's colours.
    const auto corner = snapshot.getPixelAt (main.getX() + (int) area.left + 4, main.getY() + (int) area.top + 4);
    // Equal red and blue stand for the grey of the checkerboard.
    EXPECT_EQ (corner.getRed(), corner.getBlue());
    // The photo is freed at the end of this test, so the application's document has to let go of
    // it first.
    main.setImage (nullptr);
}
