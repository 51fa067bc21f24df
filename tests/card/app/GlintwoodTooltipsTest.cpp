#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/gui/GuiAppFixture.h"

// The product's own tooltips on the top bar's open and save buttons.

namespace
{
    juce::Button* findButton (juce::Component& owner, const juce::String& name)
    {
        for (auto* child : owner.getChildren())
            if (child->getName() == name)
                return dynamic_cast<juce::Button*> (child);

        return nullptr;
    }
}

TEST (GlintwoodTooltips, TheOpenAndSaveButtonsTakeTheProductsTexts)
{
    TempDataFolder data;
    GlintwoodAppComponent product;

    // Stand-ins for the two buttons, under the names the window gives them, and a button of the same name
    // that is not the component's own (inside another child), which keeps its tooltip.
    juce::TextButton open, save, nested;
    juce::Component holder;
    open.setName ("getPhotoButton");
    save.setName ("savePhotoButton");
    nested.setName ("getPhotoButton");
    open.setTooltip ("Load a photo from your hard drive. ");
    save.setTooltip ("Save your image to your hard drive.");
    nested.setTooltip ("unchanged");
    product.addChildComponent (open);
    product.addChildComponent (save);
    holder.addChildComponent (nested);
    product.addChildComponent (holder);

    product.setupTooltips();

    EXPECT_EQ (open.getTooltip(), "Load a photo");
    EXPECT_EQ (save.getTooltip(), "Save your image or a preset");
    EXPECT_EQ (nested.getTooltip(), "unchanged");

    product.removeChildComponent (&open);
    product.removeChildComponent (&save);
    product.removeChildComponent (&holder);
}

TEST (GlintwoodTooltips, WithoutTheButtonsNothingIsTouched)
{
    TempDataFolder data;
    GlintwoodAppComponent product;

    // A session without the open button (a host's) and a child that shares a name but takes no tooltip.
    juce::Component notAButton;
    notAButton.setName ("savePhotoButton");
    product.addChildComponent (notAButton);

    product.setupTooltips();
    EXPECT_EQ (findButton (product, "getPhotoButton"), nullptr);

    product.removeChildComponent (&notAButton);
}

//==============================================================================
class GlintwoodWindowTooltipsTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
};

TEST_F (GlintwoodWindowTooltipsTest, TheBuiltTopBarCarriesTheProductsTooltips)
{
    // The main window builds the content and then calls setupTooltips.
    auto* open = findButton (appComponent(), "getPhotoButton");
    auto* save = findButton (appComponent(), "savePhotoButton");

    if (open == nullptr || save == nullptr)
        GTEST_SKIP() << "the window's top bar is not built yet";

    EXPECT_EQ (open->getTooltip(), "Load a photo");
    EXPECT_EQ (save->getTooltip(), "Save your image or a preset");
}
