#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The one list of interface pictures the generator draws. Build tool only (runs at build time, one thread).
//
// Interface pictures are double resolution: the program draws them at half their pixel size. Each drawing
// function paints a whole picture into a transparent ARGB image of exactly the row's size.

/** One row of the table: the picture's name (lowercase letters, digits and underscores; it becomes
    "<name>.png" and the name InterfacePictures::get looks it up by), its exact pixel size and the function
    that draws it.
*/
struct InterfacePictureSpec
{
    const char* name;
    int width;
    int height;
    void (*draw) (juce::Graphics& g, int width, int height);
};

/** Every picture, in table order. */
const std::vector<InterfacePictureSpec>& getInterfacePictureTable();

//==============================================================================
// Drawing functions, one per picture, grouped by the layer whose widgets use them.

// toolkit/base (ToolkitBasePictures.cpp)
void drawActivitySpinner (juce::Graphics&, int width, int height);
void drawActivityFinished (juce::Graphics&, int width, int height);
void drawSplitterBar (juce::Graphics&, int width, int height);
void drawSplitterGrip (juce::Graphics&, int width, int height);
