/*
 * Checks the layer core without a user interface: saving and copying settings, render caching,
 * change reports, sub-layer order, compositing, tools and presets. Small subclasses stand in for
 * the neighbours of a layer and count or log what reaches them, so a test reads the route of a
 * call from the recorded list. Rendering starts from a LayerRenderRequest whose current image sets
 * the output size. Tests that create a TestAppComponent change what layers find through the global
 * application component, so the last test can run only when none is alive.
 */
#include "core/image/SxBlendModes.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/layers/SubLayer.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "tests/support/TempDataFolder.h"
#include "tools/SxTool.h"

#include <gtest/gtest.h>

#include <random>

//==============================================================================
// Test layer classes live at global scope, as every saved layer class does.

/** Counts its renders and fills its output with one colour. */
class CountingLayer : public Layer
{
public:
    Layer* clone() override                         { return new CountingLayer(); }

    // The colour goes in after the base has run, so it replaces whatever the base drew. A render
    // counts even when there is no output image, which lets a test tell a skipped render from an
    // empty one.
    void render (LayerRenderRequest& request) override
    {
        Layer::render (request);
        ++renders;

        if (outputImage != nullptr)
            outputImage->fill (colour);
    }

    int renders = 0;
    SxPixel colour = makeSxPixel (255, 10, 20, 30);
};

/** A sub-layer effect whose placement and name are set by the test. */
class TestSubLayer : public SubLayer
{
public:
    explicit TestSubLayer (int placementToUse = 0) : placementUsed (placementToUse) {}

    // Carries over the placement only. A name on a copied sub-layer therefore has to come from the
    // copying of settings, which the copy test relies on.
    Layer* clone() override                         { return new TestSubLayer (placementUsed); }
    int getEffectPlacement() override               { return placementUsed; }

    // Overwrites the whole image with a fixed colour, so a single pixel shows whether the effect
    // ran and whether it wrote to the source or to a copy.
    void applyBeforeEffect (LayerRenderRequest&, SxImageRgbaBytes* image) override
    {
        ++beforeRuns;
        image->fill (makeSxPixel (255, 1, 2, 3));
    }

    // The tests treat 0 as an effect that runs before the layer and 1 as one that runs after it.
    int placementUsed;
    int beforeRuns = 0;
};

/** Records switches of the working image. */
class SwitchCountingSubLayer : public TestSubLayer
{
public:
    // Counts the call and hands it on, so the base behaviour stays as it is. The same holds for
    // the way back.
    void remapToImage (SxImageRgbaBytes* from, SxImageRgbaBytes* to) override
    {
        ++remapsTo;
        TestSubLayer::remapToImage (from, to);
    }

    void remapBackFromImage (SxImageRgbaBytes* from, SxImageRgbaBytes* to) override
    {
        ++remapsBack;
        TestSubLayer::remapBackFromImage (from, to);
    }

    int remapsTo = 0, remapsBack = 0;
};

/** A stack that records the calls a layer's change report makes. */
class RecordingLayerManager : public LayerManager
{
public:
    // Records without calling the base, so the tests see only what the layer asks for and none of
    // the manager's own work follows.
    void invalidateFromLayer (Layer* layer, bool notify) override
    {
        calls.add ("invalidate " + juce::String (notify ? "notify" : "quiet"));
        lastLayer = layer;
    }

    void notifyLayersChanged (const SxRect* region) override
    {
        calls.add (region != nullptr ? "notify region" : "notify all");
    }

    juce::StringArray calls;
    Layer* lastLayer = nullptr;
};

/** A tool that counts its deletion. */
class CountedTool : public SxTool
{
public:
    // Keeps a reference to the counter, so the counter must outlive the tool. The tests declare it
    // ahead of the layer that holds the tool.
    explicit CountedTool (int& deletionsToCount) : deletions (deletionsToCount) {}
    ~CountedTool() override                         { ++deletions; }

    int& deletions;
};

/** Records the order of activation reports. */
class RecordingToolCallback : public SxToolCallback
{
public:
    RecordingToolCallback (juce::StringArray& logToUse, juce::String nameToUse)
        : log (logToUse), name (std::move (nameToUse)) {}

    void toolActivationChanged (SxTool*, bool active) override
    {
        log.add (name + (active ? " on" : " off"));
    }

    juce::StringArray& log;
    juce::String name;
};

