/*
 * Reworks a loaded property set in place: a document that held its artwork as numbered items
 * becomes a stack of layers, and artwork and text layers are then fitted to the open picture. The
 * conversion has to run first, because the re-layout looks only at layers. The re-layout turns
 * layers into records, hands them to adaptItemLayout, and rewrites the stack keys from values read
 * beforehand, since added copies shift later layers onto new numbers. Shape boxes come from a
 * process-wide cache behind a mutex; the rest works on the caller's set without locking.
 */
#include "card/upgrade/DocumentUpgrade.h"

#include "card/upgrade/ItemLayout.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/propertyset/SxPropertySet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace
{
    constexpr const char* cardClassName = "GlintwoodEffect";
    constexpr const char* artworkClassName = "HolidayArtworkLayer";
    constexpr const char* textClassName = "HolidayTextLayer";

    /** A stored count that drives a loop: never more than the values the set holds (every layer and item
        has at least one value of its own), never negative, so a forged count returns at once.
    */
    int boundedCount (SxPropertySet& set, int storedCount)
    {
        return juce::jlimit (0, set.getAllProperties().size(), storedCount);
    }

    juce::String numbered (const char* key, int index)    { return key + juce::String (index); }

    juce::String fourDecimals (double value)               { return juce::String (value, 4); }

    /** The value parsed as XML (outside text) into a fresh set; false when missing or not XML. */
    bool readXmlSettings (const SxPropertySet& set, const juce::String& key, SxPropertySet& settings)
    {
        auto xml = set.getXmlValue (key);

        if (xml == nullptr)
            return false;

        settings.restoreFromXml (*xml);
        return true;
    }

    void storeXml (SxPropertySet& set, const juce::String& key, const SxPropertySet& settings)
    {
        const auto xml = settings.createXml();
        set.setValue (key, xml.get());
    }

    //==============================================================================
    std::mutex opaqueBoxLock;
    // Guarded by opaqueBoxLock. The default box of a shape that could not be found is stored as
    // well, so that name keeps the full box until the process ends.
    std::map<juce::String, DocumentUpgrade::OpaqueBox> opaqueBoxes;

    DocumentUpgrade::OpaqueBox measure (const juce::String& fileName)
    {
        DocumentUpgrade::OpaqueBox box;
        auto* picture = findShapeFile (fileName);

        if (picture == nullptr)
            return box;

        const int width = picture->width, height = picture->height;
        // The edges start inside out, so the first pixel that counts sets all four; right still at
        // -1 after the loops means there was none.
        int left = width, top = height, right = -1, bottom = -1;

        for (int y = 0; y < height; ++y)
        {
            const auto* p = picture->getLinePointer (y);

            // Pixels are four bytes apart and the first byte is the one compared, so the step of p
            // must stay in line with x.
            for (int x = 0; x < width; ++x, p += 4)
                if (p[0] >= 25)
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }
        }

        if (width > 0 && height > 0 && right >= 0)
        {
            box.left = (float) left / (float) width;
            box.top = (float) top / (float) height;
            // Both edge columns belong to the box, hence the + 1: in a picture 100 wide with
            // columns 10 to 89 opaque, left is 0.1 and width is 80 / 100 = 0.8.
            box.width = (float) (right - left + 1) / (float) width;
            box.height = (float) (bottom - top + 1) / (float) height;
        }

        picture->release();
        return box;
    }

    //==============================================================================
    /** An artwork or text layer taking part in a re-layout. */
    struct KeptLayer
    {
        // Position in the stack, counted from 1 like the numbered keys, unlike the indices into
        // kept and records, which count from 0.
        int index = 0;
        SxPropertySet settings;
    };

    ItemLayoutRecord recordOf (const KeptLayer& layer, bool isText, juce::StringArray& shapeNames)
    {
        const auto& s = layer.settings;
        ItemLayoutRecord r;
        r.centreX = s.getFiniteDoubleValue ("centerX", 0.0);
        r.centreY = s.getFiniteDoubleValue ("centerY", 0.0);
        r.width = s.getFiniteDoubleValue ("scaleX", 0.0);
        r.height = s.getFiniteDoubleValue ("scaleY", 0.0);
        r.orientation = s.getFiniteDoubleValue ("orientation", 0.0);
        r.isText = isText;

        const auto fileName = s.getValue ("fileName", {});
        r.isLettering = fileName.contains ("Lettering/");

        // Such a record keeps its default picture index and opaque edges, so no shape is looked up
        // for it.
        if (isText || fileName.isEmpty())
            return r;

        // Layers with the same stored path get the same number, which is what findRows uses to
        // recognise a repeated shape.
        if (! shapeNames.contains (fileName))
            shapeNames.add (fileName);

        r.pictureIndex = shapeNames.indexOf (fileName);

        const auto box = DocumentUpgrade::measureShapeOpaqueBox (fileName);
        double left = box.left, top = box.top;

        // The box is measured on the unflipped picture, so it is mirrored here: left 0.1 with
        // width 0.6 becomes 1 - 0.7 = 0.3. The width itself does not change.
        if (s.getIntValue ("flipHorizontal", 0) != 0)
            left = 1.0 - (left + box.width);

        if (s.getIntValue ("flipVertical", 0) != 0)
            top = 1.0 - (top + box.height);

        r.opaqueLeft = left;
        r.opaqueTop = top;
        r.opaqueRight = left + box.width;
        r.opaqueBottom = top + box.height;
        return r;
    }

    /** What the stack keys of one old layer hold, read before any is rewritten. */
    struct OldLayer
    {
        juce::String className, dictionary;
        juce::StringArray subClassNames, subDictionaries;
    };

    OldLayer readOldLayer (SxPropertySet& set, int index)
    {
        OldLayer old;
        old.className = set.getValue (numbered ("ClassName", index), {});
        old.dictionary = set.getValue (numbered ("EffectDictionary", index), {});
        const int subs = boundedCount (set, set.getIntValue (numbered ("SubLayerCount", index), 0));

        for (int j = 0; j < subs; ++j)
        {
            const auto suffix = juce::String (index) + "Sub" + juce::String (j);
            old.subClassNames.add (set.getValue ("SubLayerClassName" + suffix, {}));
            old.subDictionaries.add (set.getValue ("SubLayerEffectDictionary" + suffix, {}));
        }

        return old;
    }

    /** One layer of the new stack: an old layer as it was, an old layer re-laid, or an added copy. */
    struct Entry
    {
        int oldIndex = 0;
        // Index into the records after adaptItemLayout; -1 marks a layer whose dictionary is
        // written back as it was read.
        int record = -1;
        bool added = false;
    };
}

