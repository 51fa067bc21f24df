/*
 * Shows a folder's presets as clickable thumbnails in a horizontal strip, in columns or in an
 * expanded grid. buildInterface lists the files, puts favourites first and creates the children of
 * each thumbnail; a child's name is its index into the file list, which buttonClicked turns back
 * into a preset. A one-second press switches on an edit mode with delete and favourite icons.
 * Deleting rebuilds at once, while a changed favourite waits for the edit mode to end. Choices and
 * deletions are reported through the callback.
 */
#include "panels/presets/PresetImageList.h"

#include "core/app/AppServices.h"
#include "core/platform/AppSupport.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/app/GlobalAppComponent.h"
#include "framework/presets/PresetContainerFile.h"
#include "panels/presets/PresetBrowserLayout.h"
#include "panels/presets/PresetImageListButton.h"
#include "panels/presets/PresetImageListCallback.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/WhiteTurquoiseThickBorderComponent.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxScroller.h"

#include <map>
#include <tuple>

namespace
{
    constexpr int fadeMilliseconds = 300;

    /** Decoded thumbnails by path, file size and modification time: a rebuild of an unchanged folder decodes
        nothing again. Bounded, since folders come and go over a session.
    */
    class DecodedThumbnailCache
    {
    public:
        // An edited file gets a new key through its size or time, so it is decoded again. An
        // invalid result is stored as well, so a file without a usable picture is not decoded on
        // every rebuild.
        juce::Image get (const juce::File& file, const std::function<juce::Image()>& decode)
        {
            const Key key { file.getFullPathName(), file.getSize(), file.getLastModificationTime().toMilliseconds() };

            if (auto found = entries.find (key); found != entries.end())
                return found->second;

            // Checked before inserting: at 512 entries all are dropped and the new one starts
            // afresh. Pictures still held by buttons survive, since juce::Image is reference
            // counted.
            if (entries.size() >= 512)
                entries.clear();

            auto image = decode();
            entries.emplace (key, image);
            return image;
        }

        void clear()                                { entries.clear(); }

    private:
        using Key = std::tuple<juce::String, juce::int64, juce::int64>;
        std::map<Key, juce::Image> entries;
    };

    DecodedThumbnailCache& thumbnailCache()
    {
        // Shared by all grids and created on first use.
        static DecodedThumbnailCache cache;
        return cache;
    }

    juce::Array<juce::File> listFiles (const juce::String& folder, const juce::String& pattern)
    {
        const juce::File dir (folder);

        // A missing folder counts as an empty one; subfolders are not searched.
        if (! dir.isDirectory())
            return {};

        return dir.findChildFiles (juce::File::findFiles, false, pattern);
    }

    void sortByName (juce::Array<juce::File>& list)
    {
        // Names that compare equal keep the order they were added in, so effect presets stay ahead
        // of layer presets of the same name.
        std::stable_sort (list.begin(), list.end(), [] (const juce::File& a, const juce::File& b)
                          { return PresetBrowserLayout::compareNatural (a.getFileName(), b.getFileName()) < 0; });
    }

    /** An interface picture at full opacity, rescaled to the button and keeping proportions. */
    void setIconImage (SxImageButton& button, const juce::String& pictureName)
    {
        const auto picture = InterfacePictures::get (pictureName);
        // One picture serves the normal, hover and pressed states. The name is recorded with it
        // because toggleEditMode reads imageName to tell which favourite icons stay visible.
        button.setImages (false, true, true, picture, 1.0f, {}, picture, 1.0f, {}, picture, 1.0f, {});
        button.imageName = pictureName;
    }

    /** The shadow under a thumbnail; takes no clicks. */
    class ThumbnailShadow : public juce::Component
    {
    public:
        ThumbnailShadow()                           { setInterceptsMouseClicks (false, false); }

        void paint (juce::Graphics& g) override
        {
            g.drawImage (InterfacePictures::get ("preset_thumbnail_shadow"), getLocalBounds().toFloat(),
                         juce::RectanglePlacement::stretchToFit);
        }
    };

    /** The layer badge of a ".prel" preset; takes no clicks. */
    class LayerBadge : public juce::Component
    {
    public:
        LayerBadge()                                { setInterceptsMouseClicks (false, false); }

