/*
 * Draws a picture with optional replacement, overlay and mask tint at one shared zoom and
 * viewOffset, and feeds mouse input to a tool. The picture setters run through
 * callWithMessageLock, bring the juce::Image copies up to date and ask for a repaint. paint draws
 * from those copies, so changed pixels show only after a setter or updateImageRegion has copied
 * them. Zoom commands either write zoom and viewOffset at once or give a target to
 * startZoomAnimation, whose timer ticks write the same two fields; both ways end in viewChanged,
 * which repaints and tells the tool. Mouse events go to the intercept callback when one is set,
 * otherwise to the current tool.
 */
#include "framework/document/GenericAppDocument.h"

#include "core/canvas/SxPlacement.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/DocumentViewMath.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxEasing.h"
#include "tools/SxTool.h"

#include <cmath>

namespace
{
    // The start picture is drawn at this size (its picture is 544 x 544, double resolution and a bit).
    constexpr int placeholderSize = 273;

    // The shadow pieces are 44 x 44 pictures drawn at half size, around the frame's inner corners, which lie
    // this far inside the picture's top-left and bottom-right edges.
    constexpr int shadowPieceSize = 22;
    // Top-left and bottom-right use different insets, so the frame is not symmetrical around the
    // picture; paintShadowFrame applies each to both axes.
    constexpr int shadowInsetTopLeft = 5;
    constexpr int shadowInsetBottomRight = 3;
    constexpr float shadowOpacity = 0.7f;

    // In component pixels: the value is not multiplied by the zoom, so the cells keep their size
    // while the picture grows or shrinks.
    constexpr int checkerCellSize = 8;

    // The tint the masked overlay paints through its mask: alpha 89, pure red.
    constexpr SxPixel maskTintColour = makeSxPixel (89, 255, 0, 0);

    void takeReference (SxSmartPtr* buffer)
    {
        if (buffer != nullptr)
            buffer->addReference();
    }

    // Empties the caller's pointer before releasing, so the field no longer names the buffer by
    // the time release runs. A null pointer is left alone, which lets the destructor call this for
    // each field unconditionally.
    template <typename Buffer>
    void dropReference (Buffer*& buffer)
    {
        if (buffer != nullptr)
            std::exchange (buffer, nullptr)->release();
    }

    /** A settings byte of the background colour: any stored integer wraps into 0 .. 255. */
    float readColourChannel (juce::PropertiesFile* settings, const char* key, int fallback)
    {
        // Without a settings file the fallback goes through the same wrapping as a stored value.
        const auto value = settings != nullptr ? settings->getIntValue (key, fallback) : fallback;
        // The second modulo is for negative values, since % keeps the sign in C++: -1 gives -1 +
        // 256 = 255, and 300 gives 44 + 256 = 300, then 44. The result is scaled to 0 .. 1 for
        // fromFloatRGBA.
        return (float) (((value % 256) + 256) % 256) / 255.0f;
    }

    /** Refreshes a display copy from its picture: only the region when one is given and the copy still has
        the picture's size, else a whole new copy.
    */
    void refreshDisplayCopy (const SxImageRgbaBytes& picture, juce::Image& display, const SxRect* region)
    {
        // A region says only what changed since the last copy, so it is enough only when the
        // display copy already holds the rest at the same size.
        if (region != nullptr && display.isValid()
             && display.getWidth() == picture.width && display.getHeight() == picture.height)
        {
            // Passed as a local copy so that the caller's rectangle stays as it was.
            auto clipped = *region;
            picture.copyToJuceImage (display, clipped, true);
            return;
        }

        display = picture.createJuceImage();
    }

    /** Makes `image` the held picture with its display copy: one reference taken on a new picture and the old
        one's released; the same picture only refreshes its copy (the region, when given); null lets go of the
        held one. Returns false when nothing was held and nothing is given.
    */
    bool holdPicture (SxImageRgbaBytes*& held, juce::Image& display, SxImageRgbaBytes* image, const SxRect* region)
    {
        if (image == nullptr)
        {
            // False tells the setters that nothing visible changed, so they skip the repaint.
            if (held == nullptr)
                return false;

            dropReference (held);
            display = {};
        }
        else if (image == held)
        {
            refreshDisplayCopy (*image, display, region);
        }
        else
        {
            // The new picture is referenced before the old one is released, so a release that
            // frees the old picture cannot take the new one along if the old one held its last
            // reference. The region is not used here, because the display copy still shows another
            // picture.
            takeReference (image);
            dropReference (held);
            held = image;
            display = image->createJuceImage();
        }

        return true;
    }
}

