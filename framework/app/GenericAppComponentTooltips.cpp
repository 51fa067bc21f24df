#include "framework/app/GenericAppComponentLayers.h"

#include "tools/SxTool.h"

#include <utility>

namespace
{
    // Made with JUCE's usual delay, then given the longer one the window's tooltips use.
    constexpr int initialTooltipDelayMs = 700;
    constexpr int tooltipDelayMs = 800;
}

void GenericAppComponent::updateTooltipWindow()
{
    const bool show = settings == nullptr || settings->getBoolValue ("showToolTips", true);

    if (! show || tooltipWindow != nullptr)
        return;

    // Without a parent: the tip shows on the desktop, over panels and dialogs alike.
    tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, initialTooltipDelayMs);
    tooltipWindow->setMillisecondsBeforeTipAppears (tooltipDelayMs);
    tooltipWindow->setLookAndFeel (&getLookAndFeel());
}

void GenericAppComponent::closeTooltipWindow()
{
    tooltipWindow.reset();
}

//==============================================================================
void GenericAppComponentLayers::setupTooltips()
{
    setupExtraTooltips();

    const std::pair<juce::Button*, const char*> table[] = {
        { getPhotoButton,   "Load a photo or project" },
        { isPluginSession() ? nullptr : savePhotoButton, "Save your image or project" },
        { cropButton,       "Cut out an area of your image hiding the rest" },
        { zoomInButton,     "Zoom in to examine small details : keyboard (+)" },
        { panTool,          "Move your image within the app (spacebar)" },
        { zoomOutButton,    "Zoom Out to view a larger proportion of your image : keyboard (-)" },
        { redoButton,       "Redo the last edit that was undone" },
        { originalButton,   "Hold down to view the original image for a quick comparison" },
        { infoButton,       "Opens up the Product Tips dialog" },
        { productsButton,   "Takes you to our website" },
        { leftArrowButton,  "Click to hide/show layers and settings" },
    };

    // A session leaves some buttons out (the crop button of a plug-in session, for one). A plug-in session's
    // save button is the host's "Apply" button, whose own tooltip says where the picture goes.
    for (const auto& [button, tooltip] : table)
        if (button != nullptr)
            button->setTooltip (tooltip);
}
