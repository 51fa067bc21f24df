/*
 * Runs renderFullSize on a small real layer stack and checks the picture it returns and the state
 * it leaves behind. The stack is a base layer with a probe layer above it that inverts red, so the
 * expected pixels can be worked out from the picture below. The call delivers messages while a
 * worker renders, so tests look inside it through callAsync or the probe's hook, which runs in the
 * middle of a layer render. The probe's log of passes, threads and widths is written from both
 * threads and read through entries(). After a render, expectBackOnTheWorkingPreview checks that
 * the canvas, base layer and flags have returned to the working size.
 */
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/RenderHiResActivityThread.h"
#include "framework/render/RenderThread.h"
#include "framework/render/StaticImageLayer.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "toolkit/dialogs/SxActivityContainer.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace
{
    // Long enough never to run out on a loaded machine; a failing test ends by it instead of hanging.
    constexpr int patienceMs = 10000;

    // What a render of the probe layer is told and what it may do.
    enum class Pass { preview, fullSize };

    // A layer that inverts the red byte of the picture below, and notes every render: which pass, on which
    // thread, and how many threads were inside it at once. A test hook runs inside the render.
    struct FullSizeProbeLayer : public Layer
    {
        // The copy is a fresh probe: the hook, the flag and the log are not carried over.
        Layer* clone() override                 { return new FullSizeProbeLayer(); }

        // Can make one preview render fail on a worker. The failure returns before Layer's own
        // code runs, so render() is not reached and the log gets no entry for it.
        SxImageRgbaBytes* getRenderedImage (LayerRenderRequest& request) override
        {
            if (failPreviewOnWorker && ! request.fullSize
                 && ! juce::MessageManager::getInstance()->isThisTheMessageThread())
            {
                // Cleared before giving up, so that the failure happens once; a test also reads
                // the flag to learn that this point was reached.
                failPreviewOnWorker = false;

                // How a preview render fails: its thread was asked to stop, and the layer gives up.
                if (auto* thread = juce::Thread::getCurrentThread())
                    thread->signalThreadShouldExit();

                return nullptr;
            }

            return Layer::getRenderedImage (request);
        }

        // Runs on whichever thread renders the stack. The count is raised on entry and lowered at
        // the end, so a hook that blocks in between leaves time for a second thread to be noticed.
        void render (LayerRenderRequest& request) override
        {
            const int inside = ++threadsInside;
            int seen = mostThreadsInside.load();

            // Raises the recorded maximum without a lock. When the exchange fails, seen is
            // reloaded with the current value, so the loop ends once the maximum is at least
            // inside. With inside 2 and seen 1 it stores 2.
            while (inside > seen && ! mostThreadsInside.compare_exchange_weak (seen, inside)) {}

            const auto pass = request.fullSize ? Pass::fullSize : Pass::preview;
            const bool onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();

            {
                // The lock covers the log entry alone. The hook below may wait for the message
                // thread, which could itself be calling entries().
                const std::lock_guard<std::mutex> lock (logLock);
                log.push_back ({ pass, onMessageThread, request.currentImage->width });
            }

            if (hook)
                hook (pass);

            Layer::render (request);

            auto& below = *request.currentImage;
            // Copies four bytes for each pixel of the picture below, so outputImage must have that
            // picture's size by now.
            std::memcpy (outputImage->pixels, below.pixels, (size_t) below.width * (size_t) below.height * 4);

            // Byte 1 of a pixel is red, byte 0 alpha. A red of 10 becomes 245, and the other three
            // bytes stay as copied.
            for (int i = 0; i < below.width * below.height; ++i)
                outputImage->pixels[i * 4 + 1] = (std::uint8_t) (255 - outputImage->pixels[i * 4 + 1]);

            --threadsInside;
        }

        struct Entry { Pass pass; bool onMessageThread; int width; };

        // Returns a copy made under the lock, so the caller can walk through it while a worker
        // adds entries.
        std::vector<Entry> entries()
        {
            const std::lock_guard<std::mutex> lock (logLock);
            return log;
        }

        // Set it before a render starts, as the worker reads it without a lock. The tests' hooks
        // capture local variables by reference, so they must not run after the test body has
        // returned.
        std::function<void (Pass)> hook;
        // Atomic because a test sets it on the message thread and the worker clears it.
        std::atomic<bool> failPreviewOnWorker { false };
        std::atomic<int> threadsInside { 0 };
        std::atomic<int> mostThreadsInside { 0 };

        std::mutex logLock;
        std::vector<Entry> log;
    };

    // Pixel (x, y) gets bytes alpha 255, red x, green y, blue 7.
    SxImageRgbaBytes* makeGradient (int width, int height)
    {
        // The caller receives the picture's first reference and has to release it.
        auto* picture = new SxImageRgbaBytes (width, height);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Rows follow each other without padding. In a picture 60 wide, pixel (3, 2)
                // starts at byte (2 * 60 + 3) * 4 = 492.
                auto* p = picture->pixels + ((size_t) y * (size_t) width + (size_t) x) * 4;
                p[0] = 255;
                // The cast would wrap from 256 on. The test pictures are at most 120 by 80, so
                // each pixel has its own colour and a shifted or scaled picture is noticed.
                p[1] = (std::uint8_t) x;
                p[2] = (std::uint8_t) y;
                p[3] = 7;
            }

        return picture;
    }

    // The probe's effect on a picture, rendered by hand.
    bool showsProbeOver (const SxImageRgbaBytes& rendered, const SxImageRgbaBytes& below)
    {
        // The sizes are compared first because the loop uses the dimensions of below to index both
        // pictures.
        if (rendered.width != below.width || rendered.height != below.height)
            return false;

        for (int i = 0; i < below.width * below.height; ++i)
        {
            const auto* r = rendered.pixels + i * 4;
            const auto* b = below.pixels + i * 4;

            if (r[0] != b[0] || r[1] != (std::uint8_t) (255 - b[1]) || r[2] != b[2] || r[3] != b[3])
                return false;
        }

        return true;
    }

    // The size test comes first and cuts the expression short, so memcmp never runs past the
    // smaller picture.
    bool sameFullSizePixels (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height
            && std::memcmp (a.pixels, b.pixels, (size_t) a.width * (size_t) a.height * 4) == 0;
    }

    // Looks at direct children only and skips hidden cards, so null means that no card is on view,
    // not that none exists.
    SxActivityContainer* findCard (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
            if (auto* card = dynamic_cast<SxActivityContainer*> (child))
                if (card->isVisible())
                    return card;

        return nullptr;
    }
}

