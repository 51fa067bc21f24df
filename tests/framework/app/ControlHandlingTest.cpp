/*
 * Sends named buttons, key presses and key states into the application component and checks where
 * they end up: in the recorded calls, in the current tool, or in what the document shows. Controls
 * are told apart by their name, so a bare button with the right name stands in for the window's
 * own. Keys are offered to the layer first and to the current tool when the layer declines, and
 * both are cut off while another component is modal. Some reactions are posted rather than done in
 * the call, so tests run the message loop before they look.
 */
#include "framework/platform/DesktopLauncher.h"
#include "panels/presets/PresetManager.h"
#include "tests/framework/app/RecordingAppComponent.h"

namespace
{
    // A control that reports by its name, as the window's buttons do.
    std::unique_ptr<juce::TextButton> control (const juce::String& name)
    {
        auto button = std::make_unique<juce::TextButton>();
        button->setName (name);
        return button;
    }

    struct BrowserProbe : public PresetManager
    {
        void buttonClicked (juce::Button* button) override  { clicked.add (button->getName()); }
        juce::StringArray clicked;
    };
}

class ControlHandlingTest : public RecordingAppFixture {};

TEST_F (ControlHandlingTest, EachNamedControlReachesItsOperationOnce)
{
    struct Row { const char* name; juce::StringArray calls; };

    const Row rows[] = {
        { "savePhotoButton",        { "saveOrApplyImage" } },
        { "renderButton",           { "composeFinalImage" } },
        { "newRecipeButton",        { "hideRandomizeHintGlow", "newRecipe" } },
        { "randomizeSpecialButton", { "hideRandomizeHintGlow", "randomizeSpecial" } },
        { "randomizeButton",        { "hideRandomizeHintGlow", "randomizePreset" } },
        { "undoButton",             { "undo" } },
        { "redoButton",             { "redo" } },
        { "infoButton",             { "showHelp" } },
        { "productsButton",         { "showOtherProducts" } },
        { "renderingModeCheckbox",  {} },     // manual rendering is off
        { "pluginQuitAlertApplyButton", {} }, // standalone
        { "pluginQuitAlertQuitButton",  {} }, // standalone: never quits
        { "someOtherButton",        {} },
        { "",                       {} },
    };

    auto& c = app();

    for (const auto& row : rows)
    {
        c.calls.clear();
        auto button = control (row.name);
        c.controlChanged (button.get());
        // Runs posted work before the comparison and while the button still exists; it is
        // destroyed at the end of this round. The lists compare in order, so a randomize button
        // must hide the hint glow before its operation.
        pumpFor (5);
        EXPECT_EQ (c.calls, row.calls) << row.name;
    }

    c.calls.clear();
    c.controlChanged (nullptr);
    EXPECT_TRUE (c.calls.isEmpty());
}

TEST_F (ControlHandlingTest, TheRandomizeEffectButtonGoesToTheBrowser)
{
    BrowserProbe browser;
    // The probe lives on the stack, so the old browser goes back right after the click, before
    // anything can use the pointer to it again.
    auto* old = std::exchange (app().presetManager, &browser);

    auto button = control ("randomizeEffectButton");
    app().controlChanged (button.get());
    app().presetManager = old;

    EXPECT_EQ (browser.clicked, juce::StringArray ("randomizeEffectButton"));
}

TEST_F (ControlHandlingTest, HostSessionsApplyFromTheQuitAlert)
{
    auto& c = app();
    // With hostKind 0 the same button does nothing, as the table test shows; 8 turns it into the
    // apply action.
    c.hostKind = 8;
    auto apply = control ("pluginQuitAlertApplyButton");
    c.controlChanged (apply.get());
    c.hostKind = 0;

    EXPECT_EQ (c.calls, juce::StringArray ("saveOrApplyImage"));
}

TEST_F (ControlHandlingTest, ThePhotoChooserOpensAfterTheClickHasReturned)
{
    auto button = control ("getPhotoButton");
    app().controlChanged (button.get());
    EXPECT_TRUE (app().calls.isEmpty()) << "not inside the click";

    pumpUntil ([this] { return ! app().calls.isEmpty(); }, 1000);
    EXPECT_EQ (app().calls, juce::StringArray ("chooseAndOpenImage"));
}

