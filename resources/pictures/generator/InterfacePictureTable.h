#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The one list of interface pictures the generator draws. Build tool only (runs at build time, one thread).
//
// Interface pictures are double resolution: the program draws them at half their pixel size. Each drawing
// function paints a whole picture into a transparent ARGB image of exactly the row's size.

/** One row of the table: the picture's name (lowercase letters, digits and underscores; it becomes
    "<name>.png" and the name InterfacePictures::get looks it up by), its exact pixel size and the function
    that draws it.
*/
struct InterfacePictureSpec
{
    const char* name;
    int width;
    int height;
    void (*draw) (juce::Graphics& g, int width, int height);

    /** True for a picture that must come out wholly transparent (a state that shows nothing); every other
        picture must have at least one visible pixel.
    */
    bool transparent = false;
};

/** Every picture, in table order. */
const std::vector<InterfacePictureSpec>& getInterfacePictureTable();

//==============================================================================
// Drawing functions, one per picture, grouped by the layer whose widgets use them.

// toolkit/base (ToolkitBasePictures.cpp)
void drawActivitySpinner (juce::Graphics&, int width, int height);
void drawActivityFinished (juce::Graphics&, int width, int height);
void drawSplitterBar (juce::Graphics&, int width, int height);
void drawSplitterGrip (juce::Graphics&, int width, int height);

// toolkit/controls and toolkit/lookandfeel (ToolkitControlPictures.cpp)
void drawCapsuleOutlineLeft (juce::Graphics&, int width, int height);
void drawCapsuleOutlineMiddle (juce::Graphics&, int width, int height);
void drawCapsuleOutlineRight (juce::Graphics&, int width, int height);
void drawCapsuleFilledLeft (juce::Graphics&, int width, int height);
void drawCapsuleFilledMiddle (juce::Graphics&, int width, int height);
void drawCapsuleFilledRight (juce::Graphics&, int width, int height);
void drawNothing (juce::Graphics&, int width, int height);
void drawToolbarPressed (juce::Graphics&, int width, int height);
void drawSliderKnob (juce::Graphics&, int width, int height);
void drawCheckboxUncheckedBase (juce::Graphics&, int width, int height);
void drawCheckboxCheckedBase (juce::Graphics&, int width, int height);
void drawPopoverEntryHighlight (juce::Graphics&, int width, int height);
void drawPopoverSeparator (juce::Graphics&, int width, int height);
void drawCustomImagePlaceholder (juce::Graphics&, int width, int height);
void drawCustomImageClose (juce::Graphics&, int width, int height);

/** One piece of the turquoise capsule in its outline or filled form: 0 the rounded left cap, 1 the straight
    middle (its top and bottom edges, or filled through), 2 the rounded right cap. Shared by the segment pieces.
*/
void drawCapsulePiece (juce::Graphics&, int width, int height, int piece, bool filled);

// toolkit/controls: tabs, segments and the tool row (ToolkitControlsPictures.cpp)
void drawTabHouseOutline (juce::Graphics&, int width, int height);
void drawTabHouseFilled (juce::Graphics&, int width, int height);
void drawTabCaptionBubble (juce::Graphics&, int width, int height);
void drawSegmentArrowLeft (juce::Graphics&, int width, int height);
void drawSegmentArrowRight (juce::Graphics&, int width, int height);
void drawSegmentArrowLeftGrey (juce::Graphics&, int width, int height);
void drawSegmentArrowRightGrey (juce::Graphics&, int width, int height);
void drawSegmentFrameTop (juce::Graphics&, int width, int height);
void drawSegmentFrameBottom (juce::Graphics&, int width, int height);
void drawSegmentFrameBack (juce::Graphics&, int width, int height);
void drawToolSeparator (juce::Graphics&, int width, int height);

/** One piece of a segment of a segmented control. kind: 0 left, 1 centre, 2 right segment; piece: 0 its left
    end, 1 its middle, 2 its right end.
*/
void drawSegmentPiece (juce::Graphics&, int width, int height, int kind, bool filled, int piece);

template <int kind, bool filled, int piece>
void drawSegment (juce::Graphics& g, int width, int height)     { drawSegmentPiece (g, width, height, kind, filled, piece); }

