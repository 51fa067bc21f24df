#pragma once

#include "framework/app/GenericAppComponentLayers.h"

#include <memory>

class HolidayArtworkMoveTool;

//==============================================================================
/**
    The holiday-card application's component: the framework's layer-mode component with the product's
    identity and feature answers. Message thread.

    It declares no operations of its own. The card's layer types, the artwork move tool (made after the
    framework's interface, the default tool and current again after every change of the layer selection once
    a photo is open), the library shelf and the stock presets plug in through the framework's set-up and
    interface hooks.
*/
class GlintwoodAppComponent : public GenericAppComponentLayers
{
public:
    GlintwoodAppComponent();
    ~GlintwoodAppComponent() override;

    //==============================================================================
    // Identity
    juce::String getAppName() override                      { return "Glintwood"; }
    juce::String getDataFolderName() override               { return "Quil Glintwood"; }
    juce::String getResourceArchiveName() override          { return "Glintwood"; }
    juce::String getBundleIdentifier() override             { return "com.corvane.GlintwoodMac"; }

    /** "#" and the product name without blanks, in capitals. */
    juce::String getShareHashtag() override;
    juce::String getHelpUrl() override                      { return "https://www.corvane.com/glintwood/help"; }

    /** The maker's page of its other applications, opened by the products button and command. */
    static constexpr const char* productsUrl = "https://www.corvane.com/apps";

    /** The maker's page on a social network, opened by the save menu's "Follow Us". */
    static constexpr const char* socialUrl = "https://www.corvane.com/social";
    juce::String getSocialPageUrl() override                { return socialUrl; }

    /** The maker's newsletter page and support mailbox (entries this product's menu does not offer). */
    static constexpr const char* newsletterUrl = "https://www.corvane.com/newsletter";
    static constexpr const char* supportMailAddress = "support@corvane.com";
    juce::String getNewsletterPageUrl() override            { return newsletterUrl; }
    juce::String getSupportMailAddress() override           { return supportMailAddress; }

    /** The help page and the products page, in the desktop's browser. */
    void showHelp() override                                { openAdvertisementURL (getHelpUrl()); }
    void showOtherProducts() override                       { openAdvertisementURL (productsUrl); }
    juce::String reservedTextC() override                   { return {}; }

    //==============================================================================
    // Features
    bool usesLayers() override                              { return true; }
    int getMaxLayerCount() override                         { return -1; }
    bool usesCategoryPresetManager() override               { return true; }
    bool hasDockedPresetBar() override                      { return true; }
    bool hasToolPanel() override                            { return true; }
    bool usesIntegerThumbnailFit() override                 { return true; }
    bool keepsRandomizeButtonWithLayers() override          { return true; }
    bool takeShowLoadingOverlay() override                  { return true; }
    juce::Rectangle<float> getPreviewImageBounds() override { return { 0.0f, 0.0f, 1400.0f, 1400.0f }; }
    juce::Rectangle<float> getHiResRenderBounds() override  { return { 0.0f, 0.0f, 2247.0f, 2247.0f }; }
    bool canOpenProjectFiles() override                     { return false; }
    bool asksToSaveBeforeOpen() override                    { return false; }
    bool hasProductTips() override                          { return false; }
    void showProductTips() override                         {}

    //==============================================================================
    /** The card layer, the artwork layer and the text layer as the prototypes saved stacks are rebuilt from
        (kept by the registry for the rest of the run), and the card layer as the one entry offered as an
        effect, in the product's category.
    */
    void registerLayerTypes() override;

    /** A text edit still waiting for its pause is committed first (one undo state), then the base's undo,
        redo or preset load: committed later, while the stack is replaced, it would be recorded out of step
        with the history or lost.
    */
    void undo() override;
    void redo() override;
    void loadChosenPreset (const juce::String& path) override;
    void loadRandomPresetFile() override;

    /** The framework's window content, then the artwork move tool (with the document, the stack and the
        layers panel, listening to the panel's selection, last in the tool row), then the layers panel's
        extended selection mode (the card layer is only selected alone, Select All skips it and hidden
        layers, Shift-click selects a range).
    */
    void buildInterface() override;

    /** The artwork move tool once it is made, else the framework's default. */
    SxTool* getDefaultTool() override;

    /** With a photo open, the artwork move tool becomes the current tool again. */
    void layerSelectionChanged() override;

    /** Without a photo nothing; else the layers panel's Select All (every layer but the card and hidden
        ones), the panel brought up to date and the artwork move tool made current.
    */
    void selectAll() override;

    //==============================================================================
    // Stock presets and older documents

    /** The stock-preset installer: at every start (refresh off) and on the preferences' restore (on). */
    void installStockPresets (bool refresh) override;

    /** The archive's "EffectPresets/..." categories, sorted by plain character comparison. */
    juce::StringArray getBundledPresetEntries() override;

    /** A document of the first versions becomes a stack; with a photo open, artwork and text made on a
        picture of other proportions are re-laid for it.
    */
    void upgradeLoadedPropertySet (SxPropertySet& set) override;

    /** The artwork move tool; null before buildInterface. */
    HolidayArtworkMoveTool* getArtworkMoveTool() const noexcept  { return artworkMoveTool.get(); }

    /** The base's tooltips, then the product's own for the top bar's open and save buttons. The layers
        panel's add-layer button then reports to this component ("Browse the Shapes library").
    */
    void setupTooltips() override;

    /** The library shelf: the preset browser with its Presets, Shapes and Text tabs. */
    PresetManager* createPresetManager() override;

    /** The layers panel's add-layer button shows the shelf's Shapes tab; the rest go to the framework. */
    void buttonClicked (juce::Button* button) override;

    /** Refused as a whole when one file is a project file (".jhp" or ".jrp", any case); else the base's test. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;

    /** A project file (".jhp" or ".jrp", any case) is not opened and answers true; the rest go to the base. */
    bool openImage (const juce::String& path, int flag) override;

    // Project files are off in this product.
    bool writeProject (const juce::File&) override          { return false; }
    void openProject (const juce::File&) override           {}
    void showOpenProjectPanel() override                    {}
    void showSaveProjectPanel (bool) override               {}

private:
    std::unique_ptr<HolidayArtworkMoveTool> artworkMoveTool;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlintwoodAppComponent)
};
