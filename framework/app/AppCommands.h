// The application component's commands as one table of data: ids, names, descriptions and default keys.
// The component's getAllCommands, getCommandInfo, perform and menus (AppCommands.cpp) read it. Any thread
// may read the table; the component's operations run on the message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace AppCommandIDs
{
    enum : juce::CommandID
    {
        savePreset          = 0x2000,
        savePhoto           = 0x2001,
        undo                = 0x2002,
        redo                = 0x2003,
        cut                 = 0x2004,
        copy                = 0x2005,
        paste               = 0x2006,
        pasteAndMatchStyle  = 0x2007,
        deleteSelection     = 0x2008,
        selectAll           = 0x2009,
        preferences         = 0x2010,
        getPhoto            = 0x2011,
        print               = 0x2012,
        zoomIn              = 0x3001,
        zoomOut             = 0x3002,
        fitInWindow         = 0x3003,
        actualSize          = 0x3004,
        tab                 = 0x3005,
        help                = 0x4001,
        otherProducts       = 0x4002,
        productTips         = 0x4004,
        checkForUpdates     = 0x4005,
        revealPresetFolder  = 0x4006,
        productTipsPage     = 0x4007,
        about               = 0x4008,
        pluginInstaller     = 0x4100,
        storeDefaults       = 0x4101,
        resetDefaults       = 0x4102,
        openProject         = 0x5000,
        saveProject         = 0x5001,
        newProject          = 0x5002,
        penGesture          = 0x11101
    };
}

/** One command: its texts and its default key (keyCode 0: none). The names of 0x2001 and 0x4008 depend on
    the session and the application; the component fills those in.
*/
struct AppCommand
{
    juce::CommandID id;
    const char* name;
    const char* description;
    int keyCode;
    int modifiers;
    int flags;
};

/** Every command, in the order getAllCommands lists them. */
const std::vector<AppCommand>& getAppCommandTable();

/** The row of the id, or null. */
const AppCommand* findAppCommand (juce::CommandID id);

/** The save command's name and description: standalone, or in a host session of the kind. */
juce::String getSavePhotoCommandName (bool hostSession);
juce::String getSavePhotoCommandDescription (bool hostSession, int hostKind);
