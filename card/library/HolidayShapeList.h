#pragma once

#include "toolkit/controls/GenericImageList.h"

#include <functional>
#include <map>

namespace HolidayDesktopLibrary
{
    //==============================================================================
    /**
        The thumbnails of one shape category under the library's category strip, each with its name: a
        single scrolling row while the library is docked, a grid while it is expanded. A click reports the
        item to the callback on the next turn of the message loop; the list stays as it is.

        Thumbnails are made lazily, one at a time, on one worker thread, for the items that are visible, in
        index order (a 40 ms timer and every finished job look for the next). Results come back as posted
        ThumbnailReady messages holding a weak reference, so a result after the list is gone is dropped.
        The map of thumbnails and jobRunning belong to the message thread. Thumbnails, also failed (null)
        ones, stay in memory for the life of the list, keyed by item path ("folder/item.png").
    */
    class ShapeList : public GenericImageList,
                      public juce::Timer
    {
    public:
        ShapeList();
        ~ShapeList() override;

        /** Shows a category's pictures (".png", ".jpg", ".jpeg", any case), sorted ignoring case. */
        void showCategory (const juce::String& folder);

        /** Grid columns max (1, (width - 16) / 112) when expanded, else one scrolling row. Rebuilds only when
            the width, the columns or the mode changed.
        */
        void setBoundsAndColumns (juce::Rectangle<int> bounds, bool expanded);

        /** "folder/item", or "" for an index outside the items. */
        juce::String getItemPath (int index) const;

        /** The stored thumbnail, or the transparent placeholder; never decodes. */
        juce::Image getItemImage (int index) override;

        /** The end of a job, on the message thread: stores the thumbnail (also a null one), shows it when its
            item is on screen, then looks for the next.
        */
        void thumbnailReady (const juce::String& path, const juce::Image& thumbnail);

        /** Starts the job for the first visible item without a thumbnail, when none runs. */
        void scheduleThumbnail();

        void rebuildItems();
        void timerCallback() override;
        using GenericImageList::timerCallback;

        //==============================================================================
        class ThumbnailJob : public juce::ThreadPoolJob
        {
        public:
            ThumbnailJob (ShapeList& list, const juce::String& folder, const juce::String& itemName);
            JobStatus runJob() override;

        private:
            juce::WeakReference<juce::Component> list;
            std::function<juce::Image (const juce::String&, const juce::String&)> make;
            juce::String folder, itemName;
        };

        class ThumbnailReady : public juce::CallbackMessage
        {
        public:
            ThumbnailReady (juce::WeakReference<juce::Component> list, const juce::String& path, const juce::Image& thumbnail);
            void messageCallback() override;

        private:
            juce::WeakReference<juce::Component> list;
            juce::String path;
            juce::Image thumbnail;
        };

        //==============================================================================
        /** Makes one thumbnail on the worker thread; makeShapeThumbnail unless a test sets its own. */
        std::function<juce::Image (const juce::String& folder, const juce::String& itemName)> makeThumbnail;

        juce::OwnedArray<juce::Label> nameLabels;
        juce::ThreadPool thumbnailPool { 1 };
        bool jobRunning = false;
        juce::String folder;
        /** The item file names shown; the image list's itemNames hold their display names (without extension). */
        juce::StringArray itemFileNames;
        std::map<juce::String, juce::Image> thumbnails;
        juce::Image placeholder { juce::Image::ARGB, 16, 16, true };
        bool expandedMode = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeList)
    };
}
