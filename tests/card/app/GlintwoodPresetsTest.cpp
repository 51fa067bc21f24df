// Presets on the product's window: "Save Preset" from the save-and-share menu names and writes the card
// with its thumbnail, a taken name asks "Replace Preset?", and a chosen preset comes back into the stack.
// The snapshots are kept for looking at (GLINTWOOD_LOOK_DIR).
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerRegistry.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/presets/PresetContainerFile.h"
#include "framework/render/RenderThread.h"
#include "framework/services/SxProShareController.h"
#include "panels/layers/LayerController.h"
#include "panels/presets/PresetManager.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/dialogs/SxNamingDialog.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

/** A wide frame of its colour around the picture below. */
class PresetLookFrameLayer : public Layer
{
public:
    // The copy does not take red over, it starts at 0. A value of 190 on a cloned layer can
    // therefore only have been read back from a property set.
    Layer* clone() override                                 { return new PresetLookFrameLayer(); }
    juce::String getDisplayName() override                  { return "Frame"; }

    void saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags) override
    {
        set.setInt ("frameRed", red);
        Layer::saveToPropertySet (set, flags);
    }

    void loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags) override
    {
        // A set without the key gives red 0, which render draws as the near-black (0, 30, 40). The
        // key and the int type must match what saveToPropertySet writes, or the colour is lost on
        // the way back.
        red = set.getIntValue ("frameRed", 0);
        Layer::loadFromPropertySet (set, flags);
    }

    void render (LayerRenderRequest& request) override
    {
        Layer::render (request);
        // The picture below goes in first and the border is painted over it; the other way round
        // the copy would wipe the frame out.
        outputImage->copyPixelsFrom (*request.currentImage);
        // The same width-based border is used on all four sides, so the frame is evenly thick
        // whatever the picture's shape. A 600 pixel wide picture gets 50 pixels, and one narrower
        // than 12 gets no frame, because the integer division gives 0.
        const int border = outputImage->width / 12;

        for (int y = 0; y < outputImage->height; ++y)
            for (int x = 0; x < outputImage->width; ++x)
                if (x < border || y < border || x >= outputImage->width - border || y >= outputImage->height - border)
                    outputImage->setPixel (makeSxPixel (255, (std::uint8_t) red, 30, 40), x, y);
    }

    int red = 0;
};

/** Warms the picture below: more red, less blue. */
class PresetLookWarmLayer : public Layer
{
public:
    // This layer has no settings of its own, so it needs no save or load override and an empty new
    // object is a complete clone.
    Layer* clone() override                                 { return new PresetLookWarmLayer(); }
    juce::String getDisplayName() override                  { return "Warm"; }

    void render (LayerRenderRequest& request) override
    {
        Layer::render (request);
        outputImage->copyPixelsFrom (*request.currentImage);

        for (int y = 0; y < outputImage->height; ++y)
            for (int x = 0; x < outputImage->width; ++x)
            {
                // Each pixel is read and written back at the same place, which works because no
                // result depends on a neighbour. Red is capped before the cast: 220 + 60 = 280
                // becomes 255, where a bare cast to a byte would wrap to 24. The frame's 190
                // becomes 250 and its blue 40 becomes 20.
                const auto p = outputImage->getPixel (x, y);
                outputImage->setPixel (makeSxPixel (getSxPixelAlpha (p), (std::uint8_t) juce::jmin (255, getSxPixelRed (p) + 60),
                                                    getSxPixelGreen (p), (std::uint8_t) (getSxPixelBlue (p) / 2)), x, y);
            }
    }
};

namespace
{
    juce::File writePresetPhoto (const juce::File& folder)
    {
        // The 600 by 400 size matters to the test: its 3:2 shape is what leaves black bars in the
        // square thumbnail. The sky takes the upper 260 rows and the meadow the other 140, so no
        // row stays unpainted.
        juce::Image photo (juce::Image::RGB, 600, 400, true);
        {
            juce::Graphics g (photo);
            g.setGradientFill (juce::ColourGradient (juce::Colour (120, 170, 230), 0.0f, 0.0f,
                                                     juce::Colour (220, 235, 250), 0.0f, 260.0f, false));
            g.fillRect (0, 0, 600, 260);
            g.setColour (juce::Colour (70, 140, 60));
            g.fillRect (0, 260, 600, 140);
        }

        const auto file = folder.getChildFile ("meadow.png");
        GuiAppFixture::writePng (photo, file);
        return file;
    }