// toolkit/dialogs (ToolkitPanelPictures.cpp)
void drawActivityCard (juce::Graphics&, int width, int height);
void drawPanelTitleLeft (juce::Graphics&, int width, int height);
void drawPanelTitleCentre (juce::Graphics&, int width, int height);
void drawPanelTitleRight (juce::Graphics&, int width, int height);
void drawPanelBodyLeft (juce::Graphics&, int width, int height);
void drawPanelBodyCentre (juce::Graphics&, int width, int height);
void drawPanelBodyRight (juce::Graphics&, int width, int height);
void drawPanelFooterLeft (juce::Graphics&, int width, int height);
void drawPanelFooterCentre (juce::Graphics&, int width, int height);
void drawPanelFooterRight (juce::Graphics&, int width, int height);
void drawPanelInset (juce::Graphics&, int width, int height);

// toolkit/dialogs (ToolkitDialogPictures.cpp)
void drawAlertButtonBlue (juce::Graphics&, int width, int height);
void drawAlertButtonBluePressed (juce::Graphics&, int width, int height);
void drawAlertButtonDarkGrey (juce::Graphics&, int width, int height);
void drawPreferencesRebuildBar (juce::Graphics&, int width, int height);
void drawPreferencesRebuildBarDown (juce::Graphics&, int width, int height);
void drawApplicationIcon (juce::Graphics&, int width, int height);

// the text editor's named pictures, registered at start by toolkit/dialogs (TextEditorPictures.cpp)
void drawAlignCenter (juce::Graphics&, int width, int height);
void drawAlignLeft (juce::Graphics&, int width, int height);
void drawAlignRight (juce::Graphics&, int width, int height);
void drawTextColourButton (juce::Graphics&, int width, int height);
void drawTexturedButtonDown (juce::Graphics&, int width, int height);
void drawTexturedButtonUp (juce::Graphics&, int width, int height);
void drawTopButtonDown (juce::Graphics&, int width, int height);
void drawTopButtonUp (juce::Graphics&, int width, int height);
void drawCalendarButton (juce::Graphics&, int width, int height);
void drawClearTextButton (juce::Graphics&, int width, int height);
void drawKeyboardButton (juce::Graphics&, int width, int height);
void drawCloseHandleOver (juce::Graphics&, int width, int height);
void drawCloseHandleUp (juce::Graphics&, int width, int height);
void drawRotateHandle (juce::Graphics&, int width, int height);
void drawTextBar (juce::Graphics&, int width, int height);
void drawTextEditorBackground (juce::Graphics&, int width, int height);
void drawTextEditorPanel (juce::Graphics&, int width, int height);
void drawTextTool (juce::Graphics&, int width, int height);
void drawTextWrapTool (juce::Graphics&, int width, int height);

// toolkit/controls: the image list (ToolkitImageListPictures.cpp)
void drawImageListPlaceholder (juce::Graphics&, int width, int height);
void drawImageListChipFrame (juce::Graphics&, int width, int height);
void drawImageListShadow (juce::Graphics&, int width, int height);
void drawImageListSelectionFrame (juce::Graphics&, int width, int height);
void drawImageListBadge (juce::Graphics&, int width, int height);
void drawImageListCancel (juce::Graphics&, int width, int height);
void drawImageListCancelDown (juce::Graphics&, int width, int height);
void drawImageListBottomInset (juce::Graphics&, int width, int height);
void drawHeaderShadow (juce::Graphics&, int width, int height);

// framework/document: the canvas's shadow frame and start picture (CanvasPictures.cpp)
void drawCanvasShadowTopLeft (juce::Graphics&, int width, int height);
void drawCanvasShadowTop (juce::Graphics&, int width, int height);
void drawCanvasShadowTopRight (juce::Graphics&, int width, int height);
void drawCanvasShadowLeft (juce::Graphics&, int width, int height);
void drawCanvasShadowRight (juce::Graphics&, int width, int height);
void drawCanvasShadowBottomLeft (juce::Graphics&, int width, int height);
void drawCanvasShadowBottom (juce::Graphics&, int width, int height);
void drawCanvasShadowBottomRight (juce::Graphics&, int width, int height);
void drawCanvasStartPicture (juce::Graphics&, int width, int height);

// framework/services: the save-and-share menu's entry icons (SharePictures.cpp)
void drawSharePlaceholderIcon (juce::Graphics&, int width, int height);
void drawShareSave (juce::Graphics&, int width, int height);
void drawSharePreset (juce::Graphics&, int width, int height);
void drawShareSocial (juce::Graphics&, int width, int height);

