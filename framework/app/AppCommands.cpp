/*
 * Runs the component's commands from one constant table. JUCE's command manager takes the ids from
 * getAllCommands when the constructor registers the component, and asks getCommandInfo for each
 * one's texts, default key and active state. A key press or menu choice arrives in perform, which
 * lets a focused text field have it first and then calls the component, its document or its
 * layers. Menus are built anew on each request, so their entries follow hostKind, controlsEnabled
 * and panelDialogOpen. A new command needs an id, a table row and a case in perform, plus a menu
 * line if it is to be listed.
 */
#include "framework/app/AppCommands.h"

#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/platform/DesktopLauncher.h"
#include "panels/presets/PresetManager.h"

namespace
{
    // JUCE maps commandModifier to the Command key on macOS and to Ctrl elsewhere, so the same
    // rows serve each platform.
    constexpr int cmd = juce::ModifierKeys::commandModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;

    // The texts are the ones users know from earlier versions, odd ones included.
    const char* const applyBack = "This will Apply your last change back";

    // The columns follow AppCommand: id, name, description, key, modifiers, flags. Two rows must
    // not share both key and modifiers, since one press can start only one command: 's' with cmd
    // saves the photo, 's' with cmd | shift the preset. The vector is constant, so its rows stay
    // put and findAppCommand can hand out pointers to them.
    const std::vector<AppCommand> table {
        { AppCommandIDs::getPhoto,           "Get Photo...",         "Saves your current effect into a preset", 'o', cmd, 0 },
        { AppCommandIDs::openProject,        "Open Project",         "Opens a Project File",                    0,   0,   0 },
        { AppCommandIDs::savePreset,         "Save Preset",          "Saves your current effect into a preset", 's', cmd | shift, 0 },
        { AppCommandIDs::savePhoto,          "Save Photo...",        "Saves your current photo",                's', cmd, 0 },
        { AppCommandIDs::saveProject,        "Save Project",         "Saves your current effect into a project", 0,  0,   0 },
        { AppCommandIDs::newProject,         "New Project",          "Start a new workspace",                   'n', cmd, 0 },
        { AppCommandIDs::preferences,        "Preferences",          "Preferences",                             0,   0,   0 },
        { AppCommandIDs::print,              "Print",                "Print",                                   'p', cmd, 0 },
        { AppCommandIDs::undo,               "Undo",                 "This will revert your last change",       'z', cmd, 0 },
        { AppCommandIDs::redo,               "Redo",                 applyBack,                                 'z', cmd | shift, 0 },
        { AppCommandIDs::cut,                "Cut",                  applyBack,                                 'x', cmd, 0 },
        { AppCommandIDs::copy,               "Copy",                 applyBack,                                 'c', cmd, 0 },
        { AppCommandIDs::paste,              "Paste",                applyBack,                                 'v', cmd, 0 },
        { AppCommandIDs::pasteAndMatchStyle, "Past and Match Style", applyBack,                                 'v', cmd | alt | shift, 0 },
        { AppCommandIDs::deleteSelection,    "Delete",               applyBack,                                 0,   0,   0 },
        { AppCommandIDs::selectAll,          "Select All",           "Selects All",                             'a', cmd, 0 },
        { AppCommandIDs::zoomIn,             "Zoom In",              applyBack,                                 '=', cmd, 0 },
        { AppCommandIDs::zoomOut,            "Zoom Out",             applyBack,                                 '-', cmd, 0 },
        { AppCommandIDs::fitInWindow,        "Fit In Window",        applyBack,                                 '0', cmd, 0 },
        { AppCommandIDs::actualSize,         "Actual Size",          applyBack,                                 '1', cmd, 0 },
        { AppCommandIDs::tab,                "Tab",                  "Reserved for app-specific Tab handling",
          juce::KeyPress::tabKey, 0, juce::ApplicationCommandInfo::dontTriggerVisualFeedback },
        { AppCommandIDs::about,              "About ",               "",                                        0,   0,   0 },
        { AppCommandIDs::help,               "Corvane Info",         "",                                        0,   0,   0 },
        { AppCommandIDs::productTips,        "Product Tips",         "",                                        0,   0,   0 },
        { AppCommandIDs::productTipsPage,    "Product Tips",         "",                                        0,   0,   0 },
        { AppCommandIDs::otherProducts,      "Corvane Products",     "",                                        0,   0,   0 },
        { AppCommandIDs::checkForUpdates,    "Check for Updates",    "",                                        0,   0,   0 },
        { AppCommandIDs::revealPresetFolder, "Reveal Preset Folder", "",                                        0,   0,   0 },
        { AppCommandIDs::pluginInstaller,    "Photoshop/Affinity Plugin...", "Install or locate the included plugin", 0, 0, 0 },
        { AppCommandIDs::storeDefaults,      "Define Current Settings as Defaults", "",                         0,   0,   0 },
        { AppCommandIDs::resetDefaults,      "Reset Default Settings", "",                                      0,   0,   0 },
        { AppCommandIDs::penGesture,         "Pen Gesture",          "",                                        0,   0,   0 },
    };

