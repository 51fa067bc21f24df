/*
 * Checks the two kinds of row the installed factory makes, the plain one and the one with a
 * blend-mode box, from their creation through Layer::createLayerItem to the menu pick that changes
 * the layer's mode. The layer is a fixture member without a stack, and its flags decide which row
 * comes out, so they are set before buildRow(). Later changes to the layer reach an existing row
 * through update(). The factory is global state, so it is installed before each test and taken out
 * afterwards.
 */
#include "core/layers/Layer.h"
#include "core/layers/LayerRowFactory.h"
#include "panels/layers/CompositeModeLayerItem.h"
#include "panels/layers/LayerItem.h"
#include "panels/layers/LayerRows.h"
#include "resources/pictures/InterfacePictures.h"
#include "tests/support/toolkit-gui/ComboBoxProbes.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/lookandfeel/SxComboBoxLookAndFeel.h"

#include <memory>

//==============================================================================
// Layer classes live at global scope, as every saved layer class does.

/** A layer whose row-related answers the test sets, logging the senders that reach controlChanged. */
class RowsTestLayer : public Layer
{
public:
    Layer* clone() override                         { return new RowsTestLayer(); }
    int getPanelCount() override                    { return panelCount; }
    bool panelsScrollVertically() override          { return scrolls; }
    bool isAlwaysVisible() override                 { return alwaysVisible; }
    // The factory goes by this answer when it chooses between the two kinds of row.
    bool supportsCompositeModes() override          { return compositeModes; }
    void controlChanged (juce::Component* sender) override  { senders.add (sender); }

    int panelCount = 1;
    bool scrolls = false;
    bool alwaysVisible = false;
    bool compositeModes = false;
    // Not cleared between rows, so a test that builds several must clear it or count on from what
    // is there.
    juce::Array<juce::Component*> senders;
};

namespace
{
    /** The picture an image component shows is the named picture itself (pictures are decoded once). */
    bool rowShowsPicture (const juce::Image& shown, const char* name)
    {
        // An invalid image is turned down first, as its null pixel data would match that of a
        // missing picture.
        return shown.isValid() && shown.getPixelData() == InterfacePictures::get (name).getPixelData();
    }

    // Finds a part by the name its row gave it, among the direct children only; null when there is
    // none.
    juce::Component* findRowChildNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == name)
                return child;

        return nullptr;
    }
}

// The row is made by the test and not in SetUp, because its kind depends on flags the test sets
// first.
class LayerRowsTest : public GuiAppFixture
{
protected:
    void SetUp() override
    {
        GuiAppFixture::SetUp();
        installLayerRowFactory();
    }

    void TearDown() override
    {
        // A menu left open by a failed test still belongs to the row's box. Dismissing takes
        // effect through the message loop, so the loop runs before the row is deleted.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpFor (30);
        row.reset();
        // Takes the global factory out again, so that nothing leaks into tests that run later in
        // the same program.
        setLayerRowFactory (nullptr);
        GuiAppFixture::TearDown();
    }

    /** The layer's row, made through Layer::createLayerItem, placed as the layers panel places it (256
        wide) and built.
    */
    LayerItem& buildRow()
    {
        // Any earlier row is deleted here, so its box and other controls must not be used
        // afterwards.
        row.reset (layer.createLayerItem());
        EXPECT_NE (row, nullptr);
        appComponent().addAndMakeVisible (*row);
        // The row states its own height, 41 or 61, before it is built, and the bounds are made
        // from it.
        row->setBounds ("0, 100, left + 256, top + " + juce::String (row->getRowHeight()));
        row->buildRow();
        return *row;
    }

    // Sets the mode before building, because the box takes its first selection from the layer, and
    // turns compositeModes on so that the factory picks this kind of row.
    CompositeModeLayerItem& buildBlendModeRow (int mode)
    {
        layer.compositeMode = mode;
        layer.compositeModes = true;
        // The factory's result is typed as the plain row, so the cast is also the proof that the
        // right kind was made.
        auto* blendRow = dynamic_cast<CompositeModeLayerItem*> (&buildRow());
        EXPECT_NE (blendRow, nullptr);
        EXPECT_NE (blendRow->compositeModeBox, nullptr);
        return *blendRow;
    }

