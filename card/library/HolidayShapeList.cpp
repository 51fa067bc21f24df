/*
 * Turns an archive folder into a clickable row or grid of named pictures and fills in the
 * thumbnails as they come into view. showCategory builds the name lists and rebuildItems makes the
 * buttons and labels from them, so a button's index is also the index into itemFileNames and
 * itemNames. From then on scheduleThumbnail starts a job, the job posts its result, and
 * thumbnailReady stores it and calls scheduleThumbnail again. jobRunning closes that loop and must
 * be cleared for every job started.
 */
#include "card/library/HolidayShapeList.h"

#include "card/library/ShapeThumbnailCache.h"
#include "core/archive/ContentArchive.h"
#include "toolkit/controls/SxCheckbox.h"
#include "toolkit/controls/SxScroller.h"

namespace HolidayDesktopLibrary
{
    namespace
    {
        bool isPictureName (const juce::String& name)
        {
            return name.endsWithIgnoreCase (".png") || name.endsWithIgnoreCase (".jpg") || name.endsWithIgnoreCase (".jpeg");
        }
    }

    //==============================================================================
    ShapeList::ShapeList()
        : GenericImageList (false, false, "0, 0, left + parent.width, top + parent.height", false),
          makeThumbnail (makeShapeThumbnail)
    {
        setName ("halloweenImageList");
        title = "Shapes";
        showSelectionFrame = false;
        showNumbers = false;
        insetThumbnails = true;
        // The qualifier selects the juce::Timer base, which drives the timerCallback without an
        // argument; the image list has a timerCallback of its own.
        juce::Timer::startTimer (40);
    }

    ShapeList::~ShapeList()
    {
        // The timer stops first so that it cannot queue another job. The pool then interrupts its
        // job and waits without a time limit (-1), so no worker is running when the members go.
        juce::Timer::stopTimer();
        thumbnailPool.removeAllJobs (true, -1);
        nameLabels.clear();
    }

    void ShapeList::showCategory (const juce::String& newFolder)
    {
        if (newFolder == folder)
            return;

        // A click still waiting to be reported belongs to the old category; delivered after the
        // switch, it would name an item of the new one.
        cancelPendingUpdate();
        folder = newFolder;
        itemFileNames.clear();

        for (const auto& name : getContentArchiveItemNames (folder, true))
            if (isPictureName (name))
                itemFileNames.add (name);

        // Sorting comes before itemNames is filled, because both lists must agree index for index.
        itemFileNames.sort (true);

        itemNames.clear();

        // Only the last extension is cut, so "moon.v2.png" is shown as "moon.v2".
        for (const auto& name : itemFileNames)
            itemNames.add (name.containsChar ('.') ? name.upToLastOccurrenceOf (".", false, false) : name);

        itemCount = itemFileNames.size();
        selectedIndex = -1;
        rebuildItems();
    }

    void ShapeList::setBoundsAndColumns (juce::Rectangle<int> bounds, bool expanded)
    {
        const int newColumns = expanded ? juce::jmax (1, (bounds.getWidth() - 16) / 112) : 1;
        // Compared before setBounds, while the component still has its old size. Height counts as
        // well, since rebuildItems builds nothing below 40 pixels and would otherwise not run
        // again when the list grows taller.
        const bool changed = bounds.getWidth() != getWidth() || newColumns != columns || expanded != expandedMode
                             || bounds.getHeight() != getHeight();

        expandedMode = expanded;
        columns = newColumns;
        rows = expanded ? 0 : 1;
        setBounds (bounds);

        if (changed && folder.isNotEmpty())
            rebuildItems();
    }

    juce::String ShapeList::getItemPath (int index) const
    {
        if (! juce::isPositiveAndBelow (index, itemFileNames.size()))
            return {};

        return folder + "/" + itemFileNames[index];
    }

    juce::Image ShapeList::getItemImage (int index)
    {
        const auto found = thumbnails.find (getItemPath (index));

        // A failed thumbnail is stored as a null image, so being in the map is not enough; such
        // items keep the placeholder.
        if (found != thumbnails.end() && found->second.isValid())
            return found->second;

        return placeholder;
    }