/** The application component as layers see it, with a document and a data-folder name. */
class TestAppComponent : public GenericAppComponent
{
public:
    TestAppComponent()
    {
        document = new GenericAppDocument (false);
        addChildComponent (document);
    }

    juce::String getDataFolderName() override       { return "Quil Test"; }
    bool hasToolPanel() override                    { return toolPanel; }

    // A null region is stored as an empty rectangle, so there is one entry for each call.
    // Overriding one overload would hide the others in this class, hence the using-declaration
    // below.
    void renderRegionNow (const SxRect* region, bool flag) override
    {
        renderedRegions.add (region != nullptr ? *region : makeEmptySxRect());
        lastFlag = flag;
    }
    using GenericAppComponent::renderRegionNow;

    bool toolPanel = true;
    juce::Array<SxRect> renderedRegions;
    bool lastFlag = false;
};

//==============================================================================
static LayerRenderRequest requestFor (SxImageRgbaBytes& current)
{
    LayerRenderRequest request;
    request.currentImage = &current;
    request.baseImage = &current;
    return request;
}

static void fillLayerRandom (SxImageRgbaBytes& image, unsigned seed)
{
    // The generator's sequence is fixed by the C++ standard, so a given seed fills an image of a
    // given size with the same pixels on every run.
    std::mt19937 random (seed);

    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.setPixel ((SxPixel) random(), x, y);
}

//==============================================================================
TEST (Layer, NewLayerHasTheDefaults)
{
    Layer layer;

    EXPECT_EQ (layer.name, juce::String());
    // The stored name stays empty; getName() answers "Layer" in its place, so an unnamed layer can
    // be told from one really named "Layer".
    EXPECT_EQ (layer.getName(), "Layer");
    EXPECT_EQ (layer.opacity, 1.0f);
    EXPECT_EQ (layer.compositeMode, 0);
    EXPECT_TRUE (layer.isVisible());
    EXPECT_TRUE (layer.needsRender());
    EXPECT_EQ (layer.getInitialPanelIndex(), 0);
    EXPECT_EQ (layer.getPresetFolderName(), "Layer");
}

TEST (Layer, SavesItsKeysInOrderWithTheirValueForms)
{
    Layer layer;
    layer.name = "Glow";
    layer.opacity = 0.75f;
    layer.visible = false;
    layer.subLayersShown = false;
    layer.compositeMode = 7;

    SxPropertySet set;
    PropertySetFlags flags;
    layer.saveToPropertySet (set, &flags);

    const auto& pairs = set.getAllProperties();
    ASSERT_EQ (pairs.size(), 5);
    // The order of the keys is checked as well as their names. Booleans are written as 0 or 1 and
    // the opacity as plain decimal text, so 0.75f becomes "0.75".
    EXPECT_EQ (pairs.getAllKeys().joinIntoString (","), "layerName,subLayersShown,layerOpacity,visible,compositeMode");
    EXPECT_EQ (pairs.getAllValues().joinIntoString (","), "Glow,0,0.75,0,7");
}

TEST (Layer, LoadingGivesDefaultsForMissingKeysAndReadsVisibilityAsAnInteger)
{
    struct Case { const char* visibleValue; bool expectedVisible; };

    // A missing key means visible, and any other integer than 0 does too: "2" reads as true just
    // as "1" does.
    for (auto c : { Case { nullptr, true }, Case { "0", false }, Case { "2", true }, Case { "1", true } })
    {
        SxPropertySet set;
        if (c.visibleValue != nullptr)
            set.setString ("visible", c.visibleValue);

        Layer layer;
        // Starts from the opposite of the expected value, so a load that left the flag alone would
        // fail.
        layer.visible = ! c.expectedVisible;
        // A new layer already needs a render, so the flag is cleared to show that loading sets it
        // again.
        layer.dirty = false;
        PropertySetFlags flags;
        layer.loadFromPropertySet (set, &flags);

        EXPECT_EQ (layer.isVisible(), c.expectedVisible) << (c.visibleValue ? c.visibleValue : "missing");
        EXPECT_TRUE (layer.needsRender());
        EXPECT_EQ (layer.opacity, 1.0f);
        EXPECT_EQ (layer.compositeMode, 0);
        EXPECT_TRUE (layer.subLayersShown);
        EXPECT_EQ (layer.name, juce::String());
    }
}

