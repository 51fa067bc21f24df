/*
 * Checks tabbed pages: a strip of buttons, a controller that shows one page by alpha 1 and hides
 * the others by alpha 0, and a caption bubble that names the clicked tab and then removes itself.
 * The fixture links strip and controller in both directions and owns the pages, so a selection
 * made at either end can be followed to the other, to the layer's stored index and to a recording
 * callback. Tests that need tabs call fill() first, since it creates the pages and hands their
 * buttons to the strip. Further tests cover a page on its own, the bubble's placement and timers,
 * and who deletes pages and buttons.
 */
#include "core/app/GlobalAppComponent.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/base/SxLayoutController.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "toolkit/controls/SxMainTabController.h"
#include "toolkit/controls/SxMainTabControllerCallback.h"
#include "toolkit/controls/SxTabSegmentButton.h"
#include "toolkit/controls/SxTabSegmentController.h"
#include "toolkit/controls/SxTabTextAnimationComponent.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"
#include "tests/support/toolkit-gui/RecordingGraphicsContext.h"

#include <memory>
#include <vector>

//==============================================================================
/** The layer whose pages the tab tests show. */
class TabTestLayer : public Layer
{
};

namespace
{
    using Kind = RecordingGraphicsContext::Kind;

    // highlightFills() finds the selected tab's background by this exact colour, so it has to
    // match what the strip paints.
    const juce::Colour highlight (52, 52, 52);

    // Keeps the pages in the order they were reported, so a repeated report appears as an extra
    // entry.
    struct TabSelectionRecorder : public SxMainTabControllerCallback
    {
        void tabSelected (SxMainTabComponent* page) override   { pages.push_back (page); }

        std::vector<SxMainTabComponent*> pages;
    };

    /** A control that counts its updates. */
    struct CountingTabControl : public SxComponent
    {
        CountingTabControl()                   { setSize (100, 30); }
        void update() override              { ++updates; }

        int updates = 0;
    };

    /** The caption bubbles now in the application component: its image children holding the message label. */
    juce::Array<SxImageComponent*> findBubbles (juce::Component& app)
    {
        juce::Array<SxImageComponent*> bubbles;

        // The application component can hold other images too, so the name of the first child
        // decides. The child count is tested first because getChildComponent (0) returns null on
        // an image without children.
        for (auto* child : app.getChildren())
            if (auto* image = dynamic_cast<SxImageComponent*> (child))
                if (image->getNumChildComponents() > 0
                     && image->getChildComponent (0)->getName() == "SxTabControllerMessageLabel")
                    bubbles.add (image);

        return bubbles;
    }

    // Gives an empty string when the first child is not a label, so a wrong bubble fails the
    // comparison instead of crashing the test.
    juce::String bubbleText (SxImageComponent& bubble)
    {
        auto* label = dynamic_cast<juce::Label*> (bubble.getChildComponent (0));
        return label != nullptr ? label->getText() : juce::String();
    }

    // One flat colour per picture, so reading a single pixel is enough to tell which picture was
    // drawn.
    juce::Image picture (int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        return image;
    }
}

//==============================================================================
/** A strip above a controller, linked both ways, in the application component; the test owns the pages as
    their layer would.
*/
class SxTabControllersTest : public ToolkitGuiFixture
{
protected:
    void SetUp() override
    {
        ToolkitGuiFixture::SetUp();

        layer = new TabTestLayer();
        manager.addLayer (layer);

        strip = std::make_unique<SxTabSegmentController>();
        strip->setBounds (300, 40, 256, 30);
        windowContent().addAndMakeVisible (strip.get());

        tabs = std::make_unique<SxMainTabController>();
        tabs->setBounds (300, 75, 256, 400);
        windowContent().addAndMakeVisible (tabs.get());

        // Both links are needed: through owner a click on the strip reaches the controller, and
        // through tabStrip the controller passes on its tabs and its selection.
        strip->owner = tabs.get();
        tabs->tabStrip = strip.get();
    }

