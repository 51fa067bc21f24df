// The newsletter sign-up dialog (opened by the share id 11, an entry this product's menu does not list)
// against a web service on loopback: Ok sends one request with the address while the window keeps
// working, Escape and an empty address send nothing.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "framework/services/SxEmailSignupDialog.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    // These tests run the product's window with its newsletter address pointed at a loopback
    // server, so a sign-up can be judged by the request lines that arrive there. SetUp stores the
    // address and opens a photo before a dialog is asked for. openDialog then chooses the share
    // item and looks for the dialog among the product's children, and dialogGone watches that same
    // list until it has left. Since requests and closing happen while the message loop runs, the
    // checks wait through pumpUntil or pumpFor.
    const char* const signupPath = "/style/js/newsletterparams.php";
}

class GlintwoodNewsletterTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }

    void SetUp() override
    {
        GuiAppFixture::SetUp();
        ASSERT_TRUE (server.isListening());
        product().settings->setValue ("newsletterServer", server.getBaseUrl());
        server.setTextAnswer (signupPath, "ok");

        showOnDesktop();
        ASSERT_TRUE (product().openImage (canvaslooks::writeSnowfieldPhoto (dataFolder().getHome()).getFullPathName(), 0));
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
    }

    void TearDown() override
    {
        server.stop();
        GuiAppFixture::TearDown();
    }

    SxEmailSignupDialog* openDialog()
    {
        product().shareMenuItemChosen (11);
        SxEmailSignupDialog* dialog = nullptr;

        for (auto* child : product().getChildren())
            if (auto* d = dynamic_cast<SxEmailSignupDialog*> (child))
                dialog = d;

        EXPECT_NE (dialog, nullptr);

        // The null test is needed because EXPECT_NE reports a failure and carries on. Waiting for
        // the animator gives callers final bounds to compare and a button that no longer moves
        // under the click.
        if (dialog != nullptr)
            EXPECT_TRUE (pumpUntil ([dialog] { return ! dialog->animator.isAnimating (dialog); }));

        return dialog;
    }

    // Searches by type instead of keeping the old pointer, which may already be deleted by the
    // time the dialog has left.
    bool dialogGone() const
    {
        for (auto* child : product().getChildren())
            if (dynamic_cast<SxEmailSignupDialog*> (child) != nullptr)
                return false;

        return true;
    }

    LoopbackHttpServer server;
};

TEST_F (GlintwoodNewsletterTest, OkSendsOneRequestWithTheAddressWhileTheWindowKeepsWorking)
{
    server.setTextAnswer (signupPath, "ok", 2000);
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "EmailSignup");
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> ((product().getWidth() - 300) / 2, -25, 300, 200));
    EXPECT_TRUE (dialog->isCurrentlyModal (false));

    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_newsletter.png");

    dialog->addressBox->setText ("someone+cards@example.com");
    clickAt (*dialog->okButton, { 30.0f, 10.0f });

    ASSERT_TRUE (pumpUntil ([this] { return dialogGone() && server.getRequestLines().size() == 1; }));
    EXPECT_TRUE (product().controlsEnabled);

    // The service is still holding its answer back; the message loop runs on meanwhile.
    bool ran = false;
    const auto posted = juce::Time::getMillisecondCounter();
    // The posted lambda runs when the message loop gets to it. A sign-up that blocked the message
    // thread until the delayed answer came would push it past the 1000 ms limit.
    juce::MessageManager::callAsync ([&ran] { ran = true; });
    ASSERT_TRUE (pumpUntil ([&ran] { return ran; }));
    EXPECT_LT (juce::Time::getMillisecondCounter() - posted, 1000u);
    EXPECT_EQ (server.getNumAnswersSent(), 0) << "the service was still waiting meanwhile";

    const auto line = server.getRequestLines()[0];
    ASSERT_TRUE (line.startsWith (juce::String ("GET ") + signupPath + "?")) << line;

    // Cuts out the text between the first two spaces of the request line, which is path and query;
    // the host in front just makes it parse as a URL. juce::URL decodes a bare plus as a space, so
    // the address matches only if its plus was sent escaped.
    const juce::URL request ("http://127.0.0.1" + line.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false));
    EXPECT_EQ (request.getParameterNames(), juce::StringArray ({ "email", "message" }));
    EXPECT_EQ (request.getParameterValues(), juce::StringArray ({ "someone+cards@example.com", "InApp Email Signup:Glintwood" }));

    EXPECT_TRUE (pumpUntil ([this] { return server.getNumAnswersSent() == 1; }));
    EXPECT_EQ (server.getRequestLines().size(), 1);
}

TEST_F (GlintwoodNewsletterTest, EscapeAndAnEmptyAddressSendNothing)
{
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    // A usable address is typed first, so that it is Escape and not an empty box that holds the
    // request back.
    dialog->addressBox->setText ("someone@example.com");
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (pumpUntil ([this] { return dialogGone(); }));

    dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->addressBox->setText ("   ");
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (pumpUntil ([this] { return dialogGone(); }));

    // A request that never comes cannot be waited for, so the loop runs a little longer to let a
    // late one show up.
    pumpFor (200);
    EXPECT_TRUE (server.getRequestLines().isEmpty());
    EXPECT_TRUE (product().controlsEnabled);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}
