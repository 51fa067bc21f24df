// The save panel's logic, driven without showing it: formats chosen from names, proposed names, the quality
// row, the write properties and the file a confirmed name becomes.

#include "framework/save/ImageSavePanel.h"
#include "framework/save/SaveFormats.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
    // One run of the panel: the name it opens with, a format choice that may follow, and what the
    // panel must then show.
    struct ProposalRow
    {
        const char* name;
        const char* openedName;         // the name the panel is given
        // Indexes follow the pop-up's order: 0 JPEG, 1 JPEG2000, 2 PNG, 3 TIFF.
        int chosenIndex;                // the pop-up index chosen afterwards, or -1
        SavedPictureFormat expectedType;
        const char* expectedName;       // the name field afterwards
        bool qualityShown;
        // Checked even in rows where the quality controls are hidden, so a hidden label has to
        // hold the right text too.
        const char* bestText;

        // GoogleTest prints a parameter through this operator, so a failing row is reported by its
        // name instead of as raw bytes.
        friend std::ostream& operator<< (std::ostream& os, const ProposalRow& row)  { return os << row.name; }
    };

    // In the second row "photo.TIF" first selects TIFF; choosing index 0 then turns the type to
    // JPEG and the name to "photo.jpg". A name without an extension gets none in the field,
    // whatever the format, and a leading dot does not start one.
    const ProposalRow proposalRows[] = {
        { "TifPicksTiffAndProposesTiff",      "photo.TIF", -1, SavedPictureFormat::tiff,     "photo.tiff", false, "Best" },
        { "TifThenJpegProposesJpgAtQuality",  "photo.TIF",  0, SavedPictureFormat::jpeg,     "photo.jpg",  true,  "Best" },
        { "Jpeg2000ProposesJp2Lossless",      "photo.jpg",  1, SavedPictureFormat::jpeg2000, "photo.jp2",  true,  "Lossless" },
        { "PngHidesQuality",                  "photo.jpg",  2, SavedPictureFormat::png,      "photo.png",  false, "Best" },
        { "TiffHidesQuality",                 "photo.jpg",  3, SavedPictureFormat::tiff,     "photo.tiff", false, "Best" },
        { "PngFileProposesPng",               "card.png",  -1, SavedPictureFormat::png,      "card.png",   false, "Best" },
        { "Jp2FileProposesJp2",               "card.JP2",  -1, SavedPictureFormat::jpeg2000, "card.jp2",   true,  "Lossless" },
        { "RawKeepsJpegProposesJpg",          "shot.NEF",  -1, SavedPictureFormat::jpeg,     "shot.jpg",   true,  "Best" },
        { "JpegSpellingBecomesJpg",           "old.JPEG",  -1, SavedPictureFormat::jpeg,     "old.jpg",    true,  "Best" },
        { "NoExtensionStaysUnderJpeg",        "card",      -1, SavedPictureFormat::jpeg,     "card",       true,  "Best" },
        { "NoExtensionStaysUnderJpeg2000",    "card",       1, SavedPictureFormat::jpeg2000, "card",       true,  "Lossless" },
        { "NoExtensionStaysUnderPng",         "card",       2, SavedPictureFormat::png,      "card",       false, "Best" },
        { "NoExtensionStaysUnderTiff",        "card",       3, SavedPictureFormat::tiff,     "card",       false, "Best" },
        { "LeadingDotIsNoExtension",          ".card",      2, SavedPictureFormat::png,      ".card",      false, "Best" },
        { "EmptyNameStaysEmpty",              "",           3, SavedPictureFormat::tiff,     "",           false, "Best" },
    };

    // Names each test instance after its row. GoogleTest needs these names to be unique and made
    // of letters, digits and underscores only, which new rows must keep to.
    struct ProposalName
    {
        // A template, so that one functor serves both row types in this file: it needs nothing but
        // a name field in the parameter.
        template <typename Info>
        std::string operator() (const Info& info) const    { return info.param.name; }
    };
}

class ImageSavePanelProposalTest : public ::testing::TestWithParam<ProposalRow> {};