// Holds an application component with a 120 by 80 original, a 60 by 40 working picture and a stack
// of two layers. The sizes differ so that the width in a log entry tells which picture a pass
// worked on.
class RenderFullSizeTest : public GuiAppFixture
{
protected:
    void SetUp() override
    {
        GuiAppFixture::SetUp();

        auto& app = appComponent();
        original = makeGradient (120, 80);
        working = makeGradient (60, 40);
        app.originalImage = original;
        app.workingImage = working;

        base = new StaticImageLayer();
        base->image = working;
        probe = new FullSizeProbeLayer();
        // The order matters: the probe inverts what lies below it, and one test removes the base
        // by its index, 0.
        app.layerManager->addLayer (base);
        app.layerManager->addLayer (probe);

        // The canvas starts on the working-size composite, as after any preview render.
        app.composeFinalImage();
        ASSERT_NE (app.renderedImage, nullptr);
        ASSERT_EQ (app.document->documentImage, app.renderedImage);
        // The composite just made has left an entry, and tests look at the first entry. No worker
        // runs yet, so the log is cleared without its lock.
        probe->log.clear();
    }

    // The order is the rule here. A running preview render is stopped first, since it reads the
    // layers and pictures; then the canvas, the layers and the component's fields let go of the
    // pictures, and only after that are the fixture's own references released.
    void TearDown() override
    {
        auto& app = appComponent();
        app.waitForPreviewRender (true);
        app.document->setImage (nullptr);
        app.layerManager->removeAllLayers (true, true);
        app.renderedImage = nullptr;
        app.originalImage = nullptr;
        app.workingImage = nullptr;
        app.fullSizeImage = nullptr;
        original->release();
        working->release();
        GuiAppFixture::TearDown();
    }

