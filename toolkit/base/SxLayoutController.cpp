/*
 * Keeps an ordered list of rows and turns it into positions: a running y starts at topMargin and
 * grows by each row's extra space, its height and the spacing. Three passes walk the list this
 * way: layoutControls places the rows with layout expressions, measureContentHeight only adds up,
 * and glide moves the visible rows by animation once a timer fires. They share contentHeight,
 * which holds the result of whichever ran last. Listing a control does not make it a child of the
 * engine; that happens in layoutControls.
 */
#include "toolkit/base/SxLayoutController.h"

#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxEasing.h"
#include "toolkit/base/SxLayoutComponent.h"
#include "toolkit/base/SxLayoutControllerCombinedComponent.h"
#include "toolkit/controls/SxSlider.h"

namespace
{
    // A combined row starts this wide; its first layout makes it full width.
    constexpr int combinedRowStartWidth = 253;

    // The full-width rule of a row without a template: only its top and height are fixed.
    juce::String fullWidthRowExpression (int rowTop, int height)
    {
        // Right and bottom are given relative to left and top. Row top 65 and height 30 give "0,
        // 65, left + parent.width, top + 30", so the row spans 65 to 95 and follows the parent's
        // width.
        return juce::String::formatted ("0, %d, left + parent.width, top + %d", rowTop, height);
    }

    // A stored expression as a template: its left, right and height rule stay, its top becomes rowTop.
    // Empty when the expression does not have exactly four parts.
    juce::String expressionAtRowTop (const juce::String& storedExpression, int rowTop)
    {
        // Every comma splits, so an expression with a comma inside one of its parts yields more
        // than four and is rejected. The row keeps its height under the new top only if the fourth
        // part is relative to top, as in "top + 34".
        const auto parts = juce::StringArray::fromTokens (storedExpression, ",", "");

        if (parts.size() != 4)
            return {};

        return parts[0] + ", " + juce::String (rowTop) + ", " + parts[2] + ", " + parts[3];
    }

    // A row placed without a template: no layout of its own, and never 0 high.
    void prepareFullWidthRow (juce::Component& c)
    {
        c.setPositioner (nullptr);

        if (c.getHeight() == 0)
            c.setSize (c.getWidth(), SxLayoutController::defaultRowHeight);
    }
}

//==============================================================================
void SxLayoutController::OptionTable::set (juce::Component* c, int value)
{
    // The whole entry is replaced, including its weak pointer, so a leftover entry of a deleted
    // control at the same address is taken over correctly.
    if (c != nullptr)
        entries[c] = { c, value };
}

int SxLayoutController::OptionTable::lookUp (juce::Component* c, int defaultValue)
{
    const auto found = entries.find (c);

    if (found == entries.end())
        return defaultValue;

    // The control this entry was made for is gone: whatever lives at its address now is another one.
    if (found->second.control == nullptr)
    {
        entries.erase (found);
        return defaultValue;
    }

    return found->second.value;
}

//==============================================================================
SxLayoutController::SxLayoutController (int spacing)
    : rowSpacing (spacing),
      animator (std::make_unique<EaseComponentAnimator>())
{
}

SxLayoutController::~SxLayoutController()
{
    // Timers stop first, so no glide can start during teardown. Then the children go: a control
    // unlisted since the last layout is still a child and is deleted, whereas one listed but never
    // laid out is not.
    stopTimer (glideTimerId);
    stopTimer (glideEndTimerId);
    animator->cancelAllAnimations (true);
    deleteAllChildren();
}

//==============================================================================
void SxLayoutController::appendControl (juce::Component* c)
{
    if (c != nullptr)
        controls.add (c);
}

void SxLayoutController::setTemplateFlag (juce::Component* c, bool flag)
{
    // False leaves an earlier flag standing: a control once listed with a template still uses it
    // when listed again without one.
    if (flag)
        useBoundsTemplate.set (c, 1);
}

void SxLayoutController::addControl (juce::Component* c, bool flag)
{
    if (c == nullptr)
        return;

    controls.add (c);
    setTemplateFlag (c, flag);
}

void SxLayoutController::removeControl (juce::Component* c)
{
    // The list holds plain pointers that the passes call into without a check, so a control must
    // be unlisted before its owner deletes it.
    controls.removeAllInstancesOf (c);
}

void SxLayoutController::addControlSized (juce::Component* c, bool flag)
{
    if (c == nullptr)
        return;

    c->setPositioner (nullptr);

    if (c->getHeight() == 0)
        c->setSize (getWidth(), defaultRowHeight);

    // This is the engine's width at the time of the call. A full-width row gets its lasting width
    // from the expression that layoutControls sets.
    c->setSize (getWidth(), c->getHeight());
    addControl (c, flag);
}

