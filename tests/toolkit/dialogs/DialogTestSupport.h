// The dialog tests' application double, which records what dialogs ask of it, and their fixture with a clock
// the tests move by hand. Message thread.
#pragma once

#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxCallbacks.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace dialogtest
{
    inline juce::String describe (juce::Component* component)
    {
        return component == nullptr ? juce::String ("null") : component->getName();
    }

    /** Logs overlay calls ("show <name> <alertSound>", "hide <name>"), controlChanged senders
        ("changed <name>"), tooltip calls and restoreStockPresets, in order; the overlays still work. It is
        the dialogs' change callback too, as the application component is.
    */
    struct RecordingAppServices : public TestAppServices,
                                  public SxControlChangedCallback
    {
        void showModalOverlay (juce::Component* component, bool alertSound) override
        {
            events.add ("show " + describe (component) + (alertSound ? " true" : " false"));
            TestAppServices::showModalOverlay (component, alertSound);
        }

        void hideModalOverlay (juce::Component* component) override
        {
            events.add ("hide " + describe (component));
            TestAppServices::hideModalOverlay (component);
        }

        void controlChanged (juce::Component* sender) override
        {
            events.add ("changed " + describe (sender));
            senders.add (sender);
        }

        void updateTooltipWindow() override     { events.add ("updateTooltipWindow"); }
        void closeTooltipWindow() override      { events.add ("closeTooltipWindow"); }
        void restoreStockPresets() override     { events.add ("restoreStockPresets"); }

        juce::StringArray events;
        juce::Array<juce::Component*> senders;
    };

    /** The window content, counting its whole-area paints (a repaint of it, not of a child's area). */
    struct PaintCountingContent : public TestWindowContent
    {
        void paint (juce::Graphics& g) override
        {
            if (g.getClipBounds() == getLocalBounds())
                ++wholePaints;
        }

        int wholePaints = 0;
    };

    /** The child of parent with that component name, searching the whole subtree; null when none. */
    inline juce::Component* findNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getName() == name)
                return child;

            if (auto* found = findNamed (*child, name))
                return found;
        }

        return nullptr;
    }

    /** Every label directly in parent with that name, in child order. */
    inline juce::Array<juce::Label*> labelsNamed (juce::Component& parent, const juce::String& name)
    {
        juce::Array<juce::Label*> labels;

        for (auto* child : parent.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getName() == name)
                labels.add (label);

        return labels;
    }
}

//==============================================================================
class DialogFixture : public ToolkitGuiFixture
{
protected:
    std::unique_ptr<TestAppServices> createServices() override
    {
        return std::make_unique<dialogtest::RecordingAppServices>();
    }

    std::unique_ptr<TestWindowContent> createContent() override
    {
        return std::make_unique<dialogtest::PaintCountingContent>();
    }

    dialogtest::RecordingAppServices& recorder()
    {
        return static_cast<dialogtest::RecordingAppServices&> (services());
    }

    dialogtest::PaintCountingContent& paintCounter()
    {
        return static_cast<dialogtest::PaintCountingContent&> (windowContent());
    }

    /** Puts the animator on this fixture's clock, which moves only through advance. The first tick on the
        new clock only takes its time, so the running slide goes on from there.
    */
    void useTestClock (EaseComponentAnimator& animator)
    {
        animator.setClock ([this] { return now; });
        animator.timerCallback();
    }

    /** Moves the test clock on and lets the animator take one step. */
    void advance (EaseComponentAnimator& animator, int milliseconds)
    {
        now += (juce::uint32) milliseconds;
        animator.timerCallback();
    }

    juce::uint32 now = 5000;
};
