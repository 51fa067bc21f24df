/*
 * Stacks headings and clickable entries down a scrolling column by a single cursor, runningY: a
 * row is placed at the cursor, moves it past itself, then has the content component resized to
 * match. buildInterface must run first, because the two add methods return at once while content
 * is null. A choice leaves through the callback as a number carried in the clicked button's name.
 * layoutButtons deletes the rows and resets the cursor, which makes the object ready for another
 * buildInterface.
 */
#include "framework/services/SxProShareController.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxScroller.h"

namespace
{
    constexpr int scrollBarThickness = 10;
    constexpr int headingSpace = 15;
    constexpr int dividerSpace = 5;
    constexpr int firstRecommendedId = 15050;

    const juce::Colour textColour (250, 250, 250);

    SxLabel* makeLabel (const juce::String& text, float fontHeight)
    {
        auto* label = new SxLabel ("SxShareDialogButtonLabel", text);
        label->setFont (juce::Font (fontHeight, juce::Font::plain));
        label->setColour (juce::Label::textColourId, textColour);
        label->setJustificationType (juce::Justification::centredLeft);
        // Mouse events pass through the text, so a click on an entry's name lands on the button
        // underneath it.
        label->setInterceptsMouseClicks (false, false);
        return label;
    }
}

SxProShareController::SxProShareController (SxProShareDialogCallback* callbackToUse)
    : SxComponent ("SxProShareController"),
      callback (callbackToUse)
{
    setWantsKeyboardFocus (true);
}

SxProShareController::~SxProShareController()
{
    // Deleting the scroller also deletes the content it owns, so both pointers dangle after this
    // call and are cleared without being used.
    deleteAllChildren();
    scroller = nullptr;
    content = nullptr;
    stopFinderThread();
}

//==============================================================================
void SxProShareController::buildInterface()
{
    scroller = new SxScroller ("SxProShareControllerScroller");
    scroller->setComponentID ("scrollerComponent");
    addAndMakeVisible (scroller);
    setLayoutExpression (*scroller, "0, 0, left + parent.width, top + parent.height");
    scroller->setScrollBarsShown (true, false);
    scroller->setScrollBarThickness (scrollBarThickness);
    scroller->horizontal = false;

    // With no rows yet the content is 8 + 5 = 13 pixels high; each row added later enlarges it
    // through fitContentToRows.
    content = new SxColorComponent();
    content->colour = makeSxPixel (0, 0, 0, 0);
    content->setOpaque (false);
    content->setSize (scroller->getWidth(), runningY + dividerSpace);
    scroller->setViewedComponent (content, true);

    // Drags that start on an entry scroll the list.
    content->addMouseListener (scroller, true);

    built = true;
    toFront (false);
    grabKeyboardFocus();
}

// The first row is recognised by runningY still being equal to gap, which holds because both
// default to 8; changing one default alone would push the first heading down by 15. From 8, the
// title spans y = -2 to 18, the divider sits at 18 and the next row starts at 23.
void SxProShareController::addShareButton (const juce::String& text)
{
    if (content == nullptr)
        return;

    // The first row sits at the top; every later heading is set off from the rows above it.
    if (runningY != gap)
        runningY += headingSpace;

    auto* label = makeLabel (text, 18.0f);
    content->addAndMakeVisible (label);
    label->setBounds (leftMargin - 15, runningY - 10, 260, 20);
    runningY += 10;

    addDivider (10, runningY, content->getWidth() - 20);
    runningY += dividerSpace;
    fitContentToRows();
}

// With the default metrics an entry takes 32 + 8 + 5 = 45 pixels. One added at y = 23 has its
// button from 23 to 55, its divider at 60 and leaves runningY at 68.
void SxProShareController::addShareTarget (const juce::String& name, const juce::Image& icon, int id)
{
    if (content == nullptr)
        return;

    entries.add (new ProShareObject (name, icon, id));

    // One flat grey bar, invisible until the pointer is over the entry.
    const auto bar = InterfacePictures::get ("popover_entry_highlight");
    // The id is stored as the button's name, and buttonClicked turns it back into a number; the
    // entries array is not consulted on a click.
    auto* button = new SxImageButton (juce::String (id));
    button->setImages (false, true, false,
                       bar, 0.0f, juce::Colour(),
                       bar, 0.9f, juce::Colour(),
                       bar, 1.0f, juce::Colour());
    content->addAndMakeVisible (button);
    button->setBounds (leftMargin, runningY, content->getWidth() - 2 * leftMargin, entryHeight);
    button->addListener (this);

    // Icon and label are children of the button, so their bounds are relative to it, and neither
    // takes the mouse away from it.
    auto* iconComponent = new SxImageComponent();
    iconComponent->setImage (icon, juce::RectanglePlacement::stretchToFit);
    iconComponent->setInterceptsMouseClicks (false, false);
    button->addAndMakeVisible (iconComponent);
    iconComponent->setBounds (5, 2, 28, 28);

    auto* label = makeLabel (name, 14.0f);
    button->addAndMakeVisible (label);
    label->setBounds (36, 7, 190, 20);

    // This line starts further right than a heading's divider, at 23 instead of 10, but both end
    // 10 pixels short of the content's right edge.
    addDivider (23, runningY + entryHeight + dividerSpace, content->getWidth() - 33);
    runningY += entryHeight + gap + dividerSpace;
    fitContentToRows();
}

