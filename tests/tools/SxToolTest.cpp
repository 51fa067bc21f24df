// The canvas tool base: construction, the activation protocol, its button and its options panel.
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "tools/SxTool.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
    // Images compare equal in JUCE when they share the same pixel data, not when their colours
    // match. The checks below therefore show that the tool hands back the very picture it was
    // given.
    juce::Image solidImage (juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        image.clear (image.getBounds(), colour);
        return image;
    }

    // Both callbacks write to one list held by reference, so the log shows the order between them
    // as well as what each was told. The list has to outlive them.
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
        // Only records the request, null included, and does not change the tool, so a test has to
        // call setActive itself.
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

// Covers a full switch on and off with a document and two callbacks, then an inactive tool
// switched off again, and last a tool with neither document nor callbacks.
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
    // Set by hand, because activation leaves this pointer as it is; deactivation clears it, but
    // only when it points to the tool being switched off.
    document.currentTool = &tool;

    tool.setActive (true);
    EXPECT_TRUE (tool.isActive());
    EXPECT_EQ (tool.getNormalImage(), down);
    EXPECT_EQ (tool.getOverImage(), down);
    EXPECT_EQ (tool.getDownImage(), down);
    EXPECT_EQ (document.currentTool, &tool);

    // The crosshair makes the reset visible: without it the cursor could be the normal one from
    // the start and the check would prove nothing.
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

// The request depends on the tool's own state: an inactive tool asks the application to make it
// current, and an active one asks for null.
TEST (SxTool, ButtonClickAsksForThisToolOrForNone)
{
    TempDataFolder folder;
    SxTool tool ("tool");

    tool.buttonClicked (&tool);     // no application component: nothing happens

    // The tool is not given the application component, yet the click after this line reaches it,
    // so constructing one is enough for the tool to find it.
    ToolRecordingApp app;
    tool.buttonClicked (&tool);
    tool.setActive (true);
    tool.buttonClicked (&tool);

    ASSERT_EQ (app.requested.size(), 2);
    EXPECT_EQ (app.requested[0], &tool);
    EXPECT_EQ (app.requested[1], nullptr) << "a click on the current tool leaves no tool current";
}

// Children are added with addChildComponent, which leaves them invisible, so the update does not
// depend on a control being shown. It stops at the panel's own children: the one inside holder is
// not reached.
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

// There is no result to compare; the test passes when both calls return, first with no document
// and then with one that has no picture set.
TEST (SxTool, RepaintDocumentNeedsADocument)
{
    SxTool tool;
    tool.repaintDocument();

    GenericAppDocument document (false);
    tool.document = &document;
    tool.repaintDocument();
    SUCCEED();
}

// Runs whole gestures through the document with the plain base tool active, and checks that zoom,
// view offset and pinch span come out as they went in.
TEST (SxTool, DefaultPointerHooksChangeNothingWithOneTwoOrThreePointers)
{
    // Tells pointers apart by the event's orientation, so one mouse can hold several.
    struct MultiPointerDocument : public GenericAppDocument
    {
        MultiPointerDocument() : GenericAppDocument (false) {}
        int getPointerIndex (const juce::MouseEvent& e) const override     { return (int) e.orientation; }
    };

    MultiPointerDocument document;
    document.setSize (400, 300);
    SxImageRgbaBytes picture (800, 600);
    document.setImage (&picture);
    // Zoom and offset are set to values of their own, so a hook that put them back to defaults
    // would show up as well as one that moved the view.
    document.zoom = 0.5f;
    document.viewOffset = { 12.0f, 8.0f };

    SxTool tool;
    tool.document = &document;
    document.currentTool = &tool;
    tool.setActive (true);

    // The pointer number travels in the event's orientation argument, where getPointerIndex above
    // reads it back.
    const auto event = [&] (float x, float y, int pointer)
    {
        const juce::Point<float> position (x, y);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f,
                                 (float) pointer, 0.0f, 0.0f, 0.0f, &document, &document, juce::Time(), position,
                                 juce::Time(), 1, false);
    };

    for (int pointers = 1; pointers <= 3; ++pointers)
    {
        for (int i = 0; i < pointers; ++i)
            document.mouseDown (event (100.0f + 50.0f * (float) i, 100.0f, i));

        ASSERT_EQ (document.getActiveMouseEvents().size(), pointers);

        // The pointers also spread: the first two start 50 px apart, at 100 and 150, and end 150
        // px apart, at 20 and 170. A tool that panned or pinched would change the view here.
        for (int i = 0; i < pointers; ++i)
            document.mouseDrag (event (20.0f + 150.0f * (float) i, 200.0f, i));

        // Pointers are lifted in reverse order, the last one pressed going first, so pointer 0
        // stays down longest.
        for (int i = pointers; --i >= 0;)
            document.mouseUp (event (20.0f + 150.0f * (float) i, 200.0f, i));

        EXPECT_EQ (document.zoom, 0.5f) << pointers;
        EXPECT_EQ (document.viewOffset, juce::Point<float> (12.0f, 8.0f)) << pointers;
        EXPECT_EQ (tool.pinchSpan, 0.0f) << pointers;
    }

    // The picture is declared after the document and so is destroyed before it. Clearing the image
    // here means the document does not outlive a picture it was given by address.
    document.setImage (nullptr);
}
