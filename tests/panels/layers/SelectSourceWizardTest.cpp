// Where the source wizard puts a loaded picture over the working picture.
#include "panels/layers/SelectSourceWizard.h"

#include <gtest/gtest.h>

// A picture is scaled by the smaller of the two side ratios. For 300 by 300 over 800 by 560 that
// is 560 / 300, which gives 560 by 560 and a left edge of (800 - 560) / 2 = 120. The one pixel
// rows are exempt: 1 by 50 would otherwise grow to 11.2 by 560.
TEST (SelectSourceWizard, ALoadedPictureIsFittedIntoTheWorkingPictureAndCentred)
{
    struct Case { int w, h, workingWidth, workingHeight; float left, top, width, height; const char* what; };
    const Case cases[] = {
        { 300, 300,  800, 560, 120.0f,   0.0f, 560.0f, 560.0f, "a square over a landscape: the full height, centred" },
        { 400, 100,  300, 500,   0.0f, 212.0f, 300.0f,  75.0f, "a panorama over a portrait: the full width, centred" },
        { 800, 560,  800, 560,   0.0f,   0.0f, 800.0f, 560.0f, "the working picture's own shape fills it" },
        {   1,  50,  800, 560,   0.0f,   0.0f,   1.0f,  50.0f, "1 px wide: its own size at (0, 0)" },
        {  60,   1,  800, 560,   0.0f,   0.0f,  60.0f,   1.0f, "1 px high: its own size at (0, 0)" },
    };

    for (const auto& c : cases)
    {
        const auto p = SelectSourceWizard::fitPlacement (c.w, c.h, c.workingWidth, c.workingHeight);
        EXPECT_FLOAT_EQ (p.scale.x, c.width) << c.what;
        EXPECT_FLOAT_EQ (p.scale.y, c.height) << c.what;
        // The placement stores a centre, not a corner, so the table's edges are converted: 120 +
        // 560 / 2 = 400.
        EXPECT_FLOAT_EQ (p.center.x, c.left + c.width / 2.0f) << c.what;
        EXPECT_FLOAT_EQ (p.center.y, c.top + c.height / 2.0f) << c.what;
        EXPECT_EQ (p.orientation, 0.0) << c.what;
        EXPECT_TRUE (p.isSelected) << c.what;
    }
}
