/*
 * Tests the preference panel: which stored settings it shows on opening, how it is laid out, and
 * what its controls write, save and report. The panel works on the settings and the
 * useImageLocation flag of the fixture's services. A typical test stores values, opens a panel,
 * acts on it and then looks at the properties in memory, the file on disk and the recorder's
 * events. Whole snapshots are compared rather than single keys, so that a stray write shows up
 * too. Most actions call the handlers directly, while one test clicks through a real window.
 */
#include "toolkit/dialogs/SxPreferenceComponent.h"

#include "toolkit/base/SxColorComponent.h"
#include "toolkit/controls/SxCheckbox.h"
#include "toolkit/controls/SxCheckboxImageButton.h"
#include "toolkit/controls/SxLabelColorPicker.h"
#include "toolkit/controls/SxThreeImageButton.h"
#include "tests/toolkit/dialogs/DialogTestSupport.h"

#include <functional>
#include <map>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace SxPreferenceComponentTestFile
{

using namespace dialogtest;

namespace
{
    using Values = std::map<juce::String, juce::String>;

    // Copies the values out, because getAllProperties refers to the live set and a snapshot must
    // not change with later writes.
    Values valuesOf (juce::PropertySet& settings)
    {
        Values values;
        const auto& all = settings.getAllProperties();

        // Keys and values are two parallel arrays, so one index fits both.
        for (int i = 0; i < all.size(); ++i)
            values[all.getAllKeys()[i]] = all.getAllValues()[i];

        return values;
    }

    /** The keys whose values differ between two snapshots (added ones included), with their new values. */
    Values changedValues (const Values& before, const Values& after)
    {
        Values changed;

        // Only the later snapshot is walked, so a key that was removed in between is not reported.
        for (const auto& [key, value] : after)
            if (auto it = before.find (key); it == before.end() || it->second != value)
                changed[key] = value;

        return changed;
    }

    /** The values stored in the settings file on disk. */
    Values valuesOnDisk (const juce::File& file)
    {
        Values values;

        // A missing or unreadable file yields no XML and so an empty map. PropertiesFile stores
        // each plain value as a VALUE element with the attributes name and val.
        if (auto xml = juce::parseXML (file))
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                values[value->getStringAttribute ("name")] = value->getStringAttribute ("val");

        return values;
    }
}

//==============================================================================
class SxPreferenceComponentTest : public DialogFixture
{
protected:
    juce::PropertiesFile& settings()        { return *services().settings; }

    /** Stores values in the settings file and has the application read "useImageLocation" again, as at start. */
    void storeSettings (const Values& values)
    {
        // Adds to what is already stored and removes nothing, so keys from an earlier call stay in
        // force.
        for (const auto& [key, value] : values)
            settings().setValue (key, value);

        // saveIfNeeded also returns true when nothing is waiting to be saved, so an empty map
        // passes. A failure here ends only this helper, not the test that called it.
        ASSERT_TRUE (settings().saveIfNeeded());
        // The flag is a separate copy of the setting. Without this line it would keep the value
        // left by an earlier case; with no key stored it becomes true.
        services().useImageLocation = settings().getBoolValue ("useImageLocation", true);
    }

    SxPreferenceComponent* openPanel()
    {
        auto* panel = new SxPreferenceComponent();
        panel->setName ("preferenceDialog");
        windowContent().addAndMakeVisible (panel);
        // The layout numbers in the tests rest on this size: in a height of 235, a button placed
        // 72 above the bottom edge is at y 163.
        panel->setBounds (287, 40, 450, 235);
        return panel;
    }

    /** A click on the box's picture button, as the button reports it. */
    static void click (SxCheckbox* box)         { box->buttonClicked (box->button); }
};

TEST_F (SxPreferenceComponentTest, WithoutASettingsFileShowsTheDefaultsAndWritesNothing)
{
    // The panel starts without a settings file.
    ASSERT_TRUE (services().getSettingsFile().deleteFile());
    // Deleting the file does not clear the values already loaded, so the snapshot records what
    // opening the panel must leave alone.
    const auto before = valuesOf (settings());
    auto* panel = openPanel();

    EXPECT_TRUE (panel->imageLocationCheckbox->isChecked());
    EXPECT_FALSE (panel->saveLocationCheckbox->isChecked());
    EXPECT_TRUE (panel->tooltipsCheckbox->isChecked());
    // makeSxPixel takes alpha first, so this is white with alpha 0, fully transparent.
    EXPECT_EQ (makeSxPixel (0, 255, 255, 255), panel->backgroundColour);
    EXPECT_TRUE (panel->colourRow->chip->showAlpha) << "the transparent colour shows as a checkerboard";
    EXPECT_EQ (0, panel->colourRow->chip->colour.getAlpha());

    EXPECT_EQ (before, valuesOf (settings()));
    // A save would have brought the deleted file back, so its absence shows that opening the panel
    // saves nothing.
    EXPECT_FALSE (services().getSettingsFile().existsAsFile());
    EXPECT_TRUE (recorder().events.isEmpty());
}

TEST_F (SxPreferenceComponentTest, ShowsTheStoredSettings)
{
    // Booleans are stored as 0 and 1, and the colour as four separate keys, one for each byte.
    storeSettings ({ { "useImageLocation", "0" }, { "showToolTips", "0" }, { "backgroundColor.red", "10" },
                     { "backgroundColor.green", "20" }, { "backgroundColor.blue", "30" }, { "backgroundColor.alpha", "128" } });

    auto* panel = openPanel();

    EXPECT_FALSE (panel->imageLocationCheckbox->isChecked());
    // This box has no key of its own here: it shows the opposite of useImageLocation.
    EXPECT_TRUE (panel->saveLocationCheckbox->isChecked());
    EXPECT_FALSE (panel->tooltipsCheckbox->isChecked());
    EXPECT_EQ (makeSxPixel (128, 10, 20, 30), panel->backgroundColour);
    // The cast picks the overload of withAlpha that takes a byte; a plain int would be ambiguous
    // between that one and the float overload.
    EXPECT_EQ (juce::Colour (10, 20, 30).withAlpha ((juce::uint8) 128), panel->colourRow->chip->colour);
}

TEST_F (SxPreferenceComponentTest, ColourBytesOutsideTheirRangeAreClamped)
{
    // Red 300 comes down to 255 and green -4 goes up to 0, while the text in blue counts as 0.
    // With alpha 255 that makes an opaque pure red.
    storeSettings ({ { "backgroundColor.red", "300" }, { "backgroundColor.green", "-4" },
                     { "backgroundColor.blue", "garbage" }, { "backgroundColor.alpha", "255" } });

    EXPECT_EQ (makeSxPixel (255, 255, 0, 0), openPanel()->backgroundColour);
}

TEST_F (SxPreferenceComponentTest, LaysOutItsBackingCheckboxesColourRowAndButtons)
{
    auto* panel = openPanel();

    // The two backings are the first children, so the controls added after them are painted on
    // top.
    auto* frame = dynamic_cast<SxColorComponent*> (panel->getChildComponent (0));
    auto* inner = dynamic_cast<SxColorComponent*> (panel->getChildComponent (1));
    ASSERT_NE (nullptr, frame);
    ASSERT_NE (nullptr, inner);
    EXPECT_EQ (makeSxPixel (255, 45, 45, 45), frame->colour);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 450, 235), frame->getBounds());
    EXPECT_EQ (makeSxPixel (255, 65, 65, 65), inner->colour);
    // Inset by 4 at the left, right and bottom but not at the top: 450 - 8 = 442 and 235 - 4 =
    // 231.
    EXPECT_EQ (juce::Rectangle<int> (4, 0, 442, 231), inner->getBounds());

    auto* heading = dynamic_cast<juce::Label*> (findNamed (*panel, "SxPreferenceComponentLabel"));
    ASSERT_NE (nullptr, heading);
    EXPECT_EQ (juce::String ("Save Info:"), heading->getText());
    EXPECT_EQ (juce::Rectangle<int> (5, 30, 190, 23), heading->getBounds());
    EXPECT_EQ (juce::Justification::left, heading->getJustificationType().getOnlyHorizontalFlags());
    EXPECT_EQ (juce::Colour (250, 250, 250), heading->findColour (juce::Label::textColourId));

    struct Box { SxCheckbox* box; const char* name; const char* caption; int y; };

    // The boxes share their x, size and callback, so the table holds only what differs between
    // them.
    for (const auto& c : { Box { panel->imageLocationCheckbox, "useImageLocationCheckbox", "Use Image Location", 55 },
                           Box { panel->saveLocationCheckbox, "useSaveLocationCheckbox", "Last Saved Location", 73 },
                           Box { panel->tooltipsCheckbox, "showTooltips", "Show Tooltips", 100 } })
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (juce::String (c.name), c.box->getName());
        EXPECT_EQ (juce::String (c.caption), c.box->label->getText());
        EXPECT_EQ (juce::Rectangle<int> (25, c.y, 180, 15), c.box->getBounds());
        EXPECT_EQ (static_cast<SxControlChangedCallback*> (panel), c.box->callback);
    }

    EXPECT_EQ (juce::String ("backgroundColorChip"), panel->colourRow->getName());
    EXPECT_EQ (juce::Rectangle<int> (170, 52, 120, 35), panel->colourRow->getBounds());
    // No positioner means that the row has plain fixed bounds, not ones worked out from an
    // expression.
    EXPECT_EQ (nullptr, panel->colourRow->getPositioner());
    EXPECT_EQ (juce::String ("Background Color"), panel->colourRow->label->getText());
    EXPECT_EQ (static_cast<SxControlChangedCallback*> (panel), panel->colourRow->callback);
    EXPECT_FALSE (panel->colourRow->chip->dialogMode);

    auto* rebuild = panel->rebuildButton;
    EXPECT_EQ (juce::String ("rebuildButton"), rebuild->getName());
    // (450 - 193) / 2 = 128.5, cut to 128, centres the button; its y is counted up from the bottom
    // edge.
    EXPECT_EQ (juce::Rectangle<int> (128, 235 - 72, 193, 31), rebuild->getBounds());
    EXPECT_EQ (juce::String ("Click to rebuild the default presets, will not overwrite custom ones."), rebuild->getTooltip());
    auto* rebuildLabel = dynamic_cast<juce::Label*> (findNamed (*rebuild, "rebuildLabel"));
    ASSERT_NE (nullptr, rebuildLabel);
    EXPECT_EQ (juce::String ("Rebuild Default Presets"), rebuildLabel->getText());

    EXPECT_EQ (juce::String ("savePreferenceDoneButton"), panel->doneButton->getName());
    EXPECT_EQ (juce::String ("Done"), panel->doneButton->caption);
    EXPECT_EQ (0, panel->doneButton->style);
    // Centred as well: (450 - 92) / 2 = 179.
    EXPECT_EQ (juce::Rectangle<int> (179, 235 - 33, 92, 23), panel->doneButton->getBounds());

    // At the new size (500 - 193) / 2 = 153.5 is cut to 153, and y moves from 163 to 228.
    panel->setSize (500, 300);
    EXPECT_EQ (juce::Rectangle<int> (153, 300 - 72, 193, 31), rebuild->getBounds()) << "laid out against the panel";
}