//==============================================================================
bool DocumentUpgrade::convertSingleLayerDocument (SxPropertySet& set)
{
    // A copy taken before anything is written, so the card layer built below receives the old keys
    // only and not the ClassName and EffectDictionary keys added by the item loop.
    const auto values = set.getAllProperties();
    const auto& keys = values.getAllKeys();
    const auto& texts = values.getAllValues();

    if (keys.contains ("LayerCount") || ! keys.contains ("placementPointsSize"))
        return false;

    const int items = boundedCount (set, set.getIntValue ("placementPointsSize", 0));
    // Number 1 is reserved for the card, so items start at 2.
    int counter = 1;

    for (int i = 0; i < items; ++i)
    {
        SxPropertySet item;

        if (! readXmlSettings (set, numbered ("FunItemPreset_", i), item))
            continue;

        const auto fileName = item.getValue ("fileName", {});

        if (fileName.isEmpty())
            continue;

        // Raised only once an item is known to be usable, so skipped items leave no gap: of three
        // items with the middle one lacking a fileName, the others become layers 2 and 3 and
        // LayerCount is 3.
        ++counter;
        item.setString ("layerName", fileName.fromLastOccurrenceOf ("/", false, false));
        item.setFloat ("layerOpacity", 1.0f);
        item.setInt ("visible", 1);
        set.setString (numbered ("ClassName", counter), artworkClassName);
        storeXml (set, numbered ("EffectDictionary", counter), item);
    }

    SxPropertySet card;

    // The card layer inherits every old value except the items, which now have layers of their
    // own, and the ORIG_IMAGE keys.
    for (int i = 0; i < keys.size(); ++i)
        if (! keys[i].startsWith ("FunItemPreset_") && ! keys[i].startsWith ("ORIG_IMAGE"))
            card.setString (keys[i], texts[i]);

    card.setString ("layerName", "Background");
    // Overrides the count just copied from the old keys, as the card's dictionary no longer holds
    // any items.
    card.setInt ("placementPointsSize", 0);
    set.setString ("ClassName1", cardClassName);
    storeXml (set, "EffectDictionary1", card);

    // Also marks the set as converted: a second call finds LayerCount and returns false.
    set.setInt ("LayerCount", counter);
    set.setInt ("SelectedLayer", 1);
    return true;
}

