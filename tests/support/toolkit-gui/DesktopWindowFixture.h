// The common ground of the GUI fixtures: settings in a temporary data folder, "DejaVu Sans" as the default
// sans-serif font, input injected through a window's peer (so JUCE's own hit-testing and modal handling run)
// and every global reset afterwards. A subclass makes the window. Message thread (tests).
#pragma once

#include "tests/support/TempDataFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class DesktopWindowFixture : public ::testing::Test
{
public:
    /** Writes the image as a PNG, replacing the file (for looking at what a test drew, and for pictures a
        test opens). False when the file cannot be written.
    */
    static bool writePng (const juce::Image& image, const juce::File& file);

protected:
    /** The temporary data folder and the pinned font; subclasses make their window after this. */
    void SetUp() override;

    /** Closes every modal component; subclasses delete their window first and call this last. */
    void TearDown() override;

    /** The window that takes the injected input, and its desktop style flags; it must exist from the
        subclass's SetUp on.
    */
    virtual juce::Component& getInputWindow() const = 0;
    virtual int getInputWindowStyleFlags() const = 0;

    const TempDataFolder& dataFolder() const                { return *tempData; }

    /** Makes the pinned font JUCE's default sans-serif again (after a look-and-feel took JUCE's place). */
    static void pinDefaultFont();

    //==============================================================================
    /** Runs the message loop for a while. */
    static void pumpFor (int milliseconds);

    /** Runs the message loop until the condition holds or the time is up; the condition's last answer. */
    static bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 20000);

    /** Puts the window on the desktop (through addToDesktopGuarded) and waits until it shows. */
    void showOnDesktop();

    /** Ends every modal state and lets the message loop run briefly. */
    static void closeEveryModalComponent();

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

private:
    juce::ComponentPeer& getPeer() const;
    juce::Point<float> toPeerPosition (juce::Component& component, juce::Point<float> localPosition) const;
    void sendMouse (juce::Component& component, juce::Point<float> localPosition, juce::ModifierKeys buttons,
                    juce::int64 eventTime);

    std::unique_ptr<TempDataFolder> tempData;
};
