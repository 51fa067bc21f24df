// The picture row: layout, choosing through the open panel (a scripted panel), drops through the window's
// peer, clearing, and failed decodes.
#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/ImageFileChooser.h"
#include "core/platform/UserDefaults.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxBorderComponent.h"
#include "toolkit/controls/SxCustomImageComponent.h"
#include "toolkit/controls/SxImageButton.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace
{
    // The colours lie far apart, so a pixel changed a little by JPEG coding or scaling still falls
    // to its own band.
    const juce::Colour bandColours[] = { juce::Colour (220, 40, 30), juce::Colour (30, 200, 60), juce::Colour (40, 60, 230) };

    /** Three vertical bands of equal width in the three colours. */
    juce::Image makeBands (int width, int height)
    {
        juce::Image image (juce::Image::RGB, width, height, false);
        juce::Graphics g (image);

        for (int band = 0; band < 3; ++band)
        {
            // Each band ends where the next begins, because both edges come from the same integer
            // formula. A width of 4000 gives the left edges 0, 1333 and 2666, and the last band
            // takes the leftover column. The image is not cleared on creation, so a gap would show
            // undefined pixels.
            const int left = width * band / 3;
            g.setColour (bandColours[band]);
            g.fillRect (left, 0, width * (band + 1) / 3 - left, height);
        }

        return image;
    }

    bool writeImage (juce::ImageFileFormat& format, const juce::Image& image, const juce::File& file)
    {
        // JUCE's file stream appends to an existing file, so an old one has to go first. If the
        // file can't be opened the format is never asked to write, and the result is false.
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && format.writeImageToStream (image, out);
    }

    /** The band colour nearest to a pixel: 0, 1 or 2. */
    int bandAt (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        int best = 0;
        // Any real distance is smaller than this start value, as three squared differences add up
        // to at most 3 * 255 * 255 = 195075. On a tie the lower band wins.
        float bestDistance = 1.0e9f;

        for (int band = 0; band < 3; ++band)
        {
            const auto& b = bandColours[band];
            const float d = (float) juce::square (c.getRed() - b.getRed()) + (float) juce::square (c.getGreen() - b.getGreen())
                          + (float) juce::square (c.getBlue() - b.getBlue());

            if (d < bestDistance)
            {
                bestDistance = d;
                best = band;
            }
        }

        return best;
    }

    /** The first column of a row where the band changes, from x = from on. */
    int findBandEdge (const juce::Image& image, int y, int from)
    {
        // Whatever band lies at the starting column is the reference, so passing one edge as the
        // next start finds the following edge. The result is -1 if the band runs on to the end of
        // the row.
        const int start = bandAt (image, from, y);

        for (int x = from + 1; x < image.getWidth(); ++x)
            if (bandAt (image, x, y) != start)
                return x;

        return -1;
    }

    // Answers with a prepared file, or cancels when there is none.
    class ScriptedPanel final : public OpenPanel
    {
    public:
        // Becomes the current panel for as long as it lives and leaves none set afterwards. A test
        // therefore keeps one as a local variable and has no more than one at a time.
        ScriptedPanel()             { OpenPanel::setCurrent (this); }
        ~ScriptedPanel() override   { OpenPanel::setCurrent (nullptr); }

        // Returns at once instead of waiting for a user, and ignores the folder it is asked to
        // start in. The patterns are kept so that a test can compare them with the accepted
        // picture types.
        juce::File runModal (const juce::File&, const juce::String& patterns) override
        {
            ++runs;
            lastPatterns = patterns;
            return answer;
        }

        // A default-made juce::File stands for Cancel, so a test that never sets it has a panel
        // that cancels.
        juce::File answer;
        juce::String lastPatterns;
        int runs = 0;
    };

    /** Logs every call with its tag into a log shared by several listeners, so their order shows. */
    class RecordingListener final : public SxCustomImageComponentCallback
    {
    public:
        // The log is held by reference, so it must outlive the listener. The tests pass the
        // fixture's log, which does.
        RecordingListener (juce::StringArray& sharedLog, const juce::String& listenerTag, bool wantsPicture)
            : log (sharedLog), tag (listenerTag), wants (wantsPicture) {}

        // The answer decides whether this listener is handed decoded pixels or a null picture with
        // the path.
        bool wantsDecodedImage() override                   { return wants; }

        void customImageChosen (SxImageRgbaBytes* image, const juce::String& path) override
        {
            juce::String picture ("null");

            if (image != nullptr)
            {
                picture = juce::String (image->width) + "x" + juce::String (image->height);
                lastPicture.reset (SxImageRgbaBytes::clone (*image));   // copied during the call, as owners do
            }

            // The path may be empty, as it is after clearing. The entry then ends in a space after
            // "null", and the expected texts below spell that space out.
            log.add (tag + " chosen " + picture + " " + juce::File::createFileWithoutCheckingPath (path).getFileName());
            lastPath = path;
        }

        void customImageChooserCancelled() override         { log.add (tag + " cancelled"); }
        void customImageCleared() override                  { log.add (tag + " cleared"); }

        juce::StringArray& log;
        juce::String tag;
        bool wants;
        juce::String lastPath;
        // Keeps the last picture that was handed over. A later call with a null picture leaves it
        // in place, so it need not belong to lastPath.
        std::unique_ptr<SxImageRgbaBytes> lastPicture;
    };
}

