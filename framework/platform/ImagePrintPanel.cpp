/*
 * Builds a modal panel for choosing a printer and a paper, and hands the choice to one of two
 * callbacks. The constructor reads the printers once, lays out the controls and shows the panel
 * over the application component. Changing the printer refills the paper list through
 * showPapersOf. Clicks and keys all end in finish, which drops the modal state, calls back and
 * queues the panel's deletion. Both pop-ups use index + 1 as item id, so their order must stay
 * that of the printers and papers vectors.
 */
#include "framework/platform/ImagePrintPanel.h"

#include "framework/app/GenericAppComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/controls/SxRoundRectangleButton.h"

namespace
{
    const juce::Colour captionColour (250, 250, 250);
    const juce::Colour quietCaptionColour (200, 200, 200);

    // The boxes take what the labels leave: boxX is 28 + 70 + 10 = 108 and boxWidth 420 - 108 - 30
    // = 282. The buttons end at 122 + 22 = 144, above the footer that starts at 184 - 27 = 157.
    constexpr int labelX = 28, labelWidth = 70;
    constexpr int boxX = labelX + labelWidth + 10, boxWidth = ImagePrintPanel::panelWidth - boxX - 30, boxHeight = 26;
    constexpr int printerRowY = 44, paperRowY = 80;
    constexpr int buttonWidth = 71, buttonHeight = 22, buttonsY = 122;  // clear of the 27 px footer

    // The label is returned unowned; the caller must add it to the panel, whose destructor deletes
    // it with the other children.
    SxLabel* makeRowLabel (const juce::String& name, const juce::String& text, int y)
    {
        auto* label = new SxLabel (name, text);
        label->setFont (juce::Font (13.0f));
        label->setColour (juce::Label::textColourId, captionColour);
        label->setJustificationType (juce::Justification::centredRight);
        label->setInterceptsMouseClicks (false, false);
        label->setBounds (labelX, y, labelWidth, boxHeight);
        return label;
    }

    PrintPaper makePaper (const char* media, const char* shown, double width, double height)
    {
        PrintPaper paper;
        paper.mediaName = media;
        paper.displayName = shown;
        paper.widthPoints = width;
        paper.heightPoints = height;
        return paper;
    }
}

// Sizes are in points, 72 to the inch: 210 mm / 25.4 * 72 = 595.2756, and 8.5 in * 72 = 612. The
// list must not be empty, because showPapersOf relies on it to have something to select.
std::vector<PrintPaper> ImagePrintPanel::getFallbackPapers()
{
    // A4 first: the paper of most of the world.
    return { makePaper ("iso_a4_210x297mm", "A4", 595.2756, 841.8898),
             makePaper ("na_letter_8.5x11in", "US Letter", 612.0, 792.0) };
}

ImagePrintPanel::ImagePrintPanel (GenericAppComponent& appToUse, PrinterDirectory& directory, PrintHandler onPrintToUse,
                                  std::function<void()> onCancelToUse)
    : app (appToUse), onPrint (std::move (onPrintToUse)), onCancel (std::move (onCancelToUse))
{
    setName ("printPanel");
    setSize (panelWidth, panelHeight);
    setTitle ("Print");
    createFrame();
    setWantsKeyboardFocus (true);

    printers = directory.getPrinters();

    // In this branch printerBox and paperBox stay null, so nothing may use them before checking
    // that a printer exists.
    if (printers.empty())
    {
        messageLabel = new SxLabel ("noPrinterLabel", "No printer is set up.");
        messageLabel->setFont (juce::Font (14.0f));
        messageLabel->setColour (juce::Label::textColourId, quietCaptionColour);
        messageLabel->setJustificationType (juce::Justification::centred);
        messageLabel->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (messageLabel);
        messageLabel->setBounds (20, printerRowY, panelWidth - 40, paperRowY + boxHeight - printerRowY);
    }
    else
    {
        addAndMakeVisible (makeRowLabel ("printerLabel", "Printer", printerRowY));
        addAndMakeVisible (makeRowLabel ("paperLabel", "Paper", paperRowY));

        printerBox = new SxComboBox ("printerPopUp", 300, false);
        paperBox = new SxComboBox ("paperPopUp", 300, false);

        // The first printer is chosen when none says it is the default; if several do, the last
        // one wins.
        int chosen = 0;
        for (size_t i = 0; i < printers.size(); ++i)
        {
            printerBox->addItem (printers[i]->getName(), (int) i + 1);
            if (printers[i]->isDefault())
                chosen = (int) i;
        }

        for (auto* box : { printerBox, paperBox })
        {
            addAndMakeVisible (box);
            box->addListener (this);
        }

        printerBox->setBounds (boxX, printerRowY, boxWidth, boxHeight);
        paperBox->setBounds (boxX, paperRowY, boxWidth, boxHeight);
        // No notification is sent, so comboBoxChanged does not run here and the papers have to be
        // filled by the direct call that follows.
        printerBox->setSelectedId (chosen + 1, juce::dontSendNotification);
        showPapersOf (chosen);
    }

    cancelButton = new SxRoundRectangleButton ("printCancelButton", "Cancel", {}, 3,
                                               makeSxPixel (255, 75, 75, 75), makeSxPixel (255, 75, 75, 75),
                                               makeSxPixel (255, 79, 195, 212), makeSxPixel (255, 59, 59, 59));
    printButton = new SxRoundRectangleButton ("printConfirmButton", "Print", {}, 3,
                                              makeSxPixel (255, 79, 195, 212), makeSxPixel (255, 79, 195, 212),
                                              makeSxPixel (255, 81, 196, 212), makeSxPixel (255, 61, 176, 192));

    for (auto* button : { cancelButton, printButton })
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    cancelButton->setBounds (panelWidth / 2 - buttonWidth - 5, buttonsY, buttonWidth, buttonHeight);
    printButton->setBounds (panelWidth / 2 + 5, buttonsY, buttonWidth, buttonHeight);

    // Without a printer there is nothing to print on; the faded button says so at a glance.
    printButton->setEnabled (! printers.empty());
    printButton->setAlpha (printers.empty() ? 0.35f : 1.0f);

    // The panel needs its parent before it is centred, and has to be on screen before it can take
    // the keyboard focus, so these calls keep this order.
    app.addAndMakeVisible (this);
    setCentrePosition (app.getLocalBounds().getCentre());
    toFront (false);
    app.showModalOverlay (this, true);
    grabKeyboardFocus();
}

