#pragma once

#include "core/platform/PictureWriter.h"
#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/dialogs/SxDialogPanelComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

//==============================================================================
/**
    The save sheet: asks where to save the picture and in which format. A titled panel ("Save Image") with
    JUCE's file browser in save mode (it can make folders), the accessory view below it (the format pop-up
    and the quality slider) and "Cancel" and "Save". Message thread.

    The panel's logic works without being shown: a test sets the name and the format, reads the proposal,
    the properties and the chosen file, and confirms or cancels by code.

    Names follow the rules of a save panel restricted to the chosen format: the name field's extension is
    replaced when the format changes (a name without one stays as typed), and the confirmed name gets the
    format's extension appended unless it already ends in one the format accepts ("card" becomes
    "card.jpg", "a.png" under JPEG "a.png.jpg"; "jpeg" counts for JPEG and "tif" for TIFF). Confirming a
    file that exists asks before replacing it.

    Shown as a sheet (beginSheetModalForWindow) the panel slides down from the top edge of the window's
    content, is modal there, and from then on owns itself: after its completion has run it slides up and
    deletes itself. Return saves and Escape cancels.
*/
class ImageSavePanel : public SxDialogPanelComponent,
                       public juce::FileBrowserListener,
                       public juce::Button::Listener,
                       public juce::ChangeListener
{
public:
    /** The panel's result: 1 saved, 0 cancelled. */
    using Completion = std::function<void (int result)>;

    /** A new panel (see the constructor), owned by the caller until it is begun as a sheet. */
    static ImageSavePanel* savePanel();

    /** Title "Save Image", type JPEG, the file browser, the accessory view with JPEG selected and the
        quality at 80; the name empty and the folder the user's pictures folder (the home folder when there
        is none).
    */
    ImageSavePanel();
    ~ImageSavePanel() override;

    //==============================================================================
    /** Stores the name, puts it in the name field and sets imageType from its extension, without regard to
        case: "jpg" or "jpeg" JPEG, "jp2" JPEG 2000, "png" PNG, "tif" or "tiff" TIFF; any other extension
        keeps the current type.
    */
    void setNameFieldStringValue (const juce::String& name);

    /** Stores the folder and shows it in the browser (an existing folder only; otherwise the browser stays
        where it is).
    */
    void setDirectoryURL (const juce::File& folder);

    /** The file the panel stands on: the browser's folder joined with the name field completed by the
        format's extension; File() while the name field is empty.
    */
    juce::File URL() const;

    /** The write properties of imageType: JPEG and JPEG 2000 an object with "quality" = slider value / 100,
        PNG an object without properties, TIFF an object with "tiffCompression" = 5 (LZW).
    */
    juce::var getImageProperties() const;

    /** Title, the file list restricted to the format's files, the pop-up item of imageType selected, then
        fileTypeChanged.
    */
    void configureSavePanel();

    /** Takes the pop-up's selection as imageType: the high-end label reads "Best" for JPEG and "Lossless"
        for JPEG 2000; the quality row shows for those two and hides for PNG and TIFF; the file list shows
        only the format's files; a name field with an extension gets the format's extension instead.
    */
    void fileTypeChanged();

    /** configureSavePanel, then shows the panel as a sheet over the window's content (the window itself when
        it has no content component; the application component when window is null). completion runs once,
        with 1 or 0, when the user has decided; the panel is still there while it runs.
    */
    void beginSheetModalForWindow (juce::Component* window, Completion completion);

    /** configureSavePanel, then shows the panel in a window of its own; completion runs only when the user
        saved. The panel owns itself from then on.
    */
    void beginWithCompletionHandler (Completion completion);

    /** configureSavePanel, then runs the panel in a window of its own until the user decides; 1 or 0. The
        caller keeps owning the panel.
    */
    int runModal();

    //==============================================================================
    /** Save: confirms the name field (see the class comment). A folder's name opens that folder instead; an
        empty name does nothing; an existing file asks first.
    */
    void confirm();

    /** Cancel: ends the panel with 0. */
    void cancel();

    /** True while the replace question is up. */
    bool isAskingToReplace() const;

    /** "New Folder": asks for a name below the browser ("untitled folder" proposed). */
    void askForNewFolder();

    /** The folder question while it is up: makes the folder in the browser's folder and opens it (true),
        or keeps the question up with the reason when it cannot (false). Cancelling is answerQuestion.
    */
    bool createNewFolder (const juce::String& name);

    /** True while the folder question is up. */
    bool isAskingForFolderName() const;

    /** Answers whichever question is up: true for its action (Replace, Create), false for Cancel. */
    void answerQuestion (bool accept);

    /** The name field's text as it stands. */
    juce::String getNameFieldText() const;

    /** The browser's current folder. */
    juce::File getCurrentFolder() const;

    /** True once the panel has ended (its completion has run or is running). */
    bool hasEnded() const noexcept                          { return ended; }

    //==============================================================================
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent& event) override;
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File& newRoot) override;

    //==============================================================================
    static constexpr int panelWidth = 620;
    static constexpr int panelHeight = 472;

    /** The title is the panel's own (SxPanelComponent::title), "Save Image". */
    juce::String imageName;
    juce::File url;
    SavedPictureFormat imageType = SavedPictureFormat::jpeg;

    /** The children; owned through the component tree. */
    juce::FileBrowserComponent* fileBrowser = nullptr;
    juce::Component* accessoryView = nullptr;
    juce::ComboBox* fileTypes = nullptr;
    juce::Slider* compressionFactor = nullptr;
    juce::Label* formatLabel = nullptr;
    juce::Label* compressionFactorLabel = nullptr;
    juce::Label* compressionLeastLabel = nullptr;
    juce::Label* compressionBestLabel = nullptr;
    juce::Button* newFolderButton = nullptr;
    juce::Button* cancelButton = nullptr;
    juce::Button* saveButton = nullptr;

private:
    class InlineQuestion;

    juce::TextEditor* findNameField() const;
    void setNameFieldText (const juce::String& text);
    void styleBrowser();
    void updateSaveButton();
    void end (int result);
    void setControlsBlocked (bool blocked);
    void closeQuestion();

    enum class Presentation { none, sheet, ownHandler, ownModal };

    std::array<std::unique_ptr<juce::WildcardFileFilter>, 4> fileFilters;
    std::unique_ptr<InlineQuestion> question;
    std::unique_ptr<juce::LookAndFeel> sheetLook;
    EaseComponentAnimator animator;
    Completion completion;
    Presentation presentation = Presentation::none;
    bool ended = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageSavePanel)
};
