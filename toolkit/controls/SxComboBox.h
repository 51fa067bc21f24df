#pragma once

#include "framework/juce-additions/LimitedMenuComboBox.h"
#include "toolkit/base/SxCallbacks.h"

#include <memory>

class SxComboBoxLookAndFeel;

//==============================================================================
/**
    The toolkit's combo box: dark grey with white text, a limited pop-up menu and a look of its own, which it
    makes, owns and deletes. The shown entry is set in the typeface its text names. Message thread.

    The first selection after construction (from nothing selected) is silent; every later change reports
    once, with the caller's notification. The user's menu picks and arrow keys arrive through setSelectedId
    with asynchronous notification. update does nothing: owners select the entry themselves.
*/
class SxComboBox : public LimitedMenuComboBox,
                   public SxUpdateComponent
{
public:
    /** maxMenuHeight limits the pop-up menu in pixels (-1: JUCE's usual limit); fontPreview draws every menu
        entry in the typeface it names.
    */
    SxComboBox (const juce::String& componentName, int maxMenuHeight, bool fontPreview);
    ~SxComboBox() override;

    /** Shows the entry with that id (empty text for an id no entry has) in the typeface its text names, at
        height 17 (JUCE's default font when no such typeface is installed). Nothing when that id is
        selected and its text shown already. Reports the change with notification unless nothing was
        selected before.
    */
    void setSelectedId (int newItemId, juce::NotificationType notification = juce::sendNotificationAsync) override;

    /** The box's own look. */
    SxComboBoxLookAndFeel& getComboLook() const noexcept     { return *look; }

private:
    juce::String getTextForId (int itemId) const;

    std::unique_ptr<SxComboBoxLookAndFeel> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxComboBox)
};
