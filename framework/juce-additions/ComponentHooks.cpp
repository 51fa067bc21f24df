#include "framework/juce-additions/ComponentHooks.h"

namespace
{
    const juce::Identifier layoutExpressionProperty ("glintwoodLayoutExpression");

    //==============================================================================
    // Holds a layout expression until the component has a parent, then hands over to JUCE's relative
    // rectangle positioner (which replaces, and so deletes, this one).
    class PendingLayoutPositioner : public juce::Component::Positioner,
                                    private juce::ComponentListener
    {
    public:
        PendingLayoutPositioner (juce::Component& c, const juce::String& text)
            : juce::Component::Positioner (c), expression (text)
        {
            c.addComponentListener (this);
        }

        ~PendingLayoutPositioner() override
        {
            if (listening)
                getComponent().removeComponentListener (this);
        }

        void applyNewBounds (const juce::Rectangle<int>& newBounds) override
        {
            getComponent().setBounds (newBounds);
        }

    private:
        void componentParentHierarchyChanged (juce::Component& c) override
        {
            if (c.getParentComponent() != nullptr)
                juce::RelativeRectangle (expression).applyToComponent (c);   // deletes this: nothing may follow
        }

        // A component deletes its listener list before its positioner, so stop listening while the list is
        // still there. (deleteAllChildren takes each child off its parent before deleting it, which leaves
        // a laid-out child with this positioner at its deletion.)
        void componentBeingDeleted (juce::Component& c) override
        {
            c.removeComponentListener (this);
            listening = false;
        }

        const juce::String expression;
        bool listening = true;
    };
}

void setLayoutExpression (juce::Component& component, const juce::String& expression)
{
    component.getProperties().set (layoutExpressionProperty, expression);

    if (component.getParentComponent() != nullptr)
        juce::RelativeRectangle (expression).applyToComponent (component);
    else
        component.setPositioner (new PendingLayoutPositioner (component, expression));
}

void layoutExpressionParentChanged (juce::Component& component)
{
    if (component.getParentComponent() != nullptr || component.getPositioner() == nullptr)
        return;

    // Only JUCE's relative positioner, which the expression made; a positioner set otherwise stays.
    if (dynamic_cast<juce::RelativeCoordinatePositionerBase*> (component.getPositioner()) == nullptr)
        return;

    const auto expression = getLayoutExpression (component);

    if (expression.isNotEmpty())
        component.setPositioner (new PendingLayoutPositioner (component, expression));
}

juce::String getLayoutExpression (const juce::Component& component)
{
    return component.getProperties()[layoutExpressionProperty].toString();
}

void setComponentEnabled (juce::Component* component, bool shouldBeEnabled)
{
    if (component == nullptr)
        return;

    if (auto* hooked = dynamic_cast<ComponentHooks*> (component))
        hooked->setEnabled (shouldBeEnabled);
    else
        component->setEnabled (shouldBeEnabled);
}
