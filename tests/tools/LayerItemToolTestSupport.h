// Test doubles of the layer item tool's surroundings: layers that own items and log what the tool tells them,
// a layers panel that keeps the selection on the layers and logs every call instead of showing rows, and a
// fixture with a 600 x 400 picture at zoom 1 whose document routes its mouse input to the tool.
// Message thread (tests).
#pragma once

#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "panels/layers/LayerController.h"
#include "tests/tools/PlacementToolTestSupport.h"
#include "tools/SxLayerFunStuffPlacementTool.h"

#include <algorithm>
#include <memory>

namespace layeritemtest
{
    /** An item that counts the clicks the tool reports on it. */
    struct CountingItem : public SxFunItem
    {
        // The copy is blank: placement, file name and click count are not carried over, so
        // whatever a duplicate shares with its source was put there by the caller.
        SxFunItem* clone() const override       { return new CountingItem(); }
        void itemClicked() override             { ++clicks; }
        int clicks = 0;
    };

    inline juce::String nameOf (const SxFunItem* item)
    {
        return item != nullptr ? item->placementImageFileName : juce::String ("null");
    }

    /** A layer owning items (named by their picture file names); logs into the shared journal. */
    struct ItemLayer : public Layer,
                       public SxFunStuffPlacementToolCallback
    {
        // The name belongs to the base class, so it is set in the body. The journal is held by
        // reference and must outlive the layer.
        ItemLayer (const juce::String& layerName, juce::StringArray& journalToUse) : journal (journalToUse)
        {
            name = layerName;
        }

        // Frees what is still listed; removeItem and freeAll take items out of the list when they
        // delete them, so none is deleted twice.
        ~ItemLayer() override
        {
            for (auto* item : items)
                delete item;
        }

        Layer* clone() override     { return new ItemLayer (name, journal); }

        // Takes the full size, not the half size: 200 x 100 around (200, 200) spans x 100 to 300
        // and y 150 to 250 when unturned. The corners are refreshed last because they follow from
        // centre, scale and orientation. The layer owns the item; the returned pointer is dead
        // after rebuild, freeAll or removeItem.
        CountingItem* add (const juce::String& itemName, float cx, float cy, float width, float height,
                           double orientation = 0.0)
        {
            auto* item = new CountingItem();
            item->placementImageFileName = itemName;
            item->center.x = cx;
            item->center.y = cy;
            item->scale.x = width;
            item->scale.y = height;
            item->orientation = orientation;
            item->updateCorners();
            items.push_back (item);
            return item;
        }

        /** Frees every item and makes equal ones in their place, as an undo does. */
        void rebuild()
        {
            std::vector<SxFunItem*> fresh;

            for (auto* item : items)
            {
                // Allocated before its source is freed, so the two never share an address and a
                // stale pointer to the source cannot pass for its replacement. A later copy may
                // still land where an earlier item was.
                auto* copy = new CountingItem();
                // Only the SxPlacement part is assigned, which includes the selected flag; the
                // file name is copied separately and the click count starts again at 0.
                static_cast<SxPlacement&> (*copy) = *item;
                copy->placementImageFileName = item->placementImageFileName;
                fresh.push_back (copy);
                delete item;
            }

            // Same vector object, new contents: a reference obtained from getItems stays valid,
            // pointers taken out of it do not.
            items = fresh;
        }

        /** Frees every item, as an undo to a state without them does. */
        void freeAll()
        {
            for (auto* item : items)
                delete item;

            items.clear();
        }

        void itemPlacementChanged (SxFunStuffPlacementTool*, SxFunItem* item, const SxPlacement* before,
                                   SxRect* area, bool finished) override
        {
            journal.add ("changed " + nameOf (item) + (finished ? " finished" : " step"));

            // A null before or area is not recorded, so befores and areas can hold fewer entries
            // than the journal has "changed" lines, and their indexes need not match.
            if (before != nullptr)
                befores.push_back (*before);

            if (area != nullptr)
                areas.push_back (*area);
        }

        // The tool gets the live vector, so an item it adds here belongs to the layer from then on
        // and is freed by its destructor.
        std::vector<SxFunItem*>& getItems (SxFunStuffPlacementTool*) override    { return items; }

        void removeItem (SxFunItem* item) override
        {
            // Logged first, while the name can still be read. The item must be in this layer's
            // list, because erase needs a real position rather than end().
            journal.add ("remove item " + nameOf (item));
            items.erase (std::find (items.begin(), items.end(), item));
            delete item;
        }

        void itemSelected (SxFunStuffPlacementTool*, SxFunItem* item) override    { journal.add ("item selected " + nameOf (item)); }
        void resetItem (SxFunItem* item) override                                { journal.add ("reset " + nameOf (item)); }

        juce::StringArray& journal;
        std::vector<SxFunItem*> items;
        std::vector<SxPlacement> befores;
        std::vector<SxRect> areas;
    };