bool DocumentUpgrade::relayoutItemLayers (SxPropertySet& set, double W, double H)
{
    const int layerCount = boundedCount (set, set.getIntValue ("LayerCount", 0));
    std::vector<KeptLayer> kept;
    std::vector<bool> keptIsText;
    double w0 = 0.0, h0 = 0.0;

    for (int L = 1; L <= layerCount; ++L)
    {
        const auto className = set.getValue (numbered ("ClassName", L), {});
        const bool isText = className == textClassName;

        if (! isText && className != artworkClassName)
            continue;

        KeptLayer layer;
        layer.index = L;

        // A layer with unreadable settings takes no part in the re-layout but still keeps its
        // place, as its stored text is copied over later.
        if (! readXmlSettings (set, numbered ("EffectDictionary", L), layer.settings))
            continue;

        const double w = layer.settings.getFiniteDoubleValue ("imageSize.x", 0.0);
        const double h = layer.settings.getFiniteDoubleValue ("imageSize.y", 0.0);

        if (! (w > 0.0 && h > 0.0))
            return false;

        // The first usable layer sets the reference size, and the others must match it within half
        // a pixel, since one old size has to serve for all records.
        if (kept.empty())
        {
            w0 = w;
            h0 = h;
        }
        else if (std::abs (w - w0) > 0.5 || std::abs (h - h0) > 0.5)
        {
            return false;
        }

        kept.push_back (std::move (layer));
        keptIsText.push_back (isText);
    }

    if (kept.empty() || ! (W > 0.0 && H > 0.0 && w0 > 0.0 && h0 > 0.0))
        return false;

    // From 1000 x 1000 to 1500 x 1000, sx is 1.5 and sy is 1, so there is work to do; to 2000 x
    // 2000 both are 2 and the set stays untouched. Testing this before the records are built
    // spares measuring the shapes.
    const double sx = W / w0, sy = H / h0, s = std::min (sx, sy);

    if (! (std::abs (sx - sy) > 0.01 * s))
        return false;

    std::vector<ItemLayoutRecord> records;
    juce::StringArray shapeNames;

    for (size_t i = 0; i < kept.size(); ++i)
        records.push_back (recordOf (kept[i], keptIsText[i], shapeNames));

    // Taken before adaptItemLayout appends its copies. Below this count records[i] belongs to
    // kept[i]; from it onwards the records are copies.
    const int keptCount = (int) kept.size();

    // The set has only been read up to here, so each earlier return leaves it unchanged.
    if (! adaptItemLayout (w0, h0, W, H, records))
        return false;

    // The new order: every old layer in turn, each followed by the copies added after it.
    std::map<int, int> recordOfLayer;

    for (int i = 0; i < keptCount; ++i)
        recordOfLayer[kept[(size_t) i].index] = i;

    std::vector<Entry> entries;
    // One slot more than there are layers, so that the numbers from 1 can be used directly; slot 0
    // stays empty.
    std::vector<OldLayer> oldLayers ((size_t) layerCount + 1);

    for (int L = 1; L <= layerCount; ++L)
    {
        oldLayers[(size_t) L] = readOldLayer (set, L);
        const auto found = recordOfLayer.find (L);
        const int record = found != recordOfLayer.end() ? found->second : -1;
        entries.push_back ({ L, record, false });

        if (record < 0)
            continue;

        // Here insertAfter and source are record indices, not layer numbers. With a card at 1, a
        // row at 2 to 4 and a text at 5, one copy with insertAfter 2 follows layer 4 and the text
        // moves to 6.
        for (int r = keptCount; r < (int) records.size(); ++r)
            if (records[(size_t) r].insertAfter == record)
                entries.push_back ({ kept[(size_t) records[(size_t) r].source].index, r, true });
    }

    // Read before the loop, which may overwrite the key while later entries still have to be
    // compared with the old number.
    const int oldSelection = set.getIntValue ("SelectedLayer", -1);

    for (int k = 1; k <= (int) entries.size(); ++k)
    {
        const auto& entry = entries[(size_t) k - 1];
        const auto& old = oldLayers[(size_t) entry.oldIndex];
        set.setString (numbered ("ClassName", k), old.className);

        if (entry.record < 0)
        {
            set.setString (numbered ("EffectDictionary", k), old.dictionary);
        }
        else
        {
            const auto& r = records[(size_t) entry.record];
            const int keptIndex = entry.added ? r.source : entry.record;
            // A copy of the settings, because the original layer and several added ones can start
            // from the same kept layer. Values not set below, such as orientation and flips, carry
            // over.
            auto settings = kept[(size_t) keptIndex].settings;
            settings.setString ("imageSize.x", fourDecimals (W));
            settings.setString ("imageSize.y", fourDecimals (H));
            settings.setString ("centerX", fourDecimals (r.centreX));
            settings.setString ("centerY", fourDecimals (r.centreY));
            settings.setString ("scaleX", fourDecimals (r.width));
            settings.setString ("scaleY", fourDecimals (r.height));
            storeXml (set, numbered ("EffectDictionary", k), settings);
        }

        const int subs = entry.added ? 0 : old.subClassNames.size();
        // Written even when it is 0, because number k may still hold the count of the old layer
        // that stood there before the shift.
        set.setInt (numbered ("SubLayerCount", k), subs);

        for (int j = 0; j < subs; ++j)
        {
            const auto suffix = juce::String (k) + "Sub" + juce::String (j);
            set.setString ("SubLayerClassName" + suffix, old.subClassNames[j]);
            set.setString ("SubLayerEffectDictionary" + suffix, old.subDictionaries[j]);
        }

        // The selection follows its old layer to the new number, and added copies do not take it.
        // A selection that matches no layer is left as it is.
        if (! entry.added && entry.oldIndex == oldSelection)
            set.setInt ("SelectedLayer", k);
    }

    set.setInt ("LayerCount", (int) entries.size());
    return true;
}

void DocumentUpgrade::upgradeLoadedDocument (SxPropertySet& set, const SxImageRgbaBytes* picture)
{
    convertSingleLayerDocument (set);

    if (picture != nullptr)
        relayoutItemLayers (set, (double) picture->width, (double) picture->height);
}

DocumentUpgrade::OpaqueBox DocumentUpgrade::measureShapeOpaqueBox (const juce::String& fileName)
{
    {
        // The lock covers only the lookup and is released at the end of this block, before
        // measuring begins.
        const std::lock_guard<std::mutex> lock (opaqueBoxLock);
        const auto found = opaqueBoxes.find (fileName);

        if (found != opaqueBoxes.end())
            return found->second;
    }

    // Decoding and measuring a large shape takes a while; other threads keep reading the cache meanwhile.
    const auto box = measure (fileName);

    const std::lock_guard<std::mutex> lock (opaqueBoxLock);
    opaqueBoxes[fileName] = box;
    return box;
}