//==============================================================================
GenericAppDocument::GenericAppDocument (bool isMain)
    : WithComponentHooks<juce::Component> ("GenericAppDocument"), isMainDocument (isMain)
{
    // A secondary document stops here: it neither registers itself globally nor creates a start
    // picture.
    if (! isMainDocument)
        return;

    gAppDocument = this;

    auto* app = getGlobalAppComponent();

    // The placeholder stays null when there is no application component or the host check fails,
    // so later code tests it before use.
    if (app != nullptr && app->isHost (0))
    {
        placeholder = new juce::ImageComponent ("placeholder");
        placeholder->setImage (InterfacePictures::get ("canvas_start_picture"), juce::RectanglePlacement::stretchToFit);
        // Clicks pass through to the document, which would otherwise not get mouse input over the
        // middle of the canvas.
        placeholder->setInterceptsMouseClicks (false, false);
        placeholder->setSize (placeholderSize, placeholderSize);
        addAndMakeVisible (placeholder);
        // Centres the picture by its own size and fixes right and bottom at 273 px from left and
        // top, the same number as placeholderSize; change both together.
        setLayoutExpression (*placeholder, "(parent.width / 2) - (width / 2), (parent.height / 2) - (height / 2), "
                                           "left + 273, top + 273");
    }
}

GenericAppDocument::~GenericAppDocument()
{
    // Stopped first, so that no further tick works on fields that are being taken down.
    stopTimer (zoomAnimationTimerId);

    dropReference (alternateImage);
    dropReference (overlayImage);
    dropReference (overlayMask);
    maskTint.reset();

    // Deletes the placeholder too if it is still a child, so the pointer is only cleared
    // afterwards and not deleted a second time.
    deleteAllChildren();
    placeholder = nullptr;

    // Another main document may have registered itself since; its entry must not be cleared by
    // this one.
    if (isMainDocument && gAppDocument == this)
        gAppDocument = nullptr;
}

//==============================================================================
juce::AffineTransform GenericAppDocument::getPlacementTransform (const SxPlacement& placement,
                                                                 const SxImageRgbaBytes& source) const
{
    // placement.scale is used as the drawn size in picture pixels, not as a factor: it is divided
    // by the source's size below to get the factor.
    const auto sizeX = placement.scale.x;
    const auto sizeY = placement.scale.y;
    const auto halfX = sizeX * zoom / 2.0f;
    const auto halfY = sizeY * zoom / 2.0f;

    // The steps apply in the order written: scale to the final size, move the centre to the
    // origin, rotate, move back, then place. With centre x 100, size x 40, zoom 2 and offset 0,
    // the source becomes 80 wide, half is 40, and the last step moves it by (100 - 20) * 2 = 160,
    // so its centre lands at 200 = 100 * 2. Rotating before the first translation would swing the
    // picture around its corner.
    return juce::AffineTransform::scale (sizeX / (float) source.width * zoom, sizeY / (float) source.height * zoom)
               .translated (-halfX, -halfY)
               .rotated ((float) -placement.orientation)
               .translated (halfX, halfY)
               .translated (viewOffset.x, viewOffset.y)
               .translated ((placement.center.x - sizeX / 2.0f) * zoom, (placement.center.y - sizeY / 2.0f) * zoom);
}

SxRect GenericAppDocument::getImageBounds()
{
    if (documentImage == nullptr)
        return {};

    // The right and bottom edges are inclusive: a picture 1024 wide gives right = 1023.
    return { 0.0f, 0.0f, (float) (documentImage->width - 1), (float) (documentImage->height - 1) };
}

SxRect GenericAppDocument::getImageDisplayArea()
{
    // Needs the display copy as well as the picture, because the size is read from the copy.
    if (documentImage == nullptr || ! documentDisplayImage.isValid())
        return {};

    auto area = DocumentViewMath::getDisplayArea (documentDisplayImage.getWidth(), documentDisplayImage.getHeight(), zoom);
    return { area.left + viewOffset.x, area.top + viewOffset.y, area.right + viewOffset.x, area.bottom + viewOffset.y };
}

