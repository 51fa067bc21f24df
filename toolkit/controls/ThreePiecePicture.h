#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws a three-piece double-resolution picture across (0, 0, width, height) at full height: the left piece at
    x 0 and the right piece ending at the right edge, each half its picture's width, and the middle piece
    stretched over (6, width - 12) between them (the caps of the toolkit's capsules are 6 px each). Missing
    pieces and empty areas are skipped. Message thread.
*/
void drawThreePiecePicture (juce::Graphics& g, const juce::Image& left, const juce::Image& middle,
                            const juce::Image& right, int width, int height);