TEST (Layer, RoundTripKeepsSettingsToSixSignificantDigits)
{
    Layer original;
    original.name = "Snow & \"frost\"";
    // Ampersand and quotes are characters that a text format may have to escape; they have to come
    // back unchanged.
    original.opacity = 0.123456789f;
    original.compositeMode = 11;
    original.visible = false;
    original.subLayersShown = false;

    SxPropertySet set;
    PropertySetFlags flags;
    original.saveToPropertySet (set, &flags);

    Layer copy;
    copy.loadFromPropertySet (set, &flags);

    EXPECT_EQ (copy.name, original.name);
    // The value is saved with six significant digits: 0.123456789 is written as 0.123457, and
    // reading that text back gives this float and not the original one.
    EXPECT_EQ (copy.opacity, (float) 0.123457);
    EXPECT_EQ (copy.compositeMode, 11);
    EXPECT_FALSE (copy.visible);
    EXPECT_FALSE (copy.subLayersShown);
}

TEST (Layer, CopySettingsFromTakesSettingsSubLayersAndOwners)
{
    RecordingLayerManager manager;
    LayerCallback callback;

    Layer other;
    other.name = "Source";
    other.opacity = 0.5f;
    other.compositeMode = 2;
    other.inLayerPresets = false;
    other.setLayerManager (&manager);
    other.setLayerCallback (&callback);
    other.addSubLayer (new TestSubLayer (0));
    other.addSubLayer (new TestSubLayer (1));
    other.subLayers[1]->name = "after";

    Layer layer;
    // The target starts out selected and with a sub-layer of its own, to show that copying clears
    // the one and replaces the other: two sub-layers are left, not three.
    layer.selected = true;
    layer.addSubLayer (new TestSubLayer (0));
    layer.copySettingsFrom (&other);

    EXPECT_EQ (layer.name, "Source");
    EXPECT_EQ (layer.opacity, 0.5f);
    EXPECT_EQ (layer.compositeMode, 2);
    EXPECT_FALSE (layer.inLayerPresets);
    EXPECT_FALSE (layer.selected);
    EXPECT_EQ (layer.layerManager, &manager);
    EXPECT_EQ (layer.layerCallback, &callback);
    ASSERT_EQ (layer.subLayers.size(), 2);
    // The sub-layers are clones, so each layer has its own objects, and the clones are connected
    // to the new parent and its manager.
    EXPECT_NE (layer.subLayers[0], other.subLayers[0]);
    EXPECT_EQ (layer.subLayers[1]->name, "after");
    EXPECT_EQ (layer.subLayers[1]->getEffectPlacement(), 1);
    EXPECT_EQ (layer.subLayers[0]->parent, &layer);
    EXPECT_EQ (layer.subLayers[0]->layerManager, &manager);

    // Null and self change nothing.
    layer.name = "kept";
    layer.copySettingsFrom (nullptr);
    // Copying from itself has to return early: clearing the sub-layers before reading them from
    // the source would lose them.
    layer.copySettingsFrom (&layer);
    EXPECT_EQ (layer.name, "kept");
    EXPECT_EQ (layer.subLayers.size(), 2);
}

//==============================================================================
TEST (Layer, RenderedImageIsCachedUntilInvalidatedOrResized)
{
    SxImageRgbaBytes small (8, 6), large (9, 6);
    CountingLayer layer;

    auto request = requestFor (small);
    auto* first = layer.getRenderedImage (request);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (layer.getRenderedImage (request), first);
    EXPECT_EQ (layer.renders, 1);
    EXPECT_FALSE (layer.needsRender());

    // Marks the layer as needing a render; the pointer obtained before stays valid, because only
    // the contents are redrawn.
    layer.invalidate (true);
    EXPECT_EQ (layer.getRenderedImage (request), first);     // same size: the buffer is reused
    EXPECT_EQ (layer.renders, 2);

    // The layer is not marked here. The change of width from 8 to 9 alone forces the third render.
    auto other = requestFor (large);
    auto* resized = layer.getRenderedImage (other);
    EXPECT_EQ (layer.renders, 3);
    EXPECT_EQ (resized->width, 9);
    EXPECT_EQ (resized->getPixel (0, 0), layer.colour);
}

