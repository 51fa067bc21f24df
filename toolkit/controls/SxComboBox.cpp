#include "toolkit/controls/SxComboBox.h"

#include "toolkit/lookandfeel/SxComboBoxLookAndFeel.h"

namespace
{
    const juce::Colour boxGrey (65, 65, 65);
    const juce::Colour highlightGrey (119, 119, 119);
    const juce::Colour arrowGrey (180, 180, 180);
    constexpr float shownFontHeight = 17.0f;

    /** The shown entry's font: the typeface its text names, else JUCE's default (a name that matches no
        installed typeface would draw no glyphs at all).
    */
    juce::Font fontNamedBy (const juce::String& text)
    {
        const auto installed = findInstalledTypeface (text);

        if (installed.isEmpty())
            return juce::Font (shownFontHeight);

        return juce::Font (installed, text, shownFontHeight);
    }
}

SxComboBox::SxComboBox (const juce::String& componentName, int maxMenuHeight, bool fontPreview)
    : LimitedMenuComboBox (componentName, maxMenuHeight),
      look (std::make_unique<SxComboBoxLookAndFeel>())
{
    look->fontPreview = fontPreview;
    look->setColour (juce::PopupMenu::backgroundColourId, boxGrey);
    look->setColour (juce::PopupMenu::highlightedBackgroundColourId, highlightGrey);
    look->setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    look->setColour (juce::ComboBox::arrowColourId, arrowGrey);

    // Before the look, so the label JUCE makes for the new look takes the white text.
    setColour (juce::ComboBox::backgroundColourId, boxGrey);
    setColour (juce::ComboBox::textColourId, juce::Colours::white);
    setColour (juce::BubbleComponent::backgroundColourId, boxGrey);

    setLookAndFeel (look.get());
}

SxComboBox::~SxComboBox()
{
    // The label and the menu still refer to the look: let go of it before it goes.
    setLookAndFeel (nullptr);
}

juce::String SxComboBox::getTextForId (int itemId) const
{
    if (itemId != 0)
        for (int i = 0; i < getNumItems(); ++i)
            if (getItemId (i) == itemId)
                return getItemText (i);

    return {};
}

void SxComboBox::setSelectedId (int newItemId, juce::NotificationType notification)
{
    const auto text = getTextForId (newItemId);
    const int previousId = (int) getSelectedIdAsValue().getValue();

    if (previousId == newItemId && getText() == text)
        return;

    if (auto* label = findLabel())
        label->setFont (fontNamedBy (text));

    // JUCE sets the text without a report, stores the id and sends at most the one report asked for here.
    LimitedMenuComboBox::setSelectedId (newItemId, previousId != 0 ? notification : juce::dontSendNotification);
}
