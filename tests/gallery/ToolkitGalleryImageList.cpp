// The gallery's image list section: a chip, the grid shown in place, a framed list, and the sliding panel
// open at rest in a stand-in for the side column. The items are small pictures encoded in memory.

#include "tests/gallery/ToolkitGalleryComponent.h"

#include "tests/gallery/GalleryHelpers.h"

#include "toolkit/base/SxColorComponent.h"
#include "toolkit/controls/GenericImageList.h"

namespace
{
    using gallery::place;
    using gallery::makeNote;

    /** A paper-like swatch: a diagonal gradient between two colours with a few white flakes. */
    juce::MemoryBlock makeItemPicture (int index)
    {
        const juce::Colour tones[] = { juce::Colour (0xffb03a3a), juce::Colour (0xff2f6f4f), juce::Colour (0xff2d4f8f),
                                       juce::Colour (0xffc89b3c), juce::Colour (0xff6d3f8f), juce::Colour (0xff3b8b8f) };
        // Eleven pictures share six tones, so index 6 wraps round to tone 0 and index 10 to tone
        // 4. Such pairs differ only in their flakes.
        const auto tone = tones[index % 6];

        juce::Image image (juce::Image::RGB, 96, 96, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (tone.brighter (0.4f), 0.0f, 0.0f, tone.darker (0.5f), 96.0f, 96.0f, false));
        g.fillAll();

        // A fixed seed for each index puts the flakes in the same places on every run, so
        // screenshots can be compared. With a random seed the pictures would change each time.
        juce::Random random (index + 1);
        g.setColour (juce::Colours::white.withAlpha (0.8f));

        // Positions stay below 90 and a flake is 4 px across, so none passes 94 and all lie whole
        // inside the 96 px picture.
        for (int i = 0; i < 12; ++i)
            g.fillEllipse (random.nextFloat() * 90.0f, random.nextFloat() * 90.0f, 4.0f, 4.0f);

        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    GenericImageList* makeList (ToolkitGalleryComponent::ImageListItems& items, bool framed)
    {
        // The list is given raw pointers into the two vectors and no copy is made here, so the
        // items must not grow or go away while a list uses them. Both vectors run in the same
        // order: entry i of one is the size of entry i of the other.
        auto* list = new GenericImageList (false, false, {}, framed);
        list->itemData = items.data.data();
        list->itemDataSizes = items.sizes.data();
        list->itemCount = (int) items.data.size();
        list->columns = 3;
        list->title = "Papers";
        return list;
    }
}

ToolkitGalleryComponent::ImageListItems::ImageListItems()
{
    for (int i = 0; i < 11; ++i)
        blocks.add (makeItemPicture (i));

    // The addresses are taken in a second pass, once all the blocks are in the array, so they
    // don't depend on how the array moves its elements while it grows.
    for (auto& block : blocks)
    {
        data.push_back (block.getData());
        sizes.push_back ((int) block.getSize());
    }
}

int ToolkitGalleryComponent::buildImageListSection (int x, int y)
{
    const int top = y;
    y += addCaption ("GenericImageList: a chip, the grid in place, framed, and the sliding panel open", x, y, 900);

    auto* chip = makeList (imageListItems, false);
    chip->opensPanel = true;
    place (*this, chip, { x, y, 100, 100 });
    chip->rebuild();
    chip->selectItem (2);
    openImageList = chip;

    auto* plain = makeList (imageListItems, false);
    place (*this, plain, { x + 120, y, 254, 420 });
    plain->rebuild();
    plain->selectItem (4);

    auto* framed = makeList (imageListItems, true);
    place (*this, framed, { x + 390, y, 256, 460 });
    framed->rebuild();

    imageListColumn = place (*this, new SxColorComponent(), { x + 670, y, 256, 460 });
    static_cast<SxColorComponent*> (imageListColumn)->colour = makeSxPixel (255, 60, 60, 60);

    y += 470;
    place (*this, makeNote ("the chip opens the panel beside the side column; numbers, shadows and the frame are options"),
           { x, y, 900, 16 });
    y += 24;
    return y - top + 10;
}

void ToolkitGalleryComponent::showImageListPanel()
{
    // Both pointers are set by buildImageListSection, so the call does nothing on a page without
    // that section.
    if (openImageList == nullptr || imageListColumn == nullptr)
        return;

    openImageList->toggleOpen();

    // The slide and the modal state are the application's: the panel is shown at rest in the column.
    openImageList->animator.cancelAllAnimations (true);
    openImageList->stopTimer (GenericImageList::pinTimerId);

    if (auto* panel = openImageList->panel)
    {
        hideModalOverlay (panel);
        removeChildComponent (panel);
        // A positioner left from the page would go on placing the panel by its old rule, so it is
        // dropped before the fixed bounds are set.
        panel->setPositioner (nullptr);
        imageListColumn->addAndMakeVisible (panel);
        panel->setBounds (0, 0, GenericImageList::panelWidth + GenericImageList::panelOverhang, imageListColumn->getHeight());
    }
}