    void TearDown() override
    {
        // A caption still running ends itself on its timers.
        pumpUntil ([this] { return findBubbles (windowContent()).isEmpty(); }, 3000);

        // The order matters. The controller goes first, while the pages it has to detach still
        // exist; the pages go next, while the strip still holds their buttons. A test may already
        // have reset the controller, and resetting an empty pointer does nothing.
        tabs.reset();
        pages.clear();
        strip.reset();
        ToolkitGuiFixture::TearDown();
    }

    /** What the application does when a layer is selected, with count pages titled "Page 0", ... */
    void fill (int count)
    {
        tabs->model = layer;
        // The controller lets go of the old pages before clear() deletes them, so a second fill()
        // in the same test starts from nothing.
        tabs->removeAllTabs();
        pages.clear();

        for (int i = 0; i < count; ++i)
        {
            auto* page = pages.add (new SxMainTabComponent (true, true));
            page->setName ("Page " + juce::String (i));
            page->tabCallback = &recorder;
            tabs->addTab (page);
        }

        // The strip gets the tabs after the last page is added, because the row's width and
        // visibility depend on their number. The selection comes last, as it needs both pages and
        // buttons. A new layer stores -1, and page 0 is then the one shown.
        tabs->forwardToTabStrip();
        tabs->setCurrentTabIndex (layer->getInitialPanelIndex(), false);
    }

    RecordingGraphicsContext::Entries highlightFills()
    {
        // Calls the strip's own paint(), which leaves out its child buttons, so the recording
        // holds just what the strip draws behind them. An empty result means that no tab is
        // highlighted.
        auto recording = RecordingGraphicsContext::record (strip->getWidth(), strip->getHeight(),
                                                           [this] (juce::Graphics& g) { strip->paint (g); });
        RecordingGraphicsContext::Entries fills;

        for (auto& entry : recording.ofKind (Kind::fill))
            if (entry.colour == highlight)
                fills.push_back (entry);

        return fills;
    }

    // The point is in the button's own coordinates. The strip must have been filled, and the tests
    // that click put the window on the desktop first.
    void clickTab (int index)
    {
        auto* button = strip->tabButtons[index];
        clickAt (*button, button->getLocalBounds().getCentre().toFloat());
    }

    LayerManager manager;
    TabTestLayer* layer = nullptr;
    std::unique_ptr<SxTabSegmentController> strip;
    std::unique_ptr<SxMainTabController> tabs;
    // Owns the pages, so clear() and remove() delete them. The ownership tests use this to delete
    // a page that the controller still lists.
    juce::OwnedArray<SxMainTabComponent> pages;
    TabSelectionRecorder recorder;
};

//==============================================================================
TEST_F (SxTabControllersTest, ASingleTabShowsNoRowAndTwoShowTheRowWithTheFirstSelected)
{
    fill (1);
    ASSERT_NE (nullptr, strip->buttonRow);
    EXPECT_FALSE (strip->buttonRow->isVisible());
    EXPECT_TRUE (highlightFills().empty());
    // Hiding the row does not hide the page: a single page is still shown.
    EXPECT_EQ (1.0f, pages[0]->getAlpha());

    fill (2);
    ASSERT_NE (nullptr, strip->buttonRow);
    EXPECT_TRUE (strip->buttonRow->isVisible());
    EXPECT_EQ (strip->tabButtons[0], strip->selectedButton);
    EXPECT_EQ (0, tabs->selectedIndex);
    EXPECT_EQ (1.0f, pages[0]->getAlpha());
    EXPECT_EQ (0.0f, pages[1]->getAlpha());
    EXPECT_EQ (-1, layer->initialPanelIndex) << "showing the first page is not stored";
    EXPECT_EQ (1u, highlightFills().size());
}

