#include "framework/juce-additions/LimitedMenuComboBox.h"

#include "framework/juce-additions/ComboBoxTextColourLook.h"

namespace
{
    // JUCE keeps a menu this far inside its parent area.
    constexpr int menuParentMargin = 24;

    // Holds a limited menu: transparent and click-through, so only the menu itself takes the mouse.
    class MenuHost : public juce::Component
    {
    public:
        MenuHost()
        {
            setInterceptsMouseClicks (false, true);
            setOpaque (false);
        }
    };
}

LimitedMenuComboBox::LimitedMenuComboBox (const juce::String& componentName, int maxHeight)
    : WithComponentHooks<juce::ComboBox> (componentName), maxMenuHeight (maxHeight)
{
    lookAndFeelChanged();
}

LimitedMenuComboBox::~LimitedMenuComboBox()
{
    menuHost.reset();
}

void LimitedMenuComboBox::setSelectedId (int newItemId, juce::NotificationType notification)
{
    juce::ComboBox::setSelectedId (newItemId, notification);
}

juce::Label* LimitedMenuComboBox::findLabel() const
{
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

juce::Component* LimitedMenuComboBox::createMenuHost()
{
    auto* top = getTopLevelComponent();

    if (top == nullptr || top == this)
        return nullptr;

    const int hostHeight = maxMenuHeight + menuParentMargin;
    const auto boxArea = top->getLocalArea (getParentComponent(), getBounds());

    // Below the box; above it when there is no room below.
    int y = boxArea.getBottom();

    if (y + hostHeight > top->getHeight() && boxArea.getY() - hostHeight >= 0)
        y = boxArea.getY() - hostHeight;

    menuHost = std::make_unique<MenuHost>();
    menuHost->setBounds (0, y, top->getWidth(), hostHeight);
    top->addAndMakeVisible (*menuHost);
    return menuHost.get();
}

void LimitedMenuComboBox::showPopup()
{
    // As JUCE's showPopup builds it: a copy of the menu with the selected entry ticked.
    auto menu = *getRootMenu();
    auto* label = findLabel();

    if (menu.getNumItems() > 0)
    {
        const auto selectedId = getSelectedId();

        for (juce::PopupMenu::MenuItemIterator iterator (menu, true); iterator.next();)
        {
            auto& item = iterator.getItem();

            if (item.itemID != 0)
                item.isTicked = (item.itemID == selectedId);
        }
    }
    else
    {
        menu.addItem (1, getTextWhenNoChoicesAvailable(), false, false);
    }

    auto& lf = getLookAndFeel();
    menu.setLookAndFeel (&lf);

    auto options = label != nullptr ? lf.getOptionsForComboBoxPopupMenu (*this, *label)
                                    : juce::PopupMenu::Options().withTargetComponent (this);

    menuHost.reset();

    if (maxMenuHeight >= 0)
        if (auto* host = createMenuHost())
            options = options.withParentComponent (host);

    juce::Component::SafePointer<LimitedMenuComboBox> safeThis (this);

    menu.showMenuAsync (options, [safeThis] (int result)
    {
        if (auto* box = safeThis.getComponent())
            box->menuFinished (result);
    });
}

void LimitedMenuComboBox::menuFinished (int result)
{
    // The host may still hold the closing menu window; drop it once this callback has returned.
    if (menuHost != nullptr)
    {
        juce::MessageManager::callAsync ([host = menuHost.release()] { delete host; });
    }

    hidePopup();

    if (result != 0)
        setSelectedId (result, juce::sendNotificationAsync);
}

void LimitedMenuComboBox::nudgeSelection (int delta)
{
    for (int i = getSelectedItemIndex() + delta; juce::isPositiveAndBelow (i, getNumItems()); i += delta)
    {
        const auto id = getItemId (i);

        if (id != 0 && isItemEnabled (id))
        {
            setSelectedId (id, juce::sendNotificationAsync);
            return;
        }
    }
}

bool LimitedMenuComboBox::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::leftKey)
    {
        nudgeSelection (-1);
        return true;
    }

    if (key == juce::KeyPress::downKey || key == juce::KeyPress::rightKey)
    {
        nudgeSelection (1);
        return true;
    }

    return juce::ComboBox::keyPressed (key);
}

void LimitedMenuComboBox::lookAndFeelChanged()
{
    juce::ComboBox::lookAndFeelChanged();

    // JUCE has just made a new label coloured from the box; only its text colour comes from the look.
    if (auto* label = findLabel())
        label->setColour (juce::Label::textColourId, getComboBoxTextColour (*this));
}