TEST (Layer, NewOutputBufferIsCleared)
{
    SxImageRgbaBytes current (4, 4);
    // The current image gets a colour, so that a buffer which copied it could not pass for a
    // cleared one.
    current.fill (makeSxPixel (255, 9, 9, 9));
    Layer layer;
    auto request = requestFor (current);

    layer.ensureOutputBuffer (request);
    ASSERT_NE (layer.outputImage, nullptr);
    EXPECT_EQ (layer.outputImage->getPixel (3, 3), 0u);

    // A second call with the same size must keep the buffer, since replacing it would break
    // pointers that callers of getRenderedImage() hold.
    auto* kept = layer.outputImage;
    layer.ensureOutputBuffer (request);
    EXPECT_EQ (layer.outputImage, kept);
}

TEST (Layer, RequestWithoutCurrentImageRendersNothing)
{
    CountingLayer layer;
    // A default request has no current image, so there is no size for an output. The layer has to
    // answer null before it renders or allocates.
    LayerRenderRequest request;

    EXPECT_EQ (layer.getRenderedImage (request), nullptr);
    EXPECT_EQ (layer.renders, 0);
    EXPECT_EQ (layer.outputImage, nullptr);
}

//==============================================================================
TEST (Layer, ChangeReportsFollowTheirRoutes)
{
    // Without a manager: only invalidated.
    {
        Layer layer;
        // New layers start out dirty, so without this the check below would pass even if nothing
        // had been reported.
        layer.dirty = false;
        layer.layerChanged (nullptr);
        EXPECT_TRUE (layer.dirty);
    }

    // With a manager: whole picture, or the region.
    {
        RecordingLayerManager manager;
        Layer layer;
        layer.setLayerManager (&manager);

        layer.layerChanged (nullptr);
        SxRect region { 1.0f, 2.0f, 3.0f, 4.0f };
        layer.layerChanged (&region);

        // The null report gives the first entry, where invalidating also notifies. The region
        // report gives the other two: a quiet invalidation, then a notification that carries the
        // region, so the whole picture is not announced too.
        EXPECT_EQ (manager.calls.joinIntoString ("|"), "invalidate notify|invalidate quiet|notify region");
        EXPECT_EQ (manager.lastLayer, &layer);
    }

    // A sub-layer invalidates itself and its ancestors and reports through the top-level layer.
    {
        RecordingLayerManager manager;
        Layer top;
        auto* middle = new TestSubLayer (1);
        auto* leaf = new TestSubLayer (1);
        top.addSubLayer (middle);
        middle->addSubLayer (leaf);
        top.setLayerManager (&manager);
        // Cleared last, because the layers start dirty and the set-up above may mark them again.
        top.dirty = middle->dirty = leaf->dirty = false;

        leaf->layerChanged (nullptr);

        EXPECT_TRUE (leaf->dirty);
        EXPECT_TRUE (middle->dirty);
        EXPECT_TRUE (top.dirty);
        // Three layers are marked, but the manager hears of it once, and from the top-level layer,
        // although the change began two levels down.
        EXPECT_EQ (manager.calls.joinIntoString ("|"), "invalidate notify");
        EXPECT_EQ (manager.lastLayer, &top);
    }
}

TEST (Layer, InvalidatePassesToBeforeSubLayersOnly)
{
    Layer layer;
    auto* before = new TestSubLayer (0);
    auto* after = new TestSubLayer (1);
    layer.addSubLayer (before);
    layer.addSubLayer (after);
    before->dirty = after->dirty = false;

    // A before effect feeds the layer's source and has to be redone with it; an after effect keeps
    // its own state.
    layer.invalidate (true);
    EXPECT_TRUE (before->dirty);
    EXPECT_FALSE (after->dirty);

    // Passing false takes the mark away again, and this too is handed to the before effects.
    layer.invalidate (false);
    EXPECT_FALSE (before->dirty);
}

