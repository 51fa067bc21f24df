/*
 * Shows a grid of thumbnails taken from a content archive, a key-value store or arrays in memory,
 * and tells the callback the index of the one clicked. createPanel builds the grid into a sliding
 * panel, a call-out bubble or the list itself, but only when none exists, so clearItems must come
 * before a rebuild. openList and closeList start the slides and leave the follow-up to one-shot
 * timers. Button names hold state: an item's name is its index, and the chip's name says whether a
 * click opens or closes. selectedIndex outlives clearItems and is applied again by createPanel.
 */
#include "toolkit/controls/GenericImageList.h"

#include "core/archive/ContentArchive.h"
#include "core/archive/KeyValueStore.h"
#include "core/platform/ImageFormatLookup.h"
#include "core/platform/PictureReader.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/juce-additions/KeyedImageCache.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/ColorComponent.h"
#include "toolkit/base/HorizontalTileComponent.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxEasing.h"
#include "toolkit/base/WhiteTurquoiseBorderComponent.h"
#include "toolkit/controls/ImageListButton.h"
#include "toolkit/controls/ImageListModalContainer.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxCheckbox.h"
#include "toolkit/controls/SxCheckboxImageButton.h"
#include "toolkit/controls/SxDeleteChildrenComponent.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxScroller.h"
#include "toolkit/dialogs/SxPanelComponent.h"

namespace
{
    constexpr int slideInEasing = 10;
    constexpr int slideOutEasing = 9;
    constexpr int verticalBarThickness = 10;
    constexpr int horizontalBarThickness = 5;
    constexpr int horizontalGap = 15;
    constexpr int firstRowY = 5;
    constexpr int closeButtonHalfWidth = 97;
    constexpr int closeButtonHalfHeight = 31;
    constexpr int popoverWidth = 256;
    constexpr int popoverHeight = 400;
    const juce::Colour labelTextColour (0xfffafafa);

    /** Ceiling division for positive counts: the last, partly filled column of a horizontal grid counts. */
    int columnsFor (int itemCount, int rows)
    {
        // Ten items in 3 rows give (10 + 2) / 3 = 4 columns; without a row count the items form
        // one long row.
        return rows > 0 ? (itemCount + rows - 1) / rows : itemCount;
    }

    /** The decode of an in-memory item by the program's decoders (damaged bytes cannot crash them). */
    juce::Image decodeBlock (const void* data, int size)
    {
        if (data == nullptr || size <= 0)
            return {};

        auto picture = decodePictureData (static_cast<const std::uint8_t*> (data), (std::size_t) size);
        return picture.isDecoded() ? createJuceImageFromPicture (picture) : juce::Image();
    }

    /** Cached like JUCE's ImageCache::getFromMemory: under the data's address as hash code. */
    juce::Image decodeBlockCached (const void* data, int size)
    {
        // The address stands for the picture, so the data must stay in place and unchanged while
        // the cache may hold it; other bytes at the same address would bring back the old image.
        const auto hash = (juce::int64) (juce::pointer_sized_int) data;
        auto image = juce::ImageCache::getFromHashCode (hash);

        if (image.isNull())
        {
            image = decodeBlock (data, size);

            if (image.isValid())
                juce::ImageCache::addImageToCache (image, hash);
        }

        return image;
    }

    juce::Image picture (const char* name)     { return InterfacePictures::get (name); }

    juce::ImageComponent* addPicture (juce::Component& parent, const char* pictureName, const juce::String& name = {})
    {
        auto* component = new SxImageComponent (name);
        component->setImage (picture (pictureName), juce::RectanglePlacement::stretchToFit);
        component->setInterceptsMouseClicks (false, false);
        parent.addAndMakeVisible (component);
        return component;
    }

    SxColorComponent* addStrip (juce::Component& parent, juce::uint8 level, const juce::String& expression)
    {
        auto* strip = new SxColorComponent();
        strip->setComponentID ("titleBar");
        strip->colour = makeSxPixel (255, level, level, level);
        parent.addAndMakeVisible (strip);
        strip->setBounds (expression);
        return strip;
    }

    juce::Label* makeLabel (const juce::String& name, const juce::String& text, float fontHeight)
    {
        auto* label = new juce::Label (name, text);
        label->setFont (juce::Font (fontHeight));
        label->setColour (juce::Label::textColourId, labelTextColour);
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
        return label;
    }

    // An item's button, which owns the number badge drawn on it (a JUCE button leaves its children alone).
    template <typename ButtonType>
    struct ItemButton : public ButtonType
    {
        using ButtonType::ButtonType;
        ~ItemButton() override          { this->deleteAllChildren(); }
    };

    // Puts the same number in every %d of the pattern, unlike printf: "0, 0, left+parent.width +
    // %d, top+30" with 20 becomes "0, 0, left+parent.width + 20, top+30".
    juce::String fill (const char* pattern, int x)  { return juce::String (pattern).replace ("%d", juce::String (x)); }
}

//==============================================================================
GenericImageList::GenericImageList (bool isDocked, bool isPopover, const juce::String& expression, bool isFramed)
    : SxComponent ("ImageListMainComponent"),
      docked (isDocked), popover (isPopover), boundsExpression (expression), framed (isFramed && ! isPopover)
{
    if (popover && boundsExpression.isEmpty())
        boundsExpression = "0, 0, left + parent.width, top + parent.height";
}

