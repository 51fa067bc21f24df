#pragma once

#include "toolkit/base/SxColorComponent.h"

class ImageListButton;

//==============================================================================
/**
    The large preview an ImageListButton shows in a bubble while the pointer rests on it: "hoverOverComponent",
    300 x 300, a dark backing and the button's picture stretched over it. Owned by its button. Message thread.
*/
class ImageListButtonHoverOverComponent : public SxColorComponent
{
public:
    static constexpr int previewSize = 300;

    explicit ImageListButtonHoverOverComponent (ImageListButton* owner);
    ~ImageListButtonHoverOverComponent() override;

    /** The button whose picture is shown; not owned. */
    ImageListButton* owner = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageListButtonHoverOverComponent)
};
