#include "toolkit/dialogs/SxAlertComponent.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/dialogs/SxAlertPaintComponent.h"
#include "toolkit/dialogs/SxDialogPanelComponent.h"
#include "tests/support/toolkit-gui/RecordingGraphicsContext.h"
#include "tests/toolkit/dialogs/DialogTestSupport.h"

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace SxAlertComponentTestFile
{

using namespace dialogtest;

namespace
{
    const char* const tooManyLayers = "Cannot add this as it will exceed the maximum number of layers.";
}

//==============================================================================
class SxAlertComponentTest : public DialogFixture
{
protected:
    SxAlertComponent* open (SxControlChangedCallback* callback)
    {
        auto* alert = new SxAlertComponent ("ExceededLayers", "Too Many Layers", tooManyLayers, callback);
        watched = alert;
        return alert;
    }

    /** An alert on the test clock that has slid in and anchored itself. */
    SxAlertComponent* openAndArrive (SxControlChangedCallback* callback)
    {
        auto* alert = open (callback);
        useTestClock (alert->animator);
        advance (alert->animator, 300);
        alert->timerCallback (1);
        recorder().events.clear();
        return alert;
    }

    juce::Component::SafePointer<SxAlertComponent> watched;
};

TEST_F (SxAlertComponentTest, DropsInThenAnchorsCentredSoItFollowsTheWindowWidth)
{
    auto* alert = open (&recorder());
    useTestClock (alert->animator);

    EXPECT_EQ (juce::String ("ExceededLayers"), alert->getName());
    EXPECT_EQ (alert, windowContent().getChildren().getLast());
    EXPECT_EQ (juce::Rectangle<int> (212, -201, 600, 200), alert->getBounds());
    EXPECT_TRUE (alert->isCurrentlyModal (false));
    EXPECT_EQ (juce::StringArray ({ "show ExceededLayers true" }), recorder().events);
    EXPECT_TRUE (alert->isTimerRunning (1));

    advance (alert->animator, 299);
    EXPECT_TRUE (alert->animator.isAnimating (alert));
    advance (alert->animator, 1);
    EXPECT_FALSE (alert->animator.isAnimating (alert));
    EXPECT_EQ (juce::Rectangle<int> (212, -25, 600, 200), alert->getBounds());

    alert->timerCallback (1);
    EXPECT_FALSE (alert->isTimerRunning (1)) << "every id stops when it fires";
    EXPECT_EQ (juce::String ("(parent.width / 2) - (width / 2), -25, left + 600, top + 200"), getLayoutExpression (*alert));
    EXPECT_NE (nullptr, alert->getPositioner());

    windowContent().setSize (1300, 700);
    EXPECT_EQ (juce::Rectangle<int> (350, -25, 600, 200), alert->getBounds());
}

TEST_F (SxAlertComponentTest, HoldsTheIconTitleMessageAndOk)
{
    auto* alert = openAndArrive (&recorder());

    auto* frame = dynamic_cast<SxDialogPanelComponent*> (alert->getChildComponent (0));
    ASSERT_NE (nullptr, frame);
    EXPECT_EQ (alert->getLocalBounds(), frame->getBounds());
    EXPECT_NE (nullptr, findNamed (*frame, "mainContainer")) << "the frame is built";

    SxImageComponent* icon = nullptr;
    for (auto* child : alert->getChildren())
        if (auto* image = dynamic_cast<SxImageComponent*> (child))
            icon = image;

    ASSERT_NE (nullptr, icon);
    EXPECT_EQ (juce::Rectangle<int> (20, 55, 120, 120), icon->getBounds());
    EXPECT_EQ (1024, icon->getImage().getWidth());
    EXPECT_TRUE (icon->getImage() == InterfacePictures::get ("icon_png"));

    ASSERT_NE (nullptr, alert->titleLabel);
    EXPECT_EQ (juce::String ("SxAlertLabel"), alert->titleLabel->getName());
    EXPECT_EQ (juce::String ("Too Many Layers"), alert->titleLabel->getText());
    EXPECT_EQ (juce::Rectangle<int> (205, 35, 190, 23), alert->titleLabel->getBounds());
    EXPECT_EQ (juce::Justification::centred, alert->titleLabel->getJustificationType().getFlags());
    EXPECT_EQ (juce::Colour (250, 250, 250), alert->titleLabel->findColour (juce::Label::textColourId));

    ASSERT_NE (nullptr, alert->messageComponent);
    EXPECT_EQ (juce::Rectangle<int> (150, 55, 435, 90), alert->messageComponent->getBounds());
    EXPECT_EQ (juce::String (tooManyLayers), alert->messageComponent->text);
    EXPECT_TRUE (alert->messageComponent->getName().isEmpty());

    ASSERT_NE (nullptr, alert->doneButton);
    EXPECT_EQ (juce::String ("sxAlertDoneButton"), alert->doneButton->getName());
    EXPECT_EQ (97, alert->doneButton->getWidth());
    EXPECT_EQ (31, alert->doneButton->getHeight());
    EXPECT_EQ (149, alert->doneButton->getY());
    EXPECT_NEAR (300.0, alert->doneButton->getBounds().toDouble().getCentreX(), 1.0);
    EXPECT_TRUE (alert->doneButton->getNormalImage() == InterfacePictures::get ("alert_button_blue"));
    EXPECT_TRUE (alert->doneButton->getDownImage() == InterfacePictures::get ("alert_button_blue_pressed"));

    auto* caption = dynamic_cast<juce::Label*> (findNamed (*alert->doneButton, "doneLabel"));
    ASSERT_NE (nullptr, caption);
    EXPECT_EQ (juce::String ("OK"), caption->getText());
    bool clicksOnCaption = true, clicksOnItsChildren = true;
    caption->getInterceptsMouseClicks (clicksOnCaption, clicksOnItsChildren);
    EXPECT_FALSE (clicksOnCaption) << "clicks reach the button";
    EXPECT_EQ (juce::Colour (250, 250, 250), caption->findColour (juce::Label::textColourId));
}

TEST_F (SxAlertComponentTest, OkSlidesUpReleasesAndReportsAt300AndDeletesAt600)
{
    auto* alert = openAndArrive (&recorder());

    alert->buttonClicked (alert->doneButton);
    EXPECT_TRUE (alert->isCurrentlyModal (false)) << "modal until the slide has ended";
    EXPECT_TRUE (recorder().events.isEmpty());
    EXPECT_TRUE (alert->isTimerRunning (2));
    EXPECT_TRUE (alert->isTimerRunning (3));
    EXPECT_EQ (nullptr, alert->getPositioner());

    advance (alert->animator, 300);
    EXPECT_EQ (juce::Rectangle<int> (212, -272, 600, 200), alert->getBounds()) << "up by its height + 47";

    alert->timerCallback (2);
    EXPECT_EQ (juce::StringArray ({ "hide ExceededLayers", "changed ExceededLayers" }), recorder().events);
    EXPECT_EQ (alert, recorder().senders.getFirst());
    EXPECT_FALSE (alert->isCurrentlyModal (false));
    EXPECT_FALSE (alert->isTimerRunning (2));
    EXPECT_NE (nullptr, watched.getComponent()) << "the alert still exists when its owner is told";

    alert->timerCallback (3);
    EXPECT_EQ (nullptr, watched.getComponent());
    EXPECT_EQ (2, recorder().events.size());
}

TEST_F (SxAlertComponentTest, ASecondClickWhileMovingIsIgnored)
{
    auto* alert = open (&recorder());
    useTestClock (alert->animator);

    alert->buttonClicked (alert->doneButton);
    EXPECT_FALSE (alert->isTimerRunning (2)) << "ignored while sliding in";

    advance (alert->animator, 300);
    alert->buttonClicked (alert->doneButton);
    advance (alert->animator, 150);
    alert->buttonClicked (alert->doneButton);
    advance (alert->animator, 150);
    EXPECT_EQ (-272, alert->getY()) << "the second click did not restart the slide";

    alert->timerCallback (2);
    alert->timerCallback (3);
    EXPECT_EQ (1, recorder().senders.size());
}

TEST_F (SxAlertComponentTest, ANullCallbackClosesSilently)
{
    auto* alert = openAndArrive (nullptr);

    alert->buttonClicked (alert->doneButton);
    advance (alert->animator, 300);
    alert->timerCallback (2);
    alert->timerCallback (3);

    EXPECT_EQ (nullptr, watched.getComponent());
    EXPECT_EQ (juce::StringArray ({ "hide ExceededLayers" }), recorder().events);
    EXPECT_EQ (0, juce::Component::getNumCurrentlyModalComponents());
}

TEST_F (SxAlertComponentTest, ARealRunReportsAfterTheSlideWhileTheAlertStillExists)
{
    showOnDesktop();

    struct Watcher : public SxControlChangedCallback
    {
        void controlChanged (juce::Component* sender) override
        {
            reportedAt = juce::Time::getMillisecondCounter();
            senderAlive = sender != nullptr && sender->getParentComponent() != nullptr;
            modalAtReport = juce::Component::getNumCurrentlyModalComponents();
        }

        juce::uint32 reportedAt = 0;
        bool senderAlive = false;
        int modalAtReport = -1;
    } owner;

    auto* alert = open (&owner);
    ASSERT_TRUE (pumpUntil ([alert] { return getLayoutExpression (*alert).contains ("-25")
                                                 && ! alert->animator.isAnimating (alert); }, 5000));
    EXPECT_EQ (-25, alert->getY());

    auto* done = alert->doneButton;
    const auto clicked = juce::Time::getMillisecondCounter();
    clickAt (*done, { 48.0f, 15.0f });
    clickAt (*done, { 48.0f, 15.0f });

    ASSERT_TRUE (pumpUntil ([&owner] { return owner.reportedAt != 0; }, 10000));
    // Half the delay at least: JUCE's timer thread counts a new timer from its own last wake-up, so
    // under load a timer can fire well before its delay; the bound tells waiting from not waiting.
    EXPECT_GE (owner.reportedAt - clicked, 150u);
    EXPECT_TRUE (owner.senderAlive);
    EXPECT_EQ (0, owner.modalAtReport) << "the overlay is released before the owner is told";
    EXPECT_EQ (juce::StringArray ({ "show ExceededLayers true", "hide ExceededLayers" }), recorder().events);

    ASSERT_TRUE (pumpUntil ([this] { return watched == nullptr; }, 10000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - clicked, 300u);
}

//==============================================================================
namespace
{
    using Kind = RecordingGraphicsContext::Kind;

    struct Line
    {
        float baseline;
        juce::String text;
    };

    /** The glyph rows paint would draw, top to bottom, each with its text. */
    std::vector<Line> linesOf (juce::GlyphArrangement& glyphs)
    {
        std::vector<Line> lines;

        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        {
            const auto& glyph = glyphs.getGlyph (i);

            if (lines.empty() || lines.back().baseline != glyph.getBaselineY())
                lines.push_back ({ glyph.getBaselineY(), {} });

            lines.back().text << juce::String::charToString (glyph.getCharacter());
        }

        for (auto& line : lines)
            line.text = line.text.trim();

        return lines;
    }

    juce::String numberedLines (int count)
    {
        juce::StringArray lines;

        for (int i = 1; i <= count; ++i)
            lines.add ("line " + juce::String (i));

        return lines.joinIntoString ("\n");
    }

    /** No line is narrower than its text set in the plain 17 px font. */
    bool neverSqueezed (juce::GlyphArrangement& glyphs)
    {
        const juce::Font font (SxAlertPaintComponent::fontHeight);
        int start = 0;

        while (start < glyphs.getNumGlyphs())
        {
            int end = start;
            juce::String text;

            while (end < glyphs.getNumGlyphs() && glyphs.getGlyph (end).getBaselineY() == glyphs.getGlyph (start).getBaselineY())
                text << juce::String::charToString (glyphs.getGlyph (end++).getCharacter());

            const auto laidOut = glyphs.getBoundingBox (start, end - start, true).getWidth();
            if (laidOut < font.getStringWidthFloat (text) - 0.5f)
            {
                ADD_FAILURE() << "\"" << text << "\" squeezed to " << laidOut << " from " << font.getStringWidthFloat (text);
                return false;
            }

            start = end;
        }

        return true;
    }
}

TEST (SxAlertPaintComponent, DrawsTheTextLeftJustifiedIn17PxNearWhite)
{
    SxAlertPaintComponent message;
    message.text = tooManyLayers;
    message.setSize (435, 90);

    const auto recording = RecordingGraphicsContext::record (435, 90, [&message] (juce::Graphics& g) { message.paint (g); });
    const auto glyphs = recording.ofKind (Kind::glyph);

    ASSERT_FALSE (glyphs.empty());
    EXPECT_EQ (17.0f, glyphs.front().fontHeight);
    EXPECT_EQ (juce::Colour (250, 250, 250), glyphs.front().colour);
    EXPECT_LT (glyphs.front().bounds.getX(), 2.0f) << "left-justified";
    EXPECT_TRUE (message.getName().isEmpty());
}

TEST (SxAlertPaintComponent, KeepsLineBreaksShowsAtMostEightLinesAndNeverSqueezes)
{
    struct Case
    {
        const char* what;
        juce::String text;
        float height;
        int lines;
        const char* first;
        const char* last;
    };

    const Case cases[] = {
        { "explicit breaks kept",          "First line\nSecond\n\nFourth", 400.0f, 4, "First line", "Fourth" },
        { "CR LF breaks kept",             "One\r\nTwo",                   400.0f, 2, "One", "Two" },
        { "twelve lines, eight shown",     numberedLines (12),             400.0f, 8, "line 1", "line 8..." },
        { "the alert's area fits five",    numberedLines (7),               90.0f, 5, "line 1", "line 5..." },
        { "a long paragraph wraps",        juce::String::repeatedString ("word ", 200), 400.0f, 8, "word", "..." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto glyphs = SxAlertPaintComponent::layOutText (c.text, 435.0f, c.height);
        const auto lines = linesOf (glyphs);

        ASSERT_EQ ((size_t) c.lines, lines.size());
        EXPECT_TRUE (lines.front().text.startsWith (c.first)) << lines.front().text;
        EXPECT_TRUE (lines.back().text.endsWith (c.last)) << lines.back().text;
        EXPECT_TRUE (neverSqueezed (glyphs));

        const auto box = glyphs.getBoundingBox (0, -1, false);
        EXPECT_GE (box.getX(), -0.5f);
        EXPECT_LE (box.getRight(), 435.5f);
        EXPECT_GE (box.getY(), -0.5f);
        EXPECT_LE (box.getBottom(), c.height + 0.5f);
    }
}

} // namespace SxAlertComponentTestFile