        void paint (juce::Graphics& g) override
        {
            g.drawImage (InterfacePictures::get ("preset_layer_badge"), getLocalBounds().toFloat(),
                         juce::RectanglePlacement::centred);
        }
    };
}

//==============================================================================
PresetImageList::PresetImageList (const juce::String& folder, bool columnLayout)
    : WithComponentHooks<juce::Component> (juce::String()), folderName (folder), columnMode (columnLayout)
{
    // Without services or settings the list of favourites starts empty.
    if (auto* app = getAppServices(); app != nullptr && app->getAppSettings() != nullptr)
        favourites = PresetBrowserLayout::favouritesFromText (app->getAppSettings()->getValue ("presetFavString"));
}

PresetImageList::~PresetImageList()
{
    stopTimer (longPressTimerId);
    stopTimer (favouritesTimerId);

    // A grid deleted in its edit mode would leave the application's controls disabled for good.
    if (editModeOn)
    {
        // Cleared before the call, so that a dismiss() arriving during it does nothing.
        editModeOn = false;

        if (auto* app = getAppServices())
            app->hideModalOverlay (this);
    }

    // The scroller is a plain pointer and is deleted in there.
    clearThumbnails();
}

//==============================================================================
juce::File PresetImageList::getDataFolder()
{
    auto* app = getAppServices();
    return getApplicationSupportFolder().getChildFile (app != nullptr ? app->getDataFolderName()
                                                                     : juce::String (fallbackAppName));
}

void PresetImageList::forgetDecodedThumbnails()
{
    thumbnailCache().clear();
}

bool PresetImageList::hasPicture()
{
    auto* app = getAppServices();
    return app != nullptr && app->getSourceImage() != nullptr;
}

bool PresetImageList::isLayerMode()
{
    auto* app = getGlobalAppComponent();
    return app != nullptr && app->usesLayers();
}

juce::String PresetImageList::getEffectPresetFolder (const juce::String& sub)
{
    auto path = getDataFolder().getFullPathName() + "/EffectPresets/";

    // In layer mode the folder name is left out. With folder "A" and sub "B" the path ends in
    // EffectPresets/A/B/ normally and in EffectPresets/B/ in layer mode.
    if (! isLayerMode())
        path << folderName << "/";

    if (sub.isNotEmpty())
        path << sub << "/";

    return path;
}

juce::String PresetImageList::getLayerPresetFolder (const juce::String& sub)
{
    auto path = getDataFolder().getFullPathName() + "/Layer_Presets/";

    if (sub.isNotEmpty())
        path << sub << "/";

    return path;
}

juce::Array<juce::File> PresetImageList::findEffectPresetFiles (const juce::String& sub)
{
    // The trailing star lets ".pre" and ".prel" both match.
    return listFiles (getEffectPresetFolder (sub), "*.pre*");
}

juce::Array<juce::File> PresetImageList::findEffectPresetThumbnails (const juce::String& sub)
{
    return listFiles (getEffectPresetFolder (sub), "*.jpg");
}

juce::Array<juce::File> PresetImageList::findLayerPresetFiles (const juce::String& sub)
{
    return listFiles (getLayerPresetFolder (sub), "*.pre");
}

juce::Array<juce::File> PresetImageList::findLayerPresetThumbnails (const juce::String& sub)
{
    return listFiles (getLayerPresetFolder (sub), "*.jpg");
}

juce::Array<juce::File> PresetImageList::buildSortedFileList()
{
    // Works on a local list in plain name order, without moving favourites ahead, so its indices
    // need not match those of the grid.
    auto list = findEffectPresetFiles ({});

    if (isLayerMode())
        list.addArray (findLayerPresetFiles ({}));

    sortByName (list);
    return list;
}

//==============================================================================
bool PresetImageList::isEditModeShown() const noexcept
{
    // With no icons built there is nothing to show or leave, even if the flag is set.
    return editModeOn && ! deleteIcons.isEmpty();
}

