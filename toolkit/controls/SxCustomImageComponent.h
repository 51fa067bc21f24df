#pragma once

#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/SxCustomImageComponentCallback.h"

class SxImageButton;
class SxImageRgbaBytes;

//==============================================================================
/**
    The row on which the user brings in a picture of their own: a caption, a 50 x 50 thumbnail button and a
    frame, 60 high across its parent. Clicking the thumbnail opens the open panel for pictures; dropping a
    picture file on the row does the same without the panel. The row decodes the file (camera RAW files
    included), shows a cropped thumbnail and hands the picture and its path to its listeners.
    Message thread: decoding and scaling run inside the click or the drop.

    A small close button on the thumbnail's top-left corner, shown while the row holds a picture, empties
    the row again.
*/
class SxCustomImageComponent : public SxComponent,
                               public SxControlChangedCallback,
                               public juce::Button::Listener,
                               public juce::FileDragAndDropTarget
{
public:
    SxCustomImageComponent (const juce::String& componentName, const juce::String& caption);
    ~SxCustomImageComponent() override;

    /** Empties the row (placeholder back, close button hidden), then tells every listener
        customImageChosen (null, empty path).
    */
    void clearImage();

    /** Runs the open panel; a chosen file is loaded, a cancel is told to every listener. */
    void openImageChooser();

    /** Hands the file to every listener in list order: the path alone to those that want no picture, the
        decoded picture and the path to the others, after the thumbnail shows it. A file that does not
        decode to a picture changes nothing and reaches only the listeners that want the path.
    */
    void loadImageFile (const juce::String& path);

    /** Shows a cover-cropped 200 x 200 copy of the picture on the thumbnail and the close button; null
        puts the placeholder back and leaves the close button as it is.
    */
    void setThumbnail (SxImageRgbaBytes* picture);

    /** Nothing: the row shows no model value. */
    void update() override;

    void buttonClicked (juce::Button*) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;

    /** Loads the first file of the list whose name is a picture's. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** The size of the copy a w x h picture's thumbnail is made from: (300, h x 300 / w) when that height
        is at most 300, else (w x 300 / h, 300), in integer steps and at least 1 x 1.
    */
    static juce::Point<int> getFittedSize (int width, int height);

    /** Told in list order, without null tests: owners append only live listeners and keep them alive. */
    juce::Array<SxCustomImageComponentCallback*> listeners;

    bool hasImage = false;

    SxImageButton* closeButton = nullptr;     // a child of thumbnailButton
    juce::Label* label = nullptr;
    SxImageButton* thumbnailButton = nullptr;

private:
    void showPicture (const juce::Image& picture);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxCustomImageComponent)
};
