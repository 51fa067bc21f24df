/*
 * Tests the frame that a panel builds around itself, its title, the extra strip of a dialog panel
 * and the activity card. A panel holds nothing until createFrame, which adds mainContainer and,
 * unless the title bar is hidden, the title label beside it. The parameterised test runs one set
 * of checks over the variants in frameCases; the plain tests cover resizing, the timing of the
 * title, later content and painting. Child order matters throughout and is checked by index,
 * because JUCE paints later children over earlier ones.
 */
#include "toolkit/base/ActivityIndicator.h"
#include "toolkit/base/ColorComponent.h"
#include "toolkit/base/HorizontalTileComponent.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/dialogs/SxActivityContainer.h"
#include "toolkit/dialogs/SxDialogPanelComponent.h"
#include "toolkit/dialogs/SxPanelComponent.h"

#include <gtest/gtest.h>

namespace
{
    using Bounds = juce::Rectangle<int>;

    // Looks at direct children only and returns the first with that name, or null when none has
    // it.
    juce::Component* findChild (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == name)
                return child;

        return nullptr;
    }

    // Call it after createFrame: before that the panel has no children, so there is nothing to
    // return a reference to.
    juce::Component& mainContainerOf (SxPanelComponent& panel)
    {
        auto* container = findChild (panel, "mainContainer");
        jassert (container != nullptr);
        return *container;
    }

    // One variant of the frame, measured in a 400 x 300 panel. The length of frame doubles as the
    // expected child count: six with a title strip, five without.
    struct FrameCase
    {
        // Also becomes the last part of the test's name, so it must be unique in the table and
        // made of letters, digits or underscores.
        const char* name;
        bool hideTitleBar, extraBottomSpace;
        // mainContainer's children in order: title strip (absent with hideTitleBar), body, footer, top inset,
        // centre inset, backing.
        std::vector<Bounds> frame;
        // Whether the label is a child of the panel. It is created in either case, so a hidden
        // title bar leaves it without a parent.
        bool labelShown;
    };

    // GoogleTest prints a failing parameter through this operator; without it the output would be
    // the struct's raw bytes.
    std::ostream& operator<< (std::ostream& out, const FrameCase& c)   { return out << c.name; }

    // Title strip and footer are 27 high, so the plain body gets 300 - 27 - 27 = 246. The insets
    // leave 3 pixels at either side (400 - 6 = 394), the backing 5 (390). Extra bottom space takes
    // 10 off the centre inset and the backing alone, 246 to 236. Without a title bar the body
    // starts at 0 and is 273 high, while centre inset and backing start at 23 and so end at 296.
    const FrameCase frameCases[] = {
        { "Plain", false, false,
          { { 0, 0, 400, 27 }, { 0, 27, 400, 246 }, { 0, 273, 400, 27 }, { 3, 30, 394, 27 }, { 3, 27, 394, 246 },
            { 5, 27, 390, 246 } }, true },
        { "ExtraBottomSpace", false, true,
          { { 0, 0, 400, 27 }, { 0, 27, 400, 246 }, { 0, 273, 400, 27 }, { 3, 30, 394, 27 }, { 3, 27, 394, 236 },
            { 5, 27, 390, 236 } }, true },
        { "HiddenTitleBar", true, false,
          { { 0, 0, 400, 273 }, { 0, 273, 400, 27 }, { 3, 23, 394, 27 }, { 3, 23, 394, 273 }, { 5, 23, 390, 273 } },
          false },
    };
}

class SxPanelFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P (SxPanelFrameTest, BuildsTheFrameInOrderAtItsBounds)
{
    const auto& c = GetParam();
    SxPanelComponent panel (c.hideTitleBar, c.extraBottomSpace);
    panel.setSize (400, 300);
    panel.setTitle ("Background");
    panel.createFrame();

    auto& container = mainContainerOf (panel);
    EXPECT_EQ (container.getBounds(), Bounds (0, 0, 400, 300));
    // Has to stop the test on a mismatch, as the loop after it reads both lists by the same index.
    ASSERT_EQ (container.getNumChildComponents(), (int) c.frame.size());

    for (int i = 0; i < (int) c.frame.size(); ++i)
        EXPECT_EQ (container.getChildComponent (i)->getBounds(), c.frame[(size_t) i]) << "child " << i;

