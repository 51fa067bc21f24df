// The hand tool: one-pointer pans after 8 px, pinches with two held pointers, double clicks between the fit
// and twice the fit, and the snap back to the fit when a pinch loses a pointer.
#include "framework/document/GenericAppDocument.h"
#include "tools/SxPanTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
    /** Records the view operations the tool asks for instead of doing them, and tells pointers apart by the
        event's orientation, so tests can hold several with one mouse and no touch input.
    */
    struct RecordingDocument : public GenericAppDocument
    {
        RecordingDocument() : GenericAppDocument (false)    {}

        // Reads back the number that Driver::run puts in the orientation slot; the cast is exact
        // for the small whole numbers used here.
        int getPointerIndex (const juce::MouseEvent& e) const override     { return (int) e.orientation; }

        // Only logs and leaves zoom alone, so a second zoom step in a case still finds the zoom
        // the case set.
        void setZoom (bool animated, float newZoom) override
        {
            // Once false it stays false: a scale worked out from a pointer distance of 0 would be
            // infinite or NaN, and a later good value must not hide it.
            allFinite = allFinite && std::isfinite (newZoom);
            log.add ("zoom " + juce::String (animated ? "animated " : "") + juce::String (newZoom, 3));
        }

        void zoomToFit (bool animated) override
        {
            log.add ("fit " + juce::String (animated ? "animated" : "at once"));
        }

        void zoomAroundPoint (SxPoint point, bool animated, float newZoom) override
        {
            log.add ("around " + juce::String (juce::roundToInt (point.x)) + "," + juce::String (juce::roundToInt (point.y)) + " "
                     + (animated ? "animated " : "") + juce::String (newZoom, 3));
        }

        // The delta comes by reference and is left as it is, so the log shows the movement the
        // tool asked for, before any limiting, rounded to whole pixels.
        void constrainPanDelta (SxPoint& delta) override
        {
            log.add ("pan " + juce::String (juce::roundToInt (delta.x)) + "," + juce::String (juce::roundToInt (delta.y)));
        }

        juce::StringArray log;
        bool allFinite = true;
    };

    /** One input step: 'd'own, 'm'ove with the button held (a drag), 'u'p; pointer; position; clicks. */
    struct Step
    {
        char action;
        int pointer;
        float x, y;
        // A double click carries 2 on both its press and its release; steps that leave this out
        // count as single clicks.
        int clicks = 1;
    };

    /** Sends the steps through the document, as the canvas does: the held list is updated before each call. */
    struct Driver
    {
        explicit Driver (RecordingDocument& d) : document (d) {}

        void run (const Step& step)
        {
            const juce::Point<float> position (step.x, step.y);

            // Kept per pointer, because each later event must also carry the place where its own
            // pointer went down. A second press must not replace the first pointer's.
            if (step.action == 'd')
                pressedAt[step.pointer] = position;

            // The first float after the empty modifiers is the pressure, the next the orientation,
            // which here carries the pointer number.
            const auto e = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f,
                                             (float) step.pointer, 0.0f, 0.0f, 0.0f, &document, &document,
                                             juce::Time(), pressedAt[step.pointer], juce::Time(), step.clicks,
                                             step.action == 'm');

            switch (step.action)
            {
                case 'd':   document.mouseDown (e); break;
                case 'm':   document.mouseDrag (e); break;
                default:    document.mouseUp (e); break;
            }
        }

        RecordingDocument& document;
        std::map<int, juce::Point<float>> pressedAt;
    };

    constexpr float viewWidth = 1000.0f, viewHeight = 800.0f;
    // The smaller ratio wins: the height would give 0.85 * 800 / 1000 = 0.68. The 1400 is the
    // width of the picture in GesturesTable, so the two must change together.
    constexpr float fit = 0.85f * viewWidth / 1400.0f;          // 0.607: the width decides
}