GenericImageList::~GenericImageList()
{
    // Timers, the pending update and the animations stop first, so that none can call into a half
    // torn down list. clearItems is needed besides deleteAllChildren because a sliding panel and
    // the bubble's content are not children of the list and would be left behind.
    stopTimer (pinTimerId);
    stopTimer (parkTimerId);
    stopTimer (reportTimerId);
    stopTimer (releaseTimerId);
    cancelPendingUpdate();
    animator.removeChangeListener (this);
    animator.cancelAllAnimations (false);

    closeCallOutBox();
    clearItems();
    deleteAllChildren();
}

//==============================================================================
bool GenericImageList::isOpen()                 { return openState; }
void GenericImageList::clearItemsHook()         { clearItems(); }
void GenericImageList::closeListHook()          { closeList(); }

void GenericImageList::toggleOpen()
{
    if (openCloseButton != nullptr)
        buttonClicked (openCloseButton);
}

void GenericImageList::rebuild()
{
    // With buildOnOpen set, this build has an empty grid and serves to make the chip and show the
    // selected picture on it. clearItems then removes the panel but keeps the chip, and openList
    // builds the full panel when it is needed.
    createPanel (buildOnOpen);

    if (buildOnOpen)
        clearItems();
}

void GenericImageList::setSource (const juce::String& newSourceName, const juce::String& newStoreFile)
{
    sourceName = newSourceName;
    storeFile = newStoreFile;

    // Changes the names and the count but no grid already built; clearItems and rebuild have to
    // follow for that, as in reloadItemNames. For an archive the count comes from a call of its
    // own, so the picture look-ups by name test the index against itemNames.size() and not against
    // itemCount.
    if (storeFile.isEmpty())
    {
        itemNames = getContentArchiveItemNames (sourceName, false);
        itemCount = getContentArchiveItemCount (sourceName);
    }
    else
    {
        itemNames = readKeyValueStoreKeys (sourceName, storeFile);
        itemCount = itemNames.size();
    }
}

void GenericImageList::reloadItemNames()
{
    // Must run while itemNames still holds the old list, since the keys are made from it in the
    // same way as in getItemImage. Otherwise a picture changed under the same name would keep
    // showing its cached version in the grid.
    if (sourceName.isNotEmpty())
        for (const auto& name : itemNames)
            KeyedImageCache::remove (sourceName + name);

    clearItems();
    setSource (sourceName, storeFile);
    rebuild();
}

void GenericImageList::setColumnCount (int newColumns)
{
    columns = newColumns;
    clearItems();
    rebuild();
}

//==============================================================================
juce::Image GenericImageList::getItemImage (int index)
{
    if (sourceName.isEmpty())
    {
        if (itemData == nullptr || itemDataSizes == nullptr || index < 0 || index >= itemCount)
            return {};

        return decodeBlockCached (itemData[index], itemDataSizes[index]);
    }

    if (! juce::isPositiveAndBelow (index, itemNames.size()))
        return {};

    const auto& name = itemNames[index];
    const auto key = sourceName + name;
    auto image = KeyedImageCache::get (key);

    if (image.isNull())
    {
        image = storeFile.isEmpty() ? loadContentArchiveImage (sourceName, name)
                                    : readKeyValueStoreImage (name, sourceName, storeFile);

        if (image.isValid())
            KeyedImageCache::add (key, image);
    }

    return image;
}

juce::Image GenericImageList::getChipImage (int index, bool useCache)
{
    // useCache matters for in-memory items alone; named items go through the keyed cache either
    // way. An index outside the items, such as the -1 that selectItemByName leaves when a store
    // has no match, ends in the placeholder.
    juce::Image image;

    if (sourceName.isEmpty())
    {
        // The in-memory arrays are read only inside the items.
        if (itemData != nullptr && itemDataSizes != nullptr && juce::isPositiveAndBelow (index, itemCount))
            image = useCache ? decodeBlockCached (itemData[index], itemDataSizes[index])
                             : decodeBlock (itemData[index], itemDataSizes[index]);
    }
    else if (juce::isPositiveAndBelow (index, itemNames.size()))
    {
        const auto& name = itemNames[index];
        image = KeyedImageCache::get (name);

        if (image.isNull())
        {
            image = storeFile.isEmpty() ? loadContentArchiveImage (sourceName, name)
                                        : readKeyValueStoreImage (name, sourceName, storeFile);

            if (image.isValid())
                KeyedImageCache::add (name, image);
        }
    }

    return image.isValid() ? image : picture ("image_list_placeholder");
}

void GenericImageList::showOnChip (const juce::Image& image)
{
    if (openCloseButton == nullptr)
        return;

    const auto none = juce::Colours::transparentBlack;
    // The same picture serves the three button states at opacity 0.8, 0.9 and 1.0, so the chip
    // brightens under the mouse and again when pressed. The flags keep the button's size and
    // stretch the picture to fill it.
    openCloseButton->setImages (false, true, false, image, 0.8f, none, image, 0.9f, none, image, 1.0f, none);
}

//==============================================================================
bool GenericImageList::shouldCloseAfterChoice()
{
    // Closing is the default: without an application component, without settings or before a value
    // has been stored, a pick closes the list.
    auto* app = getGlobalAppComponent();

    if (app == nullptr || app->settings == nullptr)
        return true;

    return app->settings->getBoolValue (closeSettingKey, true);
}

