/*
 * Builds the window, its content, the application double and the canvas for each test, and takes
 * them down again in a fixed order. The double installs itself on construction, so SetUp first
 * checks that no other is installed, and TearDown checks that it has gone.
 */
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

#include "core/app/AppServices.h"
#include "tests/support/toolkit-gui/StandInColumn.h"

/** A document window whose desktop style flags the fixture may read. */
class ToolkitGuiFixture::TestWindow : public juce::DocumentWindow
{
public:
    TestWindow() : juce::DocumentWindow ("Toolkit test", juce::Colour (120, 120, 120), juce::DocumentWindow::allButtons, false)
    {
        setUsingNativeTitleBar (true);
    }

    using juce::DocumentWindow::getDesktopWindowStyleFlags;
};

// Defaulted here because TestWindow is incomplete in the header, and unique_ptr needs the full
// type to delete it.
ToolkitGuiFixture::ToolkitGuiFixture() = default;
ToolkitGuiFixture::~ToolkitGuiFixture() = default;

juce::Component& ToolkitGuiFixture::getInputWindow() const
{
    return *window;
}

juce::Component& ToolkitGuiFixture::windowContent() const
{
    return *window->getContentComponent();
}

int ToolkitGuiFixture::getInputWindowStyleFlags() const
{
    return window->getDesktopWindowStyleFlags();
}

void ToolkitGuiFixture::SetUp()
{
    ASSERT_EQ (getAppServices(), nullptr) << "a previous test left an application";

    DesktopWindowFixture::SetUp();

    // A fatal assertion in the base SetUp only returns from that function, so this one has to stop
    // by itself.
    if (HasFatalFailure())
        return;

    window = std::make_unique<TestWindow>();

    const auto size = getContentSize();
    auto content = createContent();
    content->setSize (size.x, size.y);
    // The window takes ownership, and true makes it resize itself to fit the content.
    window->setContentOwned (content.release(), true);

    appServices = createServices();
    appServices->overlayHost = &this->windowContent();
    appServices->openSettings();

    // Where the application component lays out its canvas ("30, 34, left+parent.width - 300, top+parent.height - 150").
    auto* document = new TestDocumentView();
    this->windowContent().addAndMakeVisible (document);
    // With the default 1024 x 660 content the canvas is 724 x 510.
    document->setBounds (30, 34, size.x - 300, size.y - 150);
    appServices->document = document;

    ASSERT_EQ (getAppServices(), appServices.get());
    ASSERT_EQ (this->windowContent().getWidth(), size.x);
    ASSERT_EQ (this->windowContent().getHeight(), size.y);
}

void ToolkitGuiFixture::TearDown()
{
    closeEveryModalComponent();
    pumpFor (10);
    closeWindow();

    DesktopWindowFixture::TearDown();
    EXPECT_EQ (getAppServices(), nullptr) << "the application was not withdrawn";
    // Clears a leftover double even after the failed check, so that the next test's SetUp does not
    // fail too.
    setAppServices (nullptr);
}

void ToolkitGuiFixture::closeWindow()
{
    // The children's destructors may still ask the application: it goes last.
    window.reset();
    // Left to the destructor, the members would go in the opposite order, since appServices is
    // declared last.
    appServices.reset();
}

//==============================================================================
SxColorComponent& ToolkitGuiFixture::effectControlComponent()
{
    // The cast also gives null for an unset field, so the first call falls through and builds the
    // column.
    if (auto* existing = dynamic_cast<SxColorComponent*> (services().effectControlComponent))
        return *existing;

    auto& column = addStandInColumn (windowContent());
    services().effectControlComponent = &column;
    return column;
}
