// The component's presets on a real stack: the naming dialogs and "Replace Preset?", the save with its
// failures, loading a chosen preset either way, the categories, and the preset features a product may
// switch on.
#include "EffectsTestSupport.h"

#include "core/archive/ContentArchive.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "framework/presets/PresetContainerFile.h"
#include "framework/presets/PresetPreviewRenderer.h"
#include "panels/presets/PresetImageList.h"
#include "panels/presets/PresetImageListButton.h"
#include "panels/presets/PresetRenderedCacheImage.h"
#include "tests/support/gui/CanvasLooks.h"
#include "panels/presets/PresetManager.h"
#include "tests/support/ContentArchiveFixture.h"
#include "toolkit/dialogs/SxActivityContainer.h"
#include "toolkit/dialogs/SxAlertComponent.h"
#include "toolkit/dialogs/SxNamingDialog.h"
#include "toolkit/controls/SxRoundRectangleButton.h"

#include <map>
#include <set>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace PresetsTestFile
{

using namespace effectstest;

namespace
{
    // Catches log messages for as long as it lives. The destructor must sign it off, since JUCE
    // keeps a plain pointer to the current logger. It leaves no logger set rather than the one
    // before, so two of these must not be nested.
    struct RecordingLogger : public juce::Logger
    {
        RecordingLogger()   { juce::Logger::setCurrentLogger (this); }
        ~RecordingLogger() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& message) override  { lines.add (message); }
        juce::StringArray lines;
    };

    /** The component with the preset features this product leaves off switched on. */
    struct SwitchedOnComponent : public EffectsComponent
    {
        bool usesStartupLayerSettings() override            { return true; }
        // These names must match the archive categories that the random preset test builds, or its
        // presets would not be found.
        juce::StringArray getBundledPresetEntries() override { return { "Presets Winter", "Presets Holly" }; }
    };

    using SwitchedOnApplication = ApplicationWithComponent<SwitchedOnComponent>;

    /** Every file of a folder with its bytes. */
    std::map<juce::String, juce::MemoryBlock> contentsOf (const juce::File& folder)
    {
        // The map sorts by file name, so two snapshots compare equal whatever order the disk lists
        // the files in. Subfolders are not entered, and a folder that does not exist gives an
        // empty map.
        std::map<juce::String, juce::MemoryBlock> files;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        {
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            files[file.getFileName()] = bytes;
        }

        return files;
    }

    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;

        // Takes over the map's sorted order, which is why expected lists must be sorted too, as in
        // "Snow.jpg" before "Snow.pre".
        for (const auto& [name, bytes] : contentsOf (folder))
            names.add (name);

        return names;
    }
}

class PresetsTest : public EffectsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as the registration builds on what it prepares.
        EffectsFixture::SetUp();
        registerPrototypes();
    }

    juce::File presetFolder()
    {
        // Asked from the manager each time, so it follows the current folder. The path may not
        // exist yet; tests that write files there themselves create it first.
        return juce::File (appComponent().presetManager->getCurrentPresetFolder());
    }

    juce::File layerPresetFolder()
    {
        return juce::File (appComponent().presetManager->getLayerPresetsFolder());
    }

    /** A picture with two test layers (amounts 40 and 90), the upper one selected: the fresh card's own
        first effect and a tint above it.
    */
    void openCardWithTwoLayers()
    {
        // The stack is then the base picture at index 0 and one user layer at index 1; the tint
        // added below becomes index 2.
        openPicture (80, 40);
        ASSERT_EQ (userLayers().size(), 1);
        component().addLayer (&tintPrototype, false);
        layerAt (1)->amount = 40;
        layerAt (2)->amount = 90;
        stack().selectLayer (stack().layers[2], true);
        // The amounts were set directly on the layers, so the stack has to be told to draw again.
        // Finishing the render here lets each test start with none running.
        stack().invalidateAllLayers();
        component().renderNow();
        finishRenders();
    }

    /** The dialog's own road: the dialog of that kind opens, the name is typed and Ok clicked. */
    void enterName (const juce::String& name, bool layerKind)
    {
        // The last argument picks the kind throughout these tests: true is a layer preset (.prel),
        // false a card preset (.pre).
        layerKind ? appComponent().showSaveLayerPresetDialog() : appComponent().showSavePresetDialog();
        // A SafePointer turns null when the dialog is deleted, which is how the waits below notice
        // that it has closed.
        juce::Component::SafePointer<SxNamingDialog> dialog (dynamic_cast<SxNamingDialog*> (appComponent().currentNamingDialog.getComponent()));
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), layerKind ? "PresetLayersSaveDialog" : "PresetSaveDialog");
        // The opening animation must end before the click, and a dialog that has already gone ends
        // the wait too.
        ASSERT_TRUE (pumpUntil ([dialog] { return dialog == nullptr || ! dialog->animator.isAnimating (dialog); }));

        dialog->nameBox->setText (name);
        dialog->buttonClicked (dialog->okButton);
        ASSERT_TRUE (pumpUntil ([dialog] { return dialog == nullptr; }, 5000));
    }

    juce::AlertWindow* replaceQuestion()
    {
        // Null when nothing is modal or when the modal component is of another kind, so tests can
        // read null as "no question was asked".
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    juce::Component* childNamed (const juce::String& name)
    {
        // Looks at direct children only and returns the first with that name.
        for (auto* child : appComponent().getChildren())
            if (child->getName() == name)
                return child;

        return nullptr;
    }

    bool overlayShown()
    {
        // The overlay object may still exist after it was taken off the screen, so having a parent
        // is what counts as shown.
        return appComponent().activityOverlay != nullptr && appComponent().activityOverlay->getParentComponent() != nullptr;
    }

    /** Chooses the preset as the browser does and lets timer 300 and the render run. */
    void choose (const juce::File& preset)
    {
        // 300 is the timer's id, not a time. The 250 ms of pumping give it the chance to fire, and
        // only then is there a render to wait for.
        appComponent().presetChosen (preset.getFullPathName());
        pumpFor (250);
        finishRenders();
    }

    juce::Array<int> amounts()
    {
        juce::Array<int> result;

        // Lists the amounts from the bottom layer up. The order tells where a layer landed: 7, 40,
        // 90 means that 40 and 90 were placed above 7. User layers of other classes are left out.
        for (auto* layer : userLayers())
            if (auto* test = dynamic_cast<EffectsTestLayer*> (layer))
                result.add (test->amount);

        return result;
    }
};