    /** The window's snapshot with an alert that sits on the desktop of its own painted in its place. */
    juce::Image withAlertOver (juce::Image snapshot, juce::Component& window, juce::Component* alert)
    {
        // A null alert, or one that is a child inside the window, leaves the snapshot as it came.
        // Only an alert with a desktop window of its own is absent from the window's picture.
        if (alert != nullptr && alert->isOnDesktop())
        {
            juce::Graphics g (snapshot);
            // Both positions are in screen coordinates, so their difference is the place inside
            // the window: an alert at (500, 400) over a window at (100, 50) is drawn at (400,
            // 350).
            const auto at = alert->getScreenPosition() - window.getScreenPosition();
            g.drawImageAt (alert->createComponentSnapshot (alert->getLocalBounds()), at.x, at.y);
        }

        return snapshot;
    }
}

class GlintwoodPresetsTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    void SetUp() override
    {
        // Google Test calls SetUp before every test, while a function-local static is initialised
        // once per process, so the two layer kinds are registered a single time however many tests
        // run.
        static const bool registered = []
        {
            registerLayerEffect (new PresetLookFrameLayer());
            registerLayerEffect (new PresetLookWarmLayer());
            return true;
        }();
        (void) registered;
        GuiAppFixture::SetUp();
    }

    // The cast is unchecked and relies on createApplication returning the product's own
    // application.
    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }
    LayerManager& stack() const                             { return *product().layerManager; }

    // Layers and pictures are only looked at once this has returned true. It also returns true at
    // once when no render is running, so a render has to be started before the call.
    bool finishRenders()                                    { return pumpUntil ([] { return gRenderThread == nullptr; }); }

    // A failed ASSERT leaves only this helper, not the test that called it. The photo's modal
    // components have to be gone before the render is waited for and anything is clicked.
    void openPhotoOnDesktop()
    {
        showOnDesktop();
        ASSERT_TRUE (product().openImage (writePresetPhoto (dataFolder().getHome()).getFullPathName(), 0));
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
        ASSERT_TRUE (finishRenders());
    }

    template <typename LayerType>
    LayerType* addLayer()
    {
        // The callback and the working image are set before the layer joins the stack, so the
        // stack never holds a half-prepared layer. The caller may still change settings through
        // the returned pointer until the next render; it must not delete it.
        auto* layer = new LayerType();
        layer->setLayerCallback (&product());
        layer->workingImageChanged (product().workingImage, false);
        stack().addLayer (layer);
        return layer;
    }

    /** "Save Preset" in the save-and-share menu: the naming dialog, once it has arrived. */
    SxNamingDialog* openSavePresetFromTheMenu()
    {
        clickAt (*product().savePhotoButton, { 25.0f, 15.0f });
        juce::Component* entry = nullptr;

        // The entry is found by its component name, "2", among the call-out's direct children. A
        // menu that did not open leaves entry null, and the caller then gets null instead of a
        // crash.
        if (auto* list = product().shareController.get(); list != nullptr && list->content != nullptr)
            for (auto* child : list->content->getChildren())
                if (child->getName() == "2")
                    entry = child;

        if (entry == nullptr)
            return nullptr;

        clickAt (*entry, { 60.0f, 16.0f });
        juce::Component::SafePointer<SxNamingDialog> dialog (dynamic_cast<SxNamingDialog*> (product().currentNamingDialog.getComponent()));

        if (dialog == nullptr)
            return nullptr;

        // The dialog is still moving when it first appears, so a click sent now could miss its
        // buttons. The safe pointer turns null if the dialog is deleted while messages are pumped,
        // which ends the wait and makes the function return null.
        pumpUntil ([dialog] { return dialog == nullptr || ! dialog->animator.isAnimating (dialog); });
        pumpFor (100);
        return dialog;
    }

    juce::File presetFolder() const
    {
        return juce::File (product().presetManager->getCurrentPresetFolder());
    }
};

