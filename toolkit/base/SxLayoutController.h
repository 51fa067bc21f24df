#pragma once

#include "framework/juce-additions/ComponentHooks.h"

#include <functional>
#include <map>
#include <memory>

class EaseComponentAnimator;
class SxSlider;

//==============================================================================
/**
    The row engine of settings pages: stacks controls one under the other below topMargin, rowSpacing
    apart, each row placed by a layout expression so that it follows the page's width. A row is one control
    at full width, or two or three side by side in an SxLayoutControllerCombinedComponent. Message thread.

    Ownership: a listed control is not owned until layoutControls makes it a child; from then on the engine
    deletes it with itself. removeControl and clearRowSpacing only unlist; the next layoutControls detaches
    unlisted children, which then belong to their owner again.

    Per-control options (space above, space below, bounds template) are kept by identity, so they survive
    removeControl and apply again when the same control is listed later. An entry whose control has been
    deleted is dropped when next looked up, so a new control made at the same address starts clean.

    Motion: animateRows starts timer 110 (the glide) and then 120 (the end of the sequence); every id is
    one-shot.
*/
class SxLayoutController : public WithComponentHooks<juce::Component>,
                           public juce::MultiTimer
{
public:
    static constexpr int glideTimerId = 110;
    static constexpr int glideEndTimerId = 120;

    /** A control placed without a template and still 0 high gets this height. */
    static constexpr int defaultRowHeight = 45;

    explicit SxLayoutController (int rowSpacing);

    /** Finishes running glides at their destinations, then deletes every child (the laid-out controls). */
    ~SxLayoutController() override;

    //==============================================================================
    // Listing controls. Null controls are ignored.

    /** Appends c without a bounds template. */
    virtual void appendControl (juce::Component* c);

    /** Appends c; with useBoundsTemplate its stored layout expression gives its left, right and height. */
    virtual void addControl (juce::Component* c, bool useBoundsTemplate = false);

    /** Unlists every occurrence of c; c stays a child until the next layoutControls detaches it. */
    virtual void removeControl (juce::Component* c);

    /** Drops c's expression, gives a 0-high c the height 45, makes it as wide as the engine, then appends. */
    virtual void addControlSized (juce::Component* c, bool useBoundsTemplate = false);

    /** One row of two halves, 10 px apart, each as high as itself. */
    virtual void addControlPair (juce::Component* left, juce::Component* right, bool useBoundsTemplate = false);

    /** One row of three thirds, each 34 high and 10 px below the row's top. */
    virtual void addControlTriple (juce::Component* a, juce::Component* b, juce::Component* c,
                                   bool useBoundsTemplate = false);

    /** After the first occurrence of existing; appended when existing is not listed. */
    virtual void insertControlAfter (juce::Component* c, juce::Component* existing, bool useBoundsTemplate = false);

    /** At the index of the first occurrence of existing, or at the top when that index is 0 or 1; appended
        when existing is not listed.
    */
    virtual void insertControlBefore (juce::Component* c, juce::Component* existing, bool useBoundsTemplate = false);

    virtual void insertControlAtTop (juce::Component* c, bool useBoundsTemplate = false);

    /** Unlists every control and forgets the extra spaces; template flags stay. Nothing is detached. */
    virtual void clearRowSpacing();

    /** Extra pixels above or below c's row (replacing an earlier value). */
    virtual void setSpaceAbove (juce::Component* c, int pixels);
    virtual void setSpaceBelow (juce::Component* c, int pixels);

    /** The first listed SxSlider with that component name (other controls of that name are passed over). */
    virtual SxSlider* findSliderByName (const juce::String& name);

    /** The first listed control with that component name, or null. */
    virtual juce::Component* findControlByName (const juce::String& name);

    //==============================================================================
    /** Detaches every child, then adds and places every listed control in order. A row at alpha 0 takes no
        space. Sets contentHeight.
    */
    virtual void layoutControls();

    /** Sets contentHeight without moving anything; rows that are hidden or at alpha 0 count in full, and
        nested layout components and engines are measured (and refreshed) first. Callers pass true.
    */
    virtual void measureContentHeight (bool measureNested);

    /** Stores the duration for the next glide; with glide, the visible rows glide to close the gaps of
        hidden ones after a delay (milliseconds below 300, else milliseconds - 250). A new call cancels a
        pending sequence.
    */
    virtual void animateRows (int milliseconds, bool glide);

    void timerCallback (int timerID) override;
    void paint (juce::Graphics&) override                   {}

    /** The animator of the glides; public so owners and tests can drive it. */
    EaseComponentAnimator& getAnimator() noexcept           { return *animator; }

    //==============================================================================
    int getSpaceAbove (juce::Component* c)                  { return spaceAbove.lookUp (c, 0); }
    int getSpaceBelow (juce::Component* c)                  { return spaceBelow.lookUp (c, 0); }
    bool usesBoundsTemplate (juce::Component* c)            { return useBoundsTemplate.lookUp (c, 0) != 0; }

    /** 0 after construction; SxLayoutComponent sets 10. */
    int topMargin = 0;
    int rowSpacing;

    /** The result of the last measurement or layout. */
    int contentHeight = 0;

    /** The rows in order; a control may occur more than once. */
    juce::Array<juce::Component*> controls;

    /** Milliseconds of the glide; 300 until the first animateRows. */
    int animationDuration = 300;

private:
    /** Values keyed by a control's full address, each entry watching its control. */
    class OptionTable
    {
    public:
        void set (juce::Component* c, int value);
        int lookUp (juce::Component* c, int defaultValue);
        void clear()                                        { entries.clear(); }

    private:
        struct Entry
        {
            juce::Component::SafePointer<juce::Component> control;
            int value;
        };

        std::map<const juce::Component*, Entry> entries;
    };

    void setTemplateFlag (juce::Component* c, bool useBoundsTemplate);

    /** Inserts c at insertionIndex (the index of existing's first occurrence), or appends it when existing
        is not listed.
    */
    void insertRelativeTo (juce::Component* c, juce::Component* existing, bool useBoundsTemplate,
                           const std::function<int (int)>& insertionIndex);
    int measureRow (juce::Component* c);
    void glide (int easingType);
    int glideDelay() const;

    OptionTable spaceAbove, spaceBelow, useBoundsTemplate;
    std::unique_ptr<EaseComponentAnimator> animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLayoutController)
};
