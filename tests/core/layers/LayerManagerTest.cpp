/*
 * Exercises the layer stack with small layer classes that count and record what is done to them.
 * TestStack joins a LayerManager, a RecordingOwner as its callback and a base layer with tagged
 * layers above it, so that at first a layer's index equals its tag. Tests change the stack and
 * then read dirty flags, counters, output images and the render requests that reached the owner.
 * Loading rebuilds layers from their saved class names, so the test classes have to be registered
 * before the first test runs.
 */
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerManagerCallback.h"
#include "core/layers/LayerRegistry.h"
#include "core/layers/SubLayer.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/app/GenericAppComponent.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

//==============================================================================
// Stack test layers. Saved layer classes live at global scope with exactly their saved names.

/** The base photo stand-in: hands out a picture it owns, or nothing. */
class StackBaseLayer : public Layer
{
public:
    explicit StackBaseLayer (int width = 6, int height = 4) : picture (width, height)
    {
        // One flat colour, so a pixel that differs in a result was drawn by a layer above.
        picture.fill (makeSxPixel (255, 50, 60, 70));
    }

    // The clone has the default 6 x 4 size, whatever size this layer was given.
    Layer* clone() override                         { return new StackBaseLayer(); }

    SxImageRgbaBytes* getRenderedImage (LayerRenderRequest&) override
    {
        ++renders;
        // The picture is a member, so callers get a borrowed pointer: it must not be released and
        // is gone once the layer is deleted.
        return givesPicture ? &picture : nullptr;
    }

    SxImageRgbaBytes picture;
    bool givesPicture = true;
    int renders = 0;
};

/** Records its deletion, counts its renders and draws the stack below in a colour of its own. */
class StackTestLayer : public Layer
{
public:
    StackTestLayer() = default;
    // The counter lives in the test and has to outlive the layer; with null the deletion goes
    // uncounted.
    ~StackTestLayer() override                      { if (deletions != nullptr) ++*deletions; }

    Layer* clone() override                         { return new StackTestLayer(); }

    void render (LayerRenderRequest& request) override
    {
        // The base class goes first: this class does not allocate outputImage itself and looks at
        // it only afterwards.
        Layer::render (request);
        ++renders;
        // Taken in the middle of the render, the one moment at which the manager should report
        // that it is rendering.
        sawRendering = layerManager != nullptr && layerManager->isRendering();

        if (outputImage != nullptr)
        {
            // Starts from the picture below and signs pixel (0, 0) with the tag as its red value,
            // so a result tells which layer drew last. With tags 1 and 2 the top picture has red 2
            // there.
            outputImage->copyPixelsFrom (*request.currentImage);
            outputImage->setPixel (makeSxPixel (255, (std::uint8_t) tag, 0, 0), 0, 0);
        }
    }

    SxImageRgbaBytes* getRenderedImage (LayerRenderRequest& request) override
    {
        // Leaves before the base class is reached, which mimics a layer that has nothing to show.
        if (givesNoImage)
            return nullptr;

        return Layer::getRenderedImage (request);
    }

    void randomize() override                       { ++randomizations; }
    bool isBackgroundLayer() override               { return background; }
    bool isAlwaysVisible() override                 { return alwaysVisible; }
    bool needsSecondPass() override                 { return secondPass; }

    SxImageRgbaBytes* renderSecondPass (LayerRenderRequest& request) override
    {
        ++secondPasses;

        // Cloned from the current image on the first call and handed out again on later ones. The
        // layer keeps the pointer, so the caller only borrows it.
        if (secondPassImage == nullptr)
            secondPassImage = SxImageRgbaBytes::clone (*request.currentImage);

        return secondPassImage;
    }

    void saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags) override
    {
        // The tag shares one set with the keys of the base class, which is how it lands in the
        // layer's saved dictionary.
        set.setInt ("tag", tag);
        Layer::saveToPropertySet (set, flags);
    }

    void loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags) override
    {
        // Without a stored tag the layer gets 0, which tells a layer loaded with defaults from one
        // that read its settings.
        tag = set.getIntValue ("tag", 0);
        // Counts loads so that a test can tell a rebuilt layer from one that was left untouched.
        ++loads;
        Layer::loadFromPropertySet (set, flags);
    }

    int* deletions = nullptr;
    int tag = 0;
    int renders = 0, loads = 0, randomizations = 0, secondPasses = 0;
    bool background = false, alwaysVisible = false, secondPass = false, givesNoImage = false;
    bool sawRendering = false;
};

/** A second registered class, so class names can differ between layers. */
class OtherStackTestLayer : public StackTestLayer
{
public:
    // Has to return its own class: with the inherited clone a rebuilt layer would come back as a
    // plain StackTestLayer.
    Layer* clone() override                         { return new OtherStackTestLayer(); }
};

/** The class an old saved name is renamed to. */
class StylizedColorEffect : public StackTestLayer
{
public:
    Layer* clone() override                         { return new StylizedColorEffect(); }
};

/** A registered sub-layer effect. */
class StackTestSubLayer : public SubLayer
{
public:
    Layer* clone() override                         { return new StackTestSubLayer(); }
};