    // False until setupAndDetectHost has made the document, and afterwards for as long as the
    // document has no picture.
    bool holdsPicture (GenericAppComponent& app)
    {
        return app.document != nullptr && app.document->documentImage != nullptr;
    }

    void addCommand (juce::PopupMenu& menu, juce::ApplicationCommandManager* commands, juce::CommandID id,
                     const juce::String& text = {})
    {
        // Without a manager the entry is left out rather than shown dead. An empty text makes JUCE
        // use the name that getCommandInfo reports, which is how the save entry changes its
        // wording in a host session.
        if (commands != nullptr)
            menu.addCommandItem (commands, id, text);
    }

    // The commands a focused text field keeps for its own text.
    bool isTextEditingCommand (juce::CommandID id)
    {
        // This list must match the cases in performInFocusedTextField: an id added only here would
        // be swallowed while a field has the focus, with nothing done. Delete and
        // paste-and-match-style are not in it and go on to perform's own switch.
        switch (id)
        {
            case AppCommandIDs::undo:
            case AppCommandIDs::redo:
            case AppCommandIDs::cut:
            case AppCommandIDs::copy:
            case AppCommandIDs::paste:
            case AppCommandIDs::selectAll:  return true;
            default:                        return false;
        }
    }

    // A text field declines a key it has no use for (Ctrl+Z with nothing of its own to undo), and the key
    // reaches these commands: with the focus in a field that edits text, the field does the command on its
    // own text (a JUCE editor), or nothing happens; the picture and its layers are never touched.
    bool performInFocusedTextField (juce::CommandID id)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        // The cast also gives null when nothing has the focus, so that case returns false and the
        // command goes on to the picture.
        if (dynamic_cast<juce::TextInputTarget*> (focused) == nullptr || ! isTextEditingCommand (id))
            return false;

        if (auto* editor = dynamic_cast<juce::TextEditor*> (focused))
        {
            switch (id)
            {
                case AppCommandIDs::undo:       editor->undo(); break;
                case AppCommandIDs::redo:       editor->redo(); break;
                case AppCommandIDs::cut:        editor->cutToClipboard(); break;
                case AppCommandIDs::copy:       editor->copyToClipboard(); break;
                case AppCommandIDs::paste:      editor->pasteFromClipboard(); break;
                case AppCommandIDs::selectAll:  editor->selectAll(); break;
                default:                        break;
            }
        }

        // Also reached when the field is a text target but no juce::TextEditor: the command counts
        // as done so that perform stops there.
        return true;
    }

    // The preset browser's effect-presets folder; none before the browser exists.
    juce::String effectPresetsFolderOf (GenericAppComponent& app)
    {
        return app.presetManager != nullptr ? app.presetManager->getEffectPresetsFolder() : juce::String();
    }

    // The browser's effect-presets folder, made when missing so the file manager has something to show.
    void revealPresetFolder (GenericAppComponent& app)
    {
        const juce::String path = effectPresetsFolderOf (app);

        // The empty path covers a browser that does not exist yet. A relative path is refused
        // because juce::File expects a full one, and resolving it otherwise could create a folder
        // in an unrelated place.
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
            return;

        const juce::File folder (path);

        // createDirectory returns a juce::Result, which tests false on failure, and makes missing
        // parent folders too. If it fails, nothing is opened.
        if (! folder.isDirectory() && ! folder.createDirectory())
            return;

        openDesktopTarget (folder.getFullPathName());
    }
}

const std::vector<AppCommand>& getAppCommandTable()
{
    return table;
}

const AppCommand* findAppCommand (juce::CommandID id)
{
    // A linear scan that is cheap at this table size. Ids must be unique, because the first match
    // hides a later one.
    for (const auto& row : table)
        if (row.id == id)
            return &row;

    return nullptr;
}

