// The application categories, layers made from effect prototypes, and choosing an effect.
#include "tests/framework/app/EffectsTestSupport.h"

#include "resources/pictures/InterfacePictures.h"

#include <gtest/gtest.h>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace EffectsTestFile
{

using namespace effectstest;

class EffectsTest : public EffectsFixture {};

//==============================================================================
TEST_F (EffectsTest, TheFirstPrototypeMakesTheApplicationsCategoryAndANewCategoryTakesTheNextOnes)
{
    auto& app = component();
    EXPECT_TRUE (app.appCategories.isEmpty());
    EXPECT_EQ (app.currentAppCategoryIndex, -1);
    EXPECT_EQ (app.currentStyleGroupIndex, -1);

    app.addEffectPrototype (nullptr);
    EXPECT_TRUE (app.appCategories.isEmpty()) << "nothing to register";

    app.addEffectPrototype (&effectPrototype);

    ASSERT_EQ (app.appCategories.size(), 1);
    auto* first = app.appCategories[0];
    EXPECT_EQ (first->name, "Effects Test");
    EXPECT_EQ (first->icon.getWidth(), 128);
    EXPECT_EQ (first->icon.getHeight(), 128);
    EXPECT_EQ (InterfacePictures::get ("icon_png").getWidth(), 1024) << "scaled down from the program's icon";
    EXPECT_EQ (first->prototypes, juce::Array<Layer*> ({ &effectPrototype }));
    EXPECT_EQ (app.currentAppCategoryIndex, 0);

    juce::Image icon (juce::Image::ARGB, 16, 16, true);
    app.addAppCategory ("Tints", icon);

    EXPECT_EQ (app.currentAppCategoryIndex, 1);
    EXPECT_EQ (app.appCategories[1]->name, "Tints");
    EXPECT_TRUE (app.appCategories[1]->icon == icon);
    EXPECT_TRUE (app.appCategories[1]->prototypes.isEmpty());

    app.addEffectPrototype (&tintPrototype);

    EXPECT_EQ (app.appCategories[1]->prototypes, juce::Array<Layer*> ({ &tintPrototype }));
    EXPECT_EQ (first->prototypes.size(), 1) << "the first category keeps only its own";
    EXPECT_EQ (app.getAppNames(), juce::StringArray ({ "Effects Test", "Tints" }));

    // With a style group chosen, prototypes go to the group.
    app.appCategories[1]->styleGroups.push_back ({ "Warm", {} });
    app.currentStyleGroupIndex = 0;
    app.addEffectPrototype (&effectPrototype);
    EXPECT_EQ (app.appCategories[1]->styleGroups[0].prototypes, juce::Array<Layer*> ({ &effectPrototype }));
    EXPECT_EQ (app.appCategories[1]->prototypes.size(), 1);
}

TEST_F (EffectsTest, CreateLayerAnswersARandomizedConnectedLayerOutsideTheStack)
{
    registerPrototypes();
    openPicture();

    EXPECT_EQ (component().createLayer (nullptr), nullptr);

    const auto before = stack().getLayers();
    std::unique_ptr<Layer> made (component().createLayer (&tintPrototype));
    auto* layer = dynamic_cast<EffectsTestTintLayer*> (made.get());

    ASSERT_NE (layer, nullptr);
    EXPECT_NE (made.get(), &tintPrototype) << "a clone, not the prototype";
    EXPECT_EQ (layer->randomizeCalls, 1);
    EXPECT_GE (layer->amount, 100) << "random settings";
    EXPECT_EQ (layer->layerManager, &stack());
    EXPECT_EQ (layer->layerCallback, static_cast<LayerCallback*> (&component()));
    EXPECT_EQ (layer->workingImageSeen, component().workingImage) << "sized to the working picture";
    EXPECT_TRUE (layer->needsRender());
    EXPECT_EQ (stack().getLayers(), before) << "the layer is not put in the stack";
    EXPECT_EQ (tintPrototype.randomizeCalls, 0) << "the prototype stays as registered";
}

TEST_F (EffectsTest, SelectEffectIgnoresBadIndicesAndWorksOnlyOnAPicture)
{
    registerPrototypes();

    component().selectEffect (0, true);
    EXPECT_EQ (stack().getLayers().size(), 0) << "before a picture nothing happens";

    openPicture();
    const auto opened = stack().getLayers();
    ASSERT_EQ (opened.size(), 2);

    for (const int index : { -1, 2, 99 })
    {
        component().selectEffect (index, true);
        EXPECT_EQ (stack().getLayers(), opened) << "index " << index;
        EXPECT_EQ (gRenderThread, nullptr);
    }

    // A null prototype in the category is skipped too.
    component().appCategories[0]->prototypes.add (nullptr);
    component().selectEffect (2, true);
    EXPECT_EQ (stack().getLayers(), opened);
}

TEST_F (EffectsTest, SelectEffectInLayerModeAddsOneSelectedLayerOnTopWithItsControls)
{
    registerPrototypes();
    openPicture();
    auto* first = layerAt (1);
    ASSERT_NE (first, nullptr);
    const int firstDestroyed = first->destroyControlsCalls;

    component().selectEffect (1, true);

    ASSERT_EQ (stack().getLayers().size(), 3);
    EXPECT_EQ (layerAt (1), first);
    auto* added = dynamic_cast<EffectsTestTintLayer*> (layerAt (2));
    ASSERT_NE (added, nullptr);
    EXPECT_NE (added, &tintPrototype);
    EXPECT_EQ (stack().getSelectedLayers(), juce::Array<Layer*> ({ added }));
    EXPECT_EQ (added->randomizeCalls, 1);
    EXPECT_EQ (added->layerCallback, static_cast<LayerCallback*> (&component()));
    EXPECT_EQ (first->destroyControlsCalls, firstDestroyed + 1) << "the previous selection's controls go";
    EXPECT_EQ (added->controlsShownCalls, 1);
    EXPECT_EQ (added->getPanels().size(), 2);
    EXPECT_NE (gRenderThread, nullptr) << "notify renders";

    // The prototypes keep no render cache and stay out of every stack.
    EXPECT_FALSE (stack().getLayers().contains (&effectPrototype));
    EXPECT_FALSE (stack().getLayers().contains (&tintPrototype));
}

TEST_F (EffectsTest, SingleEffectModePutsThePrototypeItselfInPlaceOfTheFirstLayer)
{
    component().layerMode = false;
    registerPrototypes();
    openPicture();

    ASSERT_EQ (userLayers(), juce::Array<Layer*> ({ &effectPrototype }));
    EXPECT_EQ (effectPrototype.layerCallback, static_cast<LayerCallback*> (&component()));
    EXPECT_EQ (effectPrototype.controlsShownCalls, 1);

    // The same effect again changes nothing; another replaces it and the old one is kept, not deleted.
    component().selectEffect (0, true);
    EXPECT_EQ (effectPrototype.controlsShownCalls, 1);
    EXPECT_EQ (gRenderThread, nullptr);

    component().selectEffect (1, true);
    finishRenders();
    EXPECT_EQ (userLayers(), juce::Array<Layer*> ({ &tintPrototype }));
    EXPECT_TRUE (stack().getSelectedLayers().contains (&tintPrototype));

    // addLayer: the prototype itself in place of the first layer, selected.
    EXPECT_EQ (component().addLayer (&effectPrototype, false), &effectPrototype);
    EXPECT_EQ (userLayers(), juce::Array<Layer*> ({ &effectPrototype }));
    EXPECT_EQ (stack().getSelectedLayers(), juce::Array<Layer*> ({ &effectPrototype }));

    // The component's teardown must not delete the prototype that is still in its stack (the fixture's
    // own prototypes are deleted after it): ASan reports a double delete otherwise.
}

TEST_F (EffectsTest, AddLayerInLayerModeAppendsAConnectedClone)
{
    registerPrototypes();
    openPicture();

    EXPECT_EQ (component().addLayer (nullptr, true), nullptr);

    auto* added = component().addLayer (&tintPrototype, true);

    ASSERT_NE (added, nullptr);
    EXPECT_NE (added, &tintPrototype);
    EXPECT_EQ (stack().getLayers().getLast(), added);
    EXPECT_EQ (stack().getLayers().size(), 3);
    EXPECT_EQ (added->layerCallback, static_cast<LayerCallback*> (&component()));
    EXPECT_NE (gRenderThread, nullptr);
}

} // namespace EffectsTestFile