/** Registers the stack's test classes once for this test program: the registries keep prototypes for
    the whole run.
*/
class StackRegistryEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        registerLayerEffect (new StackTestLayer());
        registerLayerEffect (new OtherStackTestLayer());
        registerLayerEffect (new StylizedColorEffect());
        registerSubLayerEffect (new StackTestSubLayer());
    }
};

// The initialiser runs before main, so the environment is known when the tests start. GoogleTest
// takes ownership of the object, so it must not be deleted here.
static auto* const stackRegistryEnvironment = ::testing::AddGlobalTestEnvironment (new StackRegistryEnvironment());

/** Records what the stack asks of its owner. */
class RecordingOwner : public LayerManagerCallback
{
public:
    void startRender (bool showBusyOverlay, const SxRect* region) override
    {
        // Copies the region, so the record stays valid after the call returns. A null region is
        // stored as the empty rectangle, which isRectUnset recognises later.
        renders.add ({ showBusyOverlay, region != nullptr ? *region : makeEmptySxRect() });
    }

    // Differs from the callback's default of 1, so a request carrying 2.5 shows that the scale
    // came from the owner.
    float getRenderScale() override                 { return 2.5f; }
    void layerSelectionChanged() override           { ++selectionChanges; }

    struct Render { bool overlay; SxRect region; };
    juce::Array<Render> renders;
    int selectionChanges = 0;
};

/** A stack of a base layer and n test layers tagged 1..n. */
struct TestStack
{
    // The base takes index 0 and the layer tagged i takes index i. The manager owns the added
    // layers, and the callback is set first so that reports have somewhere to go.
    explicit TestStack (int userLayers, int* deletions = nullptr)
    {
        manager.callback = &owner;
        base = new StackBaseLayer();
        manager.addLayer (base);

        for (int i = 1; i <= userLayers; ++i)
        {
            auto* layer = new StackTestLayer();
            layer->tag = i;
            layer->deletions = deletions;
            manager.addLayer (layer);
        }
    }

    // Gives null for the base at index 0 and for an index outside the stack, so it is meant for
    // the test layers above the base.
    StackTestLayer* at (int index) const            { return dynamic_cast<StackTestLayer*> (manager.layers[index]); }

    // Declared before the manager, so it is destroyed after it and the callback pointer stays
    // valid for the manager's whole life.
    RecordingOwner owner;
    LayerManager manager;
    StackBaseLayer* base = nullptr;
};

//==============================================================================
TEST (LayerManager, StructuralOperations)
{
    int deletions = 0;
    TestStack stack (3, &deletions);
    auto& manager = stack.manager;
    auto* one = stack.at (1);
    auto* two = stack.at (2);

    // Layers not in the stack: nothing is deleted, inserted or invalidated.
    StackTestLayer stranger;
    // Cleared by hand, so that a flag found set later can only come from the calls under test.
    for (auto* l : manager.layers) l->dirty = false;
    manager.removeLayer (&stranger);
    // The manager turns this layer down and so does not take it over; the unique_ptr deletes it
    // instead.
    auto refused = std::make_unique<StackTestLayer>();
    manager.insertLayerBefore (refused.get(), &stranger);
    EXPECT_EQ (manager.layers.size(), 4);
    EXPECT_EQ (deletions, 0);
    EXPECT_FALSE (stack.at (3)->dirty);
    // A layer that is not found is reported as the size of the stack, here 4, and not as -1.
    EXPECT_EQ (manager.findLayer (&stranger), 4);

    auto* inserted = new StackTestLayer();
    manager.insertLayerBefore (inserted, two);
    EXPECT_EQ (manager.findLayer (inserted), 2);
    EXPECT_EQ (inserted->layerManager, &manager);

    // Inserting after index -1 means in front of everything, which pushes the base from 0 to 1.
    manager.insertLayerAfter (new StackTestLayer(), -1);
    EXPECT_EQ (manager.findLayer (stack.base), 1);
    manager.removeLayer (manager.layers[0]);
    EXPECT_EQ (manager.layers[0], stack.base);

    // Detaching takes the layer out without deleting it, so the same object can be added again and
    // ends up on top.
    manager.detachLayer (one);
    EXPECT_EQ (manager.findLayer (one), manager.layers.size());
    manager.addLayer (one);
    EXPECT_EQ (manager.layers.getLast(), one);

    // Removing a layer invalidates the dependent layers above it.
    for (auto* l : manager.layers) l->dirty = false;
    // The order is now base, inserted, two, three, one, so index 3 holds the layer tagged 3. It
    // ignores what lies below, yet the invalidation has to go past it and still reach one at the
    // top.
    stack.at (3)->dependsOnLayersBelow = false;
    manager.removeLayer (inserted);
    EXPECT_TRUE (one->dirty);
    EXPECT_FALSE (stack.base->dirty);

    // Without deleting: erased, not deleted.
    const int before = deletions;
    manager.removeLayer (two, false);
    EXPECT_EQ (deletions, before);
    EXPECT_EQ (manager.findLayer (two), manager.layers.size());
    // The stack gave this layer up, so the test deletes it.
    delete two;
}