//==============================================================================
class SxCustomImageComponentTest : public ToolkitGuiFixture
{
protected:
    // Runs once for all tests of the fixture, since encoding two pictures of twelve million pixels
    // for each test would be slow. The tests share these files and must not change them.
    static void SetUpTestSuite()
    {
        // createTempFile merely picks an unused name, so the folder still has to be created.
        folder = juce::File::createTempFile ("picture-row");
        ASSERT_TRUE (folder.createDirectory());

        juce::PNGImageFormat png;
        juce::JPEGImageFormat jpeg;
        ASSERT_TRUE (writeImage (png, makeBands (4000, 3000), folder.getChildFile ("wide.png")));
        ASSERT_TRUE (writeImage (png, makeBands (3000, 4000), folder.getChildFile ("tall.png")));
        ASSERT_TRUE (writeImage (jpeg, makeBands (90, 60), folder.getChildFile ("photo.jpg")));
        ASSERT_TRUE (folder.getChildFile ("notes.txt").replaceWithText ("not a picture"));

        // A JPEG cut off after its first bytes, and a camera file that holds no picture.
        juce::MemoryBlock whole;
        ASSERT_TRUE (folder.getChildFile ("photo.jpg").loadFileAsData (whole));
        ASSERT_TRUE (folder.getChildFile ("damaged.jpg").replaceWithData (whole.getData(), 200));
        ASSERT_TRUE (folder.getChildFile ("camera.nef").replaceWithText ("II*\0 not really a raw file"));
    }

    static void TearDownTestSuite()
    {
        folder.deleteRecursively();
    }

    // A new row for each test, empty and with no listeners. It is added after the base SetUp,
    // which provides the column that takes it.
    void SetUp() override
    {
        ToolkitGuiFixture::SetUp();
        row = new SxCustomImageComponent ("customImage", "Your own picture");
        effectControlComponent().addAndMakeVisible (row);
    }

    static juce::String pathOf (const char* name)         { return folder.getChildFile (name).getFullPathName(); }

    SxImageButton& thumbnail() const                       { return *row->thumbnailButton; }
    juce::Image thumbnailPicture() const                   { return row->thumbnailButton->getNormalImage(); }

    // Compares the pixel storage, not the colours: juce::Image copies share their data, so the
    // answer is true just while the button holds the placeholder itself. Another picture that
    // looked the same would count as a change.
    bool showsPlaceholder() const
    {
        return thumbnailPicture().getPixelData() == InterfacePictures::get ("custom_image_placeholder").getPixelData();
    }

    // The close button covers the thumbnail's top left corner, 23 x 23. Clicking at (25, 40) stays
    // clear of it, so the helper works on a filled row too.
    void clickThumbnail()                                  { clickAt (thumbnail(), { 25.0f, 40.0f }); }

