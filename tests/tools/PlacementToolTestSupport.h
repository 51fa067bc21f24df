// Test doubles of the placement tool's surroundings: an owner that lends a list of placements and logs every
// call, an application component that records renders instead of running them, and a tool that records its
// repaints. Message thread (tests).
#pragma once

#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "tools/SxPlacementTool.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace placementtest
{
    inline SxPlacement makePlacement (float cx, float cy, float width, float height, double orientation = 0.0,
                                      bool selected = false)
    {
        SxPlacement p;
        p.center.x = cx;
        p.center.y = cy;
        p.scale.x = width;
        p.scale.y = height;
        p.orientation = orientation;
        p.isSelected = selected;
        p.updateCorners();
        return p;
    }

    /** The shortest form of a float: "34.5", "-5", "1e+05". */
    inline juce::String number (float v)
    {
        std::ostringstream out;
        out << v;
        return out.str();
    }

    inline juce::String describe (const SxRect& r)
    {
        return number (r.left) + " " + number (r.top) + " " + number (r.right) + " " + number (r.bottom);
    }

    /** Owns its placements and lends them in list order; logs what the tool tells it. */
    struct FakeOwner : public SxPlacementToolCallback
    {
        SxPlacement* add (const SxPlacement& p)
        {
            owned.push_back (std::make_unique<SxPlacement> (p));
            return owned.back().get();
        }

        /** Frees the placement, as an owner that rebuilds its list does. */
        void remove (SxPlacement* p)
        {
            for (auto it = owned.begin(); it != owned.end(); ++it)
            {
                if (it->get() == p)
                {
                    owned.erase (it);
                    return;
                }
            }
        }

        int indexOf (const SxPlacement* p) const
        {
            for (size_t i = 0; i < owned.size(); ++i)
                if (owned[i].get() == p)
                    return (int) i;

            return -1;
        }

        std::vector<SxPlacement*> getPlacements (SxPlacementTool*) override
        {
            std::vector<SxPlacement*> list;

            for (auto& p : owned)
                list.push_back (p.get());

            return list;
        }

        void placementChanged (SxPlacementTool*, SxPlacement* placement, const SxPlacement& before, bool finished) override
        {
            log.add ("changed " + juce::String (indexOf (placement)) + (finished ? " finished" : " step"));
            befores.push_back (before);
        }

        void placementSelectionChanged (SxPlacementTool*, SxPlacement* placement) override
        {
            log.add ("selection " + juce::String (indexOf (placement)));
        }

        void paintPlacementOverlay (SxPlacementTool*, juce::Graphics& g, GenericAppDocument*) override
        {
            log.add ("overlay");
            g.setColour (overlayColour);
            g.fillRect (0, 0, 2, 2);
        }

        void deleteSelectedPlacements (SxPlacementTool*) override
        {
            log.add ("delete selected");

            if (deleteFrees)
                for (auto* p : getPlacements (nullptr))
                    if (p->isSelected)
                        remove (p);
        }

        std::vector<std::unique_ptr<SxPlacement>> owned;
        juce::StringArray log;
        std::vector<SxPlacement> befores;
        bool deleteFrees = false;
        const juce::Colour overlayColour { 0xff123456 };
    };

    /** Records renders instead of running them; its working picture is sourceSize. */
    struct RenderRecordingApp : public GenericAppComponent
    {
        using GenericAppComponent::renderRegionNow;

        void renderRegionNow (const SxRect* region, bool flag) override
        {
            renders.add ((region != nullptr ? describe (*region) : juce::String ("all")) + (flag ? " on" : " off"));
        }

        SxImageRgbaBytes* getSourceImage() override     { return &source; }

        SxImageRgbaBytes source { 300, 200 };
        juce::StringArray renders;
    };

    /** A placement tool whose repaints of canvas rectangles are recorded. */
    struct WatchedTool : public SxPlacementTool
    {
        void repaintDocumentArea (juce::Rectangle<int> area) override
        {
            repaints.add (area.toString());
            SxPlacementTool::repaintDocumentArea (area);
        }

        juce::StringArray repaints;
    };

    /** A tool on a document at zoom 1 and offset 0, with an owner and a recording application component. */
    class PlacementToolTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            app = std::make_unique<RenderRecordingApp>();
            document.setSize (400, 300);
            tool.document = &document;
            tool.placementCallback = &owner;
        }

        void TearDown() override
        {
            tool.placementCallback = nullptr;
            app.reset();
        }

        TempDataFolder data;
        std::unique_ptr<RenderRecordingApp> app;
        GenericAppDocument document { false };
        FakeOwner owner;
        WatchedTool tool;
    };
}
