// The in-app notification on the product's window, against a web service on loopback: a feed and its picture
// shown in a bubble at the products button once the save count allows it, a click that opens the address and
// records the notification as seen, stored reminders, blacklists, and feeds that must show nothing.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/platform/DesktopLauncher.h"
#include "framework/services/SxAdvertisementClass.h"
#include "framework/services/SxQuilNotification.h"
#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    // A check fetches a feed from the loopback server, then its picture, and ends with a bubble or
    // with nothing. SetUp must put the server address and save count in the settings before a
    // photo is opened, because opening one starts the first check; later checks are started by
    // hand with startNotificationCheck. serveFeed sets what the server answers, waitForTheCheck
    // pumps the message loop until the check is over, and the tests then read the overlay, the
    // counted requests, the opened addresses and the files in the app folder.
    const char* const feedPath = "/notify/MacOS.quilNotification";
    const char* const picturePath = "/pictures/winter.png";

    juce::MemoryBlock makePng (int width, int height)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        {
            // The inner scope destroys the Graphics before the image is encoded, so the drawing is
            // finished by then.
            juce::Graphics g (image);
            g.setGradientFill (juce::ColourGradient (juce::Colour (20, 60, 120), 0.0f, 0.0f,
                                                     juce::Colour (200, 40, 60), (float) width, (float) height, false));
            g.fillAll();
            g.setColour (juce::Colours::white);
            g.setFont (juce::Font ((float) height / 6.0f));
            g.drawText ("Winter Sale", image.getBounds(), juce::Justification::centred);
        }

        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    // Builds the feed with SxPropertySet, the class the tests also use to read the seen list. A
    // key that is not passed in is absent from the XML, which is how the feed without an id is
    // made.
    juce::String makeFeed (const juce::StringPairArray& keys)
    {
        SxPropertySet feed;

        for (const auto& key : keys.getAllKeys())
            feed.setValue (key, keys[key]);

        return feed.createXml()->toString();
    }
}

class GlintwoodNotificationsTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }
    SxAdvertisementClass& overlay() const                   { return *product().advertisement; }

    void SetUp() override
    {
        GuiAppFixture::SetUp();
        ASSERT_TRUE (server.isListening());
        ASSERT_NE (product().advertisement, nullptr);
        product().settings->setValue ("notificationServer", server.getBaseUrl());
        product().settings->setValue ("currentSaveCount_v2", 6);
        // Records the address and returns true in place of really opening it. The lambda holds
        // this, so TearDown has to clear it before the fixture goes.
        setDesktopOpener ([this] (const juce::String& target) { opened.add (target); return true; });
    }

    void TearDown() override
    {
        setDesktopOpener ({});
        server.stop();
        GuiAppFixture::TearDown();
    }

    // Sets the answers for both the feed and its picture, replacing earlier ones, so a test can
    // call it again for a new case. An empty blacklist leaves the key out of the feed altogether.
    void serveFeed (const juce::String& id, int pictureWidth = 1024, int pictureHeight = 512, const juce::String& blacklist = {})
    {
        juce::StringPairArray keys;
        keys.set ("notificationID", id);
        keys.set ("imageURL", server.getBaseUrl() + picturePath);
        keys.set ("navigateToURL", "https://www.corvane.com/winter");

        if (blacklist.isNotEmpty())
            keys.set ("blacklist", blacklist);

        server.setTextAnswer (feedPath, makeFeed (keys));

        LoopbackHttpServer::Answer picture;
        picture.body = makePng (pictureWidth, pictureHeight);
        picture.contentType = "image/png";
        server.setAnswer (picturePath, picture);
    }

    /** Opens a photo (which starts the check) and waits until the check has ended one way or the other. */
    void openPhotoAndWaitForTheCheck()
    {
        showOnDesktop();
        ASSERT_TRUE (product().openImage (canvaslooks::writeSnowfieldPhoto (dataFolder().getHome()).getFullPathName(), 0));
        waitForTheCheck();
    }

    // Call this after a check has been started: with no thread and no pending update the condition
    // already holds and it returns at once. Both parts are needed, as the thread can be gone while
    // its update still waits for the message loop.
    void waitForTheCheck()
    {
        ASSERT_TRUE (pumpUntil ([this] { return overlay().fetchThread == nullptr && ! overlay().isUpdatePending(); }));
        pumpFor (50);
    }

    // The space after the path makes the match exact: a longer path or one with a query is not
    // counted. Counts run from the start of the test, so a second fetch of the feed shows as 2.
    int countRequests (const juce::String& path) const
    {
        int n = 0;

        for (const auto& line : server.getRequestLines())
            n += line.startsWith ("GET " + path + " ") ? 1 : 0;

        return n;
    }

    juce::File appFolder() const                            { return product().getAppFolder(); }

    LoopbackHttpServer server;
    juce::StringArray opened;
};

