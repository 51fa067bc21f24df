/*
 * Checks the application's commands, from the plain table of ids, names and keys to what happens
 * when a command runs. Queries go through getCommandInfo, which works out names and active states
 * from the component's current fields at each call, so a test sets fields first and asks
 * afterwards. Actions go through perform or, later on, through key presses and the menu bar of a
 * shown window, and their outcome is mostly read from the calls list. That list keeps growing
 * within a test, so it is cleared before an action whose exact record matters.
 */
#include "framework/app/AppCommands.h"
#include "framework/platform/DesktopLauncher.h"
#include "panels/presets/PresetManager.h"
#include "tests/framework/app/RecordingAppComponent.h"

#include <cstdlib>

namespace
{
    constexpr int cmd = juce::ModifierKeys::commandModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;

    // Starts from a fresh info at each call, so no flag or default key of an earlier query can
    // linger. The answer is a snapshot: after changing a field of the app, ask again.
    juce::ApplicationCommandInfo infoFor (GenericAppComponent& app, juce::CommandID id)
    {
        juce::ApplicationCommandInfo info (id);
        app.getCommandInfo (id, info);
        return info;
    }

    bool isActive (GenericAppComponent& app, juce::CommandID id)
    {
        return (infoFor (app, id).flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    // The menu as texts, "-" for a separator.
    juce::StringArray menuTexts (GenericAppComponent& app, int index)
    {
        juce::StringArray texts;
        // The iterator walks the items of this local menu, so the menu has to outlive it. It does
        // not go down into submenus; such an entry would show by its own title alone.
        const auto menu = app.getMenuForIndex (index, {});
        juce::PopupMenu::MenuItemIterator it (menu);

        while (it.next())
            texts.add (it.getItem().isSeparator ? juce::String ("-") : it.getItem().text);

        return texts;
    }
}

class AppCommandsTest : public RecordingAppFixture {};

TEST_F (AppCommandsTest, ListsEveryCommandInItsOrder)
{
    juce::Array<juce::CommandID> ids;
    app().getAllCommands (ids);

    // Arrays compare element by element, so a moved, missing or doubled id fails the test. The
    // order is not numeric: 0x2011 comes first, ahead of 0x2000, and 0x4008 ahead of 0x4001.
    const juce::Array<juce::CommandID> expected { 0x2011, 0x5000, 0x2000, 0x2001, 0x5001, 0x5002, 0x2010, 0x2012,
        0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x3001, 0x3002, 0x3003, 0x3004, 0x3005,
        0x4008, 0x4001, 0x4004, 0x4007, 0x4002, 0x4005, 0x4006, 0x4100, 0x4101, 0x4102, 0x11101 };
    EXPECT_EQ (ids, expected);
}

TEST_F (AppCommandsTest, NamesDescriptionsAndKeys)
{
    const char* applyBack = "This will Apply your last change back";

    struct Row { juce::CommandID id; const char* name; const char* description; int key; int mods; };

    const Row rows[] = {
        { 0x2000,  "Save Preset",          "Saves your current effect into a preset", 's', cmd | shift },
        { 0x2001,  "Save Photo...",        "Saves your current photo",                's', cmd },
        { 0x2002,  "Undo",                 "This will revert your last change",       'z', cmd },
        { 0x2003,  "Redo",                 applyBack,                                 'z', cmd | shift },
        { 0x2004,  "Cut",                  applyBack,                                 'x', cmd },
        { 0x2005,  "Copy",                 applyBack,                                 'c', cmd },
        { 0x2006,  "Paste",                applyBack,                                 'v', cmd },
        { 0x2007,  "Past and Match Style", applyBack,                                 'v', cmd | alt | shift },
        { 0x2008,  "Delete",               applyBack,                                 0,   0 },
        { 0x2009,  "Select All",           "Selects All",                             'a', cmd },
        { 0x2010,  "Preferences",          "Preferences",                             0,   0 },
        { 0x2011,  "Get Photo...",         "Saves your current effect into a preset", 'o', cmd },
        { 0x2012,  "Print",                "Print",                                   'p', cmd },
        { 0x3001,  "Zoom In",              applyBack,                                 '=', cmd },
        { 0x3002,  "Zoom Out",             applyBack,                                 '-', cmd },
        { 0x3003,  "Fit In Window",        applyBack,                                 '0', cmd },
        { 0x3004,  "Actual Size",          applyBack,                                 '1', cmd },
        { 0x3005,  "Tab",                  "Reserved for app-specific Tab handling",  juce::KeyPress::tabKey, 0 },
        { 0x4001,  "Corvane Info",         "",                                        0,   0 },
        { 0x4002,  "Corvane Products",     "",                                        0,   0 },
        { 0x4004,  "Product Tips",         "",                                        0,   0 },
        { 0x4005,  "Check for Updates",    "",                                        0,   0 },
        { 0x4006,  "Reveal Preset Folder", "",                                        0,   0 },
        { 0x4007,  "Product Tips",         "",                                        0,   0 },
        { 0x4008,  "About Lumenfold",      "",                                        0,   0 },
        { 0x4100,  "Photoshop/Affinity Plugin...", "Install or locate the included plugin", 0, 0 },
        { 0x4101,  "Define Current Settings as Defaults", "",                         0,   0 },
        { 0x4102,  "Reset Default Settings", "",                                      0,   0 },
        { 0x5000,  "Open Project",         "Opens a Project File",                    0,   0 },
        { 0x5001,  "Save Project",         "Saves your current effect into a project", 0,  0 },
        { 0x5002,  "New Project",          "Start a new workspace",                   'n', cmd },
        { 0x11101, "Pen Gesture",          "",                                        0,   0 },
    };

    juce::Array<juce::CommandID> all;
    app().getAllCommands (all);
    ASSERT_EQ (all.size(), (int) std::size (rows)) << "one row for every command";

    for (const auto& row : rows)
    {
        const auto info = infoFor (app(), row.id);
        SCOPED_TRACE (juce::String::toHexString (row.id).toStdString());
        EXPECT_EQ (info.shortName, row.name);
        EXPECT_EQ (info.description, row.description);
        EXPECT_EQ (info.categoryName, "General");

        // The whole array is compared, so a second default key fails too. The text character 0
        // matches any character in a KeyPress comparison, which leaves key code and modifiers to
        // decide: 0x2000 and 0x2001 share 's' and differ just by shift.
        if (row.key == 0)
            EXPECT_TRUE (info.defaultKeypresses.isEmpty());
        else
            EXPECT_EQ (info.defaultKeypresses, juce::Array<juce::KeyPress> ({ juce::KeyPress (row.key, juce::ModifierKeys (row.mods), 0) }));

        const bool noFeedback = (info.flags & juce::ApplicationCommandInfo::dontTriggerVisualFeedback) != 0;
        EXPECT_EQ (noFeedback, row.id == 0x3005);
    }

    // 0x200a is the first id after 0x2009, while the table goes on at 0x2010. The name put in
    // beforehand shows whether getCommandInfo wrote to the info, since an empty one could not
    // tell.
    juce::ApplicationCommandInfo untouched (0x200a);
    untouched.shortName = "unchanged";
    app().getCommandInfo (0x200a, untouched);
    EXPECT_EQ (untouched.shortName, "unchanged") << "ids outside the table leave the info alone";
}

TEST_F (AppCommandsTest, TheSaveCommandSpeaksOfTheSession)
{
    auto& c = app();
    EXPECT_EQ (infoFor (c, 0x2001).shortName, "Save Photo...");

    struct Row { int kind; const char* description; };

    const Row rows[] = {
        { 8, "Save your changes and go back to Photos." },
        { 4, "Save your changes and go back to Lightroom." },
        { 3, "Save your changes and go back to Aperture." },
        { 2, "Save your changes and go back to Host." },
        { 11, "Save your changes and go back to Host." },
    };

    for (const auto& row : rows)
    {
        c.hostKind = row.kind;
        const auto info = infoFor (c, 0x2001);
        EXPECT_EQ (info.shortName, "Apply to Photo...") << row.kind;
        EXPECT_EQ (info.description, row.description) << row.kind;
    }

    c.hostKind = 0;
}

TEST_F (AppCommandsTest, ActiveStatesFollowTheFlags)
{
    // The states double as column indices into Row::active, so their order must match the columns
    // of the table below. numStates sizes the array and ends the loop, and has to stay last.
    enum State { noPicture, enabled, disabled, panelDialog, photosSession, numStates };

    struct Row { juce::CommandID id; bool active[numStates]; };

    //                       none   enabled disabled dialog photos
    const Row rows[] = {
        { 0x2011,  { true,  true,  false, false, false } },
        { 0x2001,  { false, true,  false, false, true  } },
        { 0x2002,  { false, true,  false, false, true  } },
        { 0x2003,  { false, true,  false, false, true  } },
        { 0x2000,  { false, true,  false, false, true  } },
        { 0x2012,  { false, true,  false, false, true  } },
        { 0x3001,  { false, true,  false, true,  true  } },
        { 0x3002,  { false, true,  false, true,  true  } },
        { 0x3003,  { false, true,  false, true,  true  } },
        { 0x3004,  { false, true,  false, true,  true  } },
        { 0x2010,  { true,  true,  true,  true,  true  } },
        { 0x4001,  { true,  true,  true,  true,  true  } },
        { 0x4002,  { true,  true,  true,  true,  true  } },
        { 0x4006,  { true,  true,  true,  true,  true  } },
        { 0x4008,  { true,  true,  true,  true,  true  } },
        { 0x3005,  { true,  true,  true,  true,  true  } },
        { 0x4100,  { false, false, false, false, false } },
        { 0x5000,  { true,  true,  true,  true,  false } },
        { 0x5001,  { false, true,  false, false, false } },
        { 0x5002,  { true,  true,  true,  true,  false } },
        { 0x11101, { true,  true,  false, false, true  } },
    };

    auto& c = app();
    SxImageRgbaBytes picture (8, 8);

    for (int state = 0; state < numStates; ++state)
    {
        // Each state sets all four fields, so nothing carries over from the one before. Zoom In
        // shows how they combine: with the panel dialog open the controls are off, yet picture
        // plus dialog keep it active, while Undo with the same picture is inactive. In the photos
        // session the controls are on, but hostKind 8 turns the project commands off.
        c.document->documentImage = state == noPicture ? nullptr : &picture;
        c.controlsEnabled = state == enabled || state == photosSession;
        c.panelDialogOpen = state == panelDialog;
        c.hostKind = state == photosSession ? 8 : 0;

        for (const auto& row : rows)
            EXPECT_EQ (isActive (c, row.id), row.active[state])
                << "command 0x" << juce::String::toHexString (row.id) << " in state " << state;
    }

    // The picture lives on this function's stack and the document belongs to the fixture, so the
    // pointer must be cleared before the picture goes.
    c.document->documentImage = nullptr;
    c.controlsEnabled = c.panelDialogOpen = false;
    c.hostKind = 0;
}

TEST_F (AppCommandsTest, PerformRunsEachAction)
{
    struct Row { juce::CommandID id; const char* call; };

    const Row rows[] = {
        { 0x2000, "showSavePresetDialog" }, { 0x2001, "saveOrApplyImage" }, { 0x2002, "undo" },
        { 0x2003, "redo" }, { 0x2010, "showPreferences" }, { 0x2011, "chooseAndOpenImage" },
        { 0x2012, "printImage" }, { 0x4001, "showHelp" }, { 0x4002, "showOtherProducts" },
        { 0x4004, "showProductTips" }, { 0x4007, "showProductTipsPage" }, { 0x4008, "showAboutBox" },
        { 0x4101, "storeStartupSettings" }, { 0x5000, "showOpenProjectPanel" },
        { 0x5001, "showSaveProjectPanel" }, { 0x5002, "newProject" },
    };

    auto& c = app();

    for (const auto& row : rows)
    {
        // Cleared for each row, so the comparison proves one call and no side call. perform is
        // reached directly, without the command manager's look at the disabled flag, which is why
        // undo is recorded although no picture has been opened.
        c.calls.clear();
        EXPECT_TRUE (c.perform (juce::ApplicationCommandTarget::InvocationInfo (row.id)));
        EXPECT_EQ (c.calls, juce::StringArray (row.call)) << juce::String::toHexString (row.id);
    }

    c.calls.clear();

    // The edit commands without an action, the reserved ones and the plug-in installer (switched off).
    for (juce::CommandID id : { 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x3005, 0x4005, 0x4100 })
        EXPECT_TRUE (c.perform (juce::ApplicationCommandTarget::InvocationInfo (id))) << id;

    // False tells JUCE that this target did not handle the command. 0x200a to 0x200f fill the gap
    // between 0x2009 and 0x2010, so a range test on the ids instead of exact cases would be
    // caught.
    for (juce::CommandID id : { 0x200a, 0x200b, 0x200c, 0x200d, 0x200e, 0x200f, 0x7777, 0 })
        EXPECT_FALSE (c.perform (juce::ApplicationCommandTarget::InvocationInfo (id))) << id;

    EXPECT_TRUE (c.calls.isEmpty()) << c.calls.joinIntoString (", ");
}

TEST_F (AppCommandsTest, ZoomCommandsZoomTheDocument)
{
    openPicture();
    auto& document = *app().document;
    document.setBounds (0, 0, 400, 300);

    app().perform (juce::ApplicationCommandTarget::InvocationInfo (0x3004));
    const float actual = document.zoom;
    app().perform (juce::ApplicationCommandTarget::InvocationInfo (0x3001));
    pumpFor (400);
    EXPECT_GT (document.zoom, actual);
    // Back to actual size first. Zooming out from the enlarged view might only undo the zoom in,
    // and the last comparison needs a start at the reference value.
    app().perform (juce::ApplicationCommandTarget::InvocationInfo (0x3004));
    pumpFor (400);
    app().perform (juce::ApplicationCommandTarget::InvocationInfo (0x3002));
    pumpFor (400);
    EXPECT_LT (document.zoom, actual);
}

TEST_F (AppCommandsTest, PenGestureGoesToTheOneSelectedLayer)
{
    openPicture();
    auto& c = app();
    auto* second = new RecordingLayer();
    c.layerManager->addLayer (second);

    // The second argument decides what happens to the old selection: true replaces it, false adds
    // to it. The first gesture therefore finds one layer, the second finds two.
    c.layerManager->selectLayer (layer, true);
    c.perform (juce::ApplicationCommandTarget::InvocationInfo (0x11101));
    EXPECT_EQ (layer->penGestures, 1);

    c.layerManager->selectLayer (second, false);
    ASSERT_EQ (c.layerManager->getSelectedLayers().size(), 2);
    EXPECT_TRUE (c.perform (juce::ApplicationCommandTarget::InvocationInfo (0x11101)));
    EXPECT_EQ (layer->penGestures, 1) << "two selected layers: nothing";
    EXPECT_EQ (second->penGestures, 0);
}

TEST_F (AppCommandsTest, ResetDefaultsForgetsTheStartUpLayers)
{
    auto& c = app();
    c.settings->setValue ("startupLayerSettings", "stack");
    c.defaultLayerSettings->setValue ("startupLayerSettings", "stack");

    c.perform (juce::ApplicationCommandTarget::InvocationInfo (0x4102));

    EXPECT_FALSE (c.settings->containsKey ("startupLayerSettings"));
    EXPECT_FALSE (c.defaultLayerSettings->containsKey ("startupLayerSettings"));

    // The checks above read the values in memory. This one reads the file on disk, so a removal
    // that was not written out would fail here, as the key would return when the file is next
    // loaded.
    EXPECT_FALSE (c.defaultLayerSettings->getFile().loadFileAsString().contains ("startupLayerSettings")) << "saved";
}

TEST_F (AppCommandsTest, MenusHoldTheirCommands)
{
    auto& c = app();
    c.layerMode = true;
    c.grabKeyboardFocus();

    EXPECT_EQ (c.getMenuBarNames(), juce::StringArray ({ "File", "Edit", "Window", "Help" }));
    EXPECT_EQ (menuTexts (c, 0), juce::StringArray ({ "Get Photo...", "Save Photo...", "-", "Save Preset", "-",
                                                      "Preferences", "-", "Print", "-", "Quit" }));
    EXPECT_EQ (menuTexts (c, 1), juce::StringArray ({ "Undo", "Redo", "-", "Select All" }));
    EXPECT_EQ (menuTexts (c, 2), juce::StringArray ({ "Zoom In", "Zoom Out", "Fit In Window", "Actual Size" }));
    EXPECT_EQ (menuTexts (c, 3), juce::StringArray ({ "Reveal Preset Folder", "-", "Corvane Info", "Corvane Products",
                                                      "-", "About GenericApp" }));
}

TEST_F (AppCommandsTest, CommandKeysRunThroughTheComponent)
{
    showOnDesktop();
    openPicture();
    // A component takes the focus just when it is showing and wants it, so the window comes up
    // first and the wish is set before the grab. Key presses then start at the document and travel
    // up through its parents.
    app().document->setWantsKeyboardFocus (true);
    app().document->grabKeyboardFocus();

    EXPECT_TRUE (pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    pumpFor (20);
    EXPECT_EQ (app().calls, juce::StringArray ("undo"));

    app().calls.clear();
    // With the controls off the undo command reports itself disabled, which stops it on the way
    // from the key. The return value of the press is not checked, just that nothing was recorded.
    app().disableControls();
    pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
    pumpFor (20);
    EXPECT_TRUE (app().calls.isEmpty()) << "greyed commands do not run from their keys";
}

TEST_F (AppCommandsTest, ATextEditorKeepsItsOwnEditingKeys)
{
    showOnDesktop();
    openPicture();

    juce::TextEditor editor;
    app().addAndMakeVisible (editor);
    editor.setBounds (10, 10, 100, 24);
    editor.setText ("abc");
    editor.grabKeyboardFocus();
    // setText clears the editor's undo history, so the typed d is the one step to undo: abcd goes
    // back to abc, and select all then covers 3 characters. If the app took the keys first, undo
    // would show up in its calls instead.
    editor.insertTextAtCaret ("d");

    EXPECT_TRUE (pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE (pressKey (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0)));
    pumpFor (20);

    EXPECT_TRUE (app().calls.isEmpty()) << app().calls.joinIntoString (", ");
    EXPECT_EQ (editor.getText(), "abc") << "the editor undid its own typing";
    EXPECT_EQ (editor.getHighlightedRegion().getLength(), 3) << "and selected its own text";
    app().removeChildComponent (&editor);
}

TEST_F (AppCommandsTest, TheFileMenuOpensFromTheMenuBar)
{
    showOnDesktop();
    openPicture();
    app().grabKeyboardFocus();

    auto* bar = dynamic_cast<juce::MenuBarComponent*> (window().getMenuBarComponent());
    ASSERT_NE (bar, nullptr);
    bar->showMenu (0);

    // Opening a menu makes a separate top-level window, and showMenu returns nothing that leads to
    // it. It is found by going through the desktop's components for a showing one named menu, the
    // name JUCE gives its popup windows.
    juce::Component* popup = nullptr;
    pumpUntil ([&]
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != &window() && c->getName() == "menu" && c->isShowing())
                popup = c;

        return popup != nullptr;
    }, 2000);
    ASSERT_NE (popup, nullptr);
    pumpFor (100);

    // For looking at: the window with the open menu drawn where it stands.
    if (auto* folder = std::getenv ("GLINTWOOD_SCREENSHOT_DIR"))
    {
        auto picture = paintToImage (window());
        juce::Graphics g (picture);
        // The popup is a window of its own and so is absent from the painted picture. The
        // difference of the screen positions places it: a window at (100, 50) and a popup at (108,
        // 80) give (8, 30).
        const auto at = popup->getScreenPosition() - window().getScreenPosition();
        g.drawImageAt (popup->createComponentSnapshot (popup->getLocalBounds()), at.x, at.y);
        writePng (picture, juce::File (folder).getChildFile ("file-menu.png"));
    }

    EXPECT_GT (popup->getHeight(), 100) << "ten entries with separators";
    juce::PopupMenu::dismissAllActiveMenus();
    pumpFor (50);
}

TEST_F (AppCommandsTest, RevealPresetFolderMakesAndOpensTheEffectPresetsFolder)
{
    ASSERT_NE (app().presetManager, nullptr);
    const juce::File folder (app().presetManager->getEffectPresetsFolder());
    folder.deleteRecursively();

    juce::StringArray opened;
    // The opener stands in for the desktop and keeps a reference to the local array. It is taken
    // out again right after perform, before the array goes; this works because the folder is
    // opened within the perform call.
    setDesktopOpener ([&] (const juce::String& target) { opened.add (target); return true; });
    EXPECT_TRUE (app().perform (juce::ApplicationCommandTarget::InvocationInfo (0x4006)));
    setDesktopOpener ({});

    EXPECT_TRUE (folder.isDirectory()) << "made when missing";
    EXPECT_EQ (opened, juce::StringArray (folder.getFullPathName()));
}