TEST_P (ImageSavePanelProposalTest, NameAndFormatGiveTheProposal)
{
    const auto& row = GetParam();
    ImageSavePanel panel;

    // The name has to be in place before configureSavePanel, which picks the format from its
    // extension.
    panel.setNameFieldStringValue (row.openedName);
    panel.configureSavePanel();

    // The synchronous notification runs the panel's reaction before the call returns, so the
    // checks below need no message loop.
    if (row.chosenIndex >= 0)
        panel.fileTypes->setSelectedItemIndex (row.chosenIndex, juce::sendNotificationSync);

    EXPECT_EQ (panel.imageType, row.expectedType);
    // The pop-up and imageType hold the same choice in two forms and must not drift apart.
    EXPECT_EQ (panel.fileTypes->getSelectedItemIndex(), SaveFormats::indexForFormat (row.expectedType));
    EXPECT_EQ (panel.getNameFieldText(), juce::String (row.expectedName));
    EXPECT_EQ (panel.compressionFactor->isVisible(), row.qualityShown);
    EXPECT_EQ (panel.compressionFactorLabel->isVisible(), row.qualityShown);
    EXPECT_EQ (panel.compressionLeastLabel->isVisible(), row.qualityShown);
    EXPECT_EQ (panel.compressionBestLabel->isVisible(), row.qualityShown);
    EXPECT_EQ (panel.compressionBestLabel->getText(), juce::String (row.bestText));
    // Neither the name nor a format choice moves the quality from its starting 80, also where the
    // slider is hidden.
    EXPECT_EQ (panel.compressionFactor->getValue(), 80.0);
    // Only the row with the empty name expects a disabled button.
    EXPECT_EQ (panel.saveButton->isEnabled(), juce::String (row.expectedName).isNotEmpty());
}

INSTANTIATE_TEST_SUITE_P (Rows, ImageSavePanelProposalTest, ::testing::ValuesIn (proposalRows), ProposalName());

//==============================================================================
TEST (ImageSavePanelLogic, StartsAsTheEmptyJpegPanelWithItsAccessory)
{
    // configureSavePanel is not called here, so these are the values the constructor leaves.
    ImageSavePanel panel;

    EXPECT_EQ (panel.title, "Save Image");
    EXPECT_EQ (panel.imageType, SavedPictureFormat::jpeg);
    EXPECT_TRUE (panel.imageName.isEmpty());
    EXPECT_EQ (panel.url, juce::File());
    EXPECT_TRUE (panel.fileBrowser->isSaveMode());
    EXPECT_EQ (panel.URL(), juce::File()) << "no name, no file";

    // The order matters as much as the texts, because the tables in this file choose formats by
    // index.
    juce::StringArray items;
    for (int i = 0; i < panel.fileTypes->getNumItems(); ++i)
        items.add (panel.fileTypes->getItemText (i));

    EXPECT_EQ (items, juce::StringArray ({ "JPEG", "JPEG2000", "PNG", "TIFF" }));
    EXPECT_EQ (panel.compressionFactor->getMinimum(), 0.0);
    EXPECT_EQ (panel.compressionFactor->getMaximum(), 100.0);

    // The accessory keeps its table's frames, turned top-down in a 253 x 90 view.
    EXPECT_EQ (panel.accessoryView->getWidth(), 253);
    EXPECT_EQ (panel.accessoryView->getHeight(), 90);
    EXPECT_EQ (panel.formatLabel->getBounds(), juce::Rectangle<int> (17, 10, 53, 17));
    EXPECT_EQ (panel.fileTypes->getBounds(), juce::Rectangle<int> (72, 8, 160, 26));
    EXPECT_EQ (panel.compressionFactorLabel->getBounds(), juce::Rectangle<int> (17, 40, 53, 17));
    EXPECT_EQ (panel.compressionFactor->getBounds(), juce::Rectangle<int> (71, 42, 160, 25));
    EXPECT_EQ (panel.compressionLeastLabel->getBounds(), juce::Rectangle<int> (80, 71, 35, 11));
    EXPECT_EQ (panel.compressionBestLabel->getBounds(), juce::Rectangle<int> (190, 71, 66, 11));
    EXPECT_EQ (panel.formatLabel->getText(), "Format");
    EXPECT_EQ (panel.compressionFactorLabel->getText(), "Quality");
    EXPECT_EQ (panel.compressionLeastLabel->getText(), "Least");
}