void PresetImageList::clearThumbnails()
{
    // The single hover call-out may belong to a thumbnail about to go.
    PresetImageListButton::closeOpenHoverCallOut();

    for (auto* c : buttons)
        animator.cancelAnimation (c, false);

    // Passing false leaves components where they are instead of jumping to the end of their
    // animation.
    animator.cancelAllAnimations (false);

    // The highlight is owned by this class and reused by the next build. It must leave the content
    // first, or the scroller would delete it along with the other children.
    if (highlight != nullptr && highlight->getParentComponent() != nullptr)
        highlight->getParentComponent()->removeChildComponent (highlight.get());

    // These lists point at children that the scroller deletes below, so they are emptied before
    // the pointers go stale.
    buttons.clear();
    deleteIcons.clear();
    favouriteIcons.clear();
    layerBadges.clear();

    // The scroller deletes its content's children, then the content it was handed.
    delete std::exchange (scroller, nullptr);
    content = nullptr;
}

void PresetImageList::buildInterface()
{
    clearThumbnails();

    files = findEffectPresetFiles ({});
    layerFiles.clear();
    sidePictures = findEffectPresetThumbnails ({});

    if (isLayerMode())
    {
        // Kept separately as well, so that createThumbnailButton can badge a ".pre" file that came
        // from the layer folder.
        layerFiles = findLayerPresetFiles ({});
        files.addArray (layerFiles);
        sidePictures.addArray (findLayerPresetThumbnails ({}));
    }

    sortByName (files);
    sortByName (sidePictures);

    scroller = new SxScroller ("ImageListScroller");
    scroller->setComponentID ("scrollerComponent");
    // The strip scrolls sideways and can be dragged; columns and the expanded grid scroll
    // vertically with the bar.
    scroller->horizontal = ! (columnMode || expanded);
    scroller->dragScrollEnabled = ! (columnMode || expanded);
    // Listening to nested children too brings presses on thumbnails and icons to this class's
    // mouse methods, which the long press depends on.
    scroller->addMouseListener (this, true);
    addAndMakeVisible (scroller);
    scroller->setBounds (getLocalBounds());

    content = new juce::Component ("insideComponent");
    content->addMouseListener (scroller, true);
    scroller->setViewedComponent (content, true);

    const bool vertical = columnMode || expanded;
    scroller->setScrollBarThickness (10);
    scroller->setScrollBarsShown (vertical, ! vertical);

    if (files.isEmpty())
    {
        // An empty folder still gets a scroller and content, but no buttons or icons, so
        // toggleEditMode has no effect afterwards.
        content->setSize (getWidth(), getHeight());
        buildInEditMode = false;
        return;
    }

    // Favourites first, each group in file order.
    juce::Array<juce::File> ordered;

    // Favourites are matched by name without extension, so "a.pre" and "a.prel" share one entry.
    for (const auto& f : files)
        if (favourites.contains (f.getFileNameWithoutExtension()))
            ordered.add (f);

    for (const auto& f : files)
        if (! favourites.contains (f.getFileNameWithoutExtension()))
            ordered.add (f);

    // The reordered list must replace the old one before any button is made, because button
    // indices refer to it.
    files = ordered;
    const int count = files.size();

    if (expanded)
    {
        const auto m = PresetBrowserLayout::getExpandedMetrics (getWidth(), normalHeight);
        thumbnailSize = (float) m.thumbnailSize;
        labelHeight = 0;
        // Rounds up: 10 files in 4 columns give 13 / 4 = 3 rows.
        const int rows = (count + m.columns - 1) / m.columns;
        content->setSize (juce::jmax (0, scroller->getWidth() - 10), rows * m.rowHeight + 5);

        // With 4 columns, file 5 lands in column 1 of row 1: one thumbnail and two gaps from the
        // left, one row height plus 5 from the top.
        for (int n = 0; n < count; ++n)
            createThumbnailButton (n, (n % m.columns) * (m.thumbnailSize + m.gap) + m.gap, (n / m.columns) * m.rowHeight + 5);
    }
    else
    {
        const auto m = columnMode ? PresetBrowserLayout::getColumnMetrics (getWidth(), columnCount)
                                  : PresetBrowserLayout::getStripMetrics (getHeight());
        // At least one pixel, so a grid laid out before it has a size still gets positive
        // thumbnail sizes.
        thumbnailSize = (float) juce::jmax (1, m.thumbnailSize);
        labelHeight = columnMode ? 0 : m.labelHeight;
        const int size = (int) thumbnailSize;

        // The column height is known only after the rows are placed, so it starts at 0 and is set
        // below the loop. The strip's width follows from the count: 10 thumbnails of 80 need 10 *
        // 85 + 5 = 855.
        if (columnMode)
            content->setSize (juce::jmax (0, scroller->getWidth() - 10), 0);
        else
            content->setSize (count * (size + 5) + 5, scroller->getMaximumVisibleHeight());

        int x = 5, y = 5;

        for (int n = 0; n < count; ++n)
        {
            // At content width 300 and size 90, thumbnails sit at 5, 100 and 195; the next would
            // end at 380 and wraps. The first never wraps, however narrow the content. The strip
            // is wide enough to stay on one row.
            if (n > 0 && x + size > content->getWidth())
            {
                x = 5;
                y += size + 5;
            }

            createThumbnailButton (n, x, y);
            x += size + 5;
        }

        if (columnMode)
            content->setSize (content->getWidth(), y + size + 5);
    }

    // The flag holds for one build. resized() then centres a strip that is narrower than the
    // component.
    buildInEditMode = false;
    resized();
}

