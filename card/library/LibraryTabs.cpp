#include "card/library/LibraryTabs.h"

#include "toolkit/controls/PresetSegmentController.h"

namespace HolidayLibraryUI
{
    juce::Image makeLibraryTile (bool last, bool selected)
    {
        juce::Image tile (juce::Image::ARGB, 214, 56, true);
        juce::Graphics g (tile);
        g.fillAll (selected ? juce::Colour (81, 196, 212) : juce::Colours::white);
        g.setColour (juce::Colour (220, 222, 223));
        g.fillRect (0, 0, 214, 1);
        g.setColour (juce::Colour (229, 229, 229));
        g.fillRect (0, 0, 1, 56);

        if (last)
            g.fillRect (213, 0, 1, 56);

        g.setColour (juce::Colour (179, 179, 179));
        g.fillRect (0, 55, 214, 1);
        return tile;
    }

    juce::Image makeCategoryChevron()
    {
        juce::Image picture (juce::Image::ARGB, 82, 60, true);
        juce::Graphics g (picture);
        juce::Path chevron;
        chevron.startNewSubPath (31.0f, 25.0f);
        chevron.lineTo (41.0f, 35.0f);
        chevron.lineTo (51.0f, 25.0f);
        g.setColour (juce::Colour (77, 77, 77));
        g.strokePath (chevron, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return picture;
    }

    juce::Image makeScrollTriangle (bool pointsLeft, juce::Colour colour)
    {
        juce::Image picture (juce::Image::ARGB, 60, 60, true);
        juce::Graphics g (picture);
        juce::Path triangle;

        if (pointsLeft)
            triangle.addTriangle (20.0f, 30.0f, 38.0f, 18.0f, 38.0f, 42.0f);
        else
            triangle.addTriangle (40.0f, 30.0f, 22.0f, 18.0f, 22.0f, 42.0f);

        g.setColour (colour);
        g.fillPath (triangle);
        return picture;
    }
}

void setUpLibraryTabs (PresetSegmentController& controller, const juce::StringArray& names, int tileWidth)
{
    using namespace HolidayLibraryUI;
    const auto middle = makeLibraryTile (false, false), middleSelected = makeLibraryTile (false, true);
    const auto last = makeLibraryTile (true, false), lastSelected = makeLibraryTile (true, true);

    controller.setSize (names.size() * tileWidth, 28);
    controller.setEnabled (true);

    for (int i = 0; i < names.size(); ++i)
    {
        const bool isLast = i == names.size() - 1;
        const auto& normal = isLast ? last : middle;
        controller.addButton (normal, normal, isLast ? lastSelected : middleSelected, names[i]);
    }

    controller.defaultButtonWidth = tileWidth;
    controller.layoutButtons();
}