//==============================================================================
TEST_F (PresetsTest, ACardPresetHoldsTheStackAndItsThumbnailAndTheBrowserRefreshes)
{
    openCardWithTwoLayers();
    ASSERT_TRUE (appComponent().savePreset ("Snow", false));

    const auto file = presetFolder().getChildFile ("Snow.pre");
    ASSERT_TRUE (file.existsAsFile());
    // Read back from the file itself, so the check covers what was written and not what the
    // component still holds.
    const auto settings = PresetContainerFile::readPresetSettings (file, false);
    EXPECT_EQ (settings.getIntValue ("LayerCount"), 2) << "the user layers of the stack";
    // The thumbnail is a 400 x 400 square although the picture is 80 x 40.
    EXPECT_EQ (PresetContainerFile::readEmbeddedThumbnail (file).getBounds(), juce::Rectangle<int> (0, 0, 400, 400));

    // 500 and 3005 are timer ids. They are checked before the test pumps messages itself, while
    // both are still pending; 3005 is the one that leads to new preset previews.
    EXPECT_TRUE (appComponent().isTimerRunning (500));
    EXPECT_TRUE (appComponent().isTimerRunning (3005));
    EXPECT_FALSE (appComponent().isRendering());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0) << "the activity card has gone";

    // A layer preset holds the selected layer alone.
    ASSERT_TRUE (appComponent().savePreset ("Tint", true));
    // The upper layer is the one selected, so one of the two user layers is stored.
    EXPECT_EQ (PresetContainerFile::readPresetSettings (presetFolder().getChildFile ("Tint.prel"), false).getIntValue ("LayerCount"), 1);
}

TEST_F (PresetsTest, ATakenNameAsksFirstAndOnlyOkReplaces)
{
    // The present files are written before the save. The two lists give the files left after each
    // answer; afterCancel is not consulted when no question is expected.
    struct Case { const char* name; bool layerKind; juce::StringArray present; bool asked;
                  juce::StringArray afterOk; juce::StringArray afterCancel; };
    // A name counts as taken by either kind of preset. OK leaves just the new file: saving a card
    // over "Snow.prel" removes that twin, and an old "Snow.jpg" goes as well.
    const Case cases[] = {
        // kind            present                    asked  after OK           after Cancel
        { "card over prel", false, { "Snow.prel" },           true,  { "Snow.pre" },     { "Snow.prel" } },
        { "layer over pre", true,  { "Snow.pre" },            true,  { "Snow.prel" },    { "Snow.pre" } },
        { "card with jpg",  false, { "Snow.jpg", "Snow.pre" }, true, { "Snow.pre" },     { "Snow.jpg", "Snow.pre" } },
        { "nothing there",  false, {},                        false, { "Snow.pre" },     { "Snow.pre" } },
    };

    openCardWithTwoLayers();

    for (const auto& c : cases)
    {
        // Both answers are tried for each row. Where nothing is asked, the two passes do the same
        // and both save.
        for (const bool ok : { true, false })
        {
            // Empties the folder, so that files saved by the pass before cannot make the name look
            // taken.
            presetFolder().deleteRecursively();
            presetFolder().createDirectory();

            for (const auto& name : c.present)
                presetFolder().getChildFile (name).replaceWithText ("old " + name);

            const auto before = contentsOf (presetFolder());
            enterName ("Snow", c.layerKind);

            // enterName returns once the naming dialog has gone, so the question has to be up by
            // now if there is one.
            juce::Component::SafePointer<juce::AlertWindow> question (replaceQuestion());
            EXPECT_EQ (question != nullptr, c.asked) << c.name;

            if (question != nullptr)
            {
                EXPECT_EQ (question->getName(), "Replace Preset?");
                // The description is the window's title, then a full stop and the message, hence
                // the "?." in the middle.
                EXPECT_EQ (question->getDescription(),
                           "Replace Preset?. You already have a preset named \"Snow\". Would you like to replace it?");
                EXPECT_EQ (question->getNumButtons(), 2);
                // The click is delivered as a message, so the window closes only while messages
                // are pumped.
                question->triggerButtonClick (ok ? "OK" : "Cancel");
                EXPECT_TRUE (pumpUntil ([question] { return question == nullptr; }));
                // After OK the save may still show its modal activity card; the files are compared
                // once nothing is modal.
                pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; });
            }

            // "card over prel" with OK counts as saved and must leave "Snow.pre"; with Cancel it
            // does not and must leave "Snow.prel". "nothing there" counts as saved in both passes.
            const bool saved = ok || ! c.asked;
            EXPECT_EQ (namesIn (presetFolder()), saved ? c.afterOk : c.afterCancel) << c.name << (ok ? " OK" : " Cancel");

            if (! saved)
            {
                // The names alone would not show a file that was written again under the same
                // name.
                EXPECT_EQ (contentsOf (presetFolder()), before) << c.name << ": every byte kept";
            }
        }
    }
}