void GenericImageList::controlChanged (juce::Component* sender)
{
    if (sender == nullptr || sender != autoCloseCheckbox)
        return;

    auto* app = getGlobalAppComponent();

    if (app == nullptr || app->settings == nullptr)
        return;

    // A ticked box stores true, which shouldCloseAfterChoice reads as closing after a pick. The
    // value is read again at each opening and each pick, so a change made elsewhere under the same
    // key takes effect too.
    app->settings->setValue (closeSettingKey, autoCloseCheckbox->isChecked());
    app->settings->saveIfNeeded();
}

bool GenericImageList::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Takes Escape without modifiers and leaves other keys to the next listener. It acts through
    // the cancel button, so a framed list informs its cancelHandler and another list closes.
    // Escape counts as used even when there is no cancel button.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (cancelButton != nullptr)
        buttonClicked (cancelButton);

    return true;
}

//==============================================================================
void GenericImageList::createPanel (bool skipItems)
{
    // With a scroller or item buttons in place the whole build is skipped, and the call comes down
    // to detaching a closed panel and applying the selection again.
    if (scroller == nullptr && itemButtons.isEmpty())
    {
        setInterceptsMouseClicks (false, true);

        scroller = new SxScroller ("ImageListScroller");
        scroller->setComponentID ("scrollerComponent");
        scroller->addMouseListener (this, true);
        scroller->setInterceptsMouseClicks (true, true);

        juce::Component* container = nullptr;

        if (opensPanel)
        {
            buildChip();

            if (panel != nullptr)
                panel->deleteAllChildren();

            if (popover)
            {
                framed = false;
                delete popoverContent;
                popoverContent = new SxPanelComponent (false, false);
                popoverContent->setTitle (title);

                {
                    // The bubble takes its size from its content, so the content's expression is resolved
                    // once against a stand-in of the side column's size, then kept as fixed bounds.
                    juce::Component standIn;
                    standIn.setSize (popoverWidth, popoverHeight);
                    standIn.addChildComponent (popoverContent);
                    popoverContent->setBounds (boundsExpression);
                    // Dropping the positioner turns the bounds into plain numbers; the expression
                    // would otherwise be worked out again against the next parent. With the
                    // default expression the content stays 256 by 400.
                    popoverContent->setPositioner (nullptr);
                    standIn.removeChildComponent (popoverContent);
                }

                popoverContent->createFrame();
                popoverContent->addAndMakeVisible (scroller);
                scroller->setBounds ("0, 27, left + parent.width, top + parent.height - 41");
            }
            else
            {
                container = buildSlidingPanel();
            }
        }
        else if (framed)
        {
            buildFramedDecorations();
            addAndMakeVisible (scroller);
            scroller->setBounds ("0, 30, left + parent.width-2, parent.height - 73");
            container = this;
        }
        else
        {
            addAndMakeVisible (scroller);
            scroller->setBounds ("0, 0, left + parent.width, top +parent.height");
        }

        buildGrid (skipItems);

        // container is still null for a bubble and for a plain unframed list, so these get neither
        // a Close button nor the checkbox.
        if (! skipItems)
            buildCancelControls (container);
    }

    // The panel is attached again when the list opens.
    if (panel != nullptr && ! openState)
        if (auto* parent = panel->getParentComponent())
            parent->removeChildComponent (panel);

    // buildGrid puts the selection frame on item 0, so the real selection is applied here. This
    // also refreshes the chip and works out where the list will be scrolled to when it opens.
    selectItem (selectedIndex);
}

void GenericImageList::buildChip()
{
    // The chip is a child of this list and is made once; clearItems leaves it in place, so later
    // builds return at the check below. This first picture is soon replaced, as createPanel ends
    // by showing the selected item.
    auto chipPicture = itemDataSizes != nullptr ? getChipImage (0, true) : picture ("image_list_placeholder");

    if (openCloseButton != nullptr)
        return;

    auto* frame = addPicture (*this, "image_list_chip_frame");
    setLayoutExpression (*frame, "2, 2, left + parent.width - 2, top + parent.height - 2");

    auto* border = new WhiteTurquoiseBorderComponent();
    border->setName ("TempImageComp");
    border->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (border);
    border->setBounds ("0, 0, left + parent.width, top + parent.height");

    openCloseButton = new WithComponentHooks<juce::ImageButton> ("ImageButtonClosed");
    addAndMakeVisible (openCloseButton);
    setLayoutExpression (*openCloseButton, "2, 2, left + parent.width - 4, top + parent.height - 4");
    openCloseButton->addListener (this);
    showOnChip (chipPicture);
}

