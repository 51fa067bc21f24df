// The save menu's "Send To..." on the product's window, with desktop entries in temporary XDG folders: the
// section lists what was found, a choice saves the card as Card.png, Card(1).png ... in Pictures/Corvane and
// hands the file to the program, a folder that cannot be written is reported, and the ids of the entries
// this product does not list still do what they are for.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "core/platform/SxPNGImageFormat.h"
#include "framework/platform/ApplicationOpener.h"
#include "framework/platform/DesktopLauncher.h"
#include "framework/services/SxProShareController.h"
#include "framework/services/SxProShareSendToAppController.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/dialogs/SxAlertComponent.h"
#include "toolkit/dialogs/SxAlertPaintComponent.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <sys/utsname.h>

namespace
{
    /** The canvas looks' snow field, under the name a person's photo would have. */
    juce::File writeSendPhoto (const juce::File& folder, const juce::String& name)
    {
        const auto file = folder.getChildFile (name);
        file.deleteFile();
        canvaslooks::writeSnowfieldPhoto (folder).moveFileTo (file);
        return file;
    }

    // A file that cannot be opened gives a null image, so callers test isValid() before they look
    // at the size.
    juce::Image readPng (const juce::File& file)
    {
        juce::FileInputStream in (file);
        return in.openedOk() ? SxPNGImageFormat().decodeImage (in) : juce::Image();
    }
}

class GlintwoodSendToTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }

    void SetUp() override
    {
        GuiAppFixture::SetUp();

        systemData = dataFolder().getHome().getChildFile ("system-share");
        config = dataFolder().getHome().getChildFile ("config");
        config.createDirectory();
        // The two overrides sit in optionals so that they begin here, once the fixture's folders
        // exist, and end at a chosen point in TearDown.
        dataDirs.emplace ("XDG_DATA_DIRS", systemData.getFullPathName());
        configHome.emplace ("XDG_CONFIG_HOME", config.getFullPathName());

        record = dataFolder().getHome().getChildFile ("received.txt");
        recorder = dataFolder().getHome().getChildFile ("record.sh");
        // Every run adds one line holding its first argument, so three launches leave three lines.
        // The quotes around $1 keep a path with spaces or brackets, such as Card(1).png, in one
        // piece. The explicit "\n" matters: JUCE would otherwise write CR LF, and the carriage
        // return after /bin/sh would stop the script from starting.
        recorder.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record.getFullPathName() + "'\n", false, false, "\n");
        recorder.setExecutePermission (true);
    }

    void TearDown() override
    {
        // The openers a test installs capture its local variables by reference, and those are gone
        // by the time this runs. They are replaced before the window is torn down, so nothing can
        // call into them.
        setDesktopOpener ({});
        setApplicationOpener ({});
        // Must come before the base TearDown, as product() needs the window's component to be
        // alive.
        product().sendToAppController.reset();
        GuiAppFixture::TearDown();
        // Released only after the base TearDown, so the application shuts down with the temporary
        // folders still in force.
        dataDirs.reset();
        configHome.reset();
    }

    // The id is the file name without ".desktop", and the name is what the menu shows. In the Exec
    // line %f is the desktop entry code for a single file path, which reaches the script as $1.
    void writeEntry (const juce::File& folder, const juce::String& id, const juce::String& name)
    {
        folder.getChildFile ("applications").createDirectory();
        folder.getChildFile ("applications/" + id + ".desktop")
              .replaceWithText ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + recorder.getFullPathName() + " %f\n",
                                false, false, "\n");
    }

    /** A viewer that is the default for PNG pictures and two of the maker's programs. */
    void installThreePrograms()
    {
        writeEntry (systemData, "org.example.Viewer", "Picture Viewer");
        writeEntry (systemData, "com.corvane.Snowglobe", "Snowglobe");
        // Goes to the user's data folder while the others go to the system one, so the search has
        // to cover both. The menu test expects it as 101, ahead of Snowglobe at 102, although it
        // is written later.
        writeEntry (dataFolder().getDataHome(), "com.corvane.Aurora", "Aurora");
        // A fourth entry that must stay out of the menu: the expected list ends at 102.
        writeEntry (systemData, "com.corvane.GlintwoodMac", "Glintwood");
        // None of the entries declares a MIME type, so this line alone ties the viewer to PNG
        // pictures.
        config.getChildFile ("mimeapps.list").replaceWithText ("[Default Applications]\nimage/png=org.example.Viewer.desktop\n",
                                                              false, false, "\n");
    }

    // The desktop entries have to be on disk before this is called, because the search begins with
    // the controller. It finishes later, hence the polling.
    void startSearchAndWait()
    {
        product().createSendToAppController();
        ASSERT_NE (product().sendToAppController, nullptr);
        ASSERT_TRUE (pumpUntil ([this] { return product().sendToAppController->hasFinishedSearch(); }));
    }

    // Returns only when no modal component is left and the controls are enabled; a click sent
    // earlier would not reach the save button.
    void openPhotoOnDesktop (const juce::String& name = "Card.png")
    {
        showOnDesktop();
        ASSERT_TRUE (product().openImage (writeSendPhoto (dataFolder().getHome(), name).getFullPathName(), 0));
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
        ASSERT_TRUE (product().controlsEnabled);
    }

    // Turns the open menu into text, one string per row from top to bottom: a label of its own
    // becomes "heading Save", a button becomes its label and id, as in "Save (0)". With no menu
    // open the result is empty.
    juce::StringArray describeMenu() const
    {
        juce::StringArray rows;
        auto* list = product().shareController.get();

        if (list == nullptr || list->content == nullptr)
            return rows;

        juce::Array<juce::Component*> children;

        for (auto* child : list->content->getChildren())
            if (dynamic_cast<SxLabel*> (child) != nullptr || dynamic_cast<SxImageButton*> (child) != nullptr)
                children.add (child);

        // The order of child components need not be the order on screen, so the rows are sorted by
        // their top edge.
        std::stable_sort (children.begin(), children.end(), [] (auto* a, auto* b) { return a->getY() < b->getY(); });

        for (auto* row : children)
        {
            if (auto* heading = dynamic_cast<SxLabel*> (row))
                rows.add ("heading " + heading->getText());
            else
                for (auto* inside : row->getChildren())
                    if (auto* label = dynamic_cast<SxLabel*> (inside))
                        rows.add (label->getText() + " (" + row->getName() + ")");
        }

        return rows;
    }

    // An entry's component name is its id as text, so 101 is looked up as "101". Gives null when
    // the menu is closed or does not list the id.
    juce::Component* findEntry (int id) const
    {
        if (auto* list = product().shareController.get(); list != nullptr && list->content != nullptr)
            for (auto* child : list->content->getChildren())
                if (child->getName() == juce::String (id))
                    return child;

        return nullptr;
    }

    // The programs run as separate processes, so the file is polled until it holds at least that
    // many lines. When the wait runs out, whatever has arrived is returned, and the caller has to
    // check the size. A file not yet created reads as empty.
    juce::StringArray waitForReceived (int count) const
    {
        juce::StringArray lines;
        pumpUntil ([&]
        {
            lines = juce::StringArray::fromLines (record.loadFileAsString().trimEnd());
            lines.removeEmptyStrings();
            return lines.size() >= count;
        });
        return lines;
    }

    juce::File exportFolder() const     { return dataFolder().getHome().getChildFile ("Pictures/Corvane"); }

    juce::File systemData, config, record, recorder;
    std::optional<ScopedEnvironment> dataDirs, configHome;
};

