#pragma once

#include "framework/app/GenericAppComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ActivityIndicator;
class SxPopoverComboBox;
class GenericAppComponentStretchableLayoutResizerBar;
class Layer;
class LayerManager;
class SxMainTabComponent;
class GenericImageList;

//==============================================================================
/**
    The gallery page: each toolkit widget in a captioned section on the panels' dark grey. An application
    component, so the splitter bar in it has its owner to lay out. Message thread.

    New widgets get a section: a build function called from the constructor, which adds its components and
    returns the height it used.
*/
class ToolkitGalleryComponent : public GenericAppComponent
{
public:
    ToolkitGalleryComponent();
    ~ToolkitGalleryComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Starts the indicators that turn (the screenshot leaves them at their set frames). */
    void startAnimations();

    /** Slides a panel in over the slide-in section's column; call once the window shows. */
    void showSlideInPanel();

    /** Opens the image list section's chip and shows its panel at rest in the section's column. */
    void showImageListPanel();

    /** Encoded pictures an in-memory image list shows; they outlive the lists. */
    struct ImageListItems
    {
        ImageListItems();
        juce::Array<juce::MemoryBlock> blocks;
        std::vector<const void*> data;
        std::vector<int> sizes;
    };

private:
    int addCaption (const juce::String& text, int x, int y, int width);

    int buildColourAndFrameSection (int x, int y);
    int buildTileAndLabelSection (int x, int y);
    int buildRoundedBoxSection (int x, int y);
    int buildIndicatorSection (int x, int y);
    int buildSplitterSection (int x, int y);

    // ToolkitGalleryButtonsLooksPanels.cpp
    int buildButtonSection (int x, int y);
    int buildLookSection (int x, int y);
    int buildPanelSection (int x, int y);
    void startTurningCards();

    // ToolkitGalleryPickerAndScrollers.cpp
    int buildColourPickerSection (int x, int y);
    int buildCallOutSection (int x, int y);
    int buildScrollerSection (int x, int y);

    // ToolkitGallerySlidersAndPanels.cpp
    int buildSliderSection (int x, int y);
    int buildLayoutColumnSection (int x, int y);
    int buildSlideInSection (int x, int y);

    // ToolkitGalleryTabsAndTools.cpp
    int buildTabSection (int x, int y);
    int buildToolRowSection (int x, int y);
    int buildSegmentSection (int x, int y);

    // The tab section's pages and the tool row's tools and stack, owned here as the layers and the
    // application would own them.
    juce::OwnedArray<SxMainTabComponent> tabPages;
    juce::OwnedArray<SxTool> galleryTools;
    std::unique_ptr<LayerManager> toolRowLayers;

    // The model values the sliders are bound to.
    float sliderValues[6] = { 0.75f, 0.3f, 0.5f, 0.4f, 0.4f, 0.6f };
    float columnValues[8] = { 0.5f, 0.6f, 0.4f, 0.2f, 0.8f, 0.5f, 0.5f, 0.5f };
    float panelValue = 0.65f;

    // ToolkitGalleryChoices.cpp
    int buildChoiceSection (int x, int y);

    // ToolkitGalleryDialogs.cpp
    int buildDialogSection (int x, int y);

    // ToolkitGalleryPictureRow.cpp
    int buildPictureRowSection (int x, int y);

    // ToolkitGalleryLayerRows.cpp: the layers panel's rows, over layers owned here.
    int buildLayerRowSection (int x, int y);
    juce::OwnedArray<Layer> rowLayers;

    // ToolkitGalleryImageList.cpp
    int buildImageListSection (int x, int y);
    ImageListItems imageListItems;
    GenericImageList* openImageList = nullptr;
    juce::Component* imageListColumn = nullptr;

    // The bubble's selector: the bubble shows it but does not own it.
    std::unique_ptr<juce::Component> bubbleContent;

    // The open pop-over list; it deletes its bubble, so it goes before the page's children.
    std::unique_ptr<SxPopoverComboBox> openPopover;

    // The model ints the captioned segmented controls are bound to.
    int shadowStyle = 2;
    int backgroundStyle = 1;

    juce::Array<juce::Component*> turningCards;
    juce::OwnedArray<juce::LookAndFeel> ownedLooks;     // outlive the children that use them

    juce::Array<ActivityIndicator*> turningIndicators;

    // The splitter section's column: layers panel, bar, effect panel.
    juce::StretchableLayoutManager columnLayout;
    juce::Component* column = nullptr;
    juce::Component* columnPanels[3] = {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolkitGalleryComponent)
};