void SxLayoutController::addControlPair (juce::Component* left, juce::Component* right, bool flag)
{
    if (left == nullptr || right == nullptr)
        return;

    // The halves become children of the new row at once, while the row itself gets a parent only
    // in layoutControls. In a row 300 wide the left half spans 0 to 145 and the right half 155 to
    // 300.
    auto* row = new SxLayoutControllerCombinedComponent();
    row->setSize (combinedRowStartWidth, juce::jmax (left->getHeight(), right->getHeight()));

    row->addAndMakeVisible (left);
    setLayoutExpression (*left, juce::String::formatted ("0, 0, left + (parent.width/2) - 5, top + %d",
                                                         left->getHeight()));
    row->addAndMakeVisible (right);
    setLayoutExpression (*right, juce::String::formatted ("(parent.width/2) + 5, 0, left + parent.width - left, top + %d",
                                                          right->getHeight()));
    addControl (row, flag);
}

void SxLayoutController::addControlTriple (juce::Component* a, juce::Component* b, juce::Component* c, bool flag)
{
    if (a == nullptr || b == nullptr || c == nullptr)
        return;

    auto* row = new SxLayoutControllerCombinedComponent();
    // The heights are read before the expressions below give each control a height of 34. In a row
    // 300 wide the controls span 0 to 105, 105 to 200 and 200 to 300.
    row->setSize (combinedRowStartWidth, juce::jmax (a->getHeight(), b->getHeight(), c->getHeight()));

    row->addAndMakeVisible (a);
    setLayoutExpression (*a, "0, 10, left + parent.width - (parent.width / 3 * 2) + 5, top + 34");
    row->addAndMakeVisible (b);
    setLayoutExpression (*b, "5 + (parent.width / 3), 10, left + parent.width - 5 - (parent.width / 3 * 2), top +\t34");
    row->addAndMakeVisible (c);
    setLayoutExpression (*c, "(parent.width / 3 * 2), 10, left + parent.width - (parent.width / 3 * 2), top + 34");
    addControl (row, flag);
}

void SxLayoutController::insertRelativeTo (juce::Component* c, juce::Component* existing, bool flag,
                                           const std::function<int (int)>& insertionIndex)
{
    if (c == nullptr)
        return;

    // A null or unlisted neighbour gives -1, which appends the control instead of dropping it.
    const auto index = existing != nullptr ? controls.indexOf (existing) : -1;

    if (index < 0)
        controls.add (c);
    else
        controls.insert (insertionIndex (index), c);

    setTemplateFlag (c, flag);
}

void SxLayoutController::insertControlAfter (juce::Component* c, juce::Component* existing, bool flag)
{
    insertRelativeTo (c, existing, flag, [] (int index) { return index + 1; });
}

void SxLayoutController::insertControlBefore (juce::Component* c, juce::Component* existing, bool flag)
{
    // Before the second row is the top as well.
    insertRelativeTo (c, existing, flag, [] (int index) { return index >= 2 ? index : 0; });
}

void SxLayoutController::insertControlAtTop (juce::Component* c, bool flag)
{
    if (c == nullptr)
        return;

    setTemplateFlag (c, flag);
    // Repeated calls stack up in reverse: inserting A and then B leaves B above A.
    controls.insert (0, c);
}

void SxLayoutController::clearRowSpacing()
{
    // A glide still pending after this finds no rows and leaves contentHeight at topMargin.
    controls.clear();
    spaceAbove.clear();
    spaceBelow.clear();
}

void SxLayoutController::setSpaceAbove (juce::Component* c, int pixels)
{
    spaceAbove.set (c, pixels);
}

void SxLayoutController::setSpaceBelow (juce::Component* c, int pixels)
{
    spaceBelow.set (c, pixels);
}

SxSlider* SxLayoutController::findSliderByName (const juce::String& name)
{
    // Only the rows themselves are searched. A slider inside a pair or triple is not found,
    // because the list holds the combined row around it.
    for (auto* c : controls)
        if (c->getName() == name)
            if (auto* slider = dynamic_cast<SxSlider*> (c))
                return slider;

    return nullptr;
}

juce::Component* SxLayoutController::findControlByName (const juce::String& name)
{
    for (auto* c : controls)
        if (c->getName() == name)
            return c;

    return nullptr;
}

