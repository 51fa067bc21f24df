#pragma once

#include "core/app/AppDocumentView.h"
#include "core/app/GlobalAppComponent.h"
#include "toolkit/base/SxComponent.h"
#include "toolkit/tools/SxToolCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    A canvas tool: a small image button in the tool row and, while it is the current tool, the receiver of
    the canvas's mouse input, paint hooks and the key presses the current layer declined. Owned by the layer
    that lists it (or by the application component) and deleted through this virtual destructor. Message
    thread.

    Header-only, and owned by the toolkit: layers hand tools out and the tool row holds them, core and the
    framework call their hooks, and deleting or asking a tool needs no link to the tools library. Everything
    here reaches the application only through core's global lookups and the canvas only through
    AppDocumentView.
*/
class SxTool : public juce::ImageButton,
               public juce::Button::Listener,
               public juce::MultiTimer
{
public:
    /** A tool named name showing the three pictures (rescaled with the button, proportions kept, every click
        inside it counting), inactive, listening to its own clicks, with an empty options panel.
    */
    explicit SxTool (const juce::String& name = {}, const juce::Image& normal = {}, const juce::Image& over = {},
                     const juce::Image& down = {})
        : juce::ImageButton (juce::String()),
          toolUIComponent (new SxComponent()),
          normalImage (normal), overImage (over), downImage (down)
    {
        toolUIComponent->setName ("toolUIComponent");
        setLayoutExpression (*toolUIComponent, "0, 0, left + parent.width, top + parent.height");

        setName (name);
        showPictures();
        active = false;
        addListener (this);
    }

    ~SxTool() override
    {
        removeListener (this);
        deleteAllChildren();

        if (toolUIComponent != nullptr)
        {
            toolUIComponent->deleteAllChildren();
            delete toolUIComponent;
        }
    }

    /** True while the tool is the current tool. */
    bool isActive() const noexcept                  { return active; }

    //==============================================================================
    /** Called by the document after every zoom or view change. */
    virtual void documentViewChanged()              {}

    /** A click on the tool's own button: makes it current, or leaves no tool current when it already is. */
    void buttonClicked (juce::Button*) override
    {
        setGlobalCurrentTool (active ? nullptr : this);
    }

    /** The activation protocol: stores the state, tells the two callbacks (each when set), shows the down
        picture in every state while active, and when deactivated leaves the document (when it was the
        document's tool) and gives it the normal arrow.
    */
    virtual void setActive (bool shouldBeActive)
    {
        const bool wasActive = active;
        active = shouldBeActive;

        if (toolCallback != nullptr)
            toolCallback->toolActivationChanged (this, shouldBeActive);

        if (secondToolCallback != nullptr)
            secondToolCallback->toolActivationChanged (this, shouldBeActive);

        showPictures();

        if (document != nullptr)
        {
            if (document->getRoutedTool() == this && wasActive && ! shouldBeActive)
                document->setRoutedTool (nullptr);

            if (! shouldBeActive)
                document->getViewComponent().setMouseCursor (juce::MouseCursor::NormalCursor);
        }
    }

    /** Has every direct child of the options panel that is an update component re-read its model value;
        deeper controls refresh through their own parents.
    */
    virtual void updateToolUI()
    {
        if (toolUIComponent == nullptr)
            return;

        for (auto* child : toolUIComponent->getChildren())
            if (auto* updatable = dynamic_cast<SxUpdateComponent*> (child))
                updatable->update();
    }

    /** Repaints the whole document when there is one. */
    virtual void repaintDocument()
    {
        if (document != nullptr)
            document->getViewComponent().repaint();
    }

    void timerCallback (int timerId) override       { (void) timerId; }

    /** Before the picture is drawn, and after it and its overlays (displayArea: where the picture lies in
        the view). Only while the tool is active and the document shows tool overlays.
    */
    virtual void paintUnderDocument (juce::Graphics& g)                             { (void) g; }
    virtual void paintOverDocument (juce::Graphics& g, const SxRect& displayArea)   { (void) g; (void) displayArea; }

    /** Keys the current layer declined; true when the tool used it. */
    virtual bool documentKeyPressed (const juce::KeyPress& key)     { (void) key; return false; }
    virtual bool documentKeyStateChanged (bool isKeyDown)           { (void) isKeyDown; return false; }

    virtual void extraHook1()                       {}
    virtual void extraHook2()                       {}
    virtual void extraHook3()                       {}

    /** The canvas's mouse input while no intercept callback is installed, the tool is active and a picture
        is shown. The document has updated its held pointers before the down, drag and up calls.
    */
    virtual void documentMouseUp (const juce::MouseEvent& e)        { (void) e; }
    virtual void documentMouseMove (const juce::MouseEvent& e)      { (void) e; }
    virtual void documentMouseDown (const juce::MouseEvent& e)      { (void) e; }
    virtual void documentMouseDrag (const juce::MouseEvent& e)      { (void) e; }
    virtual void documentMouseEnter (const juce::MouseEvent& e)     { (void) e; }
    virtual void documentMouseExit (const juce::MouseEvent& e)      { (void) e; }

    //==============================================================================
    /** The tool row sets the first one to itself while it shows the tool; neither is owned. */
    SxToolCallback* toolCallback = nullptr;

    /** The canvas the tool works on (null: none); the document stores itself here before every call it makes.
        Not owned.
    */
    AppDocumentView* document = nullptr;

    SxToolCallback* secondToolCallback = nullptr;

    /** The tool's options panel, named "toolUIComponent" and filling the area it is put into; owned. The
        tool's controls are its children. The tool row places it while the tool is current.
    */
    SxComponent* toolUIComponent = nullptr;

    juce::Image normalImage, overImage, downImage;

    /** Kept for the two-pointer gestures of hosts that have them. */
    SxPoint pinchCentre;
    float pinchSpan = 0.0f;

protected:
    bool active = false;

private:
    void showPictures()
    {
        const auto& normal = active ? downImage : normalImage;
        const auto& over = active ? downImage : overImage;

        setImages (false, true, true,
                   normal, 1.0f, juce::Colours::transparentBlack,
                   over, 1.0f, juce::Colours::transparentBlack,
                   downImage, 1.0f, juce::Colours::transparentBlack,
                   0.0f);
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTool)
};