void SxProShareController::addDivider (int x, int y, int width)
{
    const auto picture = InterfacePictures::get ("popover_separator");
    auto* divider = new SxImageComponent();
    divider->setImage (picture, juce::RectanglePlacement::stretchToFit);
    divider->setInterceptsMouseClicks (false, false);
    content->addAndMakeVisible (divider);
    // The height is half the picture's, in whole pixels: 2 gives 1, while a picture only 1 pixel
    // high would give 0 and show no line.
    divider->setBounds (x, y, width, picture.getHeight() / 2);
}

void SxProShareController::fitContentToRows()
{
    // Neither pointer is checked here: both callers have already returned if content is null, and
    // scroller is set and cleared together with it.
    content->setSize (scroller->getWidth(), runningY + dividerSpace);
}

//==============================================================================
void SxProShareController::layoutButtons()
{
    if (scroller == nullptr)
        return;

    // The list stays see-through: it paints nothing, and JUCE leaves an opaque child's area unpainted.
    removeChildComponent (scroller);
    entries.clear();
    picked.clear();

    // The content goes with the scroller, which owns it; its rows go first.
    content->deleteAllChildren();
    // The scroller can go only after the last use of content, which it deletes along with itself.
    delete scroller;
    scroller = nullptr;
    content = nullptr;

    // These fields are public and may have been changed since the last build. If runningY kept its
    // old value, the next list would begin below an empty stretch and its first heading would get
    // the extra space.
    entryHeight = defaultEntryHeight;
    gap = defaultGap;
    leftMargin = defaultLeftMargin;
    runningY = defaultRunningY;
    built = false;
}

// An entry added with id 102 has a button named "102", which is reported as 102. A name that
// doesn't start with a number would be reported as 0.
void SxProShareController::buttonClicked (juce::Button* button)
{
    if (callback == nullptr || button == nullptr)
        return;

    // The callback usually tears the list down, this button included: nothing may touch it afterwards.
    const auto name = button->getName();

    if (name == "closeImage")
        callback->shareDialogClosed();
    else
        callback->shareMenuItemChosen (name.getIntValue());
}

bool SxProShareController::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    if (callback != nullptr)
        callback->shareDialogClosed();

    // Escape counts as handled even without a callback, so it does not travel on to a parent
    // component.
    return true;
}

void SxProShareController::parentHierarchyChanged()
{
    SxComponent::parentHierarchyChanged();

    // JUCE gives keyboard focus only to a component that is on screen, so the request made in
    // buildInterface has no effect on a list not yet attached; it is repeated here once there is a
    // parent.
    if (isVisible() && getAlpha() > 0.0f)
    {
        toFront (false);
        grabKeyboardFocus();
    }
}

//==============================================================================
void SxProShareController::addRecommendedApps()
{
    picked.clear();
    // Drawing from a separate array of pointers lets picks be removed from it while candidates
    // keeps owning the objects.
    juce::Array<ProShareObject*> pool;

    for (auto* candidate : candidates)
        pool.add (candidate);

    if (pool.size() < 4)
    {
        picked = pool;
    }
    else
    {
        auto& random = juce::Random::getSystemRandom();

        for (int i = 0; i < 3; ++i)
        {
            // Removing each pick from the pool prevents duplicates. With 5 left, a random 0.99
            // gives 4.95 and so index 4; the clamp covers a product that rounds up to the pool
            // size.
            const auto index = juce::jlimit (0, pool.size() - 1, (int) (random.nextFloat() * (float) pool.size()));
            picked.add (pool.removeAndReturn (index));
        }
    }

    // The heading is added even when there are no candidates, and then has no entries below it.
    addShareButton ("Recommended Apps");
    int id = firstRecommendedId;

    for (auto* pick : picked)
        addShareTarget (pick->name, pick->icon, id++);
}

void SxProShareController::stopFinderThread()
{
    if (finderThread == nullptr)
        return;

    // JUCE asks the thread to exit and kills it by force if it is still running after 1000 ms.
    finderThread->stopThread (1000);
    finderThread.reset();
}
