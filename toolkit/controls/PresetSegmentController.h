#pragma once

#include "core/canvas/SxGeometry.h"
#include "framework/juce-additions/ComponentHooks.h"
#include "toolkit/controls/PresetSegmentControllerCallback.h"

class ColorComponent;

//==============================================================================
/**
    A row of picture tiles with text labels, one of them selected: the category tabs of the preset browser
    and the library shelf, and the shape browser's category strip. Message thread.

    Owners add the tiles (addButton), then layoutButtons places them side by side in a row, names them by
    index and selects the first. The selected tile shows its pressed picture in every state, its label in
    selectedLabelColour, and ignores clicks; a click on another tile selects it and tells callback.
    Transparent parts of a tile (alpha below 0.5) take no clicks.

    Starts enabled. The controller owns its tiles, laid out or not, and their labels.
*/
class PresetSegmentController : public WithComponentHooks<juce::Component>,
                                public juce::Button::Listener
{
public:
    explicit PresetSegmentController (bool centred);
    ~PresetSegmentController() override;

    /** Appends a tile with three pictures and a label; the default width becomes half the first tile's
        picture width and the tile height the controller's height now.
    */
    virtual void addButton (const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                            const juce::String& label);

    /** The width laid out for the tile, or defaultButtonWidth for an index outside the laid-out tiles. */
    virtual int getButtonWidth (int index);

    /** The sum of the widths of the first count tiles; 0 for count < 1. */
    virtual int getWidthOfFirstButtons (int count);

    virtual int getTotalButtonWidth();

    /** The widest tile, at least defaultButtonWidth. */
    virtual int getMaxButtonWidth();

    /** Places every tile in a new row (replacing an earlier one), labels them and selects the first. */
    virtual void layoutButtons();

    /** Selects that tile, giving the previous one its own pictures back; an index outside the tiles leaves
        none selected. Tells nobody.
    */
    virtual void setSelectedButton (int index);

    /** A click on a tile that is not selected, while enabled: selects it, then tells callback. */
    void buttonClicked (juce::Button*) override;

    /** JUCE's behaviour, and the flag that gates clicks. */
    void setEnabled (bool shouldBeEnabled) override;

    void paint (juce::Graphics&) override;

    //==============================================================================
    /** The identifier and name of every tile's label. */
    static const juce::String labelIdentifier;

    /** Centre the tiles in the controller's width. */
    bool centred;

    int defaultButtonWidth = 0;
    int buttonHeight = 0;

    /** Tiles widen to fit their labels: max (default width, label width + 32). */
    bool autoWidth = false;

    /** One per tile, computed by layoutButtons. */
    juce::Array<int> buttonWidths;

    SxPixel selectedLabelColour = makeSxPixel (255, 255, 255, 255);
    SxPixel labelColour = makeSxPixel (255, 0, 0, 0);

    /** The tiles (owned) and their label texts, in order. */
    juce::Array<juce::ImageButton*> buttons;
    juce::StringArray labels;

    /** Told of every tile the user selects; not owned. Null after construction. */
    PresetSegmentControllerCallback* callback = nullptr;

    juce::ImageButton* selectedButton = nullptr;

    /** The row holding the tiles; null before layoutButtons. A child. */
    ColorComponent* row = nullptr;

    /** Gates clicks. */
    bool enabled = true;

private:
    void setTilePictures (juce::ImageButton& tile, const juce::Image& normal, const juce::Image& over,
                          const juce::Image& down);
    void setLabelColour (juce::ImageButton& tile, SxPixel colour);
    void deleteLabels();

    // The selected tile's own pictures, given back when another is selected.
    juce::Image savedNormal, savedOver, savedDown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSegmentController)
};