    // The state every full-size render must leave behind: the canvas on the working-size preview.
    void expectBackOnTheWorkingPreview()
    {
        auto& app = appComponent();
        EXPECT_FALSE (app.isRendering());
        EXPECT_FALSE (app.document->hideToolOverlays);
        EXPECT_FALSE (app.layerManager->fullSize);
        EXPECT_EQ (base->image, working);
        // Guards the dereference further down. A failed ASSERT leaves this helper but not the test
        // that called it.
        ASSERT_NE (app.renderedImage, nullptr);
        EXPECT_EQ (app.document->documentImage, app.renderedImage);
        EXPECT_EQ (app.document->alternateImage, nullptr);
        EXPECT_TRUE (showsProbeOver (*app.renderedImage, *working));
        EXPECT_EQ (findCard (*app.document), nullptr);
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    }

    // The fixture keeps the references that makeGradient returned for these two pictures; TearDown
    // gives them back.
    SxImageRgbaBytes* original = nullptr;
    SxImageRgbaBytes* working = nullptr;
    StaticImageLayer* base = nullptr;
    FullSizeProbeLayer* probe = nullptr;
};

TEST_F (RenderFullSizeTest, TwiceInARowGivesTwoNewPicturesAtTheOriginalSizeOwnedByTheCaller)
{
    auto& app = appComponent();

    auto first = app.renderFullSize();
    ASSERT_NE (first, nullptr);
    expectBackOnTheWorkingPreview();

    auto second = app.renderFullSize();
    ASSERT_NE (second, nullptr);
    expectBackOnTheWorkingPreview();

    // The first result is still held, so a different address proves a second picture and not
    // memory used again.
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (app.fullSizeImage, nullptr) << "the caller holds the one reference, not the field";

    for (auto* result : { first.get(), second.get() })
    {
        EXPECT_NE (result, original);
        EXPECT_NE (result, app.renderedImage);
        EXPECT_EQ (result->getReferenceCount(), 1) << "nothing else holds the result";
        EXPECT_TRUE (showsProbeOver (*result, *original));
    }

    // The full size rendered off the message thread, the preview again at working size after it.
    bool fullSizeOnWorker = false;

    // Each entry must have the width that belongs to its pass: 120 for full size, 60 for preview.
    // One full-size entry from a worker is enough to set the flag.
    for (const auto& e : probe->entries())
    {
        if (e.pass == Pass::fullSize)
        {
            EXPECT_EQ (e.width, original->width);
            fullSizeOnWorker = fullSizeOnWorker || ! e.onMessageThread;
        }
        else
        {
            EXPECT_EQ (e.width, working->width);
        }
    }

    EXPECT_TRUE (fullSizeOnWorker);

    // The same work without the window gives the same picture.
    FullSizeRenderWork work;
    // The work object needs the stack and both pictures, since it renders the original size and
    // then the preview again. runHere does this on the calling thread.
    work.layerManager = app.layerManager;
    work.originalImage = original;
    work.workingImage = working;
    ASSERT_TRUE (work.runHere());
    ASSERT_NE (work.result, nullptr);
    EXPECT_TRUE (sameFullSizePixels (*work.result, *second));
    EXPECT_FALSE (work.previewFailed);
    EXPECT_EQ (base->image, working);

    // work.result is a plain pointer, so its reference is given back by hand, unlike the results
    // of renderFullSize.
    work.result->release();
    first.reset();
    second.reset();
}

TEST_F (RenderFullSizeTest, SavingShowsFromTheFirstFrameWithToolOverlaysHidden)
{
    auto& app = appComponent();
    auto* previewBefore = app.renderedImage;
    // A separate copy of the pixels, because the render makes the preview again and the old
    // picture cannot serve as the reference. The deleter calls release, as the picture is
    // reference counted.
    std::unique_ptr<SxImageRgbaBytes, void (*) (SxImageRgbaBytes*)> shownBefore (
        SxImageRgbaBytes::clone (*previewBefore), [] (SxImageRgbaBytes* p) { p->release(); });

    // The defaults are the failing answers, so if the callback below never ran, each of the five
    // checks would fail.
    struct During
    {
        juce::String title;
        bool hideToolOverlays = false, rendering = false, controlsEnabled = true, showsOldPreview = false;
    } during;

    // The first message the window's modal loop delivers.
    juce::MessageManager::callAsync ([&]
    {
        auto* card = findCard (*app.document);
        during.title = card != nullptr ? card->getTitleLabel().getText() : juce::String ("(no card)");
        during.hideToolOverlays = app.document->hideToolOverlays;
        during.rendering = app.isRendering();
        during.controlsEnabled = app.controlsEnabled;
        // The canvas must show the old preview through alternateImage, so both its presence and
        // its pixels are compared with the copy taken before the render.
        during.showsOldPreview = app.document->alternateImage != nullptr
                                  && sameFullSizePixels (*app.document->alternateImage, *shownBefore);
    });

    auto result = app.renderFullSize();
    ASSERT_NE (result, nullptr);

    EXPECT_EQ (during.title, "Saving...");
    EXPECT_TRUE (during.hideToolOverlays);
    EXPECT_TRUE (during.rendering);
    EXPECT_FALSE (during.controlsEnabled);
    EXPECT_TRUE (during.showsOldPreview) << "the canvas keeps the last preview from its own copy";
    expectBackOnTheWorkingPreview();

    result.reset();
}