juce::Component* GenericImageList::buildSlidingPanel()
{
    auto* app = getGlobalAppComponent();
    const int overhang = docked ? 0 : panelOverhang;

    if (panel == nullptr)
    {
        if (docked)
            panel = new SxDeleteChildrenComponent ("slideComponent");
        else
            panel = new ImageListModalContainer (this);
    }

    juce::Component* host = nullptr;

    if (app != nullptr)
        host = (docked || app->effectControlComponent == nullptr) ? static_cast<juce::Component*> (app)
                                                                   : app->effectControlComponent;

    // The panel needs a parent while it is being built: its layout expressions refer to the
    // parent's size, and buildGrid takes the thumbnail size from the scroller inside it.
    // createPanel detaches it again while the list is closed.
    if (host != nullptr)
    {
        host->addAndMakeVisible (panel);
        panel->toFront (false);
    }

    // Without a side column the panel is built at the column's size, as it opens, not at the window's.
    if (docked || host == nullptr || host != app)
        setLayoutExpression (*panel, fill ("parent.width + 1, 0, left + parent.width + %d, top+parent.height", overhang));
    else
        setLayoutExpression (*panel, juce::String::formatted ("parent.width + 1, 0, left + %d + %d, top + %d",
                                                              panelWidth, overhang, panelWidth));

    // The stacking order matters: this darker strip reaches past the bottom of the panel, and the
    // footer and title strips added next lie over its ends. The footer begins at parent.height -
    // 70, 1 px below the scroller's bottom edge.
    addStrip (*panel, 0x22, fill ("0, 29, left+parent.width + %d, top+parent.height", overhang));
    addStrip (*panel, 0x41, fill ("0, parent.height - 70, left+parent.width + %d, top+parent.height", overhang));
    addStrip (*panel, 0x41, fill ("0, 0, left+parent.width + %d, top+30", overhang));

    auto* shadow = addPicture (*panel, "header_shadow");
    setLayoutExpression (*shadow, "0, 0, left + parent.width, top+8");

    panel->addAndMakeVisible (scroller);

    auto* label = makeLabel ("presetEffectTitleLabel", title, 14.0f);
    panel->addAndMakeVisible (label);
    setLayoutExpression (*label, fill ("0, 3, left + parent.width-%d-5, top + 23", overhang));

    // Taking off the overhang keeps the thumbnails in the visible part of the panel. With an
    // overhang of 20, say, and a panel 320 px wide, the scroller runs from 2 to 2 + 320 - 20 - 2 =
    // 300.
    scroller->setBounds (fill ("2, 35, left + parent.width - %d - 2, parent.height - 71", overhang));
    return panel;
}

void GenericImageList::buildFramedDecorations()
{
    // The decorations survive clearItems, so they are built once and their label keeps the title
    // of that first build. createPanel adds the scroller after them, which puts them behind it.
    if (framedDecorations != nullptr)
        return;

    const int overhang = docked ? 0 : panelOverhang;
    framedDecorations = new SxDeleteChildrenComponent ("framedDecorations");
    framedDecorations->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (framedDecorations);
    setLayoutExpression (*framedDecorations, "0, 0, left + parent.width, top + parent.height");

    auto& d = *framedDecorations;

    auto addTiles = [&d] (const char* part, const juce::String& expression)
    {
        const juce::String prefix = juce::String ("panel_") + part;
        auto* tiles = new HorizontalTileComponent (picture ((prefix + "_left").toRawUTF8()),
                                                   picture ((prefix + "_centre").toRawUTF8()),
                                                   picture ((prefix + "_right").toRawUTF8()));
        d.addAndMakeVisible (tiles);
        setLayoutExpression (*tiles, expression);
    };

    addTiles ("title",  fill ("0, 0, left+parent.width + %d, top+27", overhang));
    addTiles ("body",   fill ("0, 27, left + parent.width + %d, top + parent.height - 27 - 27", overhang));
    addTiles ("footer", fill ("0, parent.height - 27, left + parent.width + %d, top+27", overhang));

    auto* topInset = addPicture (d, "panel_top_inset", "topInsetImgComp");
    topInset->setOpaque (true);
    setLayoutExpression (*topInset, "3, 30, left+parent.width - 6, top+27");

    auto* centreInset = addPicture (d, "panel_centre_inset", "centerInsetImgComp");
    centreInset->setOpaque (true);
    setLayoutExpression (*centreInset, "3, 27, left+parent.width - 6, parent.height - 27 - 71");

    auto* backing = new ColorComponent();
    backing->colour = juce::Colour (0xff202020);
    backing->setOpaque (true);
    d.addAndMakeVisible (backing);
    backing->setBounds ("4, 27, left+parent.width - 7, parent.height - 27 - 71");

    auto* bottomInset = addPicture (d, "image_list_bottom_inset", "bottomInsetImgComp");
    setLayoutExpression (*bottomInset, "3, parent.height - 27 - 71, left+parent.width - 6, top+27");

    auto* label = makeLabel ("presetEffectTitleLabel", title, 14.0f);
    d.addAndMakeVisible (label);
    setLayoutExpression (*label, "0, 3, left + parent.width, top + 23");
}

