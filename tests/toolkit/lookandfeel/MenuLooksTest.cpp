/*
 * Checks what the main and main-window looks draw for menus, menu bars, tooltips and bubbles,
 * which colours they leave at their defaults, when an alert sound plays, and how the shared
 * no-disable look paints a label. Menu entry tests fill in a MenuItem and pass it to drawItem,
 * which draws it into a recording. They then read the recording's entries, in drawing order, for
 * colours and bounds, and its image for the final pixels. The alert sound test works through state
 * outside its own body, a namespace counter and a statically set player, so it resets the counter
 * before counting and clears the player when done.
 */
#include "toolkit/lookandfeel/SxMainLookAndFeel.h"
#include "toolkit/lookandfeel/SxMainWindowLookAndFeel.h"
#include "toolkit/lookandfeel/SxNoDisableButton.h"
#include "tests/support/toolkit-gui/RecordingGraphicsContext.h"
#include "tests/support/toolkit-gui/TestAppServices.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using Kind = RecordingGraphicsContext::Kind;
    using Recording = RecordingGraphicsContext::Recording;

    Recording record (int width, int height, const std::function<void (juce::Graphics&)>& draw)
    {
        return RecordingGraphicsContext::record (width, height, draw);
    }

    // Holds the arguments of one drawPopupMenuItem call. The defaults describe a plain, active
    // entry, so a test sets only the fields it is about and {} already draws "Open Recent" with no
    // marks or shortcut.
    struct MenuItem
    {
        bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false;
        juce::String text = "Open Recent", shortcut;
        // Borrowed, not owned: the colour pointed to must outlive the drawItem call. Null means
        // the entry brings no colour of its own and the look chooses one.
        const juce::Colour* colour = nullptr;
    };

    // The entry fills the whole recording from (0, 0), so recorded bounds can be compared with
    // positions inside the entry without an offset. Expected coordinates in the tests depend on
    // the default 160 by 20 size. The nullptr argument is the icon, so these entries are all drawn
    // without one.
    Recording drawItem (juce::LookAndFeel& look, const MenuItem& item, int width = 160, int height = 20)
    {
        return record (width, height, [&] (juce::Graphics& g)
        {
            look.drawPopupMenuItem (g, { 0, 0, width, height }, item.separator, item.active, item.highlighted,
                                    item.ticked, item.subMenu, item.text, item.shortcut, nullptr, item.colour);
        });
    }

    // BubbleComponent's content methods are pure virtual, so drawBubble needs some concrete
    // subclass to be handed. The 10 by 10 content size has no bearing on the expected numbers,
    // because the test passes the tip and body rectangle itself.
    struct BubbleStandIn : public juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override   { w = h = 10; }
        void paintContent (juce::Graphics&, int, int) override {}
    };

    // Allows one step per channel for rounding when translucent colours are blended. The channel
    // getters return 8-bit values that are promoted to int before the subtraction, so 47 - 48
    // gives -1 and not 255.
    bool nearlySame (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 1 && std::abs (a.getGreen() - b.getGreen()) <= 1
            && std::abs (a.getBlue() - b.getBlue()) <= 1 && std::abs (a.getAlpha() - b.getAlpha()) <= 1;
    }
}

//==============================================================================
TEST (SxMainLookAndFeelTest, MenuEntryFontFitsTheEntryAndTextStartsAfterTheIconColumn)
{
    SxMainLookAndFeel look;
    const auto glyphs = drawItem (look, {}).ofKind (Kind::glyph);

    ASSERT_FALSE (glyphs.empty());
    // 20 / 1.3 is about 15.38, the tallest font a 20 px entry may use. It is an upper bound, so a
    // smaller menu font also passes; the 0.001 only absorbs float rounding.
    EXPECT_LE (glyphs.front().fontHeight, 20.0f / 1.3f + 0.001f);
    EXPECT_NEAR (glyphs.front().bounds.getX(), 25.0f, 0.5f) << "left border = (20 * 5) / 4";
    EXPECT_EQ (glyphs.front().colour, juce::Colour (0xff000000)) << "V2's pop-up text colour";
}