// Children added later lie on top, so the order is shadow, thumbnail, label, icons, badge. The
// thumbnail and both icons carry the index as their name, which buttonClicked needs.
void PresetImageList::createThumbnailButton (int index, int x, int y)
{
    const int size = (int) thumbnailSize;
    const auto file = files[index];

    auto* shadow = new ThumbnailShadow();
    content->addAndMakeVisible (shadow);
    shadow->setBounds (x, y, size + 6, size + 6);

    auto* button = new PresetImageListButton (juce::String (index), file.getFullPathName(), this);
    button->picture = findPicture (file);
    button->setImages (false, true, true, button->picture, 0.9f, {}, button->picture, 1.0f, {},
                       button->picture, 1.0f, {});
    button->addListener (this);
    button->setBufferedToImage (true);
    content->addAndMakeVisible (button);
    button->setBounds (x, y, size, size);
    buttons.add (button);

    // Only the strip has name labels; the other layouts leave nameLabel untouched.
    if (! columnMode && ! expanded)
    {
        auto* label = new juce::Label ("presetLabel", file.getFileNameWithoutExtension());
        label->setFont (juce::Font (13.0f));
        label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
        content->addAndMakeVisible (label);
        label->setSize (85, labelHeight);
        // Places the label directly below the thumbnail: with y 5, size 80 and label height 20 its
        // centre is at 95, so it covers 85 to 105.
        label->setCentrePosition (x + size / 2, y + size + labelHeight / 2);
        button->nameLabel = label;
    }

    if (index == 0)
    {
        // Made once, invisible, and kept across rebuilds. It is placed on the first thumbnail
        // here; chooseThumbnail and recentreCurrentPreset move it to the chosen one.
        if (highlight == nullptr)
        {
            highlight = std::make_unique<WhiteTurquoiseThickBorderComponent>();
            highlight->setName ("borderImageComp");
            highlight->setInterceptsMouseClicks (false, false);
            highlight->setAlpha (0.0f);
        }

        highlight->setBounds (x, y, size, size);

        if (showsHighlight)
            content->addAndMakeVisible (highlight.get());
    }

    auto* deleteIcon = new SxImageButton (juce::String (index));
    setIconImage (*deleteIcon, "preset_delete_icon");
    deleteIcon->setTooltip ("Permanently deletes this preset");
    deleteIcon->addListener (this);
    content->addAndMakeVisible (deleteIcon);
    deleteIcon->setBounds ((int) (x + size * 0.05f), y + 2, 29, 29);
    deleteIcon->setAlpha (buildInEditMode ? 1.0f : 0.0f);
    // A component with zero alpha still takes clicks, so a hidden icon has to be made
    // click-through or it would cover part of the thumbnail.
    deleteIcon->setInterceptsMouseClicks (buildInEditMode, buildInEditMode);
    deleteIcons.add (deleteIcon);

    const bool favourite = favourites.contains (file.getFileNameWithoutExtension());
    auto* favouriteIcon = new SxImageButton (juce::String (index));
    setIconImage (*favouriteIcon, favourite ? "preset_favourite_on" : "preset_favourite_off");
    favouriteIcon->setTooltip ("Moves this preset to the beginning");
    favouriteIcon->addListener (this);
    content->addAndMakeVisible (favouriteIcon);
    favouriteIcon->setBounds ((int) (x + size * 0.65f), y + 5, 23, 23);
    // A favourite's icon stays visible outside the edit mode as a mark, but it can be clicked only
    // inside it. In delete-only mode none is shown.
    favouriteIcon->setAlpha (! deleteOnly && (buildInEditMode || favourite) ? 1.0f : 0.0f);
    favouriteIcon->setInterceptsMouseClicks (buildInEditMode && ! deleteOnly, buildInEditMode && ! deleteOnly);
    favouriteIcons.add (favouriteIcon);

    // The badge shares the top left corner with the delete icon, so one is hidden while the other
    // is visible.
    if (file.getFileExtension().equalsIgnoreCase (".prel") || layerFiles.contains (file))
    {
        auto* badge = new LayerBadge();
        badge->setComponentID ("presetLayerBadge");
        content->addAndMakeVisible (badge);
        badge->setBounds ((int) (x + size * 0.05f) + 2, y + 5, 23, 23);
        badge->setAlpha (buildInEditMode ? 0.0f : 1.0f);
        layerBadges.add (badge);
    }
}

