#pragma once

#include "card/mats/HolidayMatPanelHost.h"
#include "card/mats/HolidayPhotoMat.h"
#include "core/items/ArtworkItemOwner.h"
#include "core/layers/Layer.h"
#include "tools/FunStuffDelegate.h"
#include "tools/SxBrushToolCallback.h"
#include "tools/SxFunStuffPlacementToolCallback.h"
#include "tools/SxPlacementToolCallback.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

class BackgroundMainUI;
class DuskmoorItem;
class HolidayMatPanel;
class HolidayShadowControls;
class SxImageAlphaByte;
class Holiday_Main_Tab;
class Holiday_Object_Tab;
class SxFunItem;

//==============================================================================
/**
    The card layer: the one layer that turns the opened photo into a card. It holds the photo's placement on
    the card, the background (a colour or a patterned paper), the photo mat, the drop shadow, the snow, the
    photo's tone, saturation and local contrast, the paper texture's strength and the artwork items placed
    on the card, and saves and loads all of it. HolidayArtworkLayer derives from it; isArtworkLayer switches
    between the two behaviours.

    Threads: everything here runs on the message thread. The render reads the mat through renderMatSpec,
    copied under matLock, and every other field plainly. Roads that load, reset or change the picture first
    pass the application's render gate, so no preview render reads a field while they change it.

    Ownership: the layer owns photoItem for its whole life, every other entry of items, and cardImage. The
    panel pointers and photoTool are owned by the layer's pages and tool list.

    Declared at global namespace scope: the class name is saved.
*/
class GlintwoodEffect : public Layer,
                        public SxBrushToolCallback,
                        public FunStuffDelegate,
                        public SxFunStuffPlacementToolCallback,
                        public SxPlacementToolCallback,
                        public SxUIComponentCallback,
                        public HolidayMatPanelHost,
                        public ArtworkItemOwner
{
public:
    /** The fields' defaults, photoItem, then the card's own reset (with its random look). */
    GlintwoodEffect();

    /** Deletes cardImage, every item other than photoItem, then photoItem. */
    ~GlintwoodEffect() override;

    //==============================================================================
    // Own operations, in the order the layer family expects them.

    /** False here; the artwork layer answers true. Every branch between card and artwork behaviour asks it. */
    virtual bool isArtworkLayer();

    /** items itself. Asked by the card layer's photoTool, photoItem is first put at index 0 (moved there or
        inserted), after the render gate; every other caller gets the list as it is, and never waits.
    */
    std::vector<SxFunItem*>& getItems (SxFunStuffPlacementTool* tool) override;

    /** photoItem alone. */
    std::vector<SxPlacement*> getPlacements (SxPlacementTool* tool) override;

    /** When finished: an undo state and a whole-picture change (after the render gate); nothing before. */
    void placementChanged (SxPlacementTool* tool, SxPlacement* placement, const SxPlacement& before,
                           bool finished) override;

    /** The layer's output buffer. */
    SxImageRgbaBytes* getLayerImage() override;

    /** matSpec, which the mat panel edits in place; never null. */
    HolidayPhotoMat::Spec* getMatSpec() override;

    /** After the render gate: setMatSpec with matSpec, an undo state when the layer has a callback, then a
        whole-picture change.
    */
    void matSpecChanged() override;

    /** Turns photoItem by degrees about its centre and shrinks it to fit inside the working picture with a
        margin; 0 removes only a tilt a ready-made style put there, growing the photo back. Passes the render
        gate before it moves the photo; neither renders nor records an undo state. Nothing without a layer callback or a working picture.
    */
    void applyPhotoTilt (float degrees) override;

    /** When a gesture finished and the item's centre, size or orientation differs from before: after the
        render gate, the layer and the dependent layers above are invalidated (no render is asked for; the
        tool renders), then an undo state. changedArea is not looked at.
    */
    void itemPlacementChanged (SxFunStuffPlacementTool* tool, SxFunItem* item, const SxPlacement* before,
                               SxRect* changedArea, bool finished) override;

    /** With an artwork item, objectStrokeSize and objectStrokeColor take its stroke. */
    void itemSelected (SxFunStuffPlacementTool* tool, SxFunItem* item) override;

    /** Deletes an item of items (never photoItem; an item the layer does not hold changes nothing) after the
        render gate; the photo tool then selects the first item, the item's old bounds are rendered, an undo
        state is recorded and the photo tool's canvas repainted.
    */
    void removeItem (SxFunItem* item) override;

    /** Null; nothing calls it. */
    virtual void* reservedHook112();

    /** Whatever the item, puts photoItem back over the whole working picture (centre, size, orientation 0)
        after the render gate, then an undo state and a whole-picture change. Nothing without a picture.
    */
    void resetItem (SxFunItem* item) override;

    /** Adds the artwork item a saved set describes ("fileName" and the item's own keys): its shape found in
        the shape library, mirrored as the item says and fitted into 900 x 900. False, adding nothing, when
        the library has no such shape.
    */
    virtual bool addItemFromPropertySet (SxPropertySet& set, PropertySetFlags* flags);

    /** In items order: an artwork layer's every item while the layer is selected (none otherwise); the card
        layer's items whose isSelected is set.
    */
    virtual std::vector<SxFunItem*> getSelectedItems();

    /** Called with the render request at the start of a render and of an item draw; does nothing. */
    void reservedHook116 (LayerRenderRequest& request) override;

    virtual void reservedHook117();

    /** Draws the snow into the photo buffer. Render thread. */
    virtual void renderSnow (SxImageRgbaBytes* photo, LayerRenderRequest& request);

    /** Makes paperTexture for a picture of this size, unless it already has it. Render thread. */
    void updatePaperTexture (int width, int height);

    //==============================================================================
    // Drawing the items

    /** Draws every item but photoItem over the output buffer, inside the request's region: each item in two
        row bands at once, the upper by a FunItemRenderThread, the lower by the calling thread. After a
        full-size render each item's shape is loaded again, mirrored as flagged and fitted into 1200 x 1200,
        so later previews work from it (an item whose shape is gone stays without a picture). Render thread.
    */
    void renderItems (LayerRenderRequest& request);

    /** Draws item's rendered copy through its quad into target, inside the clip rectangle and the request's
        region (an unset region limits nothing); the card layer's items are also kept inside their bounding
        rectangle. Previews take the nearest pixel, a full-size render samples bilinearly. On an artwork
        layer the layer's opacity applies, and the card layer's paper texture when it has the target's
        size. An item without a rendered copy or a picture is not drawn. Any thread, one per row band.
    */
    void drawItem (SxImageRgbaBytes* target, SxFunItem* item, LayerRenderRequest& request, const SxRect& clip);

    /** The card's drop shadow on an item's rendered copy, in place: nothing with shadows off or opacity 0;
        the offset turned into the item's own frame (item may be null), the blur radius scale x radiusFactor
        x softness x 2, the alpha weight / 0.4 x the shadow opacity (at most 255). Render thread.
    */
    void addItemShadow (SxImageRgbaBytes* image, SxTransform* item, float scale, float radiusFactor,
                        float weight) override;

    //==============================================================================
    // Layer

    /** A new card layer. */
    Layer* clone() override;

    /** Renders the whole card (background, photo or mat, shadow, border) into cardImage and leaves the
        output buffer cleared. Render thread.
    */
    void render (LayerRenderRequest& request) override;

    /** The card for the request's region, with the items and the paper texture; renders first when
        dirty. Null without a current image. Render thread.
    */
    SxImageRgbaBytes* getRenderedImage (LayerRenderRequest& request) override;

    /** Deletes the items other than photoItem and puts back every default but photoItem's placement and
        stroke and the object stroke, then the random look.
    */
    void resetToDefaults() override;

    /** Five draws: tone strength, saturation, contrast, snow strength and one of eight tone colours. Paper,
        snow picture, background and shadow stay.
    */
    void randomize() override;

    /** "Background", or "Artwork" for an artwork layer. */
    juce::String getDisplayName() override;

    bool panelsScrollVertically() override;
    int getPanelCount() override;
    SxTool* getPrimaryTool() override;
    bool isBackgroundLayer() override;

    /** The stock-preset installer, refresh off (the framework calls it on the card layer). */
    void installStockPresets() override;

    /** The base keys, the shadow keys, then either the first item (artwork layer) or the card's keys, the
        mat keys, the photo's placement and the other items.
    */
    void saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags) override;

    /** Reads what saveToPropertySet writes, clamped; missing keys take their load defaults. */
    void loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags) override;

    /** With remap the items are carried to the new picture's size; without it they are deleted and the
        photo's stroke is cleared. Either way the photo then fills the new picture.
    */
    void workingImageChanged (SxImageRgbaBytes* image, bool remap) override;

    /** Deletes cardImage too. */
    void releaseRenderCache() override;

    /** Every item, then photoItem, rescaled per axis from one picture's size to the other's (a full-size
        render), and back.
    */
    void remapToImage (SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;
    void remapBackFromImage (SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;

    //==============================================================================
    // The page in the ADJUST area (GlintwoodEffectControls.cpp)

    /** Builds the one page, "Scene" for the card layer (main tab, shadow controls, photo mat panel and
        background panel), "Artwork" for an artwork layer (object tab with the flip buttons only, and shadow
        controls), binds the controls to the fields, captions the ADJUST area, resets the stored page index
        and refreshes. A layer that still has a page is torn down first, so exactly one page and one set of
        panels exists afterwards.
    */
    void buildControls() override;

    /** The control handler of the pages, the items and their panels. The reorder buttons reorder (with their
        own render and undo state) and nothing else; the flip buttons flip; the shadow style sets
        renderShadows and shadowDirection. Every other sender has written its field already. All but the
        reorder then pass the render gate, refresh the page, and give one undo state and one render.
    */
    void controlChanged (juce::Component* sender) override;

    /** A snow picture ("snowImageList") or background paper ("backgroundPaperImageList") chosen by its index
        in the list's thumbnails: the item of that index in "SnowContent" or "Glintwood_Papers" is stored,
        then one undo state and one render. An index the category does not have changes nothing.
    */
    void imageListItemChosen (GenericImageList* list, int index) override;

    /** Refreshes every control of the page from the fields, without reports; nothing without a page. */
    void updateControls() override;

    /** Commits a colour the mat panel still holds back, deletes the page with its panels and nulls every
        panel pointer and photoTool.
    */
    void destroyControls() override;

    //==============================================================================
    // The items

    /** Artwork layer: tells itemSelected the first item (null without one). Card layer: makes photoTool, the
        item tool "positionPhoto" on this layer's items and the application's canvas (an outline only for
        the item under the pointer, one item at a time, nothing brought to the front), and adds it to the tools without
        making it current. Any parameter objects make their tools first.
    */
    juce::Component* createTools() override;

    /** Artwork and text layers remove themselves on Delete and Backspace, through the layers panel's
        "removeLayerButton" (true, even without a panel to press). The layer may be deleted when this
        returns. Any other key, and any key on the card layer: false.
    */
    bool keyPressed (const juce::KeyPress& key) override;

    /** Appends an artwork item holding picture (taken over; nothing and null for a null or empty picture):
        the picture fitted into 1200 x 1200, the item centred on the working picture at a random size (two
        draws, both always made) of 200 to 340 units high for a tall picture, else 350 to 500 units wide, in
        units of the canvas's scale unit. Passes the render gate first. Returns the new item.
    */
    DuskmoorItem* addArtworkItem (SxImageRgbaBytes* picture, const juce::String& path);

    /** The selected items (getSelectedItems) moved, in turn, to the top of the list, or to the bottom (the
        last of them ends first); then one render of the whole working picture and one undo state. Nothing
        without a selection. Passes the render gate first.
    */
    void bringSelectedItemsToFront();
    void sendSelectedItemsToBack();

    /** Toggles each selected artwork item's horizontal (or vertical) flip and mirrors its picture in place.
        Neither renders nor records an undo state: the control handler does. Passes the render gate first.
    */
    void flipSelectedItems (bool horizontally);

    //==============================================================================
    /** Copies the mat settings into matSpec and, under matLock, into renderMatSpec. */
    void setMatSpec (const HolidayPhotoMat::Spec& spec);

    //==============================================================================
    Holiday_Main_Tab* mainTab = nullptr;
    Holiday_Object_Tab* objectTab = nullptr;
    BackgroundMainUI* backgroundPanel = nullptr;

    float paperStrength = 0.25f;
    float toneColorStrength = 0.25f;
    SxPixel toneColor = makeSxPixel (255, 70, 30, 0);
    float saturationStrength = 0.5f;
    float contrastStrength = 0.5f;

    /** Kept and saved for the items' blend slider; the render does not use it. */
    float objectBlendMain = 0.5f;

    /** Snow opacity at the top edge (saved as "strength"). */
    float snowStrength = 0.75f;

    /** Item name in "SnowContent"; empty: no snow. */
    juce::String snowFileName = "1";

    /** 0: colour background; any other value: paper. */
    int backgroundStyle = 1;
    SxPixel backgroundColor = makeSxPixel (255, 255, 255, 255);
    float backgroundStrength = 1.0f;

    /** Item name in "Glintwood_Papers"; names ending in "_t" are tiles. */
    juce::String backgroundPaper = "01_t";
    SxPixel backgroundPaperColor = makeSxPixel (255, 255, 255, 255);
    float backgroundPaperTintStrength = 0.0f;

    bool renderShadows = true;

    /** Mirror of the last selected item's stroke. */
    float objectStrokeSize = 0.0f;
    SxPixel objectStrokeColor = makeSxPixel (255, 255, 255, 255);

    /** The card's photo tool "positionPhoto", owned through the layer's tool list; null until made. */
    SxFunStuffPlacementTool* photoTool = nullptr;

    /** The photo's placement on the card; owned for the layer's whole life. */
    DuskmoorItem* photoItem = nullptr;

    /** The placed items in drawing order, owned; photoItem may stand at index 0 (then not owned there). */
    std::vector<SxFunItem*> items;

    /** The working picture the items were placed against (z 1); zero before the first. */
    SxPoint workingImageSize = makeZeroSize();

    /** The photo layer during a render, then the finished card; owned. */
    SxImageRgbaBytes* cardImage = nullptr;

    /** The render's working buffers for the prepared photo and the snow cut, kept between renders of one size
        (every pixel is written anew each time) so a render neither allocates nor first-touches them; owned.
    */
    SxImageRgbaBytes* photoBuffer = nullptr;
    SxImageAlphaByte* snowBuffer = nullptr;

    /** The procedural paper texture at the working picture's size; null until a render needs it. */
    juce::Image paperTexture;

    HolidayShadowControls* shadowControls = nullptr;

    /** 0 centred, 1 down, 2 down-right. */
    int shadowDirection = 0;
    float shadowOpacity = 0.4f;
    float shadowSoftness = 0.5f;
    float shadowDistance = 0.4f;

    /** The mat as the mat panel edits it, and the copy the render reads (guarded by matLock). */
    HolidayPhotoMat::Spec matSpec;
    HolidayPhotoMat::Spec renderMatSpec;
    juce::CriticalSection matLock;

    HolidayMatPanel* matPanel = nullptr;

private:
    static SxPoint makeZeroSize() noexcept
    {
        SxPoint size;
        size.x = size.y = 0.0f;
        return size;
    }

    /** Stops a running preview render before a road that changes what it reads. Only for a layer in a
        stack: a layer under construction is read by no render.
    */
    void passRenderGate (bool discardResult);

    /** The card layer's "Scene" page and the artwork layer's "Artwork" page, filled into a new page. */
    void buildScenePage (SxMainTabComponent& page);
    void buildArtworkPage (SxMainTabComponent& page);

    /** The common ending of a control change: render gate, refresh, one undo state, one whole render. */
    void finishControlChange();

    /** Deletes every item but photoItem and empties the list (photoItem leaves it, not the layer). */
    void deleteItemsExceptPhoto();

    /** The working picture's size (zero without a callback or a picture). */
    SxPoint getWorkingPictureSize();

    void readCardKeys (SxPropertySet& set);
    void readLegacyPaperInset (SxPropertySet& set);
    void readSavedItems (SxPropertySet& set, PropertySetFlags* flags);
    void writeCardKeys (SxPropertySet& set, PropertySetFlags* flags);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlintwoodEffect)
};
