// The photo mat panel against a host of its own: the ready-made styles and their tilts, "Custom" and "None",
// the paper choice and the paper thumbnails, the dimming, the refresh, the held-back colour commit, a host
// without a record, and the bounds of every control.

#include "card/mats/HolidayMatPanel.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "tests/card/layers/CardLayerTestSupport.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"
#include "tests/support/MessagePump.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/GenericImageList.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/controls/SxLabelTwoSliders.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    using Spec = HolidayPhotoMat::Spec;

    /** Owns a record (or answers null) and notes what the panel tells it. */
    class RecordingHost : public HolidayMatPanelHost
    {
    public:
        // Hands out the address of the record itself, so what the panel writes can be read in spec
        // straight away.
        Spec* getMatSpec() override             { return answerNull ? nullptr : &spec; }
        void matSpecChanged() override          { ++changes; }
        // Each call is kept, a tilt of 0 too, so "set upright" and "not told" can be told apart.
        void applyPhotoTilt (float d) override  { tilts.push_back (d); }

        Spec spec;
        // When set, the panel gets no record, while spec stays here to show whether it was written
        // to all the same.
        bool answerNull = false;
        int changes = 0;
        std::vector<float> tilts;
    };

    /** Every field as text: two records with the same text are the same mat. */
    juce::String describe (const Spec& s)
    {
        // As one string, a failed comparison prints both mats field by field.
        juce::StringArray parts { juce::String (s.window), juce::String (s.edge), juce::String (s.trim),
                                  juce::String (s.extra) };

        for (int i = 0; i < 3; ++i)
            parts.addArray ({ juce::String (s.width[i]), juce::String::toHexString ((juce::int64) s.colour[i]), s.paper[i] });

        parts.addArray ({ juce::String::toHexString ((juce::int64) s.trimColour), juce::String (s.bevel),
                          juce::String (s.lift), juce::String (s.caption), juce::String (s.emboss) });
        return parts.joinIntoString ("|");
    }

    // The order counts: tests pick thumbnails by index, so 0 is "01_t", 1 the tartan, 2 the
    // herringbone and 3 the linen.
    const juce::StringArray paperNames { "01_t", "21_highland-tartan_t", "56_evergreen-herringbone_t",
                                         "59_powder-blue-linen_t" };

    /** An application component and an archive whose papers are paperNames; its thumbnails hold one more. */
    class MatPanelTest : public testing::Test
    {
    public:
        // The archive and its override have to stand before the panel is made, so that the panel
        // finds these papers and not the installed ones.
        MatPanelTest()
            : fixture (1, ContentArchiveFormat::scrambleByte)
        {
            const auto picture = ContentArchiveFixture::encodePng (juce::Image (juce::Image::ARGB, 8, 8, true));
            std::vector<std::pair<juce::String, juce::MemoryBlock>> papers, thumbnails;

            for (const auto& name : paperNames)
                papers.push_back ({ name + ".png", picture });

            // Starting from a copy keeps thumbnail i and paper i the same for 0 to 3. The extra
            // one lands at index 4, past the last paper, for the case where a thumbnail has no
            // paper behind it.
            thumbnails = papers;
            thumbnails.push_back ({ "99_extra_t.png", picture });
            fixture.addCategory ("Glintwood_Papers", papers);
            fixture.addCategory ("Thumbnail_Glintwood_Papers", thumbnails);
            archive = std::make_unique<ContentArchive> (memorySource (fixture.build (true)));
            scope = std::make_unique<ScopedContentArchiveOverride> (*archive);
            panel = std::make_unique<HolidayMatPanel> (host);
        }

        ~MatPanelTest() override
        {
            // The panel was built on the host and goes first, while host, archive and application
            // component are still there.
            panel.reset();
        }

        // Sent synchronously, so the panel has reacted by the time the call returns and the tests
        // need not run the message loop.
        void choose (SxComboBox* box, int id)           { box->setSelectedId (id, juce::sendNotificationSync); }
        void move (juce::Slider* slider, double value)  { slider->setValue (value, juce::sendNotificationSync); }

        // mat counts from 0: the first three bindings are the widths of Mat 1 to Mat 3.
        juce::Slider& widthSlider (int mat)             { return *panel->sliderBindings[(size_t) mat].control; }
        // 0 to 2 are the pickers of the three mats, 3 is the trim's.
        SxColorPicker& picker (int ordinal)             { return *panel->colourBindings[(size_t) ordinal].control; }

        juce::String chosenPaper()
        {
            auto& list = *panel->paperList;
            return list.itemNames[list.selectedIndex];
        }

        // Members are destroyed from the last to the first, so whatever is used by another has to
        // stand above it: the archive above its override, the host above the panel.
        TempDataFolder data;
        CardTestAppComponent app;
        ContentArchiveFixture fixture;
        std::unique_ptr<ContentArchive> archive;
        std::unique_ptr<ScopedContentArchiveOverride> scope;
        RecordingHost host;
        std::unique_ptr<HolidayMatPanel> panel;
    };

    //==============================================================================
    TEST_F (MatPanelTest, ReadyMadeStylesReplaceTheMatTiltThePhotoAndStayShown)
    {
        ASSERT_EQ (panel->getName(), "holidayMatPanel");
        EXPECT_EQ (panel->styleList->getSelectedId(), HolidayMatPanel::noneId);
        // Items are counted from 0 and ids from 1, so item 2 has id 3 and item 15 has id 16.
        EXPECT_EQ (panel->styleList->getItemText (2), "Classic Mat");
        EXPECT_EQ (panel->styleList->getItemText (15), "Embossed Panel");

        // shown is the id the list has afterwards; tilts and changes are what the host was told
        // for this one choice.
        struct Row { const char* style; int id; std::vector<float> tilts; int changes; juce::String spec; int shown; };
        // Ids 1 and 2 are "None" and "Custom", and preset n has id n + 3: Deckled Print is preset
        // 6, id 9. The rows build on each other: "Custom" leaves the record alone, so it still
        // expects the Classic Mat of the row before. "None" puts back a default record and sets
        // the photo upright.
        const Row rows[] = {
            { "Deckled Print", 9,  { 3.5f },  1, describe (HolidayPhotoMat::makePresetSpec (6)), 9 },
            { "Instant Photo", 12, { -4.0f }, 1, describe (HolidayPhotoMat::makePresetSpec (9)), 12 },
            { "Classic Mat",   3,  { 0.0f },  1, describe (HolidayPhotoMat::makePresetSpec (0)), 3 },
            { "Custom",        2,  {},        0, describe (HolidayPhotoMat::makePresetSpec (0)), 2 },
            { "Gold Reveal",   4,  { 0.0f },  1, describe (HolidayPhotoMat::makePresetSpec (1)), 4 },
            { "None",          1,  { 0.0f },  1, describe (Spec()), 1 },
            { "Embossed Panel", 16, { 0.0f }, 1, describe (HolidayPhotoMat::makePresetSpec (13)), 16 },
        };

        // The first row thus starts from a record that is not the default one, and the preset has
        // to replace it whole.
        host.spec.paper[0] = "01_t";

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.style);
            // The record is carried from row to row, but the notes start afresh so that each row
            // counts its own calls.
            host.changes = 0;
            host.tilts.clear();

            choose (panel->styleList, row.id);

            EXPECT_EQ (host.tilts, row.tilts);
            EXPECT_EQ (host.changes, row.changes);
            EXPECT_EQ (describe (host.spec), row.spec);
            EXPECT_EQ (panel->styleList->getSelectedId(), row.shown);
            EXPECT_EQ (panel->styleList->getText(), row.style);
        }
    }

    TEST_F (MatPanelTest, PaperMatShowsItsPaperAndItsMat)
    {
        // Id 5 is preset 2. Choosing it has to bring the paper controls along, not just the style
        // list.
        choose (panel->styleList, 5);

        EXPECT_EQ (panel->styleList->getText(), "Paper Mat");
        EXPECT_EQ (panel->paperChoice->getText(), "Paper for Mat 2");
        EXPECT_EQ (chosenPaper(), "56_evergreen-herringbone_t");
        EXPECT_EQ (host.changes, 1);
    }

    TEST_F (MatPanelTest, AnEditShowsCustomAndNoMatAtAllShowsNone)
    {
        // Goes through the bindings, so a slider added to the panel later is tested too. Each
        // round starts from Classic Mat again, so one edit cannot hide behind the one before.
        for (size_t i = 0; i < panel->sliderBindings.size(); ++i)
        {
            SCOPED_TRACE ((int) i);
            choose (panel->styleList, 3);
            host.changes = 0;
            auto& slider = *panel->sliderBindings[i].control;

            // The new value has to differ from the present one, as a juce::Slider set to the value
            // it already has tells nobody. A slider above 0 goes to one step over its minimum, a
            // slider at 0 goes to one step.
            move (&slider, slider.getValue() > 0.0 ? slider.getMinimum() + slider.getInterval() : slider.getInterval());

            EXPECT_EQ (panel->styleList->getText(), "Custom");
            // field() picks the record's member that belongs to this slider. The slider holds a
            // double and the record a float, hence the cast.
            EXPECT_FLOAT_EQ (panel->sliderBindings[i].field (host.spec), (float) slider.getValue());
            EXPECT_EQ (host.changes, 1);
        }

        // Classic Mat has only a width for mat 1: at 0 no mat is left.
        choose (panel->styleList, 3);
        move (&widthSlider (0), 0.0);
        // "None" is decided by what is left in the record, not by which control was moved.
        EXPECT_EQ (panel->styleList->getText(), "None");

        // A list edit decides the same way.
        choose (panel->comboBindings[1].control, 3);
        // Ids are one more than the value stored, so id 3 writes 2 and id 1 below writes 0 again.
        EXPECT_EQ (host.spec.edge, 2);
        EXPECT_EQ (panel->styleList->getText(), "Custom");
        choose (panel->comboBindings[1].control, 1);
        // With the edge back at 0 and no width left, the record is again no mat at all.
        EXPECT_EQ (panel->styleList->getText(), "None");
    }

    TEST_F (MatPanelTest, PaperChoiceAndPickedThumbnailGoToTheRightMat)
    {
        // before prepares a default record and act does the one thing under test; both are
        // functions so that the table can hold them.
        struct Row
        {
            const char* what;
            std::function<void (Spec&)> before;
            std::function<void (MatPanelTest&)> act;
            const char* papers;     // the three papers after, joined by "|"
            int choiceShown;        // 0: not looked at
            int changes;
        };

        // Choice ids: 1 is "Colors Only", and 2 to 4 are Mat 1 to Mat 3. In the expected text the
        // place between the bars names the mat, so "|x|" is a paper on Mat 2. A thumbnail goes to
        // the mat that already has a paper, even if another one is wide. Without papers the widths
        // decide, and with Mat 1 and Mat 3 both wide it is Mat 3.
        const Row rows[] = {
            { "Paper for Mat 1 without a paper takes the first paper", [] (Spec& s) { s.width[0] = 0.1f; },
              [] (MatPanelTest& t) { t.choose (t.panel->paperChoice, 2); }, "01_t||", 2, 1 },
            { "Paper for Mat 3 keeps the paper a mat has", [] (Spec& s) { s.paper[1] = "21_highland-tartan_t"; },
              [] (MatPanelTest& t) { t.choose (t.panel->paperChoice, 4); }, "||21_highland-tartan_t", 4, 1 },
            { "Colors Only clears all three", [] (Spec& s) { s.paper[0] = s.paper[1] = s.paper[2] = "01_t"; },
              [] (MatPanelTest& t) { t.choose (t.panel->paperChoice, 1); }, "||", 1, 1 },
            { "a thumbnail with only mat 1 wide goes to mat 1", [] (Spec& s) { s.width[0] = 0.1f; },
              [] (MatPanelTest& t) { t.panel->imageListItemChosen (t.panel->paperList, 1); },
              "21_highland-tartan_t||", 2, 1 },
            { "a thumbnail with mat 3 wide goes to mat 3", [] (Spec& s) { s.width[0] = s.width[2] = 0.1f; },
              [] (MatPanelTest& t) { t.panel->imageListItemChosen (t.panel->paperList, 2); },
              "||56_evergreen-herringbone_t", 4, 1 },
            { "a thumbnail with mat 2 wide goes to mat 2", [] (Spec& s) { s.width[1] = 0.1f; },
              [] (MatPanelTest& t) { t.panel->imageListItemChosen (t.panel->paperList, 3); },
              "|59_powder-blue-linen_t|", 3, 1 },
            { "a thumbnail goes to the mat that has a paper", [] (Spec& s) { s.width[2] = 0.1f; s.paper[1] = "01_t"; },
              [] (MatPanelTest& t) { t.panel->imageListItemChosen (t.panel->paperList, 1); },
              "|21_highland-tartan_t|", 3, 1 },
            { "a thumbnail past the papers changes nothing", [] (Spec& s) { s.width[0] = 0.1f; },
              [] (MatPanelTest& t) { t.panel->imageListItemChosen (t.panel->paperList, 4); }, "||", 0, 0 },
            { "an index below 0 changes nothing", [] (Spec& s) { s.width[0] = 0.1f; },
              [] (MatPanelTest& t) { t.panel->imageListItemChosen (t.panel->paperList, -1); }, "||", 0, 0 },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.what);
            host.spec = Spec();
            row.before (host.spec);
            // The record was changed behind the panel's back, so the panel has to read it again
            // before the action. The count is cleared after that, so it holds the action's calls
            // alone.
            panel->update();
            host.changes = 0;
            const auto before = describe (host.spec);

            row.act (*this);

            EXPECT_EQ (host.spec.paper[0] + "|" + host.spec.paper[1] + "|" + host.spec.paper[2], row.papers);
            EXPECT_EQ (host.changes, row.changes);

            // The rows with 0 are those where nothing may happen, so there the whole record is
            // compared instead of the choice.
            if (row.choiceShown != 0)
                EXPECT_EQ (panel->paperChoice->getSelectedId(), row.choiceShown);
            else
                EXPECT_EQ (describe (host.spec), before);
        }
    }

    //==============================================================================
    TEST_F (MatPanelTest, ControlsThatDoNothingForTheMatAreDimmed)
    {
        // Active (1) or dimmed (0): the pickers of mats 1 to 3 and of the trim, then Bevel, its label,
        // Caption Space, its label, Lift, Emboss.
        struct Row { const char* what; std::function<Spec()> make; const char* active; };

        // A mat's picker is active when the mat has a width and no paper, so the papered Mat 1
        // gives 0. The extra Paper Stack without papers lights all three pickers, though just Mat
        // 1 is wide. The trim's picker needs a trim or one of the two tapes. With no width above
        // 0, Lift and Emboss alone stay active, the last two digits.
        const Row rows[] = {
            { "the extra Paper Stack without papers", [] { Spec s; s.extra = 3; s.width[0] = 0.03f; return s; }, "1110 111111" },
            { "the style Paper Stack", [] { return HolidayPhotoMat::makePresetSpec (12); }, "1000 111111" },
            { "Classic Mat", [] { return HolidayPhotoMat::makePresetSpec (0); }, "1000 111111" },
            { "Tape without a trim", [] { Spec s; s.extra = 2; s.width[1] = 0.05f; return s; }, "0101 111111" },
            { "Clear Tape without a trim", [] { Spec s; s.extra = 4; s.width[2] = 0.05f; return s; }, "0011 111111" },
            { "a trim and a papered mat", [] { Spec s; s.trim = 1; s.width[0] = 0.05f; s.paper[0] = "01_t"; return s; }, "0001 111111" },
            { "no width above 0", [] { return HolidayPhotoMat::makePresetSpec (13); }, "0000 000011" },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.what);
            host.spec = row.make();
            panel->update();

            // Filled in the order of the digits in the expected text; a control added elsewhere
            // would shift the ones after it.
            std::vector<juce::Component*> controls;

            for (int i = 0; i < 4; ++i)
                controls.push_back (&picker (i));

            // Each pair holds two sliders. The first goes in here with its label, Bevel and then
            // Caption Space; the second sliders, Lift and Emboss, follow after the loop.
            for (auto* pair : { panel->bevelLift, panel->captionEmboss })
            {
                controls.push_back (pair->slider);
                controls.push_back (pair->label);
            }

            controls.push_back (panel->bevelLift->secondSlider);
            controls.push_back (panel->captionEmboss->secondSlider);

            juce::String active;

            for (size_t i = 0; i < controls.size(); ++i)
            {
                auto* c = controls[i];
                // The blank goes in before the fifth control, parting the four pickers from the
                // rest.
                active << (i == 4 ? " " : "") << (c->isEnabled() ? "1" : "0");
                // Alpha and enabled state have to agree. JUCE keeps a component's alpha in steps
                // of 1/255, so 0.45 does not come back exactly.
                EXPECT_NEAR (c->getAlpha(), c->isEnabled() ? 1.0f : 0.45f, 0.01f) << c->getName();
            }

            EXPECT_EQ (active, row.active);
        }
    }

    TEST_F (MatPanelTest, RefreshShowsEveryFieldWithoutTellingAnyone)
    {
        // The values are set straight in the record, so that reading them into the controls is the
        // panel's work alone. None of the four list values is 0, so a list left at its first item
        // would be noticed.
        host.spec.window = 2;
        host.spec.edge = 5;
        host.spec.trim = 4;
        host.spec.extra = 1;
        host.spec.width[0] = 0.05f;
        host.spec.width[1] = 0.1f;
        host.spec.colour[2] = 0x26543E;
        host.spec.paper[2] = "59_powder-blue-linen_t";
        host.spec.paper[1] = "21_highland-tartan_t";
        host.spec.bevel = 0.2f;
        host.spec.lift = 0.7f;
        host.spec.caption = 0.1f;
        host.spec.emboss = 0.3f;
        const auto record = describe (host.spec);

        panel->update();
        // Gives a notification that was posted instead of sent the time to arrive, before the
        // host's notes are checked.
        pumpMessagesFor (100);

        EXPECT_EQ (host.changes, 0);
        EXPECT_TRUE (host.tilts.empty());
        EXPECT_EQ (describe (host.spec), record);

        // In the order Window, Edge, Trim, Extra, each one more than the value set above: 2, 5, 4
        // and 1 give 3, 6, 5 and 2.
        const int ids[] = { 3, 6, 5, 2 };

        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (panel->comboBindings[i].control->getSelectedId(), ids[i]) << (int) i;

        for (auto& b : panel->sliderBindings)
            EXPECT_FLOAT_EQ ((float) b.control->getValue(), b.field (host.spec)) << b.control->getName();

        EXPECT_EQ (picker (2).colour.getARGB(), 0xFF26543Eu) << "opaque (38, 84, 62)";
        // Mat 1's colour was not set above, so this is the record's default, made opaque like the
        // others.
        EXPECT_EQ (picker (0).colour.getARGB(), 0xFFF7EBD5u);
        EXPECT_EQ (panel->paperChoice->getSelectedId(), 3) << "the first mat with a paper is mat 2";
        EXPECT_EQ (chosenPaper(), "21_highland-tartan_t");
        EXPECT_EQ (panel->styleList->getText(), "Custom");
    }

    TEST_F (MatPanelTest, ColourReportsAreToldOnceAfterTheLastOne)
    {
        host.spec = HolidayPhotoMat::makePresetSpec (0);
        panel->update();

        // Three reports in a row, as from dragging in a picker. The message loop does not run
        // between them, so the timer cannot fire before the last one. The record keeps red, green
        // and blue, so the 0x80 of the third has to vanish.
        for (const auto argb : { 0xFF102030u, 0xFF405060u, 0x80708090u })
            panel->colorPickerChanged (&picker (0), makeSxPixel ((std::uint8_t) (argb >> 24), (std::uint8_t) (argb >> 16),
                                                                 (std::uint8_t) (argb >> 8), (std::uint8_t) argb));

        EXPECT_EQ (host.spec.colour[0], 0x708090u) << "written at once, its alpha dropped";
        // The record already has the colour but the host has not been told; that waits for the
        // timer.
        EXPECT_EQ (host.changes, 0);
        EXPECT_TRUE (panel->isTimerRunning());
        EXPECT_EQ (panel->styleList->getText(), "Custom");

        // 20000 is how long to wait at most; the pumping ends as soon as the host is told.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return host.changes > 0; }, 20000));
        // Two more commit periods, in which a timer that kept running would tell the host again.
        pumpMessagesFor (HolidayMatPanel::colourCommitMilliseconds * 2);
        EXPECT_EQ (host.changes, 1);
        EXPECT_FALSE (panel->isTimerRunning());

        // The trim's picker commits the same way.
        panel->colorPickerChanged (panel->trimColourPicker, makeSxPixel (255, 1, 2, 3));
        EXPECT_EQ (host.spec.trimColour, 0x010203u);
        // Counts on from the one change before, so 2 means one more.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return host.changes == 2; }, 20000));
    }

    TEST_F (MatPanelTest, WithoutARecordNothingIsTouchedAndNobodyIsTold)
    {
        // The panel first shows a mat with a paper, so there is something on display that a
        // refresh without a record could wrongly clear or replace.
        host.spec = HolidayPhotoMat::makePresetSpec (2);
        panel->update();
        // Puts what the controls show into one text, with "+" or "-" after each colour for active
        // or dimmed, so two moments can be compared at once.
        const auto shown = [this]
        {
            juce::StringArray s { panel->styleList->getText(), panel->paperChoice->getText() };

            for (auto& b : panel->comboBindings)
                s.add (b.control->getText());

            for (auto& b : panel->sliderBindings)
                s.add (juce::String (b.control->getValue()));

            for (auto& b : panel->colourBindings)
                s.add (b.control->colour.toString() + (b.control->isEnabled() ? "+" : "-"));

            return s.joinIntoString ("|");
        };

        const auto controlsBefore = shown();
        host.answerNull = true;
        host.changes = 0;
        // A different mat from the one on display. If update() read the host's record in spite of
        // the null answer, the controls would change.
        host.spec = HolidayPhotoMat::makePresetSpec (9);
        const auto record = describe (host.spec);

        panel->update();
        EXPECT_EQ (shown(), controlsBefore);

        // From here on each way in is tried once: style, "None", paper, a list, a width, a second
        // slider, a colour, a thumbnail and the timer. The controls may move by themselves, so
        // afterwards just the record and the host's notes are checked.
        choose (panel->styleList, 9);
        choose (panel->styleList, 1);
        choose (panel->paperChoice, 1);
        choose (panel->comboBindings[0].control, 4);
        move (&widthSlider (2), 0.1);
        move (panel->captionEmboss->secondSlider, 0.9);
        panel->colorPickerChanged (&picker (1), makeSxPixel (255, 9, 9, 9));
        panel->imageListItemChosen (panel->paperList, 0);
        // Called by hand, so the commit itself meets the missing record even though no timer is
        // running.
        panel->timerCallback();

        EXPECT_FALSE (panel->isTimerRunning());
        EXPECT_EQ (describe (host.spec), record);
        EXPECT_EQ (host.changes, 0);
        EXPECT_TRUE (host.tilts.empty());
    }

    //==============================================================================
    TEST_F (MatPanelTest, EveryControlSitsWhereTheRowsExpectIt)
    {
        EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 253, 412));

        // The rows of the three mats are 36 apart while their sliders are 40 high, so neighbours
        // overlap by 4: the first covers 100 to 140 and the second starts at 136. Each picker
        // starts 4 below its slider.
        const std::map<juce::String, juce::Rectangle<int>> bounds {
            { "holidayMatStyle", { 68, 4, 165, 26 } },      { "holidayMatWindow", { 68, 36, 165, 26 } },
            { "holidayMatEdge", { 68, 68, 165, 26 } },      { "holidayMat1", { 74, 100, 126, 40 } },
            { "holidayMatColour1", { 206, 104, 24, 24 } },  { "holidayMat2", { 74, 136, 126, 40 } },
            { "holidayMatColour2", { 206, 140, 24, 24 } },  { "holidayMat3", { 74, 172, 126, 40 } },
            { "holidayMatColour3", { 206, 176, 24, 24 } },  { "holidayMatPaperOn", { 68, 212, 122, 26 } },
            { "holidayMatPaperList", { 200, 210, 30, 30 } }, { "holidayMatTrim", { 68, 246, 130, 26 } },
            { "holidayMatTrimColour", { 206, 247, 24, 24 } }, { "holidayMatExtra", { 68, 278, 165, 26 } },
            { "holidayMatBevelLift", { 4, 312, 229, 44 } }, { "holidayMatCaptionEmboss", { 4, 360, 229, 44 } },
        };

        for (const auto& [id, rect] : bounds)
        {
            // Looks among the panel's direct children by component ID, so a control moved into a
            // container would not be found.
            auto* c = panel->findChildWithID (id);
            ASSERT_NE (c, nullptr) << id;
            EXPECT_EQ (c->getBounds(), rect) << id;
            EXPECT_TRUE (getLayoutExpression (*c).isNotEmpty()) << id << " is placed by an expression";
        }

        struct Caption { const char* text; juce::Rectangle<int> rect; juce::Justification justification; };
        // Captions beside a list or the paper choice end at x = 60 and are centred in the row's
        // height. Those of the mat widths end at 68, start 9 below the slider's top and keep to
        // the upper edge.
        const auto list = juce::Justification (juce::Justification::centredRight);
        const auto width = juce::Justification (juce::Justification::topRight);
        const Caption captions[] = {
            { "Photo Mat", { 0, 4, 60, 26 }, list },   { "Window", { 0, 36, 60, 26 }, list },
            { "Edge", { 0, 68, 60, 26 }, list },       { "Mat 1", { 0, 109, 68, 24 }, width },
            { "Mat 2", { 0, 145, 68, 24 }, width },    { "Mat 3", { 0, 181, 68, 24 }, width },
            { "Mat Paper", { 0, 212, 60, 26 }, list }, { "Trim", { 0, 246, 60, 26 }, list },
            { "Extra", { 0, 278, 60, 26 }, list },
        };

        // Gathered in the order in which they were added to the panel, which therefore has to be
        // the order of the table above.
        juce::Array<SxLabel*> labels;

        for (auto* child : panel->getChildren())
            if (auto* label = dynamic_cast<SxLabel*> (child); label != nullptr && label->getName() == "holidayMatLabel")
                labels.add (label);

        // Has to hold before the loop pairs label i with caption i.
        ASSERT_EQ (labels.size(), (int) std::size (captions));

        for (size_t i = 0; i < std::size (captions); ++i)
        {
            auto& label = *labels[(int) i];
            SCOPED_TRACE (captions[i].text);
            EXPECT_EQ (label.getText(), captions[i].text);
            EXPECT_EQ (label.getBounds(), captions[i].rect);
            EXPECT_EQ (label.getJustificationType(), captions[i].justification);
            EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::white);
            EXPECT_EQ (label.getFont().getHeight(), 12.0f);
            // Both start as true, so the false expected below must come from the label.
            bool clicks = true, childClicks = true;
            label.getInterceptsMouseClicks (clicks, childClicks);
            // A caption lets clicks through to whatever lies beneath it.
            EXPECT_FALSE (clicks);
            EXPECT_TRUE (getLayoutExpression (label).isNotEmpty());
            EXPECT_LE (label.getTextWidth(), label.getWidth()) << "the caption fits";
        }

        EXPECT_EQ (panel->paperList->title, "Mat Papers");
        // The same category name the fixture filled with five thumbnails; with another name the
        // list would not find them.
        EXPECT_EQ (panel->paperList->sourceName, "Thumbnail_Glintwood_Papers");
        EXPECT_EQ (panel->paperList->columns, 3);
    }
}
