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

juce::Component* LimitedMenuComboBox::createMenuHost (int menuBorder)
{
    auto* top = getTopLevelComponent();

    if (top == nullptr || top == this)
        return nullptr;

    // JUCE lays a menu out inside its parent's area less the menu border, caps its height at that area's
    // height less 24, and clips the target box to that area (a box outside it puts the menu at x 0). So the
    // area is limit + 24 high and keeps a strip of the box inside it; the menu then opens right below the
    // box (or right above) at most maxMenuHeight high.
    const auto box = top->getLocalArea (getParentComponent(), getBounds());
    const int overlap = juce::jlimit (1, juce::jmax (1, box.getHeight()), menuParentMargin - 6);
    const int areaHeight = maxMenuHeight + menuParentMargin;

    int areaTop = box.getBottom() - overlap;

    const bool roomBelow = areaTop + areaHeight + menuBorder <= top->getHeight();
    const bool roomAbove = box.getY() + overlap - areaHeight - menuBorder >= 0;

    if (! roomBelow && roomAbove)
        areaTop = box.getY() + overlap - areaHeight;

    menuHost = std::make_unique<MenuHost>();
    menuHost->setBounds (0, areaTop - menuBorder, top->getWidth(), areaHeight + 2 * menuBorder);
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
        if (auto* host = createMenuHost (lf.getPopupMenuBorderSizeWithOptions (options)))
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