    /** Opens the box's menu, moves the highlight by the number of steps (down when positive) and picks. */
    void pickFromMenu (juce::ComboBox& box, int steps)
    {
        box.showPopup();
        // The menu opens through the message loop, so its window has to be waited for. A failed
        // ASSERT in this helper ends the helper only, not the test that called it.
        ASSERT_TRUE (pumpUntil ([] { return findOpenMenuWindow() != nullptr; }));

        auto* menu = findOpenMenuWindow();
        // Each key press moves the highlight by one entry, starting from the entry that is
        // selected when the menu opens.
        for (int i = 0; i < std::abs (steps); ++i)
            menu->keyPressed (juce::KeyPress (steps > 0 ? juce::KeyPress::downKey : juce::KeyPress::upKey));

        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (pumpUntil ([] { return findOpenMenuWindow() == nullptr; }));
        // The pick is reported after the menu has closed, so the messages get a little more time
        // before the caller checks the layer.
        pumpFor (30);
    }

    // Declared before the row and therefore destroyed after it; the row keeps pointers into this
    // layer.
    RowsTestLayer layer;
    std::unique_ptr<LayerItem> row;
};

//==============================================================================
TEST_F (LayerRowsTest, TheFactoryMakesThePlainOrTheBlendModeRowBoundToTheLayer)
{
    struct Case { bool compositeModes; bool alwaysVisible; };
    // All four combinations, to show that the kind of row and the hidden toggle do not depend on
    // each other.
    const Case cases[] = { { false, false }, { false, true }, { true, false }, { true, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.compositeModes ? "blend-mode row" : "plain row")
                      + (c.alwaysVisible ? ", always visible" : ""));
        layer.compositeModes = c.compositeModes;
        layer.alwaysVisible = c.alwaysVisible;

        auto& built = buildRow();
        EXPECT_EQ (built.layer, &layer);

        auto* blendRow = dynamic_cast<CompositeModeLayerItem*> (&built);
        EXPECT_EQ (blendRow != nullptr, c.compositeModes);
        if (blendRow != nullptr)
        {
            // The row holds the address of the layer's own mode field, not a copy, so a pick
            // changes the layer directly.
            EXPECT_EQ (blendRow->compositeMode, &layer.compositeMode);
        }

        // The toggle of an always-visible layer was hidden before the row was built.
        auto* toggle = findRowChildNamed (built, "layerVisibleCheckbox");
        ASSERT_NE (toggle, nullptr);
        EXPECT_EQ (toggle, built.visibilityCheckbox);
        EXPECT_EQ (toggle->isVisible(), ! c.alwaysVisible);

        // Hiding it later works as well.
        built.hideVisibilityToggle();
        // In the always visible cases this hides a toggle that is hidden already, which must do no
        // harm.
        EXPECT_FALSE (toggle->isVisible());
    }
}

TEST_F (LayerRowsTest, WithoutTheFactoryThereIsNoRow)
{
    setLayerRowFactory (nullptr);
    layer.compositeModes = true;
    // Without a factory the layer answers null, even though it supports blend modes; callers have
    // to expect that.
    EXPECT_EQ (layer.createLayerItem(), nullptr);

    // Installing twice is installing once.
    installLayerRowFactory();
    installLayerRowFactory();
    // The second call leaves the same function in place.
    EXPECT_EQ (getLayerRowFactory(), &makeLayerRow);
}

TEST_F (LayerRowsTest, ThePlainRowIs41HighWithItsBackgroundAndToggleInPlace)
{
    auto& built = buildRow();

    EXPECT_EQ (built.getRowHeight(), 41);
    ASSERT_NE (built.backgroundImage, nullptr);
    EXPECT_EQ (built.backgroundImage->getBounds(), juce::Rectangle<int> (0, 0, 256, 41));
    // Started as true, so a false must come from the image. The background covers the whole row
    // and would otherwise take the clicks meant for the row itself.
    bool clicks = true, childClicks = true;
    built.backgroundImage->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_EQ (built.visibilityCheckbox->getBounds(), juce::Rectangle<int> (6, 11, 20, 20));
    // The picture has twice the row's height, 2 * 41 = 82, and is drawn scaled down to fit.
    EXPECT_EQ (built.getRowBackgroundImage (false).getHeight(), 82);

    // Background for the selection, toggle pictures for the visibility: at build time and on update.
    struct Case { bool selected; bool visible; const char* background; const char* rest; const char* pressed; };
    // The background depends on the selection alone and the toggle on the visibility alone; the
    // four cases cover each pairing. The pressed picture is the opposite of the one at rest.
    const Case cases[] = {
        { false, true,  "layer_row",          "layer_visible", "layer_hidden" },
        { true,  true,  "layer_row_selected", "layer_visible", "layer_hidden" },
        { true,  false, "layer_row_selected", "layer_hidden",  "layer_visible" },
        { false, false, "layer_row",          "layer_hidden",  "layer_visible" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.selected ? "selected" : "not selected") + (c.visible ? ", visible" : ", hidden"));
        layer.setSelected (c.selected);
        layer.setVisible (c.visible);
        // The setters change only the layer; this call makes the row choose its pictures anew.
        built.update();

        EXPECT_TRUE (rowShowsPicture (built.backgroundImage->getImage(), c.background));
        // Here the selection is an argument, so it must lead to the same picture as the layer's
        // own state did.
        EXPECT_TRUE (rowShowsPicture (built.paintStatusIcon (c.selected), c.background));
        EXPECT_TRUE (rowShowsPicture (built.visibilityCheckbox->getNormalImage(), c.rest));
        EXPECT_TRUE (rowShowsPicture (built.visibilityCheckbox->getOverImage(), c.rest));
        EXPECT_TRUE (rowShowsPicture (built.visibilityCheckbox->getDownImage(), c.pressed));
    }

    // The log was never cleared, so this covers building the row and all four updates.
    EXPECT_TRUE (layer.senders.isEmpty()) << "refreshing reports nothing";
}

