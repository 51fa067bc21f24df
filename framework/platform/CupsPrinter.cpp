/*
 * Lists CUPS printers, asks one for its papers and sends it a PDF. PrinterDirectory copies CUPS's
 * records into PrinterDestination objects, each owning its copy. getPapers and printPdf open a
 * PrinterConnection of their own for the length of the call, so no connection is shared or kept
 * between calls. Failures are reported with CUPS's last error text, which has to be read before
 * another CUPS request replaces it.
 */
#include "framework/platform/CupsPrinter.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <algorithm>

namespace
{
    // CUPS gives sizes in hundredths of a millimetre, 2540 to the inch: an A4 width of 21000
    // becomes 21000 * 72 / 2540 = 595.28 points.
    constexpr double pointsPerHundredthMm = 72.0 / 2540.0;

    // httpSetTimeout's callback: 0 gives up the request once an answer is late.
    int giveUpWaiting (http_t*, void*)     { return 0; }

    // The fallback keeps a failure from reaching the user with an empty message.
    juce::String lastCupsError()
    {
        const auto text = juce::String::fromUTF8 (cupsLastErrorString());
        return text.isNotEmpty() ? text : juce::String ("The printer did not answer");
    }

    // A connection to the printer and what it says it can do, closed and freed with the object.
    struct PrinterConnection
    {
        // Failure is not thrown: http or info stays null and isOpen answers false, so callers test
        // that before any request. The first time-out bounds connecting; the second is set on the
        // open connection and so covers the questions that follow, beginning with
        // cupsCopyDestInfo.
        PrinterConnection (cups_dest_t* dest, int connectTimeoutMs, double answerTimeoutSeconds)
        {
            // A printer known only by its address (cupsGetDestWithURI) has no queue on a scheduler: talk to
            // the device itself.
            const bool addressOnly = cupsGetOption ("printer-uri-supported", dest->num_options, dest->options) == nullptr
                                  && cupsGetOption ("device-uri", dest->num_options, dest->options) != nullptr;

            // cupsConnectDest fills in the printer's resource path here; the later requests take
            // dest instead and do not need it.
            char resource[1024] = {};
            http = cupsConnectDest (dest, addressOnly ? CUPS_DEST_FLAGS_DEVICE : CUPS_DEST_FLAGS_NONE, connectTimeoutMs, nullptr, resource,
                                    sizeof (resource), nullptr, nullptr);
            if (http == nullptr)
                return;

            httpSetTimeout (http, answerTimeoutSeconds, giveUpWaiting, nullptr);
            info = cupsCopyDestInfo (http, dest);
        }

        ~PrinterConnection()
        {
            // Each half is tested by itself, because a printer can accept the connection and still
            // fail to describe itself; the connection must be closed then too.
            if (info != nullptr)
                cupsFreeDestInfo (info);
            if (http != nullptr)
                httpClose (http);
        }

        bool isOpen() const noexcept    { return http != nullptr && info != nullptr; }

        http_t* http = nullptr;
        cups_dinfo_t* info = nullptr;

        JUCE_DECLARE_NON_COPYABLE (PrinterConnection)
    };