juce::String getSavePhotoCommandName (bool hostSession)
{
    return hostSession ? "Apply to Photo..." : "Save Photo...";
}

juce::String getSavePhotoCommandDescription (bool hostSession, int hostKind)
{
    if (! hostSession)
        return "Saves your current photo";

    // isHost (1) also accepts kinds 1, 2, 9, 10 and 11, which have no case of their own: kind 2,
    // for instance, gets the general "Host" sentence.
    switch (hostKind)
    {
        case 3:  return "Save your changes and go back to Aperture.";
        case 4:  return "Save your changes and go back to Lightroom.";
        case 8:  return "Save your changes and go back to Photos.";
        default: return "Save your changes and go back to Host.";
    }
}

//==============================================================================
juce::ApplicationCommandTarget* GenericAppComponent::getNextCommandTarget()
{
    // JUCE's command manager falls back to the application (quit) when no parent answers.
    return findFirstTargetParentComponent();
}

// Runs during the constructor, through registerAllCommandsForTarget, so it must not depend on the
// document, the settings or the layer manager, which setupAndDetectHost creates later.
void GenericAppComponent::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (const auto& row : table)
        commands.add (row.id);
}

// Asked at registration and again whenever JUCE needs the current state, for example while a menu
// is built. It therefore reads the members afresh each time, must cope with a null document, and
// must not change anything.
void GenericAppComponent::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    const auto* row = findAppCommand (commandID);

    // An id outside the table leaves the result exactly as the caller passed it in.
    if (row == nullptr)
        return;

    juce::String name (row->name), description (row->description);
    // True for host kinds 1 to 4 and 8 to 11. Kinds 5 to 7 form a separate group in isHost and are
    // treated as standalone here.
    const bool host = isHost (1);

    if (commandID == AppCommandIDs::savePhoto)
    {
        name = getSavePhotoCommandName (host);
        description = getSavePhotoCommandDescription (host, hostKind);
    }
    else if (commandID == AppCommandIDs::about)
    {
        // The row's name ends in a blank, so the application name can be appended directly.
        name << getAppName();
    }

    // setInfo overwrites the flags with the row's. It has to come before setActive, which only
    // switches the disabled bit within them, or the active state worked out below would be lost.
    result.setInfo (name, description, "General", row->flags);

    if (row->keyCode != 0)
        result.addDefaultKeypress (row->keyCode, juce::ModifierKeys (row->modifiers));

    const bool enabled = controlsEnabled;
    // Controls are also off before the first photo is opened, so controlsEnabled alone would block
    // opening one. Only a held picture with its controls off blocks: no picture and controls off
    // gives false, picture and controls off gives true.
    const bool openBlocked = holdsPicture (*this) && ! controlsEnabled;
    bool active = true;

    switch (commandID)
    {
        // A host session supplies its own picture, so choosing another photo is off for the whole
        // session, whatever the controls say.
        case AppCommandIDs::getPhoto:           active = ! host && ! openBlocked; break;
        case AppCommandIDs::penGesture:         active = ! openBlocked; break;

        case AppCommandIDs::zoomIn:
        case AppCommandIDs::zoomOut:
        case AppCommandIDs::fitInWindow:
        // enableControls refuses to work while a panel dialog is open, so controlsEnabled can stay
        // false throughout one. The second test keeps zooming available there.
        case AppCommandIDs::actualSize:         active = enabled || panelDialogOpen; break;

        case AppCommandIDs::preferences:
        case AppCommandIDs::tab:
        case AppCommandIDs::help:
        case AppCommandIDs::otherProducts:
        case AppCommandIDs::checkForUpdates:
        case AppCommandIDs::revealPresetFolder:
        case AppCommandIDs::about:              active = true; break;

        case AppCommandIDs::pluginInstaller:    active = hasPluginInstaller() && ! host; break;
        // Opening or starting a project needs no picture, so these two ignore controlsEnabled;
        // saving one, below, needs the controls on as well.
        case AppCommandIDs::openProject:
        case AppCommandIDs::newProject:         active = ! host; break;
        case AppCommandIDs::saveProject:        active = enabled && ! host; break;

        // Everything not named above needs the controls on, including undo, redo, both saves,
        // print and the default-settings pair. A new command gets this rule unless it is given its
        // own case.
        default:                                active = enabled; break;
    }

    result.setActive (active);
}

