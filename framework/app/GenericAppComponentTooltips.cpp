#include "framework/app/GenericAppComponent.h"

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
