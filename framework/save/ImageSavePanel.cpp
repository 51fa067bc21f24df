/*
 * Lets the user choose a folder, name, format and quality, then reports 1 for Save or 0 for
 * Cancel; it writes no picture itself. The ways of showing the panel all start with
 * configureSavePanel, which brings the controls in line with imageType. Save, Return and a double
 * click lead to confirm, which opens a folder, asks before replacing a file, or calls end. While
 * question is set, the other controls are blocked and input goes to the question. end acts once:
 * it leaves the modal state, runs the completion and, except after runModal, arranges the panel's
 * deletion.
 */
#include "framework/save/ImageSavePanel.h"

#include "framework/app/GenericAppComponent.h"
#include "framework/save/SaveFormats.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/lookandfeel/SxMainLookAndFeel.h"
#include "toolkit/lookandfeel/SxSliderLookAndFeel.h"

namespace
{
    constexpr int slideInMs = 300;
    constexpr int slideOutMs = 250;

    // The accessory view's size and its items' frames, top-down.
    constexpr int accessoryWidth = 253;
    constexpr int accessoryHeight = 90;

    const juce::Colour captionColour (250, 250, 250);
    const juce::Colour dimCaptionColour (190, 190, 190);
    const juce::Colour turquoise (79, 195, 212);
    const juce::Colour fieldColour (24, 24, 24);
    const juce::Colour fieldTextColour (235, 235, 235);
    const juce::Colour outlineColour (75, 75, 75);

    // The caller takes ownership, by adding the label to a parent that deletes its children or by
    // holding it in a unique_ptr. Clicks pass through the label to whatever lies behind it.
    juce::Label* makeCaption (const juce::String& name, const juce::String& text, float fontHeight, juce::Colour colour)
    {
        auto* label = new SxLabel (name, text);
        label->setFont (juce::Font (fontHeight));
        label->setColour (juce::Label::textColourId, colour);
        label->setJustificationType (juce::Justification::centredLeft);
        label->setBorderSize ({ 0, 1, 0, 1 });
        label->setEditable (false);
        label->setInterceptsMouseClicks (false, false);
        return label;
    }

    // A primary button gets shades of turquoise throughout; any other gets greys with turquoise as
    // the second colour. Ownership passes to the caller, as with makeCaption.
    SxRoundRectangleButton* makeButton (const juce::String& name, const juce::String& caption, bool primary)
    {
        if (primary)
            return new SxRoundRectangleButton (name, caption, {}, 3,
                                               makeSxPixel (255, 79, 195, 212), makeSxPixel (255, 79, 195, 212),
                                               makeSxPixel (255, 81, 196, 212), makeSxPixel (255, 61, 176, 192));

        return new SxRoundRectangleButton (name, caption, {}, 3,
                                           makeSxPixel (255, 96, 96, 96), makeSxPixel (255, 79, 195, 212),
                                           makeSxPixel (255, 70, 70, 70), makeSxPixel (255, 52, 52, 52));
    }

    //==============================================================================
    // The application's look with the browser's pieces made flat and dark to sit on the panel: the path and
    // format boxes with turquoise chevrons, a plain up-arrow button.
    class SaveSheetLook final : public SxMainLookAndFeel
    {
    public:
        void drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY, int buttonW,
                           int buttonH, juce::ComboBox& box) override
        {
            // Pulled in by half a pixel so that the one-pixel outline is centred inside the edge
            // pixels and is not cut off or smeared over two rows.
            const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (0.5f);
            g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
            g.fillRoundedRectangle (area, 3.0f);
            g.setColour (box.hasKeyboardFocus (true) ? turquoise : box.findColour (juce::ComboBox::outlineColourId));
            g.drawRoundedRectangle (area, 3.0f, 1.0f);

            // A disabled box keeps its frame but shows no chevrons.
            if (! box.isEnabled())
                return;

            // The 8 by 12 area holds two triangles, each 5 high, with a gap of 2: the upper one
            // spans 0 to 5 and points up, the lower one spans 7 to 12 and points down.
            const auto arrows = juce::Rectangle<float> ((float) buttonX, (float) buttonY, (float) buttonW, (float) buttonH)
                                    .withSizeKeepingCentre (8.0f, 12.0f);
            juce::Path p;
            p.addTriangle (arrows.getX(), arrows.getY() + 5.0f, arrows.getRight(), arrows.getY() + 5.0f,
                           arrows.getCentreX(), arrows.getY());
            p.addTriangle (arrows.getX(), arrows.getBottom() - 5.0f, arrows.getRight(), arrows.getBottom() - 5.0f,
                           arrows.getCentreX(), arrows.getBottom());
            g.setColour (box.findColour (juce::ComboBox::arrowColourId));
            g.fillPath (p);
        }

        // The browser that asks for the button owns it.
        juce::Button* createFileBrowserGoUpButton() override
        {
            auto* button = new juce::DrawableButton ("up", juce::DrawableButton::ImageOnButtonBackground);

            juce::Path arrow;
            // The line runs from y = 100 to y = 0, so the arrow points up. The units are only
            // proportions, because the button scales its image to fit.
            arrow.addArrow ({ 50.0f, 100.0f, 50.0f, 0.0f }, 34.0f, 100.0f, 50.0f);

            juce::DrawablePath normal;
            normal.setPath (arrow);
            normal.setFill (juce::Colour (215, 215, 215));

            juce::DrawablePath over;
            over.setPath (arrow);
            over.setFill (turquoise);

            // The button makes its own copies of the drawables, so the two locals may go out of
            // scope here.
            button->setImages (&normal, &over);
            return button;
        }