TEST (LayerManager, InsertAboveSelectionUsesTheTopLevelLayerOfASelectedSubLayer)
{
    TestStack stack (3);
    auto* sub = new StackTestSubLayer();
    stack.at (1)->addSubLayer (sub);
    // The selected sub-layer belongs to the layer at index 1, so the new layer has to land at 2,
    // directly above that parent.
    stack.manager.selectLayer (sub, true);

    auto* layer = new StackTestLayer();
    stack.manager.insertLayerAboveSelection (layer);
    EXPECT_EQ (stack.manager.findLayer (layer), 2);

    // Selecting null with the second argument true clears the selection; without one, the new
    // layer goes to the top.
    stack.manager.selectLayer (nullptr, true);
    auto* onTop = new StackTestLayer();
    stack.manager.insertLayerAboveSelection (onTop);
    EXPECT_EQ (stack.manager.layers.getLast(), onTop);
}

TEST (LayerManager, BackgroundLayerMovesToIndexOne)
{
    TestStack stack (3);
    stack.at (3)->background = true;
    auto* background = stack.at (3);

    EXPECT_EQ (stack.manager.getBackgroundLayer(), background);
    // Index 0 stays reserved for the base: base, 1, 2, 3 becomes base, 3, 1, 2.
    stack.manager.moveBackgroundLayerToBottom();
    EXPECT_EQ (stack.manager.layers[1], background);
    EXPECT_EQ (stack.manager.layers.size(), 4);
}

TEST (LayerManager, ReplaceFirstLayerWithAndWithoutDeleting)
{
    int deletions = 0;
    TestStack stack (2, &deletions);
    auto* oldFirst = stack.at (1);

    auto* replacement = new StackTestLayer();
    // The first layer is the one directly above the base, and its replacement goes to the top
    // rather than into its place: base, 1, 2 becomes base, 2, replacement.
    stack.manager.replaceFirstLayer (replacement, false);
    EXPECT_EQ (deletions, 0);
    EXPECT_EQ (stack.manager.layers.getLast(), replacement);
    EXPECT_EQ (stack.manager.findLayer (oldFirst), stack.manager.layers.size());
    delete oldFirst;
    EXPECT_EQ (deletions, 1);

    // Index 1 now holds the layer tagged 2, so that is the one deleted. Replacements carry no
    // counter, which is why the total is 2.
    stack.manager.replaceFirstLayer (new StackTestLayer(), true);
    EXPECT_EQ (deletions, 2);
    EXPECT_EQ (stack.manager.layers.size(), 3);
}

TEST (LayerManager, RemoveAllLayersInItsFourModes)
{
    // Three layers are counted, the base and two above it. Keeping the base leaves a size of 1 and
    // at most 2 deletions.
    struct Case { bool includeBase, deleteLayers; int sizeAfter, deletionsAfter; };

    for (auto c : { Case { true, true, 0, 3 }, Case { true, false, 0, 0 },
                    Case { false, true, 1, 2 }, Case { false, false, 1, 0 } })
    {
        int deletions = 0;
        auto* stack = new TestStack (2, &deletions);
        auto kept = stack->manager.layers;

        // The base layer counts its deletion too.
        auto* countedBase = new StackTestLayer();
        countedBase->deletions = &deletions;
        // Deletes the original base, which has no counter. stack->base dangles from here on and
        // must not be read.
        stack->manager.removeLayer (stack->base);
        stack->manager.insertLayerAfter (countedBase, -1);
        // Forgets the deletions made while preparing, so the count belongs to removeAllLayers
        // alone.
        deletions = 0;
        // When the stack drops layers without deleting them, this list of pointers is the only way
        // left to reach them.
        kept = stack->manager.layers;

        stack->manager.removeAllLayers (c.includeBase, c.deleteLayers);
        EXPECT_EQ (stack->manager.layers.size(), c.sizeAfter);
        EXPECT_EQ (deletions, c.deletionsAfter);

        // Dropped layers now belong to the test. A base that stayed in the stack is skipped,
        // because the manager still owns it and deleting it here would free it twice.
        if (! c.deleteLayers)
            for (auto* layer : kept)
                if (! stack->manager.layers.contains (layer))
                    delete layer;

        delete stack;
    }
}

