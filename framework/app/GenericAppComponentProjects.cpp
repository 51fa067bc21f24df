// GenericAppComponent and GenericAppComponentLayers: project files. Writing and reading a project, the open
// and save panels, the project save of timer 303, the "Save Project?" question before another picture is
// opened and the top bar's open and save pop-overs. A product reaches all this only with its project
// switches on. Message thread.
#include "framework/app/GenericAppComponentLayers.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/platform/ImageFileChooser.h"
#include "core/platform/UserDefaults.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/presets/PresetThumbnail.h"
#include "framework/presets/ProjectFile.h"
#include "toolkit/controls/SxPopoverComboBox.h"
#include "toolkit/dialogs/SxAlertComponent.h"

namespace
{
    enum TimerId
    {
        projectSaveTimer      = 303,
        saveImageTimer        = 1100,
        saveProjectPanelTimer = 1101
    };

    constexpr int projectSaveDelayMs = 75;
    constexpr int popoverChoiceDelayMs = 100;

    const juce::String waitingPathKey ("NeedsToLoadImagePath");
    const juce::String newProjectRequest ("newProject");
}

//==============================================================================
// Writing and reading

bool GenericAppComponent::writeProject (const juce::File& file)
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto result = juce::Result::fail ("There is no picture to keep in a project.");

    if (layerManager != nullptr && originalImage != nullptr && workingImage != nullptr && ! fullSizeRenderRunning)
    {
        stopPresetPreviewThread();

        // The stack is read, and the composite the thumbnail comes from is complete, only once no render runs.
        waitForPreviewRender();

        SxPropertySet set;
        PropertySetFlags flags;
        layerManager->saveToPropertySet (set, &flags);
        ColorHistoryAddon::saveToPropertySet (set);
        saveToPropertySet (set);

        const auto thumbnail = PresetThumbnail::makeThumbnail (renderedImage != nullptr ? renderedImage : workingImage,
                                                               usesIntegerThumbnailFit());

        result = ProjectFile::write (file, set, *originalImage, juce::roundToInt (imageDpiX), juce::roundToInt (imageDpiY),
                                     thumbnail, compressesPresetFiles(), presetWriteFault);
    }

    if (result.failed())
    {
        juce::Logger::writeToLog ("Could not save project: " + file.getFullPathName());
        return false;
    }

    return true;
}

juce::Result GenericAppComponent::readAndLoadProject (const juce::File& file)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (layerManager == nullptr || fullSizeRenderRunning)
        return juce::Result::fail ("A picture is being rendered; try again when it has finished.");

    // Everything is read and checked before anything of the open card is touched.
    ProjectFile::Contents contents;
    const auto read = ProjectFile::read (file, contents);

    if (read.failed())
        return read;

    waitForPreviewRender (true);
    setCurrentTool (nullptr);

    if (workingImage != nullptr)
        tearDownUserLayerControls();

    // As an opened picture: the project's picture becomes the base of a fresh card, named by the project.
    replaceOpenedPicture (file.getFullPathName(), contents.original.release(), (float) contents.dpiX,
                          (float) contents.dpiY, {}, 0);

    // The fresh card's first render must not read the stack while it is replaced.
    waitForPreviewRender (true);
    tearDownUserLayerControls();

    layerManager->loadFromPropertySet (contents.settings, this, nullptr, false);
    ColorHistoryAddon::loadFromPropertySet (contents.settings);
    loadFromPropertySet (contents.settings);

    updateLayersPanel (true);

    if (auto* selected = layerManager->getSelectedLayer(); selected != nullptr && selected != layerManager->getFirstLayer())
        showLayerControls (selected);

    // The project starts its own history: its stack is the first state.
    resetUndoStore();
    addUndoState();

    projectLoaded();
    renderNow();
    return juce::Result::ok();
}

bool GenericAppComponent::loadProject (const juce::File& file)
{
    return readAndLoadProject (file).wasOk();
}

void GenericAppComponent::openProject (const juce::File& file)
{
    const auto result = readAndLoadProject (file);

    if (result.failed())
    {
        juce::Logger::writeToLog ("Could not open project: " + file.getFullPathName());

        // The alert puts itself on the application component and deletes itself when closed.
        new SxAlertComponent ("cannotOpenProjectAlert", "Cannot Open Project",
                              "\"" + file.getFileName() + "\" could not be opened. " + result.getErrorMessage(),
                              nullptr);
    }
}

void GenericAppComponent::showOpenProjectPanel()
{
    const auto chosen = OpenPanel::getCurrent().runModal (getLastDirectory(), "*." + getProjectFileExtension());

    if (chosen == juce::File())
        return;

    setLastDirectory (chosen.getParentDirectory());
    openProject (chosen);
}

//==============================================================================
// The project save and the question before another picture

juce::File GenericAppComponentLayers::askForProjectSaveFile (const juce::File& proposed)
{
   #if JUCE_MODAL_LOOPS_PERMITTED
    juce::FileChooser chooser ("Save Project", proposed, "*." + getProjectFileExtension(), true);

    if (chooser.browseForFileToSave (true))
        return chooser.getResult();
   #else
    (void) proposed;
   #endif

    return {};
}

