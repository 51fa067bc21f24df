#include "toolkit/controls/SxCustomImageComponent.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/ImageFileChooser.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxBorderComponent.h"
#include "toolkit/controls/RowCaption.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageFileDropCallback.h"

namespace
{
    constexpr const char* thumbnailButtonName = "SxCustomImageComponentButton";
    constexpr const char* closeButtonName = "SxCustomImageComponentCloseButton";

    // The copy the thumbnail is made from fits in this square; only the listeners get the full picture.
    constexpr int fittedSide = 300;

    // The thumbnail's own pixels, shown scaled into the 50 x 50 button.
    constexpr int thumbnailSide = 200;

    /** The buffer's picture in a JUCE image of its own: createJuceImage's image converts its source again
        when JUCE clones it, and the thumbnail outlives the buffer it was made from.
    */
    juce::Image makeDetachedImage (const SxImageRgbaBytes& buffer)
    {
        juce::Image copy (juce::Image::ARGB, buffer.width, buffer.height, true, juce::SoftwareImageType());
        juce::Graphics g (copy);
        g.drawImageAt (buffer.createJuceImage(), 0, 0);
        return copy;
    }

    /** Releases a decoded picture when the scope ends. */
    struct PictureReleaser
    {
        void operator() (SxImageRgbaBytes* picture) const noexcept   { picture->release(); }
    };

    using DecodedPicture = std::unique_ptr<SxImageRgbaBytes, PictureReleaser>;
}

//==============================================================================
SxCustomImageComponent::SxCustomImageComponent (const juce::String& componentName, const juce::String& caption)
    : SxComponent (componentName)
{
    setBounds ("0, 0, left + parent.width, top + 60");

    label = createRowCaption (caption);
    addAndMakeVisible (label);
    // A 150 px caption ending 20 px before the thumbnail.
    setLayoutExpression (*label, "parent.width - 50 - 20 - 150, (parent.height / 2) - 5, left + 150, top + 23");

    thumbnailButton = new SxImageButton (thumbnailButtonName);
    setThumbnail (nullptr);
    thumbnailButton->addListener (this);
    addAndMakeVisible (thumbnailButton);
    thumbnailButton->setBounds ("parent.width - 50 - 5, 10, left + 50, top + 50");

    // On the thumbnail's top-left corner, so it moves with the thumbnail and is clicked there.
    const auto close = InterfacePictures::get ("custom_image_close");
    closeButton = new SxImageButton (closeButtonName);
    closeButton->setImages (false, true, true,
                            close, 1.0f, juce::Colours::transparentBlack,
                            close, 1.0f, juce::Colours::transparentBlack,
                            close, 1.0f, juce::Colours::transparentBlack, 0.0f);
    closeButton->addListener (this);
    thumbnailButton->addChildComponent (closeButton);
    closeButton->setBounds ("0, 0, left + 23, top + 23");

    auto* border = new SxBorderComponent (juce::Colour (150, 150, 150));
    border->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (border);
    border->setBounds ("0, 0, left + parent.width, top + parent.height");
}

SxCustomImageComponent::~SxCustomImageComponent()
{
    // The close button is the thumbnail's child, and JUCE's buttons do not delete their children.
    delete closeButton;
    closeButton = nullptr;
    deleteAllChildren();
}

//==============================================================================
void SxCustomImageComponent::clearImage()
{
    hasImage = false;
    closeButton->setVisible (false);
    setThumbnail (nullptr);

    for (int i = 0; i < listeners.size(); ++i)
        listeners.getUnchecked (i)->customImageChosen (nullptr, {});
}

void SxCustomImageComponent::openImageChooser()
{
    const auto path = browseForImageFile();

    if (path.isEmpty())
    {
        for (int i = 0; i < listeners.size(); ++i)
            listeners.getUnchecked (i)->customImageChooserCancelled();

        return;
    }

    loadImageFile (path);
}

