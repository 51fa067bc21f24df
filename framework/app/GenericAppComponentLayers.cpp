/*
 * Takes in the top bar's button presses, timer ticks, file drops and menu choices, handles those
 * of layer mode and passes the rest to GenericAppComponent. A press on the save button fills the
 * share list and shows it in a bubble, and shareCallOutBox stays set for as long as that menu is
 * open. A choice comes back as a number, and the menu is closed before the choice is acted on. The
 * numbers given out in fillShareMenu are the ones shareMenuItemChosen switches on, so the two must
 * change together.
 */
#include "framework/app/GenericAppComponentLayers.h"

#include "framework/platform/ApplicationOpener.h"
#include "framework/services/SubmitEmailThread.h"
#include "framework/services/SxEmailSignupDialog.h"
#include "framework/services/SxProShareController.h"
#include "framework/services/SxProShareSendToAppController.h"
#include "panels/layers/LayerController.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxPopoverComboBox.h"

#include <sys/utsname.h>

namespace
{
    constexpr int shareListWidth = 280;
    constexpr int shareListBuildHeight = 1640;
    constexpr int shareListMaxHeight = 450;
}

GenericAppComponentLayers::GenericAppComponentLayers()
{
    setGlobalAppComponent (this);
}

GenericAppComponentLayers::~GenericAppComponentLayers()
{
    // Going away with the menu open: the bubble is deleted quietly, telling nobody.
    if (auto* box = std::exchange (shareCallOutBox, nullptr))
    {
        box->closeCallback = nullptr;
        box->closing = true;
        delete box;
    }

    // The open bubble goes before these because it shows shareController's list. The two
    // controllers were given this component's pointer, so they are released while it is still
    // whole.
    closedShareCallOutBox.reset();
    shareController.reset();
    openProjectPopover.reset();
    sendToAppController.reset();
    signupThreads.clear();
}

void GenericAppComponentLayers::appHasStarted()
{
    // The tick can only arrive once this call has returned to the message loop, so both
    // controllers exist before the framework's first step runs.
    startTimer (1000, 100);
    createShareController();
    createSendToAppController();
}

void GenericAppComponentLayers::createSendToAppController()
{
    if (sendToAppController == nullptr)
        sendToAppController = std::make_unique<SxProShareSendToAppController> (this);
}

void GenericAppComponentLayers::timerCallback (int timerID)
{
    // A JUCE timer repeats until stopped, so this makes each id fire once. Stopping comes before
    // the work so that a handler may start its own id again without having it cancelled here.
    stopTimer (timerID);

    switch (timerID)
    {
        case 303:   saveProjectInBackground(); return;
        case 1000:  GenericAppComponent::appHasStarted(); return;   // not the override, which would start 1000 again
        case 1100:  saveOrApplyImage(); return;
        case 1101:  showSaveProjectPanel (false); return;
        default:    break;
    }

    GenericAppComponent::timerCallback (timerID);
}

//==============================================================================
void GenericAppComponentLayers::controlChanged (juce::Component* sender)
{
    // Without the null test, a null sender would match the null shareCallOutBox of a closed menu.
    if (sender != nullptr && sender == shareCallOutBox)
    {
        // The bubble closed itself (a press outside it, Escape, a file drop): finish the closing here.
        closeShareMenu (true);
        return;
    }

    if (sender != nullptr && sender->getName() == "savePhotoButton" && ! isPluginSession())
    {
        openShareMenu (*sender);
        return;
    }

    if (sender != nullptr && sender->getName() == "getPhotoButton" && canOpenProjectFiles() && isHost (0))
    {
        showOpenProjectPopover (*sender);
        return;
    }

    GenericAppComponent::controlChanged (sender);
}

void GenericAppComponentLayers::createShareController()
{
    if (shareController != nullptr)
        return;

    // The build height only gives the list room at first; openShareMenu later cuts it to the
    // height of its content.
    shareController = std::make_unique<SxProShareController> (this);
    shareController->setBounds (0, 0, shareListWidth, shareListBuildHeight);
    shareController->stopsTargetRefresh = true;
}

