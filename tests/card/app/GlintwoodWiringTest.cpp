// The product's pieces plugged together in its window: the three layer types, the product's one effect, the
// artwork move tool as default tool, the stock-preset categories of the archive, Ctrl+A with and without a
// photo, and the stock presets in the user's folder from the first start on (a second start changes nothing).
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/GlintwoodEffect.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "card/layers/HolidayTextLayer.h"
#include "card/tools/HolidayArtworkMoveTool.h"
#include "core/archive/ContentArchive.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "core/layers/LayerManager.h"
#include "framework/app/AppCategory.h"
#include "framework/render/RenderThread.h"
#include "panels/layers/LayerController.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"
#include "tests/support/ContentArchiveFixture.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <map>

namespace
{
    /** Every file and folder below the root with its bytes ("/" for folders). */
    std::map<juce::String, juce::String> snapshot (const juce::File& root)
    {
        // Keyed by the path relative to the root, so two snapshots are equal whatever order the
        // iterator walks the folders in. The "/" entries make an added or removed empty folder
        // show up too.
        std::map<juce::String, juce::String> files;

        // No flag to ignore hidden files is given, so names that start with a dot, such as the
        // ".stock-presets-14" marker, take part in the comparison.
        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
            files[entry.getFile().getRelativePathFrom (root)] = entry.isDirectory() ? juce::String ("/")
                                                                                  : entry.getFile().loadFileAsString();

        return files;
    }
}

class GlintwoodWiringTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    // The cast is unchecked: it relies on Glintwood_App building a GlintwoodAppComponent as its
    // content.
    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }
    LayerManager& stack() const                             { return *product().layerManager; }

    // Only puts the path together and creates nothing, so a test that uses it has to check that
    // the folder exists.
    juce::File presetFolder() const
    {
        return dataFolder().getDataHome().getChildFile ("Quil Glintwood").getChildFile ("EffectPresets");
    }
};

TEST_F (GlintwoodWiringTest, LayerTypesTheOneEffectTheDefaultToolAndTheStockCategories)
{
    // The lambdas capture nothing and so convert to plain function pointers, which lets one table
    // pair each class name with its own type check.
    struct Type { const char* className; bool (*is) (Layer*); };
    const Type types[] = { { "GlintwoodEffect",     [] (Layer* l) { return dynamic_cast<GlintwoodEffect*> (l) != nullptr; } },
                           { "HolidayArtworkLayer", [] (Layer* l) { return dynamic_cast<HolidayArtworkLayer*> (l) != nullptr; } },
                           { "HolidayTextLayer",    [] (Layer* l) { return dynamic_cast<HolidayTextLayer*> (l) != nullptr; } } };

    for (const auto& t : types)
    {
        // The test owns the new layer. Should the name be unknown and the result null,
        // dynamic_cast of null gives null, so the check fails with the class name instead of
        // crashing.
        std::unique_ptr<Layer> made (Layer::createFromClassName (t.className));
        EXPECT_TRUE (t.is (made.get())) << t.className;
    }

    // The category "Glintwood" offers the card layer only.
    auto& categories = product().getAppCategories();
    // The sizes are asserted, not merely expected, because the first element is read right after.
    ASSERT_EQ (categories.size(), 1);
    EXPECT_EQ (categories[0]->name, "Glintwood");
    ASSERT_EQ (categories[0]->prototypes.size(), 1);
    EXPECT_NE (dynamic_cast<GlintwoodEffect*> (categories[0]->prototypes[0]), nullptr);
    EXPECT_EQ (dynamic_cast<HolidayArtworkLayer*> (categories[0]->prototypes[0]), nullptr);

    ASSERT_NE (product().getDefaultTool(), nullptr);
    EXPECT_EQ (product().getDefaultTool()->getName(), "artworkMoveTool");
    // Compares pointers: the default tool has to be the same object as the last one in the tool
    // list, not just a tool of the same name.
    EXPECT_EQ (product().getAppTools().getLast(), product().getDefaultTool());

    // The stock categories: "EffectPresets/" entries only, sorted by plain comparison.
    ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
    const auto item = ContentArchiveFixture::bytesOf ("x");
    // "Wide" goes in before "Cards", the reverse of the order expected below. Two entries must
    // drop out of the result: the bare "EffectPresets", which has no category after a slash, and
    // "Shapes/x", which lies under another root.
    fixture.addCategory ("EffectPresets", { { "a.txt", item } })
           .addCategory ("EffectPresets/Wide", { { "w.pre", item } })
           .addCategory ("EffectPresets/Cards", { { "c.pre", item } })
           .addCategory ("Shapes/x", { { "s.png", item } });
    const ContentArchive archive (memorySource (fixture.build (true)));

    {
        // The inner block ends this override before the one for the second archive begins.
        const ScopedContentArchiveOverride scoped (archive);
        EXPECT_EQ (product().getBundledPresetEntries(), juce::StringArray ({ "EffectPresets/Cards", "EffectPresets/Wide" }));
    }

    // With nothing but the bare "EffectPresets" in the archive no category is left, so the list
    // has to be empty.
    ContentArchiveFixture none (1, ContentArchiveFormat::scrambleByte);
    none.addCategory ("EffectPresets", { { "a.txt", item } });
    const ContentArchive noStock (memorySource (none.build (true)));
    const ScopedContentArchiveOverride scoped (noStock);
    EXPECT_TRUE (product().getBundledPresetEntries().isEmpty());
}