void GenericAppComponentLayers::showSaveProjectPanel (bool thenOpen)
{
    (void) thenOpen;

    const auto proposed = getLastDirectory().getChildFile ("Project." + getProjectFileExtension());
    auto chosen = askForProjectSaveFile (proposed);

    if (chosen == juce::File())
        return;

    chosen = chosen.withFileExtension (getProjectFileExtension());
    projectPath = chosen.getFullPathName();
    setLastDirectory (chosen.getParentDirectory());

    const auto waiting = settings != nullptr ? settings->getValue (waitingPathKey) : juce::String();

    // With nothing waiting the write runs a moment later, off this click. A waiting picture would replace
    // the card at once, so the project is written first and only a written project lets it open.
    if (waiting.isEmpty())
        startTimer (projectSaveTimer, projectSaveDelayMs);
    else if (! writeProjectToProjectPath())
        return;

    if (settings != nullptr)
    {
        settings->removeValue ("freshProjectUndoCount");
        settings->setValue ("freshProject", true);
        settings->setValue (waitingPathKey, juce::String());
        settings->saveIfNeeded();
    }

    if (waiting == newProjectRequest)
        newProject();
    else if (waiting.endsWithIgnoreCase ("." + getProjectFileExtension()) && juce::File::isAbsolutePath (waiting))
        openProject (juce::File (waiting));
    else if (juce::File::isAbsolutePath (waiting) && juce::File (waiting).existsAsFile())
        GenericAppComponent::openImage (waiting, 0);
}

void GenericAppComponentLayers::saveProjectInBackground()
{
    writeProjectToProjectPath();
}

bool GenericAppComponentLayers::writeProjectToProjectPath()
{
    if (projectPath.isEmpty() || ! juce::File::isAbsolutePath (projectPath))
        return false;

    const juce::File target (projectPath);
    showActivityMessage ("Saving Project...", true, true);
    const bool written = writeProject (target);
    hideActivityMessage();

    if (! written)
        new SxAlertComponent ("saveProjectFailedAlert", "Project Not Saved",
                              "The project \"" + target.getFileName() + "\" could not be saved.", nullptr);

    return written;
}

bool GenericAppComponentLayers::asksBeforeReplacingProject()
{
    const bool fresh = settings == nullptr || settings->getBoolValue ("freshProject", true);
    return ! fresh && asksToSaveBeforeOpen();
}

bool GenericAppComponentLayers::openImage (const juce::String& path, int flag)
{
    if (! asksBeforeReplacingProject())
        return GenericAppComponent::openImage (path, flag);

    askToSaveProject (path, flag, false);
    return false;
}

void GenericAppComponentLayers::openProject (const juce::File& file)
{
    if (! asksBeforeReplacingProject())
    {
        GenericAppComponent::openProject (file);
        return;
    }

    askToSaveProject (file.getFullPathName(), 0, true);
}

void GenericAppComponentLayers::askToSaveProject (const juce::String& path, int flag, bool isProject)
{
    if (document != nullptr)
        document->setMouseCursor (juce::MouseCursor::NormalCursor);

    juce::Component::SafePointer<GenericAppComponentLayers> self (this);

    juce::AlertWindow::showYesNoCancelBox (juce::MessageBoxIconType::QuestionIcon, "Save Project?",
                                           "You have unsaved changes. Would you like to save?",
                                           "Yes", "No", "Cancel", this,
                                           juce::ModalCallbackFunction::create ([self, path, flag, isProject] (int result)
                                           {
                                               if (self != nullptr)
                                                   self->saveProjectAnswered (result, path, flag, isProject);
                                           }));
}

void GenericAppComponentLayers::saveProjectAnswered (int answer, const juce::String& path, int flag, bool isProject)
{
    // JUCE's yes/no/cancel box answers 1 (Yes), 2 (No) or 0 (Cancel).
    if (answer == 2)
    {
        if (settings != nullptr)
            settings->setValue ("freshProject", true);

        if (isProject)
            GenericAppComponent::openProject (juce::File (path));
        else
            GenericAppComponent::openImage (path, flag);

        return;
    }

    if (answer != 1)
        return;

    const auto current = settings != nullptr ? settings->getValue ("ImagePath") : juce::String();

    // The project save opens what waits once the project is written (showSaveProjectPanel). A picture waits
    // only while the card is no project of its own; a project asked for always waits, or the request is lost.
    if (settings != nullptr && (isProject || ! current.endsWithIgnoreCase ("." + getProjectFileExtension())))
        settings->setValue (waitingPathKey, path);

    showSaveProjectPanel (true);
}

//==============================================================================
// The top bar's pop-overs

void GenericAppComponentLayers::showOpenProjectPopover (juce::Component& getPhotoButton)
{
    // A list still open (its bubble closed by a click outside) goes with its successor.
    openProjectPopover = std::make_unique<SxPopoverComboBox> ("openProjectImageComboBox", 100, 150, 0);
    openProjectPopover->callback = this;

    const juce::Colour text (250, 250, 250);
    openProjectPopover->addTextItem ("Open Image", 14, text);
    openProjectPopover->addTextItem ("Open Project", 14, text);
    openProjectPopover->showPopover (&getPhotoButton);
}

void GenericAppComponentLayers::popoverItemSelected (SxPopoverComboBox* box, int index)
{
    if (box == nullptr)
        return;

    if (box->getName() == "openProjectImageComboBox")
    {
        if (index == 0)
            chooseAndOpenImage();
        else if (index == 1)
            showOpenProjectPanel();
    }
    else if (box->getName() == "saveProjectImageComboBox")
    {
        if (index == 0 || index == 1)
            startTimer (index == 0 ? saveImageTimer : saveProjectPanelTimer, popoverChoiceDelayMs);
    }
}