TEST_F (SxPreferenceComponentTest, TheColourCaptionIsDrawnWholeLeftOfItsNarrowRow)
{
    auto* panel = openPanel();
    const auto image = paintToImage (*panel);

    // "Background Color" is wider than the row leaves it; its first letters lie just left of the row.
    int lightPixels = 0;
    // The area scanned ends at x 169, just before the row's left edge at 170. The backing's grey
    // of 65 has a brightness of about 65 / 255 = 0.25, far below the limit of 0.7, so only
    // something light drawn over it is counted.
    for (int y = 52; y < 75; ++y)
        for (int x = 150; x < 170; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.7f)
                ++lightPixels;

    EXPECT_GT (lightPixels, 5);
}

TEST_F (SxPreferenceComponentTest, EachChangeWritesExactlyItsKeysAndSavesAtOnce)
{
    // One action and everything it may cause. Both written and events are compared whole, so an
    // empty one means that nothing of the kind may happen.
    struct Case
    {
        const char* what;
        Values stored;                                      // stored before the panel opens; the rest stays
        std::function<void (SxPreferenceComponent&)> act;
        Values written;
        juce::StringArray events;
        bool imageLocationTicked, useImageLocationFlag;
    };

    // The order counts, because stored values carry over from case to case. The fourth case leaves
    // useImageLocation at 1, and the later ones, which do not store that key, rely on it when they
    // expect the image location to be ticked.
    const Case cases[] = {
        { "image location while the saved location is ticked", { { "useImageLocation", "0" } },
          [] (SxPreferenceComponent& p) { click (p.imageLocationCheckbox); },
          { { "useImageLocation", "1" } }, {}, true, true },
        { "saved location", { { "useImageLocation", "1" } },
          [] (SxPreferenceComponent& p) { click (p.saveLocationCheckbox); },
          { { "useImageLocation", "0" } }, {}, false, false },
        { "saved location when already ticked", { { "useImageLocation", "0" } },
          [] (SxPreferenceComponent& p) { click (p.saveLocationCheckbox); },
          {}, {}, false, false },
        { "image location when already ticked", { { "useImageLocation", "1" } },
          [] (SxPreferenceComponent& p) { click (p.imageLocationCheckbox); },
          {}, {}, true, true },
        { "tooltips off", { { "showToolTips", "1" } },
          [] (SxPreferenceComponent& p) { click (p.tooltipsCheckbox); },
          { { "showToolTips", "0" } }, { "closeTooltipWindow" }, true, true },
        { "tooltips on", { { "showToolTips", "0" } },
          [] (SxPreferenceComponent& p) { click (p.tooltipsCheckbox); },
          { { "showToolTips", "1" } }, { "updateTooltipWindow" }, true, true },
        { "a colour", {},
          [] (SxPreferenceComponent& p) { p.colourRow->colorPickerChanged (p.colourRow->chip, makeSxPixel (128, 10, 20, 30)); },
          { { "backgroundColor.red", "10" }, { "backgroundColor.green", "20" }, { "backgroundColor.blue", "30" },
            { "backgroundColor.alpha", "128" } }, {}, true, true },
        { "rebuild", {},
          [] (SxPreferenceComponent& p) { p.buttonClicked (p.rebuildButton); },
          {}, { "restoreStockPresets" }, true, true },
        { "done", {},
          [] (SxPreferenceComponent& p) { p.buttonClicked (p.doneButton); },
          {}, { "changed savePreferenceDoneButton" }, true, true },
        { "another sender", {},
          [] (SxPreferenceComponent& p) { juce::Component stranger ("stranger"); p.controlChanged (&stranger); },
          {}, {}, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        storeSettings (c.stored);
        auto* panel = openPanel();
        // Events are cleared and the snapshot is taken only after storing and opening, so that
        // what is compared later comes from the action alone.
        recorder().events.clear();
        const auto before = valuesOf (settings());

        c.act (*panel);

        EXPECT_EQ (c.written, changedValues (before, valuesOf (settings())));
        EXPECT_EQ (c.events, recorder().events);
        EXPECT_EQ (c.imageLocationTicked, panel->imageLocationCheckbox->isChecked());
        // One of the two location boxes is ticked and the other is not, whatever the action was.
        EXPECT_NE (c.imageLocationTicked, panel->saveLocationCheckbox->isChecked());
        EXPECT_EQ (c.useImageLocationFlag, services().useImageLocation);

        // The test itself neither saves nor runs the message loop after the action, so the values
        // found in the file were saved by the panel within the call.
        const auto onDisk = valuesOnDisk (services().getSettingsFile());
        for (const auto& [key, value] : c.written)
            EXPECT_EQ (value, onDisk.count (key) != 0 ? onDisk.at (key) : juce::String ("(missing)")) << key;

        // A deleted juce::Component leaves its parent, so the next case opens its panel without
        // this one beside it.
        delete panel;
    }
}

TEST_F (SxPreferenceComponentTest, TheTickedLocationBoxStaysTickedAndWritesItsValueAgain)
{
    // The mouse click needs a window on the desktop, unlike the direct handler calls of the other
    // tests.
    showOnDesktop();
    auto* panel = openPanel();

    // Through the window: a click on the ticked box.
    clickAt (*panel->imageLocationCheckbox->button, { 5.0f, 5.0f });

    // A click on the ticked box does not untick it: the pair acts like radio buttons, where only
    // the other box can take the tick away.
    EXPECT_TRUE (panel->imageLocationCheckbox->isChecked());
    EXPECT_FALSE (panel->saveLocationCheckbox->isChecked());
    EXPECT_EQ (juce::String ("1"), settings().getValue ("useImageLocation"));
    // Comparing snapshots cannot show that an unchanged value was written, so the key is looked up
    // in memory and in the file, with no change left waiting to be saved.
    EXPECT_FALSE (settings().needsToBeSaved());
    EXPECT_EQ (juce::String ("1"), valuesOnDisk (services().getSettingsFile())["useImageLocation"]);
}

TEST_F (SxPreferenceComponentTest, EveryChangeRepaintsTheApplicationComponent)
{
    showOnDesktop();
    auto* panel = openPanel();
    // Lets the paints caused by opening the window and panel run first; one arriving after the
    // counter is reset would pass for the repaint under test.
    pumpFor (100);

    juce::Component stranger ("stranger");
    paintCounter().wholePaints = 0;
    // A sender that the panel does not know writes no setting, yet it still has to cause the
    // repaint.
    panel->controlChanged (&stranger);

    // JUCE's repaint only marks an area as dirty and the painting follows from the message loop,
    // so the counter has to be waited for.
    EXPECT_TRUE (pumpUntil ([this] { return paintCounter().wholePaints > 0; }, 2000));
}

} // namespace SxPreferenceComponentTestFile