TEST_F (SxTabControllersTest, RowButtonsAndHighlightFollowTheButtonCount)
{
    for (bool centred : { true, false })
    {
        for (int n = 1; n <= 3; ++n)
        {
            SCOPED_TRACE (juce::String (n) + (centred ? " centred" : " at the left"));
            // Both settings are made before fill(), which builds and places the row. Without the
            // second, the row for one tab would stay hidden and have no highlight to measure.
            strip->centred = centred;
            strip->hideSingleTab = false;
            fill (n);

            // Each tab takes 38: a 24 wide button with 7 on either side. The strip is 256 wide, so
            // its middle is 128. Three centred tabs are 114 wide and start at 128 - 57 = 71, while
            // one tab starts at 128 - 19 = 109.
            const auto rowX = centred ? 128 - (n * 38) / 2 : 0;
            EXPECT_EQ (juce::Rectangle<int> (rowX, 0, n * 38, 30), strip->buttonRow->getBounds());

            for (int i = 0; i < n; ++i)
                EXPECT_EQ (juce::Rectangle<int> (7 + 38 * i, 3, 24, 24), strip->tabButtons[i]->getBounds()) << i;

            for (int selected = 0; selected < n; ++selected)
            {
                strip->setSelectedTab (selected, false, false);
                const auto fills = highlightFills();
                ASSERT_EQ (1u, fills.size());
                // The button's x is relative to the row and the highlight's to the strip, so rowX
                // is added and the 7 margin taken off. For the second of three centred tabs that
                // is 7 + 38 + 71 - 7 = 109, and the fill covers the whole 38 wide cell.
                EXPECT_EQ (juce::Rectangle<float> ((float) (7 + 38 * selected + rowX - 7), 0.0f, 38.0f, 30.0f), fills[0].bounds);
            }
        }
    }
}