// The full-size pass succeeds, then the worker's preview pass is made to fail. The picture must
// still be returned, and the missing preview is composed on the message thread.
TEST_F (RenderFullSizeTest, FailedPreviewReRenderIsComposedOnTheMessageThread)
{
    auto& app = appComponent();
    probe->failPreviewOnWorker = true;

    auto result = app.renderFullSize();
    ASSERT_NE (result, nullptr) << "the full-size picture itself was rendered";
    EXPECT_TRUE (showsProbeOver (*result, *original));
    EXPECT_FALSE (probe->failPreviewOnWorker.load()) << "the preview re-render was reached and failed";

    const auto entries = probe->entries();
    ASSERT_FALSE (entries.empty());
    // The failed attempt left no entry, so the last one belongs to the composite that replaced it.
    EXPECT_EQ (entries.back().pass, Pass::preview);
    EXPECT_TRUE (entries.back().onMessageThread) << "composed again on the message thread";
    EXPECT_EQ (entries.back().width, working->width);
    expectBackOnTheWorkingPreview();

    result.reset();
}

TEST_F (RenderFullSizeTest, RoadsIntoTheStackDuringTheRenderWaitAndNeverMakeASecondThread)
{
    auto& app = appComponent();

    // While the full-size pass holds, the message thread tries every road into the stack it has.
    bool nestedRefused = false;
    // order is touched on the message thread alone; the worker only waits for the event.
    std::vector<int> order;
    // Starts as true, the failing value, so the check also fails if the message below never runs.
    bool deferredRanDuring = true;
    bool deferredSawTheRenderEnded = false;
    juce::WaitableEvent triedEverything { true };    // manual reset: read more than once

    probe->hook = [&] (Pass pass)
    {
        // wait (0) only asks whether the event is set. Once the attempts have been made, later
        // full-size renders pass straight through.
        if (pass != Pass::fullSize || triedEverything.wait (0))
            return;

        // Posted from the worker and run on the message thread by the loop inside renderFullSize,
        // while the worker still waits in the probe's render.
        juce::MessageManager::callAsync ([&]
        {
            // The inner call must return null at once; waiting for the outer render would block
            // the thread that the worker depends on.
            nestedRefused = app.renderFullSize() == nullptr;
            app.renderRegionNow (nullptr, false);

            // i is captured by value, because the jobs run long after the loop has ended; with a
            // reference they could not record 0, 1, 2.
            for (int i = 0; i < 3; ++i)
                app.callAfterFullSizeRender ([&, i]
                {
                    order.push_back (i);
                    // Each job overwrites this flag, so the value checked at the end is the last
                    // job's.
                    deferredSawTheRenderEnded = ! app.isRendering() && findCard (*app.document) == nullptr;
                    app.renderRegionNow (nullptr, false);
                });

            deferredRanDuring = ! order.empty();
            triedEverything.signal();
        });

        // Keeps the worker inside the layer until the attempts are over. If the message never
        // arrives, the wait fails after patienceMs and the render goes on.
        EXPECT_TRUE (triedEverything.wait (patienceMs));
    };

    auto result = app.renderFullSize();
    ASSERT_NE (result, nullptr);

    EXPECT_TRUE (nestedRefused) << "a second full-size render is refused while one runs";
    EXPECT_FALSE (deferredRanDuring);
    EXPECT_EQ (order, (std::vector<int> { 0, 1, 2 })) << "the put-off jobs ran in order once it ended";
    EXPECT_TRUE (deferredSawTheRenderEnded);
    // The worker stood inside the probe during the attempts, so any of them entering the stack
    // would have raised this to 2.
    EXPECT_EQ (probe->mostThreadsInside.load(), 1);
    expectBackOnTheWorkingPreview();

    // Outside a full-size render a job runs at once.
    bool ranNow = false;
    app.callAfterFullSizeRender ([&] { ranNow = true; });
    EXPECT_TRUE (ranNow);

    result.reset();
}