void SxCustomImageComponent::loadImageFile (const juce::String& path)
{
    for (int i = 0; i < listeners.size(); ++i)
    {
        auto* listener = listeners.getUnchecked (i);

        if (! listener->wantsDecodedImage())
        {
            hasImage = true;
            closeButton->setVisible (true);
            listener->customImageChosen (nullptr, path);
            continue;
        }

        // Decoded for each listener: each gets a picture of its own, released when its call returns.
        DecodedPicture decoded (SxImageRgbaBytes::loadFromFile (path));

        // A file that is no picture leaves the row as it was; this listener hears nothing.
        if (decoded == nullptr || decoded->width <= 0 || decoded->height <= 0)
            continue;

        const auto fittedSize = getFittedSize (decoded->width, decoded->height);
        SxImageRgbaBytes fitted (fittedSize.x, fittedSize.y);
        fitted.resampleFrom (*decoded,
                             { 0.0f, 0.0f, (float) (decoded->width - 1), (float) (decoded->height - 1) },
                             { 0.0f, 0.0f, (float) (fittedSize.x - 1), (float) (fittedSize.y - 1) }, 1);
        setThumbnail (&fitted);

        const bool stillThere = juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
        listener->customImageChosen (decoded.get(), stillThere ? path : juce::String());
    }
}

void SxCustomImageComponent::setThumbnail (SxImageRgbaBytes* picture)
{
    if (picture == nullptr)
    {
        showPicture (InterfacePictures::get ("custom_image_placeholder"));
        return;
    }

    hasImage = true;

    const int w = picture->width;
    const int h = picture->height;
    const SxRect sourceRect { 0.0f, 0.0f, (float) (w - 1), (float) (h - 1) };
    SxRect destRect = sourceRect;

    if (w > 0 && h > 0)
    {
        // Scaled to cover the square and centred; what lies outside it is cut off.
        const float aspect = (float) w / (float) h;
        const int scaledWidth = aspect > 1.0f ? (int) ((float) thumbnailSide * aspect) : thumbnailSide;
        const int scaledHeight = aspect > 1.0f ? thumbnailSide : (int) ((float) thumbnailSide / aspect);
        const int left = (thumbnailSide - scaledWidth) / 2;
        const int top = (thumbnailSide - scaledHeight) / 2;

        destRect = { (float) left, (float) top, (float) (left + scaledWidth - 1), (float) (top + scaledHeight - 1) };
    }

    SxImageRgbaBytes square (thumbnailSide, thumbnailSide);
    square.resampleFrom (*picture, sourceRect, destRect, 3);

    showPicture (makeDetachedImage (square));
    closeButton->setVisible (true);
}

void SxCustomImageComponent::showPicture (const juce::Image& picture)
{
    thumbnailButton->setImages (false, true, true,
                                picture, 0.9f, juce::Colours::transparentBlack,
                                picture, 1.0f, juce::Colours::transparentBlack,
                                picture, 1.0f, juce::Colours::transparentBlack, 0.0f);
}

juce::Point<int> SxCustomImageComponent::getFittedSize (int width, int height)
{
    // 64-bit products: a side times 300 leaves int range for pictures above 7 million pixels a side. The
    // copy keeps at least one pixel a side: a sliver of a picture would otherwise give a copy without rows,
    // whose aspect ratio is infinite.
    const auto w = (juce::int64) juce::jmax (1, width);
    const auto h = (juce::int64) juce::jmax (1, height);
    const auto heightAtFullWidth = h * fittedSide / w;

    if (heightAtFullWidth <= fittedSide)
        return { fittedSide, (int) juce::jmax ((juce::int64) 1, heightAtFullWidth) };

    return { (int) juce::jmax ((juce::int64) 1, w * fittedSide / h), fittedSide };
}

void SxCustomImageComponent::update()
{
}

//==============================================================================
void SxCustomImageComponent::buttonClicked (juce::Button* button)
{
    if (button->getName() == closeButtonName)
    {
        for (int i = 0; i < listeners.size(); ++i)
            listeners.getUnchecked (i)->customImageCleared();

        clearImage();
        return;
    }

    openImageChooser();
}

bool SxCustomImageComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    return findFirstAcceptedPictureFile (files).isNotEmpty();
}

void SxCustomImageComponent::filesDropped (const juce::StringArray& files, int, int)
{
    const auto path = findFirstAcceptedPictureFile (files);

    if (path.isNotEmpty())
        loadImageFile (path);
}