//==============================================================================
TEST (LayerManager, Selection)
{
    TestStack stack (3);
    auto& manager = stack.manager;
    auto* one = stack.at (1);
    auto* two = stack.at (2);
    auto* sub = new StackTestSubLayer();
    two->addSubLayer (sub);

    // Index 0 is the answer both for no selection and for a selected base, so the index alone
    // cannot tell the two apart.
    EXPECT_EQ (manager.getSelectedLayerIndex(), 0);
    manager.selectLayer (stack.base, true);
    EXPECT_EQ (manager.getSelectedLayerIndex(), 0);

    manager.selectLayer (one, true);
    // The second argument decides between replacing the selection (true) and adding to it (false).
    manager.selectLayer (two, false);
    EXPECT_TRUE (one->isSelected());
    EXPECT_TRUE (two->isSelected());
    EXPECT_FALSE (stack.base->isSelected());
    EXPECT_EQ (manager.getSelectedLayers().size(), 2);
    // Randomizing needs exactly one target: with two layers selected it answers false and touches
    // neither.
    EXPECT_FALSE (manager.randomizeSelectedLayer());
    EXPECT_EQ (one->randomizations + two->randomizations, 0);

    manager.selectLayer (sub, true);
    EXPECT_FALSE (one->isSelected());
    EXPECT_FALSE (two->isSelected());
    EXPECT_EQ (manager.getSelectedLayer(), sub);
    // For a selected sub-layer the index is that of the top-level layer holding it, here two at
    // index 2.
    EXPECT_EQ (manager.getSelectedLayerIndex(), 2);

    // Bottom first, each layer before its sub-layers.
    manager.selectLayer (two, false);
    EXPECT_EQ (manager.getSelectedLayer(), two);

    manager.selectLayer (one, true);
    EXPECT_TRUE (manager.randomizeSelectedLayer());
    EXPECT_EQ (one->randomizations, 1);

    // Six selectLayer calls were made, the one for the base included, and each was reported once.
    EXPECT_EQ (stack.owner.selectionChanges, 6);
}

//==============================================================================
TEST (LayerManager, RefreshCascadeInvalidatesTheLayerAndItsDependantsAbove)
{
    TestStack stack (4);
    // This layer does not use the picture below it, so a change further down must leave it clean.
    stack.at (4)->dependsOnLayersBelow = false;

    for (auto* l : stack.manager.layers) l->dirty = false;
    stack.manager.invalidateFromLayer (stack.at (2), false);

    EXPECT_FALSE (stack.at (1)->dirty);
    EXPECT_TRUE (stack.at (2)->dirty);
    EXPECT_TRUE (stack.at (3)->dirty);
    EXPECT_FALSE (stack.at (4)->dirty);
    // With false only the flags change; the same call with true also asks the owner for one
    // render.
    EXPECT_TRUE (stack.owner.renders.isEmpty());

    stack.manager.invalidateFromLayer (stack.at (2), true);
    EXPECT_EQ (stack.owner.renders.size(), 1);
}

TEST (LayerManager, UpdateLayersAboveAnswersWhetherAnythingMustRender)
{
    TestStack stack (3);
    stack.at (2)->dependsOnLayersBelow = false;
    stack.at (3)->dependsOnLayersBelow = false;

    for (auto* l : stack.manager.layers) l->dirty = false;
    // Both layers above are clean and independent, so there is nothing to render, and the layer
    // passed in is not marked itself.
    EXPECT_FALSE (stack.manager.updateLayersAbove (stack.at (1), false));
    EXPECT_FALSE (stack.at (1)->dirty);

    // A layer above that is already dirty is enough for a yes, even when it does not depend on the
    // one below.
    stack.at (3)->dirty = true;
    EXPECT_TRUE (stack.manager.updateLayersAbove (stack.at (1), false));

    stack.at (2)->dependsOnLayersBelow = true;
    for (auto* l : stack.manager.layers) l->dirty = false;
    // Layer 2 depends on its input again, so it gets marked, and the second argument sends one
    // render request to the owner.
    EXPECT_TRUE (stack.manager.updateLayersAbove (stack.at (1), true));
    EXPECT_TRUE (stack.at (2)->dirty);
    EXPECT_EQ (stack.owner.renders.size(), 1);
    EXPECT_FALSE (stack.manager.updateLayersAbove (nullptr, true));
}

TEST (LayerManager, LayerChangeReportsReachTheOwner)
{
    TestStack stack (2);

    // A change reported without a region arrives at the owner as an unset rectangle.
    stack.at (1)->layerChanged (nullptr);
    ASSERT_EQ (stack.owner.renders.size(), 1);
    EXPECT_TRUE (isRectUnset (stack.owner.renders[0].region));

    for (auto* l : stack.manager.layers) l->dirty = false;
    SxRect region { 1.0f, 1.0f, 3.0f, 2.0f };
    // The region is passed on as given, and the layer and the dependent one above it are both
    // marked.
    stack.at (1)->layerChanged (&region);
    ASSERT_EQ (stack.owner.renders.size(), 2);
    EXPECT_EQ (stack.owner.renders[1].region.right, 3.0f);
    EXPECT_TRUE (stack.owner.renders[1].overlay);
    EXPECT_TRUE (stack.at (1)->dirty);
    EXPECT_TRUE (stack.at (2)->dirty);
}

//==============================================================================
TEST (LayerManager, RenderWithOnlyTheBase)
{
    TestStack stack (0);

    // With the last argument true the caller receives a picture to release. The base cannot give
    // its own away, so a copy is made.
    auto* copy = stack.manager.renderLayers (nullptr, false, true);
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy, &stack.base->picture);
    EXPECT_EQ (copy->getPixel (1, 1), stack.base->picture.getPixel (1, 1));
    copy->release();

    // Without taking the result, the caller gets the layer's own picture and must not release it.
    EXPECT_EQ (stack.manager.renderLayers (nullptr, false, false), &stack.base->picture);

    LayerManager empty;
    EXPECT_EQ (empty.renderLayers (nullptr, false, true), nullptr);
}

