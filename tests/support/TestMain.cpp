// Entry point of every test program.
//
// JUCE installs its X error handler only when it believes an application
// exists; without it, the first harmless X error on a bare Xvfb server kills
// the process. Setting createInstance (to a creator that makes nothing) before
// the initialiser is what makes JUCE treat this process as an application.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

static juce::JUCEApplicationBase* createNoApplication() { return nullptr; }

int main (int argc, char** argv)
{
    juce::JUCEApplicationBase::createInstance = &createNoApplication;
    juce::ScopedJuceInitialiser_GUI juce;

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
