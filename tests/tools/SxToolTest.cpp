// The canvas tool base: construction, the activation protocol, its button and its options panel.
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "tools/SxTool.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image solidImage (juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        image.clear (image.getBounds(), colour);
        return image;
    }

    struct LoggingCallback : public SxToolCallback
    {
        LoggingCallback (juce::StringArray& l, const char* n) : log (l), name (n) {}

        void toolActivationChanged (SxTool* tool, bool active) override
        {
            log.add (juce::String (name) + (active ? " on " : " off ") + tool->getName());
        }

        juce::StringArray& log;
        const char* name;
    };

    /** Records the tools it is asked to make current. */
    struct ToolRecordingApp : public GenericAppComponent
    {
        void setCurrentTool (SxTool* tool) override     { requested.add (tool); }
        juce::Array<SxTool*> requested;
    };

    struct CountingControl : public SxComponent
    {
        void update() override      { ++updates; }
        int updates = 0;
    };
}

TEST (SxTool, ConstructionGivesAnInactiveButtonWithItsPanel)
{
    const auto normal = solidImage (juce::Colours::grey), over = solidImage (juce::Colours::white),
               down = solidImage (juce::Colours::cyan);
    SxTool tool ("panTool", normal, over, down);

    EXPECT_EQ (tool.getName(), "panTool");
    EXPECT_FALSE (tool.isActive());
    EXPECT_EQ (tool.getNormalImage(), normal);
    EXPECT_EQ (tool.getOverImage(), over);
    EXPECT_EQ (tool.getDownImage(), down);
    ASSERT_NE (tool.toolUIComponent, nullptr);
    EXPECT_EQ (tool.toolUIComponent->getName(), "toolUIComponent");
    EXPECT_EQ (getLayoutExpression (*tool.toolUIComponent), "0, 0, left + parent.width, top + parent.height");
    EXPECT_EQ (tool.document, nullptr);
    EXPECT_EQ (tool.toolCallback, nullptr);
}

TEST (SxTool, ActivationShowsTheDownPictureTellsTheCallbacksAndLeavesTheDocument)
{
    const auto normal = solidImage (juce::Colours::grey), over = solidImage (juce::Colours::white),
               down = solidImage (juce::Colours::cyan);
    SxTool tool ("tool", normal, over, down);
    juce::StringArray log;
    LoggingCallback first (log, "first"), second (log, "second");
    tool.toolCallback = &first;
    tool.secondToolCallback = &second;

    GenericAppDocument document (false);
    tool.document = &document;
    document.currentTool = &tool;

    tool.setActive (true);
    EXPECT_TRUE (tool.isActive());
    EXPECT_EQ (tool.getNormalImage(), down);
    EXPECT_EQ (tool.getOverImage(), down);
    EXPECT_EQ (tool.getDownImage(), down);
    EXPECT_EQ (document.currentTool, &tool);

    document.setMouseCursor (juce::MouseCursor::CrosshairCursor);
    tool.setActive (false);
    EXPECT_EQ (log.joinIntoString ("|"), "first on tool|second on tool|first off tool|second off tool");
    EXPECT_EQ (tool.getNormalImage(), normal);
    EXPECT_EQ (tool.getOverImage(), over);
    EXPECT_EQ (document.currentTool, nullptr) << "the document no longer routes to it";
    EXPECT_EQ (document.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // Another tool's place in the document is left alone; an inactive tool still resets the cursor.
    SxTool other;
    document.currentTool = &other;
    document.setMouseCursor (juce::MouseCursor::CrosshairCursor);
    tool.setActive (false);
    EXPECT_EQ (document.currentTool, &other);
    EXPECT_EQ (document.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // Without a document or callbacks it only stores the state.
    SxTool alone;
    alone.setActive (true);
    EXPECT_TRUE (alone.isActive());
}

TEST (SxTool, ButtonClickAsksForThisToolOrForNone)
{
    TempDataFolder folder;
    SxTool tool ("tool");

    tool.buttonClicked (&tool);     // no application component: nothing happens

    ToolRecordingApp app;
    tool.buttonClicked (&tool);
    tool.setActive (true);
    tool.buttonClicked (&tool);

    ASSERT_EQ (app.requested.size(), 2);
    EXPECT_EQ (app.requested[0], &tool);
    EXPECT_EQ (app.requested[1], nullptr) << "a click on the current tool leaves no tool current";
}

TEST (SxTool, UpdateToolUIReachesDirectChildrenOnly)
{
    SxTool tool;
    auto* direct = new CountingControl();
    auto* holder = new juce::Component();
    auto* nested = new CountingControl();
    holder->addChildComponent (nested);
    tool.toolUIComponent->addChildComponent (direct);
    tool.toolUIComponent->addChildComponent (holder);

    tool.updateToolUI();
    EXPECT_EQ (direct->updates, 1);
    EXPECT_EQ (nested->updates, 0);

    holder->deleteAllChildren();        // the panel deletes only its own children
}

TEST (SxTool, RepaintDocumentNeedsADocument)
{
    SxTool tool;
    tool.repaintDocument();

    GenericAppDocument document (false);
    tool.document = &document;
    tool.repaintDocument();
    SUCCEED();
}