TEST_F (ControlHandlingTest, OriginalShowsThePhotoWhileHeldAndAFreshRenderOnRelease)
{
    juce::TextButton original;
    original.setName ("originalButton");

    // No picture: nothing.
    original.setState (juce::Button::buttonDown);
    app().controlChanged (&original);
    EXPECT_FALSE (app().isShowingOriginal());

    openPicture();
    // Both are emptied so that what openPicture left behind cannot satisfy the checks below. The
    // working picture and the new render must be put there by controlChanged.
    app().renderedImage = nullptr;
    auto& document = *app().document;
    document.setImage (nullptr);

    app().controlChanged (&original);
    EXPECT_TRUE (app().isShowingOriginal());
    EXPECT_EQ (document.documentImage, working) << "the working picture while held";
    EXPECT_EQ (layer->renders, 0);

    // controlChanged reads the button's state, down or not, rather than being told of a press or
    // release, so the state is set before the call. The release takes renders from 0 to 1; the
    // further call finds the original no longer shown and leaves it at 1.
    original.setState (juce::Button::buttonNormal);
    app().controlChanged (&original);
    EXPECT_FALSE (app().isShowingOriginal());
    EXPECT_EQ (layer->renders, 1) << "rendered now, on this thread";
    ASSERT_NE (app().renderedImage, nullptr);
    EXPECT_EQ (document.documentImage, app().renderedImage);

    // The click that follows the release finds the edit shown already.
    app().controlChanged (&original);
    EXPECT_EQ (layer->renders, 1);
}

TEST_F (ControlHandlingTest, AToolTheLayerRefusesLeavesTheOldOneActive)
{
    openPicture();
    auto& c = app();
    auto& first = firstTool;
    auto& second = secondTool;

    c.setCurrentTool (&first);
    EXPECT_EQ (c.currentTool, &first);
    EXPECT_TRUE (first.isActive());
    EXPECT_EQ (c.document->currentTool, &first);
    EXPECT_EQ (first.document, c.document);

    // A refusal has to leave app and tools as they were: without that the layer would be left with
    // no active tool, or with one it does not accept.
    layer->refusedTool = &second;
    c.setCurrentTool (&second);
    EXPECT_EQ (c.currentTool, &first);
    EXPECT_TRUE (first.isActive());
    EXPECT_FALSE (second.isActive());

    layer->refusedTool = nullptr;
    c.setCurrentTool (&second);
    EXPECT_FALSE (first.isActive());
    EXPECT_TRUE (second.isActive());
    EXPECT_EQ (c.document->currentTool, &second);

    c.document->setMouseCursor (juce::MouseCursor::CrosshairCursor);
    c.setCurrentTool (nullptr);
    EXPECT_FALSE (second.isActive());
    EXPECT_EQ (c.currentTool, nullptr);
    EXPECT_EQ (c.document->currentTool, nullptr);
    EXPECT_EQ (c.document->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST_F (ControlHandlingTest, TheTooltipWindowShowsOnTheDesktopAndGoesWhenClosed)
{
    auto& c = app();
    c.settings->setValue ("showToolTips", true);
    c.updateTooltipWindow();

    auto* tips = c.getTooltipWindow();
    ASSERT_NE (tips, nullptr);
    EXPECT_EQ (tips->getParentComponent(), nullptr) << "on the desktop, not inside the window";
    // A desktop component has no parent to take its look from and would fall back to the default
    // one, so the app's look must be handed to it.
    EXPECT_EQ (&tips->getLookAndFeel(), &c.getLookAndFeel());

    c.closeTooltipWindow();
    EXPECT_EQ (c.getTooltipWindow(), nullptr);
}

TEST_F (ControlHandlingTest, ThePreferencesDialogSlidesUpAndGoes)
{
    auto& c = app();
    auto* dialog = new juce::Component ("preferenceDialog");
    dialog->addAndMakeVisible (new juce::Label ("child", "child"));
    c.addAndMakeVisible (dialog);
    dialog->setBounds (287, -26, 450, 235);
    // Turns null when the dialog is deleted, so the wait below can watch for the end without
    // touching freed memory. preferencesDialog and the modal count, 1 before the click, must have
    // been cleared by then as well.
    juce::Component::SafePointer<juce::Component> watch (dialog);
    c.preferencesDialog = dialog;
    c.showModalOverlay (dialog, true);
    ASSERT_EQ (juce::Component::getNumCurrentlyModalComponents(), 1);

    auto done = control ("savePreferenceDoneButton");
    c.controlChanged (done.get());
    EXPECT_TRUE (c.animator.isAnimating (dialog));

    // A second click while it moves is ignored: the timer is not pushed on.
    pumpFor (150);
    auto cancel = control ("cancelPreferenceButton");
    c.controlChanged (cancel.get());

    EXPECT_TRUE (pumpUntil ([&] { return watch == nullptr; }, 1000));
    EXPECT_EQ (c.preferencesDialog, nullptr);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (ControlHandlingTest, AdvertisementAddressesGoThroughTheLauncher)
{
    juce::StringArray opened;
    setDesktopOpener ([&] (const juce::String& target) { opened.add (target); return true; });

    app().openAdvertisementURL ("https://www.corvane.com/news");
    app().openAdvertisementURL ("");
    // The empty and the script address never reach the opener, so one entry is left of three
    // calls.
    app().openAdvertisementURL ("javascript:alert(1)");
    setDesktopOpener ({});

    EXPECT_EQ (opened, juce::StringArray ("https://www.corvane.com/news"));
}

//==============================================================================
class KeyRoutingTest : public RecordingAppFixture
{
protected:
    void SetUp() override
    {
        RecordingAppFixture::SetUp();
        showOnDesktop();
        app().document->setWantsKeyboardFocus (true);
        // A key state change carries no key, just that something went up or down, so the component
        // asks this function. The tests answer from spaceDown instead of the real keyboard.
        GenericAppComponent::isSpaceBarDown = [this] { return spaceDown; };
    }

    /** The space bar going down or up, as the peer reports a key state change. */
    void space (bool down)
    {
        // Set before the event, since the handler asks for it while the event runs.
        spaceDown = down;
        window().getPeer()->handleKeyUpOrDown (down);
    }

    bool spaceDown = false;
};

TEST_F (KeyRoutingTest, KeysGoToTheLayerFirstThenToTheTool)
{
    const juce::KeyPress del (juce::KeyPress::deleteKey);

    EXPECT_FALSE (app().keyPressed (del)) << "no picture";

    openPicture();
    auto& tool = firstTool;
    app().setCurrentTool (&tool);
    app().document->grabKeyboardFocus();

    layer->usesKeys = true;
    EXPECT_TRUE (pressKey (del));
    EXPECT_EQ (layer->keys.size(), 1);
    EXPECT_TRUE (tool.keys.isEmpty());

    // Now the layer declines: it has seen both keys, 2 in all, while the tool has just the second.
    // The press still counts as used.
    layer->usesKeys = false;
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_EQ (layer->keys.size(), 2);
    EXPECT_EQ (tool.keys.size(), 1);

    // A modal component keeps keys from the canvas.
    juce::Component modal;
    app().addAndMakeVisible (modal);
    modal.setBounds (0, 0, 10, 10);
    modal.enterModalState (false);
    EXPECT_FALSE (app().keyPressed (del));
    modal.exitModalState (0);
    EXPECT_EQ (layer->keys.size(), 2);
}

TEST_F (KeyRoutingTest, SpaceHeldSwitchesToThePanToolAndBack)
{
    openPicture();
    auto& pan = panStandIn;
    auto& other = firstTool;
    app().panTool = &pan;
    app().setCurrentTool (&other);
    app().document->grabKeyboardFocus();

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::spaceKey)));
    space (true);
    EXPECT_EQ (app().currentTool, &pan);
    // A repeat must not remember the pan tool as the one to return to, or the release would end in
    // pan instead of the other tool.
    space (true);   // the key repeats
    EXPECT_EQ (app().currentTool, &pan);

    space (false);
    EXPECT_EQ (app().currentTool, &other);
    EXPECT_TRUE (other.isActive());

    // With the pan tool current already nothing is remembered: it stays after the release.
    app().setCurrentTool (&pan);
    space (true);
    space (false);
    EXPECT_EQ (app().currentTool, &pan);

}

