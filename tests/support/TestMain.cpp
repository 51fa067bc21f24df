// Entry point of every test program.
//
// When ctest hands out X displays as resources (scripts/common.sh starts one
// server per parallel test), the program connects to the one it was given, so
// tests running side by side never take each other's keyboard focus or
// clipboard. Run by hand, it uses DISPLAY as it is.
//
// JUCE installs its X error handler only when it believes an application
// exists; without it, the first harmless X error on a bare Xvfb server kills
// the process. Setting createInstance (to a creator that makes nothing) before
// the initialiser is what makes JUCE treat this process as an application.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <cstring>
#include <string>

static juce::JUCEApplicationBase* createNoApplication() { return nullptr; }

// ctest gives "id:x<display number>,slots:1" for the test's one display.
static void useTheDisplayCtestAllotted()
{
    const char* allotted = std::getenv ("CTEST_RESOURCE_GROUP_0_DISPLAYS");

    if (allotted == nullptr || std::strncmp (allotted, "id:x", 4) != 0)
        return;

    std::string display (":");

    for (const char* c = allotted + 4; *c >= '0' && *c <= '9'; ++c)
        display += *c;

    if (display.size() > 1)
        setenv ("DISPLAY", display.c_str(), 1);
}

int main (int argc, char** argv)
{
    useTheDisplayCtestAllotted();

    juce::JUCEApplicationBase::createInstance = &createNoApplication;
    juce::ScopedJuceInitialiser_GUI juce;

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
