#include "panels/layers/LayerCenterItem.h"
#include "panels/layers/LayerItem.h"
#include "panels/layers/SubLayerDisclosureButton.h"
#include "panels/layers/SubLayerItem.h"
#include "tests/panels/layers/LayerControllerTestSupport.h"
#include "toolkit/base/SxLabel.h"

// Clicks on the rows as the panel holds them: the row, its name and its sub-rows select through the panel.

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace LayerItemClickTestFile
{

using namespace controllertest;

namespace
{
    /** A release of the left button over the component at (5, 5) with the modifiers; moved says whether
        the pointer was dragged since the press.
    */
    juce::MouseEvent releaseOver (juce::Component& component, juce::ModifierKeys mods)
    {
        const juce::Point<float> position (5.0f, 5.0f);
        const auto now = juce::Time::getCurrentTime();

        return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, position, now, 1, false };
    }
}

class LayerItemClickTest : public LayerControllerFixture
{
protected:
    void SetUp() override
    {
        LayerControllerFixture::SetUp();
        panel().extendedSelectionMode = true;
    }

    /** The panel's column on the desktop, so clicks reach the rows through the window. */
    void showPanel()
    {
        effectControlComponent();
        showOnDesktop();
        pumpFor (250);
    }
};

//==============================================================================
TEST_F (LayerItemClickTest, TheFirstClickOnANameSelectsTheRowAndTheSecondOpensTheEditor)
{
    openCardWith ({ "Snow", "Stars" });
    showPanel();

    auto* row = rowNamed ("Snow");
    ASSERT_NE (row, nullptr);
    auto* label = row->centreItem->label;
    ASSERT_TRUE (label->isShowing());

    clickAt (*label, { 30.0f, 10.0f });
    pumpFor (30);

    EXPECT_EQ (selectedNames(), juce::StringArray ("Snow"));
    EXPECT_EQ (label->getCurrentTextEditor(), nullptr) << "the selecting click opens no editor";

    clickAt (*label, { 30.0f, 10.0f });
    pumpFor (30);

    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr) << "the second click renames";
    EXPECT_EQ (selectedNames(), juce::StringArray ("Snow"));

    // Return ends the edit; the name is stored with no undo state and no render.
    const auto rendersBefore = component().rendersStarted;
    editor->setText ("Falling snow", false);
    pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    pumpFor (30);

    EXPECT_EQ (label->getCurrentTextEditor(), nullptr);
    EXPECT_EQ (layerNamed ("Falling snow"), row->layer);
    EXPECT_EQ (component().undoStates, 0);
    EXPECT_EQ (component().rendersStarted, rendersBefore);
}

TEST_F (LayerItemClickTest, ARowClickSelectsByItsModifiers)
{
    openCardWith ({ "A", "B", "C" });

    // Each step's click, with its modifiers, and the selection it leaves.
    struct Step { const char* row; juce::ModifierKeys mods; juce::StringArray selected; };
    const Step steps[] = {
        { "A",    {},                                      { "A" } },
        { "C",    juce::ModifierKeys::commandModifier,     { "A", "C" } },
        { "C",    juce::ModifierKeys::commandModifier,     { "A" } },
        { "A",    {},                                      { "A" } },
        { "C",    juce::ModifierKeys::shiftModifier,       { "A", "B", "C" } },
        { "B",    {},                                      { "B" } },
        { "Card", juce::ModifierKeys::commandModifier,     { "Card" } },
        { "A",    juce::ModifierKeys::commandModifier,     { "A" } },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.row) + " " + juce::String (s.mods.getRawFlags()));
        auto* row = rowNamed (s.row);
        ASSERT_NE (row, nullptr);

        row->mouseUp (releaseOver (*row, s.mods));
        EXPECT_EQ (selectedNames().joinIntoString (","), s.selected.joinIntoString (","));
    }
}

TEST_F (LayerItemClickTest, AMouseUpEndingADragChangesNoSelection)
{
    openCardWith ({ "A", "B" });
    showPanel();
    panel().selectLayer (layerNamed ("A"), false);

    auto* row = rowNamed ("B");
    ASSERT_NE (row, nullptr);
    row->movedByDrag = true;

    // Neither the row itself nor its name counts the release as a click.
    row->mouseUp (releaseOver (*row, {}));
    row->centreItem->mouseUp (releaseOver (*row->centreItem, {}));

    EXPECT_EQ (selectedNames(), juce::StringArray ("A"));

    row->movedByDrag = false;
    row->mouseUp (releaseOver (*row, {}));
    EXPECT_EQ (selectedNames(), juce::StringArray ("B"));
}

//==============================================================================
TEST_F (LayerItemClickTest, SubRowsSelectOnPressAndFoldingAwayASelectedOneSelectsItsParent)
{
    openCardWith ({ "Photo" });

    auto* parent = layerNamed ("Photo");
    auto* effect = new ControllerTestLayer();
    effect->name = "Glow";
    dynamic_cast<ControllerTestLayer*> (parent)->takesEffects = true;
    parent->addSubLayer (effect);
    panel().update();

    auto* row = rowNamed ("Photo");
    ASSERT_NE (row, nullptr);
    ASSERT_EQ (row->subLayerRows.size(), 1);
    auto* subRow = row->subLayerRows[0];

    // A press after a drag selects nothing; a plain press selects the sub-row alone.
    subRow->movedByDrag = true;
    subRow->mouseDown (releaseOver (*subRow, {}));
    EXPECT_FALSE (effect->isSelected());

    subRow->movedByDrag = false;
    subRow->mouseDown (releaseOver (*subRow, {}));
    EXPECT_TRUE (effect->isSelected());
    EXPECT_FALSE (parent->isSelected());

    // Folding the sub-rows away moves the selection to the row first, then flips the flag: one undo state.
    component().undoStates = 0;
    row->controlChanged (row->disclosureButton);

    EXPECT_FALSE (parent->subLayersShown);
    EXPECT_TRUE (parent->isSelected());
    EXPECT_FALSE (effect->isSelected());
    EXPECT_EQ (component().undoStates, 1);
}

//==============================================================================
TEST_F (LayerItemClickTest, TheWindowShowsTheRowsTopLayerFirst)
{
    openCardWith ({ "Hidden greeting", "Snowflakes", "Merry Christmas and a Happy New Year to everyone" });
    layerNamed ("Hidden greeting")->setVisible (false);
    panel().selectLayer (layerNamed ("Snowflakes"), false);
    panel().updateFromModel();
    showPanel();
    pumpFor (400);

    // The top layer's row is highest on screen, the card's lowest.
    const juce::StringArray topFirst { "Merry Christmas and a Happy New Year to everyone", "Snowflakes",
                                       "Hidden greeting", "Card" };
    for (int i = 1; i < topFirst.size(); ++i)
        EXPECT_LT (rowNamed (topFirst[i - 1])->getScreenY(), rowNamed (topFirst[i])->getScreenY()) << i;

    // GLINTWOOD_SHOT_DIR set: the window as it shows, for looking at.
    const auto folder = juce::SystemStats::getEnvironmentVariable ("GLINTWOOD_SHOT_DIR", {});
    if (folder.isNotEmpty())
    {
        EXPECT_TRUE (writePng (paintToImage (appComponent()), juce::File (folder).getChildFile ("layers-panel.png")));
    }
}

} // namespace LayerItemClickTestFile
