/*
 * Fixes the panel's flags to a visible title bar and no extra bottom space, and adds a top strip
 * on request.
 */
#include "toolkit/dialogs/SxDialogPanelComponent.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/HorizontalTileComponent.h"

SxDialogPanelComponent::SxDialogPanelComponent()
    : SxPanelComponent (false, false)
{
}

SxDialogPanelComponent::~SxDialogPanelComponent()
{
    deleteAllChildren();
}

void SxDialogPanelComponent::createDialogTitleBar()
{
    const auto inset = InterfacePictures::get ("panel_centre_inset");
    // One picture serves as both ends and the middle.
    auto* strip = new HorizontalTileComponent (inset, inset, inset);
    addAndMakeVisible (strip);
    strip->setBounds ("0, 0, left+parent.width, top+27");
}