TEST_F (LayerRowsTest, ThePlainRowHandsControlsItDoesNotKnowToTheLayerOnce)
{
    auto& built = buildRow();

    // A component the row has never seen, outside its children, stands for any control added by a
    // layer.
    SxComponent stranger ("somethingElse");
    built.controlChanged (&stranger);
    ASSERT_EQ (layer.senders.size(), 1);
    EXPECT_EQ (layer.senders[0], &stranger);

    // The toggle is the row's own: a click arrives through its button listener and flips the layer's
    // visibility without reaching the layer's controlChanged.
    showOnDesktop();
    // The middle of the 20 by 20 toggle. A real click needs the window on the desktop and goes
    // through the message loop, hence the wait below.
    clickAt (*built.visibilityCheckbox, { 10.0f, 10.0f });
    ASSERT_TRUE (pumpUntil ([this] { return ! layer.isVisible(); }));
    // Extra time after the flip, so that a late report to the layer would still be caught.
    pumpFor (30);
    // Still the one entry from the stranger.
    EXPECT_EQ (layer.senders.size(), 1);
}

//==============================================================================
TEST_F (LayerRowsTest, TheBlendModeRowIs61HighAndListsTheTwelveModesInOrder)
{
    auto& built = buildBlendModeRow (0);
    auto& box = *built.compositeModeBox;

    EXPECT_EQ (built.getRowHeight(), 61);
    // The background grows with the row, from 41 to 61, to make room for the box below the name.
    EXPECT_EQ (built.backgroundImage->getBounds(), juce::Rectangle<int> (0, 0, 256, 61));

    const juce::StringArray names { "Normal", "Darken", "Multiply", "Color Burn", "Lighten", "Screen",
                                    "Color Dodge", "Overlay", "Soft Light", "Hard Light", "Vivid Light",
                                    "Linear Light" };
    ASSERT_EQ (box.getNumItems(), 12);

    for (int i = 0; i < 12; ++i)
    {
        // Ids are the mode plus one, because a combo box uses id 0 for nothing selected: mode 0,
        // "Normal", has id 1.
        EXPECT_EQ (box.getItemId (i), i + 1);
        EXPECT_EQ (box.getItemText (i), names[i]);
    }
}

TEST_F (LayerRowsTest, TheBlendModeBoxHasItsLookPlaceAndTooltip)
{
    auto& box = *buildBlendModeRow (0).compositeModeBox;
    auto& look = box.getComboLook();

    struct Case { const char* what; juce::Colour actual, expected; };
    // The box's own colours are asked of the box and the menu's of its look, as the menu is drawn
    // by the look. The first field names the entry that failed.
    const Case cases[] = {
        { "box background",    box.findColour (0x1000b00),  juce::Colours::white },
        { "box text",          box.findColour (0x1000a00),  juce::Colours::black },
        { "bubble",            box.findColour (0x1000af0),  juce::Colours::white },
        { "menu background",   look.findColour (0x1000700), juce::Colours::white },
        { "menu highlight",    look.findColour (0x1000900), juce::Colour (139, 139, 139) },
        { "menu text",         look.findColour (0x1000600), juce::Colours::black },
        { "highlighted text",  look.findColour (0x1000800), juce::Colours::black },
        { "shown text",        findComboBoxLabel (box)->findColour (juce::Label::textColourId), juce::Colours::black },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.what;

    EXPECT_EQ (box.getName(), "paintComboBox");
    EXPECT_EQ (box.getLayoutExpression(), "80, 38, left + 100, top + 17");
    // The expression above worked out: left 80 plus 100 wide, top 38 plus 17 high.
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (80, 38, 100, 17));
    EXPECT_EQ (box.getTooltip(), "Controls Layer Opacity");
    EXPECT_EQ (box.getMaxMenuHeight(), 120);
    EXPECT_FALSE (look.fontPreview);
    EXPECT_TRUE (box.isVisible());
}