TEST (SxPanTool, GesturesTable)
{
    struct Case
    {
        const char* what;
        float zoom;
        std::vector<Step> steps;
        // The logged calls in order, joined by "|"; empty means the tool asked for no view
        // operation.
        const char* expected;
    };

    // In the pinch case the distance grows from 100 to 400, a factor of 4 held at 3, while the
    // midpoint goes from x 150 to 300: pan 150. Then 400 shrinks to 10, a factor of 0.025 held at
    // 0.125, and the midpoint reaches 495: pan 195. From one shared point, the first move makes a
    // distance of 50 with nothing to compare it to, so it only pans; the next makes 100, twice
    // that, hence zoom 2.
    const Case cases[] = {
        { "eight pixels wait, the ninth moves the whole distance, later steps by the step", 1.0f,
          { { 'd', 0, 100, 100 }, { 'm', 0, 108, 100 }, { 'm', 0, 109, 100 }, { 'm', 0, 112, 96 }, { 'u', 0, 112, 96 } },
          "pan 9,0|pan 3,-4" },
        { "a press on the left column starts nothing", 1.0f,
          { { 'd', 0, 0, 100 }, { 'm', 0, 50, 100 }, { 'm', 0, 90, 120 }, { 'u', 0, 90, 120 } }, "" },
        { "a press on the top row starts nothing", 1.0f,
          { { 'd', 0, 100, 0 }, { 'm', 0, 100, 50 }, { 'u', 0, 100, 50 } }, "" },
        { "pinching apart stops at 3, together at 0.125; the midpoint pans; pointer 1's drags change nothing", 1.0f,
          { { 'd', 0, 100, 100 }, { 'd', 1, 200, 100 }, { 'm', 1, 500, 100 }, { 'm', 0, 100, 100 },
            { 'm', 0, 490, 100 }, { 'u', 1, 500, 100 }, { 'u', 0, 490, 100 } },
          "zoom 3.000|pan 150,0|zoom 0.125|pan 195,0" },
        { "two pointers pressed on one point: no zoom until they have a distance", 1.0f,
          { { 'd', 0, 100, 100 }, { 'd', 1, 100, 100 }, { 'm', 0, 50, 100 }, { 'm', 0, 0, 100 },
            { 'u', 0, 0, 100 }, { 'u', 1, 100, 100 } },
          "pan -25,0|zoom 2.000|pan -25,0" },
        { "a double click near the fit zooms to twice the fit around the click", 0.65f,
          { { 'd', 0, 300, 200, 2 }, { 'u', 0, 300, 200, 2 } }, "around 300,200 animated 1.214" },
        { "a double click far above the fit fits", 0.9f,
          { { 'd', 0, 300, 200, 2 }, { 'u', 0, 300, 200, 2 } }, "fit animated" },
        { "a double click at exactly fit + 0.1 fits", fit + 0.1f,
          { { 'd', 0, 300, 200, 2 }, { 'u', 0, 300, 200, 2 } }, "fit animated" },
        { "a double click at exactly fit - 0.1 fits", fit - 0.1f,
          { { 'd', 0, 300, 200, 2 }, { 'u', 0, 300, 200, 2 } }, "fit animated" },
        { "a pinch left below the fit: lifting one pointer fits, the last does not, the release ends the gesture", 0.5f,
          { { 'd', 0, 100, 100 }, { 'd', 1, 200, 100 }, { 'u', 1, 200, 100 }, { 'm', 0, 150, 150 },
            { 'u', 0, 150, 150 } },
          "fit animated" },
        { "a pinch left above the fit stays when a pointer lifts", 0.7f,
          { { 'd', 0, 100, 100 }, { 'd', 1, 200, 100 }, { 'u', 1, 200, 100 }, { 'u', 0, 100, 100 } }, "" },
    };

    SxImageRgbaBytes picture (1400, 1000);

    for (const auto& c : cases)
    {
        // A new document and tool for each case, so no log entry or held pointer carries over.
        RecordingDocument document;
        document.setSize ((int) viewWidth, (int) viewHeight);
        document.setImage (&picture);
        // Set directly, since setZoom would add an entry to the log that the case compares.
        document.zoom = c.zoom;

        SxPanTool tool ("panTool", {}, {}, {});
        tool.document = &document;
        document.currentTool = &tool;
        tool.setActive (true);

        Driver driver (document);

        for (const auto& step : c.steps)
            driver.run (step);

        // Comparing the whole log also catches extra calls and a changed order, such as a pan
        // before its zoom.
        EXPECT_EQ (document.log.joinIntoString ("|"), c.expected) << c.what;
        EXPECT_TRUE (document.allFinite) << c.what;
        // Each case ends with its pointers lifted, so the pan state must be back at its idle
        // values.
        EXPECT_EQ (tool.lastPanPosition, juce::Point<int>()) << c.what;
        EXPECT_FALSE (tool.isPanning) << c.what;

        document.setImage (nullptr);
    }
}

TEST (SxPanTool, FitIsEightyFivePercentOfTheViewAndNeedsAPicture)
{
    RecordingDocument document;
    document.setSize (1000, 800);
    SxPanTool tool ("panTool", {}, {}, {});

    EXPECT_EQ (tool.getFitZoom(), 0.0f) << "no document";
    tool.document = &document;
    EXPECT_EQ (tool.getFitZoom(), 0.0f) << "no picture";

    SxImageRgbaBytes tall (100, 1600);
    document.setImage (&tall);
    // The width would allow 0.85 * 1000 / 100 = 8.5; the height gives 0.425, and the smaller one
    // counts.
    EXPECT_FLOAT_EQ (tool.getFitZoom(), 0.85f * 800.0f / 1600.0f) << "the height decides";
    // The picture is declared after the document and so destroyed before it; detaching it leaves
    // the document no pointer to a dead picture.
    document.setImage (nullptr);
}

TEST (SxPanTool, StartsIdleWithPanningOn)
{
    SxPanTool tool ("panTool", {}, {}, {});

    EXPECT_TRUE (tool.panEnabled);
    EXPECT_FALSE (tool.isPanning);
    EXPECT_EQ (tool.lastPanPosition, juce::Point<int>());
    EXPECT_EQ (tool.pinchDistance, 0.0f);
    EXPECT_FALSE (tool.isActive());
    EXPECT_EQ (tool.getName(), "panTool");
}
