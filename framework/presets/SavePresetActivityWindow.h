#pragma once

#include "core/platform/AtomicFileWrite.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/render/ThreadedActivityWindow.h"

class LayerManager;
class SxImageRgbaBytes;

//==============================================================================
/**
    The part of a preset save that may run off the message thread: the stack rendered at working size, the
    thumbnail made from it, the folder created when missing and the file written whole. Everything it reads
    from the program is handed in first (the settings and target were taken on the message thread), so it
    touches only the stack, which nothing changes while the save holds the rendering flag.

    Thread: the inputs are set and the outputs read on the message thread; run on one thread at a time.
*/
struct PresetSaveWork
{
    // Inputs
    LayerManager* layerManager = nullptr;
    SxPropertySet settings;
    juce::File target;
    bool integerThumbnailFit = true;
    bool compress = false;
    const AtomicWriteFault* fault = nullptr;

    // Outputs
    /** The working-size composite the thumbnail was made from; owned by the layers; null when the render
        gave nothing.
    */
    SxImageRgbaBytes* render = nullptr;
    juce::Result result = juce::Result::fail ("The preset was not saved.");

    void run();
};

//==============================================================================
/**
    The preset save behind the modal "Saving Preset..." card: the save's work on the activity thread while
    the user can change nothing.
*/
class SavePresetActivityWindow : public ThreadedActivityWindow
{
public:
    SavePresetActivityWindow (const juce::String& message, int stopTimeoutMs)
        : ThreadedActivityWindow (message, stopTimeoutMs) {}

    /** work->run, on the activity thread. */
    void run() override;

    //==============================================================================
    juce::String presetName;
    bool layerKind = false;
    PresetSaveWork* work = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetActivityWindow)
};
