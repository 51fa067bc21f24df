// The product's save-and-share menu on the real window: how it looks under the save button, where "Follow
// Us" goes, the product's top-bar tooltips, and a drop that holds a project file.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/platform/DesktopLauncher.h"
#include "framework/services/SxProShareController.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "tools/SxTool.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    juce::File writeSharePhoto (const juce::File& folder, const juce::String& name)
    {
        // A small landscape: sky over a green field, so the canvas behind the bubble is not one flat colour.
        juce::Image photo (juce::Image::RGB, 600, 400, true);
        {
            // The inner block ends the Graphics object, and with it all drawing, before the image
            // is written to disk.
            juce::Graphics g (photo);
            g.setGradientFill (juce::ColourGradient (juce::Colour (120, 170, 230), 0.0f, 0.0f,
                                                     juce::Colour (220, 235, 250), 0.0f, 260.0f, false));
            // The sky fills rows 0 to 259 and the field the 140 rows below, which together make up
            // the height of 400.
            g.fillRect (0, 0, 600, 260);
            g.setColour (juce::Colour (70, 140, 60));
            g.fillRect (0, 260, 600, 140);
        }

        const auto file = folder.getChildFile (name);
        GuiAppFixture::writePng (photo, file);
        return file;
    }
}

class GlintwoodShareMenuTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }

    void TearDown() override
    {
        // The opener a test installs captures a local list by reference, and that list no longer
        // exists here, so it is replaced before the window goes.
        setDesktopOpener ({});
        GuiAppFixture::TearDown();
    }

    // Waits until no modal component is left, since a click sent earlier would not reach the save
    // button.
    void openPhotoOnDesktop()
    {
        showOnDesktop();
        ASSERT_TRUE (product().openImage (writeSharePhoto (dataFolder().getHome(), "meadow.png").getFullPathName(), 0));
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
        ASSERT_TRUE (product().controlsEnabled);
    }

    // Entries carry their id as component name. The menu must be open, otherwise the result is
    // null.
    juce::Component* findEntry (int id) const
    {
        if (auto* list = product().shareController.get(); list != nullptr && list->content != nullptr)
            for (auto* child : list->content->getChildren())
                if (child->getName() == juce::String (id))
                    return child;

        return nullptr;
    }
};

TEST_F (GlintwoodShareMenuTest, TheMenuOpensUnderTheSaveButtonAndShowsTheBarUnderThePointer)
{
    openPhotoOnDesktop();
    clickAt (*product().savePhotoButton, { 25.0f, 15.0f });
    auto* box = product().shareCallOutBox;
    ASSERT_NE (box, nullptr);

    // The bubble hangs below the button, its arrow pointing up at it.
    const auto button = window().getLocalArea (product().savePhotoButton, product().savePhotoButton->getLocalBounds());
    EXPECT_GT (box->getBounds().getCentreY(), button.getBottom());
    EXPECT_EQ (box->getTargetPoint().x, (float) button.getCentreX());

    auto* entry = findEntry (2);
    ASSERT_NE (entry, nullptr);
    moveTo (*entry, { 120.0f, 16.0f });
    pumpFor (50);

    // JUCE's fake mouse moves report the X server's own pointer, which under Xvfb rests elsewhere and may
    // take the hover away again; the state the injected move gave is set once more before the snapshot.
    if (auto* button = dynamic_cast<juce::Button*> (entry))
        button->setState (juce::Button::buttonOver);

    const auto snapshot = paintToImage (window());
    canvaslooks::keepForLooking (snapshot, "glintwood_share_menu_open.png");

    // The entry under the pointer shows the grey bar; its neighbour shows the bubble's own dark grey.
    const auto overPoint = window().getLocalPoint (entry, juce::Point<int> (180, 16));
    const auto restPoint = window().getLocalPoint (findEntry (0), juce::Point<int> (180, 16));
    const auto over = snapshot.getPixelAt (overPoint.x, overPoint.y);
    const auto rest = snapshot.getPixelAt (restPoint.x, restPoint.y);
    // Works out as 116.1 + 5.8 = 121.9, so with the tolerance of 3 a red value from 119 to 124
    // passes. The resting entry below has to lie between 55 and 61.
    EXPECT_NEAR (over.getRed(), 129 * 0.9 + 58 * 0.1, 3) << "0.9 of the grey bar over the bubble";
    EXPECT_NEAR (rest.getRed(), 58, 3);

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (product().shareCallOutBox, nullptr);
}

TEST_F (GlintwoodShareMenuTest, FollowUsOpensTheMakersSocialPage)
{
    juce::StringArray opened;
    setDesktopOpener ([&opened] (const juce::String& target) { opened.add (target); return true; });

    openPhotoOnDesktop();
    clickAt (*product().savePhotoButton, { 25.0f, 15.0f });
    auto* entry = findEntry (8);
    ASSERT_NE (entry, nullptr);
    clickAt (*entry, { 60.0f, 16.0f });

    // Comparing with a list of one string checks the count as well as the address: a second
    // opening would fail here.
    EXPECT_EQ (opened, juce::StringArray (GlintwoodAppComponent::socialUrl));
    EXPECT_TRUE (juce::String (GlintwoodAppComponent::socialUrl).startsWith ("https://"));
    EXPECT_EQ (product().shareCallOutBox, nullptr);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (GlintwoodShareMenuTest, TheTopBarCarriesTheProductsTooltipsOverTheFrameworksTable)
{
    // The window is checked as it stands after SetUp, with no photo open. The pointers are read
    // from the product now, so the table has to be built inside the test.
    const std::pair<juce::Button*, const char*> expected[] = {
        { product().getPhotoButton,   "Load a photo" },
        { product().savePhotoButton,  "Save your image or a preset" },
        { product().undoButton,       "Undo the last edit" },
        { product().cropButton,       "Cut out an area of your image hiding the rest" },
        { product().panTool,          "Move your image within the app (spacebar)" },
        { product().leftArrowButton,  "Click to hide/show layers and settings" },
    };

    for (const auto& [button, tooltip] : expected)
    {
        // A missing button ends the test before getTooltip() is called on it. The message gives
        // the expected tooltip, as a null button has no name to print.
        ASSERT_NE (button, nullptr) << tooltip;
        EXPECT_EQ (button->getTooltip(), tooltip) << button->getName();
    }
}

TEST_F (GlintwoodShareMenuTest, ADropHoldingAProjectFileIsRefusedThroughThePeer)
{
    openPhotoOnDesktop();
    const auto photo = writeSharePhoto (dataFolder().getHome(), "a.png");
    const auto before = product().currentImageFile;

    // One good picture does not save the drop: a single project file among the dropped files
    // refuses them all. This test never creates b.JHP, so only its path is there to judge by, and
    // the capitals check that the extension is matched whatever its case.
    EXPECT_FALSE (dropFilesAt (*product().document, { 200.0f, 200.0f },
                               { photo.getFullPathName(), dataFolder().getHome().getChildFile ("b.JHP").getFullPathName() }));
    // Leaves time for a load that was started by mistake to change the current file.
    pumpFor (100);
    EXPECT_EQ (product().currentImageFile, before);

    // The same photo at the same spot is accepted on its own, which shows that the project file
    // caused the refusal above.
    EXPECT_TRUE (dropFilesAt (*product().document, { 200.0f, 200.0f }, { photo.getFullPathName() }));
    // The drop returns before the photo has to be open, so the change of file is waited for.
    EXPECT_TRUE (pumpUntil ([&] { return product().currentImageFile == photo.getFullPathName(); }));
}