TEST_F (GlintwoodNotificationsTest, TheFeedsPictureShowsAtTheProductsButtonAndAClickOpensItsAddressOnce)
{
    serveFeed ("winter-2026");
    openPhotoAndWaitForTheCheck();

    EXPECT_EQ (countRequests (feedPath), 1);
    EXPECT_EQ (countRequests (picturePath), 1);

    auto* box = overlay().callOutBox.get();
    ASSERT_NE (box, nullptr);
    ASSERT_NE (overlay().overlay, nullptr);
    // The 1024 by 512 picture is halved to 512 by 256, and the overlay is one pixel larger each
    // way.
    EXPECT_EQ (overlay().overlay->getBounds().getWidth(), 513);
    EXPECT_EQ (overlay().overlay->getBounds().getHeight(), 257);

    // The button's bounds are relative to its parent, so they are converted to the product's
    // coordinates before the comparison. The extra pixel is there because contains leaves out the
    // right and bottom edges, where a target point may lie.
    const auto buttonArea = product().getLocalArea (product().productsButton->getParentComponent(),
                                                    product().productsButton->getBounds());
    EXPECT_TRUE (buttonArea.toFloat().expanded (1.0f).contains (box->getTargetPoint())) << "points at productsButton";
    EXPECT_TRUE (box->isCurrentlyModal (false));

    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_notification.png");

    auto* button = overlay().current->imageButton.get();
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getName(), "mainImageButton");
    clickAt (*button, { 100.0f, 100.0f });

    EXPECT_EQ (opened, juce::StringArray ({ "https://www.corvane.com/winter" }));
    EXPECT_TRUE (pumpUntil ([this] { return overlay().callOutBox == nullptr && juce::Component::getNumCurrentlyModalComponents() == 0; }));

    const auto seenList = appFolder().getChildFile ("Notifications/notification.plist");
    auto xml = juce::parseXML (seenList);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "plist");
    // The file is checked twice: as text for the plist key, and read back through SxPropertySet to
    // show that the id is stored as a true value.
    EXPECT_TRUE (seenList.loadFileAsString().contains ("<key>winter-2026</key>"));
    SxPropertySet seen;
    seen.restoreFromXml (*xml);
    EXPECT_TRUE (seen.getBoolValue ("winter-2026", false));

    // The next check fetches the feed again and shows nothing.
    product().startNotificationCheck();
    waitForTheCheck();
    EXPECT_EQ (countRequests (feedPath), 2);
    EXPECT_EQ (countRequests (picturePath), 1) << "a seen notification's picture is not fetched";
    EXPECT_EQ (overlay().callOutBox, nullptr);
}

TEST_F (GlintwoodNotificationsTest, EscapeClosesTheBubbleAndRecordsTheNotificationAsSeenToo)
{
    serveFeed ("tall-one", 300, 900);
    openPhotoAndWaitForTheCheck();

    ASSERT_NE (overlay().callOutBox, nullptr);
    // The height sets the scale here: 300 * 512 / 900 is 170.67, cut to 170, and the extra pixel
    // makes 171 by 513.
    EXPECT_EQ (overlay().overlay->getWidth(), 171);
    EXPECT_EQ (overlay().overlay->getHeight(), 513);

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (pumpUntil ([this] { return overlay().callOutBox == nullptr; }));
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_TRUE (appFolder().getChildFile ("Notifications/notification.plist").loadFileAsString().contains ("<key>tall-one</key>"));

    // The first render of the photo may still be running; once it ends nothing holds the controls.
    EXPECT_TRUE (pumpUntil ([this] { return product().controlsEnabled; }));
}

