#pragma once

#include "framework/juce-additions/ComponentHooks.h"

//==============================================================================
/**
    A combo box whose pop-up menu can be limited in height and whose picks go through a virtual
    setSelectedId. Message thread.

    - setSelectedId is virtual: the user's menu pick and the arrow keys are applied through it with
      asynchronous notification, so an override sees the user's choices as well as the owners' calls.
    - maxMenuHeight limits the menu (it scrolls when its entries need more); -1 opens the menu as JUCE does.
      JUCE 7 bounds a menu only by its parent area (less 24 px), so a limited menu opens inside a
      transparent, click-through host on the top-level component whose menu area is maxMenuHeight + 24 high;
      the menu opens right below the box, or right above it when there is no room below.
    - The label text is coloured by ComboBoxTextColourLook::getComboBoxTextColour after every look change;
      the text editor keeps the box's own text colour.
*/
class LimitedMenuComboBox : public WithComponentHooks<juce::ComboBox>
{
public:
    explicit LimitedMenuComboBox (const juce::String& componentName = {}, int maxMenuHeight = -1);
    ~LimitedMenuComboBox() override;

    virtual void setSelectedId (int newItemId, juce::NotificationType notification = juce::sendNotificationAsync);

    int getMaxMenuHeight() const noexcept                   { return maxMenuHeight; }
    void setMaxMenuHeight (int newMaxMenuHeight) noexcept   { maxMenuHeight = newMaxMenuHeight; }

    /** The host of the open limited menu, or null (tests). */
    juce::Component* getMenuHost() const noexcept           { return menuHost.get(); }

    //==============================================================================
    void showPopup() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void lookAndFeelChanged() override;

protected:
    /** The box's text label (JUCE keeps its own pointer private); null only while JUCE replaces it. */
    juce::Label* findLabel() const;

private:
    juce::Component* createMenuHost (int menuBorder);
    void menuFinished (int result);
    void nudgeSelection (int delta);

    int maxMenuHeight;
    std::unique_ptr<juce::Component> menuHost;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LimitedMenuComboBox)
};
