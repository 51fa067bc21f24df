// The card layer's saved keys: what it writes, in order, and how it reads them back, clamped. Message thread.

#include "card/layers/GlintwoodEffect.h"

#include "core/archive/ContentArchive.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/items/DuskmoorItem.h"
#include "core/propertyset/SxPropertySet.h"

#include <algorithm>
#include <cmath>

namespace
{
    const SxPixel opaqueWhite = makeSxPixel (255, 255, 255, 255);

    /** Four int keys, base + ".red", ".green", ".blue", ".alpha": the card layer's colour form. */
    void writeColour (SxPropertySet& set, const juce::String& base, SxPixel colour)
    {
        set.setInt (base + ".red", getSxPixelRed (colour));
        set.setInt (base + ".green", getSxPixelGreen (colour));
        set.setInt (base + ".blue", getSxPixelBlue (colour));
        set.setInt (base + ".alpha", getSxPixelAlpha (colour));
    }

    /** Each stored part keeps its low byte; a missing part is 0. */
    SxPixel readColour (const SxPropertySet& set, const juce::String& base)
    {
        const auto part = [&] (const char* suffix) { return (std::uint8_t) set.getIntValue (base + suffix, 0); };
        return makeSxPixel (part (".alpha"), part (".red"), part (".green"), part (".blue"));
    }

    /** The tone colour's own form: "toneColorRed" ... "toneColorAlpha". */
    void writeToneColour (SxPropertySet& set, SxPixel colour)
    {
        set.setInt ("toneColorRed", getSxPixelRed (colour));
        set.setInt ("toneColorGreen", getSxPixelGreen (colour));
        set.setInt ("toneColorBlue", getSxPixelBlue (colour));
        set.setInt ("toneColorAlpha", getSxPixelAlpha (colour));
    }

    SxPixel readToneColour (const SxPropertySet& set)
    {
        const auto part = [&] (const char* key) { return (std::uint8_t) set.getIntValue (key, 0); };
        return makeSxPixel (part ("toneColorAlpha"), part ("toneColorRed"), part ("toneColorGreen"), part ("toneColorBlue"));
    }

    /** A missing, infinite or non-numeric value gives the default: such a value can only mean damage. */
    float readFloat (const SxPropertySet& set, const char* key, float defaultValue)
    {
        return (float) set.getFiniteDoubleValue (key, defaultValue);
    }

    float readUnitFloat (const SxPropertySet& set, const char* key, float defaultValue)
    {
        return juce::jlimit (0.0f, 1.0f, readFloat (set, key, defaultValue));
    }

    /** The shape path an item was made from (both of an artwork item's name fields hold it). */
    juce::String pictureNameOf (SxFunItem& item)
    {
        if (item.placementImageFileName.isNotEmpty())
            return item.placementImageFileName;

        if (auto* artwork = dynamic_cast<DuskmoorItem*> (&item))
            return artwork->picturePath;

        return {};
    }

    /** The item's own set: "fileName", then the item's keys. */
    SxPropertySet itemSettings (SxFunItem& item, PropertySetFlags* flags)
    {
        SxPropertySet settings;
        settings.setString ("fileName", pictureNameOf (item));
        item.saveToPropertySet (settings, flags);
        return settings;
    }

    /** The stored count read as a number and truncated, never more than the values the set holds (every
        saved item has its own value) and never negative: a forged count cannot keep the message thread busy.
    */
    int boundedItemCount (SxPropertySet& set)
    {
        const double stored = set.getFiniteDoubleValue ("placementPointsSize", 0.0);
        const double limit = (double) set.getAllProperties().size();
        return (int) juce::jlimit (0.0, limit, std::trunc (stored));
    }

    /** ".jpg" and ".png" endings go; an empty name is the first snow picture, when the archive has one. */
    juce::String snowNameFromStored (juce::String name)
    {
        if (name.endsWithIgnoreCase (".jpg") || name.endsWithIgnoreCase (".png"))
            name = name.dropLastCharacters (4);

        if (name.isEmpty())
            name = getContentArchiveItemNames ("SnowContent", false)[0];

        return name;
    }

