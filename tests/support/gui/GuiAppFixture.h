// One fixture for GUI tests: a GenericApplication (never initialised), its QuilMainWindow off the desktop
// holding a GenericAppComponent with its built window content (the column still parked beyond the right
// edge, the tooltip window closed) at 1024 x 660 (or getContentSize), settings in a temporary data folder, "DejaVu Sans"
// as the default sans-serif font, and every global reset afterwards. Input goes through the window's peer,
// so JUCE's own hit-testing and modal handling run. Message thread (tests).
#pragma once

#include "framework/app/GenericAppComponent.h"
#include "framework/app/GenericApplication.h"
#include "framework/app/QuilMainWindow.h"
#include "toolkit/base/SxColorComponent.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <functional>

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

class GuiAppFixture : public ::testing::Test
{
public:
    /** Writes the image as a PNG, replacing the file (for looking at what a test drew, and for pictures a
        test opens). False when the file cannot be written.
    */
    static bool writePng (const juce::Image& image, const juce::File& file);

protected:
    void SetUp() override;
    void TearDown() override;

    /** The application object to build; tests may return a subclass. */
    virtual GenericApplication* createApplication()         { return new GenericApplication(); }

    /** The size the window gives its content; the product's layout tests use the build's 1024 x 768. */
    virtual juce::Point<int> getContentSize() const         { return { 1024, 660 }; }

    GenericApplication& application() const                { return *app; }
    QuilMainWindow& window() const                          { return *app->mainWindow; }
    GenericAppComponent& appComponent() const               { return *app->appComponent; }
    const TempDataFolder& dataFolder() const                { return *tempData; }

    //==============================================================================
    /** Runs the message loop for a while. */
    static void pumpFor (int milliseconds);

    /** Runs the message loop until the condition holds or the time is up; the condition's last answer. */
    static bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 20000);

    /** Puts the main window on the desktop (through addToDesktopGuarded) and waits until it shows. */
    void showOnDesktop();

    //==============================================================================
    /** A left-button press and a release at a point of a component, injected through the window's peer.
        The window must be on the desktop.
    */
    void pressAt (juce::Component& component, juce::Point<float> localPosition);
    void releaseAt (juce::Component& component, juce::Point<float> localPosition);
    void clickAt (juce::Component& component, juce::Point<float> localPosition);

    /** The same with a chosen event time (milliseconds), for code that measures speeds. */
    void pressAt (juce::Component& component, juce::Point<float> localPosition, juce::int64 eventTime);
    void releaseAt (juce::Component& component, juce::Point<float> localPosition, juce::int64 eventTime);

    /** The pointer moved with no button down, or with the left button held (after pressAt). */
    void moveTo (juce::Component& component, juce::Point<float> localPosition);
    void dragTo (juce::Component& component, juce::Point<float> localPosition,
                 juce::int64 eventTime = juce::Time::currentTimeMillis());

    /** A wheel turn (deltas in JUCE's wheel units) over a point of a component. */
    void wheelAt (juce::Component& component, juce::Point<float> localPosition, float deltaX, float deltaY);

    /** A key press through the peer: to the focused component, or to the modal one that blocks it. */
    bool pressKey (const juce::KeyPress& key);

    /** A file drop at a point of a component, through the peer's drop handling. The peer's answer; JUCE
        delivers an accepted drop asynchronously, so pump the message loop before looking for it.
    */
    bool dropFilesAt (juce::Component& component, juce::Point<float> localPosition, const juce::StringArray& files);

    /** The component painted into an image, children included. */
    static juce::Image paintToImage (juce::Component& component);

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
    juce::ComponentPeer& getPeer() const;
    juce::Point<float> toPeerPosition (juce::Component& component, juce::Point<float> localPosition) const;
    void sendMouse (juce::Component& component, juce::Point<float> localPosition, juce::ModifierKeys buttons,
                    juce::int64 eventTime);

    std::unique_ptr<TempDataFolder> tempData;
    std::unique_ptr<GenericApplication> app;
    bool columnBroughtIn = false;
};