TEST_F (GlintwoodNotificationsTest, PicturesAreFittedInto512)
{
    struct Row { int width, height, fittedWidth, fittedHeight; };

    // Small pictures are enlarged too: 100 by 101 becomes 506 by 512, since 506.93 is cut down.
    // The 1000 by 1001 row expects a full 512 although the plain sum gives 511.49, so an almost
    // square picture must not lose a pixel. A zero side gives 0 by 0.
    const Row rows[] = {
        { 1024, 512, 512, 256 }, { 300, 900, 170, 512 }, { 512, 512, 512, 512 }, { 100, 101, 506, 512 },
        { 1000, 1001, 512, 512 }, { 0, 10, 0, 0 },
    };

    for (const auto& row : rows)
        EXPECT_EQ (SxAdvertisementClass::fitPicture (row.width, row.height), juce::Point<int> (row.fittedWidth, row.fittedHeight))
            << row.width << " x " << row.height;
}

TEST_F (GlintwoodNotificationsTest, AStoredReminderIsShownWithoutARequestAndItsFilesAreGone)
{
    // The server has a good feed ready, so the empty request list further down shows that the
    // reminder was preferred and not that fetching failed.
    serveFeed ("from-the-feed");
    const auto folder = appFolder().getChildFile ("RemindNotifications");
    folder.createDirectory();

    SxPropertySet reminder;
    reminder.setValue ("notificationID", "reminder-7");
    reminder.setValue ("navigateToURL", "https://www.corvane.com/reminded");
    // Feed and picture belong together by their shared name, the id, and differ in the extension.
    // The reminder itself carries no imageURL; its picture comes from the second file.
    const auto reminderFile = folder.getChildFile ("reminder-7.quilNotification");
    ASSERT_TRUE (reminderFile.replaceWithText (reminder.createXml()->toString()));
    const auto pictureFile = folder.getChildFile ("reminder-7.quilPicture");
    const auto png = makePng (640, 320);
    ASSERT_TRUE (pictureFile.replaceWithData (png.getData(), png.getSize()));

    openPhotoAndWaitForTheCheck();

    EXPECT_TRUE (server.getRequestLines().isEmpty());
    ASSERT_NE (overlay().callOutBox, nullptr);
    EXPECT_EQ (overlay().overlay->getWidth(), 513);
    // The files are already gone while the bubble is still open, before the click, so closing it
    // is not what removes them.
    EXPECT_FALSE (reminderFile.exists());
    EXPECT_FALSE (pictureFile.exists());

    clickAt (*overlay().current->imageButton, { 50.0f, 50.0f });
    EXPECT_EQ (opened, juce::StringArray ({ "https://www.corvane.com/reminded" }));
}

TEST_F (GlintwoodNotificationsTest, TheBlacklistNamesFragmentsOfTheBundleIdentifier)
{
    struct Row { juce::String blacklist; bool blocks; };

    // Entries are trimmed and compared without regard to case, and an entry must occur inside the
    // identifier, not the other way round, so the longer "glintwoodmacx" does not block. "foo,bar"
    // shows that foo alone does not match; in "foo," it is the empty entry after the comma that
    // blocks.
    const Row rows[] = {
        { "foo, GLINTWOOD ",    true  },
        { "foo,bar",            false },
        { "foo,",               true  },
        { "com.corvane",        true  },
        { "glintwoodmacx",      false },
    };

    for (const auto& row : rows)
    {
        serveFeed ("id-1", 1024, 512, row.blacklist);
        // The notification is built and loaded directly in the test, without a photo or a bubble,
        // so isBlacklisted can be asked about the parsed feed alone.
        SxQuilNotification notification (&product(), &overlay(), server.getBaseUrl() + feedPath);
        notification.downloadAndParse();
        ASSERT_EQ (notification.notificationID, "id-1");
        EXPECT_EQ (notification.isBlacklisted (product().getBundleIdentifier()), row.blocks) << row.blacklist;
    }
}