    // The kinds, from the end: backing, centre inset, top inset, footer, body (, title strip).
    const int n = container.getNumChildComponents();
    // Counting from the end gives one set of indexes for both shapes: the body at n - 5 is child 1
    // of six, or child 0 of five.
    auto* backing = dynamic_cast<ColorComponent*> (container.getChildComponent (n - 1));
    ASSERT_NE (backing, nullptr);
    EXPECT_EQ (backing->colour, juce::Colour (32, 32, 32));
    EXPECT_TRUE (backing->isOpaque());
    EXPECT_EQ (container.getChildComponent (n - 2)->getName(), "centerInsetImgComp");
    EXPECT_EQ (container.getChildComponent (n - 3)->getName(), "topInsetImgComp");
    EXPECT_NE (dynamic_cast<SxImageComponent*> (container.getChildComponent (n - 2)), nullptr);

    // What comes before the top inset is tiled strips: three with a title bar, two without.
    for (int i = 0; i < n - 3; ++i)
        EXPECT_NE (dynamic_cast<HorizontalTileComponent*> (container.getChildComponent (i)), nullptr) << "strip " << i;

    EXPECT_TRUE (container.getChildComponent (n - 4)->isOpaque()) << "footer";
    EXPECT_TRUE (container.getChildComponent (n - 5)->isOpaque()) << "body";

    ASSERT_NE (panel.titleLabel, nullptr);
    EXPECT_EQ (panel.titleLabel->getName(), "SxPanelComponentTitleLabel");
    EXPECT_EQ (panel.titleLabel->getText(), "Background");
    EXPECT_EQ (panel.titleLabel->findColour (juce::Label::textColourId), juce::Colour (250, 250, 250));
    EXPECT_EQ (panel.titleLabel->getJustificationType(), juce::Justification::centred);

    if (c.labelShown)
    {
        EXPECT_EQ (panel.titleLabel->getParentComponent(), &panel);
        // (400 - 190) / 2 = 105 centres the label across the panel.
        EXPECT_EQ (panel.titleLabel->getBounds(), Bounds (105, 3, 190, 23));
    }
    else
    {
        EXPECT_EQ (panel.titleLabel->getParentComponent(), nullptr);
        EXPECT_EQ (panel.getNumChildComponents(), 1) << "only mainContainer";
    }
}

INSTANTIATE_TEST_SUITE_P (Variants, SxPanelFrameTest, ::testing::ValuesIn (frameCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (SxPanelComponentTest, FrameFollowsThePanelsSizeAndTheTitleStaysCentred)
{
    SxPanelComponent panel (false, false);
    panel.setSize (400, 300);
    panel.createFrame();
    // The frame already exists at 400 x 300, so the bounds expected next can only come from a new
    // layout on resizing.
    panel.setSize (256, 500);

    auto& container = mainContainerOf (panel);
    // The footer starts at 500 - 27 = 473, the backing is 256 - 10 = 246 wide and 500 - 54 = 446
    // high, and the title starts at (256 - 190) / 2 = 33.
    EXPECT_EQ (container.getChildComponent (2)->getBounds(), Bounds (0, 473, 256, 27)) << "footer";
    EXPECT_EQ (container.getChildComponent (5)->getBounds(), Bounds (5, 27, 246, 446)) << "backing";
    EXPECT_EQ (panel.titleLabel->getBounds(), Bounds (33, 3, 190, 23));
}

TEST (SxPanelComponentTest, TitleSetBeforeTheFrameShowsOnceBuiltAndAfterwardsAtOnce)
{
    SxPanelComponent panel (false, false);
    panel.setSize (300, 200);

    // With no label yet, the text is kept in title, and createFrame puts it into the label it
    // makes.
    panel.setTitle ("Shadow");
    EXPECT_EQ (panel.title, "Shadow");
    EXPECT_EQ (panel.titleLabel, nullptr);
    EXPECT_EQ (panel.getNumChildComponents(), 0) << "nothing is built before createFrame";

    panel.createFrame();
    ASSERT_NE (panel.titleLabel, nullptr);
    EXPECT_EQ (panel.titleLabel->getText(), "Shadow");

    panel.setTitle ("Snow");
    EXPECT_EQ (panel.titleLabel->getText(), "Snow");
}

TEST (SxPanelComponentTest, ContentAddedLaterGoesAboveTheFrameInThePanel)
{
    SxPanelComponent panel (false, false);
    panel.setSize (300, 200);
    panel.createFrame();

    auto* content = new juce::Component ("content");
    panel.addAndMakeVisible (content);

    // Container and title label are the first two children, so content lands at index 2 and is
    // painted over both.
    ASSERT_EQ (panel.getNumChildComponents(), 3);
    EXPECT_EQ (panel.getChildComponent (0)->getName(), "mainContainer");
    EXPECT_EQ (panel.getChildComponent (1), panel.titleLabel);
    EXPECT_EQ (panel.getChildComponent (2), content);
}

TEST (SxPanelComponentTest, PaintsTheBackingInsideTheFrame)
{
    SxPanelComponent panel (false, false);
    panel.setSize (300, 200);
    panel.createFrame();

    // A scale of 1 makes image pixels equal to panel coordinates. At a height of 200 the title
    // strip covers y 0 to 26, the body 27 to 172 and the footer 173 to 199, so the samples at 100,
    // 12 and 190 fall one in each.
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (150, 100), juce::Colour (32, 32, 32));
    EXPECT_EQ (image.getPixelAt (150, 12).getAlpha(), 255) << "title strip";
    EXPECT_EQ (image.getPixelAt (150, 190).getAlpha(), 255) << "footer";
}

TEST (SxDialogPanelComponentTest, DialogTitleBarIsACentreInsetStripAcrossTheTop)
{
    SxDialogPanelComponent dialog;
    dialog.setSize (320, 180);
    EXPECT_FALSE (dialog.hideTitleBar);
    EXPECT_FALSE (dialog.extraBottomSpace);

    dialog.createFrame();
    // Counted after createFrame, because the new strip is expected at the end of the child list,
    // above the frame.
    const int before = dialog.getNumChildComponents();
    dialog.createDialogTitleBar();

    ASSERT_EQ (dialog.getNumChildComponents(), before + 1);
    auto* strip = dynamic_cast<HorizontalTileComponent*> (dialog.getChildComponent (before));
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->getBounds(), Bounds (0, 0, 320, 27));
}