        // The colour passed in is ignored, so a button drawn through this look has the panel's
        // dark fill whatever colour it was given.
        void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool isOver, bool isDown) override
        {
            const auto area = button.getLocalBounds().toFloat().reduced (0.5f);
            g.setColour (isDown ? juce::Colour (52, 52, 52) : fieldColour);
            g.fillRoundedRectangle (area, 3.0f);
            g.setColour (isOver ? turquoise : outlineColour);
            g.drawRoundedRectangle (area, 3.0f, 1.0f);
        }
    };

    // The starting folder of the browser: the user's pictures folder, or the home folder where
    // that one does not exist.
    juce::File getDefaultFolder()
    {
        const auto pictures = juce::File::getSpecialLocation (juce::File::userPicturesDirectory);
        return pictures.isDirectory() ? pictures : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    // A name that makes one folder inside the current one.
    bool isPlainFolderName (const juce::String& name)
    {
        // Names such as "a/b" or ".." are refused because getChildFile would resolve them as
        // paths, and the new folder would land somewhere other than directly inside the current
        // one.
        return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\")
            && ! name.containsChar (0);
    }

    //==============================================================================
    // The format and quality controls, with the slider's eleven tick marks drawn below its track.
    class AccessoryView final : public juce::Component
    {
    public:
        AccessoryView() : juce::Component ("accessoryView") {}
        ~AccessoryView() override       { deleteAllChildren(); }

        // The marks are painted by the parent, so the slider is drawn over them. Nothing is
        // painted until the constructor has set slider, nor while the chosen format has no quality
        // and the slider is hidden.
        void paint (juce::Graphics& g) override
        {
            if (slider == nullptr || ! slider->isVisible())
                return;

            g.setColour (dimCaptionColour.withAlpha (0.8f));
            const auto bounds = slider->getBounds();

            for (int i = 0; i <= 10; ++i)
            {
                // getPositionOfValue answers in the slider's own coordinates, so the slider's left
                // edge is added. The values run 0, 10, 20 up to 100, which places each mark where
                // the thumb would stand for that value.
                const auto x = (float) bounds.getX() + (float) slider->getPositionOfValue (i * 10.0);
                // With the slider at y = 42 and 25 high, its bottom is 67 and the marks run from
                // 62 to 66. The half pixel centres each one on its value.
                g.fillRect (juce::Rectangle<float> (x - 0.5f, (float) bounds.getBottom() - 5.0f, 1.0f, 4.0f));
            }
        }

        juce::Slider* slider = nullptr;
    };
}

//==============================================================================
// A question asked below the browser, in place of the accessory and the buttons: the replace question and
// the new folder's name. While it is up the rest of the panel is blocked.
class ImageSavePanel::InlineQuestion final : public juce::Component
{
public:
    enum class Kind { replace, newFolder };

    // Only builds the controls. The panel that creates the question attaches itself as the
    // buttons' listener, adds the question as a child and calls its own resized to place it.
    InlineQuestion (Kind k, const juce::String& message, const juce::String& detail, const juce::String& actionText)
        : juce::Component (k == Kind::replace ? "replaceQuestion" : "newFolderQuestion"),
          kind (k)
    {
        messageLabel.reset (makeCaption ("questionMessage", message, 14.0f, captionColour));
        messageLabel->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*messageLabel);