TEST_F (PresetsTest, NamesOutsideTheDialogsCharactersSaveNothing)
{
    openCardWithTwoLayers();
    presetFolder().createDirectory();

    // One name tries to leave the folder, one has a dot, one a path separator, and one is empty.
    for (const juce::String name : { "../Snow", "Sn.ow", "a/b", "" })
    {
        appComponent().showSavePresetDialog();
        juce::Component::SafePointer<SxNamingDialog> dialog (dynamic_cast<SxNamingDialog*> (appComponent().currentNamingDialog.getComponent()));
        ASSERT_NE (dialog, nullptr);
        ASSERT_TRUE (pumpUntil ([dialog] { return ! dialog->animator.isAnimating (dialog); }));

        // The name as if the dialog had passed it on.
        appComponent().nameEntered (name, dialog);
        // The component lets go of the dialog even though it refused the name. The dialog itself
        // is still open and is closed by its Cancel button below.
        EXPECT_EQ (appComponent().currentNamingDialog.getComponent(), nullptr);
        EXPECT_TRUE (namesIn (presetFolder()).isEmpty()) << name;
        // The search starts two levels up and goes into subfolders, so a preset that "../Snow" had
        // placed beside the folder would be found. The pattern covers .pre and .prel.
        EXPECT_TRUE (presetFolder().getParentDirectory().getParentDirectory()
                         .findChildFiles (juce::File::findFiles, true, "*.pre*").isEmpty()) << name;

        dialog->buttonClicked (dialog->cancelButton);
        ASSERT_TRUE (pumpUntil ([dialog] { return dialog == nullptr; }, 5000));
    }
}

//==============================================================================
TEST_F (PresetsTest, AFailedSaveIsLoggedAndShownAndLeavesEveryFileAsItWas)
{
    openCardWithTwoLayers();
    auto* base = dynamic_cast<StaticImageLayer*> (stack().layers[0]);
    ASSERT_NE (base, nullptr);
    // Remembered so that the pass without a picture can take it off the layer and the end of the
    // test can put it back.
    auto* picture = base->image;

    AtomicWriteFault fault;
    // The write breaks off after it has begun, which is the case where a half-written file could
    // replace the old one.
    fault.failAfterBytes = 30;

    enum Failure { unwritableFolder, writeFault, emptyRender };

    for (const auto failure : { unwritableFolder, writeFault, emptyRender })
    {
        // The whole parent is cleared because the first pass leaves a plain file at the folder's
        // own path, which would stop later passes from making the folder.
        presetFolder().getParentDirectory().deleteRecursively();
        presetFolder().getParentDirectory().createDirectory();

        if (failure == unwritableFolder)
        {
            // A file where the folder belongs: no folder can be made there, whoever runs the test.
            presetFolder().replaceWithText ("not a folder");
        }
        else
        {
            presetFolder().createDirectory();

            // The preset, its twin of the other kind and the side picture are all present, so the
            // comparison below shows if a failed save touched any of them.
            for (const auto* name : { "Snow.pre", "Snow.prel", "Snow.jpg" })
                presetFolder().getChildFile (name).replaceWithText (juce::String ("old ") + name);
        }

        // The component is handed a pointer to the local fault, and only for the pass that needs
        // it.
        appComponent().presetWriteFault = failure == writeFault ? &fault : nullptr;
        // Without its picture the base layer renders nothing, and so does the stack.
        base->image = failure == emptyRender ? nullptr : picture;
        stack().invalidateAllLayers();

        // contentsOf does not enter subfolders, so the parent and the folder each need a snapshot.
        // The parent's one includes the blocking file of the first pass.
        const auto before = contentsOf (presetFolder().getParentDirectory());
        const auto beforeInside = contentsOf (presetFolder());

        // Made anew in each pass, so a message from an earlier failure cannot satisfy the check.
        RecordingLogger log;
        EXPECT_FALSE (appComponent().savePreset ("Snow", false)) << (int) failure;
        // StringArray::contains compares whole strings, so the message must match exactly, with
        // the full path of the file.
        EXPECT_TRUE (log.lines.contains ("Could not save preset: " + presetFolder().getChildFile ("Snow.pre").getFullPathName()))
            << (int) failure << ": " << log.lines.joinIntoString ("|");

        juce::Component::SafePointer<juce::Component> alert (childNamed ("savePresetFailedAlert"));
        ASSERT_NE (alert, nullptr) << (int) failure;
        // A plain pointer is enough while the alert is open. Once it is closing, the SafePointer
        // is the one to test, since this one is not reset.
        auto* shown = dynamic_cast<SxAlertComponent*> (alert.getComponent());
        ASSERT_NE (shown, nullptr);
        EXPECT_EQ (shown->titleLabel->getText(), "Preset Not Saved");

        EXPECT_EQ (contentsOf (presetFolder().getParentDirectory()), before) << (int) failure;
        EXPECT_EQ (contentsOf (presetFolder()), beforeInside) << (int) failure << ": no twin or side picture deleted";
        // A failed save must not leave the component in its rendering state, or later operations
        // would be held up.
        EXPECT_FALSE (appComponent().isRendering());

        ASSERT_TRUE (pumpUntil ([shown] { return ! shown->animator.isAnimating (shown); }));
        shown->buttonClicked (shown->doneButton);
        ASSERT_TRUE (pumpUntil ([alert] { return alert == nullptr; }));
    }

    // The fault is a local of this test, so the component must drop its pointer before the test
    // ends.
    appComponent().presetWriteFault = nullptr;
    base->image = picture;
}

