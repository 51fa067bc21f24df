/*
 * Checks that addToDesktopGuarded turns an exception during native window creation into a false
 * result and one log entry, and that the window system probe follows the DISPLAY variable.
 * FailingWindow throws from createNewPeer, where JUCE asks for the native window, and the
 * fixture's logger collects what the guard reports. The logger is installed after the base fixture
 * is up and withdrawn before it goes down.
 */
#include "framework/juce-additions/DesktopGuard.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <stdexcept>

namespace
{
    struct GuardCapturingLogger : public juce::Logger
    {
        void logMessage (const juce::String& message) override     { messages.add (message); }
        juce::StringArray messages;
    };

    template <typename Thrower>
    struct FailingWindow : public juce::Component
    {
        juce::ComponentPeer* createNewPeer (int, void*) override
        {
            // Both throwers used here leave by exception, so the return below only satisfies the
            // signature.
            Thrower() ();
            return nullptr;
        }
    };

    struct ThrowsStandard  { void operator()() const { throw std::runtime_error ("no native window today"); } };
    // An int carries no what() text, so it can only be caught by a handler that is not limited to
    // std::exception.
    struct ThrowsSomething { void operator()() const { throw 42; } };
}

class DesktopGuardTest : public GuiAppFixture
{
protected:
    void SetUp() override
    {
        GuiAppFixture::SetUp();
        juce::Logger::setCurrentLogger (&logger);
    }

    void TearDown() override
    {
        // JUCE keeps the current logger as a plain pointer, so it is withdrawn before this member
        // is destroyed.
        juce::Logger::setCurrentLogger (nullptr);
        GuiAppFixture::TearDown();
    }

    GuardCapturingLogger logger;
};

TEST_F (DesktopGuardTest, ThrowingPeerCreationIsReportedWithFileAndLineAndLeavesTheComponentOffTheDesktop)
{
    FailingWindow<ThrowsStandard> window;
    window.setSize (200, 100);

    EXPECT_FALSE (addToDesktopGuarded (window, 0));
    EXPECT_FALSE (window.isOnDesktop());
    EXPECT_EQ (window.getPeer(), nullptr);
    // The desktop keeps its own list of components; a leftover entry would point to this stack
    // object after the test.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        EXPECT_NE (juce::Desktop::getInstance().getComponent (i), &window);

    ASSERT_EQ (logger.messages.size(), 1);
    const auto& message = logger.messages[0];
    EXPECT_TRUE (message.contains ("no native window today")) << message;
    EXPECT_TRUE (message.contains ("DesktopGuard.cpp")) << message;
    EXPECT_TRUE (message.contains ("line ")) << message;
}

TEST_F (DesktopGuardTest, NonStandardExceptionIsReportedWithoutText)
{
    FailingWindow<ThrowsSomething> window;
    window.setSize (200, 100);

    EXPECT_FALSE (addToDesktopGuarded (window, 0));
    EXPECT_FALSE (window.isOnDesktop());

    ASSERT_EQ (logger.messages.size(), 1);
    EXPECT_TRUE (logger.messages[0].contains ("DesktopGuard.cpp")) << logger.messages[0];
}

TEST_F (DesktopGuardTest, WorkingCreationAnswersTrue)
{
    juce::Component window;
    window.setSize (200, 100);

    EXPECT_TRUE (addToDesktopGuarded (window, 0));
    EXPECT_NE (window.getPeer(), nullptr);
    EXPECT_TRUE (logger.messages.isEmpty());

    window.removeFromDesktop();
}

TEST_F (DesktopGuardTest, MainWindowStartsOffTheDesktopUntilAsked)
{
    EXPECT_FALSE (window().isOnDesktop());
    showOnDesktop();
    EXPECT_TRUE (window().isOnDesktop());
}

TEST (WindowSystemTest, AvailableUnderTheTestDisplayAndNotWithoutOne)
{
    EXPECT_TRUE (isWindowSystemAvailable());

    // Copied into a String before the variable changes, because the pointer from getenv need not
    // stay valid. The environment belongs to the whole process, so the value is put back at the
    // end.
    const juce::String display (std::getenv ("DISPLAY"));
    ::unsetenv ("DISPLAY");
    EXPECT_FALSE (isWindowSystemAvailable());

    ::setenv ("DISPLAY", "", 1);
    EXPECT_FALSE (isWindowSystemAvailable());

    ::setenv ("DISPLAY", ":9999", 1);
    EXPECT_FALSE (isWindowSystemAvailable());

    ::setenv ("DISPLAY", display.toRawUTF8(), 1);
}
