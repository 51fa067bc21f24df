/*
 * Fills a segment controller with equally wide tabs, one for each name and in the order of the
 * names.
 */
#include "card/library/LibraryTabs.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/PresetSegmentController.h"

void setUpLibraryTabs (PresetSegmentController& controller, const juce::StringArray& names, int tileWidth)
{
    const auto middle = InterfacePictures::get ("library_tile");
    const auto middleSelected = InterfacePictures::get ("library_tile_selected");
    const auto last = InterfacePictures::get ("library_tile_last");
    const auto lastSelected = InterfacePictures::get ("library_tile_last_selected");

    controller.setSize (names.size() * tileWidth, 28);
    controller.setEnabled (true);

    for (int i = 0; i < names.size(); ++i)
    {
        // A single name is also the last, so it gets the last-tile pictures.
        const bool isLast = i == names.size() - 1;
        const auto& normal = isLast ? last : middle;
        controller.addButton (normal, normal, isLast ? lastSelected : middleSelected, names[i]);
    }

    // The width is stored before layoutButtons runs, so the tiles are arranged with the value
    // already in place.
    controller.defaultButtonWidth = tileWidth;
    controller.layoutButtons();
}
