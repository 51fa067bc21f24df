#include "framework/app/QuilMainWindow.h"

#include "framework/app/GenericAppComponent.h"
#include "framework/app/GenericApplication.h"
#include "framework/juce-additions/DesktopGuard.h"

QuilMainWindow::QuilMainWindow (bool placeOnDesktop)
    : WithComponentHooks<juce::DocumentWindow> ("QuilMainWindow", juce::Colour (0xffd3d3d3),
                                                juce::DocumentWindow::allButtons, false)
{
    setResizable (true, false);
    setResizeLimits (1024, 660, 15000, 15000);
    setTitleBarHeight (22);

    if (auto* app = GenericApplication::getGenericInstance())
    {
        appComponent = app->createAppComponent();
        app->appComponent = appComponent;
    }
    else
    {
        appComponent = new GenericAppComponent();
    }

    appComponent->setupAndDetectHost();
    appComponent->buildInterface();
    appComponent->setSize (1024, 660);

    setContentOwned (appComponent, true);
    centreWithSize (getWidth(), getHeight());

    if (placeOnDesktop)
    {
        addToDesktopGuarded (*this, getDesktopWindowStyleFlags());
        setVisible (true);
    }
}

QuilMainWindow::~QuilMainWindow()
{
    if (auto* app = GenericApplication::getGenericInstance())
        if (app->appComponent == appComponent)
            app->appComponent = nullptr;

    clearContentComponent();
}

void QuilMainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
