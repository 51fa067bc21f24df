// The gallery's section of the choice controls: checkboxes, combo boxes, an open pop-over list, a tile row
// and captioned segmented controls.

#include "tests/gallery/ToolkitGalleryComponent.h"

#include "tests/gallery/GalleryHelpers.h"

#include "toolkit/controls/PresetSegmentController.h"
#include "toolkit/controls/SxCheckbox.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/controls/SxLabelSegmentController.h"
#include "toolkit/controls/SxPopoverComboBox.h"

namespace
{
    using gallery::place;
    using gallery::makeNote;

    const juce::Colour entryText (250, 250, 250);
    const juce::Colour currentEntryText (0xff00baca);

    /** A double-resolution category tile: a light plate at rest, a turquoise one when chosen, with the first
        and last tile rounded on their outer side.
    */
    juce::Image makeTile (int width, int height, bool chosen, bool first, bool last)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        // Leaves 4 pixels clear above and below. A tile 56 high gets a plate of 48 and a corner of
        // 24, so a rounded side is a full half circle.
        const auto area = juce::Rectangle<float> ((float) width, (float) height).reduced (0.0f, 4.0f);
        const auto corner = area.getHeight() * 0.5f;

        juce::Path plate;
        // The four flags stand for top left, top right, bottom left and bottom right, so first
        // rounds both left corners and last both right ones. A middle tile stays square.
        plate.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), corner, corner,
                                   first, last, first, last);
        g.setColour (chosen ? juce::Colour (81, 196, 212) : juce::Colour (200, 200, 200));
        g.fillPath (plate);

        // A thin divider on the right edge, so neighbouring tiles read apart.
        if (! last)
        {
            g.setColour (juce::Colour (140, 140, 140));
            g.fillRect (width - 2, 8, 2, height - 16);
        }

        return image;
    }
}

int ToolkitGalleryComponent::buildChoiceSection (int x, int y)
{
    const int top = y;
    y += addCaption ("SxCheckbox: unchecked and checked", x, y, 440);

    place (*this, new SxCheckbox ("galleryUnchecked", "Show tool tips", nullptr), { x, y, 190, 31 });
    place (*this, new SxCheckbox ("galleryChecked", "Close after choosing", nullptr), { x + 210, y, 190, 31 })
        ->setChecked (true);
    y += 44;

    y += addCaption ("SxComboBox: a blend mode and a font list", x, y, 440);

    auto* blend = place (*this, new SxComboBox ("galleryBlendMode", 120, false), { x, y, 160, 26 });
    blend->addItemList ({ "Normal", "Darken", "Multiply", "Screen", "Overlay" }, 1);
    // Ids start at 1 in the order of the list, so 3 selects "Multiply".
    blend->setSelectedId (3, juce::dontSendNotification);
    place (*this, makeNote ("no such typeface: default font"), { x - 10, y + 28, 180, 16 });

    auto* fonts = new SxComboBox ("galleryFont", 380, true);
    fonts->addItemList ({ "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono" }, 1);
    place (*this, fonts, { x + 210, y, 190, 26 });
    fonts->setSelectedId (2, juce::dontSendNotification);
    place (*this, makeNote ("shown in the typeface it names"), { x + 210, y + 28, 190, 16 });
    y += 56;

    // The pop-over opens at a button of its own, as the layers panel's duplicate menu does. The bubble goes on
    // the top-level component, which is this page while it is being built.
    const int right = x + 470;
    // The right-hand column has its own cursor, starting again at top, so it does not push the
    // left-hand rows down.
    int yRight = top;
    yRight += addCaption ("SxPopoverComboBox open at its button", right, yRight, 440);

    auto* opener = place (*this, new juce::TextButton ("Duplicate"), { right + 20, yRight, 100, 24 });

    // The page owns the pop-over through this pointer, not as a placed child, and its destructor
    // releases it before it deletes the children.
    openPopover = std::make_unique<SxPopoverComboBox> ("galleryPopover", 180, 150, 0);
    openPopover->addTextItemNoDisable ("Duplicate to", 14, juce::Colour (150, 150, 150));
    openPopover->addTextItem ("New Layer", 14, currentEntryText);
    openPopover->addTextItem ("Same Layer", 14, entryText);
    openPopover->addTextItem ("Merged Copy", 14, entryText);
    openPopover->addTextItem ("Every Layer", 14, entryText);
    // Entries are addressed by their caption, so this text has to match the one given when the
    // entry was added.
    openPopover->setItemEnabled ("Duplicate to", false);
    openPopover->setItemEnabled ("Every Layer", false);
    openPopover->showPopover (opener);

    y += addCaption ("PresetSegmentController: a centred tile row, the second tile chosen", x, y, 440);

    auto* tiles = place (*this, new PresetSegmentController (true), { x, y, 440, 28 });
    const juce::StringArray names { "Presets", "Shapes", "Text", "Favourites" };

    for (int i = 0; i < names.size(); ++i)
    {
        const bool first = i == 0, last = i == names.size() - 1;
        // The rest plate is passed twice and the chosen one third. At double resolution, 200 by 56
        // pixels stand for a tile of 100 by 28, the height of the row.
        tiles->addButton (makeTile (200, 56, false, first, last), makeTile (200, 56, false, first, last),
                          makeTile (200, 56, true, first, last), names[i]);
    }

    // Laid out once all the tiles are in, and only then selected; the index counts from 0, so 1 is
    // "Shapes".
    tiles->layoutButtons();
    tiles->setSelectedButton (1);
    y += 40;

    y += addCaption ("SxLabelSegmentController: caption above, and beside (compact)", x, y, 440);

    // The control is given the address of the page's shadowStyle, not its value, so the variable
    // has to stay valid while the control uses it.
    auto* shadows = place (*this, new SxLabelSegmentController ("galleryShadowStyle", "Render Shadows", &shadowStyle, 0,
                                                                false),
                           { x, y, 229, 47 });
    for (auto* text : { "Off", "Centered", "Down", "Down Right" })
        shadows->addSegments (text, 1);
    // The font height and the segments are set before buildSegments, and update follows once the
    // segments exist.
    shadows->setSegmentFontHeight (11);
    shadows->buildSegments();
    shadows->update();

    auto* background = place (*this, new SxLabelSegmentController ("galleryBackgroundStyle", "Background", &backgroundStyle,
                                                                   1, true),
                              { x + 250, y + 12, 190, 22 });
    background->addSegments ("Color", 1);
    background->addSegments ("Paper", 1);
    background->buildSegments();
    background->update();
    y += 56;

    // The section is as tall as its longer column. The left one uses 300 pixels; the right one 26
    // for its caption and 200 for the button and the open bubble, so 226. The result is 300 + 10 =
    // 310.
    return juce::jmax (y, yRight + 200) - top + 10;
}