TEST_F (GlintwoodNotificationsTest, BadFeedsAndAStoppedServiceShowNothingAndTouchNothingOutsideTheFolder)
{
    // Files a "../" id would reach if it were used in a path.
    appFolder().createDirectory();
    const auto outsideA = appFolder().getChildFile ("x.quilPicture");
    const auto outsideB = appFolder().getChildFile ("x.quilNotification");
    ASSERT_TRUE (outsideA.replaceWithText ("keep"));
    ASSERT_TRUE (outsideB.replaceWithText ("keep"));

    juce::StringPairArray noId;
    noId.set ("imageURL", server.getBaseUrl() + picturePath);

    juce::StringPairArray escapingId;
    escapingId.set ("notificationID", "../x");
    escapingId.set ("imageURL", server.getBaseUrl() + picturePath);

    juce::StringPairArray fileAddress;
    fileAddress.set ("notificationID", "local-file");
    fileAddress.set ("imageURL", "file:///etc/hostname");

    // The fourth feed is well-formed XML of about 90,000 characters that repeats one key and has
    // no notificationID; the last cannot be parsed at all.
    const juce::String feeds[] = { makeFeed (noId), makeFeed (escapingId), makeFeed (fileAddress),
                                   "<plist><dict>" + juce::String::repeatedString ("<key>a</key><string>b</string>", 3000) + "</dict></plist>",
                                   "not xml at all" };

    // A good feed goes first to prove that this setup does show a bubble. It has to be removed
    // again, or the null checks in the loop would find it still open.
    serveFeed ("unused");
    showOnDesktop();
    ASSERT_TRUE (product().openImage (canvaslooks::writeSnowfieldPhoto (dataFolder().getHome()).getFullPathName(), 0));
    waitForTheCheck();
    ASSERT_NE (overlay().callOutBox, nullptr);
    overlay().removeOverlay();
    pumpFor (50);

    for (const auto& feed : feeds)
    {
        server.setTextAnswer (feedPath, feed);
        product().startNotificationCheck();
        waitForTheCheck();
        EXPECT_EQ (overlay().callOutBox, nullptr) << feed.substring (0, 80);
    }

    EXPECT_GT (makeFeed (noId).length(), 0);
    // The feeds with no id and with the escaping id both name this picture, so a count still at 1
    // means they were refused before their picture was requested. The file address never reaches
    // the server, so for that feed the missing bubble is the evidence.
    EXPECT_EQ (countRequests (picturePath), 1) << "only the good first feed's picture was fetched";

    // With the server down the fetch fails, and the check must still come to an end, or
    // waitForTheCheck would time out.
    server.stop();
    product().startNotificationCheck();
    waitForTheCheck();
    EXPECT_EQ (overlay().callOutBox, nullptr);

    EXPECT_TRUE (outsideA.existsAsFile());
    EXPECT_TRUE (outsideB.existsAsFile());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST (SxQuilNotificationTest, OnlyPlainFileNameWordsAreUsableIds)
{
    struct Row { juce::String id; bool usable; };

    // 64 characters is the longest id accepted. Single dots may stand between other characters,
    // but two in a row are refused, as are slashes, spaces and letters outside ASCII.
    const Row rows[] = {
        { "winter-2026",        true  },
        { "a.b_c-D9",           true  },
        { juce::String::repeatedString ("a", 64), true },
        { juce::String::repeatedString ("a", 65), false },
        { "",                   false },
        { "../x",               false },
        { "a..b",               false },
        { "a/b",                false },
        { "a b",                false },
        { juce::String::fromUTF8 ("caf\xc3\xa9"), false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (SxQuilNotification::isUsableId (row.id), row.usable) << row.id;
}