    /** A drop through the peer, delivered (JUCE hands drops over asynchronously). The peer's answer. */
    bool drop (juce::Component& target, juce::Point<float> position, const juce::StringArray& files)
    {
        // The answer says whether the drop was accepted, not whether a picture was loaded. The
        // latter is known after the pumping.
        const bool accepted = dropFilesAt (target, position, files);
        pumpFor (30);
        return accepted;
    }

    // Belongs to the whole suite, so it needs the definition outside the class that follows.
    static juce::File folder;
    SxCustomImageComponent* row = nullptr;      // owned by the column
    juce::StringArray log;
};

juce::File SxCustomImageComponentTest::folder;

//==============================================================================
TEST_F (SxCustomImageComponentTest, RowLayout)
{
    // The positions below count from the right edge. With a width of 256 the label starts at 36
    // and the thumbnail at 201, 5 px short of the edge.
    const int width = row->getParentWidth();
    ASSERT_EQ (width, 256);
    EXPECT_EQ (row->getBounds(), juce::Rectangle<int> (0, 0, width, 60));

    auto& label = *row->label;
    EXPECT_EQ (label.getName(), "SxLabelColorPickerLabel");
    EXPECT_EQ (label.getText(), "Your own picture");
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (width - 220, 25, 150, 23));
    EXPECT_EQ (label.getFont().getHeight(), 12.0f);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (250, 250, 250));
    EXPECT_EQ (label.getJustificationType().getOnlyHorizontalFlags(), juce::Justification::right);
    // Both start as true, so the check below can pass only if the call really wrote false.
    bool clicks = true, childClicks = true;
    label.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);

    EXPECT_EQ (thumbnail().getName(), "SxCustomImageComponentButton");
    EXPECT_EQ (thumbnail().getBounds(), juce::Rectangle<int> (width - 55, 10, 50, 50));
    EXPECT_TRUE (showsPlaceholder());

    auto& close = *row->closeButton;
    EXPECT_EQ (close.getName(), "SxCustomImageComponentCloseButton");
    EXPECT_EQ (close.getParentComponent(), &thumbnail()) << "on the thumbnail's corner";
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (0, 0, 23, 23));
    EXPECT_FALSE (close.isVisible()) << "hidden while the row is empty";
    EXPECT_FALSE (row->hasImage);

    // The frame lies on top of everything and lets clicks through to the thumbnail.
    auto* border = dynamic_cast<SxBorderComponent*> (row->getChildren().getLast());
    ASSERT_NE (border, nullptr);
    EXPECT_EQ (border->getBounds(), row->getLocalBounds());
    // The point (226, 35) is the thumbnail's centre, (25, 25) in its own coordinates and just past
    // the close button. The frame covers it, so finding the thumbnail shows that the frame is
    // passed over in hit testing.
    EXPECT_EQ (row->getComponentAt (width - 30, 35), &thumbnail());
    const auto framePixel = ToolkitGuiFixture::paintToImage (*row).getPixelAt (width / 2, 0);
    EXPECT_EQ (framePixel, juce::Colour (150, 150, 150));
}

TEST_F (SxCustomImageComponentTest, ThumbnailIsSlightlyFadedUntilTheMouseIsOverIt)
{
    showOnDesktop();
    // Paints anew on every call, so the value belongs to the mouse position of that moment.
    const auto alphaAtCentre = [this] { return paintToImage (thumbnail()).getPixelAt (25, 25).getAlpha(); };

    // A place on the row but well left of the thumbnail, which starts at 201. Opacity 0.9 gives
    // 229.5, hence the tolerance.
    moveTo (*row, { 10.0f, 30.0f });
    EXPECT_NEAR (alphaAtCentre(), 0.9 * 255, 2);

    moveTo (thumbnail(), { 25.0f, 25.0f });
    // The hover state may take a few messages to arrive, so the loop runs until the button reports
    // it.
    EXPECT_TRUE (pumpUntil ([&] { return thumbnail().isOver(); }));
    EXPECT_EQ (alphaAtCentre(), 255);
}