    /** The picture size placements are stored against: the working picture, or 1000 x 1000 (which stores
        them as they are) while there is none, so nothing divides by zero.
    */
    SxPoint placementReference (const SxPoint& workingSize)
    {
        if (workingSize.x > 0.0f && workingSize.y > 0.0f)
            return workingSize;

        SxPoint reference;
        reference.x = reference.y = 1000.0f;
        return reference;
    }
}

//==============================================================================
void GlintwoodEffect::saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    Layer::saveToPropertySet (set, flags);

    set.setInt ("renderShadows", renderShadows ? 1 : 0);
    set.setInt ("shadowDirection", shadowDirection);
    set.setFloat ("shadowOpacity", shadowOpacity);
    set.setFloat ("shadowSoftness", shadowSoftness);
    set.setFloat ("shadowDistance", shadowDistance);

    if (isArtworkLayer())
    {
        if (! items.empty())
        {
            auto& first = *items.front();
            set.setString ("fileName", pictureNameOf (first));
            first.saveToPropertySet (set, flags);
        }

        return;
    }

    writeCardKeys (set, flags);
}

void GlintwoodEffect::writeCardKeys (SxPropertySet& set, PropertySetFlags* flags)
{
    set.setFloat ("strength", snowStrength);

    if (snowFileName.isNotEmpty())
        set.setString ("snowFileName", snowFileName);

    set.setFloat ("toneColorStrength", toneColorStrength);
    writeToneColour (set, toneColor);
    set.setFloat ("objectBlendMain", objectBlendMain);
    set.setFloat ("saturationStrength", saturationStrength);
    set.setFloat ("contrastStrength", contrastStrength);
    set.setFloat ("paperStrength", paperStrength);
    set.setInt ("backgroundStyle", backgroundStyle);
    writeColour (set, "backgroundColor", backgroundColor);
    set.setFloat ("backgroundStrength", backgroundStrength);
    set.setString ("backgroundPaper", backgroundPaper);
    writeColour (set, "backgroundPaperColor", backgroundPaperColor);
    set.setFloat ("backgroundPaperTintStrength", backgroundPaperTintStrength);
    set.setFloat ("borderSize", photoItem->strokeSize);
    set.setColor ("borderColor", photoItem->strokeColor);
    set.setFloat ("objectStrokeSize", objectStrokeSize);
    writeColour (set, "objectStrokeColor", objectStrokeColor);

    HolidayPhotoMat::saveToPropertySet (matSpec, set);

    // Mode 1, the mode loading uses.
    photoItem->SxPlacement::saveToPropertySet (set, "imagePlacement", placementReference (getWorkingPictureSize()), 1);

    // The photo tool may have put photoItem into the list; it is saved above, never as an item.
    std::vector<SxFunItem*> saved;

    for (auto* item : items)
        if (item != photoItem)
            saved.push_back (item);

    set.setInt ("placementPointsSize", (int) saved.size());

    for (size_t n = 0; n < saved.size(); ++n)
    {
        const auto xml = itemSettings (*saved[n], flags).createXml();
        set.setValue ("FunItemPreset_" + juce::String ((int) n), xml.get());
    }
}

//==============================================================================
void GlintwoodEffect::loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    passRenderGate (false);

    if (cardImage != nullptr)
        cardImage->release();

    cardImage = nullptr;
    deleteItemsExceptPhoto();

    renderShadows = set.getIntValue ("renderShadows", isArtworkLayer() ? 0 : 1) != 0;
    shadowDirection = juce::jlimit (0, 2, set.getIntValue ("shadowDirection", 0));
    shadowOpacity = readUnitFloat (set, "shadowOpacity", 0.4f);
    shadowSoftness = readUnitFloat (set, "shadowSoftness", 0.5f);
    shadowDistance = readUnitFloat (set, "shadowDistance", 0.4f);

    const auto workingSize = getWorkingPictureSize();

    // The loaded items are placed against this picture; a later change of picture carries them from it.
    if (workingSize.x > 0.0f && workingSize.y > 0.0f)
    {
        workingImageSize = workingSize;
        workingImageSize.z = 1.0f;
    }

    if (isArtworkLayer())
    {
        addItemFromPropertySet (set, flags);
        Layer::loadFromPropertySet (set, flags);
        updateControls();
        return;
    }

    readCardKeys (set);
    setMatSpec (HolidayPhotoMat::loadFromPropertySet (set));

    if (set.containsKey ("imagePlacement"))
        photoItem->SxPlacement::loadFromPropertySet (set, "imagePlacement", placementReference (workingSize), 1);

    readLegacyPaperInset (set);
    readSavedItems (set, flags);

    for (auto* item : items)
        item->isSelected = false;

    photoItem->isSelected = true;

    updateControls();
    Layer::loadFromPropertySet (set, flags);
}