TEST (SxMainLookAndFeelTest, SeparatorDrawsOnlyItsDarkAndLightLines)
{
    SxMainLookAndFeel look;
    MenuItem separator;
    separator.separator = true;

    // The item still carries its default text, so the count of two entries below also shows that a
    // separator ignores its text.
    const auto drawn = drawItem (look, separator);

    ASSERT_EQ (drawn.entries.size(), 2u) << "two lines and nothing else";
    const auto lines = drawn.ofKind (Kind::line);
    ASSERT_EQ (lines.size(), 2u);
    EXPECT_EQ (lines[0].colour, juce::Colour (0x33000000));
    // For a 160 by 20 entry the line runs from 5.5 to 160 - 5.5 = 154.5, at half the height. The
    // light line lies one pixel lower, and the order of the two entries is part of what is
    // checked.
    EXPECT_EQ (lines[0].line, juce::Line<float> (5.5f, 10.0f, 154.5f, 10.0f));
    EXPECT_EQ (lines[1].colour, juce::Colour (0x66ffffff));
    EXPECT_EQ (lines[1].line, juce::Line<float> (5.5f, 11.0f, 154.5f, 11.0f));
}

// Each block starts from a fresh MenuItem and changes only the state it names, so the states
// cannot affect one another. The highlight colours are read from the look rather than written out,
// so the test follows whatever the look defines for those IDs.
TEST (SxMainLookAndFeelTest, EntryStatesChooseColoursOpacityAndMarks)
{
    SxMainLookAndFeel look;
    const auto red = juce::Colours::red;
    const auto highlightFill = look.findColour (juce::PopupMenu::highlightedBackgroundColourId);
    const auto highlightText = look.findColour (juce::PopupMenu::highlightedTextColourId);

    {
        SCOPED_TRACE ("inactive");
        MenuItem item;
        item.active = false;
        const auto glyphs = drawItem (look, item).ofKind (Kind::glyph);
        ASSERT_FALSE (glyphs.empty());
        // Colours store alpha in 8 bits, so 0.3 can only come back as a nearby step such as 77 /
        // 255 = 0.302; the tolerance covers that.
        EXPECT_NEAR (glyphs.front().colour.getFloatAlpha(), 0.3f, 0.005f);
    }
    {
        SCOPED_TRACE ("highlighted");
        MenuItem item;
        item.highlighted = true;
        // The entry gets its own colour as well, so the glyph check below proves that the
        // highlighted text colour wins over it.
        item.colour = &red;
        const auto drawn = drawItem (look, item);
        const auto fills = drawn.ofKind (Kind::fill);
        ASSERT_FALSE (fills.empty());
        // The highlight is inset by one pixel on every side: 160 by 20 becomes 158 by 18 at (1,
        // 1).
        EXPECT_EQ (fills.front().bounds, juce::Rectangle<float> (1, 1, 158, 18));
        EXPECT_EQ (fills.front().colour, highlightFill);
        EXPECT_EQ (drawn.ofKind (Kind::glyph).front().colour, highlightText);
    }
    {
        SCOPED_TRACE ("own colour");
        MenuItem item;
        item.colour = &red;
        EXPECT_EQ (drawItem (look, item).ofKind (Kind::glyph).front().colour, red);
    }
    {
        SCOPED_TRACE ("ticked, shortcut and sub-menu");
        MenuItem item;
        item.ticked = true;
        item.subMenu = true;
        item.shortcut = "Cmd+O";
        const auto drawn = drawItem (look, item, 200, 20);
        const auto fills = drawn.ofKind (Kind::fill);
        ASSERT_GE (fills.size(), 2u);
        // Relies on drawing order: the tick is the first fill and the sub-menu arrow the last. The
        // arrow must start beyond 200 - 20 * 0.6 - 0.5 = 187.5, which keeps it in a strip 0.6 of
        // the entry's height wide at the right edge.
        EXPECT_LT (fills.front().bounds.getRight(), 25.0f) << "the tick stays in the left border";
        EXPECT_GT (fills.back().bounds.getX(), 200.0f - 20.0f * 0.6f - 0.5f) << "the sub-menu arrow";

        const auto glyphs = drawn.ofKind (Kind::glyph);
        // Holds because the shortcut is drawn after the entry's text, so the last glyph belongs to
        // the shortcut and the first to the text.
        EXPECT_NEAR (glyphs.back().fontHeight, glyphs.front().fontHeight * 0.75f, 0.01f) << "smaller shortcut";
    }
}

