#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

//==============================================================================
/**
    Keeps a process-wide look until JUCE shuts down. Message thread.

    The shared looks (slider, no-disable) are made on first use behind a process-wide pointer. The program
    never deletes them: it quits without running destructors. Where JUCE does shut down (tests, the
    gallery), this holder deletes the look at shutdown and clears the pointer, so the leak detector stays
    quiet and a later call makes a fresh one.
*/
class SharedLookHolder : public juce::DeletedAtShutdown
{
public:
    SharedLookHolder (std::unique_ptr<juce::LookAndFeel> look, std::function<void()> clearPointer);
    ~SharedLookHolder() override;

private:
    std::unique_ptr<juce::LookAndFeel> look;
    std::function<void()> clearPointer;

    JUCE_DECLARE_NON_COPYABLE (SharedLookHolder)
};

/** The look behind pointer, made (and handed to a SharedLookHolder) when the pointer is null. */
template <typename LookType>
LookType* getSharedLook (LookType*& pointer)
{
    if (pointer == nullptr)
    {
        auto look = std::make_unique<LookType>();
        pointer = look.get();
        new SharedLookHolder (std::move (look), [&pointer] { pointer = nullptr; });
    }

    return pointer;
}