TEST_F (RenderFullSizeTest, StartedDuringAPreviewRenderPassesTheGateFirst)
{
    auto& app = appComponent();

    // The preview render holds until it is asked to stop, as a long render would be.
    juce::WaitableEvent previewEntered { true };     // manual reset: read more than once
    probe->hook = [&] (Pass pass)
    {
        // Only the first worker preview: the full-size render's own preview pass must run through.
        if (pass != Pass::preview || juce::MessageManager::getInstance()->isThisTheMessageThread()
             || previewEntered.wait (0))
            return;

        previewEntered.signal();

        // Nothing but a stop request ends this loop, so the preview render can end only when
        // renderFullSize asks it to.
        while (! juce::Thread::currentThreadShouldExit())
            juce::Thread::sleep (1);
    };

    // The probe already has output from SetUp's composite; invalidating it makes the preview
    // render the layer again, so that the hook is reached.
    probe->invalidate (true);
    app.startRender (true, nullptr);
    ASSERT_NE (gRenderThread, nullptr);
    // Makes sure the worker is inside the probe before the full-size render starts; otherwise
    // there might be nothing to stop.
    ASSERT_TRUE (previewEntered.wait (patienceMs));

    auto result = app.renderFullSize();
    ASSERT_NE (result, nullptr);
    EXPECT_EQ (gRenderThread, nullptr);
    EXPECT_EQ (app.activityOverlay, nullptr);
    EXPECT_EQ (probe->mostThreadsInside.load(), 1);

    // The preview render had ended before the first full-size pass began.
    const auto entries = probe->entries();
    ASSERT_GE (entries.size(), 2u);
    // The probe logs an entry before it calls the hook, so the held preview is in the log although
    // it was stopped.
    EXPECT_EQ (entries.front().pass, Pass::preview);
    EXPECT_FALSE (entries.front().onMessageThread);

    expectBackOnTheWorkingPreview();
    result.reset();

    // Its completion message arrives later and changes nothing.
    pumpFor (50);
    EXPECT_FALSE (app.isRendering());
    EXPECT_EQ (gRenderThread, nullptr);
}

// Takes away one requirement at a time and expects a refusal before anything is shown or rendered.
TEST_F (RenderFullSizeTest, NothingToRenderGivesNullAndLeavesEverythingAsItWas)
{
    auto& app = appComponent();

    struct Case { const char* name; bool noOriginal, noWorking, noBaseLayer; };

    const Case cases[] = {
        { "no original picture", true,  false, false },
        { "no working picture",  false, true,  false },
        { "no base layer",       false, false, true },
    };

    for (const auto& c : cases)
    {
        // Both fields are set anew for each case, which also puts back what the case before had
        // taken away.
        app.originalImage = c.noOriginal ? nullptr : original;
        app.workingImage = c.noWorking ? nullptr : working;

        Layer* removedBase = nullptr;

        if (c.noBaseLayer)
        {
            // The pointer is kept so that the same layer can go back to index 0, below the probe,
            // once the case is done.
            removedBase = base;
            app.layerManager->layers.remove (0);
        }

        // An unchanged number of entries shows that the refusal came before any layer was
        // rendered.
        const auto rendersBefore = probe->entries().size();
        EXPECT_EQ (app.renderFullSize(), nullptr) << c.name;
        EXPECT_FALSE (app.isRendering()) << c.name;
        EXPECT_FALSE (app.document->hideToolOverlays) << c.name;
        EXPECT_EQ (findCard (*app.document), nullptr) << c.name;
        EXPECT_EQ (probe->entries().size(), rendersBefore) << c.name;

        if (removedBase != nullptr)
            app.layerManager->layers.insert (0, removedBase);
    }

    app.originalImage = original;
    app.workingImage = working;
}
