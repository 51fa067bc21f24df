// The preferences dialog, the about box and the randomize hint glow of the application component.
#include "framework/app/GenericAppComponent.h"

#include "framework/app/SxGlobalRandomizeHintGlow.h"
#include "framework/services/SxAdvertisementClass.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxInputCloseComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/base/SxRoundedComponent.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/dialogs/SxPreferenceComponent.h"

namespace
{
    constexpr int preferencesWidth = 450;
    constexpr int preferencesHeight = 235;
    constexpr int preferencesSlideMs = 300;

    // At rest the dialog's top stays this far above the window edge, so the curve's overshoot never shows
    // the edge.
    constexpr int preferencesHiddenTop = 25;

    // Must equal hintGlowTimer in GenericAppComponentTimers.cpp, whose timerCallback answers this
    // id with showRandomizeHintGlow; if the two differed, hideRandomizeHintGlow would leave a
    // pending hint running.
    constexpr int hintGlowTimer = 8400;
    constexpr int hintGlowMargin = 12;

    const char* const hintButtonNames[] = { "randomizeButton", "randomizeSpecialButton", "newRecipeButton" };

    // Adds one 190 x 20 line of text at x = 174, ten pixels right of the icon, which ends at 34 +
    // 130 = 164. Mouse clicks pass through the label to what lies beneath it.
    SxLabel* addAboutLabel (juce::Component& box, const juce::String& name, const juce::String& text, int y)
    {
        auto* label = new SxLabel (name, text);
        label->setFont (juce::Font (15.0f));
        label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setInterceptsMouseClicks (false, false);
        box.addAndMakeVisible (label);
        setLayoutExpression (*label, "174, " + juce::String (y) + ", left + 190, top + 20");
        return label;
    }

    // Tests the button's own visible flag and alpha; a hidden parent is not noticed. Null counts
    // as not shown.
    bool isShownButton (const juce::Component* button)
    {
        return button != nullptr && button->isVisible() && button->getAlpha() > 0.0f;
    }
}

//==============================================================================
void GenericAppComponent::showPreferences()
{
    // One at a time: the command while it is open (or still sliding away) changes nothing.
    if (preferencesDialog != nullptr)
        return;

    auto* dialog = new SxPreferenceComponent();
    dialog->setName ("preferenceDialog");
    dialog->setSize (preferencesWidth, preferencesHeight);
    addAndMakeVisible (dialog);
    // The start is centred and just out of sight: a top of -(235 + 1) = -236 puts the bottom edge
    // one pixel above the window.
    setLayoutExpression (*dialog, "(parent.width / 2) - (width / 2), -" + juce::String (preferencesHeight + 1)
                                      + ", left+" + juce::String (preferencesWidth) + ", top+" + juce::String (preferencesHeight));
    preferencesDialog = dialog;

    // Without a positioner, a relative layout cannot pull the dialog back to its start while the
    // animator moves it.
    dialog->setPositioner (nullptr);
    // The slide is 235 - 25 = 210 pixels, so the top goes from -236 to -26 and the lower 209
    // pixels of the dialog stay in view.
    animator.animateComponent (dialog, dialog->getBounds().translated (0, dialog->getHeight() - preferencesHiddenTop),
                               1.0f, preferencesSlideMs, false, 10, 0.5, 0.0);
    showModalOverlay (dialog, true);
}

void GenericAppComponent::startNotificationCheck()
{
    if (advertisement != nullptr)
        advertisement->startNotificationCheck();
}

juce::String GenericAppComponent::getWebServiceAddress (const juce::String& key)
{
    const juce::String service ("https://www.corvane.com");
    const auto stored = settings != nullptr ? settings->getValue (key).trim() : juce::String();

    // The stored value wins only when it starts with a web scheme, in upper or lower case; an
    // empty or scheme-less setting, or a null settings object, gives the default.
    return stored.startsWithIgnoreCase ("http://") || stored.startsWithIgnoreCase ("https://") ? stored : service;
}

juce::String GenericAppComponent::getPlatformName()
{
    return "Linux";
}

