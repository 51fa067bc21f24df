// The GUI fixture of the toolkit and core tests: a desktop window (off the desktop until showOnDesktop) whose
// content is a plain 1024 x 660 component (or getContentSize), a TestAppServices installed as the application
// with that component as its overlay host, a TestDocumentView child (deleted with the content, as are the tests' children) standing for the canvas where the
// application has it, and settings open in a temporary data folder. Input goes through the window's peer.
// No class of the application framework is involved. Message thread (tests).
#pragma once

#include "toolkit/base/SxColorComponent.h"
#include "tests/support/toolkit-gui/DesktopWindowFixture.h"
#include "tests/support/toolkit-gui/TestAppServices.h"

#include <memory>

/** The window's content: a plain component that deletes its children with itself, as the application's does. */
class TestWindowContent : public juce::Component
{
public:
    TestWindowContent() = default;
    ~TestWindowContent() override                                   { deleteAllChildren(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestWindowContent)
};

//==============================================================================
class ToolkitGuiFixture : public DesktopWindowFixture
{
public:
    ToolkitGuiFixture();
    ~ToolkitGuiFixture() override;

protected:
    void SetUp() override;
    void TearDown() override;

    /** The application double to install; tests may return a subclass that records. */
    virtual std::unique_ptr<TestAppServices> createServices()     { return std::make_unique<TestAppServices>(); }

    /** The window's content; tests may return a subclass. */
    virtual std::unique_ptr<TestWindowContent> createContent()    { return std::make_unique<TestWindowContent>(); }

    /** The size the window gives its content. */
    virtual juce::Point<int> getContentSize() const                 { return { 1024, 660 }; }

    juce::Component& getInputWindow() const override;
    int getInputWindowStyleFlags() const override;

    /** The window's content, which overlays, call-outs and dialogs are added to. */
    juce::Component& windowContent() const;

    TestAppServices& services() const                               { return *appServices; }
    TestDocumentView& documentView() const                          { return *appServices->document; }

    /** Deletes the window with its content, and then the application double, as quitting does. */
    void closeWindow();

    //==============================================================================
    /** The right-hand column, made on first use: an SxColorComponent named, and with the ID,
        "effectControlComponent", at "parent.width - 256, topBar.height, left + 256, parent.height" below a
        "topBar" 33 high, with the colours of the application's. Slide-in panels and image lists attach to it.
    */
    SxColorComponent& effectControlComponent();

private:
    class TestWindow;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<TestAppServices> appServices;
};