//==============================================================================
TEST (Layer, SubLayersKeepBeforeEffectsAheadOfAfterEffects)
{
    Layer layer;
    auto* after1 = new TestSubLayer (1);
    auto* before1 = new TestSubLayer (0);
    layer.addSubLayer (after1);
    // Added second but placed first: the list keeps before effects in front, whatever the order of
    // the calls.
    layer.addSubLayer (before1);
    EXPECT_EQ (layer.subLayers.indexOf (before1), 0);

    auto* before2 = new TestSubLayer (0);
    // The index 99 is limited to the before group, which gives before1, before2, after1.
    layer.insertSubLayer (before2, 99);
    EXPECT_EQ (layer.subLayers.indexOf (before2), 1);                     // just before the first AFTER
    EXPECT_EQ (layer.subLayers.indexOf (after1), 2);

    auto* after2 = new TestSubLayer (1);
    // The index -50 is raised to the start of the after group, which gives before1, before2,
    // after2, after1.
    layer.insertSubLayer (after2, -50);
    EXPECT_EQ (layer.subLayers.indexOf (after2), 2);                      // never ahead of a BEFORE

    // The layer itself and its ancestors are refused.
    layer.insertSubLayer (&layer, 0);
    // Accepting this would make the layer a child of its own child, and a walk along the parents
    // would never end.
    before1->insertSubLayer (&layer, 0);
    EXPECT_EQ (layer.subLayers.size(), 4);
    EXPECT_EQ (layer.parent, nullptr);

    // Removing disconnects without deleting.
    RecordingLayerManager manager;
    layer.setLayerManager (&manager);
    layer.removeSubLayer (after2);
    EXPECT_EQ (after2->parent, nullptr);
    EXPECT_EQ (after2->layerManager, nullptr);
    EXPECT_FALSE (layer.subLayers.contains (after2));
    // Removal hands ownership back to the caller, so the test has to delete the sub-layer itself.
    delete after2;
}

TEST (Layer, BeforeEffectsCacheIsKeptPerSourceImage)
{
    SxImageRgbaBytes sourceA (4, 4), sourceB (4, 4);
    Layer layer;
    auto* effect = new TestSubLayer (0);
    layer.addSubLayer (effect);

    // The first call runs the effect on a copy and keeps the result; the repeated call answers the
    // same image, so the effect has run once.
    auto request = requestFor (sourceA);
    auto* first = layer.getSourceWithBeforeEffects (request);
    ASSERT_NE (first, &sourceA);
    EXPECT_EQ (first->getPixel (0, 0), makeSxPixel (255, 1, 2, 3));
    EXPECT_EQ (sourceA.getPixel (0, 0), 0u);                               // the source stays untouched
    EXPECT_EQ (layer.getSourceWithBeforeEffects (request), first);
    EXPECT_EQ (effect->beforeRuns, 1);

    // The cache belongs to one source image. Another source of the same size still has to run the
    // effect again.
    auto other = requestFor (sourceB);
    layer.getSourceWithBeforeEffects (other);
    EXPECT_EQ (effect->beforeRuns, 2);

    // With no visible before effect there is nothing to apply, so the source itself is answered
    // and the cached copy is dropped.
    effect->visible = false;
    EXPECT_EQ (layer.getSourceWithBeforeEffects (other), &sourceB);
    EXPECT_EQ (layer.beforeEffectsImage, nullptr);
}

TEST (Layer, ImageSwitchesBeginAndEndOnce)
{
    Layer layer;
    auto* sub = new SwitchCountingSubLayer();
    layer.addSubLayer (sub);
    SxImageRgbaBytes from (2, 2), to (4, 4);

    // The second call finds the switch already active and must not remap the sub-layers again.
    // Ending works the same way, so begin and end calls need not be counted.
    layer.beginImageSwitch (&from, &to);
    layer.beginImageSwitch (&from, &to);
    EXPECT_TRUE (layer.imageSwitchActive);
    EXPECT_EQ (sub->remapsTo, 1);

    layer.endImageSwitch (&from, &to);
    layer.endImageSwitch (&from, &to);
    EXPECT_FALSE (layer.imageSwitchActive);
    EXPECT_EQ (sub->remapsBack, 1);
}