TEST_F (GlintwoodPresetsTest, SavePresetFromTheMenuWritesTheCardAndAChosenPresetComesBack)
{
    openPhotoOnDesktop();
    // The product's fresh card: the photo and the card layer; the preset's two layers go above them.
    const auto card = stack().layers.size();
    // The colour differs from the default 0, so a preset that lost the setting cannot pass the
    // comparison after loading.
    addLayer<PresetLookFrameLayer>()->red = 190;
    addLayer<PresetLookWarmLayer>();
    stack().selectLayer (stack().layers[card + 1], true);
    product().layerController->update();
    product().renderNow();
    ASSERT_TRUE (finishRenders());

    // The naming dialog over the card.
    juce::Component::SafePointer<SxNamingDialog> dialog (openSavePresetFromTheMenu());
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "PresetSaveDialog");
    EXPECT_EQ (product().shareCallOutBox, nullptr) << "the menu closed";
    dialog->nameBox->setText ("Snow");
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_preset_naming_dialog.png");

    clickAt (*dialog->okButton, { 20.0f, 10.0f });
    const auto written = presetFolder().getChildFile ("Snow.pre");
    // The file appearing does not yet mean that saving has finished, so the test goes on to wait
    // until no modal component is left.
    ASSERT_TRUE (pumpUntil ([&written] { return written.existsAsFile(); }, 10000));
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }, 10000));

    // The thumbnail as the file holds it: the 3:2 card over black bars.
    const auto thumbnail = PresetContainerFile::readEmbeddedThumbnail (written);
    ASSERT_EQ (thumbnail.getBounds(), juce::Rectangle<int> (0, 0, 400, 400));
    canvaslooks::keepForLooking (thumbnail, "glintwood_preset_thumbnail.png");
    // A 3:2 card fitted into 400 by 400 is about 267 rows high, which leaves some 66 black rows
    // above and below; row 20 lies in the upper bar.
    EXPECT_EQ (thumbnail.getPixelAt (200, 20).getBrightness(), 0.0f) << "a bar above the card";
    // The frame is a twelfth of the width, about 33 of 400 columns, so column 10 is inside it. Its
    // red there is 190 + 60 = 250 after the warm layer.
    EXPECT_GT (thumbnail.getPixelAt (10, 200).getRed(), 150) << "the frame's red at the card's edge";

    // The same name again: the question, answered Cancel, keeps the file.
    juce::MemoryBlock firstBytes;
    written.loadFileAsData (firstBytes);
    dialog = openSavePresetFromTheMenu();
    ASSERT_NE (dialog, nullptr);
    dialog->nameBox->setText ("Snow");
    clickAt (*dialog->okButton, { 20.0f, 10.0f });
    // Checking the type matters, since some other modal component could be in front while the
    // question is on its way.
    ASSERT_TRUE (pumpUntil ([] { return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()) != nullptr; }));

    juce::Component::SafePointer<juce::AlertWindow> question (dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()));
    EXPECT_EQ (question->getName(), "Replace Preset?");
    pumpFor (100);
    canvaslooks::keepForLooking (withAlertOver (paintToImage (window()), window(), question), "glintwood_preset_replace.png");
    question->triggerButtonClick ("Cancel");
    // The alert's deletion shows that the answer has been handled; only then is the file read
    // again and compared byte for byte.
    ASSERT_TRUE (pumpUntil ([question] { return question == nullptr; }));

    juce::MemoryBlock afterCancel;
    written.loadFileAsData (afterCancel);
    EXPECT_EQ (afterCancel, firstBytes);

    // A fresh card, then the preset chosen as the browser reports it.
    ASSERT_TRUE (product().openImage (writePresetPhoto (dataFolder().getHome()).getFullPathName(), 0));
    ASSERT_TRUE (finishRenders());
    // The stack must be back at its starting size, or the preset's layers found below could be
    // left over from the first half of the test.
    ASSERT_EQ (stack().layers.size(), card);

    product().presetChosen (written.getFullPathName());
    // The preset is loaded after presetChosen has returned, so the test waits for the two layers
    // to arrive at indexes card and card + 1.
    ASSERT_TRUE (pumpUntil ([this, card] { return stack().layers.size() == card + 2; }, 5000));
    ASSERT_TRUE (finishRenders());
    pumpFor (300);

    ASSERT_NE (dynamic_cast<PresetLookFrameLayer*> (stack().layers[card]), nullptr);
    EXPECT_EQ (dynamic_cast<PresetLookFrameLayer*> (stack().layers[card])->red, 190);
    EXPECT_NE (dynamic_cast<PresetLookWarmLayer*> (stack().layers[card + 1]), nullptr);
    // The list shows one row fewer than the stack has layers: with card at 2 there are four layers
    // and three rows.
    EXPECT_EQ ((size_t) product().layerController->rows.size(), card + 1);
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_preset_loaded.png");
}
