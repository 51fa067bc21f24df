// Pictures and snapshots for looking at the canvas: a stand-in photo with transparent corners, and a way to
// keep window snapshots when GLINTWOOD_LOOK_DIR names a folder. Message thread (tests).
#pragma once

#include "core/image/SxImageRgbaBytes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace canvaslooks
{
    /** An 800 x 560 stand-in photo (sky, sea, a sun) whose corners are cut round and transparent. */
    inline std::unique_ptr<SxImageRgbaBytes> makeRoundCornerPhoto()
    {
        juce::Image image (juce::Image::ARGB, 800, 560, true);
        {
            juce::Graphics g (image);
            juce::Path card;
            card.addRoundedRectangle (0.0f, 0.0f, 800.0f, 560.0f, 90.0f);
            g.reduceClipRegion (card);
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2b5f9e), 0.0f, 0.0f, juce::Colour (0xfff3c58a), 0.0f, 380.0f, false));
            g.fillAll();
            g.setColour (juce::Colour (0xfffff1c2));
            g.fillEllipse (480.0f, 250.0f, 110.0f, 110.0f);
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1d4f6e), 0.0f, 380.0f, juce::Colour (0xff0d2536), 0.0f, 560.0f, false));
            g.fillRect (0, 380, 800, 180);
        }

        return std::make_unique<SxImageRgbaBytes> (image);
    }

    /** The round-cornered stand-in photo written as a JPEG file (its folder made), as a person's camera file. */
    inline bool writeRoundCornerPhotoJpeg (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::JPEGImageFormat().writeImageToStream (makeRoundCornerPhoto()->createJuceImage(), out);
    }

    /** A 600 x 400 snow field under a pale sky, written as "snowfield.png" in the folder. */
    inline juce::File writeSnowfieldPhoto (const juce::File& folder)
    {
        juce::Image photo (juce::Image::RGB, 600, 400, true);
        {
            juce::Graphics g (photo);
            g.setGradientFill (juce::ColourGradient (juce::Colour (120, 170, 230), 0.0f, 0.0f,
                                                     juce::Colour (220, 235, 250), 0.0f, 260.0f, false));
            g.fillRect (0, 0, 600, 260);
            g.setColour (juce::Colour (240, 245, 250));
            g.fillRect (0, 260, 600, 140);
        }

        folder.createDirectory();
        const auto file = folder.getChildFile ("snowfield.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (photo, out);
        return file;
    }

    /** Writes the snapshot where GLINTWOOD_LOOK_DIR points, for looking at; nothing when it is not set. */
    inline void keepForLooking (const juce::Image& snapshot, const char* name)
    {
        const auto folder = juce::SystemStats::getEnvironmentVariable ("GLINTWOOD_LOOK_DIR", {});

        if (folder.isNotEmpty())
        {
            juce::File file (juce::File (folder).getChildFile (name));
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (snapshot, out);
        }
    }
}