void GenericImageList::buildGrid (bool skipItems)
{
    horizontalMode = columns == 1 && rows != 0;

    if (columns == 0)
        columns = 1;

    const int scrollerWidth = scroller->getWidth();

    if (horizontalMode)
    {
        thumbnailSize = juce::jmax (0, scroller->getHeight() - 12);
        gap = horizontalGap;
    }
    else
    {
        // At 256 px and 3 columns a thumbnail is (256 - 16) / 3 - 12 = 68 px and the gap (256 -
        // 204) / 4 = 13 px, one before each column and one after the last. The jmax keeps a
        // scroller that has no size yet from giving negative thumbnails.
        thumbnailSize = juce::jmax (0, (scrollerWidth - 16) / columns - 12);
        gap = (scrollerWidth - columns * thumbnailSize) / (columns + 1);
    }

    // Inset thumbnails sit 4 px right and down inside a shadow 8 px larger than they are, so the
    // start moves 4 px left to keep the pictures themselves one gap from the edge.
    const int x0 = insetThumbnails ? gap - 4 : gap;
    const int gridColumns = columnsFor (itemCount, rows);

    auto* grid = new SxDeleteChildrenComponent ("insideComponent");
    // A provisional height, replaced once the items are placed. The width decides where rows wrap:
    // 10 items in 3 rows at 60 px with a gap of 15 give 4 columns and 15 + 4 * 75 = 315 px. A
    // fifth item in a row would end at 375, so it starts a new one.
    grid->setBounds (0, 0, horizontalMode ? gap + gridColumns * (gap + thumbnailSize) : scrollerWidth,
                     itemCount * thumbnailSize * 2);

    int x = x0, y = firstRowY;

    if (! skipItems)
    {
        const int badgeSize = (int) (0.3 * thumbnailSize);
        const auto none = juce::Colours::transparentBlack;

        for (int i = 0; i < itemCount; ++i)
        {
            auto thumbnail = getItemImage (i);

            if (showThumbnailShadows)
            {
                auto* shadow = addPicture (*grid, "image_list_shadow");
                shadow->setBounds (x, y, thumbnailSize + 8, thumbnailSize + 8);
            }

            juce::ImageButton* button = hoverPreview
                ? static_cast<juce::ImageButton*> (new ItemButton<ImageListButton> (juce::String (i)))
                : new ItemButton<WithComponentHooks<juce::ImageButton>> (juce::String (i));

            // The first flag sizes the button to its picture, so setBounds has to come afterwards.
            // Pressing dims the picture to 0.7. Buffering the drawn button spares rescaling the
            // picture at each repaint.
            button->setImages (true, true, true, thumbnail, 1.0f, none, thumbnail, 1.0f, none, thumbnail, 0.7f, none);
            button->setBufferedToImage (true);
            grid->addAndMakeVisible (button);
            button->setBounds (insetThumbnails ? x + 4 : x, insetThumbnails ? y + 4 : y, thumbnailSize, thumbnailSize);
            button->addListener (this);

            if (showNumbers)
            {
                const auto centre = button->getLocalBounds().getCentre();

                auto* badge = addPicture (*button, "image_list_badge");
                badge->setBounds (juce::Rectangle<int> (badgeSize, badgeSize).withCentre (centre));

                auto* number = makeLabel ("numberLabel", juce::String (i + 1), 9.0f);
                number->setMinimumHorizontalScale (0.65f);
                number->setBorderSize ({});
                button->addAndMakeVisible (number);
                number->setBounds (juce::Rectangle<int> ((int) (0.3 * thumbnailSize + 4), badgeSize).withCentre (centre));
            }

            itemButtons.add (button);

            // One frame serves the whole grid, 3 px larger on each side than a thumbnail. It is
            // made with the first item, so an empty list has none, and code that uses
            // selectionFrame must test it for null.
            if (i == 0)
            {
                selectionFrame = addPicture (*grid, "image_list_selection_frame", "selectionFrame");
                selectionFrame->setBounds (x - 3, y - 3, thumbnailSize + 6, thumbnailSize + 6);
                selectionFrame->setVisible (showSelectionFrame);
            }

            x += thumbnailSize + gap;

            if (x + thumbnailSize > grid->getWidth())
            {
                x = x0;
                y += gap + thumbnailSize;
            }
        }

        // y is the top of the next free place. If the last item filled its row, y has already
        // moved on and is the height: 3 items in 3 columns of 68 px with a gap of 13 give 5 + 81 =
        // 86. If the last row is only part full, its button still lies at y and one more row is
        // added: 4 items give 86 + 81 = 167.
        int height = y;

        if (! itemButtons.isEmpty() && itemButtons.getLast()->getY() >= height)
            height = y + gap + thumbnailSize;

        grid->setSize (horizontalMode ? gap + gridColumns * (gap + thumbnailSize) : scrollerWidth, height);
    }

    if (horizontalMode)
    {
        scroller->setScrollBarsShown (false, true);
        scroller->setScrollBarThickness (horizontalBarThickness);
        scroller->horizontal = true;

        // The height is the grid's now, no longer the layout's.
        scroller->setPositioner (nullptr);
        scroller->setSize (scroller->getWidth(), (gap + thumbnailSize) * rows + 2 * gap);
    }
    else
    {
        scroller->setScrollBarsShown (true, false);
        scroller->setScrollBarThickness (verticalBarThickness);
        scroller->horizontal = false;
    }

    scroller->setViewedComponent (grid, true);
    savedViewPosition = scroller->getViewPosition();
    // Passes the scroller the mouse events of the grid and of the buttons in it, which would
    // otherwise go to the button alone.
    grid->addMouseListener (scroller, true);
}

