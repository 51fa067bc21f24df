#pragma once

#include "card/library/HolidayShapeList.h"
#include "toolkit/controls/PresetSegmentControllerCallback.h"
#include "toolkit/controls/SxPopoverComboBoxCallback.h"
#include "toolkit/controls/SxScroller.h"

class PresetSegmentController;
class SxImageButton;
class SxPopoverComboBox;

namespace HolidayLibraryUI
{
    //==============================================================================
    /**
        The Shapes tab of the library shelf: a strip of the archive's shape categories (a drop-down button,
        scroll arrows, a scrolling row of tiles; a grid of tiles while the library is expanded) over the
        shapes of the chosen category. The chosen category is kept in the user settings
        ("HolidayShapeCategory", its folder name). A shape's click goes to the callback given. Message thread.
    */
    class ShapeBrowser : public juce::Component,
                         public juce::Button::Listener,
                         public PresetSegmentControllerCallback,
                         public SxPopoverComboBoxCallback,
                         public SxScrollerCallback
    {
    public:
        static constexpr const char* settingKey = "HolidayShapeCategory";
        static constexpr int stripHeight = 28;
        static constexpr int tileWidth = 150;
        static constexpr int dropdownWidth = 41;
        static constexpr int arrowWidth = 27;

        explicit ShapeBrowser (GenericImageListCallback* callback);
        ~ShapeBrowser() override;

        /** "Fun_Stuff" shows as "All Shapes"; any other the part after the first "/", with each further "/"
            a space.
        */
        static juce::String getDisplayName (const juce::String& category);

        /** Shows category index (ignored outside the categories) and writes it to the settings. */
        void selectCategory (int index);

        void setBoundsAndExpanded (juce::Rectangle<int> bounds, bool expanded);

        /** Closes the drop-down's list, ending its modal state. */
        void closeCategoryMenu();

        /** Opens the list of categories at the drop-down button. */
        void openCategoryMenu();

        /** The menu's item height for the space above or below the button (-1: no window, 32). */
        static int getMenuItemHeight (int space, int categoryCount);

        void paint (juce::Graphics&) override;
        void resized() override;
        void buttonClicked (juce::Button*) override;
        void scrollerVisibleAreaChanged (SxScroller*, const juce::Rectangle<int>& visibleArea) override;
        void presetSegmentSelected (int index, PresetSegmentController* sender, juce::Button* button) override;
        void popoverItemSelected (SxPopoverComboBox* box, int index) override;

        //==============================================================================
        juce::StringArray categories, categoryNames;
        HolidayDesktopLibrary::ShapeList shapeList;
        SxScroller strip { "shapeFolderScroller" };
        juce::Component stripContent;
        std::unique_ptr<PresetSegmentController> tiles;
        std::unique_ptr<SxImageButton> dropdownButton, leftButton, rightButton;
        std::unique_ptr<SxPopoverComboBox> shapeCategoryMenu;
        bool expanded = false;
        int selectedCategory = 0;

    private:
        int getRows() const;
        void centreSelectedTile();
        void updateArrows();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeBrowser)
    };
}
