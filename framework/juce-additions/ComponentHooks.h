#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The hooks every component class of the program adds to JUCE's components. Message thread.
//
// JUCE 7 is used unpatched, so the program's additions to juce::Component live in one template that every
// component class derives through: SxComponent is WithComponentHooks<juce::Component>, a hooked button is
// WithComponentHooks<juce::ImageButton>, and so on.

//==============================================================================
/** What a hooked component answers beside JUCE's own operations. Reach it from a juce::Component* with
    dynamic_cast, or use the free functions below, which do that.
*/
class ComponentHooks
{
public:
    virtual ~ComponentHooks() = default;

    /** Closes a transient component at once. Called on the current modal component when a press or a file
        drop lands on a component it blocks (see WithComponentHooks::inputAttemptWhenModal) and by
        dismissModalComponent(). Empty by default.
    */
    virtual void dismiss() {}

    /** Virtual counterpart of juce::Component::setEnabled; hooked classes may override it. */
    virtual void setEnabled (bool shouldBeEnabled) = 0;
};

//==============================================================================
/** Stores the layout expression in the component's properties, then applies it as a
    juce::RelativeRectangle as soon as the component has a parent (at once when it has one already). The
    expression names siblings by component ID ("topBar.height"), not by component name.
    The text stays readable through getLayoutExpression after the positioner is dropped.
*/
void setLayoutExpression (juce::Component& component, const juce::String& expression);

/** The text last given to setLayoutExpression, or empty. */
juce::String getLayoutExpression (const juce::Component& component);

/** Called by hooked components when their parent changes: a component taken off its parent keeps its
    layout expression pending until it has a parent again, instead of JUCE resolving it against nothing.
*/
void layoutExpressionParentChanged (juce::Component& component);

/** setEnabled through the hook when the component is hooked (so overrides run), JUCE's otherwise.
    Nothing for null.
*/
void setComponentEnabled (juce::Component* component, bool shouldBeEnabled);

//==============================================================================
/**
    Derive every component class of the program through this template.

    - A press or file drop on a component blocked by a hooked modal component calls that modal component's
      dismiss() instead of JUCE's beep; JUCE then checks the block again and delivers the press or drop when
      the modal state has ended.
    - At alpha 0, or while disabled (itself or through a parent), the component and its children take no
      mouse input: JUCE's component search skips them.
    - setEnabled and addAndMakeVisible are virtual here (they hide JUCE's non-virtual ones); callers holding a
      juce::Component* use setComponentEnabled.
    - setBounds (expression) sets a layout expression (see setLayoutExpression).

    A subclass that overrides hitTest or parentHierarchyChanged calls this template's version as well.
*/
template <typename JuceBase>
class WithComponentHooks : public JuceBase,
                           public ComponentHooks
{
public:
    using JuceBase::JuceBase;
    using JuceBase::setBounds;

    //==============================================================================
    void inputAttemptWhenModal() override
    {
        // May delete this component (a self-closing modal): nothing may touch it afterwards.
        dismiss();
    }

    bool hitTest (int x, int y) override
    {
        if (this->getAlpha() <= 0.0f || ! this->isEnabled())
            return false;

        return JuceBase::hitTest (x, y);
    }

    void parentHierarchyChanged() override
    {
        layoutExpressionParentChanged (*this);
        JuceBase::parentHierarchyChanged();
    }

    //==============================================================================
    void setEnabled (bool shouldBeEnabled) override        { JuceBase::setEnabled (shouldBeEnabled); }

    virtual void addAndMakeVisible (juce::Component* child, int zOrder = -1)
    {
        JuceBase::addAndMakeVisible (child, zOrder);
    }

    void addAndMakeVisible (juce::Component& child, int zOrder = -1)  { addAndMakeVisible (&child, zOrder); }

    //==============================================================================
    /** Sets and applies a layout expression such as "0, topBar.height, left + 256, parent.height". */
    void setBounds (const juce::String& expression)         { setLayoutExpression (*this, expression); }

    /** The expression last set, also after the positioner was dropped. */
    juce::String getLayoutExpression() const                { return ::getLayoutExpression (*this); }
};