//==============================================================================
// The composite step against the kernels applied by hand, for every mode and a region, with buffers of
// different sizes. Pixels outside the region keep what the output held.
TEST (Layer, CompositeBlendsInsideTheRegionOnlyForEveryMode)
{
    // The blend modes run from 0 to 11. The values -1 and 12 lie just outside and must leave the
    // plain copy of the current picture in the region.
    for (int mode = -1; mode <= 12; ++mode)
    {
        for (bool smallerOutput : { false, true })
        {
            SxImageRgbaBytes layerImage (12, 10), current (12, 10);
            // The smaller output also checks clipping: of the region only columns 2 to 6 and rows
            // 1 to 5 fit into 7 by 6 pixels, which leaves 25 of 64.
            SxImageRgbaBytes output (smallerOutput ? 7 : 12, smallerOutput ? 6 : 10);
            // Each mode gets its own pair of seeds. For mode -1 the unsigned sum wraps round,
            // giving 0 here and 99 for the current image.
            fillLayerRandom (layerImage, 1u + (unsigned) mode);
            fillLayerRandom (current, 100u + (unsigned) mode);
            // A known colour in the output makes any write outside the region visible.
            output.fill (makeSxPixel (255, 200, 100, 50));

            Layer layer;
            layer.compositeMode = mode;
            auto request = requestFor (current);
            // All four edges belong to the region: 2 to 9 is eight columns and 1 to 8 is eight
            // rows. The comparison below counts them the same way.
            request.region = { 2.0f, 1.0f, 9.0f, 8.0f };
            layer.composite (request, &layerImage, &output);

            // The expectation: the stack below copied into the region, then the mode's pixel function.
            for (int y = 0; y < output.height; ++y)
            {
                for (int x = 0; x < output.width; ++x)
                {
                    const bool inside = x >= 2 && x <= 9 && y >= 1 && y <= 8;
                    auto got = output.getPixel (x, y);

                    if (! inside)
                    {
                        EXPECT_EQ (got, makeSxPixel (255, 200, 100, 50)) << "mode " << mode << " at " << x << "," << y;
                        continue;
                    }

                    // Images of one pixel let the real blend functions work out the expected
                    // value, so the test does not repeat their arithmetic.
                    SxImageRgbaBytes below (1, 1), top (1, 1), expected (1, 1);
                    below.setPixel (current.getPixel (x, y), 0, 0);
                    top.setPixel (layerImage.getPixel (x, y), 0, 0);
                    // Starts as the current pixel, because compositing first copies the stack
                    // below and then blends into it. For an unknown mode this copy is already the
                    // answer.
                    expected.setPixel (current.getPixel (x, y), 0, 0);

                    switch (mode)
                    {
                        case 0:  SxImageRgbaBytes::compositeOver (expected, top); break;
                        case 1:  blendDarken (expected, below, top); break;
                        case 2:  blendMultiply (expected, below, top); break;
                        case 3:  blendColorBurn (expected, below, top, 1.0f); break;
                        case 4:  blendLighten (expected, below, top, 1.0f); break;
                        case 5:  blendScreen (expected, below, top); break;
                        case 6:  blendColorDodge (expected, below, top); break;
                        case 7:  blendOverlay (expected, below, top); break;
                        case 8:  blendSoftLight (expected, below, top); break;
                        case 9:  blendHardLight (expected, below, top, 1.0f); break;
                        case 10: blendVividLight (expected, below, top); break;
                        case 11: blendLinearLight (expected, below, top); break;
                        default: break;
                    }

                    // Overlay samples a layer image of another size than its base scaled; only the
                    // equal-size case has a one-pixel expectation.
                    if (mode == 7 && smallerOutput)
                        continue;

                    // Ends the test at the first wrong pixel, as one faulty mode would otherwise
                    // report nearly the whole region.
                    ASSERT_EQ (got, expected.getPixel (0, 0)) << "mode " << mode << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST (Layer, CompositeWithVividLightDrawsTheLayer)
{
    SxImageRgbaBytes layerImage (4, 4), current (4, 4), output (4, 4);
    layerImage.fill (makeSxPixel (255, 250, 10, 128));
    current.fill (makeSxPixel (255, 100, 100, 100));

    Layer layer;
    layer.compositeMode = 10;
    auto request = requestFor (current);
    layer.composite (request, &layerImage, &output);

    EXPECT_NE (output.getPixel (1, 1), current.getPixel (1, 1));
}

TEST (Layer, CompositeWithMissingImagesDoesNothing)
{
    SxImageRgbaBytes image (2, 2), output (2, 2);
    output.fill (makeSxPixel (255, 1, 1, 1));
    Layer layer;
    LayerRenderRequest noCurrent;

    // Each of the three calls lacks a different image: the current one, the layer's own and the
    // output. The output must keep its fill throughout.
    layer.composite (noCurrent, &image, &output);
    auto request = requestFor (image);
    layer.composite (request, nullptr, &output);
    layer.composite (request, &image, nullptr);

    EXPECT_EQ (output.getPixel (0, 0), makeSxPixel (255, 1, 1, 1));
}

//==============================================================================
TEST (Layer, ToolListAndCurrentTool)
{
    int deletions = 0;
    Layer layer;
    auto* a = new CountedTool (deletions);
    auto* b = new CountedTool (deletions);

    layer.addTool (a, false);
    EXPECT_EQ (layer.getCurrentTool(), nullptr);
    // The flag does not pick the tool being added: with a and b in the list the answer is a, the
    // first one.
    layer.addTool (b, true);
    EXPECT_EQ (layer.getCurrentTool(), a);

    layer.currentTool = b;
    // Taking out a tool that is not current leaves the choice alone; taking out the current one,
    // as the last in the list, clears it.
    layer.removeTool (a);
    EXPECT_EQ (layer.getCurrentTool(), b);
    layer.removeTool (b);
    EXPECT_EQ (layer.getCurrentTool(), nullptr);
    EXPECT_FALSE (layer.hasTools());
    EXPECT_EQ (deletions, 0);                       // removing does not delete

    // After removal the layer no longer owns the tools, so they are deleted here.
    delete a;
    delete b;
}

TEST (Layer, DeleteAllToolsClearsTheApplicationsToolsWhenAmongThem)
{
    TempDataFolder folder;
    TestAppComponent app;
    int deletions = 0;

    Layer layer;
    auto* current = new CountedTool (deletions);
    auto* documentTool = new CountedTool (deletions);
    SxTool unrelated;

    layer.addTool (current, true);
    layer.addTool (documentTool, false);
    // The fields are set directly, so no activation takes place. Two different tools show that the
    // application and its document are each cleared for their own pointer.
    app.currentTool = current;
    app.document->currentTool = documentTool;

    // Both pointers have to be reset along with the deletion, or the application would go on using
    // freed tools.
    layer.deleteAllTools();
    EXPECT_EQ (deletions, 2);
    EXPECT_EQ (app.currentTool, nullptr);
    EXPECT_EQ (app.document->currentTool, nullptr);
    EXPECT_EQ (layer.getCurrentTool(), nullptr);

    // Tools that are not the layer's stay where they are.
    app.currentTool = &unrelated;
    layer.addTool (new CountedTool (deletions), true);
    layer.deleteAllTools();
    EXPECT_EQ (app.currentTool, &unrelated);
    // The unrelated tool lives on the stack and is destroyed before app, so the pointer is taken
    // out first.
    app.currentTool = nullptr;
}

TEST (Layer, SelectToolOnlyRecordsAnActiveTool)
{
    TempDataFolder folder;
    TestAppComponent app;
    Layer layer;
    SxTool active, inactive;
    active.setActive (true);

    // A tool that is already active is only noted in the layer; the application is not asked to
    // switch to it.
    layer.selectTool (&active);
    EXPECT_EQ (layer.currentTool, &active);
    EXPECT_EQ (app.currentTool, nullptr);

    // An inactive tool is passed on as well and becomes current in the application and in its
    // document.
    layer.selectTool (&inactive);
    EXPECT_EQ (layer.currentTool, &inactive);
    EXPECT_EQ (app.currentTool, &inactive);
    EXPECT_EQ (app.document->currentTool, &inactive);
    // Both tools are destroyed before app, so the application has to release them here.
    app.setCurrentTool (nullptr);
}

TEST (Layer, BuildControlsDeletesTheToolsItDrops)
{
    int deletions = 0;
    Layer layer;
    layer.addTool (new CountedTool (deletions), true);
    layer.addTool (new CountedTool (deletions), false);

    // Building starts with an empty tool list and deletes the tools of an earlier build, so
    // pointers to them must not be kept across this call.
    layer.buildControls();
    EXPECT_EQ (deletions, 2);
    EXPECT_FALSE (layer.hasTools());
}

TEST (Layer, DestroyControlsClearsTheCurrentToolWithAToolPanel)
{
    TempDataFolder folder;
    TestAppComponent app;
    Layer layer;
    auto* tool = new SxTool();
    layer.addTool (tool, true);

    // Without a tool panel the tool stays current, so the second call, with the panel, still has
    // something to clear.
    app.toolPanel = false;
    app.setCurrentTool (tool);
    layer.destroyControls();
    EXPECT_EQ (app.currentTool, tool);

    app.toolPanel = true;
    layer.destroyControls();
    EXPECT_EQ (app.currentTool, nullptr);
}

TEST (SxTool, SetActiveTellsTheFirstCallbackThenTheSecond)
{
    juce::StringArray log;
    RecordingToolCallback first (log, "first"), second (log, "second");
    SxTool tool;

    tool.setActive (true);                          // neither set
    EXPECT_TRUE (tool.isActive());

    // Assigned in the reverse of the expected order, so the log can only reflect the order inside
    // setActive().
    tool.secondToolCallback = &second;
    tool.toolCallback = &first;
    tool.setActive (false);
    EXPECT_FALSE (tool.isActive());
    EXPECT_EQ (log.joinIntoString ("|"), "first off|second off");
}

//==============================================================================
TEST (Layer, HasPresetsCountsPlainVisibleFiles)
{
    TempDataFolder folder;
    TestAppComponent app;
    Layer layer;

    // The path is made of the data home, the application's data-folder name, a fixed folder and
    // the layer's getPresetFolderName(), which is "Layer" here.
    auto presets = folder.getDataHome().getChildFile ("Quil Test/EffectPresets/Layer");
    EXPECT_FALSE (layer.hasPresets());                              // missing folder

    ASSERT_TRUE (presets.createDirectory());
    presets.getChildFile ("one.pre").replaceWithText ("x");
    presets.getChildFile (".hidden.pre").replaceWithText ("x");
    presets.getChildFile ("sub").createDirectory();
    // Neither the hidden file nor the folder counts, so the total is one, and one is not enough.
    // The second plain file below tips the answer.
    EXPECT_FALSE (layer.hasPresets());                              // one file, hidden ignored

    presets.getChildFile ("two.pre").replaceWithText ("x");
    EXPECT_TRUE (layer.hasPresets());
}

TEST (Layer, RenderRegionRequestsReachTheApplication)
{
    TempDataFolder folder;
    TestAppComponent app;
    SxImageRgbaBytes working (20, 10);

    // Supplies the working image, which is where the layer finds the size of the whole picture.
    struct Owner : public LayerCallback
    {
        SxImageRgbaBytes* image = nullptr;
        SxImageRgbaBytes* getSourceImage() override     { return image; }
    } owner;

    Layer layer;
    // Without a callback there is no image and so no size, and the request must end before it
    // reaches the application.
    layer.renderWholeImageNow (true);                               // nothing to size it by
    EXPECT_TRUE (app.renderedRegions.isEmpty());

    owner.image = &working;
    layer.setLayerCallback (&owner);
    // A null region stands for the whole image. Edges are inclusive, so 20 by 10 pixels give right
    // 19 and bottom 9.
    layer.renderRegionNow (nullptr, true);
    ASSERT_EQ (app.renderedRegions.size(), 1);
    EXPECT_EQ (app.renderedRegions[0].right, 19.0f);
    EXPECT_EQ (app.renderedRegions[0].bottom, 9.0f);
    EXPECT_TRUE (app.lastFlag);

    SxRect region { 1.0f, 1.0f, 2.0f, 2.0f };
    // A given region is passed on as it is and not widened to the image.
    layer.renderRegionNow (region, false);
    EXPECT_EQ (app.renderedRegions[1].right, 2.0f);
}

TEST (Layer, EveryOperationWorksWithoutAnApplication)
{
    // An application component left alive by another test would make the checks below meaningless,
    // so the test stops here in that case.
    ASSERT_EQ (getGlobalAppComponent(), nullptr);
    int deletions = 0;
    Layer layer;
    SxTool tool;

    layer.addTool (new CountedTool (deletions), true);
    // This tool is inactive, so the layer would pass it on, but there is no application to take
    // it; only the layer's own record changes.
    layer.selectTool (&tool);
    EXPECT_EQ (layer.currentTool, &tool);
    layer.destroyControls();
    layer.deleteAllTools();
    // Only the added tool is deleted. The selected one was never in the list and lives on the
    // stack.
    EXPECT_EQ (deletions, 1);
    EXPECT_EQ (layer.getPrimaryTool(), nullptr);
    EXPECT_FALSE (layer.hasPresets());
    // These last two calls have no result to compare; they must simply return without an
    // application.
    layer.renderRegionNow (SxRect { 0, 0, 1, 1 }, false);
    layer.addUndoState();
}