TEST_F (LayerRowsTest, TheBlendModeBoxShowsTheLayersModeWithoutAReport)
{
    auto& built = buildBlendModeRow (7);
    auto& box = *built.compositeModeBox;

    // Mode 7 has id 7 + 1 = 8, which is the eighth name in the list.
    EXPECT_EQ (box.getSelectedId(), 8);
    EXPECT_EQ (box.getText(), "Overlay");

    // A combo box may report a change later through the message loop, so silence is only proven
    // after the loop has run.
    pumpFor (50);
    EXPECT_EQ (layer.compositeMode, 7);
    EXPECT_TRUE (layer.senders.isEmpty());
}

TEST_F (LayerRowsTest, ChoosingAModeFromTheMenuSetsItAndTellsTheLayerOnce)
{
    showOnDesktop();
    auto& box = *buildBlendModeRow (0).compositeModeBox;

    // Two steps down from "Normal" pass "Darken" and end on "Multiply", mode 2.
    pickFromMenu (box, 2);

    EXPECT_EQ (box.getText(), "Multiply");
    EXPECT_EQ (layer.compositeMode, 2);
    ASSERT_EQ (layer.senders.size(), 1);
    // The layer is told once, with the box as the sender, after its mode has been set.
    EXPECT_EQ (layer.senders[0], &box);
}

TEST_F (LayerRowsTest, AModeOutsideTheTableShowsNothingAndTheFirstPickStillCounts)
{
    showOnDesktop();

    // One value past the end of the table and one before its start. With ids at mode plus one they
    // give 43, which no entry has, and 0, which means no selection.
    for (int mode : { 42, -1 })
    {
        SCOPED_TRACE (mode);
        // The same layer serves both passes, and its log still holds the pick from the first one.
        layer.senders.clear();
        auto& box = *buildBlendModeRow (mode).compositeModeBox;

        EXPECT_EQ (box.getSelectedId(), 0);
        EXPECT_EQ (box.getText(), juce::String());
        pumpFor (30);
        // Showing the row must not correct the odd mode; it stays in the layer until the user
        // picks another.
        EXPECT_EQ (layer.compositeMode, mode);
        EXPECT_TRUE (layer.senders.isEmpty());

        // With nothing highlighted, the first step down lands on the first entry.
        pickFromMenu (box, 1);
        EXPECT_EQ (box.getText(), "Normal");
        // Picking the first entry must count as a change although its mode is 0, so an unknown
        // mode may not be treated as "Normal" beforehand.
        EXPECT_EQ (layer.compositeMode, 0);
        EXPECT_EQ (layer.senders.size(), 1);
    }
}

TEST_F (LayerRowsTest, TheBlendModeRowsBackgroundIsTurquoiseWhenSelectedAndGreyOtherwise)
{
    auto& built = buildBlendModeRow (0);

    for (bool selected : { false, true })
    {
        SCOPED_TRACE (selected ? "selected" : "not selected");
        layer.setSelected (selected);
        built.update();

        const auto* name = selected ? "layer_row_composite_selected" : "layer_row_composite";
        EXPECT_TRUE (rowShowsPicture (built.backgroundImage->getImage(), name));
        EXPECT_TRUE (rowShowsPicture (built.paintStatusIcon (selected), name));

        const auto picture = built.getRowBackgroundImage (selected);
        // Twice the row in both directions: 2 * 256 = 512 and 2 * 61 = 122.
        EXPECT_EQ (picture.getWidth(), 512);
        EXPECT_EQ (picture.getHeight(), 122);
        // At double size this pixel lies at 100, 30 in the row, about half way down, and shows the
        // plain fill colour.
        EXPECT_EQ (picture.getPixelAt (200, 60), selected ? juce::Colour (81, 196, 212) : juce::Colour (210, 210, 210));
    }
}