        // The replace question explains itself here. The folder question starts with this line
        // empty, and createNewFolder uses it to say why a name was refused.
        detailLabel.reset (makeCaption ("questionDetail", detail, 12.0f, dimCaptionColour));
        detailLabel->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*detailLabel);

        // nameField stays null for the replace question, so code that uses it must first know the
        // kind or test the pointer.
        if (kind == Kind::newFolder)
        {
            nameField = std::make_unique<juce::TextEditor> ("newFolderName");
            nameField->setFont (juce::Font (14.0f));
            nameField->setIndents (6, 4);
            nameField->setColour (juce::TextEditor::backgroundColourId, fieldColour);
            nameField->setColour (juce::TextEditor::textColourId, fieldTextColour);
            nameField->setColour (juce::TextEditor::outlineColourId, outlineColour);
            nameField->setColour (juce::TextEditor::focusedOutlineColourId, turquoise);
            nameField->setColour (juce::TextEditor::highlightColourId, turquoise.withAlpha (0.45f));
            nameField->setColour (juce::CaretComponent::caretColourId, fieldTextColour);
            // Set without notification; askForNewFolder selects the text, so that typing replaces
            // it.
            nameField->setText ("untitled folder", false);
            addAndMakeVisible (*nameField);
        }

        cancelButton.reset (makeButton ("questionCancelButton", "Cancel", false));
        addAndMakeVisible (*cancelButton);

        actionButton.reset (makeButton (kind == Kind::replace ? "replaceButton" : "createFolderButton", actionText, true));
        addAndMakeVisible (*actionButton);
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colour (40, 40, 40));
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 4.0f);
        g.setColour (outlineColour);
        g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 4.0f, 1.0f);
    }

    // The buttons are cut from the bottom first and the text fills down from the top. The folder
    // question needs 16 + 22 + 6 + 22 + 4 + 26 + 18 = 114 pixels of height, the replace question
    // 16 + 22 + 6 + 22 + 20 = 86.
    void resized() override
    {
        auto area = getLocalBounds().reduced (12, 8);
        auto buttons = area.removeFromBottom (22);
        actionButton->setBounds (buttons.removeFromRight (90));
        buttons.removeFromRight (10);
        cancelButton->setBounds (buttons.removeFromRight (90));
        area.removeFromBottom (6);

        messageLabel->setBounds (area.removeFromTop (22));

        if (nameField != nullptr)
        {
            area.removeFromTop (4);
            nameField->setBounds (area.removeFromTop (26).withSizeKeepingCentre (260, 26));
            detailLabel->setBounds (area.removeFromTop (18));
        }
        else
        {
            detailLabel->setBounds (area.removeFromTop (20));
        }
    }

    void setMessage (const juce::String& text)     { messageLabel->setText (text, juce::dontSendNotification); }

    // Fixed for the life of the question; answerQuestion and the Return key choose what to do by
    // it.
    const Kind kind;
    std::unique_ptr<juce::Label> messageLabel, detailLabel;
    std::unique_ptr<juce::TextEditor> nameField;
    std::unique_ptr<SxRoundRectangleButton> cancelButton, actionButton;
};

//==============================================================================
ImageSavePanel* ImageSavePanel::savePanel()
{
    // The caller receives a bare pointer. A panel shown as a sheet or with its own handler deletes
    // itself after it has ended; one shown through runModal stays with the caller.
    return new ImageSavePanel();
}

ImageSavePanel::ImageSavePanel()
{
    setName ("imageSavePanel");
    setComponentID ("imageSavePanel");
    // This reaches resized before any child exists, which is why resized returns while there is no
    // browser and is called again at the end of the constructor.
    setSize (panelWidth, panelHeight);
    // The look is a member because the panel and its children only point to it. It has to outlive
    // them or be detached first, as the destructor does.
    sheetLook = std::make_unique<SaveSheetLook>();
    setLookAndFeel (sheetLook.get());
    setTitle ("Save Image");
    createFrame();
    setWantsKeyboardFocus (true);

    // One filter per format, all alive as long as the browser: its scanning thread reads the current one.
    for (int i = 0; i < (int) fileFilters.size(); ++i)
        fileFilters[(size_t) i] = std::make_unique<juce::WildcardFileFilter> (
            SaveFormats::getFilePattern (SaveFormats::formatForIndex (i)), "*", SaveFormats::getItemNames()[i]);

    // The flag doNotClearFileNameOnRootChange keeps the suggested name while the user walks
    // through folders. It also means that code which opens a folder named in the field must empty
    // the field itself.
    fileBrowser = new juce::FileBrowserComponent (juce::FileBrowserComponent::saveMode
                                                    | juce::FileBrowserComponent::canSelectFiles
                                                    | juce::FileBrowserComponent::doNotClearFileNameOnRootChange,
                                                  getDefaultFolder(), fileFilters[0].get(), nullptr);
    fileBrowser->setFilenameBoxLabel ("Save As:");
    fileBrowser->addListener (this);
    addAndMakeVisible (fileBrowser);
    styleBrowser();

    if (auto* field = findNameField())
        field->onEscapeKey = [this] { cancel(); };

    auto* accessory = new AccessoryView();
    accessoryView = accessory;
    addAndMakeVisible (accessoryView);
    accessoryView->setSize (accessoryWidth, accessoryHeight);

    formatLabel = makeCaption ("formatLabel", "Format", 13.0f, captionColour);
    accessoryView->addAndMakeVisible (formatLabel);
    formatLabel->setBounds (17, 10, 53, 17);

    fileTypes = new juce::ComboBox ("fileTypes");
    // The item ids start at 1 because a combo box uses 0 for no selection. The rest of the class
    // works with item indices, which start at 0 and match the order of fileFilters.
    fileTypes->addItemList (SaveFormats::getItemNames(), 1);
    // Agrees with the first filter, given to the browser above. No notification is sent, because
    // fileTypeChanged uses controls that are not made yet.
    fileTypes->setSelectedItemIndex (0, juce::dontSendNotification);
    fileTypes->setColour (juce::ComboBox::backgroundColourId, fieldColour);
    fileTypes->setColour (juce::ComboBox::textColourId, fieldTextColour);
    fileTypes->setColour (juce::ComboBox::outlineColourId, outlineColour);
    fileTypes->setColour (juce::ComboBox::arrowColourId, turquoise);
    fileTypes->setColour (juce::ComboBox::buttonColourId, fieldColour);
    fileTypes->onChange = [this] { fileTypeChanged(); };
    accessoryView->addAndMakeVisible (fileTypes);
    fileTypes->setBounds (72, 8, 160, 26);

    compressionFactorLabel = makeCaption ("compressionFactorLabel", "Quality", 13.0f, captionColour);
    accessoryView->addAndMakeVisible (compressionFactorLabel);
    compressionFactorLabel->setBounds (17, 40, 53, 17);

    compressionFactor = new juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    compressionFactor->setName ("compressionFactor");
    compressionFactor->setLookAndFeel (getSxSliderLookAndFeel());
    // An interval of 0 makes the slider continuous, without snapping to whole numbers or to the
    // tick marks.
    compressionFactor->setRange (0.0, 100.0, 0.0);
    compressionFactor->setValue (80.0, juce::dontSendNotification);
    compressionFactor->onValueChange = [accessory] { accessory->repaint(); };
    accessoryView->addAndMakeVisible (compressionFactor);
    compressionFactor->setBounds (71, 42, 160, 25);
    // From here on the accessory can paint its marks; the slider must already have its range,
    // because the marks are placed by value.
    accessory->slider = compressionFactor;

    compressionLeastLabel = makeCaption ("compressionLeastLabel", "Least", 10.0f, dimCaptionColour);
    accessoryView->addAndMakeVisible (compressionLeastLabel);
    compressionLeastLabel->setBounds (80, 71, 35, 11);

    compressionBestLabel = makeCaption ("compressionBestLabel", "Best", 10.0f, dimCaptionColour);
    accessoryView->addAndMakeVisible (compressionBestLabel);
    compressionBestLabel->setBounds (190, 71, 66, 11);

    newFolderButton = makeButton ("newFolderButton", "New Folder", false);
    newFolderButton->addListener (this);
    addAndMakeVisible (newFolderButton);

    cancelButton = makeButton ("cancelSaveButton", "Cancel", false);
    cancelButton->addListener (this);
    addAndMakeVisible (cancelButton);

    saveButton = makeButton ("saveImageButton", "Save", true);
    saveButton->addListener (this);
    addAndMakeVisible (saveButton);

    // Places the children for the first time, now that all those resized touches exist.
    resized();
    updateSaveButton();
}

