// One fixture for GUI tests of the application: a GenericApplication (never initialised), its QuilMainWindow off
// the desktop holding a GenericAppComponent with its built window content (the column still parked beyond the
// right edge, the tooltip window closed) at 1024 x 660 (or getContentSize), and the common ground of
// DesktopWindowFixture (temporary data folder, pinned font, input through the window's peer, globals reset
// afterwards). Tests that need only what core/app/ declares use ToolkitGuiFixture instead. Message thread
// (tests).
#pragma once

#include "framework/app/GenericAppComponent.h"
#include "framework/app/GenericApplication.h"
#include "framework/app/QuilMainWindow.h"
#include "toolkit/base/SxColorComponent.h"
#include "tests/support/toolkit-gui/DesktopWindowFixture.h"

/** An application whose component is a test's own subclass, made once, as the real one makes its own. */
template <typename ComponentType>
struct ApplicationWithComponent : public GenericApplication
{
    GenericAppComponent* createAppComponent() override
    {
        if (appComponent == nullptr)
            appComponent = new ComponentType();

        return appComponent;
    }
};

class GuiAppFixture : public DesktopWindowFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** The application object to build; tests may return a subclass. */
    virtual GenericApplication* createApplication()         { return new GenericApplication(); }

    /** The size the window gives its content; the product's layout tests use the build's 1024 x 768. */
    virtual juce::Point<int> getContentSize() const         { return { 1024, 660 }; }

    juce::Component& getInputWindow() const override        { return window(); }
    int getInputWindowStyleFlags() const override           { return window().getDesktopWindowStyleFlags(); }

    GenericApplication& application() const                { return *app; }
    QuilMainWindow& window() const                          { return *app->mainWindow; }
    GenericAppComponent& appComponent() const               { return *app->appComponent; }

    //==============================================================================
    /** The right-hand column of the window content (an SxColorComponent named, and with the ID,
        "effectControlComponent", 256 wide), on first use brought in at once to "parent.width - 256,
        topBar.height, left + 256, presetControlComponent.top" (timer 101's layout). For a component that
        builds no content, a stand-in column at "parent.width - 256, topBar.height, left + 256,
        parent.height" below a "topBar" stand-in 33 high, set as the component's effectControlComponent.
        Slide-in panels and image lists attach to it.
    */
    SxColorComponent& effectControlComponent();

private:
    std::unique_ptr<GenericApplication> app;
    bool columnBroughtIn = false;
};