ImagePrintPanel::~ImagePrintPanel()
{
    // The controls were made with new and are held only as children and plain pointers, so this is
    // where they are freed.
    deleteAllChildren();
}

void ImagePrintPanel::showPapersOf (int printerIndex)
{
    papers.clear();
    int defaultIndex = -1;

    if (printerIndex >= 0 && printerIndex < (int) printers.size())
    {
        juce::String error;
        papers = printers[(size_t) printerIndex]->getPapers (defaultIndex, error);
    }

    // Covers both an index out of range and a printer that returns no papers, so papers is never
    // empty after this call.
    if (papers.empty())
    {
        papers = getFallbackPapers();
        defaultIndex = 0;
    }

    paperBox->clear (juce::dontSendNotification);
    for (size_t i = 0; i < papers.size(); ++i)
        paperBox->addItem (papers[i].displayName, (int) i + 1);

    // A default of -1 (none reported) selects the first paper, id 1; a default of 2 selects id 3.
    paperBox->setSelectedId (juce::jmax (0, defaultIndex) + 1, juce::dontSendNotification);
}

void ImagePrintPanel::comboBoxChanged (juce::ComboBox* box)
{
    // The paper box reports here too, but its choice is only read in finish.
    if (box == printerBox && ! finished)
        showPapersOf (printerBox->getSelectedId() - 1);
}

void ImagePrintPanel::buttonClicked (juce::Button* button)
{
    if (button == cancelButton)
        finish (false);
    else if (button == printButton && button->isEnabled())
        finish (true);
}

bool ImagePrintPanel::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        finish (false);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        // Return is consumed even while Print is disabled. The check also keeps finish (true) from
        // running without a printer, where printerBox is null.
        if (printButton->isEnabled())
            finish (true);
        return true;
    }

    return false;
}

void ImagePrintPanel::finish (bool print)
{
    if (finished)
        return;

    // Set before any callback runs, so a second click or key press, or a callback that leads back
    // here, cannot answer twice.
    finished = true;
    app.hideModalOverlay (this);
    setVisible (false);

    if (print)
    {
        const int printerIndex = printerBox->getSelectedId() - 1;
        const int paperIndex = paperBox->getSelectedId() - 1;
        // A cleared selection has id 0 and so index -1, which the limit turns into 0. The printer
        // is cloned because the panel's own list is destroyed with the panel; the limits need both
        // lists to be non-empty.
        auto printer = printers[(size_t) juce::jlimit (0, (int) printers.size() - 1, printerIndex)]->clone();
        const auto paper = papers[(size_t) juce::jlimit (0, (int) papers.size() - 1, paperIndex)];

        if (onPrint != nullptr)
            onPrint (std::move (printer), paper);
    }
    else if (onCancel != nullptr)
    {
        onCancel();
    }

    // The click that got here is still being delivered to a child: delete after it.
    juce::Component::SafePointer<ImagePrintPanel> self (this);
    // If the panel is deleted by someone else before this message runs, the SafePointer is null
    // and nothing is deleted twice.
    juce::MessageManager::callAsync ([self]
    {
        if (auto* panel = self.getComponent())
            delete panel;
    });
}