SxPoint GenericAppDocument::getImageSizeRect()
{
    SxPoint size;

    if (documentImage != nullptr)
    {
        size.x = (float) documentImage->width;
        size.y = (float) documentImage->height;
    }

    return size;
}

// The whole-pixel counterpart of getImageDisplayArea, used by paint. The area and the offset are
// truncated separately and then added, so an offset of 10.7 counts as 10 and one of -10.7 as -10.
juce::Rectangle<int> GenericAppDocument::getPaintArea() const
{
    const auto area = DocumentViewMath::getDisplayArea (documentDisplayImage.getWidth(), documentDisplayImage.getHeight(), zoom);
    const auto left = (int) area.left + (int) viewOffset.x;
    const auto top = (int) area.top + (int) viewOffset.y;
    const auto right = (int) area.right + (int) viewOffset.x;
    const auto bottom = (int) area.bottom + (int) viewOffset.y;

    // The edges are inclusive, hence the + 1: left 10 and right 109 make a width of 100.
    return { left, top, right - left + 1, bottom - top + 1 };
}

//==============================================================================
bool GenericAppDocument::callWithMessageLock (const std::function<void()>& fn)
{
    // Uses the existing message manager without creating one. When there is none, there is nothing
    // to lock and fn runs directly.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    // Also true for a thread that already holds the lock, so a nested call runs at once.
    if (messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager())
    {
        fn();
        return true;
    }

    // Built with the calling thread: when that thread is asked to stop, the wait ends without the lock, so a
    // message thread that waits for this worker to finish never waits for its own lock.
    const juce::MessageManagerLock lock (juce::Thread::getCurrentThread());

    if (! lock.lockWasGained())
        return false;

    // fn finishes before this method returns, which is why the setters' lambdas may capture the
    // caller's raw pointers, the region pointer included.
    fn();
    return true;
}

// Neither locks nor repaints: setImage and updateImageRegion call it from inside
// callWithMessageLock and ask for the repaint themselves.
void GenericAppDocument::clearAlternateImage()
{
    holdPicture (alternateImage, alternateDisplayImage, nullptr, nullptr);
}

void GenericAppDocument::setAlternateImage (SxImageRgbaBytes* image)
{
    callWithMessageLock ([this, image]
    {
        if (holdPicture (alternateImage, alternateDisplayImage, image, nullptr))
            repaint();
    });
}

void GenericAppDocument::setOverlayImage (SxImageRgbaBytes* image, const SxRect* region)
{
    callWithMessageLock ([this, image, region]
    {
        if (holdPicture (overlayImage, overlayDisplayImage, image, region))
            repaint();
    });
}

void GenericAppDocument::setMaskedOverlayImage (SxImageAlphaByte* mask, const SxRect* region)
{
    callWithMessageLock ([this, mask, region]
    {
        // The mask, the tint made from it and the tint's display copy go together; paint looks
        // only at the display copy, so leaving that one would keep the tint on screen.
        if (mask == nullptr)
        {
            dropReference (overlayMask);
            maskTint.reset();
            maskTintDisplayImage = {};
            repaint();
            return;
        }

        // Noted before overlayMask is replaced, because the choice of region or whole copy further
        // down depends on it.
        const bool sameMask = mask == overlayMask;

        if (! sameMask)
        {
            // Same order as in holdPicture: reference the new one, then release the old one.
            takeReference (mask);
            dropReference (overlayMask);
            overlayMask = mask;
        }

        // A tint buffer of the right size is reused, but it still holds the previous tint and is
        // cleared before the new fill.
        if (maskTint != nullptr && maskTint->width == mask->width && maskTint->height == mask->height)
            maskTint->clear();
        else
            maskTint = std::make_unique<SxImageRgbaBytes> (mask->width, mask->height);

        maskTint->fillColorThroughMask (maskTintColour, *mask);
        // The tint itself is rebuilt whole each time; the region only limits what is copied to the
        // display image. For a different mask the region is dropped, as the display image still
        // shows the old mask everywhere.
        refreshDisplayCopy (*maskTint, maskTintDisplayImage, sameMask ? region : nullptr);
        repaint();
    });
}

