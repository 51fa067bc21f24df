// The window content's branches that this product switches off, built with their switches on: manual
// render mode (its checkbox, the render button, the wider top-bar row and requests that render nothing
// while it waits), and the new-recipe and special randomize buttons.
#include "toolkit/controls/SxCheckbox.h"
#include "toolkit/controls/SxCheckboxImageButton.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    // Counts the actions that the buttons and requests lead to. startRender still does the base
    // work after counting, while the other three counting overrides replace theirs, so a test sees
    // the call without a composed picture, a new recipe or a mix.
    class SwitchedOnAppComponent : public GenericAppComponent
    {
    public:
        bool hasManualRenderMode() override                 { return true; }
        bool hasToolPanel() override                        { return true; }
        bool hasNewRecipeButton() override                  { return true; }
        juce::String getRandomizeSpecialButtonText() override   { return "Mix"; }

        // Counted ahead of the base call, so a request that gets this far counts whatever the base
        // version then does with it.
        void startRender (bool showBusyOverlay, const SxRect* region) override
        {
            ++renders;
            GenericAppComponent::startRender (showBusyOverlay, region);
        }

        void composeFinalImage() override                   { ++compositions; }
        void newRecipe() override                           { ++newRecipes; }
        void randomizeSpecial() override                    { ++specials; }

        int renders = 0, compositions = 0, newRecipes = 0, specials = 0;
    };

    // Looks at direct children only and returns the first match, or null. The tests cast the
    // result with dynamic_cast, which gives null for a missing child and for one of another class,
    // so one ASSERT_NE covers both.
    juce::Component* findNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == name)
                return child;

        return nullptr;
    }
}

class SwitchedOffButtonsTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new ApplicationWithComponent<SwitchedOnAppComponent>(); }
    // The static cast is unchecked and relies on createApplication having built the application
    // around SwitchedOnAppComponent.
    SwitchedOnAppComponent& c() const                          { return static_cast<SwitchedOnAppComponent&> (appComponent()); }
};

TEST_F (SwitchedOffButtonsTest, ManualRenderModeHasItsCheckboxRenderButtonAndWiderRow)
{
    auto* modeBox = dynamic_cast<SxCheckbox*> (findNamed (c(), "renderingModeCheckbox"));
    auto* renderButton = dynamic_cast<SxRoundRectangleButton*> (findNamed (c(), "renderButton"));
    ASSERT_NE (modeBox, nullptr);
    ASSERT_NE (renderButton, nullptr);

    EXPECT_FALSE (modeBox->isChecked()) << "\"manualRedraw\" defaults to false";
    EXPECT_FALSE (renderButton->isVisible());
    EXPECT_EQ (renderButton->getTooltip(), "Render the project. (Ctrl/Cmd R)");
    EXPECT_TRUE (modeBox->button->getTooltip().startsWith ("Controls how rendering is handled."));
    // Both positions are measured from the left neighbour: the checkbox starts 20 pixels after the
    // save button, the render button 5 after the checkbox.
    EXPECT_EQ (modeBox->getX(), c().savePhotoButton->getRight() + 20);
    EXPECT_EQ (renderButton->getX(), modeBox->getRight() + 5);
    EXPECT_TRUE (getLayoutExpression (*c().undoButton).contains ("+ 200")) << getLayoutExpression (*c().undoButton);

    // On: requests render nothing and the button shows; off again: the picture is composed once.
    c().controlChanged (modeBox);
    // The fallback is the opposite of the expected value, here and after switching off, so a
    // setting that was never written fails the check.
    EXPECT_TRUE (c().settings->getBoolValue ("manualRedraw", false));
    EXPECT_TRUE (renderButton->isVisible());

    c().requestRender (false, nullptr);
    EXPECT_EQ (c().renders, 0) << "while manual mode waits for the render button";

    c().controlChanged (renderButton);
    EXPECT_EQ (c().compositions, 1);

    c().controlChanged (modeBox);
    EXPECT_FALSE (c().settings->getBoolValue ("manualRedraw", true));
    EXPECT_FALSE (renderButton->isVisible());
    // One composition came from the render button, the second from leaving manual mode.
    EXPECT_EQ (c().compositions, 2);

    c().requestRender (false, nullptr);
    // The same request now reaches startRender. A total of 1 also shows that neither the render
    // button nor the mode switch started a render by that path.
    EXPECT_EQ (c().renders, 1);
}

TEST_F (SwitchedOffButtonsTest, TheNewRecipeAndSpecialRandomizeButtonsCarryTheirTooltipsAndActions)
{
    auto* newRecipe = dynamic_cast<SxRoundRectangleButton*> (findNamed (c(), "newRecipeButton"));
    auto* special = dynamic_cast<SxRoundRectangleButton*> (findNamed (c(), "randomizeSpecialButton"));
    ASSERT_NE (newRecipe, nullptr);
    ASSERT_NE (special, nullptr);

    EXPECT_EQ (newRecipe->caption, "New");
    EXPECT_EQ (special->caption, "Mix");
    EXPECT_EQ (newRecipe->getTooltip(), "Mixes a base and an overlay with fresh stroke seeds, keeping the overlay's assigned blend amount.");
    EXPECT_EQ (special->getTooltip(), "Randomly combines bottom and top recipes using their saved stroke seeds.");
    // Both buttons are placed from the right edge. At a width of 1200 the first spans 638 to 708
    // and the second 714 to 884, which leaves a gap of 6.
    EXPECT_EQ (newRecipe->getBounds(), juce::Rectangle<int> (c().getWidth() - 562, 5, 70, 24));
    EXPECT_EQ (special->getBounds(), juce::Rectangle<int> (c().getWidth() - 486, 5, 170, 24));

    c().controlChanged (newRecipe);
    c().controlChanged (special);
    EXPECT_EQ (c().newRecipes, 1);
    EXPECT_EQ (c().specials, 1);
}
