#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EaseComponentAnimator;
class AppServices;

// The pieces both alerts (SxAlertComponent, SxPluginAlertComponent) are built from. Message thread.

namespace AlertParts
{
    constexpr int width = 600;
    constexpr int height = 200;

    /** The slides in and out and the delays of the reports and the deletion after a click. */
    constexpr int slideMs = 300;
    constexpr int deleteAfterMs = 600;

    /** Timer ids both alerts use: anchoring at rest after the slide in, and the deletion after closing. */
    constexpr int anchorTimer = 1;
    constexpr int deleteTimer = 3;

    /** Just above the top edge of the window, centred. */
    extern const char* const startLayout;

    /** At rest, centred with the top 25 px hidden: set once the slide in has ended, so the alert follows
        the window's width.
    */
    extern const char* const restLayout;

    /** The first steps of building an alert: its name and size, added to the application component at the
        start layout, the frame and the icon at iconLayout. The application component, or null.
    */
    AppServices* begin (juce::Component& alert, const juce::String& componentName, const juce::String& iconLayout);

    /** The last steps: the slide in, the anchor timer and the modal state (when there is an application). */
    void arrive (juce::Component& alert, AppServices* app, EaseComponentAnimator& animator, juce::MultiTimer& timers);

    /** Anchors the alert at rest, unless it is closing already. */
    void anchorAtRest (juce::Component& alert, bool closing);

    /** Starts closing: false (nothing done) while the alert moves or once it is closing; else sets closing,
        stops the anchor timer and slides the alert up.
    */
    bool startClosing (juce::Component& alert, EaseComponentAnimator& animator, juce::MultiTimer& timers, bool& closing);

    /** Deletes the children, releases a modal state the alert may still have, and deletes the alert. */
    void deleteAlert (juce::Component* alert);

    /** The titled frame filling the alert, with an empty title. */
    void addFrame (juce::Component& alert);

    /** The application icon, stretched into the layout. */
    void addIcon (juce::Component& alert, const juce::String& layout);

    /** A 190 x 23 label "SxAlertLabel" in (250, 250, 250) at the layout. */
    juce::Label* addLabel (juce::Component& alert, const juce::String& text, juce::Justification justification,
                           const juce::String& layout);

    /** A captioned 97 x 31 picture button (see makeCaptionedPictureButton) at the layout, listened to. */
    juce::ImageButton* addButton (juce::Component& alert, juce::Button::Listener& listener, const juce::String& name,
                                  const juce::String& normalPicture, const juce::String& captionName,
                                  const juce::String& caption, const juce::String& layout);
}