TEST (SxMainLookAndFeelTest, MenuBackgroundHasAFaintLineOnEveryThirdRow)
{
    SxMainLookAndFeel look;
    // An opaque dark background makes the translucent light lines visible; on V2's white default
    // they would hardly stand out.
    look.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff303030));
    const auto drawn = record (40, 12, [&look] (juce::Graphics& g) { look.drawPopupMenuBackground (g, 40, 12); });

    // The expected colour is computed by blending the line over the background, as the drawing
    // does. Rows 0, 3, 6 and 9 must show it and the other eight rows the plain background, give or
    // take one step per channel.
    const auto lined = juce::Colour (0xff303030).overlaidWith (juce::Colour (0x2badd8e6));

    for (int y = 0; y < 12; ++y)
        EXPECT_TRUE (nearlySame (drawn.image.getPixelAt (20, y), y % 3 == 0 ? lined : juce::Colour (0xff303030)))
            << "row " << y;
}

TEST (SxMainLookAndFeelTest, MenuBarFillsTheHighlightUnderTheOpenEntry)
{
    SxMainLookAndFeel look;
    juce::MenuBarComponent bar (nullptr);
    bar.setLookAndFeel (&look);
    bar.setSize (300, 24);

    // The three flags are mouse over the item, menu open, and mouse over the bar. Only "open" is
    // set here, so the highlight cannot come from hovering.
    const auto open = record (60, 24, [&] (juce::Graphics& g) { look.drawMenuBarItem (g, 60, 24, 0, "File", false, true, false, bar); });
    EXPECT_EQ (open.ofKind (Kind::fill).front().colour, look.findColour (juce::PopupMenu::highlightedBackgroundColourId));
    EXPECT_EQ (open.ofKind (Kind::glyph).front().colour, look.findColour (juce::PopupMenu::highlightedTextColourId));

    const auto background = record (300, 24, [&] (juce::Graphics& g) { look.drawMenuBarBackground (g, 300, 24, false, bar); });
    EXPECT_EQ (background.image.getPixelAt (150, 12).getAlpha(), 255);

    bar.setEnabled (false);
    // Both hovering and open are set, either of which could call for a highlight, so an empty fill
    // list shows that the disabled state overrides them.
    const auto disabled = record (60, 24, [&] (juce::Graphics& g) { look.drawMenuBarItem (g, 60, 24, 0, "File", true, true, false, bar); });
    EXPECT_TRUE (disabled.ofKind (Kind::fill).empty()) << "no highlight on a disabled bar";
    EXPECT_EQ (disabled.ofKind (Kind::glyph).front().colour, look.findColour (juce::PopupMenu::textColourId).withMultipliedAlpha (0.5f));

    bar.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (SxMainLookAndFeelTest, TooltipIsItsLayoutPlusEightWithTextAtFourThree)
{
    SxMainLookAndFeel look;

    // Builds the layout a second time, independently of the look, to serve as the reference: 13
    // point bold, left justified, lines balanced within 300 px. The size and glyph checks hold
    // only while the look uses the same font, justification and width; the black text colour does
    // not affect the measurements.
    const auto layoutOf = [] (const juce::String& text)
    {
        juce::AttributedString s;
        s.setJustification (juce::Justification::left);
        s.append (text, juce::Font (13.0f, juce::Font::bold), juce::Colours::black);
        juce::TextLayout layout;
        layout.createLayoutWithBalancedLineLengths (s, 300.0f);
        return layout;
    };

    for (auto* tip : { "Undo", "Load a photo from your hard drive, a camera card or any folder, then make it into a card "
                               "with a background, a mat, artwork and greeting text." })
    {
        SCOPED_TRACE (tip);
        const auto layout = layoutOf (tip);
        const auto size = look.getTooltipSize (tip);
        // The 8 is added before the cast, which drops the fraction: a layout 30.6 wide gives 38.6
        // and so 38.
        EXPECT_EQ (size, juce::Point<int> ((int) (layout.getWidth() + 8.0f), (int) (layout.getHeight() + 8.0f)));
        EXPECT_LE (layout.getWidth(), 300.0f);
    }

    // These two make sure that the reference itself both keeps a short tip on one line and wraps a
    // long one, so that the size comparison covers both cases.
    EXPECT_EQ (layoutOf ("Undo").getNumLines(), 1);
    EXPECT_GT (layoutOf (juce::String::repeatedString ("long words ", 40)).getNumLines(), 1);

    const auto size = look.getTooltipSize ("Undo");
    const auto drawn = record (size.x, size.y, [&] (juce::Graphics& g) { look.drawTooltip (g, "Undo", size.x, size.y); });

    const auto fills = drawn.ofKind (Kind::fill);
    ASSERT_FALSE (fills.empty());
    EXPECT_EQ (fills.front().colour, juce::Colour (0xff424242));
    EXPECT_EQ (fills.front().bounds, juce::Rectangle<float> (0, 0, (float) size.x, (float) size.y));
    EXPECT_EQ (drawn.image.getPixelAt (0, 0), juce::Colours::white) << "1 px white frame";
    EXPECT_EQ (drawn.image.getPixelAt (size.x - 1, size.y / 2), juce::Colours::white);

    const auto glyphs = drawn.ofKind (Kind::glyph);
    ASSERT_FALSE (glyphs.empty());
    const auto layout = layoutOf ("Undo");
    // A glyph's place is the sum of the text's offset in the tooltip, the line's origin in the
    // layout and the glyph's anchor in its run. Taking the last two from the reference layout
    // leaves only the offset of 4 across to be tested, and 3 down in the check that follows.
    EXPECT_NEAR (glyphs.front().bounds.getX(), 4.0f + layout.getLine (0).runs[0]->glyphs.getReference (0).anchor.x
                                                    + layout.getLine (0).lineOrigin.x, 0.01f);
    EXPECT_NEAR (glyphs.front().bounds.getY(), 3.0f + layout.getLine (0).lineOrigin.y, 0.01f);
    EXPECT_EQ (glyphs.front().colour, juce::Colours::white);
}

TEST (SxMainLookAndFeelTest, TooltipIsPlacedBesideThePointerInsideTheArea)
{
    SxMainLookAndFeel look;
    const auto size = look.getTooltipSize ("Zoom in");
    const juce::Rectangle<int> area (0, 0, 1000, 800);

    // At (100, 100), left of and above the area's centre, the tip goes 24 px right of and 6 px
    // below the pointer: (124, 106). At (900, 700), in the opposite quarter, it goes to the other
    // side, and its right and bottom edges end 12 and 6 px short of the pointer.
    EXPECT_EQ (look.getTooltipBounds ("Zoom in", { 100, 100 }, area), juce::Rectangle<int> (124, 106, size.x, size.y));
    EXPECT_EQ (look.getTooltipBounds ("Zoom in", { 900, 700 }, area),
               juce::Rectangle<int> (900 - size.x - 12, 700 - size.y - 6, size.x, size.y));
    // One pixel from the right edge and near the top, a tip placed to the right would leave the
    // area.
    EXPECT_TRUE (area.contains (look.getTooltipBounds ("Zoom in", { 999, 1 }, area)));
}

//==============================================================================
namespace
{
    // Kept at namespace scope because the player is a plain function that captures nothing. The
    // count survives the test body, so the test sets it to 0 before use.
    int alertSoundsPlayed = 0;
    void countAlertSound()   { ++alertSoundsPlayed; }
}

TEST (SxMainLookAndFeelTest, AlertSoundPlaysOnlyWhileTheApplicationAllowsIt)
{
    SxMainLookAndFeel look;
    SxMainLookAndFeel::setAlertSoundPlayer (&countAlertSound);
    alertSoundsPlayed = 0;

    // A precondition: the first call must run with no application services in place, so services
    // left over from another test would stop this one here.
    ASSERT_EQ (getAppServices(), nullptr);
    look.playAlertSound();
    EXPECT_EQ (alertSoundsPlayed, 0) << "no application";

    {
        TestAppServices app;
        look.playAlertSound();
        EXPECT_EQ (alertSoundsPlayed, 0) << "flag false after construction";

        app.alertSoundAllowed = true;
        look.playAlertSound();
        EXPECT_EQ (alertSoundsPlayed, 1);

        app.alertSoundAllowed = false;
        look.playAlertSound();
        EXPECT_EQ (alertSoundsPlayed, 1);
    }

    // The player was set through a static call and so outlasts this look; clearing it stops later
    // tests from calling the counter.
    SxMainLookAndFeel::setAlertSoundPlayer (nullptr);
}

//==============================================================================
TEST (SxMainWindowLookAndFeelTest, DarkMenusIgnoreTheEntrysOwnColour)
{
    SxMainWindowLookAndFeel look;
    const auto red = juce::Colours::red;

    MenuItem item;
    item.colour = &red;
    EXPECT_EQ (drawItem (look, item).ofKind (Kind::glyph).front().colour, juce::Colour (0xfff5f5f5));

    item.highlighted = true;
    const auto highlighted = drawItem (look, item);
    EXPECT_EQ (highlighted.ofKind (Kind::fill).front().colour, juce::Colour (0xff5e5e5e));
    // Here the highlight covers all of the 160 by 20 entry, whereas the main look insets it by a
    // pixel. The corner pixel below confirms this in the image.
    EXPECT_EQ (highlighted.ofKind (Kind::fill).front().bounds, juce::Rectangle<float> (0, 0, 160, 20));
    EXPECT_EQ (highlighted.ofKind (Kind::glyph).front().colour, juce::Colour (0xfff5f5f5));
    EXPECT_EQ (highlighted.image.getPixelAt (0, 0), juce::Colour (0xff5e5e5e)) << "the whole entry";

    MenuItem inactive;
    inactive.active = false;
    EXPECT_NEAR (drawItem (look, inactive).ofKind (Kind::glyph).front().colour.getFloatAlpha(), 0.3f, 0.005f);
}

TEST (SxMainWindowLookAndFeelTest, BackgroundsAndBubbleHaveTheWindowsColours)
{
    SxMainWindowLookAndFeel look;
    juce::MenuBarComponent bar (nullptr);
    bar.setSize (300, 24);

    EXPECT_EQ (record (20, 20, [&] (juce::Graphics& g) { look.drawPopupMenuBackground (g, 20, 20); }).image.getPixelAt (10, 10),
               juce::Colour (0xff404040));
    EXPECT_EQ (record (20, 20, [&] (juce::Graphics& g) { look.drawMenuBarBackground (g, 20, 20, false, bar); }).image.getPixelAt (10, 10),
               juce::Colour (0xff282828));

    // Hovering without an open menu is enough for the highlight. Its fill, 0xff404040, is the
    // colour of the pop-up background checked above.
    const auto open = record (60, 24, [&] (juce::Graphics& g) { look.drawMenuBarItem (g, 60, 24, 0, "Edit", true, false, true, bar); });
    EXPECT_EQ (open.ofKind (Kind::fill).front().colour, juce::Colour (0xff404040));
    EXPECT_EQ (open.ofKind (Kind::glyph).front().colour, juce::Colour (0xfff5f5f5));

    BubbleStandIn bubble;
    const auto drawn = record (120, 80, [&] (juce::Graphics& g)
    {
        look.drawBubble (g, bubble, { 60.0f, 2.0f }, { 10.0f, 20.0f, 100.0f, 50.0f });
    });
    const auto fills = drawn.ofKind (Kind::fill);
    ASSERT_EQ (fills.size(), 2u) << "the body, then its stroke";
    EXPECT_EQ (fills[0].colour, juce::Colour (0xff3a3a3a));
    EXPECT_EQ (fills[1].colour, juce::Colour (0xccffffff));
    // The body given starts at x = 10 and is inset to 10.5. A 2 px stroke reaches 1 px to each
    // side of that outline, so its own bounds start at 9.5.
    EXPECT_NEAR (fills[0].bounds.getX(), 10.5f, 0.01f) << "the body inset by half a pixel";
    EXPECT_NEAR (fills[1].bounds.getX(), 9.5f, 0.01f) << "stroked 2 px wide";
    // (60, 45) is the centre of the body rectangle, well away from the translucent stroke, so it
    // shows the plain fill.
    EXPECT_EQ (drawn.image.getPixelAt (60, 45), juce::Colour (0xff3a3a3a));
}

//==============================================================================
TEST (SxNoDisableButtonTest, LabelLooksTheSameEnabledAndDisabled)
{
    // Builds a new label for each call, so the two images being compared can differ only through
    // the look and the enabled flag. Text, background and outline all get visible colours, so
    // dimming in any of them would change pixels.
    const auto paintLabel = [] (juce::LookAndFeel& look, bool enabled)
    {
        juce::Label label ("entry", "Holiday Script");
        label.setLookAndFeel (&look);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff3c3c3c));
        label.setColour (juce::Label::outlineColourId, juce::Colour (0xff4fc3d4));
        label.setSize (120, 22);
        label.setEnabled (enabled);
        auto image = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);
        label.setLookAndFeel (nullptr);
        return image;
    };

    // Walks over the size of the first image only, which is enough because both come from labels
    // of 120 by 22.
    const auto samePixels = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };

    auto* shared = getSxNoDisableButton();
    EXPECT_EQ (shared, getSxNoDisableButton()) << "one shared instance";
    EXPECT_TRUE (samePixels (paintLabel (*shared, true), paintLabel (*shared, false)));

    // The control case: if the enabled flag never reached the drawing, the equality above would
    // pass for any look, so a plain V2 look has to show a difference.
    juce::LookAndFeel_V2 plain;
    EXPECT_FALSE (samePixels (paintLabel (plain, true), paintLabel (plain, false))) << "JUCE's own look dims it";
}

