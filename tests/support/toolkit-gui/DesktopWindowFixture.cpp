/*
 * Sets up and clears the global state that GUI tests share, and turns test actions into events on
 * the window's peer. Mouse actions pass through sendMouse, which converts a component's local
 * point to the peer's coordinates; wheel turns and file drops use the same conversion. Anything
 * that injects input needs showOnDesktop to have succeeded, because the peer exists only while the
 * window is on the desktop.
 */
#include "tests/support/toolkit-gui/DesktopWindowFixture.h"

#include "framework/juce-additions/DesktopGuard.h"
#include "framework/juce-additions/KeyedImageCache.h"
#include "tests/support/MessagePump.h"

namespace
{
    const char* const pinnedSansSerif = "DejaVu Sans";
}

void DesktopWindowFixture::SetUp()
{
    tempData = std::make_unique<TempDataFolder>();

    // A failed ASSERT leaves just this function: the font stays unpinned, and a subclass's SetUp
    // carries on unless it checks HasFatalFailure.
    ASSERT_TRUE (juce::Font::findAllTypefaceNames().contains (pinnedSansSerif))
        << "the font \"" << pinnedSansSerif << "\" is not installed (fonts-dejavu-core)";

    pinDefaultFont();
}

void DesktopWindowFixture::TearDown()
{
    closeEveryModalComponent();
    // JUCE delivers the callbacks of ended modal states asynchronously. They run here, while the
    // temporary data folder still exists.
    pumpFor (10);

    KeyedImageCache::clear();
    // False leaves components where they are instead of moving them to their final positions.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
    // The default look-and-feel outlives the test, so the pinned name has to be taken back.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName ({});

    tempData.reset();
}

void DesktopWindowFixture::pinDefaultFont()
{
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (pinnedSansSerif);
}

void DesktopWindowFixture::closeEveryModalComponent()
{
    // Ends the topmost modal component on each pass, so three nested dialogs take three passes.
    // The limit of 32 stops a callback that keeps opening new ones from looping forever; the call
    // below cancels what remains.
    for (int guard = 0; guard < 32 && juce::Component::getNumCurrentlyModalComponents() > 0; ++guard)
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);

    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
}

//==============================================================================
void DesktopWindowFixture::pumpFor (int milliseconds)
{
    pumpMessagesFor (milliseconds);
}

bool DesktopWindowFixture::pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    return pumpMessagesUntil (condition, timeoutMilliseconds);
}

void DesktopWindowFixture::showOnDesktop()
{
    auto& w = getInputWindow();

    ASSERT_TRUE (addToDesktopGuarded (w, getInputWindowStyleFlags()));
    w.setVisible (true);
    // An EXPECT, so a window that never shows fails the test but lets it continue.
    EXPECT_TRUE (pumpUntil ([&w] { return w.isShowing(); }));
    pumpFor (50);
}

//==============================================================================
juce::ComponentPeer& DesktopWindowFixture::getPeer() const
{
    auto* peer = getInputWindow().getPeer();
    jassert (peer != nullptr);   // call showOnDesktop first
    return *peer;
}

juce::Point<float> DesktopWindowFixture::toPeerPosition (juce::Component& component, juce::Point<float> localPosition) const
{
    // With the component at (20, 30) in the window, its local point (5, 5) becomes (25, 35).
    return getPeer().getComponent().getLocalPoint (&component, localPosition);
}

void DesktopWindowFixture::sendMouse (juce::Component& component, juce::Point<float> localPosition,
                                      juce::ModifierKeys buttons, juce::int64 eventTime)
{
    auto& peer = getPeer();
    // This is a JUCE global, set so that code asking for the current modifiers agrees with the
    // event. It keeps its value after the call, so follow each pressAt with a releaseAt.
    juce::ModifierKeys::currentModifiers = buttons;
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, toPeerPosition (component, localPosition),
                           buttons, juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, eventTime);
}

void DesktopWindowFixture::pressAt (juce::Component& component, juce::Point<float> localPosition)
{
    pressAt (component, localPosition, juce::Time::currentTimeMillis());
}

void DesktopWindowFixture::releaseAt (juce::Component& component, juce::Point<float> localPosition)
{
    releaseAt (component, localPosition, juce::Time::currentTimeMillis());
}

void DesktopWindowFixture::pressAt (juce::Component& component, juce::Point<float> localPosition, juce::int64 eventTime)
{
    // Over the point first, so JUCE sees the pointer arrive before the button goes down.
    sendMouse (component, localPosition, juce::ModifierKeys(), eventTime);
    sendMouse (component, localPosition, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), eventTime);
}

void DesktopWindowFixture::releaseAt (juce::Component& component, juce::Point<float> localPosition, juce::int64 eventTime)
{
    // JUCE works out the release from the left button no longer being among the modifiers.
    sendMouse (component, localPosition, juce::ModifierKeys(), eventTime);
}

void DesktopWindowFixture::moveTo (juce::Component& component, juce::Point<float> localPosition)
{
    // Sends the same event as a release, so during a press it would end the press; use dragTo
    // there.
    sendMouse (component, localPosition, juce::ModifierKeys(), juce::Time::currentTimeMillis());
}

void DesktopWindowFixture::dragTo (juce::Component& component, juce::Point<float> localPosition, juce::int64 eventTime)
{
    sendMouse (component, localPosition, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), eventTime);
}

void DesktopWindowFixture::wheelAt (juce::Component& component, juce::Point<float> localPosition, float deltaX, float deltaY)
{
    juce::MouseWheelDetails wheel;
    wheel.deltaX = deltaX;
    wheel.deltaY = deltaY;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = false;

    getPeer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, toPeerPosition (component, localPosition),
                                juce::Time::currentTimeMillis(), wheel);
}

bool DesktopWindowFixture::pressKey (const juce::KeyPress& key)
{
    return getPeer().handleKeyPress (key);
}

void DesktopWindowFixture::clickAt (juce::Component& component, juce::Point<float> localPosition)
{
    pressAt (component, localPosition);
    releaseAt (component, localPosition);
}

bool DesktopWindowFixture::dropFilesAt (juce::Component& component, juce::Point<float> localPosition,
                                        const juce::StringArray& files)
{
    juce::ComponentPeer::DragInfo info;
    info.files = files;
    // Drag positions are whole pixels, so 10.6 becomes 11.
    info.position = toPeerPosition (component, localPosition).roundToInt();

    if (getPeer().handleDragDrop (info))
        return true;

    // A refused drop ends the drag, as the system's drag leaving the window does; otherwise the peer keeps
    // the component under the drop and turns the next drop at the same place away unasked.
    getPeer().handleDragExit (info);
    return false;
}

juce::Image DesktopWindowFixture::paintToImage (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

bool DesktopWindowFixture::writePng (const juce::Image& image, const juce::File& file)
{
    // A FileOutputStream on an existing file starts at its end, which would put the new picture
    // after the old bytes.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
