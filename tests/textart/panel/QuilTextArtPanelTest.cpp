// The text-art panel against a host that lends a record and counts what it is told: the controls' places,
// captions, ranges and tooltips; deferred and immediate commits; the style and font menus; the enabling
// rules; segments, ranges and colours; and a host without a record.

#include "textart/panel/QuilTextArtPanel.h"

#include "textart/fonts/QuilTextArtFonts.h"
#include "textart/styles/QuilTextArtBuiltInStyles.h"
#include "tests/support/MessagePump.h"
#include "toolkit/controls/SegmentController.h"
#include "toolkit/controls/SxCheckbox.h"
#include "toolkit/controls/SxCheckboxImageButton.h"
#include "toolkit/controls/SxColorPicker.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/controls/SxLabelSlider.h"
#include "toolkit/controls/SxLabelTwoSliders.h"
#include "toolkit/controls/SxSegmentButton.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    // The spec is a plain member lent out by pointer, so an edit made by the panel lands in
    // host.spec straight away, while the commit counter moves only on textSpecChanged(). That lets
    // a test tell "the record was written" from "the host was told", which the deferred commits
    // depend on.
    struct CountingHost : public QuilTextArtPanel::Host
    {
        // The flag is read at each call, so a test can take the record away after the panel was
        // built. The spec itself stays alive behind the null, which lets a test check that nothing
        // wrote to it.
        QuilTextArt::Spec* getTextSpec() override           { return hasSpec ? &spec : nullptr; }

        // The text is copied and the time taken at the moment of the call, so later edits can't
        // blur what the host was told. The clock is the one the tests read when they type or pick,
        // so the two times can be subtracted.
        void textSpecChanged() override
        {
            ++commits;
            lastCommitTime = juce::Time::getMillisecondCounterHiRes();
            textAtCommit = spec.text;
        }

        QuilTextArt::Spec spec;
        bool hasSpec = true;
        int commits = 0;
        double lastCommitTime = 0.0;
        juce::String textAtCommit;
    };

    // Looks at direct children only and stops at the first one with the name. The cast makes null
    // mean either "no such child" or "a child of another type", so a wrong Type shows up as a
    // missing control.
    template <typename Type = juce::Component>
    Type* child (juce::Component& panel, const juce::String& name)
    {
        for (auto* c : panel.getChildren())
            if (c->getName() == name)
                return dynamic_cast<Type*> (c);

        return nullptr;
    }

    /** The caption label of the row that starts at y (menus at y, sliders 9 below). */
    juce::String captionAt (juce::Component& panel, int y)
    {
        for (auto* c : panel.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (c))
                if (label->getName() == "holidayTextLabel" && label->getX() == 0 && (label->getY() == y || label->getY() == y + 9))
                    return label->getText();

        return {};
    }

    // Composite controls keep their tooltip on an inner part, so these types are tried before the
    // general tooltip client, which would otherwise answer for a composite that is one too. For a
    // pair of sliders only the second slider's tooltip is read.
    juce::String tooltipOf (juce::Component& control)
    {
        if (auto* pair = dynamic_cast<SxLabelTwoSliders*> (&control))
            return pair->secondSlider->getTooltip();
        if (auto* row = dynamic_cast<SxLabelSlider*> (&control))
            return row->slider->getTooltip();
        if (auto* box = dynamic_cast<SxCheckbox*> (&control))
            return box->button->getTooltip();
        if (auto* segments = dynamic_cast<SegmentController*> (&control))
            return segments->commonTooltip;
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&control))
            return client->getTooltip();
        return {};
    }

    // A pair gives both of its captions joined by a bar, such as "Bend|Detail", and a checkbox
    // gives its own label. Other controls carry no caption themselves, so theirs is looked up in
    // the panel by their y, and an empty result means the row has none there.
    juce::String captionOf (juce::Component& panel, juce::Component& control)
    {
        if (auto* pair = dynamic_cast<SxLabelTwoSliders*> (&control))
            return pair->label->getText() + "|" + pair->secondaryLabel->getText();
        if (auto* box = dynamic_cast<SxCheckbox*> (&control))
            return box->label->getText();
        return captionAt (panel, control.getY());
    }

    // Turns a control's limits into text that the table can hold: minimum, maximum and interval,
    // as in "-1..1/0.01", with a space between the two halves of a pair. A menu is described by
    // its item count alone, and other controls by an empty string.
    juce::String rangeOf (juce::Component& control)
    {
        auto describe = [] (juce::Slider& s)
        {
            return juce::String (s.getMinimum()) + ".." + juce::String (s.getMaximum()) + "/" + juce::String (s.getInterval());
        };

        if (auto* pair = dynamic_cast<SxLabelTwoSliders*> (&control))
            return describe (*pair->slider) + " " + describe (*pair->secondSlider);
        if (auto* row = dynamic_cast<SxLabelSlider*> (&control))
            return describe (*row->slider);
        if (auto* box = dynamic_cast<juce::ComboBox*> (&control))
            return juce::String (box->getNumItems()) + " items";
        return {};
    }

    // Each test starts with a fixed list of font families, a host whose record has a font from
    // that list, and a panel built on both. Tests change the record directly and call update(), or
    // drive a control and read the record back.
    class QuilTextArtPanelTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The family list must be in place before the panel is built, because its font menus
            // are filled from it. A fixed list also keeps the results independent of the fonts on
            // the machine that runs the tests.
            fonts.emplace (juce::StringArray { "DejaVu Sans", "DejaVu Serif", "Z003" });
            host.spec.font = "DejaVu Sans";
            // The option set to true adds the Lift row at the bottom of the panel; the layout test
            // builds a second panel with false to check the shorter form.
            panel = std::make_unique<QuilTextArtPanel> (host, QuilTextArtPanel::Options { true });
        }

        void TearDown() override
        {
            // The panel goes before the font override, so it is not alive when the family list
            // changes under it.
            panel.reset();
            fonts.reset();
        }

        template <typename Type = juce::Component>
        Type& control (const juce::String& name)
        {
            auto* found = child<Type> (*panel, name);
            EXPECT_NE (found, nullptr) << name;
            return *found;
        }

        // The synchronous notification runs the panel's handler before this returns, so callers
        // can check the record on the next line. Ids start at 1, so for menus that mirror a number
        // in the record the id is that number plus one: id 4 in the flourish menu stores 3.
        void chooseId (const juce::String& menu, int id)
        {
            control<juce::ComboBox> (menu).setSelectedId (id, juce::sendNotificationSync);
        }

        // Moving the caret to the end makes the letters append in order. The editor reports the
        // change through a posted message, so the record follows only once messages have been
        // pumped.
        void typeLetter (QuilTextArtPanel::Field& field, const juce::String& letter)
        {
            field.moveCaretToEnd();
            field.insertTextAtCaret (letter);
        }

        // Declared first so that it is built first and destroyed last: the components and timers
        // of the panel need JUCE's message manager for their whole life. The host likewise comes
        // before the panel that refers to it.
        juce::ScopedJuceInitialiser_GUI gui;
        std::optional<QuilTextArt::ScopedInstalledFontFamiliesOverride> fonts;
        CountingHost host;
        std::unique_ptr<QuilTextArtPanel> panel;
    };

    //==============================================================================
    TEST_F (QuilTextArtPanelTest, EveryControlHasItsPlaceCaptionRangeAndTooltip)
    {
        // One expected control per row: its name, its bounds in the panel, and the texts that
        // captionOf, rangeOf and tooltipOf should give for it.
        struct Row { const char* id; int x, y, w, h; const char* caption; const char* range; const char* tooltip; };

        const Row rows[] = {
            { "holidayText",                 4,   4, 229, 56, "",          "", "The words. Press Return for another line." },
            { "holidayTextStyle",           68,  66, 165, 26, "Style",     "49 items", "Ready-made looks. Choosing one keeps your words and replaces everything else." },
            { "holidayTextFont",            68,  98, 165, 26, "Font",      "", "Font family" },
            { "holidayTextFontNotice",       4, 127, 229, 15, "",          "", "" },
            { "holidayTextAlign",            4, 144,  99, 27, "",          "", "Aligns the lines of text to the left, the center or the right" },
            { "holidayTextBold",           115, 147,  56, 22, "Bold",      "", "" },
            { "holidayTextItalic",         173, 147,  60, 22, "Italic",    "", "" },
            { "holidayTextShape",           68, 178, 165, 26, "Shape",     "10 items", "How the line of text bends. Drag the gold diamond on the text to set the amount." },
            { "holidayTextBendDetail",       4, 210, 229, 44, "Bend|Detail", "-1..1/0.01 0..1/0.01", "Wave: how many waves. Bounce: how unevenly the letters jump." },
            { "holidayTextSpacingLineGap",   4, 258, 229, 44, "Spacing|Line Gap", "-0.08..0.6/0.005 0.3..2/0.01", "" },
            { "holidayTextLockup",          68, 310, 130, 26, "Lines",     "4 items", "For greetings of two or three lines: sets the first or last line small, in the second font and colour." },
            { "holidayTextAccentColour",   206, 311,  24, 24, "",          "", "" },
            { "holidayTextAccentFont",      68, 342, 165, 26, "2nd Font",  "", "Font for the small lines and small words" },
            { "holidayTextAccentSizeShift",  4, 374, 229, 44, "2nd Size|Shift", "0.15..1/0.01 -1.4..1.4/0.01", "Moves a small line left or right, to tuck it against the line beside it." },
            { "holidayTextSmallWords",       4, 422, 110, 22, "Small Words", "", "Sets joining words such as \"and\", \"or\" and \"&\" small, in the second font and colour." },
            { "holidayTextRibbon",          68, 452, 100, 26, "Ribbon",    "", "Words for a ribbon beneath the text. Leave it empty for no ribbon." },
            { "holidayTextRibbonTextColour",176, 453, 24, 24, "",          "", "" },
            { "holidayTextRibbonColour",   206, 453,  24, 24, "",          "", "" },
            { "holidayTextRibbonFont",      68, 484, 165, 26, "Its Font",  "", "Font for the ribbon's words" },
            { "holidayTextRibbonCurve",     68, 516, 165, 26, "Its Curve", "4 items", "How the ribbon runs. It keeps its own curve whatever shape the text above takes." },
            { "holidayTextRibbonEnds",      68, 548, 165, 26, "Its Ends",  "3 items", "" },
            { "holidayTextRibbonSizeBend",   4, 580, 229, 44, "Ribbon Size|Ribbon Bend", "0.12..1/0.01 -1..1/0.01", "" },
            { "holidayTextFillStyle",       68, 632, 100, 26, "Fill",      "5 items", "" },
            { "holidayTextFill",           176, 633,  24, 24, "",          "", "" },
            { "holidayTextFill2",          206, 633,  24, 24, "",          "", "" },
            { "holidayTextOutline",         74, 664, 126, 40, "Outline",   "0..0.25/0.005", "" },
            { "holidayTextOutlineColour",  206, 668,  24, 24, "",          "", "" },
            { "holidayTextDepth",           74, 700, 126, 40, "Depth",     "0..0.4/0.005", "A solid block shadow behind the letters. Choose which way it falls beneath." },
            { "holidayTextDepthColour",    206, 704,  24, 24, "",          "", "" },
            { "holidayTextDepthDirection",  74, 736,  99, 27, "Direction", "", "Which way the block shadow falls: down and left, straight down, or down and right" },
            { "holidayTextBackdrop",        68, 773, 130, 26, "Backdrop",  "8 items", "" },
            { "holidayTextBackdropColour", 206, 774,  24, 24, "",          "", "" },
            { "holidayTextFlourish",        68, 805, 165, 26, "Flourish",  "12 items", "" },
            { "holidayTextLayer1",          74, 841, 126, 40, "Layer 1",   "0..0.3/0.005", "Paper layers behind the text, each wider than the last." },
            { "holidayTextLayerColour1",   206, 845,  24, 24, "",          "", "" },
            { "holidayTextLayer2",          74, 877, 126, 40, "Layer 2",   "0..0.3/0.005", "" },
            { "holidayTextLayerColour2",   206, 881,  24, 24, "",          "", "" },
            { "holidayTextLayer3",          74, 913, 126, 40, "Layer 3",   "0..0.3/0.005", "" },
            { "holidayTextLayerColour3",   206, 917,  24, 24, "",          "", "" },
            { "holidayTextPaperDepth",      74, 949, 126, 40, "Lift",      "0..1/0.01", "How far each layer lifts off the one beneath, shown by the shadow it casts." },
        };

        EXPECT_EQ (panel->getName(), "holidayTextPanel");
        EXPECT_EQ (panel->getWidth(), 253);
        // The last row fixes the height: Lift starts at 949 and is 40 high, which gives 989.
        EXPECT_EQ (panel->getHeight(), 989);

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.id);
            auto* c = child (*panel, row.id);
            // A missing control has to end the test here, since the checks below dereference the
            // pointer.
            ASSERT_NE (c, nullptr);
            EXPECT_EQ (c->getBounds(), juce::Rectangle<int> (row.x, row.y, row.w, row.h));
            EXPECT_EQ (captionOf (*panel, *c), juce::String (row.caption));
            // Only the start is compared, so an empty cell accepts any range. That is used for the
            // font menus, whose item count depends on the installed families, and for controls
            // that have no range.
            EXPECT_EQ (rangeOf (*c).startsWith (row.range), true) << rangeOf (*c);
            // Compared in full, unlike the range, so an empty cell states that the control has no
            // tooltip.
            EXPECT_EQ (tooltipOf (*c), juce::String (row.tooltip));
        }

        CountingHost other;
        QuilTextArtPanel withoutLift (other, QuilTextArtPanel::Options { false });
        // Without Lift the panel ends with Layer 3, at 913 + 40 = 953. The difference is 36 and
        // not 40 because these slider rows are spaced 36 apart and overlap by 4.
        EXPECT_EQ (withoutLift.getHeight(), 953);
        EXPECT_EQ (child (withoutLift, "holidayTextPaperDepth"), nullptr);
        EXPECT_NE (child (withoutLift, "holidayTextLayer3"), nullptr);
    }

    // Five letters go in about 100 ms apart, which takes longer in total than the pause of about
    // 280 ms. A timer that ran from the first letter would therefore fire inside the loop, so zero
    // commits after it shows that each letter starts the pause afresh.
    TEST_F (QuilTextArtPanelTest, TypingCommitsOnceAfterThePauseWhileTheRecordHoldsEachLetterAtOnce)
    {
        auto& words = *panel->words;
        // The false suppresses the change notification, so emptying the field starts no pause of
        // its own. The record is emptied as well, so that the prefixes compared in the loop start
        // from nothing.
        words.setText ({}, false);
        host.spec.text = {};
        const juce::String letters = "Merry";
        double lastTyped = 0.0;

        for (int i = 0; i < letters.length(); ++i)
        {
            typeLetter (words, letters.substring (i, i + 1));
            lastTyped = juce::Time::getMillisecondCounterHiRes();
            // Ten milliseconds are enough to deliver the editor's posted change but far too short
            // for a commit, so the check below sees the immediate write. The further 90 ms keep
            // the gap between letters well under the pause.
            pumpMessagesFor (10);
            EXPECT_EQ (host.spec.text, letters.substring (0, i + 1)) << "the record holds the letter at once";
            pumpMessagesFor (90);
        }

        EXPECT_EQ (host.commits, 0);
        EXPECT_TRUE (panel->hasPendingCommit());
        ASSERT_TRUE (pumpMessagesUntil ([this] { return host.commits > 0; }, 2000));
        // Pumping on for longer than the pause gives a second, unwanted commit time to appear
        // before the count is checked.
        pumpMessagesFor (400);

        EXPECT_EQ (host.commits, 1);
        EXPECT_EQ (host.textAtCommit, "Merry");
        const double delay = host.lastCommitTime - lastTyped;
        // The accepted window is 140 to 420 ms. It is wide because timers and message delivery are
        // only roughly punctual, yet it still rules out a commit at the keystroke itself.
        EXPECT_GE (delay, 280.0 - 140.0);
        EXPECT_LE (delay, 280.0 + 140.0);

        // The ribbon field writes its own field, after the same pause.
        typeLetter (*panel->ribbonField, "A");
        pumpMessagesFor (10);
        EXPECT_EQ (host.spec.ribbonText, "A");
        ASSERT_TRUE (pumpMessagesUntil ([this] { return host.commits == 2; }, 2000));
    }

    TEST_F (QuilTextArtPanelTest, LosingTheFocusOrFlushingCommitsAWaitingEditAtOnce)
    {
        typeLetter (*panel->words, "x");
        // The edit counts as waiting only after the editor's change message has arrived, hence the
        // pumping before the count is checked.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return panel->hasPendingCommit(); }, 2000));
        ASSERT_EQ (host.commits, 0);

        // The listener method is called directly, so the test needs no window that really holds
        // the keyboard focus.
        panel->textEditorFocusLost (*panel->words);
        EXPECT_EQ (host.commits, 1);
        EXPECT_FALSE (panel->hasPendingCommit());
        // 400 ms outlast the typing pause, so a timer still running after the flush would have
        // raised the count to 2.
        pumpMessagesFor (400);
        EXPECT_EQ (host.commits, 1) << "the timer was stopped";

        // Focus loss with nothing waiting tells nothing; a colour waits 200 ms and flushes as well.
        panel->textEditorFocusLost (*panel->words);
        EXPECT_EQ (host.commits, 1);
        // The return value says whether an edit was waiting: false here, true after the colour
        // pick below.
        EXPECT_FALSE (panel->flushPendingCommit());

        // The first argument of makeSxPixel is alpha, followed by red, green and blue, so this
        // pick is fully transparent.
        panel->colorPickerChanged (&control<SxColorPicker> ("holidayTextFill"), makeSxPixel (0, 200, 10, 20));
        EXPECT_EQ (host.spec.fill, juce::Colour (200, 10, 20)) << "a transparent pick is stored opaque";
        EXPECT_TRUE (panel->flushPendingCommit());
        EXPECT_EQ (host.commits, 2);

        panel->colorPickerChanged (&control<SxColorPicker> ("holidayTextFill"), makeSxPixel (255, 1, 2, 3));
        const double picked = juce::Time::getMillisecondCounterHiRes();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return host.commits == 3; }, 2000));
        // Half of the wait is the lower limit, to allow for timer jitter; the 2000 ms limit of the
        // pump is the only upper one.
        EXPECT_GE (host.lastCommitTime - picked, 100.0);
    }

    TEST_F (QuilTextArtPanelTest, TheStyleMenuAppliesAStyleKeepingTheWordsAndCustomDoesNothing)
    {
        host.spec.text = "Ann & Bo";
        // The record was changed behind the panel's back, so the controls have to be brought in
        // line before a choice is made.
        panel->update();
        const auto before = host.spec;

        // Id 1 is the Custom entry, which stands for no style: choosing it must neither write to
        // the record nor tell the host.
        chooseId ("holidayTextStyle", 1);
        EXPECT_EQ (host.commits, 0);
        EXPECT_EQ (host.spec, before);

        // Custom takes the first place, so a built-in style's index is its id minus 2, and id 3
        // means style 1.
        chooseId ("holidayTextStyle", 3);
        // The expected record starts from defaults and receives only the words before the style is
        // applied. Comparing whole records thus also proves that the font set by the fixture does
        // not survive the choice.
        QuilTextArt::Spec expected;
        expected.text = "Ann & Bo";
        QuilTextArt::applyBuiltInStyle (expected, 1);

        EXPECT_EQ (host.commits, 1);
        EXPECT_EQ (host.spec, expected);
        EXPECT_EQ (control<juce::ComboBox> ("holidayTextStyle").getText(), QuilTextArt::getBuiltInStyleName (1));
        EXPECT_EQ (control<juce::ComboBox> ("holidayTextShape").getSelectedId(), expected.shape + 1) << "every control refreshed";
        EXPECT_EQ (panel->words->getText(), "Ann & Bo");
    }

    TEST_F (QuilTextArtPanelTest, FontMenusShowDefaultSameAsFontAndMissingFamiliesWithTheirStandIns)
    {
        // The record's font and kind, the families installed, and what the main font menu and the
        // notice beneath it should then show.
        struct Case { const char* font; int kind; juce::StringArray installed; const char* firstEntry; const char* notice; };

        // The notice label has room for the short form only; its tooltip repeats that and adds
        // this sentence.
        const juce::String tail = ". The text keeps its font and will use it again on a computer that has it. "
                                  "Choose another font to replace it.";

        const Case cases[] = {
            { "",            0, { "DejaVu Sans", "Z003" }, "Default",     "" },
            { "DejaVu Sans", 0, { "DejaVu Sans", "Z003" }, "DejaVu Sans", "" },
            { "Savoye LET",  7, { "DejaVu Sans", "Z003" }, "Savoye LET",  "Not installed: Savoye LET (using Z003)" },
            { "Savoye LET",  7, { "DejaVu Sans" },         "Savoye LET",  "Not installed: Savoye LET (using a substitute)" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.font) + " on " + c.installed.joinIntoString (","));
            // The old panel goes before the family list is swapped, and the new one is built only
            // after the record is set. The menus checked below therefore come from construction
            // alone, with no update().
            panel.reset();
            fonts.reset();
            fonts.emplace (c.installed);

            host.spec = {};
            host.spec.font = c.font;
            host.spec.fontKind = c.kind;
            panel = std::make_unique<QuilTextArtPanel> (host, QuilTextArtPanel::Options { true });

            auto& font = control<juce::ComboBox> ("holidayTextFont");
            EXPECT_EQ (font.getItemText (0), c.firstEntry);
            // The entry for the record's own font comes first, so id 1 is selected in every case:
            // "Default" for an empty name, otherwise the family itself, installed or not.
            EXPECT_EQ (font.getSelectedId(), 1);
            EXPECT_EQ (panel->fontNotice->getText(), c.notice);
            // No notice means no tooltip either, so the explanation must not appear on an empty
            // label.
            EXPECT_EQ (panel->fontNotice->getTooltip(), juce::String (c.notice).isEmpty() ? juce::String() : c.notice + tail);

            for (auto* name : { "holidayTextAccentFont", "holidayTextRibbonFont" })
            {
                // A fresh record has empty accent and ribbon fonts, and in these two menus an
                // empty name reads as "Same as Font" where the main menu says "Default".
                EXPECT_EQ (control<juce::ComboBox> (name).getItemText (0), "Same as Font");
                EXPECT_EQ (control<juce::ComboBox> (name).getSelectedId(), 1);
            }
        }

        // Choosing a family and then "Default" again empties the font and its kind.
        panel.reset();
        host.spec = {};
        panel = std::make_unique<QuilTextArtPanel> (host, QuilTextArtPanel::Options { true });
        // The last case left DejaVu Sans as the only installed family, and the record's font is
        // empty, so id 1 is "Default" and id 2 is that family.
        chooseId ("holidayTextFont", 2);
        EXPECT_EQ (host.spec.font, "DejaVu Sans");
        chooseId ("holidayTextFont", 1);
        EXPECT_EQ (host.spec.font, "");
        EXPECT_EQ (host.spec.fontKind, 0);

        // "Same as Font" empties the accent and ribbon fonts.
        chooseId ("holidayTextAccentFont", 2);
        EXPECT_EQ (host.spec.accentFont, "DejaVu Sans");
        chooseId ("holidayTextAccentFont", 1);
        EXPECT_EQ (host.spec.accentFont, "");
        chooseId ("holidayTextRibbonFont", 2);
        EXPECT_EQ (host.spec.ribbonFont, "DejaVu Sans");
        chooseId ("holidayTextRibbonFont", 1);
        EXPECT_EQ (host.spec.ribbonFont, "");
        // Two choices in each of three menus, each committed at once, make six.
        EXPECT_EQ (host.commits, 6);

        // An unchanged family list refills no menu.
        const int refills = panel->fontMenuRefills;
        panel->update();
        panel->update();
        EXPECT_EQ (panel->fontMenuRefills, refills);

        // A family that isn't installed gets an entry of its own at the top of the main menu,
        // which changes that list by one line. The accent and ribbon menus don't show this font,
        // so the count rises by exactly one.
        host.spec.font = "Nowhere Sans";
        panel->update();
        EXPECT_EQ (panel->fontMenuRefills, refills + 1) << "only the main menu's list changed";
        EXPECT_EQ (control<juce::ComboBox> ("holidayTextFont").getItemText (0), "Nowhere Sans");
    }

    TEST_F (QuilTextArtPanelTest, ControlsWithoutEffectAreDimmed)
    {
        // Each case sets a few fields on a default record and names one control, or one half of a
        // pair, with the state it should have. The cases pin the less obvious rules: small words
        // enable the second font and its size but not the shift, a ribbon of spaces counts as
        // none, ribbon bend needs a curve, and detail works for wave and bounce but not for arch.
        struct Case { const char* what; std::function<void (QuilTextArt::Spec&)> set; const char* control; int part; bool enabled; };

        // part: 0 the control, 1 a pair's first slider, 2 a pair's second slider.
        const Case cases[] = {
            { "lockup 0, small words off", [] (auto& s) { s.lockup = 0; s.shrinkSmallWords = false; }, "holidayTextAccentFont", 0, false },
            { "lockup 0, small words off", [] (auto& s) { s.lockup = 0; s.shrinkSmallWords = false; }, "holidayTextAccentSizeShift", 1, false },
            { "lockup 0, small words off", [] (auto& s) { s.lockup = 0; s.shrinkSmallWords = false; }, "holidayTextAccentSizeShift", 2, false },
            { "small words on",            [] (auto& s) { s.lockup = 0; s.shrinkSmallWords = true; },  "holidayTextAccentFont", 0, true },
            { "small words on",            [] (auto& s) { s.lockup = 0; s.shrinkSmallWords = true; },  "holidayTextAccentSizeShift", 1, true },
            { "small words on",            [] (auto& s) { s.lockup = 0; s.shrinkSmallWords = true; },  "holidayTextAccentSizeShift", 2, false },
            { "lockup 1",                  [] (auto& s) { s.lockup = 1; },                             "holidayTextAccentSizeShift", 2, true },
            { "ribbon of spaces",          [] (auto& s) { s.ribbonText = "   "; s.ribbonCurve = 1; },  "holidayTextRibbonFont", 0, false },
            { "ribbon of spaces",          [] (auto& s) { s.ribbonText = "   "; s.ribbonCurve = 1; },  "holidayTextRibbonColour", 0, false },
            { "ribbon of spaces",          [] (auto& s) { s.ribbonText = "   "; s.ribbonCurve = 1; },  "holidayTextRibbonTextColour", 0, false },
            { "ribbon of spaces",          [] (auto& s) { s.ribbonText = "   "; s.ribbonCurve = 1; },  "holidayTextRibbonCurve", 0, false },
            { "ribbon of spaces",          [] (auto& s) { s.ribbonText = "   "; s.ribbonCurve = 1; },  "holidayTextRibbonEnds", 0, false },
            { "ribbon of spaces",          [] (auto& s) { s.ribbonText = "   "; s.ribbonCurve = 1; },  "holidayTextRibbonSizeBend", 1, false },
            { "ribbon of spaces",          [] (auto& s) { s.ribbonText = "   "; s.ribbonCurve = 1; },  "holidayTextRibbonSizeBend", 2, false },
            { "ribbon, straight",          [] (auto& s) { s.ribbonText = "a"; s.ribbonCurve = 0; },    "holidayTextRibbonFont", 0, true },
            { "ribbon, straight",          [] (auto& s) { s.ribbonText = "a"; s.ribbonCurve = 0; },    "holidayTextRibbonEnds", 0, true },
            { "ribbon, straight",          [] (auto& s) { s.ribbonText = "a"; s.ribbonCurve = 0; },    "holidayTextRibbonSizeBend", 1, true },
            { "ribbon, straight",          [] (auto& s) { s.ribbonText = "a"; s.ribbonCurve = 0; },    "holidayTextRibbonSizeBend", 2, false },
            { "ribbon, curved",            [] (auto& s) { s.ribbonText = "a"; s.ribbonCurve = 2; },    "holidayTextRibbonSizeBend", 2, true },
            { "solid fill",                [] (auto& s) { s.fillStyle = 0; },                          "holidayTextFill2", 0, false },
            { "pattern fill",              [] (auto& s) { s.fillStyle = 2; },                          "holidayTextFill2", 0, true },
            { "no depth",                  [] (auto& s) { s.depth = 0.0f; },                           "holidayTextDepthDirection", 0, false },
            { "depth",                     [] (auto& s) { s.depth = 0.1f; },                           "holidayTextDepthDirection", 0, true },
            { "no backdrop",               [] (auto& s) { s.backdrop = 0; },                           "holidayTextBackdropColour", 0, false },
            { "backdrop",                  [] (auto& s) { s.backdrop = 3; },                           "holidayTextBackdropColour", 0, true },
            { "straight line",             [] (auto& s) { s.shape = 0; },                              "holidayTextBendDetail", 1, false },
            { "arch",                      [] (auto& s) { s.shape = 1; },                              "holidayTextBendDetail", 1, true },
            { "arch",                      [] (auto& s) { s.shape = 1; },                              "holidayTextBendDetail", 2, false },
            { "wave",                      [] (auto& s) { s.shape = 3; },                              "holidayTextBendDetail", 2, true },
            { "bounce",                    [] (auto& s) { s.shape = 9; },                              "holidayTextBendDetail", 2, true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + ": " + c.control + " " + juce::String (c.part));
            // Starting each case from a default record keeps the fields set by one case from
            // deciding the next.
            host.spec = {};
            c.set (host.spec);
            panel->update();

            auto& found = control (c.control);
            juce::Component* target = &found;
            juce::Component* caption = nullptr;

            // The two halves of a pair can be dimmed separately, so for parts 1 and 2 the check
            // moves from the whole row to one slider and the caption that goes with it.
            if (auto* pair = dynamic_cast<SxLabelTwoSliders*> (&found); pair != nullptr && c.part > 0)
            {
                target = c.part == 1 ? (juce::Component*) pair->slider : (juce::Component*) pair->secondSlider;
                caption = c.part == 1 ? pair->label : pair->secondaryLabel;
            }

            // A SegmentController keeps its own enabled flag, so asking the component itself would
            // not give the state the panel set.
            const bool enabled = dynamic_cast<SegmentController*> (target) != nullptr
                                     ? dynamic_cast<SegmentController*> (target)->enabled
                                     : target->isEnabled();
            EXPECT_EQ (enabled, c.enabled);
            // JUCE stores a component's alpha in 8 bits: 0.45 becomes 115 of 255 and is read back
            // as about 0.451, hence the tolerance.
            EXPECT_NEAR (target->getAlpha(), c.enabled ? 1.0f : 0.45f, 0.005f);

            if (caption != nullptr)
            {
                EXPECT_NEAR (caption->getAlpha(), c.enabled ? 1.0f : 0.45f, 0.005f);
            }
        }

        // Typing a letter into a ribbon of spaces enables the ribbon row at the commit.
        host.spec = {};
        // The spaces leave the ribbon row disabled at first. The letter is appended after them,
        // which makes "   b", no longer blank.
        host.spec.ribbonText = "   ";
        panel->update();
        typeLetter (*panel->ribbonField, "b");
        // The editor's change has to arrive first, or there would be no waiting edit to flush.
        pumpMessagesFor (10);
        EXPECT_TRUE (panel->flushPendingCommit());
        panel->update();
        EXPECT_TRUE (control ("holidayTextRibbonFont").isEnabled());
    }

    TEST_F (QuilTextArtPanelTest, SegmentsShowAndStoreAnglesAndAlignment)
    {
        // Gives the position of the selected button, or -1 when none is selected, which would fail
        // the comparisons below.
        auto selectedOf = [] (SegmentController& s) { return s.segmentButtons.indexOf (s.selectedButton); };
        auto& direction = control<SegmentController> ("holidayTextDepthDirection");
        auto& align = control<SegmentController> ("holidayTextAlign");

        // The segments stand for 135, 90 and 45 degrees, but the record may hold other angles and
        // each must still select a segment. 200 leans left like 135 and shows segment 0; 270 leans
        // neither way and shows the middle one, like 90.
        for (auto [angle, segment] : { std::pair<float, int> (200.0f, 0), { 270.0f, 1 }, { 45.0f, 2 }, { 135.0f, 0 }, { 90.0f, 1 } })
        {
            host.spec.depthAngle = angle;
            panel->update();
            EXPECT_EQ (selectedOf (direction), segment) << angle;
        }

        // Direction is disabled while the depth is 0, so it needs some depth before a segment is
        // chosen.
        host.spec.depth = 0.2f;
        panel->update();
        panel->segmentSelected (1, &direction);
        EXPECT_EQ (host.spec.depthAngle, 90.0f);
        panel->segmentSelected (0, &direction);
        EXPECT_EQ (host.spec.depthAngle, 135.0f);
        panel->segmentSelected (2, &direction);
        EXPECT_EQ (host.spec.depthAngle, 45.0f);

        // Alignment has the values 0 to 2. A larger number shows as the last segment, and choosing
        // another segment then replaces it.
        host.spec.alignment = 5;
        panel->update();
        EXPECT_EQ (selectedOf (align), 2);
        panel->segmentSelected (0, &align);
        EXPECT_EQ (host.spec.alignment, 0);
        // Three directions and one alignment were chosen, each committed at once; the calls to
        // update() add nothing.
        EXPECT_EQ (host.commits, 4);
    }

    TEST_F (QuilTextArtPanelTest, ValuesBeyondASlidersRangeStayInTheRecordUntilThatSliderMoves)
    {
        // Each of these lies above its slider's maximum: 0.25 for the outline, 0.6 for spacing,
        // 1.4 for the shift and 0.3 for a layer's width.
        host.spec.outline = 0.5f;
        host.spec.tracking = 1.0f;
        host.spec.accentShift = 3.0f;
        host.spec.layerWidth[1] = 0.5f;
        panel->update();

        // The slider can show no more than its own end, so 0.5 appears as 0.25. Refreshing must
        // not write that back, or merely opening such a record in the panel would alter it.
        EXPECT_EQ (control<SxLabelSlider> ("holidayTextOutline").slider->getValue(), 0.25);
        EXPECT_EQ (host.spec.outline, 0.5f);
        EXPECT_EQ (host.spec.tracking, 1.0f);
        EXPECT_EQ (host.spec.accentShift, 3.0f);
        EXPECT_EQ (host.spec.layerWidth[1], 0.5f);
        EXPECT_EQ (host.commits, 0);

        // Moving it writes and commits at once.
        control<SxLabelSlider> ("holidayTextOutline").slider->setValue (0.1, juce::sendNotificationSync);
        // The slider works in double and the record in float, so the values are compared with
        // float tolerance.
        EXPECT_FLOAT_EQ (host.spec.outline, 0.1f);
        EXPECT_EQ (host.commits, 1);

        // Checkboxes and menus commit at once too.
        auto& bold = control<SxCheckbox> ("holidayTextBold");
        // Setting the box by code tells the panel nothing, so the notification is delivered by
        // hand on the next line. The final count of 3 shows this: slider, checkbox and menu, one
        // commit each.
        bold.setChecked (true);
        panel->controlChanged (&bold);
        EXPECT_TRUE (host.spec.bold);
        chooseId ("holidayTextFlourish", 4);
        EXPECT_EQ (host.spec.flourish, 3);
        EXPECT_EQ (host.commits, 3);

        // Colours are shown opaque.
        host.spec.fill = juce::Colour (0x10ff0000);
        panel->update();
        EXPECT_EQ (control<SxColorPicker> ("holidayTextFill").colour, juce::Colour (0xffff0000));
    }

    TEST_F (QuilTextArtPanelTest, WithoutARecordEveryControlIsIgnoredAndTheHostHearsNothing)
    {
        // The record disappears after the panel was built, so its controls are already filled and
        // can still be used. One control of each kind is driven below.
        host.hasSpec = false;
        const auto before = host.spec;

        typeLetter (*panel->words, "z");
        chooseId ("holidayTextStyle", 5);
        chooseId ("holidayTextFont", 2);
        chooseId ("holidayTextShape", 3);
        control<SxLabelSlider> ("holidayTextDepth").slider->setValue (0.2, juce::sendNotificationSync);
        panel->controlChanged (&control<SxCheckbox> ("holidayTextItalic"));
        panel->segmentSelected (2, &control<SegmentController> ("holidayTextAlign"));
        panel->colorPickerChanged (&control<SxColorPicker> ("holidayTextFill"), makeSxPixel (255, 9, 9, 9));
        // Long enough for both the typing pause and the shorter colour wait to run out, so a
        // commit that had been queued would show in the count.
        pumpMessagesFor (400);
        panel->update();
        panel->textEditorFocusLost (*panel->words);

        EXPECT_EQ (host.commits, 0);
        EXPECT_EQ (host.spec, before);
        // Without a record an edit isn't even queued, so none is left to reach the host if a
        // record comes back later.
        EXPECT_FALSE (panel->hasPendingCommit());
    }
}