// the layers panel's rows (CoreLayersPictures.cpp)
void drawLayerRowCompositeSelected (juce::Graphics&, int width, int height);
void drawLayerRowComposite (juce::Graphics&, int width, int height);
void drawLayerRowSelected (juce::Graphics&, int width, int height);
void drawLayerRow (juce::Graphics&, int width, int height);
void drawLayerVisible (juce::Graphics&, int width, int height);
void drawLayerHidden (juce::Graphics&, int width, int height);
void drawLayerNameField (juce::Graphics&, int width, int height);
void drawLayerLock (juce::Graphics&, int width, int height);
void drawLayerSource (juce::Graphics&, int width, int height);
void drawLayerSourcePressed (juce::Graphics&, int width, int height);

// the main window: top bar, effect randomize button, column arrows and pan tool (MainWindowPictures.cpp)
void drawTopBarGetPhoto (juce::Graphics&, int width, int height);
void drawTopBarSave (juce::Graphics&, int width, int height);
void drawTopBarCrop (juce::Graphics&, int width, int height);
void drawTopBarZoomIn (juce::Graphics&, int width, int height);
void drawTopBarZoomOut (juce::Graphics&, int width, int height);
void drawTopBarUndo (juce::Graphics&, int width, int height);
void drawTopBarRedo (juce::Graphics&, int width, int height);
void drawTopBarOriginal (juce::Graphics&, int width, int height);
void drawTopBarInfo (juce::Graphics&, int width, int height);
void drawTopBarProducts (juce::Graphics&, int width, int height);
void drawTopBarRandomize (juce::Graphics&, int width, int height);
void drawEffectRandomizeNormal (juce::Graphics&, int width, int height);
void drawEffectRandomizeOver (juce::Graphics&, int width, int height);
void drawEffectRandomizeDown (juce::Graphics&, int width, int height);
void drawColumnArrowHide (juce::Graphics&, int width, int height);
void drawColumnArrowShow (juce::Graphics&, int width, int height);
void drawPanToolNormal (juce::Graphics&, int width, int height);
void drawPanToolOver (juce::Graphics&, int width, int height);
void drawPanToolDown (juce::Graphics&, int width, int height);
void drawArtworkMoveToolNormal (juce::Graphics&, int width, int height);
void drawArtworkMoveToolOver (juce::Graphics&, int width, int height);

// the canvas tools' item buttons on placed pictures (ToolPictures.cpp)
void drawItemDelete (juce::Graphics&, int width, int height);
void drawItemEdit (juce::Graphics&, int width, int height);
void drawItemDuplicate (juce::Graphics&, int width, int height);
void drawItemLockOpen (juce::Graphics&, int width, int height);
void drawItemLockClosed (juce::Graphics&, int width, int height);
void drawItemReset (juce::Graphics&, int width, int height);
void drawPhotoToolNormal (juce::Graphics&, int width, int height);
void drawPhotoToolOver (juce::Graphics&, int width, int height);
void drawPhotoToolDown (juce::Graphics&, int width, int height);
void drawSourceToolNormal (juce::Graphics&, int width, int height);
void drawSourceToolDown (juce::Graphics&, int width, int height);

// the layers panel's title-bar buttons, at rest and pressed (LayerPanelPictures.cpp)
void drawLayersAdd (juce::Graphics&, int width, int height);
void drawLayersAddPressed (juce::Graphics&, int width, int height);
void drawLayersAddEffect (juce::Graphics&, int width, int height);
void drawLayersAddEffectPressed (juce::Graphics&, int width, int height);
void drawLayersRemove (juce::Graphics&, int width, int height);
void drawLayersRemovePressed (juce::Graphics&, int width, int height);
void drawLayersDuplicate (juce::Graphics&, int width, int height);
void drawLayersDuplicatePressed (juce::Graphics&, int width, int height);

// the crop panel's apply button and corner handles, and the shadow under a dragged layer row (CropPictures.cpp)
void drawCropApply (juce::Graphics&, int width, int height);
void drawCropApplyPressed (juce::Graphics&, int width, int height);
void drawCropHandleTopLeft (juce::Graphics&, int width, int height);
void drawCropHandleTopRight (juce::Graphics&, int width, int height);
void drawCropHandleBottomLeft (juce::Graphics&, int width, int height);
void drawCropHandleBottomRight (juce::Graphics&, int width, int height);
void drawLayerDragShadow (juce::Graphics&, int width, int height);