// Returning true tells the command manager that the command is dealt with, even where a case finds
// nothing to do. False is kept for ids this component does not know.
bool GenericAppComponent::perform (const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    // Must come before the switch: with the focus in a text field, undo or select-all would
    // otherwise change the layers instead of the text being typed.
    if (performInFocusedTextField (info.commandID))
        return true;

    switch (info.commandID)
    {
        case AppCommandIDs::savePreset:         showSavePresetDialog(); return true;
        case AppCommandIDs::savePhoto:          saveOrApplyImage(); return true;
        case AppCommandIDs::undo:               undo(); return true;
        case AppCommandIDs::redo:               redo(); return true;

        // Cut, copy and paste get here only when no text field has the focus. They are accepted
        // without touching the picture or its layers.
        case AppCommandIDs::cut:
        case AppCommandIDs::copy:
        case AppCommandIDs::paste:
        case AppCommandIDs::pasteAndMatchStyle:
        case AppCommandIDs::deleteSelection:
        case AppCommandIDs::tab:
        case AppCommandIDs::checkForUpdates:    return true;

        case AppCommandIDs::selectAll:          selectAll(); return true;
        case AppCommandIDs::preferences:        showPreferences(); return true;
        case AppCommandIDs::getPhoto:           chooseAndOpenImage(); return true;
        case AppCommandIDs::print:              printImage(); return true;

        // The document is null until setupAndDetectHost has run, and a shortcut can come earlier.
        // The four zoom commands then do nothing but still count as handled.
        case AppCommandIDs::zoomIn:             if (document != nullptr) document->zoomIn(); return true;
        case AppCommandIDs::zoomOut:            if (document != nullptr) document->zoomOut(); return true;
        case AppCommandIDs::fitInWindow:        if (document != nullptr) document->zoomToFit (false); return true;
        case AppCommandIDs::actualSize:         if (document != nullptr) document->zoomToActualSize(); return true;

        case AppCommandIDs::help:               showHelp(); return true;
        case AppCommandIDs::otherProducts:      showOtherProducts(); return true;
        case AppCommandIDs::productTips:        showProductTips(); return true;
        case AppCommandIDs::revealPresetFolder: revealPresetFolder (*this); return true;
        case AppCommandIDs::productTipsPage:    showProductTipsPage(); return true;
        case AppCommandIDs::about:              showAboutBox(); return true;

        // Uses the same test as the File menu entry and the active state in getCommandInfo, so the
        // three agree on whether the command exists.
        case AppCommandIDs::pluginInstaller:
            if (hasPluginInstaller())
                showPluginInstaller();
            return true;

        case AppCommandIDs::storeDefaults:      storeStartupSettings(); return true;

        // The key is removed from both files, the main settings and the separate default-layer
        // settings, so that neither keeps a stored value after the reset. Either pointer is null
        // before setupAndDetectHost opens the files.
        case AppCommandIDs::resetDefaults:
            if (settings != nullptr)
                settings->removeValue ("startupLayerSettings");

            if (defaultLayerSettings != nullptr)
            {
                defaultLayerSettings->removeValue ("startupLayerSettings");
                // Writes this file at once instead of after the 3000 ms save delay; the main
                // settings file is left to that delay.
                defaultLayerSettings->saveIfNeeded();
            }
            return true;

        case AppCommandIDs::openProject:        showOpenProjectPanel(); return true;
        case AppCommandIDs::saveProject:        showSaveProjectPanel (false); return true;
        case AppCommandIDs::newProject:         newProject(); return true;

        // Acts on exactly one selected layer. With none or several selected there is no single
        // target, so the command ends quietly. The inner null test guards the layer pointer
        // itself.
        case AppCommandIDs::penGesture:
            if (layerManager != nullptr && layerManager->getSelectedLayers().size() == 1)
                if (auto* layer = layerManager->getSelectedLayer())
                    layer->penGestureCommand();
            return true;

        default:                                return false;
    }
}

//==============================================================================
juce::StringArray GenericAppComponent::getMenuBarNames()
{
    // The positions are the indices that getMenuForIndex switches on, File being 0 and Help 3, so
    // a name inserted or moved here needs its case changed as well.
    return { "File", "Edit", "Window", "Help" };
}