//==============================================================================
TEST_F (PresetsTest, ALayerPresetAddsItsLayersAndTheLastIsSelected)
{
    openCardWithTwoLayers();
    // With true the layer becomes the whole selection, with false the next one joins it. Both
    // layers are therefore selected and the preset holds the pair.
    stack().selectLayer (stack().layers[1], true);
    stack().selectLayer (stack().layers[2], false);
    ASSERT_TRUE (appComponent().savePreset ("Pair", true));
    const auto pair = presetFolder().getChildFile ("Pair.prel");

    // A card of one layer, selected; the pair comes above it.
    openPicture (80, 40);
    // 7 marks the layer that was already there, so it can be told from the 40 and 90 of the
    // preset.
    layerAt (1)->amount = 7;
    stack().selectLayer (stack().layers[1], true);
    const int undoBefore = appComponent().undoStore.getNewest();

    choose (pair);
    EXPECT_EQ (amounts(), juce::Array<int> ({ 7, 40, 90 }));
    // Index 0 is the base picture, 1 the layer with 7, 2 and 3 the added pair. Only the upper of
    // the two ends up selected, and the old selection is dropped.
    EXPECT_EQ (stack().getSelectedLayers(), juce::Array<Layer*> (stack().layers[3]));
    EXPECT_EQ (appComponent().undoStore.getNewest(), undoBefore + 1) << "one undo step";
    EXPECT_FALSE (overlayShown());

    // A card preset inside the layer presets folder adds as well.
    layerPresetFolder().createDirectory();
    // The same bytes under the card extension. In the layer presets folder the place decides and
    // not the extension, so the stack grows to five user layers instead of being replaced.
    ASSERT_TRUE (pair.copyFileTo (layerPresetFolder().getChildFile ("Pair.pre")));
    choose (layerPresetFolder().getChildFile ("Pair.pre"));
    EXPECT_EQ (amounts(), juce::Array<int> ({ 7, 40, 90, 40, 90 }));
}

TEST_F (PresetsTest, ACardPresetReplacesTheStackAsOneUndoStep)
{
    openCardWithTwoLayers();
    ASSERT_TRUE (appComponent().savePreset ("Card", false));

    openPicture (80, 40);
    layerAt (1)->amount = 7;
    // Puts the amount of 7 into the history. It was set directly on the layer, so without this
    // step undo could not bring it back.
    appComponent().addUndoState();
    const int undoBefore = appComponent().undoStore.getNewest();

    choose (presetFolder().getChildFile ("Card.pre"));
    // The layer with 7 is gone, unlike with a layer preset, where it stays below the new ones.
    EXPECT_EQ (amounts(), juce::Array<int> ({ 40, 90 }));
    EXPECT_EQ (appComponent().undoStore.getNewest(), undoBefore + 1);
    EXPECT_FALSE (overlayShown());

    // The step undoes to the card before.
    appComponent().undo();
    // Undo changes the stack, so its render is finished before the layers are read.
    finishRenders();
    EXPECT_EQ (amounts(), juce::Array<int> ({ 7 }));
}