// Looks in order for a rendered image, a thumbnail embedded in the preset and a side picture of
// the same name. The result is an invalid image if all three fail.
juce::Image PresetImageList::findPicture (const juce::File& file) const
{
    for (auto* cached : renderedCache)
        if (cached->path == file.getFullPathName())
            return cached->image;

    const auto extension = file.getFileExtension().toLowerCase();

    if (extension == ".pre" || extension == ".prel")
    {
        auto embedded = thumbnailCache().get (file, [&file] { return PresetContainerFile::readEmbeddedThumbnail (file); });

        // A preset without a usable embedded thumbnail falls through to the side pictures.
        if (embedded.isValid())
            return embedded;
    }

    const auto name = file.getFileNameWithoutExtension();

    for (const auto& side : sidePictures)
        if (side.getFileNameWithoutExtension() == name)
            return thumbnailCache().get (side, [&side] { return juce::ImageFileFormat::loadFrom (side); });

    return {};
}

//==============================================================================
void PresetImageList::buttonClicked (juce::Button* button)
{
    // Set by a long press or a drag. A button reacts to the release before its mouse listeners do,
    // so the flag is still set here and mouseUp clears it afterwards.
    if (clickSuppressed || button == nullptr)
        return;

    const int index = button->getName().getIntValue();

    if (deleteIcons.contains (button))
    {
        if (hasPicture())
            deletePreset (index);
    }
    else if (favouriteIcons.contains (button))
    {
        if (hasPicture() && isEditModeShown())
            toggleFavourite (index, *button);
    }
    else if (buttons.contains (dynamic_cast<PresetImageListButton*> (button)))
    {
        chooseThumbnail (index);
    }
}

void PresetImageList::deletePreset (int index)
{
    const auto file = files[index];

    // An index out of range yields an empty File and stops here too. If the deletion fails,
    // favourites, cached image and callback are left untouched.
    if (! file.existsAsFile() || ! file.deleteFile())
        return;

    const auto name = file.getFileNameWithoutExtension();
    favourites.removeString (name);
    writeFavourites();
    forgetRenderedImage (file.getFullPathName());

    // Called with the file already gone from disk but before the grid is rebuilt.
    if (callback != nullptr)
        callback->presetDeleted (file.getFullPathName());

    for (const auto& side : sidePictures)
        if (side.getFileNameWithoutExtension() == name)
            side.deleteFile();

    // The new icons start out visible and clickable, so several presets can be deleted in a row
    // without another long press.
    buildInEditMode = true;
    // A long-press timer still running from this press then finds nothing pending and cannot
    // toggle the mode.
    pressPending = false;
    buildInterface();

    // After the last preset there are no icons left and toggleEditMode would return early, so the
    // edit mode is ended by hand.
    if (files.isEmpty())
    {
        buildInEditMode = false;
        editModeOn = false;
        deleteOnly = false;

        if (auto* app = getAppServices())
            app->hideModalOverlay (this);
    }
}