TEST (LayerManager, RenderChainsVisibleLayersAndSkipsHiddenOnes)
{
    TestStack stack (3);
    stack.at (2)->visible = false;

    auto* result = stack.manager.renderLayers (nullptr, false, false);
    ASSERT_NE (result, nullptr);
    // The result is the top layer's buffer itself, not a copy of it.
    EXPECT_EQ (result, stack.at (3)->outputImage);
    EXPECT_EQ (stack.at (2)->renders, 0);
    EXPECT_EQ (stack.at (3)->lastRequest.scale, 2.5f);
    // The picture is 6 wide and the region ends at 5, so the right edge names the last column and
    // not the width.
    EXPECT_EQ (stack.at (3)->lastRequest.region.right, 5.0f);

    // A hidden layer that is always visible renders.
    stack.at (2)->alwaysVisible = true;
    stack.manager.invalidateAllLayers();
    stack.manager.renderLayers (nullptr, false, false);
    EXPECT_EQ (stack.at (2)->renders, 1);
}

TEST (LayerManager, TakeResultHandsOverTheTopBuffer)
{
    TestStack stack (2);

    auto* result = stack.manager.renderLayers (nullptr, false, true);
    ASSERT_NE (result, nullptr);
    // The top layer hands its buffer over instead of copying it, so it is left without one and the
    // caller has to release the result.
    EXPECT_EQ (stack.at (2)->outputImage, nullptr);
    EXPECT_EQ (result->getPixel (0, 0), makeSxPixel (255, 2, 0, 0));
    result->release();

    auto* again = stack.manager.renderLayers (nullptr, false, false);
    // With its buffer given away the layer cannot answer from an earlier result and renders a
    // second time.
    EXPECT_EQ (stack.at (2)->renders, 2);
    EXPECT_EQ (again, stack.at (2)->outputImage);
}

TEST (LayerManager, FullSizeRenderReleasesLowerOutputsAsItGoes)
{
    TestStack stack (3);
    // In this mode an output is dropped once the layer above has used it, so just the top buffer
    // remains. The base keeps its picture.
    stack.manager.fullSize = true;

    stack.manager.renderLayers (nullptr, false, false);
    EXPECT_EQ (stack.at (1)->outputImage, nullptr);
    EXPECT_EQ (stack.at (2)->outputImage, nullptr);
    EXPECT_NE (stack.at (3)->outputImage, nullptr);
    EXPECT_EQ (stack.base->picture.width, 6);
}

TEST (LayerManager, SecondPassAndPendingRequest)
{
    TestStack stack (2);
    stack.at (1)->secondPass = true;

    LayerRenderRequest pending;
    // Differs from the owner's 2.5, which shows whether the pending request was the one used.
    pending.scale = 7.0f;
    stack.manager.setPendingRenderRequest (pending);

    auto* result = stack.manager.renderLayers (nullptr, false, true);
    ASSERT_NE (result, nullptr);
    EXPECT_EQ (stack.at (1)->secondPasses, 1);
    EXPECT_EQ (stack.at (2)->lastRequest.scale, 7.0f);
    result->release();

    // The pending request is good for a single render; this one falls back to the scale of the
    // owner.
    stack.manager.renderLayers (nullptr, false, false);
    EXPECT_EQ (stack.at (2)->lastRequest.scale, 2.5f);
}

TEST (LayerManager, ALayerWithoutImagePassesTheImageBelowThrough)
{
    TestStack stack (3);
    stack.at (2)->givesNoImage = true;

    auto* result = stack.manager.renderLayers (nullptr, false, false);
    ASSERT_NE (result, nullptr);
    EXPECT_EQ (stack.at (3)->renders, 1);
    // Layer 2 yields nothing, so layer 3 works on the output of layer 1 as if layer 2 were not
    // there.
    EXPECT_EQ (stack.at (3)->lastRequest.currentImage, stack.at (1)->outputImage);

    // Without a base picture there is nothing to render.
    stack.base->givesPicture = false;
    EXPECT_EQ (stack.manager.renderLayers (nullptr, false, true), nullptr);
}