TEST_F (SxTabControllersTest, ClickingATabShowsItsPageStoresItAndNamesItInTheBubble)
{
    showOnDesktop();
    fill (3);
    // Drops anything reported while filling, so the single entry expected below can come from the
    // click alone.
    recorder.pages.clear();

    // Taken before the click, so the measured time cannot be shorter than the bubble's life.
    // Nominally that is 300 + 1000 + 300 + 50 = 1650 ms.
    const auto start = juce::Time::getMillisecondCounter();
    clickTab (1);

    EXPECT_EQ (0.0f, pages[0]->getAlpha());
    EXPECT_EQ (1.0f, pages[1]->getAlpha());
    EXPECT_EQ (0.0f, pages[2]->getAlpha());
    EXPECT_EQ (1, layer->initialPanelIndex);
    EXPECT_EQ (1, layer->getInitialPanelIndex());
    ASSERT_EQ (1u, recorder.pages.size());
    EXPECT_EQ (pages[1], recorder.pages[0]);
    EXPECT_EQ (strip->tabButtons[1], strip->selectedButton);

    auto bubbles = findBubbles (windowContent());
    ASSERT_EQ (1, bubbles.size());
    EXPECT_EQ (juce::String ("Page 1"), bubbleText (*bubbles[0]));

    // The selected tab takes no clicks: clicking it again changes nothing and shows no second bubble.
    clickTab (1);
    EXPECT_EQ (1u, recorder.pages.size());
    EXPECT_EQ (1, findBubbles (windowContent()).size());

    // Fade in 300, stay 1000, fade out 300, gone 50 later. JUCE's timer thread counts a new timer from
    // its own last wake-up, so under load each of the two chained timers can fire up to a few hundred
    // milliseconds early; the bound only tells a bubble that stays from one that goes at once.
    juce::Component::SafePointer<SxImageComponent> bubble (bubbles[0]);
    ASSERT_TRUE (pumpUntil ([&] { return bubble == nullptr; }, 4000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 1000u);
    EXPECT_TRUE (findBubbles (windowContent()).isEmpty());
}

TEST_F (SxTabControllersTest, APageAtAlphaZeroIsNeverHitEvenOnTop)
{
    fill (2);

    // Each page gets a control so that a hit may also land on something inside a page, not just on
    // the page itself.
    for (auto* page : pages)
    {
        auto* control = new CountingTabControl();
        page->addControl (control);
        page->layoutControls();
    }

    // Page 1 lies above page 0 but is not shown.
    ASSERT_EQ (0, tabs->selectedIndex);

    for (auto point : { juce::Point<int> (20, 20), juce::Point<int> (100, 30), juce::Point<int> (200, 300) })
    {
        auto* hit = tabs->getComponentAt (point);
        // The hit can be the page or a component nested in it, so both are ruled out.
        EXPECT_FALSE (hit == pages[1] || pages[1]->isParentOf (hit)) << point.toString();
    }

    // The point (100, 30) missed page 1 a moment ago and now has to hit it, which shows that
    // visibility decides and not the stacking order.
    tabs->setCurrentTabIndex (1, false);
    auto* hit = tabs->getComponentAt (juce::Point<int> (100, 30));
    EXPECT_TRUE (hit == pages[1] || pages[1]->isParentOf (hit));
}

TEST_F (SxTabControllersTest, ShowingTheShownPageOrAStrangerDoesNothing)
{
    fill (3);
    // Moves away from the first page, so that an unwanted fall back to index 0 would be noticed
    // below.
    tabs->setCurrentTabIndex (2, true);
    recorder.pages.clear();

    tabs->setCurrentTabIndex (2, true);
    tabs->showTab (pages[2]);

    // A complete page that was never added to this controller. It has to be ignored just like a
    // null pointer: no report and no change of selection.
    SxMainTabComponent stranger (true, true);
    tabs->showTab (&stranger);
    tabs->showTab (nullptr);

    EXPECT_TRUE (recorder.pages.empty());
    EXPECT_EQ (2, tabs->selectedIndex);

    // The counterpart: a page the controller does know goes through to the callback, the layer's
    // stored index and the strip's selected button.
    tabs->showTab (pages[0]);
    ASSERT_EQ (1u, recorder.pages.size());
    EXPECT_EQ (pages[0], recorder.pages[0]);
    EXPECT_EQ (0, layer->initialPanelIndex);
    EXPECT_EQ (strip->tabButtons[0], strip->selectedButton);
}

//==============================================================================
TEST_F (SxTabControllersTest, PageNamesItsTabAndNewPicturesMakeANewButton)
{
    SxMainTabComponent page (false, true);
    ASSERT_NE (nullptr, page.tabButton.getComponent());
    EXPECT_EQ (juce::String ("SxHomeTabButton"), page.tabButton->getName());
    EXPECT_EQ (juce::Rectangle<int> (24, 24), page.tabButton->getBounds());
    EXPECT_TRUE (page.title.isEmpty());

    page.setName ("Shadow");
    EXPECT_EQ (juce::String ("Shadow"), page.getName());
    EXPECT_EQ (juce::String ("Shadow"), page.title);
    EXPECT_EQ (juce::String ("Shadow"), page.tabButton->title);

    // The safe pointer turns null when the button is deleted, so the old button can be checked
    // after it has been replaced.
    juce::Component::SafePointer<SxTabSegmentButton> old (page.tabButton.getComponent());
    const auto normal = picture (60, 40, juce::Colours::red);
    const auto down = picture (60, 40, juce::Colours::green);
    const auto selected = picture (60, 40, juce::Colours::blue);
    // The new button is half the size of its picture, 60 x 40 giving 30 x 20. Replacing the button
    // also clears the page's title, so the name has to be set again after the pictures.
    page.setTabButtonImages (normal, down, selected);

    EXPECT_EQ (nullptr, old.getComponent()) << "a button no strip took is deleted";
    ASSERT_NE (nullptr, page.tabButton.getComponent());
    EXPECT_EQ (juce::String ("SxHomeTabButton"), page.tabButton->getName());
    EXPECT_EQ (juce::Rectangle<int> (30, 20), page.tabButton->getBounds());
    EXPECT_TRUE (page.title.isEmpty());
    EXPECT_TRUE (page.tabButton->title.isEmpty());
    // Comparing juce::Image objects tests whether they share the same pixel data, not whether they
    // look alike, so the button must hold this very picture.
    EXPECT_TRUE (page.tabButton->selectedImage == selected);

    // Normal at 0.9, under the mouse the normal picture at 1.0, pressed the down picture at 1.0.
    struct Case { juce::Button::ButtonState state; juce::Colour colour; float opacity; };
    const Case cases[] = {
        { juce::Button::buttonNormal, juce::Colours::red,   0.9f },
        { juce::Button::buttonOver,   juce::Colours::red,   1.0f },
        { juce::Button::buttonDown,   juce::Colours::green, 1.0f },
    };

    for (const auto& c : cases)
    {
        page.tabButton->setState (c.state);
        auto recording = RecordingGraphicsContext::record (30, 20, [&] (juce::Graphics& g)
        {
            page.tabButton->paintEntireComponent (g, false);
        });
        const auto images = recording.ofKind (Kind::image);
        ASSERT_EQ (1u, images.size());
        // The recorder keeps the opacity of a drawn image in the alpha of its colour. The pixel
        // below then tells which of the pictures was used.
        EXPECT_NEAR (c.opacity, images[0].colour.getFloatAlpha(), 0.01f);
        EXPECT_EQ (c.colour, images[0].image.getPixelAt (5, 5));
    }

    page.setName ("Paper");
    EXPECT_EQ (juce::String ("Paper"), page.tabButton->title);
}

TEST_F (SxTabControllersTest, PageRegistersItsControlsForUpdateUntilItsLayoutIsRebuilt)
{
    SxMainTabComponent page (true, true);
    page.setSize (256, 400);

    auto* appended = new CountingTabControl();
    auto* a = new CountingTabControl();
    auto* b = new CountingTabControl();
    auto* c = new CountingTabControl();
    auto* added = new CountingTabControl();
    auto* inserted = new CountingTabControl();
    auto* plain = new juce::Component();    // not an update component: laid out, never updated
    plain->setSize (100, 30);

    // The controls enter by each of the page's four ways of adding them, so one update() shows
    // whether any of these fails to register its control.
    page.appendControl (appended);
    page.addControlTriple (a, b, c, false);
    page.addControl (added);
    page.insertControlAtTop (inserted);
    page.appendControl (plain);
    page.layoutControls();

    page.update();

    for (auto* control : { appended, a, b, c, added, inserted })
        EXPECT_EQ (1, control->updates);

    // Removing a control ends its updates at once, without another layout: its count stays at 1
    // while the others move on to 2.
    page.removeControl (added);
    page.update();
    EXPECT_EQ (2, appended->updates);
    EXPECT_EQ (1, added->updates);

    // Resizing leaves the rows as they are.
    const auto innerWidth = page.getInsideComponent()->getWidth();
    const auto appendedBounds = appended->getBounds();
    // The page grows from 256 to 400 wide, so rows that followed its width would change their
    // bounds here.
    page.setSize (400, 500);
    EXPECT_EQ (innerWidth, page.getInsideComponent()->getWidth());
    EXPECT_EQ (appendedBounds, appended->getBounds());

    // A new layout forgets them all (and deletes the laid-out controls with the old engine).
    auto* survivor = new CountingTabControl();
    page.appendControl (survivor);
    page.createLayout (5, 3);
    // The controls laid out earlier were deleted by createLayout(), so their counters can no
    // longer be read. The survivor was added after the last layout and is the one left to ask.
    page.update();
    EXPECT_EQ (0, survivor->updates);
    delete survivor;     // listed but never laid out, so still the caller's
}

//==============================================================================
TEST_F (SxTabControllersTest, CaptionBubbleSitsAboveItsAnchorWithinTheApplication)
{
    auto& app = windowContent();
    auto* holder = new juce::Component();
    // The holder is offset from the application, so a bubble placed in the anchor's own
    // coordinates would be wrong. An anchor at 200, 40 in the holder is at 300, 240 in the
    // application.
    holder->setBounds (100, 200, 924, 100);
    app.addAndMakeVisible (holder);
    auto* anchor = new juce::Component();
    holder->addAndMakeVisible (anchor);

    struct Case { int anchorX; const char* text; };

    const Case cases[] = {
        { 200,  "Shadow" },                                      // centred over the anchor
        { 890,  "Background colour and paper" },                // near the right edge: ends at the application's edge
        { 0,    nullptr },                                      // wider than the application: at x 0
    };

    for (const auto& c : cases)
    {
        // A null text stands for the very wide caption: 13 characters repeated 120 times, 1560 in
        // all.
        const auto text = c.text != nullptr ? juce::String (c.text) : juce::String::repeatedString ("Wide caption ", 120);
        anchor->setBounds (c.anchorX, 40, 24, 24);
        auto* caption = new SxTabTextAnimationComponent();
        caption->setMessageText (text);
        caption->showMessageAbove (anchor, -5);

        ASSERT_NE (nullptr, caption->bubble.getComponent());
        auto& bubble = *caption->bubble;
        // The text plus 30, which leaves 15 on each side because the label is centred in the
        // bubble.
        const auto width = caption->messageLabel->getTextWidth() + 30;
        const auto anchorInApp = app.getLocalArea (holder, anchor->getBounds());
        SCOPED_TRACE (text.substring (0, 30));

        EXPECT_EQ (&app, bubble.getParentComponent());
        EXPECT_EQ (width, bubble.getWidth());
        EXPECT_EQ (20, bubble.getHeight());
        // With the anchor at y 240 this is 240 - 5 - 20 - 4 = 211: the offset passed in, the
        // bubble's height and a gap of 4.
        EXPECT_EQ (anchorInApp.getY() - 5 - 20 - 4, bubble.getY());
        EXPECT_EQ (bubble.getBounds().getCentre(), app.getLocalArea (&bubble, caption->messageLabel->getBounds()).getCentre());

        // The width is tested first because a caption wider than the application also passes the
        // right edge, and it has to start at 0 rather than end at that edge. In the last branch,
        // 12 is half the anchor's width of 24.
        if (width > app.getWidth())
            EXPECT_EQ (0, bubble.getX());
        else if (anchorInApp.getCentreX() + width / 2 > app.getWidth())
            EXPECT_EQ (app.getWidth(), bubble.getRight());
        else
            EXPECT_EQ (anchorInApp.getX() + 12 - width / 2, bubble.getX());

        juce::Component::SafePointer<juce::Component> watched (&bubble);
        // After this call the reference to the bubble is dead and the caption is not touched
        // again, so the check goes through the safe pointer.
        caption->timerCallback (SxTabTextAnimationComponent::deleteTimerId);     // ends it
        EXPECT_EQ (nullptr, watched.getComponent());
    }
}

TEST_F (SxTabControllersTest, CaptionTimersFadeOutThenEndAndAShowDuringTheFadeStartsAgain)
{
    auto* caption = new SxTabTextAnimationComponent();
    juce::Component::SafePointer<juce::Component> bubble (caption->bubble.getComponent());
    caption->setMessageText ("Paper");
    caption->showMessage (300);

    EXPECT_TRUE (caption->isTimerRunning (SxTabTextAnimationComponent::hideTimerId));
    // The hide timer covers the fade in and the time the caption stays: 300 + 1000.
    EXPECT_EQ (1300, caption->getTimerInterval (SxTabTextAnimationComponent::hideTimerId));
    EXPECT_TRUE (caption->animator.isAnimating (bubble));

    // Calling the callbacks by hand steps through the caption's life without waiting. The delete
    // timer gets 350, the fade of 300 plus 50, so the bubble is not removed before it has faded.
    caption->timerCallback (SxTabTextAnimationComponent::hideTimerId);
    EXPECT_TRUE (caption->hiding);
    EXPECT_FALSE (caption->isTimerRunning (SxTabTextAnimationComponent::hideTimerId));
    EXPECT_EQ (350, caption->getTimerInterval (SxTabTextAnimationComponent::deleteTimerId));

    // Showing again during the fade has to stop the delete timer, or it would remove the caption
    // that has just come back.
    caption->showMessage (300);
    EXPECT_FALSE (caption->hiding);
    EXPECT_FALSE (caption->isTimerRunning (SxTabTextAnimationComponent::deleteTimerId));
    EXPECT_TRUE (bubble->isVisible());

    caption->hideMessage (300);
    caption->timerCallback (SxTabTextAnimationComponent::deleteTimerId);
    EXPECT_EQ (nullptr, bubble.getComponent());
}

TEST_F (SxTabControllersTest, CaptionWithoutAnApplicationShowsNothingAndStillEnds)
{
    auto* app = getAppServices();
    // The pointer is restored further down. The checks in between are EXPECTs, which carry on
    // after a failure; an ASSERT would leave the test early with the services still null.
    setAppServices (nullptr);

    auto* caption = new SxTabTextAnimationComponent();
    EXPECT_EQ (nullptr, caption->bubble.getComponent());
    caption->setMessageText ("Paper");
    // Without an application there is no bubble, so both ways of showing and both timer callbacks
    // have to cope with its absence. The delete callback still ends the caption.
    caption->showMessageAbove (strip.get(), -5);
    caption->showMessage (300);
    caption->timerCallback (SxTabTextAnimationComponent::hideTimerId);
    caption->timerCallback (SxTabTextAnimationComponent::deleteTimerId);

    setAppServices (app);
    EXPECT_TRUE (findBubbles (windowContent()).isEmpty());
}

//==============================================================================
TEST_F (SxTabControllersTest, PagesOutliveTheControllerAndButtonsTheirPages)
{
    fill (3);
    juce::Array<juce::Component::SafePointer<juce::Component>> held;

    for (auto* page : pages)
        held.add (page);

    // Deleting the controller detaches the pages without deleting them, since they belong to their
    // layer, here to the fixture's array.
    tabs.reset();

    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE (nullptr, held[i].getComponent()) << i;
        EXPECT_EQ (nullptr, pages[i]->getParentComponent());
    }

    // The strip holds the buttons: a page deleted now leaves its button to the strip.
    juce::Component::SafePointer<SxTabSegmentButton> button (strip->tabButtons[2]);
    // Deletes the page. Its button belonged to the page until the strip took it, and from then on
    // it lives as long as the strip keeps it.
    pages.remove (2);
    EXPECT_NE (nullptr, button.getComponent());

    // A page no strip took frees its button with itself.
    auto* loose = new SxMainTabComponent (true, false);
    juce::Component::SafePointer<SxTabSegmentButton> looseButton (loose->tabButton.getComponent());
    delete loose;
    EXPECT_EQ (nullptr, looseButton.getComponent());
}