TEST_F (PresetsTest, UnusableFilesAndBadMomentsLoadNothing)
{
    openCardWithTwoLayers();
    presetFolder().createDirectory();

    // The XML form as a layer preset is ignored; the overlay goes.
    SxPropertySet set;
    // The settings name a real layer class and a matching count, so it is the XML form of the file
    // that gets it ignored and not its content.
    set.setInt ("LayerCount", 1);
    set.setString ("ClassName0", "EffectsTestLayer");
    const auto xmlPreset = presetFolder().getChildFile ("Text.prel");
    xmlPreset.replaceWithText (set.createXml()->toString());

    const auto garbage = presetFolder().getChildFile ("Garbage.pre");
    // Starts with the marker of the container format, so the failure comes from reading on and not
    // from an unknown file type.
    garbage.replaceWithText ("VER3 and then nothing useful");

    const int undoBefore = appComponent().undoStore.getNewest();

    for (const auto& file : { xmlPreset, garbage })
    {
        appComponent().presetChosen (file.getFullPathName());
        // Checked before any pumping: the overlay appears within the call, while the file is read
        // later, on the timer.
        EXPECT_TRUE (overlayShown()) << "Loading Preset";
        pumpFor (250);
        EXPECT_FALSE (overlayShown()) << file.getFileName();
        // Checked together with the history, because a failed load must not leave an undo step
        // that changes nothing.
        EXPECT_EQ (amounts(), juce::Array<int> ({ 40, 90 }));
        EXPECT_EQ (appComponent().undoStore.getNewest(), undoBefore);
    }

    // A good preset, chosen while a render is held or without a picture, is dropped.
    ASSERT_TRUE (appComponent().savePreset ("Good", true));
    const auto good = presetFolder().getChildFile ("Good.prel");

    // Makes the next test layer that renders stop and wait. The arrived event then proves that a
    // render really is in progress when the preset is chosen.
    EffectsTestLayer::held.toHold = 1;
    stack().invalidateAllLayers();
    appComponent().renderNow();
    ASSERT_TRUE (EffectsTestLayer::held.arrived.wait (5000));
    appComponent().presetChosen (good.getFullPathName());
    // The load timer was not started, so the choice is dropped and not put off until the render
    // ends.
    EXPECT_FALSE (appComponent().isTimerRunning (300));
    appComponent().waitForPreviewRender();
    finishRenders();
    // Long enough for a load to show itself if one had been queued after all.
    pumpFor (250);
    EXPECT_EQ (amounts(), juce::Array<int> ({ 40, 90 }));

    // Takes the working picture away for a moment. It is put back below, so that the component has
    // it again when the test ends.
    auto* picture = std::exchange (appComponent().workingImage, nullptr);
    appComponent().presetChosen (good.getFullPathName());
    EXPECT_FALSE (appComponent().isTimerRunning (300));
    appComponent().workingImage = picture;
    EXPECT_EQ (amounts(), juce::Array<int> ({ 40, 90 }));
}

TEST_F (PresetsTest, ASaveStartedWhileARenderIsHeldWaitsForIt)
{
    openCardWithTwoLayers();

    EffectsTestLayer::held.toHold = 1;
    stack().invalidateAllLayers();
    appComponent().renderNow();
    ASSERT_TRUE (EffectsTestLayer::held.arrived.wait (5000));
    // gRenderThread is set while a render runs, so this confirms the starting point that the check
    // after the save relies on.
    ASSERT_NE (gRenderThread, nullptr);

    EXPECT_TRUE (appComponent().savePreset ("Held", false));
    // The count shows that the held render was told to stop and did not simply run to its end.
    EXPECT_EQ (EffectsTestLayer::held.stopped.load(), 1) << "the held render was stopped first";
    EXPECT_EQ (gRenderThread, nullptr);
    // The stopped render did not supply the picture, so a valid thumbnail shows that the save made
    // its own render afterwards.
    EXPECT_TRUE (PresetContainerFile::readEmbeddedThumbnail (presetFolder().getChildFile ("Held.pre")).isValid());
}

//==============================================================================
TEST_F (PresetsTest, ANameThatMatchesNoCategorySelectsTheFirst)
{
    openPicture();
    appComponent().addAppCategory ("Second", {});
    // Adding a category also makes it current, so the calls below start from index 1 with one
    // other category before it.
    ASSERT_EQ (appComponent().currentAppCategoryIndex, 1);

    appComponent().selectAppByName ("no-such", 0, false);
    EXPECT_EQ (appComponent().currentAppCategoryIndex, 0);
    // The fallback of -1 tells a stored 0 from an entry that was never written.
    EXPECT_EQ (appComponent().settings->getIntValue ("LastCategory", -1), 0);

    // The current category again changes nothing.
    appComponent().settings->setValue ("LastCategory", 7);
    appComponent().selectAppByName ("NO-SUCH", 0, false);
    appComponent().appSelected (0, 0, false);
    EXPECT_EQ (appComponent().settings->getIntValue ("LastCategory", -1), 7);

    appComponent().selectAppByName ("second", 0, false);
    EXPECT_EQ (appComponent().currentAppCategoryIndex, 1) << "any case";
    appComponent().appSelected (99, 0, false);
    EXPECT_EQ (appComponent().currentAppCategoryIndex, 1) << "clamped to the last, the current one";
    // -5 is raised to 0, the other end of the clamping. The current category was 1, so this call
    // does change it.
    appComponent().appSelected (-5, 0, false);
    EXPECT_EQ (appComponent().currentAppCategoryIndex, 0);
}