void GenericAppComponentLayers::openShareMenu (juce::Component& saveButton)
{
    // A second press while the menu is open keeps the bubble that is there.
    if (shareCallOutBox != nullptr)
        return;

    if (shareController == nullptr)
        createShareController();

    auto& list = *shareController;

    if (! list.built)
        fillShareMenu (list);

    // As high as the content, which ends 5 px below the running y: a list only as high as the running y
    // would scroll by those 5 px and show a scroll bar on every menu.
    const int contentHeight = list.content != nullptr ? list.content->getHeight() : list.runningY;
    // A content of 300 px gives a list of 300 px; one of 700 px gives 450 px and scrolls.
    list.setSize (shareListWidth, juce::jmin (contentHeight, shareListMaxHeight));

    auto* window = getTopLevelComponent();
    // The bubble is placed in the window, so the button's bounds are converted to the window's
    // coordinates first.
    const auto area = window->getLocalArea (&saveButton, saveButton.getLocalBounds());

    auto* box = new SxCallOutBox (list, area, window);
    box->boxAlpha = 1.0f;
    box->documentPassthrough = false;
    box->closeCallback = this;
    // Set before the bubble is shown, since controlChanged recognises its closing report by this
    // pointer.
    shareCallOutBox = box;
    showModalOverlay (box, false);
}

void GenericAppComponentLayers::fillShareMenu (SxProShareController& list)
{
    list.buildInterface();

    const auto savePicture = InterfacePictures::get ("share_save");

    list.addShareButton ("Save");
    list.addShareTarget ("Save", savePicture, 0);

    if (canOpenProjectFiles())
        list.addShareTarget ("Save Project", savePicture, 1);

    list.addShareTarget ("Save Preset", InterfacePictures::get ("share_preset"), 2);
    addExtraSaveMenuItems (list);

    list.addShareButton ("Social");
    list.addShareTarget ("Follow Us", InterfacePictures::get ("share_social"), 8);

    if (sendToAppController == nullptr)
        return;

    const auto applications = sendToAppController->getApplications();

    // Leaves before the heading is added, so that "Send To..." does not stand over an empty
    // section.
    if (applications.empty())
        return;

    list.addShareButton ("Send To...");

    // The application at index i gets id 100 + i, so the third one is 102. Stopping at 100 entries
    // keeps the last id at 199, the end of the range shareMenuItemChosen passes on.
    for (size_t i = 0; i < applications.size() && i < 100; ++i)
        list.addShareTarget (applications[i].name,
                             sendToAppController->getIconForApp (applications[i].entry.getFullPathName()),
                             100 + (int) i);
}

void GenericAppComponentLayers::closeShareMenu (bool boxClosedItself)
{
    if (shareController != nullptr)
        shareController->layoutButtons();

    // The member is cleared before the bubble is dismissed, so a nested call to this method finds
    // no bubble and cannot delete it a second time.
    auto* box = std::exchange (shareCallOutBox, nullptr);

    if (box == nullptr)
    {
        if (shareController != nullptr && shareController->getParentComponent() == this)
            removeChildComponent (shareController.get());

        return;
    }

    // Closing it here ends the modal overlay; when the bubble closed itself this does nothing more.
    box->closeCallback = nullptr;
    box->dismiss();

    if (! boxClosedItself)
    {
        delete box;
        return;
    }

    // The bubble is still inside its own call (a key, a press, a drop or its watcher of the window, which
    // writes to it once the report returns): it is deleted as soon as that call has unwound. An earlier one
    // kept here has long left its call.
    closedShareCallOutBox.reset (box);
    juce::Component::SafePointer<GenericAppComponentLayers> self (this);

    // If the component goes before this message is delivered, self is null and the destructor has
    // already deleted the bubble.
    juce::MessageManager::callAsync ([self]
    {
        if (self != nullptr)
            self->closedShareCallOutBox.reset();
    });
}

void GenericAppComponentLayers::shareDialogClosed()
{
    closeShareMenu (false);
}