void GenericAppDocument::setImage (SxImageRgbaBytes* image)
{
    callWithMessageLock ([this, image]
    {
        clearAlternateImage();

        // Deleting a component needs the message thread or its lock, which callWithMessageLock
        // provides here. The exchange leaves null behind, so later calls skip this.
        if (placeholder != nullptr)
            delete std::exchange (placeholder, nullptr);

        // No reference is taken, unlike for the optional pictures. Zoom and offset stay as they
        // are, so a new picture appears at the current view.
        documentImage = image;

        if (image == nullptr)
        {
            documentDisplayImage = {};
        }
        else if (documentDisplayImage.isValid() && documentDisplayImage.getWidth() == image->width
                  && documentDisplayImage.getHeight() == image->height)
        {
            SxRect whole;
            image->copyToJuceImage (documentDisplayImage, whole, true);
        }
        else
        {
            documentDisplayImage = image->createJuceImage();
        }

        repaint();
    });
}

void GenericAppDocument::updateImageRegion (SxRect region)
{
    callWithMessageLock ([this, region]
    {
        if (documentImage == nullptr)
            return;

        clearAlternateImage();

        // A missing display copy reports 0 x 0 and so also lands here; there is then no matching
        // image to patch, and the whole picture is copied and repainted.
        if (documentDisplayImage.getWidth() != documentImage->width || documentDisplayImage.getHeight() != documentImage->height)
        {
            documentDisplayImage = documentImage->createJuceImage();
            repaint();
            return;
        }

        // region is const inside this lambda, so a modifiable copy is made for the call, and the
        // repaint below still uses the rectangle as it was given.
        auto clipped = region;
        documentImage->copyToJuceImage (documentDisplayImage, clipped, true);
        repaint (DocumentViewMath::getRegionRepaintBounds (region, zoom, viewOffset));
    });
}

//==============================================================================
void GenericAppDocument::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    // Matched by component name, so renaming either button disconnects it without a compile error.
    if (button->getName() == "zoomOutButton")
        zoomOut();
    else if (button->getName() == "zoomInButton")
        zoomIn();
}

// The common end of the zoom commands and of each animation tick. Call it after both zoom and
// viewOffset are written, since the tool may read them in its callback.
void GenericAppDocument::viewChanged()
{
    repaint();

    if (currentTool != nullptr)
        currentTool->documentViewChanged();
}

void GenericAppDocument::applyPanLimits()
{
    if (documentImage == nullptr)
        return;

    // The limiter takes a step to apply along with the offset; a zero step makes it only check the
    // present offset.
    float noStepX = 0.0f, noStepY = 0.0f;
    DocumentViewMath::applyPanLimit (viewOffset.x, noStepX, (float) getWidth(), (float) documentImage->width * zoom);
    DocumentViewMath::applyPanLimit (viewOffset.y, noStepY, (float) getHeight(), (float) documentImage->height * zoom);
}

void GenericAppDocument::zoomOut()
{
    const auto newZoom = DocumentViewMath::zoomOutStep (zoom);
    // The offset is worked out while zoom still holds the old value, because keepCentre needs
    // both; assigning zoom first would pass the same value twice.
    viewOffset = { DocumentViewMath::keepCentre (viewOffset.x, (float) getWidth(), zoom, newZoom),
                   DocumentViewMath::keepCentre (viewOffset.y, (float) getHeight(), zoom, newZoom) };
    zoom = newZoom;
    viewChanged();
}

void GenericAppDocument::zoomIn()
{
    const auto newZoom = DocumentViewMath::zoomInStep (zoom);
    viewOffset = { DocumentViewMath::keepCentre (viewOffset.x, (float) getWidth(), zoom, newZoom),
                   DocumentViewMath::keepCentre (viewOffset.y, (float) getHeight(), zoom, newZoom) };
    zoom = newZoom;
    viewChanged();
}

