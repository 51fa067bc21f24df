/*
 * Supplies a scrollable page with the tab button that stands for it, and hands the page's controls
 * to the layout controller. The button is created with default pictures and can be replaced
 * through setTabButtonImages. A page deletes its button only while no strip holds it. Controls are
 * registered with the page first and then placed by the controller, if there is one.
 */
#include "toolkit/controls/SxMainTabComponent.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxLayoutController.h"
#include "toolkit/controls/SxTabSegmentButton.h"

namespace
{
    SxTabSegmentButton* makeTabButton (const juce::Image& normal)
    {
        // The caller takes ownership; the pictures are double resolution, hence half their size.
        auto* button = new SxTabSegmentButton();
        button->setName ("SxHomeTabButton");
        button->setSize (normal.getWidth() / 2, normal.getHeight() / 2);
        return button;
    }
}

SxMainTabComponent::SxMainTabComponent (bool fullWidth, bool verticalScrollBar)
    : SxLayoutComponent (fullWidth, verticalScrollBar)
{
    const auto grey = InterfacePictures::get ("tab_house_normal");
    const auto turquoise = InterfacePictures::get ("tab_house_selected");

    auto* button = makeTabButton (grey);
    button->showPictures (grey, 1.0f, grey, turquoise);
    button->normalImage = grey;
    button->downImage = button->selectedImage = turquoise;
    button->title = title;
    tabButton = button;
}

SxMainTabComponent::~SxMainTabComponent()
{
    releaseTabButton();
}

void SxMainTabComponent::releaseTabButton()
{
    // A button held by a strip is left alone and only forgotten here; deleting it would leave the
    // strip with a dangling pointer.
    if (tabButton != nullptr && ! tabButton->heldByStrip)
        delete tabButton.getComponent();

    tabButton = nullptr;
}

void SxMainTabComponent::setName (const juce::String& newName)
{
    SxLayoutComponent::setName (newName);

    // The button may already be gone, but the page still keeps the title below.
    if (tabButton != nullptr)
        tabButton->title = newName;

    title = newName;
}

void SxMainTabComponent::setTabButtonImages (const juce::Image& normal, const juce::Image& down, const juce::Image& selected)
{
    auto* button = makeTabButton (normal);
    button->showPictures (normal, 0.9f, normal, down);
    button->normalImage = normal;
    button->downImage = down;
    button->selectedImage = selected;

    // Frees the old button before the pointer is overwritten; if a strip holds it, the strip keeps
    // the old one.
    releaseTabButton();
    tabButton = button;
    // The new button gets no title here either; call setName afterwards to set both.
    title.clear();
}

void SxMainTabComponent::appendControl (juce::Component* control)
{
    registerControl (control);

    // Without a layout controller the control is registered but not placed.
    if (auto* engine = getLayoutController())
        engine->appendControl (control);
}

void SxMainTabComponent::addControlTriple (juce::Component* a, juce::Component* b, juce::Component* c, bool useBoundsTemplate)
{
    registerControl (a);
    registerControl (b);
    registerControl (c);

    if (auto* engine = getLayoutController())
        engine->addControlTriple (a, b, c, useBoundsTemplate);
}

SxSlider* SxMainTabComponent::findSliderByName (const juce::String& name)
{
    auto* engine = getLayoutController();
    // Callers must expect null, which is also the answer when there is no layout controller.
    return engine != nullptr ? engine->findSliderByName (name) : nullptr;
}

// Changes reported to the page itself are ignored here.
void SxMainTabComponent::controlChanged (juce::Component*)
{
}
