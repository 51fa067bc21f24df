// The program's entry: JUCE's application main with the product's application object.
#include "card/app/Glintwood_App.h"

namespace
{
    // The only place where the application object is made.
    juce::JUCEApplicationBase* createGlintwoodApp()
    {
        return new Glintwood_App();
    }
}

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createGlintwoodApp;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
