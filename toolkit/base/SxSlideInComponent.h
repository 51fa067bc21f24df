#pragma once

#include "toolkit/base/SxComponent.h"

#include <memory>

class EaseComponentAnimator;
class SxPanelComponent;
class SxSlideInComponent;
class SxThreeImageButton;

//==============================================================================
/** The owner of a slide-in panel, told once when the panel has slid out. Never deleted through this
    interface.
*/
class SxSlideInComponentCallback
{
public:
    virtual ~SxSlideInComponentCallback() = default;

    /** The close button was clicked (or closePanel called). */
    virtual void slideInClosed (SxSlideInComponent* panel) = 0;

    /** The panel was dismissed (a press elsewhere, a file drop). */
    virtual void slideInDismissed (SxSlideInComponent* panel)    { (void) panel; }
};

//==============================================================================
/**
    A modal panel that slides in from the right over the application's right-hand column (or over the tabs),
    with a title, a content component and a close button at the bottom. Message thread.

    showPanel places it just right of its host, makes it modal and slides it in: timer 50 (100 ms) starts a
    300 ms slide along curve 10, timer 51 (350 ms later) pins it by a layout expression so it follows its
    host. The close button (closePanel) or a dismissal slides it out over 500 ms; 550 ms after the request
    timer 201 or 200 tells the owner (slideInClosed or slideInDismissed), ends the modal state and posts the
    panel's deletion, with its content. The owner is told once, however often the panel is closed; timers
    that fire later are ignored. A panel deleted before that still ends its modal state.
*/
class SxSlideInComponent : public SxComponent,
                           public juce::Button::Listener,
                           public juce::MultiTimer
{
public:
    static constexpr int slideInTimerId = 50;
    static constexpr int pinTimerId = 51;
    static constexpr int dismissedTimerId = 200;
    static constexpr int closedTimerId = 201;

    /** owner may be null (then nobody is told). */
    SxSlideInComponent (const juce::String& componentName, SxSlideInComponentCallback* owner);
    ~SxSlideInComponent() override;

    void timerCallback (int timerID) override;

    /** A click on the button named "closeButton" closes the panel; other buttons are ignored. */
    void buttonClicked (juce::Button*) override;

    /** Builds the panel in its host (the application's tab controller when overTabs is set, else its
        right-hand column), off-screen at the right, makes it modal and starts the slide-in. content (may be
        null) is owned from then on. Nothing when the application component or the host is missing.
    */
    virtual void showPanel (const juce::String& title, juce::Component* content, const juce::String& closeButtonText,
                            bool overTabs);

    /** Slides out; the owner then gets slideInClosed. */
    virtual void closePanel();

    /** Slides out; the owner then gets slideInDismissed. */
    void dismiss() override;

    /** The animator of the slides; public so tests can drive it. */
    EaseComponentAnimator& getAnimator() noexcept           { return *animator; }

    /** The parts, null before showPanel. Children. */
    SxPanelComponent* getFrame() const noexcept             { return frame; }
    SxComponent* getInsideComponent() const noexcept        { return insideComponent; }
    SxThreeImageButton* getCloseButton() const noexcept     { return closeButton; }

protected:
    SxSlideInComponentCallback* owner;
    SxPanelComponent* frame = nullptr;
    SxComponent* insideComponent = nullptr;
    SxThreeImageButton* closeButton = nullptr;

private:
    void slideOut (int timerID);
    void finish (bool closed);

    std::unique_ptr<EaseComponentAnimator> animator;

    // Set once the owner has been told: late timers and further closes do nothing.
    bool finished = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSlideInComponent)
};