void GenericAppDocument::setZoom (bool animated, float newZoom)
{
    // The given value, not snapped to a step: a pinch moves the zoom a little on every step, and snapping
    // each small step up to the next table entry would make the zoom jump (or never shrink).
    if (std::isnan (newZoom))
        return;

    // Infinite values end at the limits here, but NaN would pass through, as its comparisons are
    // false; that is why it is rejected above.
    newZoom = juce::jlimit (DocumentViewMath::minimumZoom, DocumentViewMath::maximumZoom, newZoom);

    if (animated)
    {
        auto target = getViewCentre (newZoom);

        // With a picture the target is the centred position, for example (800 - 1024 * 0.5) / 2 =
        // 144 for an 800 px view. Without one, the offset that keeps the view centre remains the
        // target.
        if (documentImage != nullptr)
        {
            target.x = ((float) getWidth() - (float) documentImage->width * newZoom) / 2.0f;
            target.y = ((float) getHeight() - (float) documentImage->height * newZoom) / 2.0f;
        }

        startZoomAnimation (newZoom, target.x, target.y);
        return;
    }

    // Worked out from the old zoom, so it comes before the assignment; applyPanLimits reads the
    // new zoom, so it comes after.
    const auto centre = getViewCentre (newZoom);
    viewOffset = { centre.x, centre.y };
    zoom = newZoom;
    applyPanLimits();
    viewChanged();
}

// Only calculates and changes nothing. With view width 800, offset 100 and zoom going from 1 to 2,
// the centre shows picture x (400 - 100) / 1 = 300, which stays at 400 only with an offset of 400
// - 300 * 2 = -200.
SxPoint GenericAppDocument::getViewCentre (float newZoom)
{
    SxPoint centre;
    centre.x = DocumentViewMath::keepCentre (viewOffset.x, (float) getWidth(), zoom, newZoom);
    centre.y = DocumentViewMath::keepCentre (viewOffset.y, (float) getHeight(), zoom, newZoom);
    return centre;
}

void GenericAppDocument::zoomAroundPoint (SxPoint point, bool animated, float newZoom)
{
    if (! animated)
    {
        setZoom (false, newZoom);
        return;
    }

    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // infinity is refused by the second test.
    if (! (newZoom > 0.0f) || ! std::isfinite (newZoom))
        return;

    const auto centre = getViewCentre (newZoom);
    // Going from zoom 2 to 3 gives 0.75. A point 100 px left of the centre would move out to 150
    // px if only the centre were kept; the added shift of 0.75 * 100 = 75 brings it back to 75 px.
    // In general it ends at half its scaled distance.
    const auto pull = newZoom / zoom * 0.5f;
    const auto halfWidth = (float) (getWidth() / 2);
    const auto halfHeight = (float) (getHeight() / 2);

    startZoomAnimation (newZoom, centre.x + pull * (halfWidth - point.x), centre.y + pull * (halfHeight - point.y));
}