ImageSavePanel::~ImageSavePanel()
{
    // The listener is removed before the animations are cancelled, so that the cancelling cannot
    // bring changeListenerCallback to a panel that is being destroyed.
    animator.removeChangeListener (this);
    animator.cancelAllAnimations (false);

    if (fileBrowser != nullptr)
        fileBrowser->removeListener (this);

    if (compressionFactor != nullptr)
        compressionFactor->setLookAndFeel (nullptr);

    // The question is both a child and owned by a unique_ptr. It has to go before
    // deleteAllChildren, which would otherwise delete it and leave the pointer to delete it again.
    question.reset();
    deleteAllChildren();    // the browser (and its scanning thread) goes before the filters it reads
    // Detached here because sheetLook is destroyed with the members, before the Component base
    // class, which must not be left pointing to it.
    setLookAndFeel (nullptr);
}

//==============================================================================
void ImageSavePanel::resized()
{
    if (fileBrowser == nullptr)
        return;

    // The browser ends at 36 + 286 = 322. The accessory starts just below at 324, and the
    // question, when there is one, at 326.
    fileBrowser->setBounds (15, 36, getWidth() - 30, 286);
    accessoryView->setTopLeftPosition ((getWidth() - accessoryWidth) / 2, 324);

    const int buttonTop = getHeight() - 27 - 36;
    newFolderButton->setBounds (15, buttonTop, 96, 22);
    // The right-hand buttons are placed from the edge inwards: Save keeps 15 pixels from the side
    // and Cancel ends 10 pixels to the left of Save, so Save must be placed first.
    saveButton->setBounds (getWidth() - 15 - 90, buttonTop, 90, 22);
    cancelButton->setBounds (saveButton->getX() - 10 - 90, buttonTop, 90, 22);

    // The question covers the place of the accessory and the buttons, which setControlsBlocked
    // hides while it is up.
    if (question != nullptr)
        question->setBounds (15, 326, getWidth() - 30, getHeight() - 27 - 6 - 326);
}