void GenericAppComponent::showAboutBox()
{
    // Modal from construction; dismissing it (a click elsewhere, Escape) deletes it.
    auto* box = new SxInputCloseComponent ("aboutBox");
    box->setSize (400, 197);
    addAndMakeVisible (box);
    setLayoutExpression (*box, "((effectControlComponent.left) / 2) - 200, ((presetControlComponent.top) / 2) - 98, left + 400, top + 197");

    auto* rounded = new SxRoundedComponent ("aboutBoxRounded", false, false, 0, false, 4.5f);
    box->addAndMakeVisible (rounded);
    setLayoutExpression (*rounded, "0, 0, left + parent.width, top + parent.height");

    auto* icon = new SxImageComponent ("aboutBoxIcon");
    icon->setImage (InterfacePictures::get ("icon_png"), juce::RectanglePlacement::stretchToFit);
    icon->setInterceptsMouseClicks (false, false);
    rounded->addAndMakeVisible (icon);
    setLayoutExpression (*icon, "34, 33, left + 130, top + 130");

    addAboutLabel (*box, "AboutBoxNameLabel", getAppName() + " " + getPlatformName(), 53);
    addAboutLabel (*box, "AboutBoxCompanyLabel", getCompanyName() + " Software", 71);
    addAboutLabel (*box, "AboutBoxVersionLabel", "Version : " + getVersionText(), 89);

    // The flag comes first because grabKeyboardFocus gives the focus to a component that wants it;
    // with the focus here, Escape reaches the box.
    box->setWantsKeyboardFocus (true);
    box->grabKeyboardFocus();
}

//==============================================================================
SxGlobalRandomizeHintGlow*& GenericAppComponent::hintGlowFor (int index)
{
    // Out-of-range indexes are clamped, so -1 gives slot 0 and 5 gives slot 2. The reference lets
    // showRandomizeHintGlow fill an empty slot in place.
    return hintGlows[(size_t) juce::jlimit (0, 2, index)];
}

void GenericAppComponent::showRandomizeHintGlow()
{
    if (! showsRandomizeHintGlow() || ! isShownButton (randomizeButton))
        return;

    auto*& glow = hintGlowFor (0);

    if (glow == nullptr)
    {
        glow = new SxGlobalRandomizeHintGlow();
        addChildComponent (glow);
    }

    layoutRandomizeHintGlow();
    glow->toBehind (randomizeButton);
    glow->reset();
    glow->link (randomizeButton);
    glow->start();
    repaint();
}

void GenericAppComponent::layoutRandomizeHintGlow()
{
    for (int i = 0; i < 3; ++i)
    {
        auto* glow = hintGlowFor (i);
        auto* button = i == 0 ? randomizeButton : dynamic_cast<juce::Button*> (findControl (hintButtonNames[i]));

        if (glow == nullptr || button == nullptr)
            continue;

        if (! isShownButton (button))
        {
            // Without its main button the whole hint goes; a hidden button in slot 1 or 2 only
            // leaves that slot's glow as it was.
            if (i == 0)
            {
                hideRandomizeHintGlow();
                return;
            }

            continue;
        }

        // The button may sit inside a panel, so its bounds are converted from its parent's
        // coordinates to this component's. The margin adds 12 pixels on each side: 100 x 30
        // becomes 124 x 54.
        glow->setBounds (getLocalArea (button->getParentComponent(), button->getBounds()).expanded (hintGlowMargin));

        auto* round = dynamic_cast<SxRoundRectangleButton*> (button);
        glow->cornerRadius = round != nullptr ? (float) round->cornerRadius : 8.0f;

        // toBehind orders siblings only, so for a button inside a panel the glow's z-order is left
        // alone.
        if (button->getParentComponent() == this)
            glow->toBehind (button);
    }
}

void GenericAppComponent::hideRandomizeHintGlow()
{
    // A hint still waiting on its timer would otherwise bring the glow back after this call.
    stopTimer (hintGlowTimer);

    for (auto* glow : hintGlows)
    {
        if (glow == nullptr)
            continue;

        glow->stopPulse();
        glow->reset();
        glow->setVisible (false);
    }
}