void PresetImageList::toggleFavourite (int index, juce::Button& icon)
{
    const auto name = files[index].getFileNameWithoutExtension();
    const bool nowFavourite = ! favourites.contains (name);

    if (nowFavourite)
        favourites.add (name);
    else
        favourites.removeString (name);

    if (auto* imageIcon = dynamic_cast<SxImageButton*> (&icon))
        setIconImage (*imageIcon, nowFavourite ? "preset_favourite_on" : "preset_favourite_off");

    // The order on screen stays as it is for now; the timer started on leaving the edit mode sees
    // this flag and rebuilds.
    favouritesChanged = true;
    // Tells the mouseUp of this same click not to leave the edit mode.
    favouriteJustToggled = true;
    writeFavourites();
}

void PresetImageList::chooseThumbnail (int index)
{
    // Choosing a thumbnail while editing ends the edit mode and still selects the preset.
    if (isEditModeShown())
        toggleEditMode();

    auto* button = buttons[index];

    if (button == nullptr)
        return;

    if (highlight != nullptr)
    {
        // fadeTo animates towards the current bounds, so any running fade is stopped and the
        // highlight moved before the new one starts from zero.
        animator.cancelAnimation (highlight.get(), false);
        highlight->setBounds (button->getBounds());
        // Raised above thumbnails built after it; it takes no clicks, so the icons beneath still
        // work.
        highlight->toFront (false);
        highlight->setAlpha (0.0f);
        fadeTo (highlight.get(), 1.0f);
    }

    // Stored before the callback, so recentreCurrentPreset already finds the new choice if it is
    // called from there.
    selectedPath = button->path;

    if (callback != nullptr)
        callback->presetChosen (button->path);
}

void PresetImageList::writeFavourites()
{
    if (auto* app = getAppServices(); app != nullptr && app->getAppSettings() != nullptr)
    {
        app->getAppSettings()->setValue ("presetFavString", PresetBrowserLayout::favouritesToText (favourites));
        app->getAppSettings()->saveIfNeeded();
    }
}

//==============================================================================
void PresetImageList::fadeTo (juce::Component* component, float alpha)
{
    // The target is the component's present bounds, so only its alpha changes.
    if (component != nullptr)
        animator.animateComponent (component, component->getBounds(), alpha, fadeMilliseconds, false, 1.0, 1.0);
}

void PresetImageList::toggleEditMode()
{
    if (deleteIcons.isEmpty())
        return;

    // The release that ends a long press must not count as a click on the thumbnail under it.
    clickSuppressed = true;
    editModeOn = ! editModeOn;
    auto* app = getAppServices();

    if (editModeOn)
    {
        if (app != nullptr)
            app->showModalOverlay (this, false);

        for (auto* icon : deleteIcons)
        {
            fadeTo (icon, 1.0f);
            icon->setInterceptsMouseClicks (true, true);
        }

        // Makes room for the delete icons in the same corner.
        for (auto* badge : layerBadges)
            fadeTo (badge, 0.0f);

        if (! deleteOnly)
            for (auto* icon : favouriteIcons)
            {
                fadeTo (icon, 1.0f);
                icon->setInterceptsMouseClicks (true, true);
            }

        return;
    }

    if (app != nullptr)
        app->hideModalOverlay (this);

    for (auto* icon : deleteIcons)
    {
        fadeTo (icon, 0.0f);
        icon->setInterceptsMouseClicks (false, false);
    }

    for (auto* badge : layerBadges)
        fadeTo (badge, 1.0f);

    for (auto* icon : favouriteIcons)
    {
        // Every favourite icon stops taking clicks, but those of actual favourites stay visible.
        icon->setInterceptsMouseClicks (false, false);

        if (auto* imageIcon = dynamic_cast<SxImageButton*> (icon); imageIcon != nullptr && imageIcon->imageName != "preset_favourite_on")
            fadeTo (icon, 0.0f);
    }

    // Delete-only holds for one editing session.
    deleteOnly = false;
    // At 350 ms the 300 ms fades have ended before a rebuild replaces the icons. Without a changed
    // favourite the timer does nothing.
    startTimer (favouritesTimerId, 350);
}

void PresetImageList::dismiss()
{
    if (editModeOn)
        toggleEditMode();
}

void PresetImageList::setRenderedImage (const juce::String& path, const juce::Image& image)
{
    // Keeps one entry per path. findPicture asks this cache first, so the image also survives a
    // rebuild.
    forgetRenderedImage (path);
    renderedCache.add (new PresetRenderedCacheImage { image, path });

    for (auto* button : buttons)
        if (button->path == path)
        {
            button->picture = image;
            button->setImages (false, true, true, image, 0.9f, {}, image, 1.0f, {}, image, 1.0f, {});
        }
}

