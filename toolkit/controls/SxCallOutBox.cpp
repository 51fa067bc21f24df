#include "toolkit/controls/SxCallOutBox.h"

#include "core/app/AppDocumentView.h"
#include "core/app/AppServices.h"

namespace
{
    // How often a box closing after a press on its target looks whether the button is up again.
    constexpr int releasePollMilliseconds = 15;

    // Float levels become bytes by truncation, as everywhere in the interface: grey 0.23 is 58, 0.8 is 204.
    juce::uint8 levelToByte (float level)
    {
        return (juce::uint8) (juce::jlimit (0.0f, 1.0f, level) * 255.0f);
    }
}

SxCallOutBox::SxCallOutBox (juce::Component& content, juce::Rectangle<int> areaToPointTo, juce::Component* parent,
                            bool verticalOnly)
    : CallOutBoxBase (content, areaToPointTo, parent, verticalOnly),
      juce::ComponentMovementWatcher (this)
{
    // Modal overlays take no focus; Escape has to reach this box all the same.
    setWantsKeyboardFocus (true);

    if (isShowing())
        grabKeyboardFocus();
}

SxCallOutBox::~SxCallOutBox() = default;

//==============================================================================
void SxCallOutBox::dismiss()
{
    if (closing)
        return;

    closing = true;

    auto* app = getAppServices();

    if (app != nullptr && app->isQuitRequested())
        return;

    if (app != nullptr)
        app->hideModalOverlay (this);
    else if (isCurrentlyModal (false))
        exitModalState (0);

    setVisible (false);

    // The receiver may delete this box: nothing may touch it after the call.
    if (auto* callback = std::exchange (closeCallback, nullptr))
        callback->controlChanged (this);
}

bool SxCallOutBox::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    dismiss();
    return true;
}

bool SxCallOutBox::canModalEventBeSentToComponent (const juce::Component* target)
{
    if (! documentPassthrough)
        return false;

    auto* app = getAppServices();
    auto* view = app != nullptr ? app->getDocumentView() : nullptr;
    return view != nullptr && target == &view->getViewComponent();
}

bool SxCallOutBox::pressLandedOnTarget() const
{
    // A file drop comes with no button down; only a press can land on the target.
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();

    if (! mouse.isDragging())
        return false;

    auto position = mouse.getLastMouseDownPosition();

    if (auto* parent = getParentComponent())
        position = parent->getLocalPoint (nullptr, position);

    return getTargetArea().toFloat().contains (position);
}

void SxCallOutBox::inputAttemptWhenModal()
{
    if (closing)
        return;

    if (pressLandedOnTarget())
    {
        // Closing now would let the press through to the control that opened the box, which would open it
        // again; so would closing while the button is still held (its drags and release would reach the
        // control). Staying modal until the release swallows the whole click.
        dismissAfterRelease();
        return;
    }

    dismiss();
}

void SxCallOutBox::dismissAfterRelease()
{
    juce::Component::SafePointer<SxCallOutBox> self (this);

    juce::Timer::callAfterDelay (releasePollMilliseconds, [self]
    {
        if (self == nullptr)
            return;

        if (juce::Desktop::getInstance().getMainMouseSource().isDragging())
            self->dismissAfterRelease();
        else
            self->dismiss();
    });
}

//==============================================================================
void SxCallOutBox::paint (juce::Graphics& g)
{
    const auto grey = levelToByte (0.23f);
    g.setColour (juce::Colour (grey, grey, grey, levelToByte (boxAlpha)));
    g.fillPath (getOutline());

    g.setColour (juce::Colour ((juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 255, levelToByte (0.8f)));
    g.strokePath (getOutline(), juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void SxCallOutBox::visibilityChanged()
{
    CallOutBoxBase::visibilityChanged();

    if (isShowing() && ! closing)
        grabKeyboardFocus();
}

void SxCallOutBox::componentMovedOrResized (bool, bool)
{
}

void SxCallOutBox::componentPeerChanged()
{
}

void SxCallOutBox::componentVisibilityChanged()
{
    // Hidden by anyone (itself, a parent, the window going away): close as if dismissed.
    if (! isShowing() && ! closing)
        dismiss();
}
