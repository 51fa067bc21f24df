#include "toolkit/controls/SxImageButton.h"

SxImageButton::SxImageButton (const juce::String& componentName)
    : WithComponentHooks<juce::ImageButton> (componentName)
{
}

SxImageButton::~SxImageButton()
{
    deleteAllChildren();
}