//==============================================================================
TEST (SxActivityContainerTest, CardLabelAndSpinnerSitWhereTheyShould)
{
    SxActivityContainer card;

    EXPECT_EQ (card.getWidth(), 236);
    EXPECT_EQ (card.getHeight(), 169);
    EXPECT_EQ (card.getName(), juce::String());

    auto* picture = dynamic_cast<SxImageComponent*> (card.getChildComponent (0));
    ASSERT_NE (picture, nullptr);
    EXPECT_EQ (picture->getBounds(), Bounds (0, 0, 236, 169));
    EXPECT_EQ (picture->getImagePlacement(), juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit));
    // Twice the card's width of 236, so the picture is scaled down when it is drawn.
    EXPECT_EQ (picture->getImage().getWidth(), 472);

    auto& label = card.getTitleLabel();
    EXPECT_EQ (label.getName(), "SxActivityContainerTitleLabel");
    EXPECT_EQ (label.getParentComponent(), &card);
    // Half of 236 is 118, and 118 - 150 = -32; the right edge at 268 is also 32 outside.
    // Downwards, 80 % of 169 is 135.2, less half of 23 gives 123.7, rounded to 124.
    EXPECT_EQ (label.getBounds(), Bounds (-32, 124, 300, 23)) << "centred on 50 % and 80 %, overhanging equally";
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (250, 250, 250));
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);

    auto& spinner = card.getActivityIndicator();
    EXPECT_EQ (spinner.getParentComponent(), &card);
    EXPECT_EQ (spinner.getBounds(), Bounds (65, 15, 100, 100));
}

TEST (SxActivityContainerTest, StartStopFinishedAndTitleDriveTheCard)
{
    SxActivityContainer card;
    auto& spinner = card.getActivityIndicator();

    struct Listener : public juce::Label::Listener
    {
        void labelTextChanged (juce::Label*) override   { ++changes; }
        int changes = 0;
    } listener;

    card.getTitleLabel().addListener (&listener);
    card.setTitle ("Rendering...");
    EXPECT_EQ (card.getTitleLabel().getText(), "Rendering...");
    // No message loop has run since setTitle, so the listener was called synchronously, within it.
    EXPECT_EQ (listener.changes, 1) << "set with a change notification";
    // The listener is declared after the card and so destroyed before it; the label must not be
    // left holding its pointer.
    card.getTitleLabel().removeListener (&listener);

    EXPECT_FALSE (spinner.isTimerRunning());
    card.startActivity();
    EXPECT_TRUE (spinner.isTimerRunning());
    card.stopActivity();
    EXPECT_FALSE (spinner.isTimerRunning());

    card.setActivityFinished (true);
    EXPECT_TRUE (spinner.isFinished());
    EXPECT_TRUE (spinner.isVisible()) << "the finished picture stays on show";
    card.setActivityFinished (false);
    EXPECT_FALSE (spinner.isFinished());
}