void GenericAppDocument::zoomToFit (bool animated)
{
    // A view without size would give zoom 0, and every conversion would then divide by it.
    if (documentImage == nullptr || documentImage->width <= 0 || documentImage->height <= 0
         || getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto viewWidth = (float) getWidth();
    const auto viewHeight = (float) getHeight();
    // The smaller factor wins so that both axes fit. A 1000 x 800 view and a 2000 x 1000 picture
    // give 0.475 and 0.76; 0.475 is used, and the offset becomes (1000 - 950) / 2 = 25 and (800 -
    // 475) / 2 = 162.5.
    const auto fit = juce::jmin (0.95f * viewWidth / (float) documentImage->width,
                                 0.95f * viewHeight / (float) documentImage->height);
    const auto x = (viewWidth - (float) documentImage->width * fit) / 2.0f;
    const auto y = (viewHeight - (float) documentImage->height * fit) / 2.0f;

    if (animated)
    {
        startZoomAnimation (fit, x, y);
        return;
    }

    zoom = fit;
    viewOffset = { x, y };
    viewChanged();
}

void GenericAppDocument::zoomToActualSize()
{
    if (documentImage == nullptr)
        return;

    zoom = 1.0f;
    viewOffset = { ((float) getWidth() - (float) documentImage->width) / 2.0f,
                   ((float) getHeight() - (float) documentImage->height) / 2.0f };
    viewChanged();
}

// viewOffset is moved here by the limiter, so a caller must not add the delta again; what comes
// back in delta tells it which axes were stopped.
void GenericAppDocument::constrainPanDelta (SxPoint& delta)
{
    if (documentImage == nullptr)
        return;

    DocumentViewMath::applyPanLimit (viewOffset.x, delta.x, (float) getWidth(), (float) documentImage->width * zoom);
    DocumentViewMath::applyPanLimit (viewOffset.y, delta.y, (float) getHeight(), (float) documentImage->height * zoom);
    repaint();
}

void GenericAppDocument::constrainPanDelta (float delta[2])
{
    SxPoint point;
    point.x = delta[0];
    point.y = delta[1];
    constrainPanDelta (point);
    // Hands the adjusted steps back, so this form reports a stopped axis as the other one does.
    delta[0] = point.x;
    delta[1] = point.y;
}

//==============================================================================
void GenericAppDocument::startZoomAnimation (float targetZoom, float targetX, float targetY)
{
    auto& a = zoomAnimation;
    // Starts from the view as it is now, so a new animation begun during a running one continues
    // from the present position without a jump.
    a.startZoom = zoom;
    a.startX = viewOffset.x;
    a.startY = viewOffset.y;
    a.changeZoom = targetZoom - zoom;
    a.changeX = targetX - viewOffset.x;
    a.changeY = targetY - viewOffset.y;
    a.targetZoom = targetZoom;
    a.targetX = targetX;
    a.targetY = targetY;
    // Zero marks that no tick has come yet; the clock is read at the first tick, so the wait
    // before it does not count as elapsed time.
    a.startTime = 0;
    a.elapsed = 0;
    a.duration = 400;

    startTimer (zoomAnimationTimerId, zoomAnimationIntervalMs);
}

void GenericAppDocument::timerCallback (int timerId)
{
    // Each tick is a single shot: the timer is stopped here and started again at the end only
    // while time is left. Ticks for other ids are stopped and otherwise ignored.
    stopTimer (timerId);

    if (timerId != zoomAnimationTimerId)
        return;

    auto& a = zoomAnimation;
    const auto now = (int) millisecondClock();

    if (a.startTime == 0)
        a.startTime = now;

    // Each tick adds the whole time since the first tick again, so the steps grow: 0, 30, 90, 180, 300, 400.
    a.elapsed = juce::jmin (a.elapsed + (now - a.startTime), a.duration);

    if (a.elapsed >= a.duration)
    {
        // The stored target is used in place of the eased value, so the zoom ends exactly on the
        // requested number. The offset is cut to whole pixels here as in the steps before.
        zoom = a.targetZoom;
        viewOffset = { std::trunc (a.targetX), std::trunc (a.targetY) };
    }
    else
    {
        const auto t = (float) a.elapsed;
        const auto d = (float) a.duration;
        zoom = computeEasedValue (easeSineOut, t, a.startZoom, a.changeZoom, d);
        viewOffset = { std::trunc (computeEasedValue (easeSineOut, t, a.startX, a.changeX, d)),
                       std::trunc (computeEasedValue (easeSineOut, t, a.startY, a.changeY, d)) };
    }

    viewChanged();

    if (a.elapsed < a.duration)
        startTimer (zoomAnimationTimerId, zoomAnimationIntervalMs);
}

//==============================================================================
bool GenericAppDocument::toolTakesPart() const
{
    return currentTool != nullptr && currentTool->isActive() && ! hideToolOverlays;
}

void GenericAppDocument::paint (juce::Graphics& g)
{
    if (documentImage == nullptr || ! documentDisplayImage.isValid())
        return;

    const auto area = getPaintArea();
    // getRight and getBottom are exclusive, so 1 is taken off to give the inclusive edges that
    // SxRect uses here.
    const SxRect displayArea { (float) area.getX(), (float) area.getY(), (float) area.getRight() - 1.0f,
                               (float) area.getBottom() - 1.0f };

    if (toolTakesPart())
    {
        // Set before each call into the tool, so that its document field points at the canvas
        // being painted.
        currentTool->document = this;
        currentTool->paintUnderDocument (g);
    }

    paintShadowFrame (g, area);

    auto* app = getGlobalAppComponent();

    // The background is painted unless isHost (7) holds and paintsDocumentBackground says no;
    // without an application component it is painted.
    if (app == nullptr || ! app->isHost (7) || app->paintsDocumentBackground())
        paintBackground (g, area);

    // Must come after paintShadowFrame, which leaves the low quality set.
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);

    // Drawn bottom to top. The alternate picture replaces the document picture, while the overlay
    // and the tint go on top of either. Each is stretched to the same area, so a smaller overlay
    // still covers the whole picture.
    for (const auto* image : { alternateDisplayImage.isValid() ? &alternateDisplayImage : &documentDisplayImage,
                               &overlayDisplayImage, &maskTintDisplayImage })
    {
        if (image->isValid())
            g.drawImage (*image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                         0, 0, image->getWidth(), image->getHeight());
    }

    // With several layers selected, or none, no layer gets to draw here.
    if (app != nullptr && app->layerManager != nullptr && app->layerManager->getSelectedLayers().size() == 1)
    {
        if (auto* layer = app->layerManager->getSelectedLayer())
            layer->reservedHook77 (g, this, displayArea,
                                   { 0.0f, 0.0f, (float) (getWidth() - 1), (float) (getHeight() - 1) });
    }

    if (toolTakesPart())
    {
        currentTool->document = this;
        currentTool->paintOverDocument (g, displayArea);
    }

    if (paintCallback != nullptr)
        paintCallback->paintOverDocument (this, g);
}

