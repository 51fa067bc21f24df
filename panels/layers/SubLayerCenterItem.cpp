/*
 * Creates the label from name, so name must be set before buildInterface is called.
 */
#include "panels/layers/SubLayerCenterItem.h"

#include "toolkit/base/SxLabel.h"

void SubLayerCenterItem::buildInterface()
{
    label = new SxLabel ({}, name);
    addAndMakeVisible (label);
    label->setBounds ("0, 0, left + 95, top + 20");
    styleLabel (juce::Colour (52, 52, 52));
}