TEST_F (SxTabControllersTest, APageDeletedWhileAttachedIsSkipped)
{
    showOnDesktop();
    fill (3);
    // The fixture's array closes up, so the former page 2 is now pages[1]. The controller and the
    // strip keep their old numbering, in which 1 stands for the deleted page and 2 for the last
    // one.
    pages.remove (1);       // its layer deleted it

    tabs->setCurrentTabIndex (1, true);
    tabs->setCurrentTabIndex (2, true);
    EXPECT_EQ (1.0f, pages[1]->getAlpha());     // the former page 2
    tabs->showTab (pages[0]);
    // The same gap approached from the strip: selecting 1 finds no page, and selecting 2 still
    // reaches the last one.
    strip->setSelectedTab (1, true, true);
    strip->setSelectedTab (2, true, true);
    EXPECT_EQ (2, tabs->selectedIndex);

    // The controller is deleted while its list still includes the deleted page, and it has to
    // detach the remaining ones all the same.
    tabs.reset();
    EXPECT_EQ (nullptr, pages[0]->getParentComponent());

    // The strip is left without an owner: a click on a tab does nothing.
    clickTab (0);
    // Tab 2 was selected last, so a click on tab 0 that had any effect would show up here.
    EXPECT_EQ (strip->tabButtons[2], strip->selectedButton);
}
