// A layer-stack owner for render pipeline tests: an application component with a working picture, a base
// layer and colour layers that can hold a render on its worker thread, a canvas that records what it was
// asked to show, and a logger that keeps the log lines. Message thread (tests), except where said.
#pragma once

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/RenderThread.h"
#include "framework/render/StaticImageLayer.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TempDataFolder.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace renderprobe
{
    constexpr SxPixel photoColour = makeSxPixel (255, 40, 90, 200);

    /** Paints its colour over the stack below inside the request's region. While hold is set, a render on a
        thread other than the message thread waits for the next releaseHold (or a stop request, which it
        answers with null, as a real layer does). Counts the renders on either thread.
    */
    struct ColourLayer : public Layer
    {
        explicit ColourLayer (SxPixel colourToUse) : colour (colourToUse) {}

        SxImageRgbaBytes* getRenderedImage (LayerRenderRequest& request) override
        {
            if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            {
                seenRegion = request.region;

                if (hold.load())
                {
                    const int ticket = releases.load();
                    entered.signal();

                    while (releases.load() == ticket)
                    {
                        if (juce::Thread::currentThreadShouldExit())
                            return nullptr;

                        released.wait (5);
                    }
                }

                ++workerRenders;
            }
            else
            {
                ++messageThreadRenders;
            }

            return Layer::getRenderedImage (request);
        }

        void render (LayerRenderRequest& request) override
        {
            Layer::render (request);
            outputImage->copyPixelsFrom (*request.currentImage);
            auto region = request.region;
            outputImage->fillRect (region, colour);
        }

        /** Lets the held render go on; later renders are held again while hold stays set. */
        void releaseHold()
        {
            ++releases;
            released.signal();
        }

        const SxPixel colour;
        std::atomic<bool> hold { false };
        std::atomic<int> releases { 0 };
        juce::WaitableEvent entered, released;
        std::atomic<int> workerRenders { 0 }, messageThreadRenders { 0 };
        SxRect seenRegion;
    };

    /** Records the regions and pictures it is given before doing its own work. */
    struct RecordingDocument : public GenericAppDocument
    {
        RecordingDocument() : GenericAppDocument (false) {}

        void setImage (SxImageRgbaBytes* image) override
        {
            shownImages.push_back (image);
            GenericAppDocument::setImage (image);
        }

        void updateImageRegion (SxRect region) override
        {
            updatedRegions.push_back (region);
            GenericAppDocument::updateImageRegion (region);
        }

        std::vector<SxImageRgbaBytes*> shownImages;
        std::vector<SxRect> updatedRegions;
    };

    /** Keeps every log line, with the wall-clock time it arrived. */
    struct CapturingLogger : public juce::Logger
    {
        CapturingLogger()           { juce::Logger::setCurrentLogger (this); }
        ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

        void logMessage (const juce::String& message) override
        {
            std::lock_guard<std::mutex> lock (mutex);
            lines.add (message);
            arrivals.add (juce::Time::currentTimeMillis());
        }

        juce::StringArray getLines()
        {
            std::lock_guard<std::mutex> lock (mutex);
            return lines;
        }

        std::mutex mutex;
        juce::StringArray lines;
        juce::Array<juce::int64> arrivals;
    };

    /** The component: records its completion steps, can script takeShowLoadingOverlay's answers and counts
        the timers that fired.
    */
    struct Probe : public GenericAppComponent
    {
        bool takeShowLoadingOverlay() override
        {
            ++overlayQuestions;

            if (! scriptedOverlayAnswers.empty())
            {
                const bool answer = scriptedOverlayAnswers.front();
                scriptedOverlayAnswers.pop_front();
                return answer;
            }

            return GenericAppComponent::takeShowLoadingOverlay();
        }

        void composeFinalImage() override
        {
            trace.add ("composite " + state());
            ++composites;
            GenericAppComponent::composeFinalImage();
        }

        void hideModalOverlay (juce::Component* component) override
        {
            trace.add ("hide " + state());
            GenericAppComponent::hideModalOverlay (component);
        }

        void renderComplete() override
        {
            trace.add ("complete " + state());
            GenericAppComponent::renderComplete();
        }

        void timerCallback (int timerID) override
        {
            fired.add (timerID);
            GenericAppComponent::timerCallback (timerID);
        }

        bool hasToolPanel() override                    { return toolPanel; }
        bool hasManualRenderMode() override             { return manualRenderMode; }

        /** flag, overlay, thread: each 1 or 0. */
        juce::String state() const
        {
            return juce::String (renderBusy ? "flag" : "-") + (activityOverlay != nullptr ? " overlay" : " -")
                 + (gRenderThread != nullptr ? " thread" : " -");
        }

        std::deque<bool> scriptedOverlayAnswers;
        int overlayQuestions = 0;
        int composites = 0;
        juce::StringArray trace;
        juce::Array<int> fired;
        bool toolPanel = false, manualRenderMode = false;
    };

    /** The probe set up with a recording canvas, an original and a working picture (photoColour) at the
        given size, and a stack of the base layer and one colour layer.
    */
    struct Stage
    {
        explicit Stage (int width = 64, int height = 48)
        {
            document = new RecordingDocument();
            app.document = document;
            app.addAndMakeVisible (document);
            app.setupAndDetectHost();
            app.setSize (1024, 660);
            document->setBounds (30, 34, 700, 500);

            undoButton = std::make_unique<juce::TextButton> ("undoButton");
            app.addAndMakeVisible (*undoButton);

            original = std::make_unique<SxImageRgbaBytes> (width * 2, height * 2);
            working = std::make_unique<SxImageRgbaBytes> (width, height);
            working->fill (photoColour);
            app.originalImage = original.get();
            app.workingImage = working.get();

            base = new StaticImageLayer();
            base->image = working.get();
            app.layerManager->addLayer (base);

            layer = new ColourLayer (makeSxPixel (255, 250, 20, 10));
            app.layerManager->addLayer (layer);
        }

        ~Stage()
        {
            if (finishOnExit)
            {
                layer->hold = false;
                layer->releaseHold();
                finishRenders();
            }

            app.workingImage = nullptr;
            app.originalImage = nullptr;
        }

        /** Pumps messages until no preview render runs. */
        bool finishRenders (int timeoutMs = 5000)
        {
            return pumpMessagesUntil ([] { return gRenderThread == nullptr; }, timeoutMs);
        }

        /** Starts a render that the colour layer holds on the worker until releaseHold, and waits until the
            worker is inside the layer (a release must not come before it).
        */
        void startHeldRender (bool showBusyOverlay = true, const SxRect* region = nullptr)
        {
            layer->hold = true;
            layer->invalidate (true);
            app.startRender (showBusyOverlay, region);
            workerArrived = gRenderThread != nullptr && layer->entered.wait (5000);
        }

        /** The held render's worker reached the colour layer. */
        bool waitForWorker() const      { return workerArrived; }

        // The pictures outlive the component, whose destructor may still stop a render that reads them.
        TempDataFolder data;
        std::unique_ptr<SxImageRgbaBytes> original, working;
        Probe app;
        RecordingDocument* document = nullptr;
        std::unique_ptr<juce::TextButton> undoButton;
        bool finishOnExit = true;
        bool workerArrived = false;
        StaticImageLayer* base = nullptr;
        ColourLayer* layer = nullptr;
    };
}
