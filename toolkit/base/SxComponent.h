#pragma once

#include "framework/juce-additions/ComponentHooks.h"
#include "toolkit/base/SxCallbacks.h"

//==============================================================================
/**
    The base of every widget, panel and most dialogs of the toolkit. Message thread.

    A hooked JUCE component that is also an SxUpdateComponent (update refreshes it from its model; nothing
    here) and an SxModelInputCallback (so it can serve as another component's delegate).

    Ownership: a component owns its children. Children are made with new and never held by value; this
    destructor, and the destructor of every toolkit class derived from it, starts with deleteAllChildren(),
    so children go before the looks and listeners they use. A component that must outlive its parent is
    removed from it first; a class that attaches a component it does not own detaches it in its destructor.
*/
class SxComponent : public WithComponentHooks<juce::Component>,
                    public SxUpdateComponent,
                    public SxModelInputCallback
{
public:
    explicit SxComponent (const juce::String& componentName = {});
    ~SxComponent() override;

    /** Tells the delegate (inputDismissed with this) when one is set; the component stays where it is. */
    void dismiss() override;

    /** Nothing. */
    void update() override;

    /** Told when this component is dismissed; not owned. Null after construction. */
    SxModelInputCallback* delegate = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxComponent)
};
