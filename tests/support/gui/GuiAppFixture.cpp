#include "tests/support/gui/GuiAppFixture.h"

#include "framework/document/GenericAppDocument.h"
#include "tests/support/toolkit-gui/StandInColumn.h"

void GuiAppFixture::SetUp()
{
    ASSERT_EQ (getGlobalAppComponent(), nullptr) << "a previous test left an application component";

    DesktopWindowFixture::SetUp();

    if (HasFatalFailure())
        return;

    // Legal without initialise: the test main has set JUCEApplicationBase::createInstance.
    app.reset (createApplication());
    app->createMainWindow (false);

    // The window sizes its content from the displays; the tests lay out against one fixed size.
    const auto size = getContentSize();
    app->mainWindow->setContentComponentSize (size.x, size.y);

    // The component made its main look JUCE's default: it draws with the pinned font too.
    pinDefaultFont();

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

    DesktopWindowFixture::TearDown();
    gAppDocument = nullptr;

    EXPECT_EQ (getGlobalAppComponent(), nullptr) << "the application component was not withdrawn";
    setGlobalAppComponent (nullptr);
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

    // A component that builds no content: stand-ins for the top bar and the column.
    auto& column = addStandInColumn (content);
    content.effectControlComponent = &column;
    columnBroughtIn = true;
    return column;
}
