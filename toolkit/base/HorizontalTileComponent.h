#pragma once

#include "framework/juce-additions/ComponentHooks.h"

//==============================================================================
/**
    A strip drawn from three pictures: a left cap, a centre stretched over the width between the caps, and a
    right cap. The pictures are double resolution, so each cap takes half its pixel width; all three take
    the strip's full height. A null picture leaves its piece empty. Message thread.
*/
class HorizontalTileComponent : public WithComponentHooks<juce::Component>
{
public:
    /** The pictures are shared JUCE images, held by reference. */
    HorizontalTileComponent (const juce::Image& leftCap, const juce::Image& centre, const juce::Image& rightCap);
    ~HorizontalTileComponent() override;

    void paint (juce::Graphics&) override;

private:
    juce::Image leftImage, centreImage, rightImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalTileComponent)
};
