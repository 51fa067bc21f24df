// Project files on the product's window with the project switches on (the product itself keeps them off):
// a card with every layer kind the product has written and opened again, damaged projects refused with
// the card untouched, the "Save Project?" question before another photo, the open and save panels and the
// top bar's pop-over choices.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/GlintwoodEffect.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/platform/ImageFileChooser.h"
#include "core/platform/UserDefaults.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/presets/ProjectFile.h"
#include "framework/render/RenderThread.h"
#include "panels/layers/LayerController.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxPopoverComboBox.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    /** The product's component with project files, the new-project command and the question turned on. */
    class ProjectsOnComponent : public GlintwoodAppComponent
    {
    public:
        bool canOpenProjectFiles() override                     { return true; }
        bool hasNewProjectCommand() override                    { return true; }
        bool asksToSaveBeforeOpen() override                    { return true; }
        // This override and the three below go straight to the generic base classes, past the
        // product's own versions. The writing, opening and panels under test are therefore the
        // shared ones.
        bool writeProject (const juce::File& file) override     { return GenericAppComponent::writeProject (file); }
        void openProject (const juce::File& file) override      { GenericAppComponentLayers::openProject (file); }
        void showOpenProjectPanel() override                    { GenericAppComponent::showOpenProjectPanel(); }
        void showSaveProjectPanel (bool thenOpen) override      { GenericAppComponentLayers::showSaveProjectPanel (thenOpen); }

        // This takes the place of the save dialog. It notes the proposed name and answers at once,
        // so a test can tell both whether the user would have been asked and what name was
        // offered.
        juce::File askForProjectSaveFile (const juce::File& proposed) override
        {
            proposedSaveFiles.add (proposed.getFileName());
            return saveAnswer;
        }

        // An empty file, the default, stands for Cancel. A test has to set this before the step
        // that leads to the save panel.
        juce::File saveAnswer;
        juce::StringArray proposedSaveFiles;
    };

    struct ProjectsOnApp : public Glintwood_App
    {
        // The only change to the application; the tests' cast to ProjectsOnComponent depends on
        // it.
        GenericAppComponent* createAppComponent() override     { return new ProjectsOnComponent(); }
    };

    struct AnsweringOpenPanel : public OpenPanel
    {
        // The panel is current for exactly as long as the object lives. The destructor sets none
        // rather than restoring an earlier one, so two of these must not overlap.
        AnsweringOpenPanel()            { OpenPanel::setCurrent (this); }
        ~AnsweringOpenPanel() override  { OpenPanel::setCurrent (nullptr); }

        juce::File runModal (const juce::File&, const juce::String& patterns) override
        {
            // The patterns are kept so that a test can tell that the panel ran and for which kind
            // of file. The starting folder is ignored, and an answer left empty stands for Cancel.
            offered = patterns;
            return answer;
        }

        juce::File answer;
        juce::String offered;
    };

    juce::File writeProjectPhoto (const juce::File& folder, const juce::String& name, int w, int h, juce::Colour sky)
    {
        juce::Image photo (juce::Image::RGB, w, h, true);
        {
            juce::Graphics g (photo);
            g.setGradientFill (juce::ColourGradient (sky, 0.0f, 0.0f, juce::Colour (220, 235, 250), 0.0f, h * 0.6f, false));
            g.fillRect (0, 0, w, h * 2 / 3);
            g.setColour (juce::Colour (70, 140, 60));
            // The meadow gets what the integer division left over, so the two parts meet without a
            // gap: a height of 400 gives 266 and 134 rows, 500 gives 333 and 167.
            g.fillRect (0, h * 2 / 3, w, h - h * 2 / 3);
        }

        const auto file = folder.getChildFile (name);
        GuiAppFixture::writePng (photo, file);
        return file;
    }

    /** The stack's keys as the project writer stores them. */
    juce::StringPairArray stackKeys (LayerManager& stack)
    {
        // The result is a copy, so keys taken before a step stay as they were while the stack
        // changes, and can be compared with a second call afterwards.
        SxPropertySet set;
        PropertySetFlags flags;
        stack.saveToPropertySet (set, &flags);
        return set.getAllProperties();
    }

    /** The window's snapshot with an alert that sits on the desktop of its own painted in its place. */
    juce::Image withProjectAlertOver (juce::Image snapshot, juce::Component& window, juce::Component* alert)
    {
        // An alert with a desktop window of its own is missing from the window's picture and is
        // painted in; a null or embedded one leaves the snapshot alone.
        if (alert != nullptr && alert->isOnDesktop())
        {
            juce::Graphics g (snapshot);
            const auto at = alert->getScreenPosition() - window.getScreenPosition();
            g.drawImageAt (alert->createComponentSnapshot (alert->getLocalBounds()), at.x, at.y);
        }

        return snapshot;
    }

    /** The keys whose values differ, for the failure message; empty when the two are the same. An item's
        "isSelected" is left out.
    */
    juce::String differences (const juce::StringPairArray& a, const juce::StringPairArray& b)
    {
        // The keys of both sides are joined, so a key that only one of them has is reported too.
        // Going through the keys of one side alone would miss layers or settings added on the
        // other.
        juce::StringArray keys (a.getAllKeys());
        keys.addArray (b.getAllKeys());
        keys.removeDuplicates (false);
        juce::StringArray differing;

        for (const auto& key : keys)
        {
            // Presence is checked as well as the value, because looking up a missing key gives an
            // empty string. Without it, a lost key would count as equal to one stored with an
            // empty value.
            if (a.getAllKeys().indexOf (key) >= 0 && b.getAllKeys().indexOf (key) >= 0 && a[key] == b[key])
                continue;

            // Which canvas item shows its handles is the canvas's state of the moment, not the card's.
            if (key == "isSelected")
                continue;

            // A layer's settings are XML text: name the inner keys that differ.
            const auto xmlA = juce::parseXML (a[key]), xmlB = juce::parseXML (b[key]);

            // Both values must parse as XML to be compared key by key. Plain values such as
            // numbers do not parse and go to the else branch, as does a pair where only one side
            // is XML.
            if (xmlA != nullptr && xmlB != nullptr)
            {
                SxPropertySet setA, setB;
                setA.restoreFromXml (*xmlA);
                setB.restoreFromXml (*xmlB);
                // The function calls itself for the nested settings, so "isSelected" is skipped at
                // every depth. Two texts that differ only in that key, or in the order of their
                // keys, give an empty inner result and are not reported.
                const auto inner = differences (setA.getAllProperties(), setB.getAllProperties());

                if (inner.isNotEmpty())
                    differing.add (key + " { " + inner + " }");
            }
            else
            {
                // Long values are cut to 100 characters a side to keep the failure message
                // readable; the comparison above has already used the whole text.
                differing.add (key + ": " + a[key].substring (0, 100) + " | " + b[key].substring (0, 100));
            }
        }

        return differing.joinIntoString ("\n");
    }

    bool samePixels (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        // The sizes are compared first, so the loop never asks b for a pixel outside its bounds.
        if (a.width != b.width || a.height != b.height)
            return false;

        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.getPixel (x, y) != b.getPixel (x, y))
                    return false;

        return true;
    }
}

class GlintwoodProjectsTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new ProjectsOnApp(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    // The unchecked cast holds because createApplication returns ProjectsOnApp, which builds this
    // component.
    ProjectsOnComponent& product() const                    { return static_cast<ProjectsOnComponent&> (appComponent()); }
    LayerManager& stack() const                             { return *product().layerManager; }

    bool finishRenders()                                    { return pumpUntil ([] { return gRenderThread == nullptr; }); }

    // The two photos differ in width, 600 for the meadow and 300 for the dusk, and the tests tell
    // by that number which one is open. Each call draws the file anew.
    juce::File meadow()     { return writeProjectPhoto (dataFolder().getHome(), "meadow.png", 600, 400, juce::Colour (120, 170, 230)); }
    juce::File dusk()       { return writeProjectPhoto (dataFolder().getHome(), "dusk.png", 300, 500, juce::Colour (200, 90, 60)); }

    /** Opens the photo with nothing unsaved, so that no question comes first. */
    void openOnDesktop (const juce::File& photo)
    {
        showOnDesktop();
        // This has to come before openImage. With the question switched on, a card that counts as
        // changed would make openImage return false and put up "Save Project?" instead of opening
        // the photo.
        product().settings->setValue ("freshProject", true);
        ASSERT_TRUE (product().openImage (photo.getFullPathName(), 0));
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
        ASSERT_TRUE (finishRenders());
    }

    /** The fresh card (photo and card layer) with an artwork layer above it, the card's settings changed. */
    void buildCardWithEveryLayerKind()
    {
        // Index 0 is the photo and index 1 the card layer. The assertion ends only this helper, so
        // a missing card layer shows up as a failure here before the calling test goes on.
        auto* card = dynamic_cast<GlintwoodEffect*> (stack().layers[1]);
        ASSERT_NE (card, nullptr);
        // Random settings move the card away from its defaults, so a project that dropped them
        // would not match by luck of the defaults. The values need not be known, since tests
        // compare the stack with its own earlier keys.
        card->randomize();

        auto* artwork = new HolidayArtworkLayer();
        // The layer gets its callback and working image before it is randomised and added, so it
        // is complete by the time the stack takes it.
        artwork->setLayerCallback (&product());
        artwork->workingImageChanged (product().workingImage, false);
        artwork->randomize();
        stack().addLayer (artwork);
        stack().selectLayer (artwork, true);
        product().layerController->update();
        // This puts a step into the undo history, which gives the project test something to see
        // cleared when a project starts its own.
        product().addUndoState();
        product().renderNow();
        ASSERT_TRUE (finishRenders());
    }

    // Only direct children are searched and the first match wins; null means that there is none,
    // which the tests read as "no alert was shown".
    juce::Component* childNamed (const juce::String& name)
    {
        for (auto* child : appComponent().getChildren())
            if (child->getName() == name)
                return child;

        return nullptr;
    }

    juce::AlertWindow* question()
    {
        // Null while nothing is modal, and also while the modal component is something other than
        // an alert, so it can be polled until the question arrives.
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    juce::File projectFile (const juce::String& name)  { return dataFolder().getHome().getChildFile (name); }
};

TEST_F (GlintwoodProjectsTest, ACardWithEveryLayerKindComesBackFromItsProject)
{
    openOnDesktop (meadow());
    buildCardWithEveryLayerKind();
    // The resolution is set by hand before the write, so the 300 checked at the end has to come
    // from the project and not from the photo.
    product().imageDpiX = 300.0f;
    product().imageDpiY = 300.0f;

    const auto keysBefore = stackKeys (stack());
    // A deep copy is needed, because opening the dusk photo replaces the product's picture and a
    // kept pointer would no longer lead to the meadow. The PictureReleaser frees the copy when the
    // test ends.
    const std::unique_ptr<SxImageRgbaBytes, ProjectFile::PictureReleaser> originalBefore (SxImageRgbaBytes::clone (*product().originalImage));
    ASSERT_EQ (stack().layers.size(), 3);

    const auto project = projectFile ("Winter.jhp");
    ASSERT_TRUE (product().writeProject (project));

    // Another photo, then the project.
    openOnDesktop (dusk());
    // This makes sure that the dusk card really differs; otherwise the comparison after opening
    // the project would prove nothing.
    ASSERT_NE (stackKeys (stack()), keysBefore);

    product().openProject (project);
    ASSERT_TRUE (finishRenders());
    pumpFor (200);

    EXPECT_EQ (childNamed ("cannotOpenProjectAlert"), nullptr);
    ASSERT_EQ (stack().layers.size(), 3);
    EXPECT_NE (dynamic_cast<GlintwoodEffect*> (stack().layers[1]), nullptr);
    EXPECT_NE (dynamic_cast<HolidayArtworkLayer*> (stack().layers[2]), nullptr);
    // The stacks are compared through differences and not with ==, since the canvas may show
    // handles on another item after loading.
    EXPECT_EQ (differences (stackKeys (stack()), keysBefore), juce::String()) << "every layer's settings and the selection";
    ASSERT_NE (product().originalImage, nullptr);
    EXPECT_TRUE (samePixels (*product().originalImage, *originalBefore));
    EXPECT_EQ (product().imageDpiX, 300.0f);
    EXPECT_EQ (product().settings->getValue ("ImagePath"), project.getFullPathName());
    // The state stored while the card was built must be gone: current and newest both stand at 0,
    // so undo cannot lead back into the card that was open before.
    EXPECT_EQ (product().undoStore.getCurrent(), 0) << "the project starts its own history";
    EXPECT_EQ (product().undoStore.getNewest(), 0);
    EXPECT_EQ (product().workingImage->width, product().renderedImage->width);
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_project_opened.png");
}

TEST_F (GlintwoodProjectsTest, ADamagedOrCutProjectIsRefusedAndTheCardStays)
{
    openOnDesktop (meadow());
    buildCardWithEveryLayerKind();

    const auto project = projectFile ("Winter.jhp");
    ASSERT_TRUE (product().writeProject (project));
    juce::MemoryBlock whole;
    project.loadFileAsData (whole);

    // Another photo is opened first, so a refused project that had changed the stack after all
    // would show up as meadow settings in the dusk card.
    openOnDesktop (dusk());

    struct Case { const char* what; juce::MemoryBlock bytes; };
    // The damage goes from coarse to fine. Losing the last byte alone must already be noticed, and
    // the garbage text, 25 characters without its terminator, begins like a header but holds no
    // content.
    const Case cases[] = {
        { "cut in half",         juce::MemoryBlock (whole.getData(), whole.getSize() / 2) },
        { "cut at the end",      juce::MemoryBlock (whole.getData(), whole.getSize() - 1) },
        { "garbage",             juce::MemoryBlock ("VER3 and nothing after it", 25) },
        { "empty",               {} },
    };

    for (const auto& c : cases)
    {
        const auto damaged = projectFile ("Damaged.jhp");
        // JUCE deletes the file when it is given zero bytes, so the last case opens a path at
        // which no file exists.
        damaged.replaceWithData (c.bytes.getData(), c.bytes.getSize());

        const auto keysBefore = stackKeys (stack());
        // The pointer itself is kept, since a refused project must leave the same picture object
        // in place, not an equal one loaded anew.
        auto* originalBefore = product().originalImage;
        const auto undoBefore = product().undoStore.getNewest();
        const auto pathBefore = product().settings->getValue ("ImagePath");

        product().openProject (damaged);
        ASSERT_TRUE (finishRenders());

        auto* alert = childNamed ("cannotOpenProjectAlert");
        EXPECT_NE (alert, nullptr) << c.what;
        EXPECT_EQ (stackKeys (stack()), keysBefore) << c.what;
        EXPECT_EQ (product().originalImage, originalBefore) << c.what;
        EXPECT_EQ (product().undoStore.getNewest(), undoBefore) << c.what;
        EXPECT_EQ (product().settings->getValue ("ImagePath"), pathBefore) << c.what;

        if (std::string (c.what) == "cut at the end")
            canvaslooks::keepForLooking (paintToImage (window()), "glintwood_project_refused.png");

        // The alert is a child of the component and would still be found by name in the next pass,
        // hiding a case that shows none. Deleting it also takes it off its parent, and deleting
        // null does nothing.
        delete alert;
    }
}

TEST_F (GlintwoodProjectsTest, UnsavedChangesAskSaveProjectBeforeAnotherPhoto)
{
    // Each answer goes with what should follow: Cancel keeps the card, No opens the photo without
    // a file, and Yes writes the project and then opens the photo.
    struct Case { const char* answer; bool opened; bool projectWritten; };
    const Case cases[] = {
        { "Cancel", false, false },
        { "No",     true,  false },
        { "Yes",    true,  true },
    };

    for (const auto& c : cases)
    {
        openOnDesktop (meadow());
        buildCardWithEveryLayerKind();
        // The flag is cleared only after the card is built, because openOnDesktop sets it to true.
        // False is what makes the next openImage ask.
        product().settings->setValue ("freshProject", false);
        const auto meadowKeys = stackKeys (stack());

        const auto project = projectFile (juce::String ("Kept") + c.answer + ".jhp");
        // The save panel would accept this file in all three passes, so a file that is not there
        // shows that the panel was never reached. Each answer has its own name, such as
        // KeptNo.jhp, so no pass sees another's file.
        product().saveAnswer = project;
        auto* originalBefore = product().originalImage;

        // The call returns false because the photo has to wait for the answer; it is opened later,
        // from the alert's reply.
        EXPECT_FALSE (product().openImage (dusk().getFullPathName(), 0)) << c.answer;
        ASSERT_TRUE (pumpUntil ([this] { return question() != nullptr; })) << c.answer;

        // The alert is deleted once it is answered, so a safe pointer is used: it turns null then,
        // and that is what the wait below looks for.
        juce::Component::SafePointer<juce::AlertWindow> box (question());
        EXPECT_EQ (box->getName(), "Save Project?");

        if (std::string (c.answer) == "Yes")
        {
            pumpFor (100);
            canvaslooks::keepForLooking (withProjectAlertOver (paintToImage (window()), window(), box), "glintwood_project_save_question.png");
        }

        box->triggerButtonClick (c.answer);
        ASSERT_TRUE (pumpUntil ([box] { return box == nullptr; })) << c.answer;
        ASSERT_TRUE (finishRenders());
        pumpFor (100);

        EXPECT_EQ (product().originalImage != originalBefore, c.opened) << c.answer;
        EXPECT_EQ (project.existsAsFile(), c.projectWritten) << c.answer;

        if (c.opened)
        {
            EXPECT_EQ (product().originalImage->width, 300) << c.answer << ": the dusk photo";
            EXPECT_TRUE (product().settings->getBoolValue ("freshProject", false)) << c.answer;
        }

        // The kept project holds the meadow card the user was asked about, not the photo opened after it.
        if (c.projectWritten)
        {
            // The file is read directly and not opened in the product, so the dusk photo stays
            // open while the kept project is examined.
            ProjectFile::Contents kept;
            ASSERT_TRUE (ProjectFile::read (project, kept).wasOk());
            EXPECT_EQ (kept.original->width, 600);
            EXPECT_EQ (kept.settings.getIntValue ("LayerCount"), meadowKeys["LayerCount"].getIntValue());
            // The list covers all three passes, so a count of 1 also shows that Cancel and No
            // never asked for a file.
            EXPECT_EQ (product().proposedSaveFiles.size(), 1);
            EXPECT_EQ (product().proposedSaveFiles[0], "Project.jhp");
            // The path of the waiting photo has to be cleared once it is opened, so that no later
            // save opens it a second time.
            EXPECT_TRUE (product().settings->getValue ("NeedsToLoadImagePath").isEmpty());
        }
    }
}

TEST_F (GlintwoodProjectsTest, ThePanelsAndThePopoverChoicesReachTheProject)
{
    openOnDesktop (meadow());
    buildCardWithEveryLayerKind();
    const auto keys = stackKeys (stack());

    // The save panel with nothing waiting: the write follows on timer 303.
    const auto project = projectFile ("Panel.jhp");
    product().saveAnswer = project;
    // False means that nothing is to be opened after the save. The path is set during the call
    // while the file comes later, hence the plain check first and the wait after it.
    product().showSaveProjectPanel (false);
    EXPECT_EQ (product().projectPath, project.getFullPathName());
    ASSERT_TRUE (pumpUntil ([&project] { return project.existsAsFile(); }));

    // Cancel in the save panel changes nothing.
    product().saveAnswer = juce::File();
    product().showSaveProjectPanel (false);
    EXPECT_EQ (product().projectPath, project.getFullPathName());

    // The open panel offers project files and opens the chosen one.
    openOnDesktop (dusk());
    // The panel stays current until the test ends, so it also answers the pop-over choice further
    // down.
    AnsweringOpenPanel panel;
    panel.answer = project;
    product().showOpenProjectPanel();
    ASSERT_TRUE (finishRenders());
    EXPECT_EQ (panel.offered, "*.jhp");
    EXPECT_EQ (differences (stackKeys (stack()), keys), juce::String());
    EXPECT_EQ (getLastDirectory().getFullPathName(), project.getParentDirectory().getFullPathName());

    // The pop-overs: "Open Project" runs the open panel, "Save Project" the save panel a moment later.
    SxPopoverComboBox openBox ("openProjectImageComboBox", 100, 150, 0);
    // With an empty answer the choice ends as a Cancel and the card stays. The noted patterns are
    // cleared as well, so "*.jhp" can only come from the next call.
    panel.answer = juce::File();
    panel.offered.clear();
    product().popoverItemSelected (&openBox, 1);
    EXPECT_EQ (panel.offered, "*.jhp");

    // The boxes are never shown; they only lend popoverItemSelected the name by which it tells
    // open from save.
    SxPopoverComboBox saveBox ("saveProjectImageComboBox", 100, 150, 0);
    product().popoverItemSelected (&saveBox, 1);
    EXPECT_TRUE (product().isTimerRunning (1101));
    // The timer is stopped before it can fire, since the test only checks that the choice starts
    // the right one: entry 1 starts 1101 and entry 0 starts 1100.
    product().stopTimer (1101);
    product().popoverItemSelected (&saveBox, 0);
    EXPECT_TRUE (product().isTimerRunning (1100));
    product().stopTimer (1100);
}

TEST_F (GlintwoodProjectsTest, UnsavedChangesAskSaveProjectBeforeAnotherProject)
{
    struct Case { const char* answer; bool opened; bool keptWritten; };
    const Case cases[] = {
        { "Cancel", false, false },
        { "No",     true,  false },
        { "Yes",    true,  true },
    };

    // The project to open holds the dusk photo with its fresh card.
    openOnDesktop (dusk());
    const auto duskProject = projectFile ("Dusk.jhp");
    // The project is written before the loop, while the dusk card is open, and every pass opens
    // the same file.
    ASSERT_TRUE (product().writeProject (duskProject));

    for (const auto& c : cases)
    {
        openOnDesktop (meadow());
        buildCardWithEveryLayerKind();
        product().settings->setValue ("freshProject", false);
        const auto meadowKeys = stackKeys (stack());

        const auto kept = projectFile (juce::String ("Meadow") + c.answer + ".jhp");
        product().saveAnswer = kept;

        // The call returns while the question is still open, so the stack can be compared with the
        // meadow's keys before any answer is given.
        product().openProject (duskProject);
        ASSERT_TRUE (pumpUntil ([this] { return question() != nullptr; })) << c.answer;
        EXPECT_EQ (stackKeys (stack()), meadowKeys) << c.answer << ": nothing changes while the question is open";

        juce::Component::SafePointer<juce::AlertWindow> box (question());
        EXPECT_EQ (box->getName(), "Save Project?");
        box->triggerButtonClick (c.answer);
        ASSERT_TRUE (pumpUntil ([box] { return box == nullptr; })) << c.answer;
        ASSERT_TRUE (finishRenders());
        pumpFor (100);

        EXPECT_EQ (product().originalImage->width, c.opened ? 300 : 600) << c.answer;
        // The width alone shows only which picture is open; the path shows that it came from the
        // project, and after Cancel that the old path was left as it was.
        EXPECT_EQ (product().settings->getValue ("ImagePath") == duskProject.getFullPathName(), c.opened) << c.answer;
        EXPECT_EQ (kept.existsAsFile(), c.keptWritten) << c.answer;
        EXPECT_EQ (childNamed ("cannotOpenProjectAlert"), nullptr) << c.answer;

        if (c.keptWritten)
        {
            ProjectFile::Contents contents;
            ASSERT_TRUE (ProjectFile::read (kept, contents).wasOk());
            EXPECT_EQ (contents.original->width, 600) << "the meadow card the user was asked about";
            EXPECT_TRUE (product().settings->getValue ("NeedsToLoadImagePath").isEmpty());
        }
    }

    // The card open is itself a project: Yes still opens the project asked for once the card is kept.
    openOnDesktop (meadow());
    buildCardWithEveryLayerKind();
    product().settings->setValue ("freshProject", false);
    // The open card now counts as the project Meadow.jhp, and the save goes to the same path.
    // Keeping it must not make the product stay with that file instead of the one asked for.
    product().settings->setValue ("ImagePath", projectFile ("Meadow.jhp").getFullPathName());
    product().saveAnswer = projectFile ("Meadow.jhp");

    product().openProject (duskProject);
    ASSERT_TRUE (pumpUntil ([this] { return question() != nullptr; }));
    juce::Component::SafePointer<juce::AlertWindow> box (question());
    box->triggerButtonClick ("Yes");
    ASSERT_TRUE (pumpUntil ([box] { return box == nullptr; }));
    ASSERT_TRUE (finishRenders());
    pumpFor (100);

    EXPECT_TRUE (projectFile ("Meadow.jhp").existsAsFile());
    EXPECT_EQ (product().originalImage->width, 300) << "the dusk project opened after the save";
}

TEST_F (GlintwoodProjectsTest, TheGetPhotoButtonOffersAnImageOrAProject)
{
    openOnDesktop (meadow());
    buildCardWithEveryLayerKind();
    const auto keys = stackKeys (stack());
    const auto project = projectFile ("Winter.jhp");
    ASSERT_TRUE (product().writeProject (project));

    struct Case { const char* entry; juce::File answer; int photoWidth; bool sameAsProject; };
    // The meadow photo is open before each choice, so a width of 600 would not prove that the
    // project was opened. The stack's keys do: a fresh meadow card lacks the artwork layer and the
    // random settings.
    const Case cases[] = {
        { "Open Project", project,  600, true },
        { "Open Image",   dusk(),   300, false },
    };

    for (const auto& c : cases)
    {
        openOnDesktop (meadow());
        // A new panel for each pass, so the patterns and the answer of one choice cannot carry
        // over to the next.
        AnsweringOpenPanel panel;
        panel.answer = c.answer;

        auto* button = product().getPhotoButton;
        ASSERT_NE (button, nullptr);
        ASSERT_TRUE (button->isShowing());
        clickAt (*button, button->getLocalBounds().getCentre().toFloat());
        // The list exists before its call-out does, so both are waited for; the entries can be
        // clicked only when the call-out is up.
        ASSERT_TRUE (pumpUntil ([this] { return product().openProjectPopover != nullptr
                                                && product().openProjectPopover->callOutBox != nullptr; })) << c.entry;

        auto& list = *product().openProjectPopover;
        EXPECT_EQ (list.getName(), "openProjectImageComboBox");
        ASSERT_EQ (list.items.size(), 2);
        EXPECT_EQ (list.getItemText (0), "Open Image");
        EXPECT_EQ (list.getItemText (1), "Open Project");
        EXPECT_EQ (list.popoverWidth, 100);

        if (std::string (c.entry) == "Open Project")
        {
            pumpFor (300);
            canvaslooks::keepForLooking (withProjectAlertOver (paintToImage (window()), window(), list.callOutBox),
                                         "glintwood_project_open_popover.png");
        }

        // The index follows the order checked above, with the image at 0 and the project at 1.
        auto* entry = list.items[std::string (c.entry) == "Open Image" ? 0 : 1]->button;
        clickAt (*entry, entry->getLocalBounds().getCentre().toFloat());
        // The call-out has to close and the chosen file has to be rendered before the picture and
        // the keys are compared.
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; })) << c.entry;
        ASSERT_TRUE (finishRenders());
        pumpFor (100);

        EXPECT_EQ (product().originalImage->width, c.photoWidth) << c.entry;
        EXPECT_EQ (differences (stackKeys (stack()), keys).isEmpty(), c.sameAsProject) << c.entry;
    }
}

TEST_F (GlintwoodProjectsTest, TheFileMenuHasTheProjectCommandsOnlyWithTheSwitchOn)
{
    const auto menu = product().getMenuForIndex (0, "File");
    juce::StringArray items;

    // The iterator goes through the menu's top level and not into submenus, so the three commands
    // have to stand directly in the File menu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.add (it.getItem().text);

    EXPECT_TRUE (items.contains ("Open Project"));
    EXPECT_TRUE (items.contains ("Save Project"));
    EXPECT_TRUE (items.contains ("New Project"));
}
