/*
 * Shows a preview call-out for the thumbnail under the pointer and takes it down again. Two
 * file-level pointers hold the one open box and the button that opened it, and
 * closeOpenHoverCallOut is the single place that clears them. Entering a thumbnail closes the
 * previous box before opening its own, while leaving, a counted release, the time limit and
 * destruction all end in that same method.
 */
#include "panels/presets/PresetImageListButton.h"

#include "core/app/AppServices.h"
#include "panels/presets/PresetImageButtonHoverOverComponent.h"
#include "panels/presets/PresetImageList.h"
#include "toolkit/controls/SxCallOutBox.h"

namespace
{
    // The one hover call-out open in the program, and the thumbnail that opened it.
    SxCallOutBox* gOpenCallOut = nullptr;
    PresetImageListButton* gOpenCallOutButton = nullptr;
}

PresetImageListButton::PresetImageListButton (const juce::String& componentName, const juce::String& presetPath,
                                              PresetImageList* owner)
    : SxScaleToFillImageButton (componentName), path (presetPath), list (owner)
{
}

PresetImageListButton::~PresetImageListButton()
{
    stopTimer (hoverTimerId);

    if (gOpenCallOutButton == this)
        closeOpenHoverCallOut();

    delete hoverPanel;
}

SxCallOutBox* PresetImageListButton::getOpenHoverCallOut() noexcept
{
    return gOpenCallOut;
}

void PresetImageListButton::closeOpenHoverCallOut()
{
    // Both pointers are cleared before anything is dismissed or deleted, so a nested call during
    // the teardown finds nothing open and cannot delete twice.
    auto* box = std::exchange (gOpenCallOut, nullptr);
    auto* button = std::exchange (gOpenCallOutButton, nullptr);

    if (box != nullptr)
    {
        // The box goes before the panel it shows, and without its callback, which therefore does
        // not run for this dismissal.
        box->closeCallback = nullptr;
        box->dismiss();
        delete box;
    }

    if (button != nullptr)
    {
        button->stopTimer (hoverTimerId);
        delete std::exchange (button->hoverPanel, nullptr);
    }
}

void PresetImageListButton::mouseEnter (const juce::MouseEvent& e)
{
    SxScaleToFillImageButton::mouseEnter (e);
    auto* app = getAppServices();

    if (app == nullptr || list == nullptr || ! list->hoverEnabled || getParentComponent() == nullptr)
        return;

    closeOpenHoverCallOut();

    if (hoverPanel == nullptr)
        hoverPanel = new PresetImageButtonHoverOverComponent ("hoverOverComponent", this);

    auto& host = app->getOverlayHost();
    const auto area = host.getLocalArea (getParentComponent(), getBounds());

    // A plain preview: not modal, and it takes no clicks, so the pointer keeps moving over the grid.
    auto* box = new SxCallOutBox (*hoverPanel, area, &host, false);
    box->setInterceptsMouseClicks (false, false);
    gOpenCallOut = box;
    gOpenCallOutButton = this;
    startTimer (hoverTimerId, hoverDuration);
}

void PresetImageListButton::mouseExit (const juce::MouseEvent& e)
{
    // Another thumbnail may have opened its box already, and that one has to stay.
    if (gOpenCallOutButton == this)
        closeOpenHoverCallOut();

    SxScaleToFillImageButton::mouseExit (e);
}

void PresetImageListButton::mouseUp (const juce::MouseEvent& e)
{
    // A suppressed release still ends the press; the grid then ignores the click it would report.
    if (list == nullptr || ! list->clickSuppressed)
        closeOpenHoverCallOut();

    SxScaleToFillImageButton::mouseUp (e);
}

void PresetImageListButton::timerCallback (int timerID)
{
    // JUCE timers repeat until stopped; one tick is enough here.
    stopTimer (timerID);

    if (timerID == hoverTimerId && gOpenCallOutButton == this)
        closeOpenHoverCallOut();
}