TEST_F (KeyRoutingTest, SpaceInATextEditorSwitchesNothing)
{
    openPicture();
    auto& pan = panStandIn;
    auto& other = firstTool;
    app().panTool = &pan;
    app().setCurrentTool (&other);

    juce::TextEditor editor;
    app().addAndMakeVisible (editor);
    editor.setBounds (10, 10, 100, 24);
    editor.grabKeyboardFocus();

    space (true);
    EXPECT_EQ (app().currentTool, &other);
    space (false);
    EXPECT_EQ (app().currentTool, &other);

    app().removeChildComponent (&editor);
}

TEST_F (KeyRoutingTest, KeyStatesWithoutAPictureOrWithAModalComponent)
{
    EXPECT_TRUE (app().keyStateChanged (true)) << "no picture: swallowed";

    openPicture();
    juce::Component modal;
    app().addAndMakeVisible (modal);
    modal.enterModalState (false);
    EXPECT_FALSE (app().keyStateChanged (true));
    modal.exitModalState (0);

    auto& tool = firstTool;
    app().setCurrentTool (&tool);
    EXPECT_TRUE (app().keyStateChanged (true));
    // The two calls above stopped before the layer: its count is 1 after three calls, and the
    // tool's is 1 because the layer passed this one on.
    EXPECT_EQ (layer->keyStateChanges, 1);
    EXPECT_EQ (tool.keyStateChanges, 1) << "the layer declined";
}

TEST_F (KeyRoutingTest, SelectAllSendsCtrlAToTheActiveTool)
{
    auto& tool = firstTool;
    // With no picture there is nothing to select, and the call must simply return. The list at the
    // end holds one key, so the key press is sent once, by the second call.
    app().selectAll();

    openPicture();
    app().setCurrentTool (&tool);
    app().selectAll();
    EXPECT_EQ (tool.keys, juce::StringArray (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0).getTextDescription()));
}