TEST (LayerManager, AThreadAskedToStopGetsNothingAndRenderingIsReported)
{
    TestStack stack (2);
    juce::WaitableEvent finished;
    // The lambda refers to locals of this test, so they have to stay alive until it has signalled.
    // The time limit turns a hang into a failure.
    juce::Thread::launch ([&stack, &finished] { stack.manager.renderLayers (nullptr, false, false); finished.signal(); });
    ASSERT_TRUE (finished.wait (5000));

    EXPECT_TRUE (stack.at (2)->sawRendering);
    EXPECT_FALSE (stack.manager.isRendering());

    // Makes the outputs stale, so that the next render would have work to do if it did not stop.
    stack.manager.invalidateAllLayers();
    stack.at (1)->givesNoImage = true;

    struct RenderThread : public juce::Thread
    {
        RenderThread (LayerManager& m) : juce::Thread ("render"), manager (m) {}

        void run() override
        {
            rendering = manager.isRendering();
            // The thread asks itself to stop before it renders, so the exit request is already
            // there when the render begins and the outcome does not depend on timing.
            signalThreadShouldExit();
            result = manager.renderLayers (nullptr, false, false);
            sawRendering = manager.isRendering();
        }

        LayerManager& manager;
        // Starts as a non-null marker that must not be dereferenced: a null found later was really
        // returned by renderLayers. The flags start as true for the same reason.
        SxImageRgbaBytes* result = reinterpret_cast<SxImageRgbaBytes*> (1);
        bool rendering = true, sawRendering = true;
    } thread (stack.manager);

    thread.startThread();
    // Joining first makes it safe to read the thread's members afterwards.
    ASSERT_TRUE (thread.waitForThreadToExit (5000));
    EXPECT_EQ (thread.result, nullptr);
    EXPECT_FALSE (thread.rendering);
    EXPECT_FALSE (stack.manager.isRendering());
}

//==============================================================================
// Persistence