void GlintwoodEffect::readCardKeys (SxPropertySet& set)
{
    snowStrength = readFloat (set, "strength", 0.0f);
    snowFileName = snowNameFromStored (set.getValue ("snowFileName", {}));
    toneColorStrength = readFloat (set, "toneColorStrength", 0.0f);
    toneColor = readToneColour (set);
    objectBlendMain = readFloat (set, "objectBlendMain", 0.5f);
    saturationStrength = readFloat (set, "saturationStrength", 0.0f);
    contrastStrength = readFloat (set, "contrastStrength", 0.0f);
    photoItem->strokeSize = readFloat (set, "borderSize", 0.0f);
    photoItem->strokeColor = set.getColor ("borderColor", opaqueWhite);
    paperStrength = readFloat (set, "paperStrength", 0.0f);
    backgroundStyle = set.getIntValue ("backgroundStyle", 0);
    backgroundColor = readColour (set, "backgroundColor");
    backgroundStrength = readFloat (set, "backgroundStrength", 0.0f);
    backgroundPaper = set.getValue ("backgroundPaper", {});
    backgroundPaperColor = readColour (set, "backgroundPaperColor");
    backgroundPaperTintStrength = readFloat (set, "backgroundPaperTintStrength", 0.0f);
    objectStrokeSize = readFloat (set, "objectStrokeSize", 0.0f);
    objectStrokeColor = readColour (set, "objectStrokeColor");
}

void GlintwoodEffect::readLegacyPaperInset (SxPropertySet& set)
{
    // Cards of old versions shrank the photo on paper backgrounds by an inset instead of storing its place.
    if (backgroundStyle == 0)
        return;

    const double inset = set.getFiniteDoubleValue ("photoPaperInset", 0.0);
    const auto picture = getWorkingPictureSize();

    if (! (inset > 0.0 && inset < 0.5) || ! (picture.x > 0.0f && picture.y > 0.0f))
        return;

    const double m = std::min (picture.x, picture.y);
    const double p = std::round (inset * m);

    if (! (2.0 * p < m))
        return;

    auto& photo = *photoItem;

    if (photo.orientation == 0.0)
    {
        photo.center.x = picture.x * 0.5f;
        photo.center.y = picture.y * 0.5f;
        photo.scale.x = (float) (picture.x - 2.0 * p);
        photo.scale.y = (float) (picture.y - 2.0 * p);
    }
    else
    {
        const double cx = photo.center.x, cy = photo.center.y;
        const double ax = std::min (cx, (double) picture.x - cx) - p;
        const double ay = std::min (cy, (double) picture.y - cy) - p;
        const double w = photo.scale.x, h = photo.scale.y;

        if (ax > 0.0 && ay > 0.0 && w > 0.0 && h > 0.0)
        {
            const double c = std::abs (std::cos (photo.orientation)), s = std::abs (std::sin (photo.orientation));
            const double k = std::min ({ 1.0, 2.0 * ax / (w * c + h * s), 2.0 * ay / (h * c + w * s) });
            photo.scale.x = (float) (k * w);
            photo.scale.y = (float) (k * h);
        }
    }

    photo.scale.z = 1.0f;
    photo.updateCorners();
}

void GlintwoodEffect::readSavedItems (SxPropertySet& set, PropertySetFlags* flags)
{
    const int count = boundedItemCount (set);

    for (int n = 0; n < count; ++n)
    {
        SxPropertySet settings;

        if (const auto xml = set.getXmlValue ("FunItemPreset_" + juce::String (n)))
            settings.restoreFromXml (*xml);

        addItemFromPropertySet (settings, flags);
    }
}
