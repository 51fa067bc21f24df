// Printing against a real IPP printer: ippeveprinter on the loopback interface, with its own spool folder
// whose job files it keeps, so each test reads back the PDF the program sent.

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/PictureReader.h"
#include "framework/platform/CupsPrinter.h"
#include "framework/platform/ImagePrintPanel.h"
#include "tests/framework/platform/PrintedPdf.h"
#include "tests/support/gui/ChildrenOfType.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "tests/support/toolkit-gui/SubtreeWatch.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/dialogs/SxAlertComponent.h"
#include "toolkit/dialogs/SxAlertPaintComponent.h"

#include <cups/cups.h>

namespace
{
    const char* const setupHint = " (scripts/setup-deps.sh installs it)";

    // Binding to port 0 lets the system pick a free port. The socket closes on return, so the
    // number is free again but not reserved, and another process may take it before the caller
    // binds. 0 means that no listener could be made.
    int findFreePort()
    {
        juce::StreamingSocket socket;
        if (! socket.createListener (0, "127.0.0.1"))
            return 0;
        return socket.getBoundPort();
    }

    // Probes with a bare TCP connection that is given 200 ms and closed on return. It shows that
    // something listens on the port, not that it is this test's printer, so start() also checks
    // that its own process is still alive.
    bool acceptsConnections (int port)
    {
        juce::StreamingSocket socket;
        return socket.connect ("127.0.0.1", port, 200);
    }