TEST_F (GlintwoodSendToTest, TheMenuListsTheViewerThenTheMakersProgramsUnderSendTo)
{
    installThreePrograms();
    startSearchAndWait();
    openPhotoOnDesktop();

    clickAt (*product().savePhotoButton, { 25.0f, 15.0f });
    ASSERT_NE (product().shareCallOutBox, nullptr);

    // Found programs are numbered from 100 in list order, clear of the menu's fixed ids 0, 2 and
    // 8.
    EXPECT_EQ (describeMenu(), juce::StringArray ({ "heading Save", "Save (0)", "Save Preset (2)", "heading Social",
                                                    "Follow Us (8)", "heading Send To...", "Picture Viewer (100)",
                                                    "Aurora (101)", "Snowglobe (102)" }));

    auto* entry = findEntry (101);
    ASSERT_NE (entry, nullptr);
    moveTo (*entry, { 120.0f, 16.0f });
    pumpFor (50);

    // Sets the hover state directly, so the picture shows the highlighted entry wherever the real
    // pointer rests.
    if (auto* button = dynamic_cast<juce::Button*> (entry))
        button->setState (juce::Button::buttonOver);

    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_send_to_menu.png");
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST_F (GlintwoodSendToTest, EachChoiceWritesTheNextFreeNameAtFullSizeAndTheProgramGetsThePath)
{
    installThreePrograms();
    startSearchAndWait();
    openPhotoOnDesktop();
    // The folder must be absent at the start, or the later check that the export made it would
    // prove nothing.
    ASSERT_FALSE (exportFolder().exists());

    clickAt (*product().savePhotoButton, { 25.0f, 15.0f });
    auto* entry = findEntry (100);
    ASSERT_NE (entry, nullptr);
    clickAt (*entry, { 60.0f, 16.0f });

    const auto first = exportFolder().getChildFile ("Card.png");
    auto received = waitForReceived (1);
    ASSERT_EQ (received.size(), 1) << "the viewer's Exec line ran with the file";
    EXPECT_EQ (received[0], first.getFullPathName());
    EXPECT_TRUE (exportFolder().isDirectory()) << "made on the first export";

    // The first choice was a real click; these two call the handler directly, with the menu
    // already closed. Each has to find the earlier names taken and move on to the next number.
    product().shareMenuItemChosen (101);
    product().shareMenuItemChosen (102);
    // Three, not two, because the file still holds the line from the first choice.
    received = waitForReceived (3);
    received.sort (false);    // each program runs on its own; their lines may land in any order

    // Sorted by the same rule as the received lines. As "(" comes before "." the order becomes
    // Card(1).png, Card(2).png, Card.png.
    juce::StringArray expected { first.getFullPathName(),
                                 exportFolder().getChildFile ("Card(1).png").getFullPathName(),
                                 exportFolder().getChildFile ("Card(2).png").getFullPathName() };
    expected.sort (false);
    EXPECT_EQ (received, expected);

    for (const auto& path : received)
    {
        const auto written = readPng (juce::File (path));
        ASSERT_TRUE (written.isValid()) << path;
        EXPECT_EQ (written.getBounds(), juce::Rectangle<int> (0, 0, 600, 400)) << "the full-size render, not the preview";
    }

    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_TRUE (product().controlsEnabled);
}

TEST_F (GlintwoodSendToTest, AFolderThatCannotBeWrittenIsReportedAndNothingIsLaunched)
{
    installThreePrograms();
    startSearchAndWait();
    openPhotoOnDesktop();

    // Counts launches in place of starting programs, so one made despite the failed export would
    // show here.
    int launches = 0;
    setApplicationOpener ([&launches] (const juce::File&, const juce::File&) { ++launches; return true; });

    // The Pictures folder's "Corvane" taken by a file: the folder cannot be made (this holds for root too,
    // whom a read-only folder would not stop).
    exportFolder().getParentDirectory().createDirectory();
    ASSERT_TRUE (exportFolder().replaceWithText ("not a folder"));

    product().shareMenuItemChosen (100);

    juce::Component* alert = nullptr;
    // The alert is found by its component name among the product's children, and polled for
    // because it may appear after the call returns.
    ASSERT_TRUE (pumpUntil ([&]
    {
        for (auto* child : product().getChildren())
            if (child->getName() == "exportFailedAlert")
                alert = child;

        return alert != nullptr;
    }));

    auto* failed = dynamic_cast<SxAlertComponent*> (alert);
    ASSERT_NE (failed, nullptr);
    EXPECT_TRUE (failed->messageComponent->text.contains (exportFolder().getChildFile ("Card.png").getFullPathName()))
        << failed->messageComponent->text;

    EXPECT_EQ (launches, 0);
    EXPECT_EQ (record.loadFileAsString(), "");

    // Ids outside the list do nothing.
    product().shareMenuItemChosen (99);
    product().shareMenuItemChosen (103);
    // Gives a delayed launch time to show up before the count is checked again.
    pumpFor (100);
    EXPECT_EQ (launches, 0);
}

TEST_F (GlintwoodSendToTest, TheNewsletterPageAndTheSupportMailOpenThroughTheLauncher)
{
    juce::StringArray opened;
    setDesktopOpener ([&opened] (const juce::String& target) { opened.add (target); return true; });
    // No program is installed and no menu is opened here: both ids have to work when handed
    // straight to the handler.
    openPhotoOnDesktop();

    product().shareMenuItemChosen (9);
    product().shareMenuItemChosen (10);

    // Stops the test before the indexing below if a target is missing. Nothing is pumped in
    // between, so both must have been opened before the calls returned.
    ASSERT_EQ (opened.size(), 2);
    EXPECT_EQ (opened[0], GlintwoodAppComponent::newsletterUrl);

    struct utsname names {};
    ASSERT_EQ (uname (&names), 0);
    // Built from the running machine's own kernel release and model, so the test holds on any
    // computer. Each space becomes %20, and the double space before "Platform" becomes %20%20.
    const auto expectedSubject = ("Request For Service : Glintwood  Platform : Linux " + juce::String (names.release)
                                  + " " + getMachineModelName()).replace (" ", "%20");
    EXPECT_EQ (opened[1], "mailto:" + juce::String (GlintwoodAppComponent::supportMailAddress) + "?subject="
                              + expectedSubject + "&Body=%20");
    EXPECT_FALSE (opened[1].containsChar (' '));
}