//==============================================================================
TEST (LookAndFeelDefaultsTest, TheColoursTheLooksLeaveInPlaceAreJucesV2Defaults)
{
    // The main-window look draws its menu text in 0xfff5f5f5, yet its textColourId must still read
    // as V2's black. Its dark menu colours are therefore not stored under these IDs, and code that
    // calls findColour on it gets the light defaults.
    const std::pair<int, juce::uint32> defaults[] = {
        { juce::PopupMenu::backgroundColourId,            0xffffffff },
        { juce::PopupMenu::textColourId,                  0xff000000 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x991111aa },
        { juce::PopupMenu::highlightedTextColourId,       0xffffffff },
        { juce::ComboBox::backgroundColourId,             0xffffffff },
        { juce::ComboBox::textColourId,                   0xff000000 },
        { juce::ComboBox::arrowColourId,                  0x99000000 },
        { juce::Slider::backgroundColourId,               0x00000000 },
        { juce::Slider::thumbColourId,                    0xffbbbbff },
        { juce::Slider::trackColourId,                    0x7fffffff },
        { juce::Slider::textBoxTextColourId,              0xff000000 },
        { juce::Slider::textBoxBackgroundColourId,        0xffffffff },
        { juce::Slider::textBoxHighlightColourId,         0x401111ee },
        { juce::Slider::textBoxOutlineColourId,           0xb2808080 },
        { juce::Label::backgroundColourId,                0x00000000 },
        { juce::Label::outlineColourId,                   0x00000000 },
        { juce::Label::textColourId,                      0xff000000 },
        { juce::BubbleComponent::backgroundColourId,      0xeeeeeebb },
        { 0x1007000 /* ColourSelector::backgroundColourId */, 0xffe5e5e5 },
    };

    SxMainLookAndFeel main;
    SxMainWindowLookAndFeel window;

    for (auto& [id, argb] : defaults)
    {
        SCOPED_TRACE (juce::String::toHexString (id).toStdString());
        // Checks the table against JUCE itself first. A failure here means that the library's
        // default differs from the table; a failure only in the next two lines means that a look
        // has changed the colour.
        EXPECT_EQ (juce::LookAndFeel_V2().findColour (id).getARGB(), argb);
        EXPECT_EQ (main.findColour (id).getARGB(), argb);
        EXPECT_EQ (window.findColour (id).getARGB(), argb);
    }
}
