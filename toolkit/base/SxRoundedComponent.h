#pragma once

#include "toolkit/base/SxComponent.h"

//==============================================================================
/**
    The rounded dark box of dialogs and the about box: a body in grey 53 with rounded corners (size 10), an
    optional title strip (77) and bottom bar (61), a white outline at alpha 0.8, and with shadow style 1 a
    soft black shadow round it. Message thread.

    The body sits 2 px inside the component with shadow style 0 and 30 px inside with style 1, which leaves
    room for the 25 px shadow. The shadow is drawn once, at the first non-empty size, and stretched after
    later resizes, because a 25 px shadow is too costly to draw on every paint.
*/
class SxRoundedComponent : public SxComponent
{
public:
    /** size is stored as a whole number and used by no drawing. */
    SxRoundedComponent (const juce::String& componentName, bool hasTitleStrip, bool squareBottomCorners,
                        int shadowStyle, bool hasBottomBar, float size);
    ~SxRoundedComponent() override;

    /** Recomputes the outline, title strip and bottom bar from the current size, makes the shadow when it
        is due, and repaints. Called by the constructor and on every resize.
    */
    virtual void rebuildOutline();

    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::Path& getOutlinePath() const noexcept       { return outline; }
    const juce::Path& getTitleStripPath() const noexcept    { return titleStrip; }
    const juce::Path& getBottomBarPath() const noexcept     { return bottomBar; }

    /** Null until shadow style 1 meets its first non-empty size. */
    const juce::Image& getShadowImage() const noexcept      { return shadowImage; }

private:
    const float strokeThickness = 3.0f;
    const int bottomBarHeight = 30;
    const int storedSize;
    const bool hasTitleStrip, squareBottomCorners, hasBottomBar;
    const int shadowStyle;

    juce::Path outline, titleStrip, bottomBar;
    juce::Image shadowImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxRoundedComponent)
};
