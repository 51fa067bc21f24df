/*
 * Pulses the colours of a linked button for a limited time and then puts them back. The button is
 * linked first, which saves its fills; start then draws frame 0 and runs the timer, and each tick
 * draws the next frame until the last one resets and hides the glow. Every frame blends from the
 * resting or saved colours, not from the current ones, so tints do not build up.
 */
#include "framework/app/SxGlobalRandomizeHintGlow.h"

#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxRoundRectangleButton.h"

namespace
{
    const juce::Colour restingCaption (250, 250, 250);
    const juce::Colour pulseRed (255, 20, 20);
    constexpr int lastFrame = 238;

    juce::Colour toColour (SxPixel p)
    {
        return juce::Colour (getSxPixelRed (p), getSxPixelGreen (p), getSxPixelBlue (p), getSxPixelAlpha (p));
    }

    // The argument orders differ: makeSxPixel takes alpha first, while the juce::Colour built in
    // toColour takes it last.
    SxPixel toPixel (juce::Colour c)
    {
        return makeSxPixel (c.getAlpha(), c.getRed(), c.getGreen(), c.getBlue());
    }

    // Null when a button has no label among its direct children; setCaptionColour then does
    // nothing.
    juce::Label* captionOf (juce::Button& button)
    {
        if (auto* round = dynamic_cast<SxRoundRectangleButton*> (&button))
            return round->captionLabel;

        for (auto* child : button.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    }

    void setCaptionColour (juce::Button& button, juce::Colour colour)
    {
        if (auto* label = captionOf (button))
        {
            label->setColour (juce::Label::textColourId, colour);
            label->repaint();
        }
    }
}

SxGlobalRandomizeHintGlow::SxGlobalRandomizeHintGlow()
    : SxComponent ("globalRandomizeHintGlow")
{
    setInterceptsMouseClicks (false, false);
}

SxGlobalRandomizeHintGlow::~SxGlobalRandomizeHintGlow()
{
    stopTimer();
    // A button that outlives the glow gets its colours back even if the pulse was cut short.
    reset();
    deleteAllChildren();
}

float SxGlobalRandomizeHintGlow::weightForFrame (int frame)
{
    const float f = (float) frame;
    // Frame 10 has envelope 0.5 and triangle 10 / 25, so weight 0.2; frame 25 gives 1, frame 50
    // gives 0, and frame 225 gives 15 / 40 = 0.375.
    const float envelope = frame < 20 ? f / 20.0f : (frame <= 200 ? 1.0f : (240.0f - f) / 40.0f);
    const int m = frame % 50;
    const int t = m < 26 ? m : 50 - m;
    return juce::jmax (0.0f, (float) t / 25.0f * envelope);
}

void SxGlobalRandomizeHintGlow::link (juce::Button* button)
{
    linkedButton = button;
    hasSavedFills = false;

    if (auto* round = dynamic_cast<SxRoundRectangleButton*> (button))
    {
        // The fills must be at rest when the button is linked, since these copies are both the
        // base of each blend and what reset restores.
        savedFill = round->fillColour;
        savedPressedFill = round->pressedFillColour;
        hasSavedFills = true;
    }
}

void SxGlobalRandomizeHintGlow::drawFrame (int frame)
{
    auto* button = linkedButton.getComponent();

    if (button == nullptr)
        return;

    const auto w = weightForFrame (frame);
    const auto fillProperty = button->getProperties()["randomizeHintFillColour"];

    // Without the property only the caption pulses, towards red; with it the fills move to the
    // named colour and the caption to black.
    if (fillProperty.isVoid())
    {
        setCaptionColour (*button, restingCaption.interpolatedWith (pulseRed, w));
    }
    else
    {
        // Going through 64 bits keeps an ARGB value whose alpha sets the top bit, whether it was
        // stored as a negative int or a large int64.
        const juce::Colour target ((juce::uint32) (juce::int64) fillProperty);

        if (auto* round = dynamic_cast<SxRoundRectangleButton*> (button); round != nullptr && hasSavedFills)
        {
            round->fillColour = toPixel (toColour (savedFill).interpolatedWith (target, w));
            round->pressedFillColour = toPixel (toColour (savedPressedFill).interpolatedWith (target, w));
        }

        setCaptionColour (*button, restingCaption.interpolatedWith (juce::Colours::black, w));
    }

    button->repaint();
}

void SxGlobalRandomizeHintGlow::start()
{
    frameCounter = 0;
    drawFrame (0);
    setVisible (true);
    startTimer (50);
}

void SxGlobalRandomizeHintGlow::tick()
{
    // The test reads the counter before raising it: at 238 frame 239 is still drawn, and the tick
    // that reads 239 ends the pulse.
    if (frameCounter++ > lastFrame)
    {
        stopTimer();
        reset();
        setVisible (false);
        return;
    }

    drawFrame (frameCounter);
}

void SxGlobalRandomizeHintGlow::reset()
{
    // If the button has been deleted, only the link is dropped. A second reset finds no link and
    // changes nothing.
    if (auto* button = linkedButton.getComponent())
    {
        setCaptionColour (*button, restingCaption);

        if (auto* round = dynamic_cast<SxRoundRectangleButton*> (button); round != nullptr && hasSavedFills)
        {
            round->fillColour = savedFill;
            round->pressedFillColour = savedPressedFill;
        }

        button->repaint();
    }

    linkedButton = nullptr;
    hasSavedFills = false;
}