//==============================================================================
void SxLayoutController::layoutControls()
{
    // Detaches without deleting, so controls unlisted since the last layout leave the engine here
    // and the listed ones are added again in list order.
    removeAllChildren();
    contentHeight = 0;
    // Run for its effect on nested pages, which resize their content; the sum itself is replaced
    // at the end of this method.
    measureContentHeight (true);

    int y = topMargin;

    for (int i = 0; i < controls.size(); ++i)
    {
        auto* c = controls.getUnchecked (i);
        const int rowStart = y;

        // This also shows rows that were hidden, so hiding a row does not outlast a new layout.
        // Alpha is separate and stays as it was. A control listed twice ends up at its later
        // place.
        addAndMakeVisible (c);

        const int rowTop = y + getSpaceAbove (c);
        // This position matters when a template's expression does not have four parts: neither
        // branch below then sets a new expression.
        c->setTopLeftPosition (0, rowTop);

        const auto stored = ::getLayoutExpression (*c);

        if (! usesBoundsTemplate (c) || stored.isEmpty())
        {
            prepareFullWidthRow (*c);
            setLayoutExpression (*c, fullWidthRowExpression (rowTop, c->getHeight()));
        }
        else if (const auto placed = expressionAtRowTop (stored, rowTop); placed.isNotEmpty())
        {
            setLayoutExpression (*c, placed);
        }

        // Read after the row is placed, since a template's expression may set the height. With
        // topMargin 10, spacing 10 and rows of 45 and 30, the rows start at 10 and 65 and y ends
        // at 95, with no spacing after the last one.
        y = rowTop + c->getHeight();

        if (i < controls.size() - 1)
            y += getSpaceBelow (c) + rowSpacing;

        if (c->getAlpha() == 0.0f)
            y = rowStart;   // a faded-out row takes no space
    }

    contentHeight = y;
}

int SxLayoutController::measureRow (juce::Component* c)
{
    // A nested page counts with the height of its rows, not with its own current height, and
    // resizes its content on the way. The call recurses through pages inside pages. A page without
    // listed rows counts as an ordinary control.
    if (auto* page = dynamic_cast<SxLayoutComponent*> (c))
    {
        auto* engine = page->getLayoutController();

        if (engine == nullptr || engine->controls.isEmpty())
            return c->getHeight();

        page->refreshLayout();
        return engine->contentHeight;
    }

    if (auto* engine = dynamic_cast<SxLayoutController*> (c))
    {
        engine->measureContentHeight (true);
        return engine->contentHeight;
    }

    return c->getHeight();
}

void SxLayoutController::measureContentHeight (bool)
{
    int h = topMargin;

    for (int i = 0; i < controls.size(); ++i)
    {
        auto* c = controls.getUnchecked (i);
        h += getSpaceAbove (c) + measureRow (c);

        // The last row adds neither its space below nor the spacing, matching layoutControls.
        if (i < controls.size() - 1)
            h += getSpaceBelow (c) + rowSpacing;
    }

    contentHeight = h;
}

//==============================================================================
int SxLayoutController::glideDelay() const
{
    // The delay is not continuous: 299 ms waits 299, 300 ms waits 50 and 600 ms waits 350.
    return animationDuration < 300 ? animationDuration : animationDuration - 250;
}

void SxLayoutController::animateRows (int milliseconds, bool glideRows)
{
    // Stopping both timers keeps a step of the previous sequence from firing with the new
    // duration. Row animations already under way are not cancelled here.
    stopTimer (glideTimerId);
    stopTimer (glideEndTimerId);
    animationDuration = milliseconds;

    if (glideRows)
        startTimer (glideTimerId, glideDelay());
}

void SxLayoutController::timerCallback (int timerID)
{
    // A timer repeats until stopped, so this is what makes each id fire once per start.
    stopTimer (timerID);

    if (timerID == glideTimerId)
    {
        glide (easeBackIn);
        startTimer (glideEndTimerId, glideDelay());
    }
}

void SxLayoutController::glide (int easingType)
{
    contentHeight = 0;
    measureContentHeight (true);

    int y = topMargin;

    for (auto* c : controls)
    {
        // A skipped row leaves y untouched, so the next visible row moves up into its place. A
        // combined row is skipped when none of its children is visible, even if the row itself
        // still is.
        if (auto* row = dynamic_cast<SxLayoutControllerCombinedComponent*> (c); row != nullptr && ! row->hasVisibleChild())
            continue;

        if (! c->isVisible() || c->getAlpha() <= 0.0f)
            continue;

        const int rowTop = y + getSpaceAbove (c);
        juce::Rectangle<int> target;

        if (! usesBoundsTemplate (c) || ::getLayoutExpression (*c).isEmpty())
        {
            // The row's own layout is dropped so that only the animator moves it; the next
            // layoutControls gives it a new expression.
            prepareFullWidthRow (*c);
            // A row listed since the last layout has no parent yet: it takes the engine's width.
            const int width = c->getParentComponent() != nullptr ? c->getParentWidth() : getWidth();
            target = { 0, rowTop, width, c->getHeight() };
        }
        else
        {
            // A template row keeps its left edge and size, and only its top moves.
            target = { c->getX(), rowTop, c->getWidth(), c->getHeight() };
        }

        // Durations of 5 ms or less place the row at once.
        if (animationDuration > 5)
            animator->animateComponent (c, target, c->getAlpha(), animationDuration, false, easingType, 0.5, 0.5);
        else
            c->setBounds (target);

        // The next top is worked out from this row's target, not from where the row is now,
        // because the animation has only begun. The last row adds its spacing too: rows of 45 and
        // 30 with margin and spacing 10 end at 105, where a measurement gives 95.
        y = rowTop + getSpaceBelow (c) + c->getHeight() + rowSpacing;
    }

    contentHeight = y;
}