    /** Keeps the selection on the stack's layers (extend toggles) and tells the tool, as the panel does;
        removes layers from the stack; logs every call. Builds no rows.
    */
    struct LoggingPanel : public LayerController
    {
        LoggingPanel (LayerManager& stackToUse, juce::StringArray& journalToUse)
            : stack (stackToUse), journal (journalToUse) {}

        static juce::String nameOf (Layer* layer)      { return layer != nullptr ? layer->name : juce::String ("null"); }

        // Null without extend clears the selection, null with extend leaves it alone. With a
        // layer, extend flips that one only: with A and B selected, extending by B leaves A.
        // Without extend exactly that layer ends up selected. The listener is told in every case,
        // even when nothing changed.
        void selectLayer (Layer* layer, bool extend) override
        {
            journal.add ("select " + nameOf (layer) + (extend ? " extend" : ""));

            if (layer == nullptr)
            {
                if (! extend)
                    for (auto* each : stack.getLayers())
                        each->setSelected (false);
            }
            else if (extend)
            {
                layer->setSelected (! layer->isSelected());
            }
            else
            {
                for (auto* each : stack.getLayers())
                    each->setSelected (each == layer);
            }

            tell();
        }

        void removeLayer (Layer* layer) override
        {
            // The name is taken before the removal, and the listener is told after it, when the
            // stack is already up to date.
            journal.add ("remove " + nameOf (layer));
            stack.removeLayer (layer, true);
            tell();
        }

        void controlChanged (juce::Component* sender) override
        {
            journal.add ("control " + (sender != nullptr ? sender->getName() : juce::String ("null")));

            if (sender == nullptr || sender->getName() != "removeLayerButton")
                return;

            // The first layer stays even when selected. Each removal goes through removeLayer, so
            // it adds its own journal entry and its own call to the listener.
            for (auto* layer : stack.getLayers())
                if (layer != stack.getLayers().getFirst() && layer->isSelected())
                    removeLayer (layer);
        }

        void tell()
        {
            // Null is passed whichever layer changed, so the receiver is told that something
            // changed but not what.
            if (listener != nullptr)
                listener->selectedLayerChanged (nullptr);
        }

        LayerManager& stack;
        juce::StringArray& journal;
        LayerChangedDelegate* listener = nullptr;
    };

    /** Counts undo states besides recording renders. */
    struct UndoRecordingApp : public placementtest::RenderRecordingApp
    {
        void addUndoState() override        { ++undoStates; }
        int undoStates = 0;
    };

    /** A tool whose repaints are recorded. */
    struct WatchedLayerTool : public SxLayerFunStuffPlacementTool
    {
        void repaintDocumentArea (juce::Rectangle<int> area) override
        {
            repaints.add (area.toString());
            SxLayerFunStuffPlacementTool::repaintDocumentArea (area);
        }

        juce::StringArray repaints;
    };

    class LayerItemToolTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            app = std::make_unique<UndoRecordingApp>();
            document.setSize (600, 400);
            document.setImage (&picture);