void GenericAppDocument::paintShadowFrame (juce::Graphics& g, const juce::Rectangle<int>& area)
{
    // The frame's inner corners; the pieces lie outside them, the edges stretched between them.
    const auto innerLeft = area.getX() + shadowInsetTopLeft;
    // For an area with x 100 and width 500, the inner edges are 105 and 596, the middle pieces are
    // 491 wide and the left ones start at 83. The pieces thus reach a few pixels under the
    // picture, which is drawn later.
    const auto innerTop = area.getY() + shadowInsetTopLeft;
    const auto innerRight = area.getRight() - 1 - shadowInsetBottomRight;
    const auto innerBottom = area.getBottom() - 1 - shadowInsetBottomRight;
    const auto innerWidth = innerRight - innerLeft;
    const auto innerHeight = innerBottom - innerTop;
    const auto outerLeft = innerLeft - shadowPieceSize;
    const auto outerTop = innerTop - shadowPieceSize;
    constexpr auto s = shadowPieceSize;

    struct Piece { const char* name; int x, y, w, h; };

    const Piece pieces[] = {
        { "canvas_shadow_top_left",     outerLeft,  outerTop,    s,          s },
        { "canvas_shadow_top",          innerLeft,  outerTop,    innerWidth, s },
        { "canvas_shadow_top_right",    innerRight, outerTop,    s,          s },
        { "canvas_shadow_left",         outerLeft,  innerTop,    s,          innerHeight },
        { "canvas_shadow_right",        innerRight, innerTop,    s,          innerHeight },
        { "canvas_shadow_bottom_left",  outerLeft,  innerBottom, s,          s },
        { "canvas_shadow_bottom",       innerLeft,  innerBottom, innerWidth, s },
        { "canvas_shadow_bottom_right", innerRight, innerBottom, s,          s },
    };

    // Applies to the images drawn below, and stays in the context until it is changed.
    g.setOpacity (shadowOpacity);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    for (const auto& piece : pieces)
    {
        // The inner width is the area's width minus 9, so a picture drawn 9 px wide or less has no
        // middle pieces; the corners are still drawn.
        if (piece.w <= 0 || piece.h <= 0)
            continue;

        const auto image = InterfacePictures::get (piece.name);

        if (image.isValid())
            g.drawImage (image, piece.x, piece.y, piece.w, piece.h, 0, 0, image.getWidth(), image.getHeight());
    }

    // Without this the pictures that paint draws next would come out at 70 % opacity too.
    g.setOpacity (1.0f);
}