TEST_F (SxCustomImageComponentTest, FittedCopySizes)
{
    // The longer side becomes 300 and the other follows in proportion: 3000 * 300 / 4000 = 225.
    // Small pictures are enlarged, so 50 x 20 grows sixfold to 300 x 120. For 4000 x 1 the short
    // side would be 0.075, which is raised to 1 so that the copy is never empty.
    struct Case { int w, h, fittedW, fittedH; };
    const Case cases[] = {
        { 4000, 3000, 300, 225 },
        { 3000, 4000, 225, 300 },
        {  300,  300, 300, 300 },
        {   50,   20, 300, 120 },
        { 4000,    1, 300,   1 },     // a sliver keeps one row
        {    1, 4000,   1, 300 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SxCustomImageComponent::getFittedSize (c.w, c.h), juce::Point<int> (c.fittedW, c.fittedH))
            << c.w << " x " << c.h;
}

TEST_F (SxCustomImageComponentTest, ChosenPictureIsCoverCroppedOnTheThumbnailAndHandedOverWhole)
{
    showOnDesktop();
    ScriptedPanel panel;
    RecordingListener listener (log, "A", true);
    row->listeners.add (&listener);

    // The wide picture loses 500 columns on either side, and 3000 columns shrink to 200, a factor
    // of 15. Its first edge therefore lands at (1333 - 500) / 15 = 55.5 and its second at (2667 -
    // 500) / 15 = 144.5. The tall one keeps its full width, so 1000 / 15 = 66.7 and 2000 / 15 =
    // 133.3.
    struct Case { const char* file; const char* size; int edgeFrom; int firstEdge; int secondEdge; };
    // Wide: the middle 3000 columns at full height, so the band edges at 1333 and 2667 land near 56 and
    // 144 (a picture squeezed in whole would put them at 67 and 133). Tall: the full width, middle rows.
    const Case cases[] = { { "wide.png", "4000x3000", 0, 56, 144 }, { "tall.png", "3000x4000", 0, 67, 133 } };

    for (const auto& c : cases)
    {
        // Cleared for each file, so the comparison below also proves that one click brings exactly
        // one call.
        log.clear();
        panel.answer = folder.getChildFile (c.file);
        clickThumbnail();

        ASSERT_EQ (log, juce::StringArray ("A chosen " + juce::String (c.size) + " " + c.file)) << c.file;
        EXPECT_EQ (listener.lastPath, pathOf (c.file));

        const auto picture = thumbnailPicture();
        // The stored square is 200 x 200, four times the button's 50 px in each direction. The
        // size is asserted because the pixel checks below rely on it.
        ASSERT_EQ (picture.getWidth(), 200);
        ASSERT_EQ (picture.getHeight(), 200);
        EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 255) << "the square is covered";
        EXPECT_EQ (picture.getPixelAt (199, 199).getAlpha(), 255);

        // Row 100 is the middle of the square. The second search starts from the first edge, so it
        // finds the change from the middle band to the last.
        const int first = findBandEdge (picture, 100, 0);
        EXPECT_NEAR (first, c.firstEdge, 2) << c.file;
        EXPECT_NEAR (findBandEdge (picture, 100, first), c.secondEdge, 2) << c.file;

        EXPECT_TRUE (row->hasImage);
        EXPECT_TRUE (row->closeButton->isVisible());
    }

    EXPECT_EQ (panel.runs, 2);
    EXPECT_EQ (panel.lastPatterns, getImageFilePatterns());

    // The listener's copy is the whole picture, bands where they were.
    ASSERT_NE (listener.lastPicture, nullptr);
    // The last file was tall.png, 3000 x 4000, so these are a pixel near its first corner and the
    // very last one. PNG is lossless, which allows an exact comparison.
    EXPECT_EQ (listener.lastPicture->getPixel (10, 10), makeSxPixel (255, 220, 40, 30));
    EXPECT_EQ (listener.lastPicture->getPixel (2999, 3999), makeSxPixel (255, 40, 60, 230));
}