TEST (LayerManager, SavesTheStackKeys)
{
    TestStack stack (2);
    // Clears the selection, so the stored indexes are those for nothing selected: 0 for the layer
    // and -1 for the sub-layer.
    stack.manager.selectLayer (nullptr, true);

    SxPropertySet set;
    PropertySetFlags flags;
    stack.manager.saveToPropertySet (set, &flags);

    // The base is not saved, so the count is 2 for a stack of three and the numbered keys start at
    // 1.
    EXPECT_EQ (set.getAllProperties().getAllKeys().joinIntoString (","),
               "LayerCount,SelectedLayer,SelectedSubLayer,ClassName1,EffectDictionary1,SubLayerCount1,"
               "ClassName2,EffectDictionary2,SubLayerCount2");
    EXPECT_EQ (set.getValue ("LayerCount", {}), "2");
    EXPECT_EQ (set.getValue ("SelectedLayer", {}), "0");
    EXPECT_EQ (set.getValue ("SelectedSubLayer", {}), "-1");
    EXPECT_EQ (set.getValue ("ClassName2", {}), "StackTestLayer");
    EXPECT_TRUE (set.getValue ("EffectDictionary1", {}).startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <plist><dict>"));
    EXPECT_EQ (set.getValue ("SubLayerCount1", {}), "0");
}

static void expectSameStack (TestStack& original, TestStack& loaded)
{
    // A failed ASSERT leaves just this helper; the test that called it carries on.
    ASSERT_EQ (loaded.manager.layers.size(), original.manager.layers.size());
    EXPECT_EQ (loaded.manager.layers[0], loaded.base);

    // Starts above the base, which is not rebuilt by loading and for which at() would return null.
    for (int i = 1; i < original.manager.layers.size(); ++i)
    {
        EXPECT_EQ (getLayerClassName (*loaded.manager.layers[i]), getLayerClassName (*original.manager.layers[i]));
        EXPECT_EQ (loaded.at (i)->tag, original.at (i)->tag);
        EXPECT_EQ (loaded.at (i)->name, original.at (i)->name);
        EXPECT_EQ (loaded.at (i)->opacity, original.at (i)->opacity);
        EXPECT_EQ (loaded.at (i)->subLayers.size(), original.at (i)->subLayers.size());
    }
}

TEST (LayerManager, RoundTripsInBothForms)
{
    for (bool binary : { false, true })
    {
        TestStack original (2);
        original.at (1)->name = "first";
        original.at (2)->opacity = 0.25f;
        auto* other = new OtherStackTestLayer();
        other->tag = 9;
        original.manager.addLayer (other);
        auto* sub = new StackTestSubLayer();
        sub->name = "effect";
        original.at (2)->addSubLayer (sub);
        // Finding a sub-layer again takes both stored indexes, the parent's and its own.
        original.manager.selectLayer (sub, true);

        SxPropertySet set;
        PropertySetFlags flags;
        flags.binaryForm = binary;
        original.manager.saveToPropertySet (set, &flags);

        // Holds nothing but a base, so everything found above it after the load came from the set.
        TestStack loaded (0);
        loaded.manager.loadFromPropertySet (set, nullptr, &flags, true);

        expectSameStack (original, loaded);
        EXPECT_EQ (loaded.at (2)->subLayers[0]->name, "effect");
        EXPECT_EQ (loaded.manager.getSelectedLayer(), loaded.at (2)->subLayers[0]);
        // The last argument of the load is true, which asks for one render after the whole stack
        // is rebuilt.
        EXPECT_EQ (loaded.owner.renders.size(), 1);
    }
}

TEST (LayerManager, UpgradeHookRunsOnlyForTheXmlForm)
{
    TempDataFolder folder;

    struct UpgradingApp : public GenericAppComponent
    {
        void upgradeLoadedPropertySet (SxPropertySet& set) override
        {
            ++upgrades;
            // Setting the count to 0 makes the hook's effect visible: the stack comes back empty
            // only if the hook runs before the layers are read.
            set.setInt ("LayerCount", 0);
        }

        int upgrades = 0;
    } app;

    TestStack original (1);
    SxPropertySet set;
    PropertySetFlags xmlForm;
    original.manager.saveToPropertySet (set, &xmlForm);

    TestStack loaded (1);
    loaded.manager.loadFromPropertySet (set, nullptr, &xmlForm, false);
    EXPECT_EQ (app.upgrades, 1);
    EXPECT_EQ (loaded.manager.layers.size(), 1);     // the hook rewrote the set

    SxPropertySet binarySet;
    PropertySetFlags binaryForm;
    binaryForm.binaryForm = true;
    original.manager.saveToPropertySet (binarySet, &binaryForm);
    loaded.manager.loadFromPropertySet (binarySet, nullptr, &binaryForm, false);
    EXPECT_EQ (app.upgrades, 1);
    // The binary set kept its count of 1, so the base and one layer are there.
    EXPECT_EQ (loaded.manager.layers.size(), 2);
}

TEST (LayerManager, UndoFastPathReloadsOnlyTheActiveLayer)
{
    // The short way needs an active layer that exists above the base and a selection equal to the
    // saved one. Index 0 is the base, 3 lies beyond the two layers, and the last case selects
    // layer 1 although the snapshot has 2.
    struct Case { int activeUndoLayer; bool changeSelection; bool fastPath; };

    for (auto c : { Case { 2, false, true }, Case { 0, false, false }, Case { 3, false, false },
                    Case { 2, true, false } })
    {
        TestStack stack (2);
        stack.manager.selectLayer (stack.at (2), true);
        // Gives the layers cached outputs, which the short way has to keep and a rebuild has to
        // lose.
        stack.manager.renderLayers (nullptr, false, false);

        SxPropertySet snapshot;
        PropertySetFlags flags;
        flags.binaryForm = true;
        stack.at (2)->tag = 42;
        stack.manager.saveToPropertySet (snapshot, &flags);
        snapshot.setInt ("ActiveUndoLayer", c.activeUndoLayer);
        // The snapshot holds 42 and the live layer 7, so finding 42 again proves that the settings
        // were reloaded.
        stack.at (2)->tag = 7;

        if (c.changeSelection)
            stack.manager.selectLayer (stack.at (1), true);

        auto* firstLayer = stack.at (1);
        auto* firstOutput = firstLayer->outputImage;
        ASSERT_NE (firstOutput, nullptr);
        // Forgets earlier requests, so what is counted below comes from the load.
        stack.owner.renders.clear();

        stack.manager.loadFromPropertySet (snapshot, nullptr, &flags, false);

        if (c.fastPath)
        {
            EXPECT_EQ (stack.at (1), firstLayer);
            EXPECT_EQ (stack.at (1)->outputImage, firstOutput);
            EXPECT_EQ (stack.at (1)->loads, 0);
            EXPECT_EQ (stack.at (2)->tag, 42);
            ASSERT_EQ (stack.owner.renders.size(), 1);
            // The short way asks for a render by itself although the last argument is false; a
            // rebuild with false leaves that to the caller.
            EXPECT_TRUE (stack.owner.renders[0].overlay);
        }
        else
        {
            // Rebuilt: a fresh layer that loaded its settings and has no cached output yet.
            EXPECT_EQ (stack.at (1)->loads, 1) << c.activeUndoLayer;
            EXPECT_EQ (stack.at (1)->outputImage, nullptr);
            EXPECT_EQ (stack.at (2)->tag, 42);
            EXPECT_TRUE (stack.owner.renders.isEmpty());
        }
    }
}

TEST (LayerManager, LoadingSkipsWhatItCannotRebuild)
{
    SxPropertySet set;
    // Of the five entries the first has an unknown class, the second no readable XML and the third
    // a name in the wrong case. Entries 4 and 5 load, which makes three layers with the base.
    set.setInt ("LayerCount", 5);
    // Refers to the stored number, not to the place after skipping: entry 4 ends up at index 1 and
    // is the one selected.
    set.setInt ("SelectedLayer", 4);
    set.setString ("ClassName1", "NoSuchLayer");
    set.setString ("EffectDictionary1", "<plist/>");
    set.setString ("ClassName2", "StackTestLayer");
    set.setString ("EffectDictionary2", "not xml at all");
    set.setString ("ClassName3", "stacktestlayer");                     // names compare case-sensitively
    set.setString ("EffectDictionary3", "<plist><dict/></plist>");
    set.setString ("ClassName4", "StylizedColorV4Effect");              // renamed class
    set.setString ("EffectDictionary4", "<plist><dict><key>tag</key><string>4</string></dict></plist>");
    set.setString ("ClassName5", "StackTestLayer");
    set.setString ("EffectDictionary5", "<plist><dict><key>tag</key><string>5</string></dict></plist>");

    // The layer already in this stack has to give way to the loaded ones.
    TestStack stack (1);
    PropertySetFlags flags;
    stack.manager.loadFromPropertySet (set, nullptr, &flags, false);

    ASSERT_EQ (stack.manager.layers.size(), 3);
    EXPECT_EQ (getLayerClassName (*stack.manager.layers[1]), "StylizedColorEffect");
    EXPECT_EQ (stack.at (1)->tag, 4);
    EXPECT_EQ (stack.at (2)->tag, 5);
    EXPECT_TRUE (stack.at (1)->isSelected());                          // chosen by the stored index 4

    // The binary form loads defaults for a missing dictionary.
    SxPropertySet binarySet;
    binarySet.setInt ("LayerCount", 1);
    binarySet.setString ("ClassName1", "StackTestLayer");
    PropertySetFlags binary;
    binary.binaryForm = true;
    stack.manager.loadFromPropertySet (binarySet, nullptr, &binary, false);
    ASSERT_EQ (stack.manager.layers.size(), 2);
    EXPECT_EQ (stack.at (1)->tag, 0);
    EXPECT_TRUE (stack.at (1)->isSelected());                          // no candidate: the top layer
}

TEST (LayerManager, StoredCountsAreBoundedByTheValuesPresent)
{
    TestStack original (2);
    SxPropertySet set;
    PropertySetFlags flags;
    original.manager.saveToPropertySet (set, &flags);
    // Claims far more layers than the set holds. Trusting the number would keep the loop busy for
    // about two billion rounds, so reading has to be limited by the values present.
    set.setInt ("LayerCount", 2147483647);
    set.setInt ("SubLayerCount1", 2147483647);

    TestStack loaded (0);
    const auto start = juce::Time::getMillisecondCounter();
    loaded.manager.loadFromPropertySet (set, nullptr, &flags, false);
    // Unsigned subtraction gives the right span even if the millisecond counter wraps in between.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 5000u);
    EXPECT_EQ (loaded.manager.layers.size(), 3);

    SxPropertySet preset;
    // A negative count means nothing to add, which still counts as success.
    preset.setInt ("LayerCount", -5);
    EXPECT_TRUE (loaded.manager.addLayersFromPropertySet (preset, nullptr, false));
    EXPECT_EQ (loaded.manager.layers.size(), 3);
}

//==============================================================================
TEST (LayerManager, LayerPresetsSaveSelectedLayersOnly)
{
    TestStack stack (3);
    SxPropertySet empty;
    stack.manager.saveSelectedLayersToPropertySet (empty);
    // With nothing selected the count is the one key written.
    EXPECT_EQ (empty.getAllProperties().size(), 1);
    EXPECT_EQ (empty.getValue ("LayerCount", {}), "0");

    stack.manager.selectLayer (stack.at (1), true);
    stack.manager.selectLayer (stack.at (3), false);
    stack.manager.selectLayer (stack.base, false);
    // Three layers are selected, but this one opts out and the base is not saved, so the preset
    // holds just the layer tagged 3.
    stack.at (1)->inLayerPresets = false;

    SxPropertySet preset;
    stack.manager.saveSelectedLayersToPropertySet (preset);
    EXPECT_EQ (preset.getValue ("LayerCount", {}), "1");
    // Presets number their layers from 0, unlike a saved stack, which starts at 1.
    EXPECT_EQ (preset.getValue ("ClassName0", {}), "StackTestLayer");
    EXPECT_FALSE (preset.containsKey ("SelectedLayer"));

    TestStack target (1);
    EXPECT_TRUE (target.manager.addLayersFromPropertySet (preset, nullptr, true));
    ASSERT_EQ (target.manager.layers.size(), 3);
    EXPECT_EQ (target.at (2)->tag, 3);
    // The added layer becomes the selection and replaces what was selected before.
    EXPECT_TRUE (target.at (2)->isSelected());
    EXPECT_FALSE (target.at (1)->isSelected());
    EXPECT_EQ (target.owner.renders.size(), 1);
}

TEST (LayerManager, LayerPresetLimit)
{
    TempDataFolder folder;

    struct LimitedApp : public GenericAppComponent
    {
        int getMaxLayerCount() override             { return limit; }
        int limit = 10;
    } app;

    SxPropertySet preset;
    preset.setInt ("LayerCount", 3);
    // Class names alone are enough to add layers; no dictionaries are stored.
    for (int i = 0; i < 3; ++i)
        preset.setString ("ClassName" + juce::String (i), "StackTestLayer");

    struct Case { int stackSize; int limit; bool accepted; };

    // The base does not count towards the limit: a stack of 8 has 7 layers above it and reaches
    // exactly 10 with the preset, while 9 would reach 11 and is refused. A limit of -1 means none.
    for (auto c : { Case { 8, 10, true }, Case { 9, 10, false }, Case { 40, -1, true } })
    {
        app.limit = c.limit;
        // One less, because TestStack adds the base on its own.
        TestStack stack (c.stackSize - 1);
        EXPECT_EQ (stack.manager.addLayersFromPropertySet (preset, nullptr, false), c.accepted) << c.stackSize;
        // A refused preset adds none of its layers instead of filling the stack up to the limit.
        EXPECT_EQ (stack.manager.layers.size(), c.accepted ? c.stackSize + 3 : c.stackSize);
    }
}
