#pragma once

#include "framework/services/ProShareObject.h"
#include "framework/services/SxProShareDialogCallback.h"
#include "toolkit/base/SxComponent.h"

#include <memory>

class SxColorComponent;
class SxScroller;

//==============================================================================
/**
    The save-and-share list: a scrolling column of section headings and entries (an icon and a name each)
    that the application component shows in a call-out bubble under the save button. Message thread.

    The owner fills it between buildInterface and showing it: addShareButton adds a heading, addShareTarget
    an entry whose button is named by its decimal id. A click reports the id to the callback, Escape asks it
    to close. layoutButtons tears everything down again (the owner calls it whenever the menu closes), so
    every opening builds the list afresh from y = 8.

    The recommended section (addRecommendedApps) and its finder thread are idle: nothing fills the candidate
    list or starts a thread.
*/
class SxProShareController : public SxComponent,
                             public juce::Button::Listener,
                             public juce::AsyncUpdater
{
public:
    static constexpr int defaultEntryHeight = 32;
    static constexpr int defaultGap = 8;
    static constexpr int defaultLeftMargin = 20;
    static constexpr int defaultRunningY = 8;

    /** The callback is not owned; null: clicks and keys report nothing. */
    explicit SxProShareController (SxProShareDialogCallback* callback);
    ~SxProShareController() override;

    //==============================================================================
    /** A section heading: 15 px of space above it unless it is the first row, its 18 pt title, a divider. */
    virtual void addShareButton (const juce::String& text);

    /** An entry: a button named by id that shows a grey bar only under the mouse, the icon at 28 x 28 and
        the name beside it, and a divider below. The icon may be null.
    */
    virtual void addShareTarget (const juce::String& name, const juce::Image& icon, int id);

    /** No effect. */
    virtual void shareHook()                                {}

    /** "closeImage" asks the callback to close; any other button's name is read as the chosen id. */
    void buttonClicked (juce::Button* button) override;

    /** Tears the list down: the scroller with its content and every entry go, the metrics return to their
        defaults and the built flag clears. Nothing when the list is not built.
    */
    virtual void layoutButtons();

    /** Makes the scroller (filling the list) and its transparent content, and sets the built flag; the list
        comes to the front and takes the keyboard focus. The list must have its width by then: the content
        takes the scroller's.
    */
    virtual void buildInterface();

    /** No effect. */
    virtual void refreshTargets()                           {}

    /** All candidates when there are fewer than 4, else 3 distinct ones at random, under the heading
        "Recommended Apps" with ids from 15050 up.
    */
    virtual void addRecommendedApps();

    /** Stops the finder thread (waiting up to 1000 ms) and deletes it; nothing without one. */
    virtual void stopFinderThread();

    //==============================================================================
    /** Once the list shows (visible, alpha above 0) it comes to the front and takes the keyboard focus, so
        Escape reaches it.
    */
    void parentHierarchyChanged() override;

    /** Nothing: the list shows its bubble's background through its transparent content. */
    void paint (juce::Graphics&) override                   {}

    /** Escape asks the callback to close and is used; other keys are not. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** Stops the finder thread. */
    void handleAsyncUpdate() override                       { stopFinderThread(); }

    //==============================================================================
    // State the owner and tests read.

    /** Not owned. */
    SxProShareDialogCallback* callback = nullptr;

    /** The entries in the order added. */
    juce::OwnedArray<ProShareObject> entries;

    /** The list's child, and the scroller's viewed (and owned) component; both null when not built. */
    SxScroller* scroller = nullptr;
    SxColorComponent* content = nullptr;

    /** Pixels; runningY is where the next row goes. */
    int entryHeight = defaultEntryHeight;
    int gap = defaultGap;
    int leftMargin = defaultLeftMargin;
    int runningY = defaultRunningY;

    bool built = false;

    /** The recommended section's pool (owned) and its picks (pointing into the pool). */
    juce::OwnedArray<ProShareObject> candidates;
    juce::Array<ProShareObject*> picked;

    std::unique_ptr<juce::Thread> finderThread;

    /** Set by the owner to keep refreshTargets from running on its own. */
    bool stopsTargetRefresh = false;

private:
    /** The groove under a heading or an entry, one pixel high. */
    void addDivider (int x, int y, int width);
    void fitContentToRows();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxProShareController)
};