//==============================================================================
class SwitchedOnPresetsTest : public PresetsTest
{
protected:
    // The one difference from PresetsTest: the same helpers then work on a component with these
    // features on.
    GenericApplication* createApplication() override       { return new SwitchedOnApplication(); }
};

TEST_F (SwitchedOnPresetsTest, ARandomStockPresetReplacesTheStack)
{
    // Two stock presets in two categories of the archive: one card of amount 11, one of amount 22.
    const auto presetBytes = [this] (int amount)
    {
        openPicture (80, 40);
        // The amount is the mark by which a loaded preset is recognised later. The 4 x 4 picture
        // only fills the place of the thumbnail.
        layerAt (1)->amount = amount;
        SxPropertySet settings;
        PropertySetFlags flags;
        flags.preset = true;
        stack().saveToPropertySet (settings, &flags);
        juce::MemoryBlock bytes;
        EXPECT_TRUE (PresetContainerFile::makeVer3Bytes (settings, juce::Image (juce::Image::RGB, 4, 4, true), false, bytes).wasOk());
        return bytes;
    };

    ContentArchiveFixture archiveBytes (0, 0);
    // The side picture sits next to the preset and holds a single "x", so picking it by mistake
    // could not give a layer with either amount.
    archiveBytes.addCategory ("Presets Winter", { { "Frost.pre", presetBytes (11) }, { "Frost.jpg", ContentArchiveFixture::bytesOf ("x") } });
    archiveBytes.addCategory ("Presets Holly", { { "Holly.pre", presetBytes (22) } });
    const auto built = archiveBytes.build (false);
    // Each call opens a new stream with its own copy of the bytes, so reading one stream does not
    // move another.
    ContentArchive archive ([built] { return std::make_unique<juce::MemoryInputStream> (built, true); });
    // Declared after the archive, so the override ends before the archive it points to is
    // destroyed.
    ScopedContentArchiveOverride useArchive (archive);

    std::set<int> seen;

    // The pick is random, so the loop repeats until both amounts were seen. With an even choice,
    // missing one of them in 40 tries has a chance of about 1 in 2 to the power of 39.
    for (int i = 0; i < 40 && seen.size() < 2; ++i)
    {
        openPicture (80, 40);
        appComponent().loadRandomPresetFile();
        finishRenders();
        // One layer proves a replacement; an added preset would have made two.
        ASSERT_EQ (amounts().size(), 1);
        seen.insert (amounts()[0]);
    }

    EXPECT_EQ (seen, (std::set<int> { 11, 22 })) << "either entry, never the side picture";
}

TEST_F (SwitchedOnPresetsTest, StartUpSettingsStoreTheStackAndSaySo)
{
    openCardWithTwoLayers();
    appComponent().storeStartupSettings();

    // Goes through the stored XML and back into a property set, so the check covers the form that
    // is kept in the settings.
    const auto xml = appComponent().defaultLayerSettings->getXmlValue ("startupLayerSettings");
    ASSERT_NE (xml, nullptr);
    SxPropertySet stored;
    stored.restoreFromXml (*xml);
    EXPECT_EQ (stored.getIntValue ("LayerCount"), 2);

    // The message may come up only after messages are pumped, so it is waited for.
    EXPECT_TRUE (pumpUntil ([this] { return childNamed ("defaultSettingsAlert") != nullptr; }));
}

TEST_F (SwitchedOnPresetsTest, PlainTextLinesComeOnlyFromFilesThatAreNoXml)
{
    const auto text = dataFolder().getHome().getChildFile ("lines.txt");
    text.replaceWithText ("first\nsecond");
    EXPECT_EQ (appComponent().getPlainTextLines (text.getFullPathName()), juce::StringArray ({ "first", "second" }));

    const auto xml = dataFolder().getHome().getChildFile ("set.xml");
    xml.replaceWithText ("<plist><dict/></plist>");
    // A file that parses as XML gives no lines, and a path that is not absolute gives none either.
    EXPECT_TRUE (appComponent().getPlainTextLines (xml.getFullPathName()).isEmpty());
    EXPECT_TRUE (appComponent().getPlainTextLines ("relative/path").isEmpty());

    // The counterpart accepts exactly what the other refuses. Despite its name it is given a file
    // path here, and it answers null for plain text.
    EXPECT_NE (appComponent().propertySetFromXmlString (xml.getFullPathName()), nullptr);
    EXPECT_EQ (appComponent().propertySetFromXmlString (text.getFullPathName()), nullptr);
}

//==============================================================================
namespace
{
    /** The component with the browser's preset previews switched on. */
    struct PreviewsOnComponent : public EffectsComponent
    {
        bool rendersPresetPreviews() override               { return true; }
    };

    using PreviewsOnApplication = ApplicationWithComponent<PreviewsOnComponent>;
}

class PresetPreviewsTest : public PresetsTest
{
protected:
    GenericApplication* createApplication() override       { return new PreviewsOnApplication(); }

    PresetImageList& grid()                                 { return *appComponent().presetManager->imageList; }