// Colours the browser in three steps: on the browser itself, then on the children that look up
// their own colours, then through a look-and-feel change that makes them take effect. It also sets
// the name field's Return handler.
void ImageSavePanel::styleBrowser()
{
    using FB = juce::FileBrowserComponent;
    fileBrowser->setColour (FB::currentPathBoxBackgroundColourId, fieldColour);
    fileBrowser->setColour (FB::currentPathBoxTextColourId, fieldTextColour);
    fileBrowser->setColour (FB::currentPathBoxArrowColourId, turquoise);
    fileBrowser->setColour (FB::filenameBoxBackgroundColourId, fieldColour);
    fileBrowser->setColour (FB::filenameBoxTextColourId, fieldTextColour);
    fileBrowser->setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, turquoise.withAlpha (0.55f));
    fileBrowser->setColour (juce::DirectoryContentsDisplayComponent::textColourId, fieldTextColour);
    fileBrowser->setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, juce::Colours::white);
    fileBrowser->setColour (juce::ListBox::backgroundColourId, fieldColour);
    fileBrowser->setColour (juce::ListBox::outlineColourId, outlineColour);
    fileBrowser->setColour (juce::ComboBox::outlineColourId, outlineColour);
    fileBrowser->setColour (juce::ComboBox::buttonColourId, fieldColour);
    fileBrowser->setColour (juce::TextEditor::outlineColourId, outlineColour);
    fileBrowser->setColour (juce::TextEditor::focusedOutlineColourId, turquoise);
    fileBrowser->setColour (juce::TextEditor::highlightColourId, turquoise.withAlpha (0.45f));
    fileBrowser->setColour (juce::CaretComponent::caretColourId, fieldTextColour);
    fileBrowser->setColour (juce::Label::textColourId, captionColour);
    fileBrowser->setColour (juce::ScrollBar::thumbColourId, juce::Colour (110, 110, 110));
    fileBrowser->setColour (juce::ScrollBar::trackColourId, fieldColour);

    // Colours set on the browser reach its children only where a child has none of its own.
    for (auto* child : fileBrowser->getChildren())
    {
        if (auto* list = dynamic_cast<juce::ListBox*> (child))
        {
            list->setColour (juce::ListBox::backgroundColourId, fieldColour);
            list->setColour (juce::ListBox::outlineColourId, outlineColour);

            // The rows ask the list itself for these.
            list->setColour (juce::DirectoryContentsDisplayComponent::textColourId, fieldTextColour);
            list->setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, turquoise.withAlpha (0.55f));
            list->setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, juce::Colours::white);
        }
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
        {
            editor->setColour (juce::TextEditor::outlineColourId, outlineColour);
            editor->setColour (juce::TextEditor::focusedOutlineColourId, turquoise);
            editor->setColour (juce::TextEditor::highlightColourId, turquoise.withAlpha (0.45f));
            editor->setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
            editor->setColour (juce::CaretComponent::caretColourId, fieldTextColour);
        }
        else if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            label->setColour (juce::Label::textColourId, captionColour);
            label->setFont (juce::Font (13.0f));
        }
    }

    // The browser hands its path box and name field colours on to those children when its look
    // changes, so this has to follow the setColour calls above.
    fileBrowser->sendLookAndFeelChange();

    // Return on a plain name reaches fileDoubleClicked; on a typed path the browser only goes to the path's
    // folder and keeps the file's name, so Return saves that here (runs after the browser's own handling;
    // a second confirm of the same Return finds the sheet ended, asking, or the field empty).
    if (auto* field = findNameField())
        field->onReturnKey = [this] { confirm(); };
}