void GenericAppDocument::paintBackground (juce::Graphics& g, const juce::Rectangle<int>& area)
{
    auto* app = getGlobalAppComponent();
    auto* settings = app != nullptr ? app->settings.get() : nullptr;

    // Puts the colour back on return, so nothing set here reaches the drawing that follows.
    const juce::Graphics::ScopedSaveState state (g);

    g.setColour (juce::Colour::fromRGB (120, 120, 120));
    g.fillRect (area);

    g.fillCheckerBoard (area.toFloat(), (float) checkerCellSize, (float) checkerCellSize,
                        juce::Colour::greyLevel (0.9f).withAlpha (0.4f), juce::Colour::greyLevel (0.5f).withAlpha (0.4f));

    // Painted over the grey and the checkerboard. The default alpha of 0 makes it invisible, so
    // the checkerboard shows until a setting raises the alpha; at 255 the colour hides it.
    g.setColour (juce::Colour::fromFloatRGBA (readColourChannel (settings, "backgroundColor.red", 255),
                                              readColourChannel (settings, "backgroundColor.green", 255),
                                              readColourChannel (settings, "backgroundColor.blue", 255),
                                              readColourChannel (settings, "backgroundColor.alpha", 0)));
    g.fillRect (area);
}

void GenericAppDocument::resized()
{
    const juce::Point<int> size (getWidth(), getHeight());

    // The picture keeps its place relative to the view's centre; the first layout has nothing to keep.
    if (lastLayoutSize != juce::Point<int>())
        viewOffset += juce::Point<float> ((float) (size.x - lastLayoutSize.x) / 2.0f, (float) (size.y - lastLayoutSize.y) / 2.0f);

    // Half the growth goes to the offset: from 800 to 1000 px wide, the picture moves 100 px
    // right. The size is stored last, as the step above needs the old one.
    lastLayoutSize = size;
}

//==============================================================================
SxTool* GenericAppDocument::toolForMouse()
{
    // hideToolOverlays is not asked here, unlike in toolTakesPart: hiding the overlays does not
    // stop a tool from getting the mouse.
    if (currentTool == nullptr || ! currentTool->isActive() || documentImage == nullptr)
        return nullptr;

    currentTool->document = this;
    return currentTool;
}

void GenericAppDocument::mouseMove (const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        return mouseInterceptCallback->documentMouseMove (e);

    if (auto* tool = toolForMouse())
        tool->documentMouseMove (e);
}

void GenericAppDocument::mouseEnter (const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        return mouseInterceptCallback->documentMouseEnter (e);

    if (auto* tool = toolForMouse())
        tool->documentMouseEnter (e);
}

void GenericAppDocument::mouseExit (const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        return mouseInterceptCallback->documentMouseExit (e);

    if (auto* tool = toolForMouse())
        tool->documentMouseExit (e);
}

void GenericAppDocument::mouseDown (const juce::MouseEvent& e)
{
    // The callback takes the press before it is recorded, so pointers pressed while it is
    // installed do not enter activeMouseEvents.
    if (mouseInterceptCallback != nullptr)
        return mouseInterceptCallback->documentMouseDown (e);

    // Recorded before the tool is called, so a tool that reads the held pointers in its handler
    // finds the new one among them.
    activeMouseEvents.add (e);

    if (auto* tool = toolForMouse())
        tool->documentMouseDown (e);
}

void GenericAppDocument::mouseDrag (const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        return mouseInterceptCallback->documentMouseDrag (e);

    // Mouse events cannot be assigned: the held copy is replaced by removing it and inserting the new one.
    for (int i = 0; i < activeMouseEvents.size(); ++i)
    {
        if (getPointerIndex (activeMouseEvents.getReference (i)) == getPointerIndex (e))
        {
            activeMouseEvents.remove (i);
            // Inserted at the same index to keep the order in which the pointers were pressed. A
            // pointer that is not in the list is not added by a drag.
            activeMouseEvents.insert (i, e);
            break;
        }
    }

    if (auto* tool = toolForMouse())
        tool->documentMouseDrag (e);
}

void GenericAppDocument::mouseUp (const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        return mouseInterceptCallback->documentMouseUp (e);

    // With one entry or none the list is simply emptied, whichever pointer was released.
    if (activeMouseEvents.size() > 1)
    {
        const auto index = getPointerIndex (e);

        // Runs backwards, so a removal does not shift entries that are still to be checked.
        for (int i = activeMouseEvents.size(); --i >= 0;)
            if (getPointerIndex (activeMouseEvents.getReference (i)) == index)
                activeMouseEvents.remove (i);
    }
    else
    {
        activeMouseEvents.clear();
    }

    // The released pointer has left the list by now, so the tool finds only those still held.
    if (auto* tool = toolForMouse())
        tool->documentMouseUp (e);
}
