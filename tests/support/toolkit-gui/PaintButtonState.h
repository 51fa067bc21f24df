// Draws a button's paintButton into an image of its size, for pixel tests of button looks. Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The button painted in the given hover and pressed state onto a transparent image of its size. */
template <typename ButtonType>
juce::Image paintButtonState (ButtonType& button, bool over, bool down)
{
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    button.paintButton (g, over, down);
    return image;
}