    void ShapeList::rebuildItems()
    {
        // The labels are children of the item buttons but are owned here, so they are removed
        // before the buttons.
        nameLabels.clear();
        clearItems();

        // A list that is too small or has no items stays cleared; setBoundsAndColumns comes back
        // here when the size changes.
        if (getWidth() < 80 || getHeight() < 40 || itemCount == 0)
            return;

        // Worked out again from the current width, because showCategory also leads here. A width
        // of 941 gives (941 - 16) / 112 = 8 columns.
        columns = expandedMode ? juce::jmax (1, (getWidth() - 16) / 112) : 1;
        rows = expandedMode ? 0 : 1;
        createPanel (false);

        // A list shown in place chooses on click and stays open: no cancel controls.
        if (cancelButton != nullptr)
            delete std::exchange (cancelButton, nullptr);

        if (autoCloseCheckbox != nullptr)
            delete std::exchange (autoCloseCheckbox, nullptr);

        if (scroller == nullptr)
            return;

        // A positioner left on the scroller could move it again from its own coordinates after the
        // bounds are set here.
        scroller->setPositioner (nullptr);
        scroller->setBounds (getLocalBounds());
        // The single row is moved by dragging and by the custom wheel handling; the grid leaves
        // both off.
        scroller->dragScrollEnabled = ! expandedMode;
        scroller->customWheelScroll = ! expandedMode;
        scroller->setScrollBarsShown (expandedMode, ! expandedMode);
        scroller->setScrollBarThickness (10);

        for (int i = 0; i < itemButtons.size(); ++i)
        {
            auto* button = itemButtons[i];
            button->setTooltip (itemNames[i]);

            auto* label = nameLabels.add (new juce::Label ("shapeName", itemNames[i]));
            label->setFont (juce::Font (10.0f));
            label->setJustificationType (juce::Justification::centred);
            label->setColour (juce::Label::textColourId, juce::Colours::white);
            label->setColour (juce::Label::backgroundColourId, juce::Colour (0x99000000));
            label->setMinimumHorizontalScale (0.7f);
            // Lets clicks on the name pass through to the button beneath.
            label->setInterceptsMouseClicks (false, false);
            button->addAndMakeVisible (label);
            // On a button 100 high the label starts at 83 in the grid, flush with the bottom, and
            // at 79 in the row, which leaves 4 pixels below it.
            label->setBounds (0, juce::jmax (0, button->getHeight() - (expandedMode ? 17 : 21)), button->getWidth(), 17);
        }
    }

    // Polling finds items that scrolling, resizing or showing the list has brought into view.
    void ShapeList::timerCallback()                          { scheduleThumbnail(); }

    void ShapeList::scheduleThumbnail()
    {
        // isShowing keeps a hidden list from making thumbnails nobody can see.
        if (jobRunning || ! isShowing() || scroller == nullptr || itemButtons.isEmpty())
            return;

        const auto visible = scroller->getViewArea();

        if (visible.isEmpty())
            return;

        for (int i = 0; i < itemButtons.size(); ++i)
        {
            const auto bounds = itemButtons[i]->getBounds();

            if (bounds.isEmpty() || ! bounds.intersects (visible))
                continue;

            // Tests for presence, not validity: a failed picture counts as done, otherwise it
            // would be tried again on every tick and block the items after it.
            if (thumbnails.count (getItemPath (i)) != 0)
                continue;

            jobRunning = true;
            // The job gets copies of the names, so a change of category cannot alter it while it
            // runs. Passing true makes the pool delete it.
            thumbnailPool.addJob (new ThumbnailJob (*this, folder, itemFileNames[i]), true);
            return;
        }
    }

    void ShapeList::thumbnailReady (const juce::String& path, const juce::Image& thumbnail)
    {
        // Stored before the folder is compared, so a result for a category just left is kept for
        // the next visit.
        thumbnails[path] = thumbnail;
        jobRunning = false;

        // Splits at the last slash because a folder may contain slashes itself: "A/B/moon.png"
        // belongs to folder "A/B".
        if (path.upToLastOccurrenceOf ("/", false, false) == folder && thumbnail.isValid())
        {
            const auto index = itemFileNames.indexOf (path.fromLastOccurrenceOf ("/", false, false));

            // There may be no button for the item, for instance while the list is too small to be
            // built.
            if (auto* button = itemButtons[index])
            {
                const auto none = juce::Colours::transparentBlack;
                button->setImages (false, true, true, thumbnail, 1.0f, none, thumbnail, 1.0f, none, thumbnail, 0.7f, none);
                button->repaint();
            }
        }

        // jobRunning is already false here, so the next visible item starts without waiting for
        // the timer.
        scheduleThumbnail();
    }

    //==============================================================================
    ShapeList::ThumbnailJob::ThumbnailJob (ShapeList& owner, const juce::String& folderName, const juce::String& item)
        : juce::ThreadPoolJob ("Shape thumbnail"), list (&owner), make (owner.makeThumbnail),
          folder (folderName), itemName (item)
    {
    }

    juce::ThreadPoolJob::JobStatus ShapeList::ThumbnailJob::runJob()
    {
        // Runs on the worker thread and uses only the job's own copies. A null image is posted
        // like any other, because without a message jobRunning would stay true and no further
        // thumbnail would be made.
        const auto thumbnail = make != nullptr ? make (folder, itemName) : juce::Image();
        (new ThumbnailReady (list, folder + "/" + itemName, thumbnail))->post();
        return jobHasFinished;
    }

    ShapeList::ThumbnailReady::ThumbnailReady (juce::WeakReference<juce::Component> owner, const juce::String& itemPath,
                                               const juce::Image& picture)
        : list (std::move (owner)), path (itemPath), thumbnail (picture)
    {
    }

    void ShapeList::ThumbnailReady::messageCallback()
    {
        // The weak reference is to a plain Component, hence the cast; a deleted list gives null,
        // which the cast passes on.
        if (auto* shapeList = dynamic_cast<ShapeList*> (list.get()))
            shapeList->thumbnailReady (path, thumbnail);
    }
}
