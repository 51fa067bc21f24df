#pragma once

#include "framework/juce-additions/ComponentHooks.h"
#include "panels/presets/PresetRenderedCacheImage.h"

class PresetImageListCallback;
class PresetImageListButton;
class SxScroller;
class WhiteTurquoiseThickBorderComponent;

//==============================================================================
/**
    The scrolling grid of preset thumbnails inside the preset browser: the preset files of one folder, each
    a thumbnail with its name, favourites first. A click reports the preset to callback. A one-second press
    or the browser's remove button enters the edit mode, in which blue icons delete presets and stars mark
    favourites ("presetFavString" in the main settings); the grid is then the application's modal component.
    Message thread.

    Timers (its own multi-timer): 100 the long press (1000 ms), 200 the favourites rebuild after the edit
    mode ends (350 ms). Every build first closes an open hover call-out; the destructor leaves the edit mode
    first, so the application's controls are never left disabled by a grid that is gone.
*/
class PresetImageList : public WithComponentHooks<juce::Component>,
                        public juce::Button::Listener,
                        public juce::MultiTimer
{
public:
    static constexpr int longPressTimerId = 100;
    static constexpr int favouritesTimerId = 200;

    PresetImageList (const juce::String& folder, bool columnLayout);
    ~PresetImageList() override;

    //==============================================================================
    virtual juce::Array<juce::File> findEffectPresetFiles (const juce::String& sub);
    virtual juce::Array<juce::File> findEffectPresetThumbnails (const juce::String& sub);
    virtual juce::Array<juce::File> findLayerPresetFiles (const juce::String& sub);
    virtual juce::Array<juce::File> findLayerPresetThumbnails (const juce::String& sub);

    /** The effect files plus, in layer mode, the layer files, in natural order of their names. */
    virtual juce::Array<juce::File> buildSortedFileList();

    /** Stores (or replaces) the rendered preview of path and shows it on the matching thumbnails. */
    virtual void setRenderedImage (const juce::String& path, const juce::Image& image);

    /** Enters or leaves the edit mode; nothing without delete icons. */
    virtual void toggleEditMode();

    /** (Re)builds every thumbnail from the files of the folder. */
    virtual void buildInterface();

    virtual void createThumbnailButton (int index, int x, int y);
    void buttonClicked (juce::Button*) override;

    /** "<data folder>/EffectPresets/" (outside layer mode with folderName), then sub, with separators. */
    virtual juce::String getEffectPresetFolder (const juce::String& sub);
    virtual juce::String getLayerPresetFolder (const juce::String& sub);

    void timerCallback (int timerID) override;

    //==============================================================================
    /** True while the edit icons show. */
    bool isEditModeShown() const noexcept;

    /** Leaves the edit mode, drops every rendered preview and the selection, and fades the frame out. */
    void clearRenderedCache();

    /** Drops the rendered preview of that path (the preset file was replaced). */
    void forgetRenderedImage (const juce::String& path);

    /** Moves the frame onto the thumbnail of the chosen preset and scrolls it to the centre. */
    void recentreCurrentPreset();

    /** Empties the cache of decoded thumbnails that rebuilds of unchanged folders read from. */
    static void forgetDecodedThumbnails();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    /** The application's dismissal of its modal component (the grid in edit mode): leaves the edit mode. */
    void dismiss() override;

    //==============================================================================
    juce::String folderName;
    bool columnMode = false;
    int columnCount = 1;
    bool expanded = false;
    int normalHeight = 128;
    bool showsHighlight = true;
    bool hoverEnabled = true;
    bool deleteOnly = false;
    bool buildInEditMode = false;
    bool clickSuppressed = false;
    bool pressPending = false;
    bool favouritesChanged = false;
    bool favouriteJustToggled = false;
    float thumbnailSize = 100.0f;
    int labelHeight = 10;

    juce::Array<juce::File> files, layerFiles, sidePictures;
    juce::StringArray favourites;

    /** Per thumbnail, in build order; owned by content. */
    juce::Array<PresetImageListButton*> buttons;
    juce::Array<juce::Button*> deleteIcons, favouriteIcons;
    juce::Array<juce::Component*> layerBadges;

    juce::OwnedArray<PresetRenderedCacheImage> renderedCache;
    juce::String selectedPath;

    /** The frame over the chosen thumbnail ("borderImageComp"); owned here, shown inside content. */
    std::unique_ptr<WhiteTurquoiseThickBorderComponent> highlight;

    /** The view ("ImageListScroller") and the component it scrolls ("insideComponent"); null before a build. */
    SxScroller* scroller = nullptr;
    juce::Component* content = nullptr;

    juce::ComponentAnimator animator;
    PresetImageListCallback* callback = nullptr;

protected:
    /** The application support folder of the application's data ("<support>/<data folder name>"). */
    static juce::File getDataFolder();

    /** True when the application holds a picture. */
    static bool hasPicture();

    /** True in layer mode (the application's usesLayers). */
    static bool isLayerMode();

private:
    juce::Image findPicture (const juce::File& file) const;
    void writeFavourites();
    void deletePreset (int index);
    void toggleFavourite (int index, juce::Button& icon);
    void chooseThumbnail (int index);
    void clearThumbnails();
    void fadeTo (juce::Component* component, float alpha);

    bool editModeOn = false;
    juce::Point<int> pressPoint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetImageList)
};