TEST_F (SxCustomImageComponentTest, PathOnlyListenersGetThePathInListOrder)
{
    showOnDesktop();
    ScriptedPanel panel;
    RecordingListener first (log, "A", false), second (log, "B", true), third (log, "C", false);

    // Alone, a path-only listener leaves the thumbnail as it is but fills the row.
    row->listeners.add (&first);
    panel.answer = folder.getChildFile ("photo.jpg");
    clickThumbnail();

    // "null" in place of a size shows that the listener was told without being given pixels.
    EXPECT_EQ (log, juce::StringArray ("A chosen null photo.jpg"));
    EXPECT_EQ (first.lastPath, pathOf ("photo.jpg"));
    EXPECT_TRUE (showsPlaceholder()) << "not decoded for a listener that wants only the path";
    EXPECT_TRUE (row->hasImage);
    EXPECT_TRUE (row->closeButton->isVisible());

    log.clear();
    // Listener B wants the decoded picture, so choosing the same file again now updates the
    // thumbnail as well. A and C still get null: the decoding for B doesn't change what they
    // receive, and the calls follow the order of the list.
    row->listeners.add (&second);
    row->listeners.add (&third);
    clickThumbnail();

    EXPECT_EQ (log, juce::StringArray ({ "A chosen null photo.jpg", "B chosen 90x60 photo.jpg", "C chosen null photo.jpg" }));
    EXPECT_FALSE (showsPlaceholder());
}

TEST_F (SxCustomImageComponentTest, OkRemembersTheFolderAndCancelChangesNothing)
{
    showOnDesktop();
    ScriptedPanel panel;
    RecordingListener first (log, "A", true), second (log, "B", false);
    row->listeners.addArray ({ &first, &second });

    // Cancel on an empty row, then on a filled one.
    clickThumbnail();
    EXPECT_EQ (log, juce::StringArray ({ "A cancelled", "B cancelled" }));
    EXPECT_TRUE (showsPlaceholder());
    EXPECT_FALSE (row->hasImage);
    EXPECT_TRUE (readUserDefault (lastDirectoryKey).isEmpty());

    panel.answer = folder.getChildFile ("photo.jpg");
    clickThumbnail();
    EXPECT_EQ (getLastDirectory(), folder);

    log.clear();
    // Holding a copy keeps the current pixel data alive, so the comparison after the cancel
    // reliably tells whether the picture was replaced.
    const auto shown = thumbnailPicture();
    // Back to the empty answer, this time with a picture showing. The picture, the close button
    // and the remembered folder must all stay.
    panel.answer = juce::File();
    clickThumbnail();

    EXPECT_EQ (log, juce::StringArray ({ "A cancelled", "B cancelled" }));
    EXPECT_EQ (thumbnailPicture().getPixelData(), shown.getPixelData());
    EXPECT_TRUE (row->hasImage);
    EXPECT_TRUE (row->closeButton->isVisible());
    EXPECT_EQ (getLastDirectory(), folder);
}

TEST_F (SxCustomImageComponentTest, CloseButtonClearsTheRowAndTellsEveryListener)
{
    showOnDesktop();
    RecordingListener first (log, "A", true), second (log, "B", false);
    row->listeners.addArray ({ &first, &second });

    // Loads directly, without panel or drop, since the filled row is just the starting point here.
    // The log is cleared afterwards to drop the entries of this load.
    row->loadImageFile (pathOf ("photo.jpg"));
    ASSERT_TRUE (row->closeButton->isShowing());
    log.clear();

    clickAt (*row->closeButton, { 11.0f, 11.0f });

    // Clearing goes round the list twice: first all are told of the clearing, then all get a
    // choice with a null picture and an empty path. The order matters to a listener that handles
    // both calls.
    EXPECT_EQ (log, juce::StringArray ({ "A cleared", "B cleared", "A chosen null ", "B chosen null " }));
    EXPECT_TRUE (first.lastPath.isEmpty());
    EXPECT_TRUE (showsPlaceholder());
    EXPECT_FALSE (row->hasImage);
    EXPECT_FALSE (row->closeButton->isVisible());
}