// Relies on the name field being the browser's only direct child that is a TextEditor; the path
// box is a combo box and is passed over. Callers have to handle null.
juce::TextEditor* ImageSavePanel::findNameField() const
{
    if (fileBrowser == nullptr)
        return nullptr;

    for (auto* child : fileBrowser->getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            return editor;

    return nullptr;
}

juce::String ImageSavePanel::getNameFieldText() const
{
    if (auto* field = findNameField())
        return field->getText();

    return {};
}

void ImageSavePanel::setNameFieldText (const juce::String& text)
{
    // Through the browser, so its listeners hear of it and the list shows a file of that name selected.
    fileBrowser->setFileName (text);
    // Done directly as well, so the button is right whether or not the browser reports the change.
    updateSaveButton();
}

juce::File ImageSavePanel::getCurrentFolder() const
{
    return fileBrowser->getRoot();
}

//==============================================================================
void ImageSavePanel::setNameFieldStringValue (const juce::String& name)
{
    // A name with a known format also selects that format; with any other name imageType stays as
    // it was. The format box is not touched here but follows in configureSavePanel, so the name
    // should be set before the panel is shown.
    imageName = name;
    setNameFieldText (name);

    if (const auto format = SaveFormats::formatForName (name))
        imageType = *format;
}

void ImageSavePanel::setDirectoryURL (const juce::File& folder)
{
    // The folder is remembered even if it does not exist, but then the browser stays where it is.
    url = folder;

    if (folder.isDirectory())
        fileBrowser->setRoot (folder);
}

// The file that Save stands for, built afresh from the field, the browser's folder and the format
// each time it is called. It is an empty File while the field holds nothing but spaces. confirm
// tests this same file for an existing one.
juce::File ImageSavePanel::URL() const
{
    const auto name = getNameFieldText().trim();

    if (name.isEmpty())
        return {};

    return getCurrentFolder().getChildFile (SaveFormats::completeName (name, imageType));
}

// Holds only what the chosen format needs: the slider's 0 to 100 becomes a quality of 0 to 1, so
// the initial 80 gives 0.8, and PNG gets an object without properties. The returned var keeps the
// object alive by reference count.
juce::var ImageSavePanel::getImageProperties() const
{
    auto* properties = new juce::DynamicObject();

    switch (imageType)
    {
        case SavedPictureFormat::jpeg:
        case SavedPictureFormat::jpeg2000:
            properties->setProperty ("quality", compressionFactor->getValue() / 100.0);
            break;

        case SavedPictureFormat::tiff:
            properties->setProperty ("tiffCompression", 5);
            break;

        case SavedPictureFormat::png:
            break;
    }

    return juce::var (properties);
}

void ImageSavePanel::configureSavePanel()
{
    setTitle ("Save Image");
    // Set silently, with fileTypeChanged called by hand below: a combo box reports nothing when
    // the index is unchanged, and the filter, labels and extension must be brought in line in that
    // case too.
    fileTypes->setSelectedItemIndex (SaveFormats::indexForFormat (imageType), juce::dontSendNotification);
    fileTypeChanged();
}

// Makes everything that depends on the format follow the box: imageType, the quality controls, the
// browser's filter and the name's extension. Runs when the user picks a format and once before
// each showing.
void ImageSavePanel::fileTypeChanged()
{
    imageType = SaveFormats::formatForIndex (fileTypes->getSelectedItemIndex());

    compressionBestLabel->setText (SaveFormats::getBestLabelText (imageType), juce::dontSendNotification);

    const bool quality = SaveFormats::hasQuality (imageType);
    compressionFactorLabel->setVisible (quality);
    compressionFactor->setVisible (quality);
    compressionLeastLabel->setVisible (quality);
    compressionBestLabel->setVisible (quality);
    accessoryView->repaint();

    // The list shows only files of the chosen format, as a save panel with one allowed type does.
    fileBrowser->setFileFilter (fileFilters[(size_t) SaveFormats::indexForFormat (imageType)].get());

    const auto name = getNameFieldText();
    // The field is written only when the extension really changes, so that an unchanged name does
    // not set off the browser's listeners.
    const auto replaced = SaveFormats::replaceExtension (name, imageType);

    if (replaced != name)
        setNameFieldText (replaced);
}

//==============================================================================
void ImageSavePanel::beginSheetModalForWindow (juce::Component* window, Completion completionToUse)
{
    // Comes before the panel is visible, so it slides in with the right format, filter and name.
    configureSavePanel();
    completion = std::move (completionToUse);
    presentation = Presentation::sheet;

    // The sheet becomes a child of the window's content component where there is one, of the given
    // component otherwise, and of the application component when no window was given.
    juce::Component* host = window;

    if (auto* resizable = dynamic_cast<juce::ResizableWindow*> (window))
        if (auto* content = resizable->getContentComponent())
            host = content;

    if (host == nullptr)
        host = getGlobalAppComponent();

    if (host != nullptr)
    {
        host->addAndMakeVisible (this);
        // Starts centred and exactly its own height above the host's top edge, so it is out of
        // sight; the animation then brings its top to y = 0.
        setTopLeftPosition ((host->getWidth() - getWidth()) / 2, -getHeight());
        animator.animateComponent (this, getBounds().withY (0), 1.0f, slideInMs, false, 10, 0.0, 0.0);
    }

    // The application component shows the panel as its modal overlay; under any other host the
    // panel enters the modal state itself. end tests the parent in the same way to undo the
    // matching one.
    if (auto* app = dynamic_cast<GenericAppComponent*> (host))
        app->showModalOverlay (this, true);
    else
        enterModalState (false, nullptr, false);

    // Focus can only be taken by a component that is on screen, hence the test.
    if (auto* field = findNameField(); field != nullptr && isShowing())
        field->grabKeyboardFocus();
}

void ImageSavePanel::beginWithCompletionHandler (Completion completionToUse)
{
    configureSavePanel();
    // This way of showing reports only a Save: the wrapper drops a result of 0, so the handler
    // never hears of a cancel. A null handler is accepted.
    completion = [handler = std::move (completionToUse)] (int result)
    {
        if (result == 1 && handler != nullptr)
            handler (result);
    };
    presentation = Presentation::ownHandler;

    addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasDropShadow);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
    // The last argument keeps JUCE from deleting the panel when the modal state ends. end does
    // that itself, after the completion has run.
    enterModalState (true, nullptr, false);
}

// Blocks until the user has answered and returns 1 for Save, 0 for anything else. The panel is not
// deleted, so the caller can still read URL and getImageProperties and has to delete it. Where
// modal loops are not permitted, nothing is shown and the answer is 0.
int ImageSavePanel::runModal()
{
    configureSavePanel();
    presentation = Presentation::ownModal;

   #if JUCE_MODAL_LOOPS_PERMITTED
    addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasDropShadow);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
    const int result = runModalLoop();
    removeFromDesktop();
    return result == 1 ? 1 : 0;
   #else
    return 0;
   #endif
}

//==============================================================================
void ImageSavePanel::confirm()
{
    // Ignores a second call for the same Return as well as one that arrives while a question is
    // up. The name is then tried as a folder, as a completed name that is a folder, and as an
    // existing file; only when none of these applies does the panel end with 1.
    if (ended || question != nullptr)
        return;

    const auto name = getNameFieldText().trim();

    if (name.isEmpty())
        return;

    // A folder's name opens the folder, as a double click on it does.
    const auto named = getCurrentFolder().getChildFile (name);

    // With a folder "Holidays" in the list, typing that name moves into it instead of saving a
    // file called "Holidays" beside it.
    if (named.isDirectory())
    {
        fileBrowser->setRoot (named);
        // The browser keeps the name on a change of folder, so it is emptied here. That also
        // disables Save and makes a repeated confirm stop at the empty name.
        setNameFieldText ({});
        return;
    }

    const auto target = URL();

    // Tested again because the completed name can differ from the typed one and may itself belong
    // to a folder, which must not reach the replace question.
    if (target.isDirectory())
    {
        fileBrowser->setRoot (target);
        setNameFieldText ({});
        return;
    }

    if (target.exists())
    {
        // Nothing is decided yet: confirm returns with the question up, and answerQuestion either
        // ends the panel with 1 or goes back to editing.
        question = std::make_unique<InlineQuestion> (InlineQuestion::Kind::replace,
                                                     "\"" + target.getFileName() + "\" already exists. Do you want to replace it?",
                                                     "A file with the same name already exists in \""
                                                         + target.getParentDirectory().getFileName()
                                                         + "\". Replacing it overwrites its contents.",
                                                     "Replace");
        question->cancelButton->addListener (this);
        question->actionButton->addListener (this);
        addAndMakeVisible (*question);
        setControlsBlocked (true);
        // The panel's size has not changed, so nothing else would give the new question its
        // bounds.
        resized();
        // With the focus on Cancel, a Return pressed out of habit keeps the existing file.
        question->cancelButton->grabKeyboardFocus();
        return;
    }

    end (1);
}