void GenericImageList::buildCancelControls (juce::Component* container)
{
    if (container == nullptr)
        return;

    cancelButton = new WithComponentHooks<juce::ImageButton> ("ImageListCancel");
    const auto outline = picture ("image_list_cancel");
    const auto filled = picture ("image_list_cancel_down");
    const auto none = juce::Colours::transparentBlack;
    cancelButton->setImages (false, true, false, outline, 1.0f, none, outline, 1.0f, none, filled, 1.0f, none);
    container->addAndMakeVisible (cancelButton);

    // Docked, the button runs from parent.height - 48 to parent.height - 17. Otherwise it sits 25
    // px left of the centre and runs from parent.height - 60 to parent.height - 29, which leaves
    // room below it for the checkbox.
    if (docked)
        setLayoutExpression (*cancelButton, juce::String::formatted ("(parent.width / 2) - (width / 2), parent.height - 31 - 17, left + %d, top + %d",
                                                           closeButtonHalfWidth, closeButtonHalfHeight));
    else
        setLayoutExpression (*cancelButton, "(parent.width / 2) - (width / 2) - 25, parent.height - 31 - 30 + 1, left + 92, top + 31");

    cancelButton->addListener (this);

    auto* caption = makeLabel ("cancelImageListLabel", "Close", 12.0f);
    cancelButton->addAndMakeVisible (caption);
    setLayoutExpression (*caption, "(parent.width - 190) / 2, (parent.height - 23) / 2, left + 190, top + 23");

    if (docked)
        return;

    autoCloseCheckbox = new SxCheckbox ("shouldCloseImageListCheckbox", "Check to Auto-Close", this);
    autoCloseCheckbox->label->setColour (juce::Label::textColourId, juce::Colour (0xff9a9b9d));
    autoCloseCheckbox->button->setTooltip ("Checking this box turns auto-close off and keeps the content panel open. When you "
                                   "are done choosing content, use the 'Close' button or click outside the panel.");
    autoCloseCheckbox->setChecked (shouldCloseAfterChoice());
    container->addAndMakeVisible (autoCloseCheckbox);
    autoCloseCheckbox->setBounds ("(parent.width / 2) - (width / 2) + 4, parent.height - 31 + 7, left + 160, top + 14");
}

//==============================================================================
void GenericImageList::clearItems()
{
    // The scroller belongs to whichever of the panel, the bubble content or this list holds it.
    const bool scrollerOwnedElsewhere = scroller != nullptr
        && ((panel != nullptr && panel->isParentOf (scroller))
            || (popoverContent != nullptr && popoverContent->isParentOf (scroller)));

    // A framed list holds its cancel controls itself; a panel's go with the panel.
    if (cancelButton != nullptr && cancelButton->getParentComponent() == this)
        delete cancelButton;

    if (autoCloseCheckbox != nullptr && autoCloseCheckbox->getParentComponent() == this)
        delete autoCloseCheckbox;

    cancelButton = nullptr;
    autoCloseCheckbox = nullptr;

    if (! scrollerOwnedElsewhere)
        delete scroller;

    scroller = nullptr;
    selectionFrame = nullptr;
    // Only forgets the pointers; the buttons are deleted with the grid they sit in.
    itemButtons.clear();

    if (panel != nullptr)
    {
        // These timers act on the panel and must not fire for one that is gone. reportTimerId
        // keeps running: with buildOnOpen the release timer comes through here after a pick, and
        // the callback may still have to be told.
        stopTimer (pinTimerId);
        stopTimer (parkTimerId);
        stopTimer (releaseTimerId);
        animator.cancelAnimation (panel, false);

        if (panel->isCurrentlyModal (false))
        {
            if (auto* app = getGlobalAppComponent())
                app->hideModalOverlay (panel);
            else
                panel->exitModalState (0);
        }

        panel->removeKeyListener (this);

        if (auto* parent = panel->getParentComponent())
            parent->removeChildComponent (panel);

        if (panel->isOnDesktop())
            panel->removeFromDesktop();

        delete std::exchange (panel, nullptr);   // with its strips, scroller, grid and cancel controls
        openState = false;

        if (openCloseButton != nullptr)
            openCloseButton->setName ("ImageButtonClosed");
    }

    if (popoverContent != nullptr)
    {
        closeCallOutBox();
        delete std::exchange (popoverContent, nullptr);
    }
}

void GenericImageList::closeCallOutBox()
{
    if (callOutBox == nullptr)
        return;

    // The member is cleared and the callback cut before the box ends its modal state, so nothing
    // set off by that can reach this list through the box or delete the box twice.
    auto* box = std::exchange (callOutBox, nullptr);
    box->closeCallback = nullptr;

    if (box->isCurrentlyModal (false))
    {
        if (auto* app = getGlobalAppComponent())
            app->hideModalOverlay (box);
        else
            box->exitModalState (0);
    }

    box->closing = true;
    delete box;
}

//==============================================================================
bool GenericImageList::isPanelMoving()
{
    return panel != nullptr && animator.isAnimating (panel);
}

void GenericImageList::buttonClicked (juce::Button* button)
{
    animator.removeChangeListener (this);

    if (button == nullptr)
        return;

    const auto name = button->getName();

    if (button == openCloseButton)
    {
        if (name == "ImageButtonClosed")
            openList();
        else
            closeList();
    }
    else if (button == cancelButton)
    {
        if (framed)
        {
            if (cancelHandler != nullptr)
                cancelHandler->controlChanged (cancelButton);
        }
        else
        {
            closeList();
        }
    }
    else if (auto* item = dynamic_cast<juce::ImageButton*> (button); item != nullptr && itemButtons.contains (item))
    {
        chooseItem (*item);
    }
}