TEST_F (SxCustomImageComponentTest, DropsTakePictureNamesOnly)
{
    struct Case { const char* name; bool accepted; };
    // The end of the name decides, in any mix of upper and lower case and without needing a dot,
    // so "notajpg" passes. A picture ending in the middle of a name, as in "photo.jpg.zip",
    // doesn't count. The files need not exist, as no drop takes place.
    const Case cases[] = {
        { "photo.jpg", true }, { "X.JPEG", true }, { "notajpg", true }, { "x.cr2", true }, { "y.Tif", true },
        { "scan.tiff", true }, { "a.png", true }, { "b.psd", true }, { "c.BMP", true }, { "d.NEF", true },
        { "a.gif", false }, { "", false }, { "jpg.txt", false }, { "photo.jpg.zip", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (row->isInterestedInFileDrag (juce::StringArray (c.name)), c.accepted) << '"' << c.name << '"';

    // An empty list is a different case from the list holding one empty name above, and both are
    // refused. In a mixed list one picture name is enough.
    EXPECT_FALSE (row->isInterestedInFileDrag ({}));
    EXPECT_TRUE (row->isInterestedInFileDrag ({ "notes.txt", "photo.jpg" }));
}

TEST_F (SxCustomImageComponentTest, DropLoadsTheFirstPictureOfTheList)
{
    showOnDesktop();
    RecordingListener listener (log, "A", true);
    row->listeners.add (&listener);

    // Refused by name, so no listener hears of it.
    EXPECT_FALSE (drop (*row, { 40.0f, 30.0f }, { pathOf ("notes.txt") }));
    EXPECT_TRUE (log.isEmpty());

    // The text file is skipped and photo.jpg is taken as the first picture name. The single log
    // entry shows that wide.png is not loaded after it.
    EXPECT_TRUE (drop (*row, { 40.0f, 30.0f }, { pathOf ("notes.txt"), pathOf ("photo.jpg"), pathOf ("wide.png") }));
    EXPECT_EQ (log, juce::StringArray ("A chosen 90x60 photo.jpg"));
    EXPECT_TRUE (row->hasImage);

    // Dropped on the thumbnail itself, the row takes it as well.
    log.clear();
    // The point is past the close button in the corner, so the drop lands on the thumbnail, a
    // child of the row.
    EXPECT_TRUE (drop (thumbnail(), { 25.0f, 25.0f }, { pathOf ("photo.jpg") }));
    EXPECT_EQ (log, juce::StringArray ("A chosen 90x60 photo.jpg"));
}

TEST_F (SxCustomImageComponentTest, FileThatDoesNotDecodeChangesNothing)
{
    showOnDesktop();
    RecordingListener wantsPicture (log, "A", true);
    row->listeners.add (&wantsPicture);

    // All three names end like pictures and so pass the drop check. They fail later: one file is
    // cut short, one holds no picture, and the last was never created.
    const char* const unreadable[] = { "damaged.jpg", "camera.nef", "gone.png" };

    // On an empty row, then on one that shows a picture.
    for (bool filled : { false, true })
    {
        if (filled)
            row->loadImageFile (pathOf ("photo.jpg"));

        // The state before the drops is the reference for both rounds, so the same checks serve
        // the empty and the filled row.
        const auto shown = thumbnailPicture();
        const bool hadImage = row->hasImage;

        for (const auto* name : unreadable)
        {
            log.clear();
            // Accepted all the same, because acceptance goes by the name and the file is not
            // decoded until after the drop.
            EXPECT_TRUE (drop (*row, { 40.0f, 30.0f }, { pathOf (name) }));

            // A failed decode is silent: the listener that wants the picture gets neither a null
            // picture nor a cancel.
            EXPECT_TRUE (log.isEmpty()) << name << ": " << log.joinIntoString (", ");
            EXPECT_EQ (thumbnailPicture().getPixelData(), shown.getPixelData()) << name;
            EXPECT_EQ (row->hasImage, hadImage) << name;
            EXPECT_EQ (row->closeButton->isVisible(), hadImage) << name;
        }
    }

    // A listener that wants only the path is still told: the file is its business.
    RecordingListener pathOnly (log, "B", false);
    row->listeners.add (&pathOnly);
    // Clearing writes entries of its own, so the log is emptied after it and before the load.
    row->clearImage();
    log.clear();
    row->loadImageFile (pathOf ("damaged.jpg"));
    // The listener that wants the picture is still in the list but hears nothing. Telling the
    // other one is enough to mark the row as filled, although the placeholder stays.
    EXPECT_EQ (log, juce::StringArray ("B chosen null damaged.jpg"));
    EXPECT_TRUE (showsPlaceholder());
    EXPECT_TRUE (row->hasImage);
}
