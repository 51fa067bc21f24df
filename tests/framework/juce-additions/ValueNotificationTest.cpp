// How a control's value tells its listeners about changes, as JUCE delivers it unchanged: a burst of
// changes before the message loop runs is one notification, a synchronous send after an asynchronous one
// is one notification, and a value source that goes away while its notification waits is never called.
#include "tests/support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    struct CountingListener : public juce::Value::Listener
    {
        void valueChanged (juce::Value& value) override     { ++calls; last = value.getValue(); }

        int calls = 0;
        juce::var last;
    };
}

TEST (ValueNotificationTest, TwoChangesBeforeTheLoopRunsNotifyOnce)
{
    juce::Slider slider;
    slider.setRange (0.0, 100.0);
    CountingListener listener;
    auto& value = slider.getValueObject();
    value.addListener (&listener);

    value = 10.0;
    value = 20.0;
    EXPECT_EQ (listener.calls, 0) << "delivered by the message loop, not at once";

    pumpMessagesUntil ([&] { return listener.calls > 0; });
    pumpMessagesFor (50);
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ ((double) listener.last, 20.0);
    EXPECT_EQ (slider.getValue(), 20.0) << "the slider followed its value";

    value.removeListener (&listener);
}

TEST (ValueNotificationTest, ASynchronousSendAfterAnAsynchronousOneNotifiesOnceAtTheSynchronousSend)
{
    juce::Slider slider;
    slider.setRange (0.0, 100.0);
    CountingListener listener;
    auto& value = slider.getValueObject();
    value.addListener (&listener);

    value = 30.0;
    value.getValueSource().sendChangeMessage (true);
    EXPECT_EQ (listener.calls, 1) << "at once";

    pumpMessagesFor (100);
    EXPECT_EQ (listener.calls, 1) << "the waiting asynchronous one was withdrawn";

    value.removeListener (&listener);
}

TEST (ValueNotificationTest, ASourceDestroyedWhileItsNotificationWaitsIsNeverCalled)
{
    CountingListener listener;

    {
        // The slider's value shares a source with another value; a change is waiting when both go.
        juce::Slider slider;
        juce::Value shared (juce::var (0.0));
        slider.getValueObject().referTo (shared);
        slider.getValueObject().addListener (&listener);

        shared = 40.0;
        EXPECT_EQ (listener.calls, 0);
    }

    pumpMessagesFor (100);
    EXPECT_EQ (listener.calls, 0);
}
