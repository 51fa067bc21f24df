/*
 * Turns a picture by rotating the whole component on a timer, so painting only picks an image and
 * stretches it to the bounds without knowing the angle. Ticks keep arriving while the finished
 * flag is set, but they return early until it is cleared.
 */
#include "toolkit/base/ActivityIndicator.h"

#include "resources/pictures/InterfacePictures.h"

namespace
{
    constexpr int frameCount = 16;
    constexpr int tickMilliseconds = 50;
}

ActivityIndicator::ActivityIndicator()
    : spinnerImage (InterfacePictures::get ("activity_spinner")),
      finishedImage (InterfacePictures::get ("activity_finished"))
{
}

ActivityIndicator::~ActivityIndicator()
{
    deleteAllChildren();
    stopTimer();
}

void ActivityIndicator::start()
{
    frameNumber = 0;
    startTimer (tickMilliseconds);
}

void ActivityIndicator::stop()
{
    stopTimer();
}

void ActivityIndicator::setFinished (bool isFinished)
{
    finished = isFinished;
    repaint();
}

void ActivityIndicator::timerCallback()
{
    if (finished)
        return;

    // About the centre of the bounds in the parent's coordinates, where the transform applies.
    const auto centre = getBounds().toFloat().getCentre();
    // The angle is computed afresh from the frame, so no rounding error builds up over many turns:
    // frame 4 gives 4 * pi / 8, a quarter turn.
    setTransform (juce::AffineTransform::rotation ((float) frameNumber * juce::MathConstants<float>::pi / 8.0f,
                                                   centre.x, centre.y));

    frameNumber = (frameNumber + 1) % frameCount;
}

void ActivityIndicator::paint (juce::Graphics& g)
{
    const auto& image = finished ? finishedImage : spinnerImage;

    if (image.isValid())
        g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
}