    /** A card preset of the open card with its lower layer's amount changed, in the folder the browser's
        grid lists. The card itself stays as it was.
    */
    juce::File writeCardPreset (const juce::String& name, int amount)
    {
        // Borrows the open card to write a different preset. For "Snow" the amount goes from 40 to
        // 200, is saved and goes back to 40 before anything renders, so the card needs no new
        // drawing.
        const auto kept = std::exchange (layerAt (1)->amount, amount);
        SxPropertySet settings;
        PropertySetFlags flags;
        flags.preset = true;
        stack().saveToPropertySet (settings, &flags);
        layerAt (1)->amount = kept;

        const juce::File folder (grid().getEffectPresetFolder ({}));
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".pre");
        // The embedded picture is blank and 4 x 4, so a preview of 400 x 400 with the right
        // colours cannot have been taken from the file.
        EXPECT_TRUE (PresetContainerFile::writeVer3File (file, settings, juce::Image (juce::Image::RGB, 4, 4, true), false).wasOk());
        return file;
    }

    const PresetRenderedCacheImage* previewOf (const juce::File& preset)
    {
        // Matched by full path. Null means that the grid has no preview for this preset.
        for (auto* cached : grid().renderedCache)
            if (cached->path == preset.getFullPathName())
                return cached;

        return nullptr;
    }

    bool previewsDone()
    {
        // No renderer and no pending timer also counts as done, so a test must first wait for the
        // renderer to appear or this could be true too early.
        auto* renderer = appComponent().presetPreviewRenderer.get();
        return ! appComponent().isTimerRunning (3005) && (renderer == nullptr || renderer->isFinished());
    }
};

TEST_F (PresetPreviewsTest, EveryPresetOfTheGridIsDrawnOnThePhotoAndHandedToTheBrowser)
{
    openCardWithTwoLayers();
    const auto snow = writeCardPreset ("Snow", 200);
    const auto frost = writeCardPreset ("Frost", 60);
    // Written as a preset first so that it lies in the right folder, then overwritten with text
    // that cannot be read as one.
    writeCardPreset ("Broken", 1).replaceWithText ("not a preset");
    // Built after the files are written, so the grid lists them.
    appComponent().presetManager->buildInterface();

    const auto stackBefore = amounts();
    const auto undoBefore = appComponent().undoStore.getNewest();

    // As after a category click: the previews 500 ms later, once no render runs.
    appComponent().presetCategorySelected (0, false, true);
    ASSERT_TRUE (pumpUntil ([this] { return appComponent().presetPreviewRenderer != nullptr; }, 20000));
    ASSERT_TRUE (pumpUntil ([this] { return previewsDone(); }, 20000));

    // Three files are in the folder and two previews arrive: a bad file is passed over and does
    // not stop the others.
    EXPECT_EQ (appComponent().presetPreviewRenderer->getDeliveredCount(), 2) << "the unreadable file gives none";
    EXPECT_EQ (grid().renderedCache.size(), 2);

    struct Case { juce::File preset; int red; };

    for (const auto& c : { Case { snow, 200 }, Case { frost, 60 } })
    {
        SCOPED_TRACE (c.preset.getFileName().toStdString());
        auto* preview = previewOf (c.preset);
        ASSERT_NE (preview, nullptr);
        EXPECT_EQ (preview->image.getWidth(), 400);
        EXPECT_EQ (preview->image.getHeight(), 400);

        // The 80 x 40 photo fills the middle band of the thumbnail; the layer's amount is its red.
        const auto middle = preview->image.getPixelAt (200, 200);
        // The photo's width grows five times, from 80 to 400, which makes it 200 high, between
        // rows 100 and 300. The point (200, 200) is its centre. The margin of 2 allows for
        // rounding when scaling and blending.
        EXPECT_NEAR (middle.getRed(), c.red, 2);
        EXPECT_NEAR (middle.getGreen(), 20, 2) << "the photo below";

        for (auto* button : grid().buttons)
            if (button->path == c.preset.getFullPathName())
                EXPECT_TRUE (button->picture.isValid() && button->picture.getPixelAt (200, 200) == middle) << "the thumbnail shows it";
    }

    // The card itself and its history are untouched.
    EXPECT_EQ (amounts(), stackBefore);
    // Previews are drawn from the presets' own layers, so neither the card nor its undo history
    // may move.
    EXPECT_EQ (appComponent().undoStore.getNewest(), undoBefore);

    GuiAppFixture::writePng (previewOf (snow)->image, dataFolder().getHome().getChildFile ("preview.png"));
    canvaslooks::keepForLooking (previewOf (snow)->image, "preset_preview_rendered.png");

    // A new picture makes every preview stale.
    openPicture (60, 60);
    // The moment after the new picture is not fixed, so any of three states will do: no previews,
    // none for this preset, or a renderer that is already at work again.
    EXPECT_TRUE (grid().renderedCache.isEmpty() || previewOf (snow) == nullptr
                 || appComponent().presetPreviewRenderer != nullptr) << "dropped, then drawn again for the new photo";
}

