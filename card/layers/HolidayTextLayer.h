#pragma once

#include "card/layers/HolidayArtworkLayer.h"
#include "textart/panel/QuilTextArtPanel.h"

class HolidayTextItem;
class LayerManager;

//==============================================================================
/**
    The layer of one piece of greeting text: an artwork layer whose one item is a HolidayTextItem, whose
    page ("Text") is the text-art panel over the drop-shadow controls, and which lends that panel the item's
    style record. It renders, saves, loads, shadows and composites its item as an artwork layer does.

    Every committed edit of the panel becomes one relayout, one preview, one undo state and one render of the
    whole picture (refreshTextItem). A typed word or picked colour that still waits for its pause is
    committed when the page goes (destroyControls), and before the history or a preset replaces the stack
    (flushPendingTextEdits), so no edit is lost and the history stays in step.

    Message thread. Declared at global namespace scope: the class name is saved.
*/
class HolidayTextLayer : public HolidayArtworkLayer,
                         public QuilTextArtPanel::Host
{
public:
    HolidayTextLayer() = default;
    ~HolidayTextLayer() override;

    /** A new, empty text layer without drop shadow (the prototype factory). */
    Layer* clone() override;

    /** Commits a waiting panel edit, forgets the panel, then the card layer's teardown. */
    void destroyControls() override;

    /** "Text". */
    juce::String getDisplayName() override;

    /** The page "Text" with its T tab: the text-art panel (with the Lift slider) over the shadow controls. */
    void buildControls() override;

    /** True. */
    bool panelsScrollVertically() override;

    /** The card layer's refresh, then the text panel's. */
    void updateControls() override;

    /** A text item from the layer's saved keys, laid out (keeping its saved scale and origin when the new
        layout differs in size) and previewed. True.
    */
    bool addItemFromPropertySet (SxPropertySet& set, PropertySetFlags* flags) override;

    /** The first item's record, or null when the layer holds no text item. */
    QuilTextArt::Spec* getTextSpec() override;

    /** refreshTextItem. */
    void textSpecChanged() override;

    //==============================================================================
    /** The first item, when it is a text item; null otherwise. */
    HolidayTextItem* getTextItem();

    /** Makes the text show its record: after the render gate, relayout and preview; then an undo state, a
        render of the whole picture and a repaint of the canvas. Nothing without a text item.
    */
    void refreshTextItem();

    /** The words field takes the keyboard focus with all of its text selected; nothing without a page. */
    void focusTextEditor();

    /** Commits every waiting text-panel edit of the stack's text layers. Called before the stack is replaced
        (undo, redo, a preset), so the edit lands in the history before the history moves. True when any was
        waiting.
    */
    static bool flushPendingTextEdits (LayerManager* stack);

    /** The text-art panel on the page while the page exists; owned by the page. */
    QuilTextArtPanel* textPanel = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HolidayTextLayer)
};

//==============================================================================
/** What the library's text tiles do: a new layer "Text" holding one text item in built-in style styleIndex
    (its sample words, or "Happy Holidays" for a style without), centred on the working picture at most
    62 % of its width and 45 % of its height, put into the stack through the layers panel directly above the
    selected layer, then rendered; its words are selected in the words field, so typing replaces them.
    Null, adding nothing, without an application component, its stack or layers panel, without a working
    picture, while a render runs, or when the panel does not take the layer. Message thread.
*/
HolidayTextLayer* addTextLayerWithStyle (int styleIndex);