// the card layer's pages: tab pictures and the artwork page's object buttons (CardPanelPictures.cpp)
void drawSceneTabNormal (juce::Graphics&, int width, int height);
void drawSceneTabOver (juce::Graphics&, int width, int height);
void drawSceneTabDown (juce::Graphics&, int width, int height);
void drawArtworkTabNormal (juce::Graphics&, int width, int height);
void drawArtworkTabOver (juce::Graphics&, int width, int height);
void drawArtworkTabDown (juce::Graphics&, int width, int height);
void drawTextTabNormal (juce::Graphics&, int width, int height);
void drawTextTabDown (juce::Graphics&, int width, int height);
void drawTextAlignLeft (juce::Graphics&, int width, int height);
void drawTextAlignCentre (juce::Graphics&, int width, int height);
void drawTextAlignRight (juce::Graphics&, int width, int height);
void drawTextDepthDown (juce::Graphics&, int width, int height);
void drawTextDepthDownRight (juce::Graphics&, int width, int height);
void drawObjectTabBackdrop (juce::Graphics&, int width, int height);
void drawObjectBringToFront (juce::Graphics&, int width, int height);
void drawObjectBringToFrontPressed (juce::Graphics&, int width, int height);
void drawObjectSendToBack (juce::Graphics&, int width, int height);
void drawObjectSendToBackPressed (juce::Graphics&, int width, int height);
void drawObjectFlipHorizontal (juce::Graphics&, int width, int height);
void drawObjectFlipHorizontalPressed (juce::Graphics&, int width, int height);
void drawObjectFlipVertical (juce::Graphics&, int width, int height);
void drawObjectFlipVerticalPressed (juce::Graphics&, int width, int height);

// the preset browser and its thumbnail grid (PresetBrowserPictures.cpp)
void drawPresetTab (juce::Graphics&, int width, int height);
void drawPresetTabSelected (juce::Graphics&, int width, int height);
void drawPresetTabLast (juce::Graphics&, int width, int height);
void drawPresetTabLastSelected (juce::Graphics&, int width, int height);
void drawPresetArrowLeft (juce::Graphics&, int width, int height);
void drawPresetArrowLeftHover (juce::Graphics&, int width, int height);
void drawPresetArrowRight (juce::Graphics&, int width, int height);
void drawPresetArrowRightHover (juce::Graphics&, int width, int height);
void drawPresetChevronDown (juce::Graphics&, int width, int height);
void drawPresetChevronUp (juce::Graphics&, int width, int height);
void drawPresetAdd (juce::Graphics&, int width, int height);
void drawPresetAddPressed (juce::Graphics&, int width, int height);
void drawPresetRemove (juce::Graphics&, int width, int height);
void drawPresetRemovePressed (juce::Graphics&, int width, int height);
void drawPresetRandomize (juce::Graphics&, int width, int height);
void drawPresetRandomizePressed (juce::Graphics&, int width, int height);
void drawPresetThumbnailShadow (juce::Graphics&, int width, int height);
void drawPresetDeleteIcon (juce::Graphics&, int width, int height);
void drawPresetFavouriteOn (juce::Graphics&, int width, int height);
void drawPresetFavouriteOff (juce::Graphics&, int width, int height);
void drawPresetLayerBadge (juce::Graphics&, int width, int height);

// the library shelf's tiles, the shape category drop-down and the strip's arrows (LibraryPictures.cpp)
void drawLibraryTile (juce::Graphics&, int width, int height);
void drawLibraryTileSelected (juce::Graphics&, int width, int height);
void drawLibraryTileLast (juce::Graphics&, int width, int height);
void drawLibraryTileLastSelected (juce::Graphics&, int width, int height);
void drawLibraryCategoryChevron (juce::Graphics&, int width, int height);
void drawLibraryArrowLeft (juce::Graphics&, int width, int height);
void drawLibraryArrowLeftPressed (juce::Graphics&, int width, int height);
void drawLibraryArrowRight (juce::Graphics&, int width, int height);
void drawLibraryArrowRightPressed (juce::Graphics&, int width, int height);