void GenericImageList::openList()
{
    auto* app = getGlobalAppComponent();

    if (app == nullptr)
        return;

    if (buildOnOpen)
        createPanel (false);

    if (popover)
    {
        if (popoverContent == nullptr)
            return;

        // For a bubble, openList changes neither the chip's name nor openState, so a further click
        // on the chip comes here again and replaces the old bubble with a new one.
        closeCallOutBox();
        auto area = app->getLocalArea (this, openCloseButton->getBounds());
        callOutBox = new SxCallOutBox (*popoverContent, area, app, true);
        callOutBox->boxAlpha = 1.0f;
        callOutBox->closing = false;
        callOutBox->closeCallback = this;  // controlChanged ignores the box
        app->showModalOverlay (callOutBox, false);
        return;
    }

    if (panel == nullptr || isPanelMoving())
        return;

    const int appWidth = app->getWidth();
    const auto* column = app->effectControlComponent;
    const int w = docked ? appWidth : panelWidth;
    const int h = docked ? app->getHeight() : (column != nullptr ? column->getHeight() : panelWidth);
    const int y = docked ? 0 : panelTop;
    const int overhang = docked ? 0 : panelOverhang;
    const int duration = docked ? 0 : slideMilliseconds;

    openGeometry = { appWidth, y, w, h };
    openOverhang = overhang;

    app->addAndMakeVisible (panel);
    panel->toFront (false);
    setLayoutExpression (*panel, juce::String::formatted ("%d + 1, %d, left + %d + %d, top + %d", appWidth, y, w, overhang, h));
    panel->addKeyListener (this);
    panel->setWantsKeyboardFocus (true);

    if (panel->isShowing())
        panel->grabKeyboardFocus();

    // With a window of 1200, a panelWidth of 300 and an overhang of 20, say, the panel starts at x
    // 1201 with width 320 and slides to 1201 + 20 - 320 - 1 = 900, so 300 px show and 20 px hang
    // past the right edge.
    const auto from = panel->getBounds();
    animator.animateComponent (panel, from.withX (from.getX() + overhang - from.getWidth() - 1), 1.0f, duration,
                               false, slideInEasing, 0.0, 0.0);

    if (scroller != nullptr)
        scroller->setViewPosition (savedViewPosition);

    // A docked panel moves in 0 ms but is still pinned by the timer, 1 ms later. The park timer is
    // stopped so that an earlier close cannot take the panel away again.
    startTimer (pinTimerId, juce::jmax (1, duration));
    stopTimer (parkTimerId);
    openCloseButton->setName ("ImageButtonOpened");

    if (! docked)
        app->showModalOverlay (panel, false);

    if (autoCloseCheckbox != nullptr)
        autoCloseCheckbox->setChecked (shouldCloseAfterChoice());

    openState = true;
}

void GenericImageList::closeList()
{
    auto* app = getGlobalAppComponent();

    if (panel == nullptr || app == nullptr || isPanelMoving() || panel->getParentComponent() == nullptr)
        return;

    // Undoes the opening exactly: 900 + 301 = 1201 with the numbers used in openList, and 0 + 1201
    // for a docked panel in the same window.
    const int shift = docked ? app->getWidth() + 1 : panelWidth + 1;
    const int duration = docked ? 0 : slideMilliseconds;

    // The pinned expression could pull the panel back while it slides, so it is dropped first.
    panel->setPositioner (nullptr);
    const auto from = panel->getBounds();
    animator.animateComponent (panel, from.withX (from.getX() + shift), 1.0f, duration, false, slideOutEasing, 0.0, 0.0);

    // Both timers have the same delay, and either may fire first. Park moves the panel off-screen
    // and detaches it; release ends the modal state and, with buildOnOpen, deletes the panel and
    // stops a park timer still to come.
    startTimer (parkTimerId, juce::jmax (1, duration));
    startTimer (releaseTimerId, juce::jmax (1, duration));
    stopTimer (pinTimerId);

    if (openCloseButton != nullptr)
        openCloseButton->setName ("ImageButtonClosed");

    openState = false;
}

void GenericImageList::chooseItem (juce::ImageButton& button)
{
    if (scroller != nullptr)
        savedViewPosition = scroller->getViewPosition();

    selectedIndex = button.getName().getIntValue();

    if (selectionFrame != nullptr)
    {
        selectionFrame->setTopLeftPosition (button.getX() - 3, button.getY() - 3);
        selectionFrame->toFront (false);
    }

    // Without a chip there is nothing to close. The report is posted and not made here, so the
    // callback does not run inside the click handling of a button that it may cause to be deleted.
    if (openCloseButton == nullptr)
    {
        triggerAsyncUpdate();
        return;
    }

    showOnChip (getChipImage (selectedIndex, true));

    if (popover)
    {
        triggerAsyncUpdate();
        openState = false;

        if (callOutBox != nullptr)
            callOutBox->dismiss();

        return;
    }

    if (shouldCloseAfterChoice())
    {
        closeList();
        // Started even when closeList returned early, for example because the panel was moving, so
        // the pick is still reported.
        startTimer (reportTimerId, reportDelayMilliseconds);
        openState = false;
    }
    else
    {
        triggerAsyncUpdate();
    }
}

//==============================================================================
void GenericImageList::report()
{
    // Reads the selection when the report is delivered. JUCE merges updates triggered before
    // delivery, so two quick picks can reach the callback once, with the later index.
    if (callback != nullptr)
        callback->imageListItemChosen (this, selectedIndex);
}

