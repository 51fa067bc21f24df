// A GenericAppComponent that records the operations its commands, controls and keys reach, and a layer
// that records what the component asks of it; with a fixture holding a small picture on a two-layer stack.
// Message thread (tests).
#pragma once

#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/StaticImageLayer.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "tools/SxTool.h"

// The recording overrides stand in for the operations and do not call the base, so a key or button
// can be sent without opening a dialog, starting a save or changing the picture. A test compares
// the method names in calls with what it expected.
struct RecordingAppComponent : public GenericAppComponent
{
    // Names are appended in call order and nothing here empties the list, so a test with several
    // steps clears it between them or compares the whole sequence.
    juce::StringArray calls;
    bool layerMode = false;

    void record (const juce::String& call)                  { calls.add (call); }

    bool usesLayers() override                              { return layerMode; }
    void showSavePresetDialog() override                    { record ("showSavePresetDialog"); }
    void saveOrApplyImage() override                        { record ("saveOrApplyImage"); }
    void undo() override                                    { record ("undo"); }
    void redo() override                                    { record ("redo"); }
    void showPreferences() override                         { record ("showPreferences"); }
    void chooseAndOpenImage() override                      { record ("chooseAndOpenImage"); }
    void printImage() override                              { record ("printImage"); }
    void showHelp() override                                { record ("showHelp"); }
    void showOtherProducts() override                       { record ("showOtherProducts"); }
    void showProductTips() override                         { record ("showProductTips"); }
    void showProductTipsPage() override                     { record ("showProductTipsPage"); }
    void showAboutBox() override                            { record ("showAboutBox"); }
    void showPluginInstaller() override                     { record ("showPluginInstaller"); }
    void storeStartupSettings() override                    { record ("storeStartupSettings"); }
    void showOpenProjectPanel() override                    { record ("showOpenProjectPanel"); }
    // The flag is not recorded: calls with true and false leave the same entry.
    void showSaveProjectPanel (bool) override               { record ("showSaveProjectPanel"); }
    void newProject() override                              { record ("newProject"); }
    void randomizePreset() override                         { record ("randomizePreset"); }
    void randomizeSpecial() override                        { record ("randomizeSpecial"); }
    void newRecipe() override                               { record ("newRecipe"); }
    void hideRandomizeHintGlow() override                   { record ("hideRandomizeHintGlow"); }
    void composeFinalImage() override                       { record ("composeFinalImage"); }
};

/** Records keys, tool questions, pen gestures and renders; answers keys and tools as told. */
struct RecordingLayer : public Layer
{
    // The clone starts blank: empty records, keys declined, no refused tool. It takes over none of
    // this layer's state, so a test that works on a clone sets its answers anew.
    Layer* clone() override                                 { return new RecordingLayer(); }

    bool keyPressed (const juce::KeyPress& key) override    { keys.add (key.getTextDescription()); return usesKeys; }
    bool keyStateChanged (bool) override                    { ++keyStateChanges; return usesKeys; }
    // The null test comes first so that an unset refusedTool refuses nothing; comparing alone
    // would turn down a null tool, which equals the unset pointer.
    bool acceptsTool (SxTool* tool) override                { return refusedTool == nullptr || tool != refusedTool; }
    void penGestureCommand() override                       { ++penGestures; }
    void render (LayerRenderRequest& request) override      { ++renders; Layer::render (request); }

    juce::StringArray keys;
    int keyStateChanges = 0;
    bool usesKeys = false;
    SxTool* refusedTool = nullptr;
    int penGestures = 0;
    int renders = 0;
};

/** Records the keys it is offered and answers them as told. */
struct RecordingTool : public SxTool
{
    using SxTool::SxTool;

    // The answer is fixed at true, unlike RecordingLayer's usesKeys, so this tool reports every
    // key offered to it as used.
    bool documentKeyPressed (const juce::KeyPress& key) override    { keys.add (key.getTextDescription()); return true; }
    bool documentKeyStateChanged (bool) override                    { ++keyStateChanges; return true; }

    juce::StringArray keys;
    int keyStateChanges = 0;
};

class RecordingAppFixture : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override
    {
        return new ApplicationWithComponent<RecordingAppComponent>();
    }

    // A cast to a reference throws std::bad_cast if the application holds another kind of
    // component, so a wrong createApplication() shows up here.
    RecordingAppComponent& app()                            { return dynamic_cast<RecordingAppComponent&> (appComponent()); }

    /** A 40 x 30 picture as opened and as working picture, on a base layer with one recording layer above,
        shown in the document; the controls enabled.
    */
    void openPicture()
    {
        // Call this once per test: a second call overwrites original and working, and TearDown
        // releases only the pair they name last.
        auto& c = app();
        original = new SxImageRgbaBytes (40, 30);
        working = new SxImageRgbaBytes (40, 30);
        c.originalImage = original;
        c.workingImage = working;

        auto* base = new StaticImageLayer();
        base->image = working;
        layer = new RecordingLayer();
        c.layerManager->addLayer (base);
        c.layerManager->addLayer (layer);
        c.layerManager->selectLayer (layer, true);
        c.document->setImage (working);
        // This has to follow the assignment of workingImage, because enableControls() leaves the
        // controls off while there is no picture.
        c.enableControls();
    }

    void TearDown() override
    {
        auto& c = app();
        // Waiting comes first: a preview render still under way could otherwise read layers and
        // pictures that the next lines take away.
        c.waitForPreviewRender (true);
        c.setCurrentTool (nullptr);
        c.panTool = nullptr;
        c.document->setImage (nullptr);
        c.layerManager->removeAllLayers (true, true);
        c.renderedImage = nullptr;
        c.originalImage = nullptr;
        c.workingImage = nullptr;

        // The fixture's own references go last, after the component has let go of the pictures.
        // Both pointers are null in a test that did not call openPicture().
        for (auto* picture : { original, working })
            if (picture != nullptr)
                picture->release();

        // isSpaceBarDown is static and outlives the fixture, so a test's replacement would leak
        // into the next test; this puts the real keyboard query back.
        GenericAppComponent::isSpaceBarDown = [] { return juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey); };
        GuiAppFixture::TearDown();
    }

    SxImageRgbaBytes* original = nullptr;
    SxImageRgbaBytes* working = nullptr;
    RecordingLayer* layer = nullptr;

    // Tools outlive the test body: TearDown leaves the current one first.
    RecordingTool firstTool { "first" }, secondTool { "second" }, panStandIn { "pan" };
};
