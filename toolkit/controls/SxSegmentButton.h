#pragma once

#include "framework/juce-additions/ComponentHooks.h"

//==============================================================================
/**
    One segment of a segmented control: a button drawn from three double-resolution pieces that differ by
    kind only at the segment's ends. The kinds are SxSegmentLeftButton, SxSegmentCenterButton and
    SxSegmentRightButton. Message thread.

    Segments are named by their index ("0", "1", ...); the controllers read the index back from the name.
    A segment owns its children (its label).
*/
class SxSegmentButton : public WithComponentHooks<juce::Button>
{
public:
    explicit SxSegmentButton (const juce::String& name);
    ~SxSegmentButton() override;

    /** Each kind draws its own pieces (see paintPieces). */
    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override = 0;

    /** Shown filled while true; set by the controller. */
    bool selected = false;

    /** The controller holding the segment; only its enabled state is read (a disabled controller, or one
        inside a disabled parent, dims its segments). Not owned; null after construction.
    */
    juce::Component* owner = nullptr;

    /** The name of one piece: kind "left", "center" or "right"; piece 'l', 'm' or 'r'; the 44 px set for
        segments under 27 px high, else the 54 px set.
    */
    static juce::String pictureName (const juce::String& kind, bool filled, char piece, int segmentHeight);

    /** A new segment for position index of a row of count: the left kind first (also for a row of one), the
        right kind last, the centre kind between; named by its index, with owner set. It holds a label
        "SxSegmentButtonsLabel" showing text (plain font of fontHeight, (250, 250, 250), centred, taking no
        clicks) of labelWidth x 23, centred on the segment once it is given its bounds.
    */
    static SxSegmentButton* create (int index, int count, juce::Component* owner, const juce::String& text,
                                    int labelWidth, int fontHeight);

    /** Moves a row's selection to target: the old one (when another) is cleared and repainted, the target is
        marked and repainted, and selectedButton becomes the target.
    */
    static void select (SxSegmentButton*& selectedButton, SxSegmentButton* target);

    /** Keeps the label centred. */
    void resized() override;

protected:
    /** Draws the kind's three pieces across the segment at full height, the filled set while held down or
        selected, at opacity 0.4 under a disabled owner. keepSelectedOpaque: a selected segment stays at full
        opacity under a disabled owner (the right kind does this).
    */
    void paintPieces (juce::Graphics&, bool isButtonDown, const juce::String& kind, bool keepSelectedOpaque);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSegmentButton)
};
