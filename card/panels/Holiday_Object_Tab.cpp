/*
 * Builds a fixed-size panel of four image buttons over a backdrop and passes their clicks on. The
 * constructor hangs the backdrop and the buttons on one inner component, with the panel itself as
 * the buttons' listener. A click comes back through buttonClicked, which checks the sender's name
 * and hands the button to the callback; nothing here changes any artwork.
 */
#include "card/panels/Holiday_Object_Tab.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageComponent.h"

#include <algorithm>
#include <iterator>

namespace
{
    // buttonClicked compares against these names, so they must match the ones the constructor
    // gives makeButton. A button missing from this list would still draw, but its clicks would be
    // dropped.
    constexpr const char* reportedButtons[] = { "bringToFrontButton", "sendToBackButton", "flipHButton", "flipVButton" };

    /** A 24 x 24 button showing its double-size pictures stretched into it, at full opacity. */
    SxImageButton* makeButton (const char* name, const char* picture, const char* tooltip, const char* expression,
                               juce::Button::Listener& listener, juce::Component& parent)
    {
        auto* button = new SxImageButton (name);
        button->setComponentID (name);
        const auto normal = InterfacePictures::get (picture);
        const auto pressed = InterfacePictures::get (juce::String (picture) + "_pressed");
        button->setImages (false, true, false,
                           normal, 1.0f, juce::Colours::transparentBlack,
                           normal, 1.0f, juce::Colours::transparentBlack,
                           pressed, 1.0f, juce::Colours::transparentBlack);
        button->imageName = picture;
        button->setTooltip (tooltip);
        button->addListener (&listener);
        parent.addAndMakeVisible (button);
        // The expression reads left, top, right, bottom in the parent's space: "80, 24, left + 24,
        // top + 24" runs from x 80 to 104 and from y 24 to 48.
        button->setBounds (juce::String (expression));
        return button;
    }
}

Holiday_Object_Tab::Holiday_Object_Tab()
{
    setSize (panelWidth, panelHeight);

    mainTab = new SxComponent ("mainTab");
    mainTab->setComponentID ("mainTab");
    addAndMakeVisible (mainTab);
    mainTab->setBounds ("0, 0, left + 253, top + 70");

    sxImageComponent = new SxImageComponent ("sxImageComponent");
    sxImageComponent->setComponentID ("sxImageComponent");
    sxImageComponent->setImage (InterfacePictures::get ("object_tab_backdrop"), juce::RectanglePlacement::stretchToFit);
    sxImageComponent->imageName = "object_tab_backdrop";
    // The backdrop is decoration, so it takes no clicks itself; being added before the buttons, it
    // also lies behind them.
    sxImageComponent->setInterceptsMouseClicks (false, false);
    mainTab->addAndMakeVisible (sxImageComponent);
    sxImageComponent->setBounds ("-8, 21, left + 254, top + 47");

    bringToFrontButton = makeButton ("bringToFrontButton", "object_bring_to_front",
                                     "Bring the currently selected item to the front.", "26, 24, left + 24, top + 24",
                                     *this, *mainTab);
    sendToBackButton = makeButton ("sendToBackButton", "object_send_to_back",
                                   "Send the currently selected item to the back.", "80, 24, left + 24, top + 24",
                                   *this, *mainTab);
    flipHButton = makeButton ("flipHButton", "object_flip_horizontal", "Flip the selected object horizontally.",
                              "134, 23, left + 24, top + 24", *this, *mainTab);
    flipVButton = makeButton ("flipVButton", "object_flip_vertical", "Flip the selected object vertically.",
                              "188, 23, left + 24, top + 24", *this, *mainTab);
}

Holiday_Object_Tab::~Holiday_Object_Tab()
{
    // Deletes mainTab, the one direct child added here; the raw pointers to it and its controls
    // must not be used afterwards.
    deleteAllChildren();
}

void Holiday_Object_Tab::buttonClicked (juce::Button* button)
{
    if (button == nullptr || callback == nullptr)
        return;

    const auto isReported = std::any_of (std::begin (reportedButtons), std::end (reportedButtons),
                                         [button] (const char* name) { return button->getName() == name; });

    if (isReported)
        callback->controlChanged (button);
}
