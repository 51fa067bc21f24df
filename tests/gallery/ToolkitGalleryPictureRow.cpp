// The gallery's section of the picture row (SxCustomImageComponent): empty and holding a picture.
#include "tests/gallery/ToolkitGalleryComponent.h"

#include "tests/gallery/GalleryHelpers.h"

#include "core/image/SxImageRgbaBytes.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/controls/SxCustomImageComponent.h"

namespace
{
    using gallery::place;

    /** A small made-up landscape, wider than high, so the thumbnail shows its cover crop: sky, a low sun,
        snowy hills.
    */
    SxImageRgbaBytes makeLandscape()
    {
        constexpr int w = 480, h = 320;
        juce::Image image (juce::Image::ARGB, w, h, true);

        {
            juce::Graphics g (image);
            g.setGradientFill (juce::ColourGradient (juce::Colour (40, 70, 140), 0.0f, 0.0f,
                                                     juce::Colour (240, 160, 110), 0.0f, (float) h * 0.7f, false));
            g.fillAll();
            g.setColour (juce::Colour (255, 220, 120));
            g.fillEllipse ((float) w * 0.62f, (float) h * 0.38f, 70.0f, 70.0f);

            juce::Path hills;
            hills.startNewSubPath (0.0f, (float) h * 0.7f);
            hills.quadraticTo ((float) w * 0.3f, (float) h * 0.45f, (float) w * 0.6f, (float) h * 0.72f);
            hills.quadraticTo ((float) w * 0.8f, (float) h * 0.6f, (float) w, (float) h * 0.68f);
            hills.lineTo ((float) w, (float) h);
            hills.lineTo (0.0f, (float) h);
            hills.closeSubPath();
            g.setColour (juce::Colour (236, 240, 248));
            g.fillPath (hills);
        }

        return SxImageRgbaBytes (image);
    }
}

int ToolkitGalleryComponent::buildPictureRowSection (int x, int y)
{
    const int top = y;
    y += addCaption ("SxCustomImageComponent: empty, filled", x, y, 270);

    for (int i = 0; i < 2; ++i)
    {
        // A stand-in for the 256 px column the row lives in.
        auto* column = place (*this, new SxColorComponent(), { x, y, 256, 60 });
        column->colour = 0x353535ff;

        auto* row = new SxCustomImageComponent (i == 0 ? "emptyPictureRow" : "filledPictureRow",
                                                i == 0 ? "Source Picture" : "Your Photo");
        column->addAndMakeVisible (row);

        if (i == 1)
        {
            auto landscape = makeLandscape();
            row->setThumbnail (&landscape);
        }

        y += 60 + 10;
    }

    return y - top + 10;
}