TEST (ImageSavePanelLogic, ImagePropertiesFollowTheFormat)
{
    ImageSavePanel panel;
    panel.configureSavePanel();
    // Set once, before any format is chosen: the value has to survive the switches below, and 65
    // on the 0 to 100 scale becomes 0.65 in the properties.
    panel.compressionFactor->setValue (65.0);

    // Goes through the pop-up instead of setting imageType, so the panel's own reaction to the
    // choice is part of what is tested.
    auto propertiesFor = [&panel] (int index)
    {
        panel.fileTypes->setSelectedItemIndex (index, juce::sendNotificationSync);
        return panel.getImageProperties();
    };

    const auto jpeg = propertiesFor (0);
    ASSERT_TRUE (jpeg.isObject());
    EXPECT_DOUBLE_EQ ((double) jpeg["quality"], 0.65);
    EXPECT_FALSE (jpeg.hasProperty ("tiffCompression"));

    const auto jpeg2000 = propertiesFor (1);
    EXPECT_DOUBLE_EQ ((double) jpeg2000["quality"], 0.65);

    // PNG answers an object without entries, not a void value. The assertion below guards
    // getDynamicObject, which gives null for anything but an object.
    const auto png = propertiesFor (2);
    ASSERT_TRUE (png.isObject());
    EXPECT_EQ (png.getDynamicObject()->getProperties().size(), 0);

    const auto tiff = propertiesFor (3);
    EXPECT_EQ ((int) tiff["tiffCompression"], 5);
    EXPECT_FALSE (tiff.hasProperty ("quality"));
}

//==============================================================================
namespace
{
    // One typed name under a chosen format, and the file name that URL() must make of it.
    struct ConfirmRow
    {
        const char* name;
        const char* typed;
        int index;
        const char* fileName;

        friend std::ostream& operator<< (std::ostream& os, const ConfirmRow& row)  { return os << row.name; }
    };

    // An extension that fits the format stays as typed, in any case or spelling. Any other is kept
    // as part of the name and the format's own is added: "a.png" under JPEG becomes "a.png.jpg". A
    // trailing dot is not doubled, and blanks around the name are dropped.
    const ConfirmRow confirmRows[] = {
        { "PlainNameGetsJpg",            "card",        0, "card.jpg" },
        { "OtherExtensionGetsJpgAdded",  "a.png",       0, "a.png.jpg" },
        { "JpegSpellingCountsForJpeg",   "x.jpeg",      0, "x.jpeg" },
        { "UpperCaseJpgCounts",          "X.JPG",       0, "X.JPG" },
        { "TifCountsForTiff",            "y.tif",       3, "y.tif" },
        { "JpgUnderTiffGetsTiffAdded",   "y.jpg",       3, "y.jpg.tiff" },
        { "Jp2UnderJpeg2000Stays",       "z.jp2",       1, "z.jp2" },
        { "PngUnderPngStays",            "p.png",       2, "p.png" },
        { "TrailingDotGetsOneDot",       "photo.",      2, "photo.png" },
        { "SurroundingBlanksGo",         "  card  ",    2, "card.png" },
    };
}

class ImageSavePanelConfirmedNameTest : public ::testing::TestWithParam<ConfirmRow> {};

TEST_P (ImageSavePanelConfirmedNameTest, TypedNameBecomesTheFile)
{
    const auto& row = GetParam();
    // Only paths are compared, so the test writes nothing into this folder.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);

    ImageSavePanel panel;
    panel.setDirectoryURL (folder);
    panel.configureSavePanel();
    panel.fileTypes->setSelectedItemIndex (row.index, juce::sendNotificationSync);

    // Typed into the field after the format was chosen, as a user does: the format stays.
    juce::TextEditor* field = nullptr;
    // The field is looked up among the browser's direct children by its type; if there were
    // several editors, the last would be taken.
    for (auto* child : panel.fileBrowser->getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            field = editor;

    ASSERT_NE (field, nullptr);
    // The second argument makes the editor announce the change, as typing would.
    field->setText (row.typed, true);

    // Typing "a.png" while JPEG is chosen must not switch the panel to PNG; only the file name
    // takes the extension into account.
    EXPECT_EQ (panel.imageType, SaveFormats::formatForIndex (row.index));

    EXPECT_EQ (panel.getCurrentFolder(), folder);
    EXPECT_EQ (panel.URL(), folder.getChildFile (row.fileName));
}

// ProposalName fits these rows as well, since it reads only their name.
INSTANTIATE_TEST_SUITE_P (Rows, ImageSavePanelConfirmedNameTest, ::testing::ValuesIn (confirmRows), ProposalName());