    //==============================================================================
    // ippeveprinter and the private D-Bus daemon its service discovery insists on (it is told not to
    // announce anything). Both are this test's own children and are killed by it.
    class LoopbackPrinter
    {
    public:
        // Returns an empty string once the printer answers, otherwise the reason as text, which
        // SetUp() prints in each test. The bus has to be up before the printer, because the
        // printer is started with the bus's address in its environment.
        juce::String start()
        {
            for (auto* tool : { "/usr/sbin/ippeveprinter", "/usr/bin/dbus-daemon" })
                if (! juce::File (tool).existsAsFile())
                    return juce::String (tool) + " is missing" + setupHint;

            folder = juce::File::createTempFile ("glintwood-printer");
            spool = folder.getChildFile ("spool");
            if (! spool.createDirectory())
                return "no spool folder";

            // The bus socket lies in the temporary folder, so concurrent runs don't share a bus
            // and stop() removes it with the folder. The same address goes to the daemon here and
            // to the printer below.
            const auto busAddress = "unix:path=" + folder.getChildFile ("bus").getFullPathName();
            if (! bus.start (juce::StringArray { "/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                                                 "--address=" + busAddress }, 0))
                return "dbus-daemon did not start";

            // A started process is not yet a listening one. The socket file is the sign that the
            // daemon can be reached, and it gets 10 seconds to appear.
            if (! waitFor ([this] { return folder.getChildFile ("bus").exists(); }, 10000))
                return "dbus-daemon made no socket";

            // ctest runs test cases side by side: a port taken between the look-up and the printer's bind
            // makes that printer exit, and the next port is tried.
            for (int attempt = 0; attempt < 5; ++attempt)
            {
                port = findFreePort();
                if (port == 0)
                    return "no free port";

                // The env command sets the bus address for the printer alone and leaves this
                // process's environment as it is. The printer keeps its spool files (-k), which
                // getJobFiles() depends on, and /bin/true ends each job at once with success.
                // Stream flags of 0 leave the output unpiped, so the printer can't block on a pipe
                // nobody reads.
                if (! printer.start (juce::StringArray { "/usr/bin/env", "DBUS_SYSTEM_BUS_ADDRESS=" + busAddress,
                                                         "/usr/sbin/ippeveprinter", "-p", juce::String (port),
                                                         "-d", spool.getFullPathName(), "-k", "-r", "off",
                                                         "-c", "/bin/true",
                                                         "-n", "localhost", "-f", "application/pdf",
                                                         "Glintwood Loopback" }, 0))
                    return "ippeveprinter did not start";

                // The wait also ends when the printer has exited, so a port that was taken costs a
                // moment and not the full 15 seconds.
                const bool answers = waitFor ([this] { return acceptsConnections (port) || ! printer.isRunning(); }, 15000);
                // If another process owns the port, the first probe may have reached that one
                // while this printer is still on its way to failing. The pause gives it time to
                // exit, and the check below then asks for both a living process and an open port.
                juce::Thread::sleep (200);

                if (answers && printer.isRunning() && acceptsConnections (port))
                    return {};

                // The same ChildProcess object starts the next attempt, so the old process is
                // ended and waited for first.
                printer.kill();
                printer.waitForProcessToFinish (5000);
            }

            return "ippeveprinter does not answer";
        }

        // Copes with a start() that gave up half way by killing just what still runs. The folder
        // goes last, after both processes were given time to end, because the printer writes its
        // job files there and the bus has its socket there.
        void stop()
        {
            if (printer.isRunning())
                printer.kill();
            if (bus.isRunning())
                bus.kill();

            printer.waitForProcessToFinish (5000);
            bus.waitForProcessToFinish (5000);
            folder.deleteRecursively();
        }

        juce::String getUri() const     { return "ipp://localhost:" + juce::String (port) + "/ipp/print"; }

        // The printer takes one job at a time: the next test case waits until it is idle again.
        bool waitUntilIdle (int timeoutMs) const
        {
            // A printer that can't be reached gives -1, which is not the idle state, so a failed
            // query counts as busy and is tried again until the time is up.
            return waitFor ([this] { return getPrinterAttribute ("printer-state") == IPP_PSTATE_IDLE; }, timeoutMs);
        }

        // An enum or integer attribute of the printer, or of one of its jobs (jobId > 0); -1 when missing.
        int getPrinterAttribute (const char* name, int jobId = 0) const
        {
            // Each query opens and closes its own connection, with 2000 ms to connect, so no state
            // is carried from one call to the next.
            http_t* http = httpConnect2 ("127.0.0.1", port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 2000, nullptr);
            if (http == nullptr)
                return -1;

            ipp_t* request = ippNewRequest (jobId > 0 ? IPP_OP_GET_JOB_ATTRIBUTES : IPP_OP_GET_PRINTER_ATTRIBUTES);
            ippAddString (request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, getUri().toRawUTF8());
            if (jobId > 0)
                ippAddInteger (request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
            ippAddString (request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);

            // cupsDoRequest() frees the request, whether or not it succeeds, so just the response
            // and the connection are left to free below.
            ipp_t* response = cupsDoRequest (http, request, "/ipp/print");
            // IPP_TAG_ZERO matches a value of any type. That lets one method read both enums and
            // integers, since ippGetInteger() serves the two alike.
            ipp_attribute_t* attribute = response != nullptr ? ippFindAttribute (response, name, IPP_TAG_ZERO) : nullptr;
            const int value = attribute != nullptr ? ippGetInteger (attribute, 0) : -1;

            ippDelete (response);
            httpClose (http);
            return value;
        }

        juce::Array<juce::File> getJobFiles() const
        {
            return spool.findChildFiles (juce::File::findFiles, false, "*.pdf");
        }

        void clearJobFiles() const
        {
            for (auto& f : getJobFiles())
                f.deleteFile();
        }

        // Tests the condition before the clock, so one that already holds succeeds even with a
        // time limit of 0. The calling thread sleeps between tries and no messages are dispatched,
        // so this suits waiting for other processes; whatever needs the message loop has to use
        // pumpUntil() instead.
        static bool waitFor (const std::function<bool()>& condition, int timeoutMs)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
            while (! condition())
            {
                if (juce::Time::getMillisecondCounter() > end)
                    return false;
                juce::Thread::sleep (50);
            }
            return true;
        }

    private:
        juce::File folder, spool;
        juce::ChildProcess bus, printer;
        int port = 0;
    };

    //==============================================================================
    // The printers the panel is offered: IPP addresses, each with a name and whether it is the default.
    struct OfferedPrinters : public PrinterDirectory
    {
        struct Entry { juce::String uri, name; bool isDefault; };

        // Builds new destinations from the entries on each call and gives each the time limits as
        // they stand then, so a test must set entries and answerTimeoutSeconds before it opens the
        // panel. An address CUPS can't use is left out, which moves the later printers up by one
        // place.
        std::vector<std::unique_ptr<PrinterDestination>> getPrinters() override
        {
            std::vector<std::unique_ptr<PrinterDestination>> printers;

            for (const auto& e : entries)
            {
                cups_dest_t* dest = cupsGetDestWithURI (e.name.toRawUTF8(), e.uri.toRawUTF8());
                if (dest == nullptr)
                    continue;

                // The flag has to be set before fromCupsDest() reads the destination, because the
                // CUPS structure is freed right after it.
                dest->is_default = e.isDefault ? 1 : 0;
                auto printer = PrinterDestination::fromCupsDest (*dest);
                cupsFreeDests (1, dest);

                printer->connectTimeoutMs = 3000;
                printer->answerTimeoutSeconds = answerTimeoutSeconds;
                printers.push_back (std::move (printer));
            }

            return printers;
        }

        // The order here is the order in the panel's printer box, whose ids count from 1: the
        // second entry is chosen with id 2.
        std::vector<Entry> entries;
        double answerTimeoutSeconds = 10.0;
    };

    //==============================================================================
    // The application component whose full-size render hands out the test's picture (one reference to
    // the caller, as the render does), so the test sees when the print road lets go of it.
    struct PrintingComponent : public GenericAppComponent
    {
        SxSmartRef<SxImageRgbaBytes> renderFullSize() override
        {
            // Counts calls even when there is no picture to hand out. Without offerCard() the
            // picture is null, which is how NoRenderMeansNoPanel plays a render that gives
            // nothing.
            ++renders;
            return SxSmartRef<SxImageRgbaBytes>::share (picture);
        }

        // Borrowed from the fixture, whose own reference keeps it alive. A count of 1 therefore
        // means that the fixture alone holds the picture, and 2 that the panel or a job holds it
        // as well.
        SxImageRgbaBytes* picture = nullptr;
        int renders = 0;
    };

    using PrintingApplication = ApplicationWithComponent<PrintingComponent>;

    // Half the picture is transparent (with red under it), half opaque blue.
    SxImageRgbaBytes* makeCard (int width, int height)
    {
        // The caller takes over the new picture's first reference and has to give it back with
        // release().
        auto* card = new SxImageRgbaBytes (width, height);
        // With a width of 300, columns 0 to 149 are transparent and 150 to 299 blue. The red under
        // the transparent half makes a dropped alpha channel visible: such a pixel would print as
        // 255, 0, 0 and not as white.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                card->setPixel (x < width / 2 ? makeSxPixel (0, 255, 0, 0) : makeSxPixel (255, 0, 0, 255), x, y);
        return card;
    }
}

//==============================================================================
class PrintingTest : public GuiAppFixture
{
protected:
    // One printer serves the whole suite. A failed start is kept as text and not reported here, so
    // that each test fails in SetUp() with the reason in its own output.
    static void SetUpTestSuite()
    {
        loopback = new LoopbackPrinter();
        startProblem = new juce::String (loopback->start());
    }

    static void TearDownTestSuite()
    {
        loopback->stop();
        delete loopback;
        delete startProblem;
        loopback = nullptr;
        startProblem = nullptr;
    }

    GenericApplication* createApplication() override       { return new PrintingApplication(); }

    void SetUp() override
    {
        GuiAppFixture::SetUp();
        // The base SetUp() has to come first, since component() needs the running application. A
        // failure here skips the test body but not TearDown(), which is why TearDown() accepts a
        // null card.
        ASSERT_TRUE (startProblem->isEmpty()) << *startProblem;
        loopback->clearJobFiles();
        component().printerDirectory = &offered;
    }

    void TearDown() override
    {
        // A job still on its way must not outlive the picture's checks of the next test.
        pumpUntil ([this] { return card == nullptr || card->getReferenceCount() == 1; }, 20000);
        // The directory is a member of this fixture and the picture is borrowed from it, so both
        // pointers are cleared before the application is torn down. The fixture's own reference is
        // released last, when the application can no longer use the picture.
        component().printerDirectory = nullptr;
        component().picture = nullptr;
        GuiAppFixture::TearDown();

        if (card != nullptr)
            card->release();
    }

    // The cast relies on createApplication() above. With an application of another kind it would
    // throw std::bad_cast.
    PrintingComponent& component()      { return dynamic_cast<PrintingComponent&> (appComponent()); }

    // May be called again within a test. The fixture drops its reference to the earlier card,
    // while a job still holding that card keeps it alive through its own reference.
    void offerCard (int width, int height)
    {
        if (card != nullptr)
            card->release();

        card = makeCard (width, height);
        component().picture = card;
    }

    void offerLoopback (bool isDefault = true)
    {
        offered.entries.push_back ({ loopback->getUri(), "Glintwood Loopback", isDefault });
    }

    ImagePrintPanel* findPanel()
    {
        // Looks at direct children and skips hidden ones, so a panel that has been closed but not
        // yet deleted already counts as gone.
        for (auto* child : appComponent().getChildren())
            if (auto* panel = dynamic_cast<ImagePrintPanel*> (child))
                if (panel->isVisible())
                    return panel;

        return nullptr;
    }

    SxAlertComponent* findAlert()
    {
        return findChildrenOfType<SxAlertComponent> (appComponent()).getFirst();
    }

    // Waits for the one job file of this test and reads it.
    PrintedPdf readPrintedJob()
    {
        // Waits for exactly one file, so the spool folder must be empty before the job is sent.
        // With none, or with two from an unfinished clean-up, it gives up after 20 seconds and
        // returns a default PrintedPdf.
        if (! pumpUntil ([] { return loopback->getJobFiles().size() == 1; }, 20000))
            return {};

        // The file is complete once the job has been handed over, which releases the picture.
        pumpUntil ([this] { return card->getReferenceCount() == 1; }, 20000);

        juce::MemoryBlock data;
        loopback->getJobFiles()[0].loadFileAsData (data);
        return PrintedPdf::parse (data);
    }

    static LoopbackPrinter* loopback;
    static juce::String* startProblem;

    OfferedPrinters offered;
    // The fixture's own reference, replaced by offerCard() and released at the end of TearDown().
    // It is null in tests that offer no picture.
    SxImageRgbaBytes* card = nullptr;
};

LoopbackPrinter* PrintingTest::loopback = nullptr;
juce::String* PrintingTest::startProblem = nullptr;

// Letter (612 x 792 points) is the loopback printer's default paper.
TEST_F (PrintingTest, PictureFillsTheDefaultPaperTurnedByItsShape)
{
    struct Case { const char* what; int w, h; double pageW, pageH, x, y, width, height; };
    // The expected box is the largest one that fits, centred. Wide: min (792 / 300, 612 / 200) =
    // 2.64 gives 792 x 528, and (612 - 528) / 2 leaves 42 points below. Tall is the same with the
    // axes swapped. Square: 612 / 200 = 3.06 gives 612 x 612, with (792 - 612) / 2 = 90 points
    // below.
    const Case cases[] = {
        { "wide: landscape",  300, 200, 792, 612, 0,  42, 792, 528 },
        { "tall: portrait",   200, 300, 612, 792, 42, 0,  528, 792 },
        { "square: portrait", 200, 200, 612, 792, 0,  90, 612, 612 },
    };

    offerLoopback();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (loopback->waitUntilIdle (20000));
        // SetUp() cleared the folder once for the whole test, but readPrintedJob() needs it empty
        // for each case.
        loopback->clearJobFiles();
        offerCard (c.w, c.h);

        component().printImage();
        auto* panel = findPanel();
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->printerBox->getText(), "Glintwood Loopback");
        // Combo box ids start at 1 and 0 means no choice. The assertion has to stop the test here,
        // because id 0 would turn the index below into a huge unsigned number.
        ASSERT_GT (panel->paperBox->getSelectedId(), 0);
        EXPECT_EQ (panel->getPapers()[(size_t) panel->paperBox->getSelectedId() - 1].mediaName, "na_letter_8.5x11in");
        EXPECT_EQ (component().fullSizeImage, nullptr) << "the print road holds the picture, not the field";
        EXPECT_TRUE (panel->isCurrentlyModal());

        // Calls the handler directly, without a mouse event. The panel is gone from view when the
        // call returns while the job goes on, so the panel pointer is not used after this.
        panel->buttonClicked (panel->printButton);
        EXPECT_EQ (findPanel(), nullptr);

        const auto pdf = readPrintedJob();
        ASSERT_TRUE (pdf.valid) << pdf.problem << (findAlert() != nullptr ? " alert: " + findAlert()->messageComponent->text : juce::String())
                                << " job files: " << loopback->getJobFiles().size();
        EXPECT_EQ (pdf.pageCount, 1);
        EXPECT_NEAR (pdf.mediaWidth, c.pageW, 0.01);
        EXPECT_NEAR (pdf.mediaHeight, c.pageH, 0.01);
        EXPECT_NEAR (pdf.drawnX, c.x, 0.01);
        EXPECT_NEAR (pdf.drawnY, c.y, 0.01);
        EXPECT_NEAR (pdf.drawnWidth, c.width, 0.01);
        EXPECT_NEAR (pdf.drawnHeight, c.height, 0.01);
        EXPECT_EQ (pdf.imageWidth, c.w);
        EXPECT_EQ (pdf.imageHeight, c.h);
        EXPECT_TRUE (pdf.dctEncoded);

        // The job asks for the page's orientation too (4 landscape, 3 portrait).
        const int jobId = loopback->getJobFiles()[0].getFileName().upToFirstOccurrenceOf ("-", false, false).getIntValue();
        // The digits before the first hyphen of the file name are the job's id, so a name starting
        // with "7-" asks about job 7. An id of 0 would query the printer itself and not the job.
        EXPECT_EQ (loopback->getPrinterAttribute ("orientation-requested", jobId), c.pageW > c.pageH ? 4 : 3);

        // Transparent areas come out as the paper's white.
        const auto decoded = decodePictureData (static_cast<const std::uint8_t*> (pdf.jpeg.getData()), pdf.jpeg.getSize());
        ASSERT_TRUE (decoded.isDecoded());
        // Column 5 of the middle row lies well inside the transparent half, away from the blue
        // edge that JPEG smears. For 300 x 200 the offset is (100 * 300 + 5) * 4 = 120020. Byte 0
        // of the pixel is left out of the sum, as it is not a colour.
        const auto* clear = decoded.pixels.get() + ((c.h / 2) * c.w + 5) * 4;
        // JPEG is lossy, so the three colours need to exceed 720 together and not reach the full
        // 765. The red hidden under the transparent half would give about 255.
        EXPECT_GT (clear[1] + clear[2] + clear[3], 3 * 240);

        EXPECT_EQ (card->getReferenceCount(), 1) << "released once the job was handed over";
        EXPECT_EQ (findAlert(), nullptr);
    }

    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (PrintingTest, CancelPrintsNothingAndReleasesThePicture)
{
    offerLoopback();
    offerCard (40, 30);

    component().printImage();
    auto* panel = findPanel();
    ASSERT_NE (panel, nullptr);

    panel->buttonClicked (panel->cancelButton);

    EXPECT_EQ (findPanel(), nullptr);
    EXPECT_EQ (card->getReferenceCount(), 1);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);

