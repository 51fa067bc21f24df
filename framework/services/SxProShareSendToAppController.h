#pragma once

#include "framework/platform/DesktopEntryFinder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

class GenericAppComponent;
class SxImageRgbaBytes;

//==============================================================================
/**
    The "Send To..." back end of the save-and-share menu: finds, once and in the background, the
    applications a card can be handed to (the desktop's default picture viewer, then the maker's other
    installed programs), and on a choice saves the card at full size as a PNG file in the Pictures folder's
    "Corvane" folder and opens that file with the chosen application.

    Threads: made, asked and destroyed on the message thread. The search runs on FindCorvaneAppsThread,
    which publishes the finished list and its icons in one step under a lock the readers take too; until
    then the list is empty. The export's encoding and writing run on the "Saving..." activity window's
    worker.
*/
class SxProShareSendToAppController
{
public:
    /** Starts the search of the desktop's folders (from the environment) at once. */
    explicit SxProShareSendToAppController (GenericAppComponent* owner);

    /** Starts a search of the given folders (tests). */
    SxProShareSendToAppController (GenericAppComponent* owner, DesktopEntrySearch search);

    /** Waits for the search to end. */
    ~SxProShareSendToAppController();

    //==============================================================================
    /** The applications found, in menu order; empty until the search has ended. */
    std::vector<DesktopApplication> getApplications() const;

    /** True once the search has published its list. */
    bool hasFinishedSearch() const noexcept                 { return searchFinished.load(); }

    /** The icon found for the application whose entry is at path, or a null image. */
    juce::Image getIconForApp (const juce::String& path) const;

    /** Ids 100 + index: exports the card and opens it in that application. Nothing without an owner or
        for an id outside the list.
    */
    void handleMenuChoice (int id);

    /** The machine's model for the support mail. */
    juce::String getMachineModel() const;

    //==============================================================================
    /** <Pictures>/Corvane/: JUCE's pictures folder (the XDG user folders). */
    static juce::File getExportFolder();

    /** The first free one of name.png, name(1).png, name(2).png ... in the folder. */
    static juce::File chooseExportFile (const juce::File& folder, const juce::String& name);

    /** Writes the picture as name.png (or the next free name) into the export folder, creating it; the
        file written, or the reason it could not be. A partly written file is removed. Any thread.
    */
    static juce::Result exportImageToPictures (const juce::String& name, const SxImageRgbaBytes& picture,
                                               juce::File& written);

    /** The search's step on FindCorvaneAppsThread: finds the applications and their icons, then publishes
        both under the lock.
    */
    void buildAppButtons();

private:
    class FindCorvaneAppsThread;
    class SaveFileActivityWindow;

    void startFinderThread (DesktopEntrySearch search, bool fromEnvironment);

    /** The card rendered at full size, written behind "Saving...", then opened in the application; a
        failed write shows "exportFailedAlert" and opens nothing.
    */
    void exportAndOpen (const juce::String& name, const DesktopApplication& application);

    GenericAppComponent* owner = nullptr;

    mutable juce::CriticalSection listLock;
    std::vector<DesktopApplication> applications;
    juce::Array<juce::Image> icons;

    DesktopEntrySearch pendingSearch;
    bool searchFromEnvironment = false;
    juce::String ownId;
    std::atomic<bool> searchFinished { false };
    std::unique_ptr<juce::Thread> finderThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxProShareSendToAppController)
};