TEST_F (PresetPreviewsTest, AnotherPresetOperationStopsTheRunningPreviewAndDropsIt)
{
    openCardWithTwoLayers();
    const auto snow = writeCardPreset ("Snow", 200);
    appComponent().presetManager->buildInterface();

    EffectsTestLayer::held.toHold = 1;
    // Started directly instead of through timer 3005, so the held render belongs to the preview
    // and not to the card.
    appComponent().startPresetPreviewRenderer();
    ASSERT_TRUE (EffectsTestLayer::held.arrived.wait (20000));

    // A deleted preset stops the renderer at once; its held render ends, and nothing reaches the grid.
    appComponent().presetDeleted (snow.getFullPathName());
    // Checked without pumping first: the renderer is stopped and released inside the call.
    EXPECT_EQ (appComponent().presetPreviewRenderer, nullptr);
    EXPECT_EQ (EffectsTestLayer::held.stopped.load(), 1);
    // Gives a result that was already on its way to the message thread time to arrive, so the
    // check below would catch it.
    pumpFor (100);
    EXPECT_EQ (previewOf (snow), nullptr);
    EXPECT_TRUE (appComponent().isTimerRunning (3005)) << "drawn again a second later";

    // It waits while the card renders, then draws.
    EffectsTestLayer::held.toHold = 1;
    stack().invalidateAllLayers();
    appComponent().renderNow();
    ASSERT_TRUE (EffectsTestLayer::held.arrived.wait (20000));
    // The pending timer has about a second to go. Restarted with 1 ms it is due many times within
    // the 300 ms below, so a missing renderer means that it waited and not that it had no chance
    // to fire.
    appComponent().stopTimer (3005);
    appComponent().startTimer (3005, 1);
    pumpFor (300);
    EXPECT_EQ (appComponent().presetPreviewRenderer, nullptr) << "3005 waits for the card's render";
    // The timer keeps running while it is blocked; that is what starts the previews later without
    // another request.
    EXPECT_TRUE (appComponent().isTimerRunning (3005));

    appComponent().waitForPreviewRender();
    finishRenders();
    // Nothing here starts the renderer by hand. It appears because the timer fires again once the
    // card's render has ended.
    ASSERT_TRUE (pumpUntil ([this] { return appComponent().presetPreviewRenderer != nullptr; }, 20000));
    ASSERT_TRUE (pumpUntil ([this] { return previewsDone(); }, 20000));
    EXPECT_NE (previewOf (snow), nullptr);
}

//==============================================================================
// Saves and loads among edits whose renders run on the preview worker: the save renders on its activity
// thread while the canvas paints a copy, a load passes the render gate before it tears a layer down. Run
// under ThreadSanitizer too (label "tsan").
class PresetsThreads : public PresetsTest {};

TEST_F (PresetsThreads, SavesAndLoadsAmongEditsStayOnOneThreadAtATime)
{
    openCardWithTwoLayers();
    int saves = 0, loads = 0;

    for (int cycle = 1; cycle <= 60; ++cycle)
    {
        // Edits come from controls, which a running render's modal overlay blocks; the saves and loads below
        // still land while the edit's own render runs.
        ASSERT_TRUE (finishRenders()) << cycle;

        // The stack may have been replaced by a load: edit whatever is at the top now.
        if (auto* top = dynamic_cast<EffectsTestLayer*> (stack().layers.getLast()); top != nullptr && top != stack().layers[0])
            edit (*top, cycle % 200);

        // True for 2, 8, 14 up to 56, which makes the ten saves expected at the end. The name is
        // "Stress2" each time, as these numbers all leave 2 when divided by 3.
        if (cycle % 6 == 2)
        {
            // The kind alternates: cycle 2 saves a layer preset, 8 a card, 14 a layer preset
            // again. The save starts while the render of the edit above may still be running.
            ASSERT_TRUE (appComponent().savePreset ("Stress" + juce::String (cycle % 3), cycle % 4 == 2)) << cycle;
            ++saves;
        }
        else if (cycle % 6 == 5)
        {
            // Three cycles after a save, so the name is the same: cycle 11 looks for what cycle 8
            // wrote. Only the card form is loaded.
            const auto card = presetFolder().getChildFile ("Stress" + juce::String ((cycle - 3) % 3) + ".pre");

            if (card.existsAsFile())
            {
                // Straight in, while the edit's render may still run: the load waits at the gate.
                appComponent().loadChosenPreset (card.getFullPathName());
                ++loads;
            }
        }

        // Asks for a small region on top of whatever the cycle has started, so region renders mix
        // with edits, saves and loads.
        appComponent().renderRegionNow (SxRect { 2.0f, 2.0f, 30.0f, 20.0f }, false);
        // Pumps for 0, 1 or 2 ms, so the cycles meet the render thread at different points.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (cycle % 3);
    }

    // Lets the last cycle's work end before the state is checked.
    ASSERT_TRUE (finishRenders());
    EXPECT_EQ (saves, 10);
    // The number of loads is not fixed: cycle 5 finds no card, since cycle 2 saved a layer preset.
    // At least one load must happen, or the test would prove nothing about them.
    EXPECT_GT (loads, 0);
    EXPECT_FALSE (appComponent().isRendering());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

} // namespace PresetsTestFile