void GenericImageList::handleAsyncUpdate()                       { report(); }
void GenericImageList::changeListenerCallback (juce::ChangeBroadcaster*)  { report(); }

void GenericImageList::timerCallback (int timerID)
{
    // A MultiTimer's timers repeat until stopped; this makes each of them fire once.
    stopTimer (timerID);
    auto* app = getGlobalAppComponent();

    switch (timerID)
    {
        case pinTimerId:
            if (panel == nullptr)
                break;

            // Replaces the fixed numbers by an expression on the host's size, so the open panel
            // follows the window. One form names effectControlComponent, which the layout finds
            // among the panel's siblings by component ID; hence the tests for the same parent and
            // for that ID. Failing these, the height stored at opening is used.
            if (docked)
                setLayoutExpression (*panel, "0, 0, left + parent.width, top + parent.height");
            else if (app != nullptr && app->effectControlComponent != nullptr
                     && app->effectControlComponent->getParentComponent() == panel->getParentComponent()
                     && app->effectControlComponent->getComponentID() == "effectControlComponent")
                setLayoutExpression (*panel, juce::String::formatted ("parent.width - %d, %d, left + %d + %d, top + effectControlComponent.height",
                                                                      panelWidth, panelTop, panelWidth, panelOverhang));
            else
                setLayoutExpression (*panel, juce::String::formatted ("parent.width - %d, %d, left + %d + %d, top + %d",
                                                                      panelWidth, panelTop, panelWidth, panelOverhang,
                                                                      openGeometry.getHeight()));
            break;

        case parkTimerId:
            if (panel == nullptr)
                break;

            setLayoutExpression (*panel, juce::String::formatted ("%d+1, %d, left + %d + %d, top + %d",
                                                                  openGeometry.getX(), openGeometry.getY(),
                                                                  openGeometry.getWidth(), openOverhang,
                                                                  openGeometry.getHeight()));
            panel->removeKeyListener (this);

            if (auto* parent = panel->getParentComponent())
                parent->removeChildComponent (panel);
            break;

        case reportTimerId:
            triggerAsyncUpdate();
            break;

        case releaseTimerId:
            if (panel != nullptr && app != nullptr)
                app->hideModalOverlay (panel);

            if (buildOnOpen)
                clearItems();
            break;

        default:
            break;
    }
}

//==============================================================================
void GenericImageList::moveSelectionFrame (int index)
{
    if (selectionFrame == nullptr)
        return;

    if (juce::isPositiveAndBelow (index, itemButtons.size()))
    {
        auto* button = itemButtons[index];
        selectionFrame->setTopLeftPosition (button->getX() - 3, button->getY() - 3);
        selectionFrame->toFront (false);
    }
    else
    {
        // Moves the frame out of the grid instead of hiding it, so its visibility stays as
        // showSelectionFrame set it.
        selectionFrame->setTopLeftPosition (-200, -200);
    }
}

void GenericImageList::rememberScrollPosition()
{
    if (! juce::isPositiveAndBelow (selectedIndex, itemButtons.size()))
        return;

    // Leaves one and a half thumbnails above the selected item. With 68 px thumbnails m is 102: an
    // item at y 248 gives 248 - 102 = 146, and one at 110 gives 8, which is under 10 and becomes
    // 0. An item no lower than m goes to the top instead, so y 86 gives 86. openList applies the
    // result.
    const int b = itemButtons[selectedIndex]->getY();
    const int m = thumbnailSize + thumbnailSize / 2;

    if (b > m)
        savedViewPosition = { 0, b - m >= 10 ? b - m : 0 };
    else
        savedViewPosition = { 0, b >= 10 ? b : 0 };
}

void GenericImageList::selectItem (int index)
{
    // Does not tell the callback. An index outside the items leaves the frame where it was and
    // gives the chip the placeholder.
    selectedIndex = index;

    if (juce::isPositiveAndBelow (index, itemButtons.size()))
        moveSelectionFrame (index);

    if (openCloseButton != nullptr)
        showOnChip (getChipImage (index, false));

    rememberScrollPosition();
}

void GenericImageList::selectItemByName (const juce::String& name)
{
    const bool fromStore = storeFile.isNotEmpty();
    // Archive names are compared without folder and extension: "sets/blue/sky.01.png" becomes
    // "sky.01". Store keys are compared whole.
    const auto wanted = fromStore ? name
                                  : name.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false);
    // The search below does not stop at a match, so of several names that differ only in case the
    // last one wins.
    int found = -1;

    for (int i = 0; i < itemNames.size(); ++i)
        if (itemNames[i].equalsIgnoreCase (wanted))
            found = i;

    // An unknown archive name selects the first item; an unknown store key stays -1, which moves
    // the frame out of view and puts the placeholder on the chip.
    if (found < 0 && ! fromStore)
        found = 0;

    selectedIndex = found;

    if (juce::isPositiveAndBelow (found, itemButtons.size()) && juce::isPositiveAndBelow (found, itemCount))
        moveSelectionFrame (found);
    else if (selectionFrame != nullptr)
        selectionFrame->setTopLeftPosition (-200, -200);

    if (openCloseButton != nullptr)
        showOnChip (getChipImage (found, false));

    rememberScrollPosition();
}