// The menu's name is ignored and only the index counts. Entries carry the texts and enabled states
// of the moment the menu is built, which is why setControlsEnabled calls menuItemsChanged.
juce::PopupMenu GenericAppComponent::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    auto* commands = commandManager.get();
    juce::PopupMenu menu;

    switch (topLevelMenuIndex)
    {
        case 0:
            addCommand (menu, commands, AppCommandIDs::getPhoto);
            addCommand (menu, commands, AppCommandIDs::savePhoto);
            menu.addSeparator();

            // When both this test and the new-project one fail, two separators follow each other.
            // JUCE drops a separator that comes directly after another, so no double line appears.
            if (canOpenProjectFiles())
            {
                addCommand (menu, commands, AppCommandIDs::openProject);
                addCommand (menu, commands, AppCommandIDs::saveProject);
            }

            if (hasNewProjectCommand())
                addCommand (menu, commands, AppCommandIDs::newProject);

            menu.addSeparator();
            addCommand (menu, commands, AppCommandIDs::savePreset);
            menu.addSeparator();

            if (hasPluginInstaller())
            {
                addCommand (menu, commands, AppCommandIDs::pluginInstaller);
                menu.addSeparator();
            }

            addCommand (menu, commands, AppCommandIDs::preferences);
            menu.addSeparator();
            addCommand (menu, commands, AppCommandIDs::print);

            // What the system's application menu holds elsewhere ends File here.
            menu.addSeparator();
            // This command belongs to the application, not to the table. It appears only if the
            // constructor found a JUCEApplication to register; otherwise addCommandItem skips the
            // unknown id.
            addCommand (menu, commands, juce::StandardApplicationCommandIDs::quit);
            break;

        case 1:
            addCommand (menu, commands, AppCommandIDs::undo);
            addCommand (menu, commands, AppCommandIDs::redo);
            menu.addSeparator();

            // JUCE's standard cut, copy, paste and deselect-all: no target registers them, so
            // addCommandItem leaves them out.
            addCommand (menu, commands, juce::StandardApplicationCommandIDs::cut);
            addCommand (menu, commands, juce::StandardApplicationCommandIDs::copy);
            addCommand (menu, commands, juce::StandardApplicationCommandIDs::paste);

            // Select-all acts on layers here, so an application without layers does not list it,
            // though its table row and shortcut remain.
            if (usesLayers())
                addCommand (menu, commands, AppCommandIDs::selectAll);

            addCommand (menu, commands, juce::StandardApplicationCommandIDs::deselectAll);
            break;

        case 2:
            addCommand (menu, commands, AppCommandIDs::zoomIn);
            addCommand (menu, commands, AppCommandIDs::zoomOut);
            addCommand (menu, commands, AppCommandIDs::fitInWindow);
            addCommand (menu, commands, AppCommandIDs::actualSize);
            break;

        // The braces give the local name below its own scope: without them the jump to default
        // would cross its initialisation, which C++ does not allow.
        case 3:
        {
            // Either test is enough, so an application without layers can still ask for the entry.
            // The separator goes in with it, so the menu does not start with a line.
            if (usesLayers() || hasRevealPresetFolderCommand())
            {
                addCommand (menu, commands, AppCommandIDs::revealPresetFolder);
                menu.addSeparator();
            }

            // Storing and resetting are offered together or not at all, as both concern the same
            // startup layer settings.
            if (usesStartupLayerSettings())
            {
                addCommand (menu, commands, AppCommandIDs::storeDefaults);
                addCommand (menu, commands, AppCommandIDs::resetDefaults);
                menu.addSeparator();
            }

            addCommand (menu, commands, AppCommandIDs::help);

            if (hasProductTips())
                addCommand (menu, commands, AppCommandIDs::productTips);

            if (hasProductTipsPage())
                addCommand (menu, commands, AppCommandIDs::productTipsPage);

            addCommand (menu, commands, AppCommandIDs::otherProducts);

            // The about entry, which the system's application menu holds elsewhere, ends Help here.
            juce::String name = getAppName();

            // The running application's own name is preferred, with getAppName as the fallback
            // when there is no application object. The text passed below overrides the name from
            // getCommandInfo, which is built from getAppName alone.
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                name = app->getApplicationName();

            menu.addSeparator();
            addCommand (menu, commands, AppCommandIDs::about, "About " + name);
            break;
        }

        // An index outside 0 to 3 gives an empty menu rather than an error.
        default:
            break;
    }

    return menu;
}
