#pragma once

#include "toolkit/base/SxUIComponent.h"

class SxImageButton;
class SxImageComponent;

//==============================================================================
/**
    The object buttons of the artwork layer's "Artwork" page: bring to front, send to back, flip horizontally
    and vertically, on a backdrop strip. 253 x 70. Message thread.

    A view only: a click on one of the four named buttons goes on to the owner's controlChanged with the
    button as the sender; any other click is ignored. The artwork layer hides the front and back buttons.

    Ownership: every control is a child of the inner component "mainTab", which the panel owns.
*/
class Holiday_Object_Tab : public SxUIComponent,
                           public juce::Button::Listener
{
public:
    static constexpr int panelWidth = 253;
    static constexpr int panelHeight = 70;

    Holiday_Object_Tab();
    ~Holiday_Object_Tab() override;

    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    SxComponent* mainTab = nullptr;
    SxImageComponent* sxImageComponent = nullptr;
    SxImageButton* bringToFrontButton = nullptr;
    SxImageButton* sendToBackButton = nullptr;
    SxImageButton* flipHButton = nullptr;
    SxImageButton* flipVButton = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Holiday_Object_Tab)
};
