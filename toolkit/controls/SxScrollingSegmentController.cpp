/*
 * Turns a list of labels into a scrolling row of segments and keeps selection, layout and arrows
 * in step. addSegment only collects; buildSegments creates the component tree and writes the
 * current height and row width into layout expressions, so labels, size and segmentWidth must be
 * set first. Segment and arrow clicks both arrive in buttonClicked, which selects or asks the
 * scroller to ease along. The scroller reports its moves back, and updateArrows derives the
 * arrows' visibility from them.
 */
#include "toolkit/controls/SxScrollingSegmentController.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxSegmentButton.h"

namespace
{
    // The layout strings in resized() spell this width out as 30 and 60, so they have to change
    // together.
    constexpr int arrowWidth = 30;

    /** A stretched decoration picture in the frame. */
    void addDecoration (juce::Component& frame, const juce::String& picture, const juce::String& expression)
    {
        auto* decoration = new SxImageComponent();
        decoration->setImage (InterfacePictures::get (picture), juce::RectanglePlacement::stretchToFit);
        decoration->setInterceptsMouseClicks (false, false);
        frame.addAndMakeVisible (decoration);
        setLayoutExpression (*decoration, expression);
    }
}

SxScrollingSegmentController::SxScrollingSegmentController (bool shouldBeCentred)
    : centred (shouldBeCentred)
{
}

SxScrollingSegmentController::~SxScrollingSegmentController()
{
    deleteAllChildren();
}

void SxScrollingSegmentController::addSegment (const juce::String& label)
{
    labels.add (label);
}

juce::ImageButton* SxScrollingSegmentController::addArrow (const juce::String& name, const juce::String& picture,
                                                             const juce::String& expression)
{
    auto* arrow = new juce::ImageButton (name);
    const auto normal = InterfacePictures::get (picture);
    const auto grey = InterfacePictures::get (picture + "_grey");
    arrow->setImages (false, true, true,
                      normal, 1.0f, juce::Colours::transparentBlack,
                      grey, 1.0f, juce::Colours::transparentBlack,
                      grey, 1.0f, juce::Colours::transparentBlack);
    frame->addChildComponent (arrow);
    setLayoutExpression (*arrow, expression);
    arrow->addListener (this);
    return arrow;
}

void SxScrollingSegmentController::buildSegments()
{
    // A rebuild starts afresh: the old frame goes with everything it holds.
    delete frame;
    // Cleared before the count check, so an empty rebuild leaves nulls that the other methods test
    // for. Null arrows also make updateArrows return early if the new scroller reports a move
    // before they exist.
    frame = nullptr;
    content = nullptr;
    scroller = nullptr;
    leftArrowButton = rightArrowButton = nullptr;
    segmentButtons.clear();
    // select() writes to the old selection through this pointer, which would otherwise still name
    // a deleted segment.
    selectedButton = nullptr;

    const auto count = labels.size();

    if (count == 0)
        return;

    const auto h = getHeight();
    const auto contentWidth = segmentWidth * count;

    frame = new SxComponent();
    addAndMakeVisible (frame);
    setLayoutExpression (*frame, "0, 0, left + parent.width, top + parent.height");

    scroller = new SxScroller ("SxScrollingSegementControllerScroller");
    scroller->setComponentID ("PresetScrollerComponent");
    scroller->setInterceptsMouseClicks (true, true);
    scroller->setScrollBarsShown (false, true);
    // JUCE takes a thickness of 0 as the look and feel's default, not as a hidden bar.
    scroller->setScrollBarThickness (0);
    scroller->horizontal = true;
    scroller->callback = this;
    frame->addAndMakeVisible (scroller);
    setLayoutExpression (*scroller, "40, 0, left + parent.width-80, top + parent.height");
    scroller->setAlwaysOnTop (true);
    scroller->addMouseListener (this, true);

    content = new SxComponent();
    scroller->setViewedComponent (content, true);
    // Sized once by its expression, which is then dropped: the scroller moves the row by its position, and a
    // live expression would pull it straight back to x 0.
    setLayoutExpression (*content, "0, 0, left + " + juce::String (contentWidth) + ", top + parent.height");
    content->setPositioner (nullptr);
    // The segments cover the row, so without this a drag that starts on one would not reach the
    // scroller.
    content->addMouseListener (scroller, true);
    content->setVisible (true);

    // The background goes first so the two lines stay in front of it.
    addDecoration (*frame, "segment_frame_back", "1, 0, left + parent.width - 2, top + " + juce::String (h));
    addDecoration (*frame, "segment_frame_top", "1, 0, left + parent.width - 2, top + 2");
    addDecoration (*frame, "segment_frame_bottom", "1, 0 + " + juce::String (h) + ", left + parent.width - 2, top + 2");

    leftArrowButton = addArrow ("leftArrowButton", "segment_arrow_left",
                                "0, 0, left + 30, top + " + juce::String (h));
    rightArrowButton = addArrow ("rightArrowButton", "segment_arrow_right",
                                 "parent.width-30, 0, left + 30, top + " + juce::String (h));

    for (int i = 0; i < count; ++i)
    {
        auto* segment = SxSegmentButton::create (i, count, this, labels[i], segmentWidth - 5, 12);
        segment->setBounds (i * segmentWidth, 0, segmentWidth, h);
        content->addAndMakeVisible (segment);
        segment->addListener (this);
        segmentButtons.add (segment);
    }

    // Five segments of 50 px in a 400 px frame give x 200 - 125 = 75 and width 250. Both arguments
    // are doubles because %f requires it.
    if (centred)
        setLayoutExpression (*scroller, juce::String::formatted ("(parent.width / 2) - %f, 0, left + %f, top + parent.height",
                                                                 contentWidth / 2.0, (double) contentWidth));

    SxSegmentButton::select (selectedButton, segmentButtons.getFirst());
}

