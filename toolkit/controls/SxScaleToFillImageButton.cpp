/*
 * Places a picture in the button by one of three scaling rules and tests clicks against that same
 * placement. paintButton works out imageBounds and hitTest reads it to map a mouse position back
 * to a picture pixel, so hits follow the last paint rather than the current size. Dropped files
 * take a separate path, gated by acceptsFileDrops and delivered to dropListener.
 */
#include "toolkit/controls/SxScaleToFillImageButton.h"

SxScaleToFillImageButton::SxScaleToFillImageButton (const juce::String& componentName)
    : SxImageButton (componentName)
{
    rescalesImages = false;
    preservesImageProportions = false;

    // JUCE's own alpha test would look at its image bounds, which this class's painting never sets.
    juceTestsAlpha = false;
}

SxScaleToFillImageButton::~SxScaleToFillImageButton() = default;

juce::Image SxScaleToFillImageButton::getShownImage() const
{
    // A toggled button shows its down picture even when the mouse is elsewhere.
    if (isDown() || getToggleState())
        return getDownImage();

    return isOver() ? getOverImage() : getNormalImage();
}

bool SxScaleToFillImageButton::hitTest (int x, int y)
{
    if (! SxImageButton::hitTest (x, y))
        return false;

    if (hitTestAlphaLevel == 0)
        return true;

    const auto image = getShownImage();

    if (image.isNull())
        return true;

    // Nothing has been drawn yet, so there is nothing to hit; this also keeps the divisions below
    // from dividing by zero.
    if (imageBounds.isEmpty())
        return false;

    // Maps the point from drawn size to picture pixels. With a 300 x 200 picture drawn at x -25,
    // 150 wide, a click at x 0 reads column 25 * 300 / 150 = 50. An index outside the picture
    // reads as transparent and misses, as does an alpha equal to the threshold.
    const int ix = ((x - imageBounds.getX()) * image.getWidth()) / imageBounds.getWidth();
    const int iy = ((y - imageBounds.getY()) * image.getHeight()) / imageBounds.getHeight();
    return hitTestAlphaLevel < image.getPixelAt (ix, iy).getAlpha();
}

void SxScaleToFillImageButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                            bool shouldDrawButtonAsDown)
{
    auto image = getShownImage();

    if (! image.isValid())
        return;

    const int iw = image.getWidth();
    const int ih = image.getHeight();
    const int w = getWidth();
    const int h = getHeight();

    if (! rescalesImages)
    {
        // A picture larger than the button gets a negative offset: 140 px in a 100 px button
        // starts at -20, and the clip below cuts both sides equally.
        imageBounds = { (w - iw) / 2, (h - ih) / 2, iw, ih };
    }
    else if (preservesImageProportions && w > 0 && h > 0)
    {
        // The side that would leave a gap is fitted and the other overflows: the picture covers the button.
        const float imageRatio = (float) ih / (float) iw;
        int drawnWidth = w, drawnHeight = juce::roundToInt ((float) w * imageRatio);

        // For a 300 x 200 picture in a 100 x 100 button, fitting the width would give a height of
        // 67 and leave a gap. The button's ratio 1 exceeds 0.67, so the height is fitted instead:
        // 150 x 100, starting at x -25.
        if ((float) h / (float) w > imageRatio)
        {
            drawnWidth = juce::roundToInt ((float) h / imageRatio);
            drawnHeight = h;
        }

        imageBounds = { (w - drawnWidth) / 2, (h - drawnHeight) / 2, drawnWidth, drawnHeight };
    }
    else
    {
        imageBounds = { 0, 0, w, h };
    }

    const bool enabled = isEnabled();
    // Disabling the button suppresses the pressed and hover looks, but a toggled button keeps its
    // down look.
    const bool down = (shouldDrawButtonAsDown && enabled) || getToggleState();
    const auto& look = getImageLook (shouldDrawButtonAsHighlighted && enabled, down);

    juce::Graphics::ScopedSaveState state (g);
    // The covering picture may reach beyond the button, so drawing is limited to its bounds; the
    // saved state restores the clip afterwards.
    g.reduceClipRegion (getLocalBounds());
    getLookAndFeel().drawImageButton (g, &image, imageBounds.getX(), imageBounds.getY(),
                                      imageBounds.getWidth(), imageBounds.getHeight(),
                                      look.overlay, look.opacity, *this);
}

bool SxScaleToFillImageButton::isInterestedInFileDrag (const juce::StringArray& files)
{
    // The switch is tested first, so the file names are not examined while drops are off.
    return acceptsFileDrops && ! files.isEmpty() && findFirstAcceptedPictureFile (files).isNotEmpty();
}

void SxScaleToFillImageButton::filesDropped (const juce::StringArray& files, int, int)
{
    if (dropListener != nullptr && ! files.isEmpty())
        dropListener->imageFileDropped (files[0]);
}