void PresetImageList::forgetRenderedImage (const juce::String& path)
{
    // Runs backwards because remove() shifts the later entries down.
    for (int i = renderedCache.size(); --i >= 0;)
        if (renderedCache.getUnchecked (i)->path == path)
            renderedCache.remove (i);
}

void PresetImageList::clearRenderedCache()
{
    if (isEditModeShown())
        toggleEditMode();

    // Buttons keep the pictures they already show until the next build.
    renderedCache.clear();
    selectedPath.clear();

    if (highlight != nullptr)
        fadeTo (highlight.get(), 0.0f);
}

void PresetImageList::recentreCurrentPreset()
{
    if (selectedPath.isEmpty() || scroller == nullptr || content == nullptr)
        return;

    for (auto* button : buttons)
    {
        // If the chosen preset is not in this grid, neither highlight nor view changes.
        if (button->path != selectedPath)
            continue;

        if (highlight != nullptr)
        {
            animator.cancelAnimation (highlight.get(), false);
            highlight->setBounds (button->getBounds());
            highlight->setAlpha (1.0f);
            highlight->toFront (false);
        }

        const auto centre = button->getBounds().getCentre();
        auto view = scroller->getViewPosition();
        // Centres the thumbnail but stays within the content: with content 1000, view 300 and
        // centre 900, the wanted 750 becomes 700. Content narrower than the view gives 0.
        view.x = juce::jlimit (0, juce::jmax (0, content->getWidth() - scroller->getViewWidth()),
                               centre.x - scroller->getViewWidth() / 2);

        // In column mode the vertical position is left alone.
        if (expanded)
            view.y = juce::jlimit (0, juce::jmax (0, content->getHeight() - scroller->getViewHeight()),
                                   centre.y - scroller->getViewHeight() / 2);

        scroller->setViewPosition (view);
        return;
    }
}

//==============================================================================
void PresetImageList::mouseDown (const juce::MouseEvent& e)
{
    clickSuppressed = false;
    pressPending = true;
    // Events come from different nested children, each with its own coordinates, so distances are
    // measured on screen.
    pressPoint = e.getScreenPosition();
    startTimer (longPressTimerId, 1000);
}

void PresetImageList::mouseDrag (const juce::MouseEvent& e)
{
    // Beyond 8 pixels the press is a drag: it neither clicks nor opens the edit mode. The timer
    // keeps running but finds no pending press.
    if (pressPending && e.getScreenPosition().getDistanceFrom (pressPoint) > 8)
    {
        clickSuppressed = true;
        pressPending = false;
    }
}

void PresetImageList::mouseUp (const juce::MouseEvent&)
{
    // A release after toggling a favourite or after a suppressed click just resets its flag. A
    // plain release leaves the edit mode if it is shown and the scroller is not being dragged.
    if (favouriteJustToggled)
    {
        stopTimer (longPressTimerId);
        favouriteJustToggled = false;
    }
    else if (clickSuppressed)
    {
        clickSuppressed = false;
        pressPending = false;
    }
    else
    {
        pressPending = false;

        if (hasPicture() && isEditModeShown() && (scroller == nullptr || ! scroller->isDragScrolling()))
            toggleEditMode();
    }
}

void PresetImageList::timerCallback (int timerID)
{
    // These timers would repeat, so each is stopped on its first tick.
    stopTimer (timerID);

    if (timerID == longPressTimerId)
    {
        if (hasPicture() && pressPending)
        {
            clickSuppressed = true;
            pressPending = false;
            toggleEditMode();
        }
    }
    else if (timerID == favouritesTimerId && favouritesChanged)
    {
        // Cleared first, so one change leads to one rebuild.
        favouritesChanged = false;
        buildInterface();
    }
}

void PresetImageList::resized()
{
    if (scroller == nullptr)
        return;

    // A short strip is centred: content 400 wide in a width of 600 starts at 100. Other layouts
    // fill the whole component.
    if (! columnMode && ! expanded && content != nullptr && content->getWidth() < getWidth())
        scroller->setBounds ((getWidth() - content->getWidth()) / 2, 0, content->getWidth(), getHeight());
    else
        scroller->setBounds (getLocalBounds());
}
