#pragma once

#include "framework/app/GenericAppComponent.h"
#include "framework/services/SxProShareDialogCallback.h"
#include "toolkit/controls/SxPopoverComboBoxCallback.h"

#include <memory>

class SxCallOutBox;
class SxProShareController;
class SxProShareSendToAppController;
class SubmitEmailThread;

//==============================================================================
/**
    The application component of layer-mode products: the framework's component with the layer-mode top
    bar (pop-over menus, the save-and-share menu, file drop and project handling). Message thread.

    The save-and-share menu: in a standalone session the save button opens the share list in a call-out
    bubble under it, built afresh each time. However it closes (a choice, Escape, a press outside, a file
    drop) the list is torn down, the bubble deleted and shareCallOutBox cleared.

    Its constructor makes it the global application component again. Its appHasStarted only schedules the
    framework's first step (timer 1000 at 100 ms); its timerCallback stops every id first and passes the
    ids it does not handle to GenericAppComponent::timerCallback.
*/
class GenericAppComponentLayers : public GenericAppComponent,
                                  public SxPopoverComboBoxCallback,
                                  public SxProShareDialogCallback
{
public:
    GenericAppComponentLayers();
    ~GenericAppComponentLayers() override;

    //==============================================================================
    // Overrides of the framework's operations

    /** Starts timer 1000 at 100 ms (which runs GenericAppComponent::appHasStarted) and creates the share
        controller and the "Send To..." back end (which starts its search).
    */
    void appHasStarted() override;
    bool usesLayers() override                              { return false; }
    int getMaxLayerCount() override                         { return 10; }

    /** Stops the id first; handles 303 (the project save), 1000 (the framework's first step), 1100 (save the
        picture) and 1101 (the project save panel); passes every other id to GenericAppComponent::timerCallback.
    */
    void timerCallback (int timerID) override;

    /** In layer mode the layers panel's Select All (LayerController::selectAll); otherwise the framework's. */
    void selectAll() override;

    /** 303: writes the project to projectPath behind the "Saving Project..." activity message; a failed
        write shows the "saveProjectFailedAlert" alert.
    */
    virtual void saveProjectInBackground();

    /** The save panel for a project file ("Project." and the project extension, from "LastDirectory"). OK:
        projectPath = the chosen file, the project written (timer 303 at 75 ms; at once when a picture waits
        under "NeedsToLoadImagePath", so that the project holds the work it was asked to keep), then a
        fresh project ("freshProjectUndoCount" cleared, "freshProject" true, settings saved) and what waited
        is opened: "newProject" with newProject, a project with openProject, an existing picture with
        openImage. A failed write opens nothing. Cancel changes nothing.
    */
    void showSaveProjectPanel (bool thenOpen) override;

    /** The file the save panel chose, File() on cancel: JUCE's save chooser, starting at proposed. */
    virtual juce::File askForProjectSaveFile (const juce::File& proposed);

    //==============================================================================
    // Its own operations, in the framework's order

    /** "openProjectImageComboBox": 0 chooseAndOpenImage, 1 showOpenProjectPanel; "saveProjectImageComboBox":
        timer 1100 (0) or 1101 (1) at 100 ms. Other boxes do nothing.
    */
    void popoverItemSelected (SxPopoverComboBox* box, int index) override;

    /** Nothing calls it. */
    virtual bool reservedFlag()                             { return true; }

    /** Asks to save the project before another picture is opened. */
    virtual bool asksToSaveBeforeOpen()                     { return false; }

    /** Runs before the table of top-bar tooltips is set; empty. */
    virtual void setupExtraTooltips()                       {}

    /** Creates shareController once: at (0, 0), 280 x 1640, its own target refresh off. */
    virtual void createShareController();

    /** Creates sendToAppController once; its search of the desktop's applications starts at once. */
    virtual void createSendToAppController();

    /** Closes the menu first, then: 0 saveOrApplyImage, 1 showSaveProjectPanel (false), 2
        showSavePresetDialog, 3 extraSaveMenuItemChosen, 4 showHelp, 5 showOtherProducts, 8 the maker's social
        page (getSocialPageUrl) in the browser, 9 the newsletter page (getNewsletterPageUrl), 10 the support
        mail (getSupportMailUrl), 11 the newsletter sign-up dialog, 100 to 199 the "Send To..." back end.
        Other ids do nothing.
    */
    void shareMenuItemChosen (int id) override;

    /** Entries a product adds to the "Save" section (id 3); none. */
    virtual void addExtraSaveMenuItems (SxProShareController& list)                 { (void) list; }

    /** Tears the list down and closes and deletes the bubble; without a bubble, takes the list out of this
        component instead.
    */
    void shareDialogClosed() override;
    virtual void extraSaveMenuItemChosen (int id)           { (void) id; }

    /** The framework's table of top-bar tooltips, after setupExtraTooltips. Buttons a session leaves out
        are skipped.
    */
    void setupTooltips() override;

    /** False in a plug-in session; true when a path ends with the project extension; else the framework's
        picture test.
    */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;

    /** Only the first path counts. With project files on, a project path opens with openProject when the
        file exists (else nothing); any other path goes the framework's way to openImage (path, 0).
    */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** The framework's while "freshProject" (default true) is set or asksToSaveBeforeOpen is off.
        Otherwise the yes/no/cancel alert "Save Project?" asks first and false is returned: Cancel does
        nothing; No sets "freshProject" and opens the picture; Yes remembers the picture as
        "NeedsToLoadImagePath" (unless "ImagePath" is itself a project) and opens the project save panel.
    */
    bool openImage (const juce::String& path, int flag) override;

    /** The framework's while "freshProject" is set or asksToSaveBeforeOpen is off; otherwise the same
        "Save Project?" question as openImage comes first, with the same three answers.
    */
    void openProject (const juce::File& file) override;

    /** The save button opens the save-and-share menu in a standalone session; with project files, the
        get-photo button of a standalone session opens the "Open Image" / "Open Project" list; the bubble's
        closing report tears the menu down. Everything else, and the save button of a plug-in session, goes to the
        framework's handler.
    */
    void controlChanged (juce::Component* sender) override;

    /** The address "Follow Us" opens; empty (nothing opens) in the framework. */
    virtual juce::String getSocialPageUrl()                 { return {}; }

    /** The maker's newsletter page (id 9); empty in the framework. */
    virtual juce::String getNewsletterPageUrl()             { return {}; }

    /** The maker's support mailbox (id 10); empty (no mail) in the framework. */
    virtual juce::String getSupportMailAddress()            { return {}; }

    /** The support mail as a "mailto:" address: the subject "Request For Service : " + name + "  Platform : "
        + the system and kernel release + " " + the machine model, then "&Body= ", blanks encoded. Empty
        without a mailbox.
    */
    juce::String getSupportMailUrl();

    /** Id 11: the newsletter sign-up dialog (SxEmailSignupDialog). */
    virtual void showEmailSignupDialog();

    /** Sends the address with "InApp Email Signup:" + the application's name to the newsletter service
        (the "newsletterServer" setting) on a SubmitEmailThread; nothing for an empty address.
    */
    virtual void submitNewsletterSignup (const juce::String& address);

    //==============================================================================
    /** The save-and-share list (made by createShareController) and the bubble showing it while the menu is
        open, else null. Both owned.
    */
    std::unique_ptr<SxProShareController> shareController;
    SxCallOutBox* shareCallOutBox = nullptr;

    /** The "Send To..." back end that finds applications to hand the picture to; null until
        createSendToAppController. Owned.
    */
    std::unique_ptr<SxProShareSendToAppController> sendToAppController;

    /** The project file being saved. */
    juce::String projectPath;

    /** The top bar's "Open Image" / "Open Project" list ("openProjectImageComboBox") opened last, null before
        the first opening. Owned; kept until the next opening, since its own click is still on the stack when
        a choice arrives.
    */
    std::unique_ptr<SxPopoverComboBox> openProjectPopover;

private:
    /** With project files in a standalone session: the "Open Image" / "Open Project" list at the button. */
    void showOpenProjectPopover (juce::Component& getPhotoButton);

    /** saveProjectInBackground's work; true when the project was written. */
    bool writeProjectToProjectPath();

    /** True when opening something else must first ask "Save Project?". */
    bool asksBeforeReplacingProject();

    /** Shows the "Save Project?" question for the picture or project at path; the answer comes to
        saveProjectAnswered.
    */
    void askToSaveProject (const juce::String& path, int flag, bool isProject);

    /** The answer to "Save Project?" for the picture or project at path. */
    void saveProjectAnswered (int answer, const juce::String& path, int flag, bool isProject);

    /** Builds the list when needed and shows it in a bubble pointing at the button. */
    void openShareMenu (juce::Component& saveButton);
    void fillShareMenu (SxProShareController& list);

    /** The one way the menu closes: list torn down, bubble closed, forgotten and deleted (once its own call
        has unwound when it closed itself).
    */
    void closeShareMenu (bool boxClosedItself);

    /** Sign-ups still being sent; stopped when the component goes. */
    juce::OwnedArray<SubmitEmailThread> signupThreads;

    /** A bubble that closed itself, until its own call has unwound. */
    std::unique_ptr<SxCallOutBox> closedShareCallOutBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppComponentLayers)
};