            stack.addLayer (new Layer());       // the base picture, never searched
            a = addLayer ("A");
            b = addLayer ("B");
            c = addLayer ("C");

            panel = std::make_unique<LoggingPanel> (stack, journal);
            panel->listener = &tool;

            tool.document = &document;
            tool.layerManager = &stack;
            tool.layerController = panel.get();
            document.currentTool = &tool;
            // Activated last, once document, layer manager, controller and listener are in place.
            tool.setActive (true);
        }

        void TearDown() override
        {
            // Pointers are cleared before their targets go. The timer is stopped so that no nudge
            // fires into a half-dismantled fixture, the controller is unset before the panel is
            // freed, and the layers are removed while the journal they refer to still exists,
            // since that member is destroyed before the stack.
            tool.stopTimer (SxPlacementTool::nudgeTimerId);
            document.currentTool = nullptr;
            document.setImage (nullptr);
            tool.layerController = nullptr;
            panel.reset();
            stack.removeAllLayers (true, true);
            app.reset();
        }

        ItemLayer* addLayer (const juce::String& layerName)
        {
            auto* layer = new ItemLayer (layerName, journal);
            stack.addLayer (layer);
            return layer;
        }

        /** Selects exactly these layers on the stack, without telling anyone, and clears the journal. */
        void selectOnly (std::initializer_list<Layer*> layers)
        {
            for (auto* each : stack.getLayers())
                each->setSelected (std::find (layers.begin(), layers.end(), each) != layers.end());

            // The panel was bypassed, so the tool is brought up to date by hand; clearing the
            // journal afterwards drops anything that update logs.
            tool.updateItemSelectionBox();
            journal.clear();
        }

        juce::MouseEvent event (float x, float y, juce::ModifierKeys mods, bool dragged)
        {
            // The point of the last press is passed as the mouse-down position, and the final flag
            // decides whether JUCE reports the event as a click or a drag.
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods, 0.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, &document, &document, juce::Time(), pressPoint, juce::Time(),
                                     1, dragged);
        }

        void press (juce::Point<float> at, juce::ModifierKeys mods = {})
        {
            pressPoint = at;
            document.mouseDown (event (at.x, at.y, mods, false));
        }

        void dragTo (juce::Point<float> at, juce::ModifierKeys mods = {})
        {
            document.mouseDrag (event (at.x, at.y, mods, true));
        }

        void release (juce::Point<float> at, bool clicked, juce::ModifierKeys mods = {})
        {
            document.mouseUp (event (at.x, at.y, mods, ! clicked));
        }

        /** Press, one drag step per point, release at the last. */
        void gesture (juce::Point<float> from, std::initializer_list<juce::Point<float>> steps, bool clicked,
                      juce::ModifierKeys mods = {})
        {
            press (from, mods);
            auto at = from;

            for (auto step : steps)
            {
                at = step;
                dragTo (at, mods);
            }

            release (at, clicked, mods);
        }

        bool key (int code)                 { return tool.documentKeyPressed (juce::KeyPress (code)); }
        void keyUp()                        { tool.documentKeyStateChanged (false); }
        void fireNudgeTimer()               { tool.timerCallback (SxPlacementTool::nudgeTimerId); }

        int count (const juce::String& entry) const
        {
            // Whole entries are compared: "changed A" does not count "changed A step".
            return (int) std::count (journal.begin(), journal.end(), entry);
        }

        TempDataFolder data;
        std::unique_ptr<UndoRecordingApp> app;
        SxImageRgbaBytes picture { 600, 400 };
        GenericAppDocument document { false };
        LayerManager stack;
        juce::StringArray journal;
        std::unique_ptr<LoggingPanel> panel;
        WatchedLayerTool tool;
        ItemLayer* a = nullptr;
        ItemLayer* b = nullptr;
        ItemLayer* c = nullptr;
        juce::Point<float> pressPoint;
        const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
        const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };
    };
}
