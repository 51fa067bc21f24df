/*
 * Draws the splitter bar from two shared pictures and, when a drag moves it, runs the owner's
 * resized so that the panels follow the bar.
 */
#include "framework/app/GenericAppComponentStretchableLayoutResizerBar.h"

#include "framework/app/GenericAppComponent.h"
#include "resources/pictures/InterfacePictures.h"

GenericAppComponentStretchableLayoutResizerBar::~GenericAppComponentStretchableLayoutResizerBar()
{
}

void GenericAppComponentStretchableLayoutResizerBar::paint (juce::Graphics& g)
{
    // Decoded once for the process by InterfacePictures.
    const auto bar = InterfacePictures::get ("splitter_bar");
    const auto grip = InterfacePictures::get ("splitter_grip");

    g.drawImage (bar, 0, 0, getWidth(), getHeight(), 0, 0, bar.getWidth(), bar.getHeight());
    g.drawImage (grip, getWidth() / 2 - 3, 1, 6, 6, 0, 0, grip.getWidth(), grip.getHeight());
}

void GenericAppComponentStretchableLayoutResizerBar::hasBeenMoved()
{
    // owner starts as null, so a move before it is set lays nothing out.
    if (owner != nullptr)
        owner->resized();
}