void SxScrollingSegmentController::setSelectedIndex (int index)
{
    if (index < 0 || index >= segmentButtons.size())
        return;

    SxSegmentButton::select (selectedButton, segmentButtons[index]);
}

void SxScrollingSegmentController::buttonClicked (juce::Button* button)
{
    if (! enabled)
        return;

    // Arrows must be caught before the name is parsed: "leftArrowButton" has no leading digits, so
    // getIntValue() would give 0 and select the first segment.
    if (button == leftArrowButton || button == rightArrowButton)
    {
        // One segment along, within the row; the arrows choose nothing.
        if (scroller != nullptr)
        {
            const auto step = button == leftArrowButton ? -segmentWidth : segmentWidth;
            // The target counts from where the view is now: a right click at x 30, halfway through
            // an ease from 0 to 50, aims for 80, not 100. At the end of the row the limited
            // positions match and no animation starts.
            scroller->scrollToAnimated ({ scroller->getViewPositionX() + step, 0 }, false, true);
        }

        return;
    }

    const auto index = button->getName().getIntValue();

    if (index >= 0 && index < segmentButtons.size())
        SxSegmentButton::select (selectedButton, segmentButtons[index]);

    if (callback != nullptr)
        callback->segmentSelected (index, this);
}

void SxScrollingSegmentController::setEnabled (bool shouldBeEnabled)
{
    // The base class is not called, so isEnabled(), which the segments read for dimming, does not
    // follow this flag.
    enabled = shouldBeEnabled;
}

void SxScrollingSegmentController::resized()
{
    if (content == nullptr || scroller == nullptr)
        return;

    // At 400 px wide there is room for 340: a 250 px row is centred at x 75, while a 500 px row
    // gets a 340 px scroller starting at x 30.
    if (content->getWidth() < getWidth() - 2 * arrowWidth)
        setLayoutExpression (*scroller, "(parent.width / 2) - (width / 2), 0, left + " + juce::String (content->getWidth())
                                          + ", top + " + juce::String (scroller->getHeight()));
    else
        setLayoutExpression (*scroller, "30, 0, left + parent.width-60, top + " + juce::String (scroller->getHeight()));

    updateArrows (scroller->getViewArea());
}

void SxScrollingSegmentController::scrollerVisibleAreaChanged (SxScroller*, const juce::Rectangle<int>& visibleArea)
{
    updateArrows (visibleArea);
}

void SxScrollingSegmentController::updateArrows (const juce::Rectangle<int>& visibleArea)
{
    if (content == nullptr || leftArrowButton == nullptr || rightArrowButton == nullptr)
        return;

    const bool rowFits = content->getWidth() < getWidth() - 2 * arrowWidth;
    // For a 500 px row seen through 340 px: at x 0 only the right arrow shows, at x 160 the
    // visible right edge is 500 and only the left one does. rowFits must use the same test as
    // resized().
    leftArrowButton->setVisible (! rowFits && visibleArea.getX() > 0);
    rightArrowButton->setVisible (! rowFits && visibleArea.getRight() < content->getWidth());
}