void ImageSavePanel::cancel()
{
    if (ended)
        return;

    // Does nothing when no question is up; otherwise the question goes first and the panel ends
    // without an answer to it.
    closeQuestion();
    end (0);
}

bool ImageSavePanel::isAskingToReplace() const
{
    return question != nullptr && question->kind == InlineQuestion::Kind::replace;
}

bool ImageSavePanel::isAskingForFolderName() const
{
    return question != nullptr && question->kind == InlineQuestion::Kind::newFolder;
}

// Puts up the folder question, and only one question can be up at a time. The folder itself is
// made later by createNewFolder, once answerQuestion passes on the typed name.
void ImageSavePanel::askForNewFolder()
{
    if (ended || question != nullptr)
        return;

    question = std::make_unique<InlineQuestion> (InlineQuestion::Kind::newFolder, "Name of the new folder:", juce::String(), "Create");
    question->cancelButton->addListener (this);
    question->actionButton->addListener (this);
    // These handlers run inside the name field they belong to, and answerQuestion may close the
    // question that owns it. That works because closeQuestion puts the deletion off until the
    // message loop.
    question->nameField->onReturnKey = [this] { answerQuestion (true); };
    question->nameField->onEscapeKey = [this] { answerQuestion (false); };
    addAndMakeVisible (*question);
    setControlsBlocked (true);
    resized();

    if (question->nameField->isShowing())
    {
        question->nameField->grabKeyboardFocus();
        question->nameField->selectAll();
    }
}

// Makes the folder inside the current one and moves the browser into it. On failure it returns
// false and leaves the question up with the reason in its detail line, so the user can correct the
// name; it also works when no question is up.
bool ImageSavePanel::createNewFolder (const juce::String& name)
{
    const auto trimmed = name.trim();

    if (! isPlainFolderName (trimmed))
    {
        if (question != nullptr)
            question->detailLabel->setText ("A folder name cannot be empty, \".\", \"..\" or hold \"/\".", juce::dontSendNotification);
        return false;
    }

    const auto folder = getCurrentFolder().getChildFile (trimmed);
    // The test comes first because createDirectory reports success for a folder that is already
    // there. It also catches a file of the same name.
    const auto made = folder.exists() ? juce::Result::fail ("\"" + trimmed + "\" already exists.")
                                      : folder.createDirectory();

    if (made.failed())
    {
        if (question != nullptr)
            question->detailLabel->setText (made.getErrorMessage(), juce::dontSendNotification);
        return false;
    }

    closeQuestion();
    // The picture's name stays in the field, so Save now puts it into the new folder.
    fileBrowser->setRoot (folder);
    return true;
}

void ImageSavePanel::answerQuestion (bool accept)
{
    if (question == nullptr)
        return;

    // The question is closed before the panel ends, so the controls are back and question is null
    // when the completion runs. Nothing here touches the existing file: accepting only reports 1.
    if (question->kind == InlineQuestion::Kind::replace)
    {
        closeQuestion();

        if (accept)
            end (1);

        return;
    }

    // createNewFolder closes the question itself, and only when it succeeds, so a refused name
    // leaves the question on screen.
    if (accept)
        createNewFolder (question->nameField->getText());
    else
        closeQuestion();
}

// Takes the question down, brings the controls back and returns the focus to the name field.
// question is null from the release on, so handlers that still run find the panel no longer
// asking.
void ImageSavePanel::closeQuestion()
{
    if (question == nullptr)
        return;

    // Removed after the click that closes it has been handled: the buttons' own callers still run.
    auto* closing = question.release();
    // Once removed, the question is no longer reached by deleteAllChildren. The queued call is
    // then its only owner, even if the panel is deleted before that call runs.
    removeChildComponent (closing);
    juce::MessageManager::callAsync ([closing] { delete closing; });

    setControlsBlocked (false);

    if (auto* field = findNameField(); field != nullptr && field->isShowing())
        field->grabKeyboardFocus();
}

// The browser stays in view but takes no input, while the controls whose place the question covers
// are hidden. Blocking and unblocking must come in pairs with the question's appearance and
// removal.
void ImageSavePanel::setControlsBlocked (bool blocked)
{
    fileBrowser->setEnabled (! blocked);
    accessoryView->setVisible (! blocked);
    newFolderButton->setVisible (! blocked);
    cancelButton->setVisible (! blocked);
    saveButton->setVisible (! blocked);
}

