#pragma once

#include "toolkit/dialogs/SxPanelComponent.h"

//==============================================================================
/**
    The titled panel as the frame of modal dialogs (the colour picker's dialog, the naming dialog, the
    alerts): a panel with its title bar and without extra bottom space. Message thread.
*/
class SxDialogPanelComponent : public SxPanelComponent
{
public:
    SxDialogPanelComponent();
    ~SxDialogPanelComponent() override;

    /** Adds a 27 px strip of the centre-inset picture across the top of the panel. */
    virtual void createDialogTitleBar();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxDialogPanelComponent)
};
