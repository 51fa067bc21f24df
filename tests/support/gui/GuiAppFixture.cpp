#include "tests/support/gui/GuiAppFixture.h"

#include "framework/document/GenericAppDocument.h"
#include "framework/juce-additions/DesktopGuard.h"
#include "framework/juce-additions/KeyedImageCache.h"
#include "tests/support/MessagePump.h"

namespace
{
    const char* const pinnedSansSerif = "DejaVu Sans";

    void closeEveryModalComponent()
    {
        for (int guard = 0; guard < 32 && juce::Component::getNumCurrentlyModalComponents() > 0; ++guard)
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);

        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    }
}

void GuiAppFixture::SetUp()
{
    ASSERT_EQ (getGlobalAppComponent(), nullptr) << "a previous test left an application component";

    tempData = std::make_unique<TempDataFolder>();

    ASSERT_TRUE (juce::Font::findAllTypefaceNames().contains (pinnedSansSerif))
        << "the font \"" << pinnedSansSerif << "\" is not installed (fonts-dejavu-core)";

    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (pinnedSansSerif);

    // Legal without initialise: the test main has set JUCEApplicationBase::createInstance.
    app.reset (createApplication());
    app->createMainWindow (false);

    // The window sizes its content from the displays; the tests lay out against one fixed size.
    const auto size = getContentSize();
    app->mainWindow->setContentComponentSize (size.x, size.y);

    // The component made its main look JUCE's default: it draws with the pinned font too.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (pinnedSansSerif);

    ASSERT_NE (app->appComponent, nullptr);
    ASSERT_EQ (getGlobalAppComponent(), app->appComponent);

    // The tooltip window is a child kept in front of all others; tests that look for the front child, or
    // count children, do without it. Tests of the tooltip window make their own.
    app->appComponent->closeTooltipWindow();

    // The build's focus job (timer 9000) would take the keyboard focus from under a test 600 ms later; tests
    // give the focus where they need it.
    app->appComponent->stopTimer (9000);
    ASSERT_EQ (app->appComponent->getWidth(), size.x);
    ASSERT_EQ (app->appComponent->getHeight(), size.y);
}

void GuiAppFixture::TearDown()
{
    closeEveryModalComponent();
    pumpFor (10);

    if (app != nullptr)
    {
        app->mainWindow.reset();
        app.reset();
    }

    closeEveryModalComponent();
    pumpFor (10);

    KeyedImageCache::clear();
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName ({});
    gAppDocument = nullptr;

    EXPECT_EQ (getGlobalAppComponent(), nullptr) << "the application component was not withdrawn";
    setGlobalAppComponent (nullptr);

    tempData.reset();
}

//==============================================================================
void GuiAppFixture::pumpFor (int milliseconds)
{
    pumpMessagesFor (milliseconds);
}

bool GuiAppFixture::pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    return pumpMessagesUntil (condition, timeoutMilliseconds);
}

void GuiAppFixture::showOnDesktop()
{
    auto& w = window();

    ASSERT_TRUE (addToDesktopGuarded (w, w.getDesktopWindowStyleFlags()));
    w.setVisible (true);
    EXPECT_TRUE (pumpUntil ([&w] { return w.isShowing(); }));
    pumpFor (50);
}

//==============================================================================
juce::ComponentPeer& GuiAppFixture::getPeer() const
{
    auto* peer = window().getPeer();
    jassert (peer != nullptr);   // call showOnDesktop first
    return *peer;
}

juce::Point<float> GuiAppFixture::toPeerPosition (juce::Component& component, juce::Point<float> localPosition) const
{
    return getPeer().getComponent().getLocalPoint (&component, localPosition);
}

void GuiAppFixture::sendMouse (juce::Component& component, juce::Point<float> localPosition, juce::ModifierKeys buttons,
                               juce::int64 eventTime)
{
    auto& peer = getPeer();
    juce::ModifierKeys::currentModifiers = buttons;
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, toPeerPosition (component, localPosition),
                           buttons, juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, eventTime);
}

void GuiAppFixture::pressAt (juce::Component& component, juce::Point<float> localPosition)
{
    pressAt (component, localPosition, juce::Time::currentTimeMillis());
}

void GuiAppFixture::releaseAt (juce::Component& component, juce::Point<float> localPosition)
{
    releaseAt (component, localPosition, juce::Time::currentTimeMillis());
}

void GuiAppFixture::pressAt (juce::Component& component, juce::Point<float> localPosition, juce::int64 eventTime)
{
    // Over the point first, so JUCE sees the pointer arrive before the button goes down.
    sendMouse (component, localPosition, juce::ModifierKeys(), eventTime);
    sendMouse (component, localPosition, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), eventTime);
}

void GuiAppFixture::releaseAt (juce::Component& component, juce::Point<float> localPosition, juce::int64 eventTime)
{
    sendMouse (component, localPosition, juce::ModifierKeys(), eventTime);
}

void GuiAppFixture::moveTo (juce::Component& component, juce::Point<float> localPosition)
{
    sendMouse (component, localPosition, juce::ModifierKeys(), juce::Time::currentTimeMillis());
}

void GuiAppFixture::dragTo (juce::Component& component, juce::Point<float> localPosition, juce::int64 eventTime)
{
    sendMouse (component, localPosition, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), eventTime);
}

void GuiAppFixture::wheelAt (juce::Component& component, juce::Point<float> localPosition, float deltaX, float deltaY)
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

bool GuiAppFixture::pressKey (const juce::KeyPress& key)
{
    return getPeer().handleKeyPress (key);
}

void GuiAppFixture::clickAt (juce::Component& component, juce::Point<float> localPosition)
{
    pressAt (component, localPosition);
    releaseAt (component, localPosition);
}

bool GuiAppFixture::dropFilesAt (juce::Component& component, juce::Point<float> localPosition, const juce::StringArray& files)
{
    juce::ComponentPeer::DragInfo info;
    info.files = files;
    info.position = toPeerPosition (component, localPosition).roundToInt();

    if (getPeer().handleDragDrop (info))
        return true;

    // A refused drop ends the drag, as the system's drag leaving the window does; otherwise the peer keeps
    // the component under the drop and turns the next drop at the same place away unasked.
    getPeer().handleDragExit (info);
    return false;
}

juce::Image GuiAppFixture::paintToImage (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

bool GuiAppFixture::writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

//==============================================================================
SxColorComponent& GuiAppFixture::effectControlComponent()
{
    auto& content = appComponent();

    // The window content's own column: brought in at once, where the start-up's slide leaves it.
    if (auto* existing = dynamic_cast<SxColorComponent*> (content.effectControlComponent))
    {
        if (! columnBroughtIn)
        {
            columnBroughtIn = true;
            content.effectPanelSlidIn();
        }

        return *existing;
    }

    // A component that builds no content: stand-ins for the top bar and the column, with their colours and
    // layouts.
    auto* topBar = new SxColorComponent();
    topBar->setName ("topBar");
    topBar->setComponentID ("topBar");
    topBar->colour = 0x414141ff;
    content.addAndMakeVisible (topBar);
    topBar->setBounds ("0, 0, left+parent.width, top+33");

    auto* column = new SxColorComponent();
    column->setName ("effectControlComponent");
    column->setComponentID ("effectControlComponent");
    column->colour = 0x343434ff;
    content.addAndMakeVisible (column);
    column->setBounds ("parent.width - 256, topBar.height, left + 256, parent.height");

    content.effectControlComponent = column;
    columnBroughtIn = true;
    return *column;
}