void ImageSavePanel::updateSaveButton()
{
    // Save is offered only for a name that is more than spaces, the same test confirm makes. The
    // null check covers calls that come while the constructor has not made the button yet.
    if (saveButton != nullptr)
        saveButton->setEnabled (getNameFieldText().trim().isNotEmpty());
}

//==============================================================================
void ImageSavePanel::end (int result)
{
    // The single way out for Save and Cancel, and it works once: nothing here sets ended back, so
    // a panel serves one showing.
    if (ended)
        return;

    // Set before anything that can call back, so that a confirm or cancel reached from the modal
    // exit or the completion returns at once.
    ended = true;
    // From now on the browser's selection and folder reports no longer reach a panel that is on
    // its way out.
    fileBrowser->removeListener (this);

    switch (presentation)
    {
        case Presentation::sheet:
            // The modal state is left before the completion runs, so the completion can put up
            // another modal component without this one in its way. The test for being modal avoids
            // ending a state that is already gone.
            if (auto* app = dynamic_cast<GenericAppComponent*> (getParentComponent()); app != nullptr && isCurrentlyModal (false))
                app->hideModalOverlay (this);
            else if (isCurrentlyModal (false))
                exitModalState (result);
            break;

        case Presentation::ownHandler:
        case Presentation::ownModal:
            if (isCurrentlyModal (false))
                exitModalState (result);
            break;

        case Presentation::none:
            break;
    }

    // The completion may start work that outlives the panel; the panel is still whole while it runs.
    if (auto done = std::move (completion))
        done (result);

    // A sheet that still has a parent slides out and is deleted in changeListenerCallback. A sheet
    // without one, or a panel in its own window, is deleted from the message loop. After runModal
    // neither applies, because its caller still uses the panel.
    if (presentation == Presentation::sheet && getParentComponent() != nullptr)
    {
        // Added only now, so the slide-in is not listened to and changeListenerCallback concerns
        // the slide-out alone.
        animator.addChangeListener (this);
        // The target lies 10 pixels further up than the panel is high, so no part of it is left in
        // view at the end.
        animator.animateComponent (this, getBounds().withY (-getHeight() - 10), 1.0f, slideOutMs, false, 9, 0.0, 0.0);
    }
    else if (presentation == Presentation::sheet || presentation == Presentation::ownHandler)
    {
        // Has no effect on a sheet that was never on the desktop.
        removeFromDesktop();
        // The deletion waits until the click or key that led here has been handled. If the panel
        // is deleted in the meantime the pointer becomes null, and deleting null does nothing.
        juce::Component::SafePointer<ImageSavePanel> self (this);
        juce::MessageManager::callAsync ([self] { delete self.getComponent(); });
    }
}

void ImageSavePanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Reports that come while the slide is still running are passed over; the panel goes at the
    // first one that finds it at rest.
    if (! ended || animator.isAnimating (this))
        return;

    // A further report can then not queue the deletion a second time.
    animator.removeChangeListener (this);

    // Deleted from the message loop: the animator is still reporting when this runs.
    juce::Component::SafePointer<ImageSavePanel> self (this);
    juce::MessageManager::callAsync ([self] { delete self.getComponent(); });
}

//==============================================================================
bool ImageSavePanel::keyPressed (const juce::KeyPress& key)
{
    // Escape takes back one step at a time: with a question up it only answers that with no, and
    // pressed again it cancels the panel. The name fields have handlers of their own, so this
    // serves keys pressed with the focus elsewhere.
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        if (question != nullptr)
            answerQuestion (false);
        else
            cancel();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        // Return never replaces a file: the question's default answer is Cancel.
        if (question != nullptr)
            answerQuestion (question->kind == InlineQuestion::Kind::newFolder);
        else
            confirm();
        return true;
    }

    // Other keys are left for the parent components to handle.
    return false;
}

void ImageSavePanel::buttonClicked (juce::Button* button)
{
    // The question's buttons report to this same listener. While a question is up, a click from
    // any other button is dropped, so Save or Cancel cannot act behind it.
    if (question != nullptr)
    {
        if (button == question->actionButton.get())
            answerQuestion (true);
        else if (button == question->cancelButton.get())
            answerQuestion (false);
        return;
    }

    if (button == saveButton)
        confirm();
    else if (button == cancelButton)
        cancel();
    else if (button == newFolderButton)
        askForNewFolder();
}

void ImageSavePanel::selectionChanged()
{
    // Typing in the name field also arrives here, which keeps Save enabled or disabled as the text
    // changes.
    updateSaveButton();
}

// Empty because the listener interface requires it; a single click needs no more than what
// selectionChanged does.
void ImageSavePanel::fileClicked (const juce::File&, const juce::MouseEvent&)
{
}

void ImageSavePanel::fileDoubleClicked (const juce::File&)
{
    // A double click on a file, or Return in the name field: the browser has put the name in the field.
    confirm();
}

void ImageSavePanel::browserRootChanged (const juce::File&)
{
    // Sets the button again from whatever the name field holds after the change of folder.
    updateSaveButton();
}
