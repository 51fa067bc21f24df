/*
 * Checks how the canvas document converts between view and picture coordinates, looks up picture
 * colours, publishes its main instance and passes mouse events to an interceptor. Most tests build
 * a document of their own and write zoom, viewOffset or documentImage directly, so each expected
 * number follows from view = picture * zoom + offset. The mouse test instead uses the document
 * inside the application that GuiAppFixture provides, and shows it on the desktop before clicking.
 */
#include "framework/document/GenericAppDocument.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    SxPoint makePoint (float x, float y)
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        // The remaining fields get distinct non-zero values, so a conversion that builds a fresh
        // point instead of carrying them over is noticed.
        p.z = 0.25f;
        p.extra[0] = 7.0f;
        p.extra[1] = -3.0f;
        p.extra[2] = 0.5f;
        return p;
    }

    struct View { float zoom; float offsetX; float offsetY; };

    // The first view changes nothing and would pass even if zoom or offset were ignored. The
    // others shrink, enlarge and shift in both directions.
    const View views[] = { { 1.0f, 0.0f, 0.0f }, { 0.5f, 30.0f, -12.5f }, { 2.0f, -100.0f, 45.0f }, { 0.125f, 3.0f, 3.0f } };
}

TEST (GenericAppDocumentTest, ConversionsRoundTripAndCarryTheOtherFields)
{
    GenericAppDocument document (false);

    for (const auto& v : views)
    {
        document.zoom = v.zoom;
        document.viewOffset = { v.offsetX, v.offsetY };

        const auto imagePoint = makePoint (123.0f, 45.5f);
        // With zoom 0.5 and offset (30, -12.5), the point (123, 45.5) lands at (91.5, 10.25), and
        // the way back divides the offset out again.
        const auto onScreen = document.imageToComponent (imagePoint);

        EXPECT_FLOAT_EQ (onScreen.x, 123.0f * v.zoom + v.offsetX);
        EXPECT_FLOAT_EQ (onScreen.y, 45.5f * v.zoom + v.offsetY);

        const auto back = document.componentToImage (onScreen);
        EXPECT_NEAR (back.x, imagePoint.x, 1.0e-3f);
        EXPECT_NEAR (back.y, imagePoint.y, 1.0e-3f);

        for (const auto& p : { onScreen, back })
        {
            EXPECT_EQ (p.z, 0.25f);
            EXPECT_EQ (p.extra[0], 7.0f);
            EXPECT_EQ (p.extra[1], -3.0f);
            EXPECT_EQ (p.extra[2], 0.5f);
        }
    }
}

TEST (GenericAppDocumentTest, ImageColourIsTestedThenTruncated)
{
    GenericAppDocument document (false);
    EXPECT_EQ (document.getImageColourAt (makePoint (1.0f, 1.0f)), 0u) << "no picture";

    SxImageRgbaBytes picture (4, 3);
    // Each pixel stores its own column in red and its row in green, so a wrong lookup shows which
    // pixel was read.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel (makeSxPixel (255, (std::uint8_t) x, (std::uint8_t) y, 9), x, y);

    document.documentImage = &picture;
    document.zoom = 2.0f;
    document.viewOffset = { 10.0f, 20.0f };

    struct Case { float x, y; SxPixel expected; };

    // The view maps back as ((x - 10) / 2, (y - 20) / 2). The range test has to come before the
    // cut to whole numbers, since -0.5 would otherwise become column 0. NaN must fail it too,
    // although every ordered comparison with NaN is false.
    const Case cases[] = {
        { 10.0f, 20.0f,  makeSxPixel (255, 0, 0, 9) },    // picture (0, 0)
        { 15.9f, 25.9f,  makeSxPixel (255, 2, 2, 9) },    // (2.95, 2.95) truncates to (2, 2)
        { 17.9f, 20.0f,  makeSxPixel (255, 3, 0, 9) },    // just inside the right edge
        { 18.0f, 20.0f,  0 },                              // x == width
        { 10.0f, 26.0f,  0 },                              // y == height
        { 9.0f,  20.0f,  0 },                              // x == -0.5: would truncate to 0
        { 10.0f, 19.0f,  0 },
        { -1000.0f, 1000.0f, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 20.0f, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (document.getImageColourAt (makePoint (c.x, c.y)), c.expected) << c.x << ", " << c.y;

    SxImageRgbaBytes empty;
    // The pointer is set but there is nothing to read, so a null check alone would not be enough.
    document.documentImage = &empty;
    EXPECT_EQ (document.getImageColourAt (makePoint (10.0f, 20.0f)), 0u) << "a picture without pixels";
}

TEST (GenericAppDocumentTest, ImageScaleUnitIsOneWithoutAPicture)
{
    GenericAppDocument document (false);
    EXPECT_FLOAT_EQ (document.getImageScaleUnit(), 1.0f);

    SxImageRgbaBytes picture (3000, 1200);
    document.documentImage = &picture;
    // The unit comes from the 3000 and not the 1200, giving about 2.93.
    EXPECT_FLOAT_EQ (document.getImageScaleUnit(), 3000.0f / 1024.0f);
}

TEST (GenericAppDocumentTest, MainDocumentIsPublishedWhileItLives)
{
    EXPECT_EQ (gAppDocument, nullptr);
    {
        GenericAppDocument main (true);
        // Destroyed before main. Being built with false, it must not take over the global pointer.
        GenericAppDocument other (false);
        EXPECT_EQ (gAppDocument, &main);
        EXPECT_EQ (main.getName(), "GenericAppDocument");
        EXPECT_EQ (main.activeTool, nullptr);
        EXPECT_EQ (main.mouseInterceptCallback, nullptr);
    }
    EXPECT_EQ (gAppDocument, nullptr);
}

TEST (GenericAppDocumentTest, ActiveToolIsTheCurrentTool)
{
    GenericAppDocument document (false);
    auto* someTool = reinterpret_cast<SxTool*> (&document);   // never dereferenced

    // Both names must reach the same value: it is written through one and read through the other,
    // then the reverse.
    document.currentTool = someTool;
    EXPECT_EQ (document.activeTool, someTool);
    document.activeTool = nullptr;
    EXPECT_EQ (document.currentTool, nullptr);
}

//==============================================================================
class GenericAppDocumentInputTest : public GuiAppFixture {};

TEST_F (GenericAppDocumentInputTest, InstalledInterceptTakesTheCanvasMouse)
{
    struct Intercept : public GenericAppDocumentMouseInterceptCallback
    {
        void documentMouseDown (const juce::MouseEvent& e) override  { calls.add ("down " + e.getPosition().toString()); }
        void documentMouseUp (const juce::MouseEvent&) override      { calls.add ("up"); }
        juce::StringArray calls;
    };

    showOnDesktop();
    auto& document = *appComponent().document;

    Intercept intercept;
    document.mouseInterceptCallback = &intercept;
    clickAt (document, { 40.0f, 30.0f });
    EXPECT_EQ (intercept.calls.joinIntoString ("|"), "down 40, 30|up");

    // The interceptor is a local that ends before the application's document does, so the pointer
    // has to be cleared. The second click then leaves the list at two entries.
    document.mouseInterceptCallback = nullptr;
    clickAt (document, { 40.0f, 30.0f });
    EXPECT_EQ (intercept.calls.size(), 2);
}