    // That nothing arrives can't be waited for as a condition, so the loop runs for a full second
    // to give a wrongly sent job time to reach the spool folder or raise an alert.
    pumpFor (1000);
    EXPECT_TRUE (loopback->getJobFiles().isEmpty());
    EXPECT_EQ (findAlert(), nullptr);
}

TEST_F (PrintingTest, OpeningAndCancellingThePanelManyTimesLeavesNothing)
{
    offerLoopback();
    offerCard (40, 30);

    for (int round = 0; round < 100; ++round)
    {
        component().printImage();
        // The safe pointer turns null when the panel is deleted, which may happen after the click
        // has returned. The watch has to be made before the click, while the panel's children
        // still exist.
        juce::Component::SafePointer<ImagePrintPanel> panel (findPanel());
        ASSERT_NE (panel, nullptr);
        const SubtreeWatch watched (*panel);

        panel->buttonClicked (panel->cancelButton);
        ASSERT_TRUE (pumpUntil ([&panel] { return panel == nullptr; })) << "round " << round;
        ASSERT_TRUE (watched.survivors().isEmpty()) << "round " << round << " left: "
                                                    << watched.survivors().joinIntoString (", ");
    }

    // A reference lost in each round would leave 101 here.
    EXPECT_EQ (card->getReferenceCount(), 1);
}

TEST_F (PrintingTest, WithoutAPrinterThePanelSaysSoAndCannotPrint)
{
    offerCard (40, 30);

    component().printImage();
    auto* panel = findPanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (panel->messageLabel, nullptr);
    EXPECT_EQ (panel->messageLabel->getText(), "No printer is set up.");
    EXPECT_TRUE (panel->messageLabel->isVisible());
    EXPECT_EQ (panel->printerBox, nullptr);
    EXPECT_FALSE (panel->printButton->isEnabled());

    // Neither the button nor Return prints; Escape cancels.
    panel->buttonClicked (panel->printButton);
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (findPanel(), panel);
    // Two references, the fixture's and the panel's: the refused attempts neither printed nor let
    // go of the picture.
    EXPECT_EQ (card->getReferenceCount(), 2);

    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (findPanel(), nullptr);
    EXPECT_EQ (card->getReferenceCount(), 1);
}

TEST_F (PrintingTest, NoRenderMeansNoPanel)
{
    component().printImage();
    EXPECT_EQ (component().renders, 1);
    EXPECT_EQ (findPanel(), nullptr);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (PrintingTest, DefaultPrinterIsChosenAndThePapersFollowThePrinter)
{
    // The port was free a moment ago and its probe socket is closed again, so connections to it
    // are refused. This printer is listed first to show that the default flag decides the choice
    // and not the position.
    const auto gone = "ipp://127.0.0.1:" + juce::String (findFreePort()) + "/ipp/print";
    offered.entries.push_back ({ gone, "Gone Printer", false });
    offerLoopback (true);
    offerCard (40, 30);

    component().printImage();
    auto* panel = findPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->printerBox->getSelectedId(), 2);
    EXPECT_EQ (panel->printerBox->getText(), "Glintwood Loopback");

    juce::StringArray loopbackPapers;
    for (const auto& p : panel->getPapers())
        loopbackPapers.add (p.mediaName);
    EXPECT_TRUE (loopbackPapers.contains ("iso_a4_210x297mm"));
    EXPECT_TRUE (loopbackPapers.contains ("na_legal_8.5x14in"));

    // A printer that cannot be asked is offered the common papers.
    panel->printerBox->setSelectedId (1, juce::sendNotificationSync);
    // The synchronous notification ran the panel's change handler inside setSelectedId(), so the
    // new paper list can be checked without pumping messages.
    ASSERT_EQ (panel->getPapers().size(), ImagePrintPanel::getFallbackPapers().size());
    EXPECT_EQ (panel->paperBox->getNumItems(), (int) ImagePrintPanel::getFallbackPapers().size());
    EXPECT_EQ (panel->paperBox->getSelectedId(), 1);

    panel->buttonClicked (panel->cancelButton);
}

// Refused connections, and a printer that takes the connection but never answers (past the answer
// time-out): each ends in the alert naming the printer, and the picture is let go.
TEST_F (PrintingTest, PrinterThatDoesNotAnswerShowsPrintFailed)
{
    // Nobody calls accept() on this socket. The system still completes connections to it from the
    // backlog, so a client connects and then waits for an answer that doesn't come. It has to stay
    // open for the whole loop.
    juce::StreamingSocket silent;
    ASSERT_TRUE (silent.createListener (0, "127.0.0.1"));

    struct Case { const char* what; juce::String uri; };
    const Case cases[] = {
        { "nothing listens", "ipp://127.0.0.1:" + juce::String (findFreePort()) + "/ipp/print" },
        { "never answers",   "ipp://127.0.0.1:" + juce::String (silent.getBoundPort()) + "/ipp/print" },
    };

    // Shortens the default of 10 seconds so that the silent case ends soon, well within the 20
    // seconds allowed for the alert.
    offered.answerTimeoutSeconds = 1.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Replaces the list, so each case offers its one unreachable printer as the default.
        offered.entries = { { c.uri, "Gone Printer", true } };
        offerCard (40, 30);

        component().printImage();
        auto* panel = findPanel();
        ASSERT_NE (panel, nullptr);
        // A printer that can't be reached still leaves the button enabled, so the failure comes to
        // light through the job.
        ASSERT_TRUE (panel->printButton->isEnabled());
        panel->buttonClicked (panel->printButton);

        ASSERT_TRUE (pumpUntil ([this] { return findAlert() != nullptr; }, 20000));
        auto* alert = findAlert();
        EXPECT_EQ (alert->titleLabel->getText(), "Print Failed");
        EXPECT_TRUE (alert->messageComponent->text.startsWith ("\"Gone Printer\" could not print the picture: "))
            << alert->messageComponent->text;
        EXPECT_GT (alert->messageComponent->text.fromFirstOccurrenceOf (": ", false, false).length(), 3)
            << "CUPS's reason follows the printer's name";
        EXPECT_TRUE (pumpUntil ([this] { return card->getReferenceCount() == 1; }, 5000));

        // Closing the alert (once it has come to rest) leaves nothing behind for the next case.
        pumpFor (600);
        alert->buttonClicked (alert->doneButton);
        EXPECT_TRUE (pumpUntil ([this] { return findAlert() == nullptr; }, 5000));
    }

    EXPECT_TRUE (loopback->getJobFiles().isEmpty());
}
