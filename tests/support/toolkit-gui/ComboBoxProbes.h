// Finding a combo box's parts that JUCE keeps private, for tests of combo boxes. Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The box's text label (its one Label child), or null. */
inline juce::Label* findComboBoxLabel (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

/** The open pop-up menu's window: JUCE's menu window is the current modal component, named "menu". */
inline juce::Component* findOpenMenuWindow()
{
    auto* modal = juce::Component::getCurrentlyModalComponent();
    return modal != nullptr && modal->getName() == "menu" ? modal : nullptr;
}
