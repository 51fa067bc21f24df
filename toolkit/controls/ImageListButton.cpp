#include "toolkit/controls/ImageListButton.h"

#include "core/app/AppServices.h"
#include "toolkit/controls/ImageListButtonHoverOverComponent.h"
#include "toolkit/controls/SxCallOutBox.h"

namespace
{
    // The one preview bubble open in the program, and the button that opened it.
    SxCallOutBox* gOpenHoverCallOutBox = nullptr;
    ImageListButton* gOpenHoverButton = nullptr;

    /** Ends the box's modal state (if any), then deletes it; it reports to nobody. */
    void closeBox (SxCallOutBox* box)
    {
        if (box == nullptr)
            return;

        box->closeCallback = nullptr;
        box->dismiss();
        delete box;
    }
}

ImageListButton::ImageListButton (const juce::String& componentName)
    : WithComponentHooks<juce::ImageButton> (componentName)
{
    gOpenHoverCallOutBox = nullptr;
    gOpenHoverButton = nullptr;
}

ImageListButton::~ImageListButton()
{
    stopTimer (previewTimerId);
    auto* app = getAppServices();

    if (app == nullptr || ! app->isQuitRequested())
    {
        if (gOpenHoverButton == this)
            closePreview();
    }
    else if (gOpenHoverButton == this)
    {
        // Quitting: the window and its bubbles go anyway; only forget the box.
        gOpenHoverCallOutBox = nullptr;
        gOpenHoverButton = nullptr;
    }

    delete hoverComponent;
}

SxCallOutBox* ImageListButton::getOpenPreviewBox() noexcept
{
    return gOpenHoverCallOutBox;
}

void ImageListButton::closePreview()
{
    stopTimer (previewTimerId);

    auto* box = std::exchange (gOpenHoverCallOutBox, nullptr);
    auto* button = std::exchange (gOpenHoverButton, nullptr);
    closeBox (box);

    if (button != nullptr)
    {
        delete button->hoverComponent;
        button->hoverComponent = nullptr;
    }
}

void ImageListButton::mouseEnter (const juce::MouseEvent& e)
{
    WithComponentHooks<juce::ImageButton>::mouseEnter (e);

    auto* app = getAppServices();

    if (app == nullptr)
        return;

    if (gOpenHoverCallOutBox != nullptr)
        closePreview();

    if (hoverComponent == nullptr)
        hoverComponent = new ImageListButtonHoverOverComponent (this);

    auto& host = app->getOverlayHost();
    auto area = host.getLocalArea (getParentComponent(), getBounds());

    // The bubble is a plain preview: not modal, so the pointer keeps moving over the grid.
    auto* box = new SxCallOutBox (*hoverComponent, area, &host, false);
    box->boxAlpha = 1.0f;
    box->closing = false;
    box->setInterceptsMouseClicks (false, false);

    gOpenHoverCallOutBox = box;
    gOpenHoverButton = this;
    startTimer (previewTimerId, previewDuration);
}

void ImageListButton::mouseExit (const juce::MouseEvent& e)
{
    if (gOpenHoverButton == this)
        closePreview();

    WithComponentHooks<juce::ImageButton>::mouseExit (e);
}

void ImageListButton::mouseUp (const juce::MouseEvent& e)
{
    if (gOpenHoverButton == this)
        closePreview();

    WithComponentHooks<juce::ImageButton>::mouseUp (e);
}

void ImageListButton::timerCallback (int timerID)
{
    stopTimer (timerID);

    if (timerID == previewTimerId && gOpenHoverButton == this)
        closePreview();
}
