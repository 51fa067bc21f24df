#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    The interface pictures, drawn by the picture generator when the program is built and embedded in it,
    looked up by name ("activity_spinner"). Pictures are double resolution: draw them at half their pixel
    size.

    Each picture is decoded on first use and kept until JUCE shuts down, so callers may fetch it every time
    they paint. Thread: any (the cache takes a lock).
*/
class InterfacePictures
{
public:
    /** The picture of that name; a null image (and a debug assertion) when there is none. */
    static juce::Image get (const juce::String& name);

    /** The embedded PNG bytes of that picture, with their length in size; null (and size 0) when there is
        none. The bytes live as long as the program.
    */
    static const void* getData (const juce::String& name, int& size);

    /** The names of every embedded picture, in the generator's order. */
    static juce::StringArray names();

private:
    InterfacePictures() = delete;
};