    // The paper under its size's standard name: a printer's own entries may carry a tray in their name
    // ("..._by-pass-tray"), which it then refuses as the job's "media". Shown as the usual name ("A4"),
    // with CUPS's text of the size when that is all CUPS has to say ("A4 (210 x 297 mm)").
    PrintPaper makePaper (http_t* http, cups_dest_t* dest, cups_dinfo_t* info, cups_size_t& size)
    {
        PrintPaper paper;
        // Looked up by size alone, so two entries that differ in their tray get the same
        // mediaName, which getPapers relies on to drop repeats. A size without a standard name
        // keeps the printer's own.
        const auto* standard = pwgMediaForSize (size.width, size.length);
        paper.mediaName = juce::String::fromUTF8 (standard != nullptr && standard->pwg != nullptr ? standard->pwg : size.media);

        const char* localized = cupsLocalizeDestMedia (http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
        // Cuts a remark in brackets: "A4 (Borderless)" becomes "A4".
        const auto shown = juce::String::fromUTF8 (localized != nullptr ? localized : "").upToFirstOccurrenceOf (" (", false, false);
        const auto usual = juce::String::fromUTF8 (standard != nullptr && standard->ppd != nullptr ? standard->ppd : "");

        // Three cases: with no text from CUPS the usual name or, failing that, the media name is
        // shown; text starting with a digit is taken as a bare size, so "210 x 297 mm" with the
        // usual name "A4" gives "A4 (210 x 297 mm)"; other text is shown as it is.
        if (shown.isEmpty())
            paper.displayName = usual.isNotEmpty() ? usual : paper.mediaName;
        else if (usual.isNotEmpty() && juce::CharacterFunctions::isDigit (shown[0]))
            paper.displayName = usual + " (" + shown + ")";
        else
            paper.displayName = shown;

        // The sides are sorted, so a sheet listed as 29700 x 21000 is still stored as about 595 x
        // 842 points. Orientation is a separate argument of printPdf.
        const double w = size.width * pointsPerHundredthMm;
        const double h = size.length * pointsPerHundredthMm;
        paper.widthPoints = juce::jmin (w, h);
        paper.heightPoints = juce::jmax (w, h);
        return paper;
    }

    bool failed (ipp_status_t status) noexcept
    {
        // The 0x0001-0x0007 answers are successes with a remark (an attribute ignored, for instance).
        return status > IPP_STATUS_OK_EVENTS_COMPLETE;
    }
}

//==============================================================================
PrinterDestination::PrinterDestination (cups_dest_s* ownedCopy) noexcept
    : dest (ownedCopy)
{
}

PrinterDestination::~PrinterDestination()
{
    // The record was allocated by CUPS as an array of one, so CUPS frees it, together with its
    // strings and options.
    if (dest != nullptr)
        cupsFreeDests (1, dest);
}

std::unique_ptr<PrinterDestination> PrinterDestination::fromCupsDest (const cups_dest_s& source)
{
    cups_dest_t* copy = nullptr;
    // Given a count of 0 and a null array, cupsCopyDest allocates a new array and returns its new
    // count, so 1 means success. The cast is needed because the C function takes a non-const
    // pointer to the record it copies.
    if (cupsCopyDest (const_cast<cups_dest_t*> (&source), 0, &copy) != 1 || copy == nullptr)
        return nullptr;

    return std::unique_ptr<PrinterDestination> (new PrinterDestination (copy));
}

std::unique_ptr<PrinterDestination> PrinterDestination::fromUri (const juce::String& uri, const juce::String& name)
{
    cups_dest_t* found = cupsGetDestWithURI (name.isNotEmpty() ? name.toRawUTF8() : nullptr, uri.toRawUTF8());
    if (found == nullptr)
        return nullptr;

    // The record returned by cupsGetDestWithURI belongs to the caller; the new object takes it
    // over without a copy.
    return std::unique_ptr<PrinterDestination> (new PrinterDestination (found));
}

std::unique_ptr<PrinterDestination> PrinterDestination::clone() const
{
    // The time-outs are members of this class and not part of CUPS's record, so fromCupsDest
    // leaves them at their defaults and they are carried over by hand. A failed copy is passed on
    // as null.
    auto copy = fromCupsDest (*dest);
    if (copy != nullptr)
    {
        copy->connectTimeoutMs = connectTimeoutMs;
        copy->answerTimeoutSeconds = answerTimeoutSeconds;
    }
    return copy;
}

juce::String PrinterDestination::getName() const
{
    juce::String name (juce::CharPointer_UTF8 (dest->name));

    // A queue "office" with the instance "draft" is named "office/draft"; a null or empty instance
    // adds nothing.
    if (dest->instance != nullptr && dest->instance[0] != 0)
        name << "/" << juce::String (juce::CharPointer_UTF8 (dest->instance));

    return name;
}

bool PrinterDestination::isDefault() const noexcept
{
    return dest->is_default != 0;
}

std::vector<PrintPaper> PrinterDestination::getPapers (int& defaultIndex, juce::String& error) const
{
    // Both results are reset first, so a caller's old values do not survive an early return.
    defaultIndex = -1;
    error.clear();

    PrinterConnection connection (dest, connectTimeoutMs, answerTimeoutSeconds);
    if (! connection.isOpen())
    {
        error = lastCupsError();
        return {};
    }

    std::vector<PrintPaper> papers;
    const int count = cupsGetDestMediaCount (connection.http, dest, connection.info, CUPS_MEDIA_FLAGS_DEFAULT);

    for (int i = 0; i < count; ++i)
    {
        // An index CUPS cannot describe is skipped, so the list may be shorter than count and its
        // positions need not match CUPS's indexes.
        cups_size_t size {};
        if (! cupsGetDestMediaByIndex (connection.http, dest, connection.info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            continue;

        auto paper = makePaper (connection.http, dest, connection.info, size);
        // The first entry of a media name wins; later ones, such as the same size from another
        // tray, are dropped, as are papers without a positive width and height.
        const bool known = std::any_of (papers.begin(), papers.end(),
                                        [&] (const PrintPaper& p) { return p.mediaName == paper.mediaName; });
        if (! known && paper.isValid())
            papers.push_back (std::move (paper));
    }

    cups_size_t defaultSize {};
    if (cupsGetDestMediaDefault (connection.http, dest, connection.info, CUPS_MEDIA_FLAGS_DEFAULT, &defaultSize))
    {
        // The default goes through makePaper as well, so that its name is comparable: a default
        // reported with a tray in its name still finds the plain entry of its size.
        auto paper = makePaper (connection.http, dest, connection.info, defaultSize);

        for (size_t i = 0; i < papers.size(); ++i)
            if (papers[i].mediaName == paper.mediaName)
                defaultIndex = (int) i;

        if (defaultIndex < 0)
        {
            if (paper.isValid())
            {
                // A default that the list does not hold is added at the end: with four papers it
                // becomes index 4. The index is taken before push_back raises the size.
                defaultIndex = (int) papers.size();
                papers.push_back (std::move (paper));
            }
        }
    }

    // Reached with an open connection too: a printer that names no usable paper is reported as an
    // error.
    if (papers.empty())
        error = lastCupsError();

    return papers;
}

juce::Result PrinterDestination::printPdf (const juce::MemoryBlock& pdf, const juce::String& jobTitle,
                                           const PrintPaper& paper, bool landscape) const
{
    PrinterConnection connection (dest, connectTimeoutMs, answerTimeoutSeconds);
    if (! connection.isOpen())
        return juce::Result::fail (lastCupsError());

    // cupsAddOption may reallocate the array and returns the new count, so both variables are
    // carried through each call and handed to cupsFreeOptions at the end.
    int numOptions = 0;
    cups_option_t* options = nullptr;
    numOptions = cupsAddOption ("print-scaling", "none", numOptions, &options);
    numOptions = cupsAddOption (CUPS_ORIENTATION, landscape ? CUPS_ORIENTATION_LANDSCAPE : CUPS_ORIENTATION_PORTRAIT,
                                numOptions, &options);
    // Without a media name the option is left out and the choice of paper stays with the printer.
    if (paper.mediaName.isNotEmpty())
        numOptions = cupsAddOption (CUPS_MEDIA, paper.mediaName.toRawUTF8(), numOptions, &options);

    auto result = juce::Result::ok();
    int jobId = 0;

    // The job is created first, then its document is started, written and finished. The || chain
    // stops at the first step that fails, so nothing is written to a document that did not start.
    // The 1 passed to cupsStartDestDocument marks this document as the job's last.
    const auto created = cupsCreateDestJob (connection.http, dest, connection.info, &jobId, jobTitle.toRawUTF8(),
                                            numOptions, options);
    if (failed (created) || jobId <= 0)
    {
        result = juce::Result::fail (lastCupsError());
    }
    else if (cupsStartDestDocument (connection.http, dest, connection.info, jobId, jobTitle.toRawUTF8(),
                                    CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE
             || cupsWriteRequestData (connection.http, static_cast<const char*> (pdf.getData()), pdf.getSize())
                    != HTTP_STATUS_CONTINUE
             || failed (cupsFinishDestDocument (connection.http, dest, connection.info)))
    {
        // Taken before the cancel below, whose own outcome would replace the error text.
        result = juce::Result::fail (lastCupsError());

        // A job left without its document would wait on the printer for ever.
        cupsCancelDestJob (connection.http, dest, jobId);
    }

    // Reached by success and failure alike once options exist; the early return above comes before
    // any are added.
    cupsFreeOptions (numOptions, options);
    return result;
}

//==============================================================================
std::vector<std::unique_ptr<PrinterDestination>> PrinterDirectory::getPrinters()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2 (CUPS_HTTP_DEFAULT, &dests);

    std::vector<std::unique_ptr<PrinterDestination>> printers;
    // Copies each record, so the whole array can be freed below while the printers live on. One
    // that cannot be copied is left out.
    for (int i = 0; i < count; ++i)
        if (auto printer = PrinterDestination::fromCupsDest (dests[i]))
            printers.push_back (std::move (printer));

    cupsFreeDests (count, dests);
    return printers;
}

PrinterDirectory& PrinterDirectory::getSystemDirectory()
{
    // Made at the first call; C++ guarantees that simultaneous first calls create one object.
    static PrinterDirectory system;
    return system;
}
