#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

struct cups_dest_s;

// Printing through CUPS: the printers the system knows, the papers a printer takes and sending it one PDF
// document. The operations that talk to a printer block until it answers or a time-out ends the wait: run
// them on a worker, or accept a short wait on the message thread for a printer's papers.

/** A paper a printer takes: its media name, the name shown to the user and its size in points (1/72 inch),
    width never above height.
*/
struct PrintPaper
{
    juce::String mediaName;     // the IPP media name ("na_letter_8.5x11in")
    juce::String displayName;   // the name CUPS gives it for the user ("US Letter")
    double widthPoints = 0.0;
    double heightPoints = 0.0;

    bool isValid() const noexcept       { return widthPoints > 0.0 && heightPoints > 0.0; }
};

//==============================================================================
/** One printer: an owned copy of CUPS's record of it. Any thread, one at a time. */
class PrinterDestination
{
public:
    ~PrinterDestination();

    /** The printer at an IPP address, without asking the system's list (cupsGetDestWithURI); null when the
        address is not one CUPS can print to. name is the name shown; empty takes CUPS's.
    */
    static std::unique_ptr<PrinterDestination> fromUri (const juce::String& uri, const juce::String& name = {});

    /** A copy of CUPS's record (the caller keeps its own). */
    static std::unique_ptr<PrinterDestination> fromCupsDest (const cups_dest_s& dest);

    std::unique_ptr<PrinterDestination> clone() const;

    /** The name shown to the user: the instance after a "/" when there is one. */
    juce::String getName() const;
    bool isDefault() const noexcept;

    /** Asks the printer for its papers (each media name once) and sets defaultIndex to its default paper
        among them, or -1. Empty, with the reason in error, when the printer does not answer.
    */
    std::vector<PrintPaper> getPapers (int& defaultIndex, juce::String& error) const;

    /** Prints one PDF document as a job named jobTitle on paper ("print-scaling" none, "orientation-requested"
        landscape or portrait). Blocks until the document is handed over; a failure carries CUPS's text.
    */
    juce::Result printPdf (const juce::MemoryBlock& pdf, const juce::String& jobTitle, const PrintPaper& paper,
                           bool landscape) const;

    /** How long connecting, and then each answer, may take before the printer counts as not answering. */
    int connectTimeoutMs = 5000;
    double answerTimeoutSeconds = 30.0;

private:
    explicit PrinterDestination (cups_dest_s* ownedCopy) noexcept;

    cups_dest_s* dest = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PrinterDestination)
};

//==============================================================================
/** Where the print panel finds its printers. The system's list by default; tests offer their own. Message
    thread.
*/
class PrinterDirectory
{
public:
    virtual ~PrinterDirectory() = default;

    /** The printers, in the system's order; the default one says so through isDefault. */
    virtual std::vector<std::unique_ptr<PrinterDestination>> getPrinters();

    /** The directory of the system's printers (cupsGetDests2), alive for the whole run. */
    static PrinterDirectory& getSystemDirectory();
};
