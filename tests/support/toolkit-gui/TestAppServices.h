// A test double of what the lower floors ask of the application (core/app/): the services and a canvas, with
// public fields the tests set and read, so toolkit and core tests run without the application framework.
// Message thread (tests).
#pragma once

#include "core/app/AppDocumentView.h"
#include "core/app/AppServices.h"

#include <juce_data_structures/juce_data_structures.h>

//==============================================================================
/** A plain component standing in for the canvas: picture and component coordinates are the same, there is no
    picture, and the intercept callback and the routed tool are kept, not used.
*/
class TestDocumentView : public juce::Component,
                         public AppDocumentView
{
public:
    TestDocumentView()                                              { setName ("GenericAppDocument"); }

    juce::Component& getViewComponent() override                    { return *this; }
    SxPoint imageToComponent (const SxPoint& imagePoint) const noexcept override         { return imagePoint; }
    SxPoint componentToImage (const SxPoint& componentPoint) const noexcept override     { return componentPoint; }
    SxPixel getImageColourAt (const SxPoint&) const noexcept override { return 0; }
    float getImageScaleUnit() const override                        { return 1.0f; }

    GenericAppDocumentMouseInterceptCallback* getMouseInterceptCallback() override  { return mouseInterceptCallback; }
    void setMouseInterceptCallback (GenericAppDocumentMouseInterceptCallback* callback) override
                                                                    { mouseInterceptCallback = callback; }
    SxTool* getRoutedTool() override                                { return routedTool; }
    void setRoutedTool (SxTool* tool) override                      { routedTool = tool; }

    GenericAppDocumentMouseInterceptCallback* mouseInterceptCallback = nullptr;
    SxTool* routedTool = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestDocumentView)
};

//==============================================================================
/**
    The application as the lower floors see it. Made, it is what getAppServices() returns; destroyed, it
    withdraws. Overlays follow the application's rules: showing one makes it modal, sets the alert-sound flag
    as asked and disables the controls; hiding the last modal one allows the alert sound and enables the
    controls again (as enableControls: only with a working picture), hiding one while another stays modal
    forbids the sound. Making a tool current deactivates
    the old one, activates the new one and routes the canvas to it. Everything else answers from the fields
    below or does nothing. Tests subclass it to record calls, calling these operations for the behaviour.
*/
class TestAppServices : public AppServices
{
public:
    TestAppServices();
    virtual ~TestAppServices();

    //==============================================================================
    juce::Component& getOverlayHost() override;
    void showModalOverlay (juce::Component* component, bool alertSound) override;
    void hideModalOverlay (juce::Component* component) override;
    bool isAlertSoundAllowed() override                         { return alertSoundAllowed; }
    juce::Component* getEffectControlColumn() override          { return effectControlComponent; }
    juce::Component* getTabPagesHost() override                 { return mainTabController; }
    AppDocumentView* getDocumentView() override                 { return document; }

    void controlChanged (juce::Component*) override             {}
    void updateTooltipWindow() override                         {}
    void closeTooltipWindow() override                          {}
    juce::PropertiesFile* getAppSettings() override             { return settings.get(); }
    void setUseImageLocation (bool shouldUse) override          { useImageLocation = shouldUse; }
    bool isQuitRequested() override                             { return quitRequested; }

    void setCurrentTool (SxTool* tool) override;
    SxTool* getCurrentTool() override                           { return currentTool; }
    SxTool* getDefaultTool() override                           { return panTool; }
    SxTool* getPanTool() override                               { return panTool; }
    juce::Array<SxTool*> getAppTools() override                 { return tools; }
    void forgetDeletedTool (SxTool* tool) override;
    bool hasToolPanel() override                                { return false; }

    SxImageRgbaBytes* getSourceImage() override                 { return workingImage; }
    SxImageRgbaBytes* getRenderedPicture() override             { return renderedImage; }
    LayerManager* getLayerManager() override                    { return layerManager; }
    bool isRendering() override                                 { return false; }
    void renderRegionNow (const SxRect*, bool) override         {}

    juce::String getAppName() override                          { return "Lumenfold"; }
    juce::String getResourceArchiveName() override              { return getAppName(); }
    juce::String getDataFolderName() override                   { return getAppName(); }
    std::unique_ptr<juce::InputStream> createResourceArchiveStream() override   { return nullptr; }
    void upgradeLoadedPropertySet (SxPropertySet&) override     {}
    bool getRenderFlagAfterLoad() override                      { return true; }
    int getMaxLayerCount() override                             { return 10; }
    void restoreStockPresets() override                         {}

    //==============================================================================
    /** The settings file, "<application support>/<getAppName()>/<getAppName()>.plist" (XML, as the
        application keeps it); openSettings makes settings on it.
    */
    juce::File getSettingsFile();
    void openSettings();

    /** Sets controlsEnabled when there is a working picture. */
    void enableControls()                                       { controlsEnabled = controlsEnabled || workingImage != nullptr; }

    /** Where overlays go; the host must outlive its use here. Not owned. */
    juce::Component* overlayHost = nullptr;

    TestDocumentView* document = nullptr;
    juce::Component* effectControlComponent = nullptr;
    juce::Component* mainTabController = nullptr;

    std::unique_ptr<juce::PropertiesFile> settings;
    bool useImageLocation = true;

    bool alertSoundAllowed = false;
    bool controlsEnabled = false;
    bool quitRequested = false;

    SxTool* currentTool = nullptr;
    SxTool* panTool = nullptr;
    juce::Array<SxTool*> tools;

    SxImageRgbaBytes* workingImage = nullptr;
    SxImageRgbaBytes* renderedImage = nullptr;
    LayerManager* layerManager = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestAppServices)
};