void GenericAppComponentLayers::shareMenuItemChosen (int id)
{
    // Closing first ends the modal overlay, so a panel or dialog opened by the choice does not
    // come up beneath it.
    shareDialogClosed();

    switch (id)
    {
        case 0:     saveOrApplyImage(); break;
        case 1:     showSaveProjectPanel (false); break;
        case 2:     showSavePresetDialog(); break;
        case 3:     extraSaveMenuItemChosen (id); break;
        case 4:     showHelp(); break;
        case 5:     showOtherProducts(); break;
        // A product that leaves this address empty opens nothing, because openAdvertisementURL
        // returns at once for an empty string. The same holds for ids 9 and 10.
        case 8:     openAdvertisementURL (getSocialPageUrl()); break;
        case 9:     openAdvertisementURL (getNewsletterPageUrl()); break;
        case 10:    openAdvertisementURL (getSupportMailUrl()); break;
        case 11:    showEmailSignupDialog(); break;
        default:
            if (id >= 100 && id <= 199 && sendToAppController != nullptr)
                sendToAppController->handleMenuChoice (id);

            break;
    }
}

juce::String GenericAppComponentLayers::getSupportMailUrl()
{
    const auto address = getSupportMailAddress();

    if (address.isEmpty())
        return {};

    // When uname fails the release stays empty and the mail is still made, only without the kernel
    // release.
    struct utsname names {};
    const juce::String release = uname (&names) == 0 ? juce::String (names.release) : juce::String();
    const auto model = sendToAppController != nullptr ? sendToAppController->getMachineModel() : getMachineModelName();

    const auto subject = "Request For Service : " + getAppName() + "  Platform : " + getPlatformName() + " "
                         + release + " " + model;

    // Blanks are replaced over the whole address, so "Request For Service" becomes
    // "Request%20For%20Service" and the body is a single "%20". The colon after "mailto" keeps
    // openAdvertisementURL from adding the prefix again.
    return ("mailto:" + address + "?subject=" + subject + "&Body= ").replace (" ", "%20");
}

//==============================================================================
bool GenericAppComponentLayers::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (isHost (1))
        return false;

    const auto projectExtension = getProjectFileExtension();

    // An empty extension has to be ruled out first, since every path ends with an empty string.
    if (projectExtension.isNotEmpty())
        for (const auto& path : files)
            if (path.endsWithIgnoreCase (projectExtension))
                return true;

    return GenericAppComponent::isInterestedInFileDrag (files);
}

void GenericAppComponentLayers::filesDropped (const juce::StringArray& files, int x, int y)
{
    if (files.isEmpty())
        return;

    const auto path = files[0];
    const auto projectExtension = getProjectFileExtension();

    // With project files off, a project path is not held back here but goes on to the framework
    // like a picture.
    if (canOpenProjectFiles() && projectExtension.isNotEmpty() && path.endsWithIgnoreCase (projectExtension))
    {
        const juce::File project (path);

        if (project.existsAsFile())
            openProject (project);

        return;
    }

    // The framework's drop: an open panel dialog is dismissed first, and the picture opens only once a
    // running full-size render has ended.
    GenericAppComponent::filesDropped ({ path }, x, y);
}

void GenericAppComponentLayers::selectAll()
{
    if (usesLayers() && layerController != nullptr)
        layerController->selectAll();
    else
        GenericAppComponent::selectAll();
}

void GenericAppComponentLayers::showEmailSignupDialog()
{
    new SxEmailSignupDialog (this);    // adds itself, and deletes itself when closed
}

// An address of blanks only counts as empty. The sweep over signupThreads runs from the end
// because removing an entry, which also deletes the thread, moves the later ones down.
void GenericAppComponentLayers::submitNewsletterSignup (const juce::String& address)
{
    if (address.trim().isEmpty())
        return;

    // Finished sign-ups go; the one starting now joins those still waiting for the service.
    for (int i = signupThreads.size(); --i >= 0;)
        if (! signupThreads[i]->isThreadRunning())
            signupThreads.remove (i);

    auto* thread = signupThreads.add (new SubmitEmailThread (getWebServiceAddress ("newsletterServer"), address,
                                                             "InApp Email Signup:" + getAppName()));
    // Started only once signupThreads owns it, so the destructor reaches every sign-up still
    // running.
    thread->startThread();
}
