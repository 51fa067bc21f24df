#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SxScroller;

namespace HolidayLibraryUI
{
//==============================================================================
/**
    The library's Text tab: one tile per built-in text style, each a preview of the style on a dark rounded
    card. Collapsed, the tiles form one row that scrolls sideways; expanded, a grid that scrolls down. A click
    on a tile tells the listener (the library shelf, which adds a text layer in that style through
    addTextLayerWithStyle); a drag over the tiles scrolls and clicks nothing.

    Message thread. The previews are drawn synchronously, all of them whenever the tile height changes;
    moving or widening the browser only places the tiles again.
*/
class TextBrowser : public juce::Component,
                    public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** A tile was clicked: the built-in style of that index. */
        virtual void textStyleChosen (int styleIndex) = 0;
    };

    /** listener may be null; not owned. */
    explicit TextBrowser (Listener* listener);
    ~TextBrowser() override;

    /** 0xff222222 all over. */
    void paint (juce::Graphics&) override;

    /** relayout. */
    void resized() override;

    /** A tile's style to the listener, unless the press became a drag of the strip. */
    void buttonClicked (juce::Button*) override;

    /** Tiles and grid for the current size and expanded flag; nothing under 80 x 40. */
    void relayout();

    /** A width x height picture of the style's sample words (or its name) on a dark rounded card, the text
        fitted inside an 8 px side and 7 px top margin and centred.
    */
    static juce::Image renderStylePreview (int styleIndex, int width, int height);

    //==============================================================================
    Listener* listener = nullptr;
    std::unique_ptr<SxScroller> scroller;
    juce::Component content;

    /** "textStyle0" to "textStyle47"; children of content. */
    juce::OwnedArray<juce::ImageButton> tiles;

    /** Set by the shelf: a grid instead of one row. */
    bool expanded = false;

    /** The tile height the tiles were last drawn for; 0 before the first. */
    int tileHeight = 0;

    /** Previews drawn so far (48 for each rebuild). */
    int previewsRendered = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextBrowser)
};
} // namespace HolidayLibraryUI
