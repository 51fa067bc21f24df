#pragma once

#include "framework/platform/CupsPrinter.h"
#include "toolkit/dialogs/SxDialogPanelComponent.h"

#include <functional>

class GenericAppComponent;
class SxComboBox;
class SxLabel;
class SxRoundRectangleButton;

//==============================================================================
/**
    The print panel: a titled "Print" panel over the window with a printer pop-up (the default printer
    chosen), a paper pop-up (the chosen printer's papers, its default chosen), Cancel and Print. Without a
    printer it says "No printer is set up." and Print stays disabled. Message thread.

    The panel adds itself, centred, to the application component and is modal through showModalOverlay.
    Return prints and Escape cancels. Print hands the chosen printer (a copy the caller owns) and paper to
    onPrint, Cancel calls onCancel; either ends the modal state first, exactly one of them is called, once,
    and the panel then deletes itself after the current message. A printer that does not tell its papers
    is offered A4 and US Letter, so that printing it reports why it failed.
*/
class ImagePrintPanel : public SxDialogPanelComponent,
                        public juce::Button::Listener,
                        public juce::ComboBox::Listener
{
public:
    using PrintHandler = std::function<void (std::unique_ptr<PrinterDestination> printer, const PrintPaper& paper)>;

    ImagePrintPanel (GenericAppComponent& app, PrinterDirectory& directory, PrintHandler onPrint,
                     std::function<void()> onCancel);
    ~ImagePrintPanel() override;

    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    bool keyPressed (const juce::KeyPress&) override;

    /** The papers offered when a printer does not tell its own. */
    static std::vector<PrintPaper> getFallbackPapers();

    /** The printers and the chosen printer's papers, in pop-up order (item id = index + 1). */
    const std::vector<std::unique_ptr<PrinterDestination>>& getPrinters() const noexcept    { return printers; }
    const std::vector<PrintPaper>& getPapers() const noexcept                               { return papers; }

    SxComboBox* printerBox = nullptr;
    SxComboBox* paperBox = nullptr;
    SxLabel* messageLabel = nullptr;
    SxRoundRectangleButton* printButton = nullptr;
    SxRoundRectangleButton* cancelButton = nullptr;

    static constexpr int panelWidth = 420;
    static constexpr int panelHeight = 184;

private:
    void showPapersOf (int printerIndex);
    void finish (bool print);

    GenericAppComponent& app;
    PrintHandler onPrint;
    std::function<void()> onCancel;
    std::vector<std::unique_ptr<PrinterDestination>> printers;
    std::vector<PrintPaper> papers;
    bool finished = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImagePrintPanel)
};