TEST_F (GlintwoodWiringTest, CtrlAWithoutAPhotoDoesNothingAndWithOneSelectsTheArtworkAndTextLayers)
{
    // A component can take the keyboard focus only while it is showing, and the key presses below
    // depend on that focus.
    showOnDesktop();
    auto* pan = product().getPanTool();
    ASSERT_NE (pan, nullptr);
    // The default tool is the artwork move tool, the very one Ctrl+A is expected to choose.
    // Starting from the pan tool makes a switch visible.
    product().setCurrentTool (pan);
    product().grabKeyboardFocus();

    pressKey (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
    // Called directly, so that even a selection notice without a photo is shown to leave the pan
    // tool in place.
    product().layerSelectionChanged();
    EXPECT_EQ (product().getCurrentTool(), pan) << "no photo: the tool stays";
    EXPECT_TRUE (stack().getSelectedLayers().isEmpty());

    // Opening the photo starts work that can put up a modal overlay. Both waits must be over
    // before the next key press, or the overlay would receive it.
    ASSERT_TRUE (product().openImage (canvaslooks::writeSnowfieldPhoto (dataFolder().getHome()).getFullPathName(), 0));
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
    ASSERT_TRUE (pumpUntil ([] { return gRenderThread == nullptr; }));

    struct Spec { const char* name; bool text; bool visible; };
    // "Hidden Flake" is the counterexample: an artwork layer like "Star", but invisible, so Ctrl+A
    // must pass it over.
    const Spec specs[] = { { "Star", false, true }, { "Hidden Flake", false, false }, { "Greeting", true, true } };

    for (const auto& spec : specs)
    {
        // The two classes differ, so one branch is cast to Layer* to give the conditional a common
        // type. The raw pointer is handed to the stack below and not deleted here.
        Layer* layer = spec.text ? static_cast<Layer*> (new HolidayTextLayer()) : new HolidayArtworkLayer();
        layer->name = spec.name;
        layer->setVisible (spec.visible);
        layer->setLayerCallback (&product());
        layer->workingImageChanged (product().workingImage, false);
        stack().addLayer (layer);
    }

    // The layers went straight into the stack, so the controller is brought up to date before it
    // is asked to select one. The pan tool is set after the selection, so that a tool change
    // caused by selecting cannot pass for the effect of Ctrl+A.
    product().layerController->update();
    product().layerController->selectLayer (stack().layers[1], false);
    product().setCurrentTool (pan);
    product().grabKeyboardFocus();

    // Here the press must be reported as handled; the press without a photo above leaves that
    // result unchecked.
    ASSERT_TRUE (pressKey (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0)));
    juce::StringArray selected;

    for (auto* layer : stack().getSelectedLayers())
        selected.add (layer->getName());

    // The comparison covers order and number as well: a third selected layer, such as one that
    // came with the photo, would fail it.
    EXPECT_EQ (selected, juce::StringArray ({ "Star", "Greeting" }));
    EXPECT_EQ (product().getCurrentTool(), product().getArtworkMoveTool());
}

TEST_F (GlintwoodWiringTest, TheFirstStartFillsThePresetFolderAndASecondChangesNothing)
{
    // The fixture's start-up has run the installer over the program's own archive.
    const auto folder = presetFolder();
    ASSERT_TRUE (folder.isDirectory());

    juce::StringArray categories;

    // Keeps what follows the first slash: "EffectPresets/Cards" becomes "Cards", the name of the
    // folder on disk.
    for (const auto& entry : product().getBundledPresetEntries())
        categories.add (entry.fromFirstOccurrenceOf ("/", false, false));

    // Asserted because the first two categories are indexed further down.
    ASSERT_GE (categories.size(), 4);

    for (const auto& category : categories)
    {
        SCOPED_TRACE (category);
        const auto files = folder.getChildFile (category).findChildFiles (juce::File::findFiles, false, "*.pre");
        EXPECT_GE (files.size(), 5);
        // The installed folders hold no JPEG files directly beside the presets.
        EXPECT_TRUE (folder.getChildFile (category).findChildFiles (juce::File::findFiles, false, "*.jpg").isEmpty());
    }

    EXPECT_TRUE (folder.getChildFile ("User Presets").isDirectory());
    // The whole content counts, including the line break at the end.
    EXPECT_EQ (folder.getChildFile (".stock-presets-14").loadFileAsString(), "14\n");
    EXPECT_EQ (folder.getChildFile (".stock-presets-2").loadFileAsString(), "2\n");

    for (const char* marker : { ".stock-presets-5-additions", ".stock-presets-12-additions", ".stock-presets-13-additions" })
        EXPECT_FALSE (folder.getChildFile (marker).exists()) << marker;

    // Taken of the whole data home, not just the preset folder, so a file written elsewhere in it
    // by the second run is noticed too.
    const auto first = snapshot (dataFolder().getDataHome());
    product().installStockPresets (false);
    // Compared inside EXPECT_TRUE, so a failure does not print the content of every file.
    EXPECT_TRUE (snapshot (dataFolder().getDataHome()) == first);

    // The preferences' restore brings a deleted stock preset back; the user's own change stays.
    const auto deleted = folder.getChildFile (categories[0]).findChildFiles (juce::File::findFiles, false, "*.pre")[0];
    // Comes from another category than the deleted preset, so the two checks cannot touch the same
    // file.
    const auto changed = folder.getChildFile (categories[1]).findChildFiles (juce::File::findFiles, false, "*.pre")[0];
    ASSERT_TRUE (deleted.deleteFile());
    ASSERT_TRUE (changed.replaceWithText ("my own look"));

    product().installStockPresets (false);
    // The folder is already marked as filled, so a repeated install leaves the gap; only the
    // explicit restore below closes it.
    EXPECT_FALSE (deleted.exists()) << "a start does not bring it back";

    product().restoreStockPresets();
    EXPECT_TRUE (deleted.existsAsFile());
    EXPECT_EQ (changed.loadFileAsString(), "my own look");
}
