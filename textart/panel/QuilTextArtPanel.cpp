/*
 * Builds the controls that edit the host's text record and carries values both ways. The
 * constructor makes each control through an add... helper, and most helpers also store a binding:
 * the control paired with an accessor that returns a reference to its field in the record. update
 * walks the bindings to show the record, and the change callbacks look their control up in the
 * same bindings to write the field. Each edit goes into the record at once; the host hears of it
 * through commitNow, or after a delay through commitLater. The fonts, the style menu and the two
 * segment rows have no binding and are handled by name.
 */
#include "textart/panel/QuilTextArtPanel.h"

#include "resources/pictures/InterfacePictures.h"
#include "textart/fonts/QuilTextArtFonts.h"
#include "textart/styles/QuilTextArtBuiltInStyles.h"
#include "toolkit/controls/SegmentController.h"
#include "toolkit/controls/SxCheckbox.h"
#include "toolkit/controls/SxCheckboxImageButton.h"
#include "toolkit/controls/SxColorSelector.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxLabelSlider.h"
#include "toolkit/controls/SxLabelTwoSliders.h"
#include "toolkit/lookandfeel/SxScrollerLookAndFeel.h"

#include <cmath>

namespace
{
    constexpr int comboMenuHeight = 380;
    // Shown for an empty family. comboBoxChanged recognises it by its text and stores an empty
    // family again.
    const char* const defaultFontEntry = "Default";
    // The first entry of the second font's and the ribbon font's menus. It is recognised by its id
    // of 1, not by its text, and stands for an empty family.
    const char* const sameAsFontEntry = "Same as Font";

    const char* const fontNoticeTail = ". The text keeps its font and will use it again on a computer that has it. "
                                       "Choose another font to replace it.";

    /** An enumeration's display names for the values first..last. */
    juce::StringArray namesOf (juce::String (*name) (int), int last)
    {
        // Counts from 0 and includes last, so last = 9 gives ten names. A name's index is then its
        // value, which the ids of addChoiceCombo build on.
        juce::StringArray names;

        for (int value = 0; value <= last; ++value)
            names.add (name (value));

        return names;
    }

    void fade (juce::Component* component, bool enabled)
    {
        // Some controls are parts of a composite row, so a part that is absent is passed over.
        if (component == nullptr)
            return;

        setComponentEnabled (component, enabled);
        component->setAlpha (enabled ? 1.0f : QuilTextArtPanel::dimmedAlpha);
    }

    /** Ribbon words count only when they hold more than white space. */
    bool hasRibbon (const QuilTextArt::Spec& spec)
    {
        return spec.ribbonText.trim().isNotEmpty();
    }

    bool usesSecondFont (const QuilTextArt::Spec& spec)
    {
        // Small words and the small line of a lockup are both drawn in the second font, so either
        // one puts it to use.
        return spec.shrinkSmallWords || spec.lockup != 0;
    }

    /** The direction segment a block-shadow angle shows: left-falling, straight down or right-falling. */
    int directionSegmentOf (float depthAngle)
    {
        // The cosine tells left from right: 135 degrees gives -0.71 (segment 0), 90 gives 0
        // (segment 1) and 45 gives 0.71 (segment 2). The limits of 0.38 lie near 112 and 68
        // degrees, about halfway between those angles.
        const double c = std::cos (juce::degreesToRadians ((double) depthAngle));
        return c < -0.38 ? 0 : (c > 0.38 ? 2 : 1);
    }
}

//==============================================================================
QuilTextArtPanel::Field::Field (const juce::String& componentName)
    : juce::TextEditor (componentName),
      look (std::make_unique<SxScrollerLookAndFeel>())
{
    // setLookAndFeel does not take ownership; the field keeps the object alive through look.
    setLookAndFeel (look.get());
    setScrollBarThickness (10);
    setColour (backgroundColourId, juce::Colour (65, 65, 65));
    setColour (textColourId, juce::Colours::white);
    setColour (outlineColourId, juce::Colour (100, 100, 100));
    setColour (focusedOutlineColourId, juce::Colour (0, 186, 202));
    setColour (shadowColourId, juce::Colours::transparentBlack);
    setColour (highlightColourId, juce::Colour (0, 125, 139));
    setColour (highlightedTextColourId, juce::Colours::white);
    setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
}

QuilTextArtPanel::Field::~Field()
{
    // look is destroyed before the TextEditor base, so the base must let go of it first.
    setLookAndFeel (nullptr);
}

//==============================================================================
QuilTextArtPanel::QuilTextArtPanel (Host& hostToUse, const Options& optionsToUse)
    : SxUIComponent ("holidayTextPanel"),
      host (hostToUse),
      options (optionsToUse)
{
    using Spec = QuilTextArt::Spec;

    // The controls are plain pointers owned as children of the panel. update dereferences them
    // without a check, so each one it touches has to exist before the call at the end of this
    // constructor.
    words = new Field ("holidayText");
    words->setMultiLine (true, true);
    words->setReturnKeyStartsNewLine (true);
    words->setInputRestrictions (400);
    words->setFont (juce::Font (14.0f));
    words->setTooltip ("The words. Press Return for another line.");
    words->addListener (this);
    addAndMakeVisible (words);
    words->setBounds (4, 4, 229, 56);

    // A style fills the whole record and not one field, so this menu is made by addComboRow and
    // gets no binding.
    styleMenu = addComboRow ("holidayTextStyle", "Style", { 68, 66, 165, 26 }, false,
                             "Ready-made looks. Choosing one keeps your words and replaces everything else.");
    styleMenu->addItem ("Custom", 1);

    // Id 1 is taken by Custom, so style 0 has id 2; comboBoxChanged subtracts the 2 again.
    for (int i = 0; i < QuilTextArt::getNumBuiltInStyles(); ++i)
        styleMenu->addItem (QuilTextArt::getBuiltInStyleName (i), i + 2);

    styleMenu->setSelectedId (1, juce::dontSendNotification);

    // Left empty here: the font menus are filled by update, because their entries depend on the
    // record as well as on the installed families.
    fontMenu = addComboRow ("holidayTextFont", "Font", { 68, 98, 165, 26 }, true, "Font family");

    // Empty unless a font in the record is missing; updateFontNotice sets its text and tooltip.
    // Long notices are squeezed to 0.7 of their width before they are cut.
    fontNotice = new juce::Label ("holidayTextFontNotice");
    fontNotice->setFont (juce::Font (11.0f));
    fontNotice->setJustificationType (juce::Justification::centredLeft);
    fontNotice->setColour (juce::Label::textColourId, juce::Colour (255, 194, 77));
    fontNotice->setMinimumHorizontalScale (0.7f);
    addAndMakeVisible (fontNotice);
    fontNotice->setBounds (4, 127, 229, 15);

    alignmentSegments = addSegments ("holidayTextAlign", { 4, 144, 99, 27 },
                                     "Aligns the lines of text to the left, the center or the right",
                                     { "text_align_left", "text_align_centre", "text_align_right" }, 16);

    addToggle ("holidayTextBold", "Bold", { 115, 147, 56, 22 }, [] (Spec& s) -> bool& { return s.bold; }, {});
    addToggle ("holidayTextItalic", "Italic", { 173, 147, 60, 22 }, [] (Spec& s) -> bool& { return s.italic; }, {});

    addChoiceCombo ("holidayTextShape", "Shape", { 68, 178, 165, 26 }, namesOf (QuilTextArt::getShapeName, 9),
                    [] (Spec& s) -> int& { return s.shape; },
                    "How the line of text bends. Drag the gold diamond on the text to set the amount.");

    // The pair is kept in a member, as updateEnabledControls fades its two halves separately.
    bendDetail = addSliderPair ("holidayTextBendDetail", "Bend", "Detail", 210, { -1.0, 1.0 }, 0.01, { 0.0, 1.0 }, 0.01,
                                [] (Spec& s) -> float& { return s.bend; }, [] (Spec& s) -> float& { return s.detail; });
    bendDetail->secondSlider->setTooltip ("Wave: how many waves. Bounce: how unevenly the letters jump.");

    addSliderPair ("holidayTextSpacingLineGap", "Spacing", "Line Gap", 258, { -0.08, 0.6 }, 0.005, { 0.3, 2.0 }, 0.01,
                   [] (Spec& s) -> float& { return s.tracking; }, [] (Spec& s) -> float& { return s.lineSpacing; });

    addChoiceCombo ("holidayTextLockup", "Lines", { 68, 310, 130, 26 }, namesOf (QuilTextArt::getLockupName, 3),
                    [] (Spec& s) -> int& { return s.lockup; },
                    "For greetings of two or three lines: sets the first or last line small, in the second font "
                    "and colour.");
    addColourPicker ("holidayTextAccentColour", { 206, 311 }, [] (Spec& s) -> juce::Colour& { return s.accentColour; });

    accentFontMenu = addComboRow ("holidayTextAccentFont", "2nd Font", { 68, 342, 165, 26 }, true,
                                  "Font for the small lines and small words");

    accentSizeShift = addSliderPair ("holidayTextAccentSizeShift", "2nd Size", "Shift", 374, { 0.15, 1.0 }, 0.01,
                                     { -1.4, 1.4 }, 0.01, [] (Spec& s) -> float& { return s.accentSize; },
                                     [] (Spec& s) -> float& { return s.accentShift; });
    accentSizeShift->secondSlider->setTooltip ("Moves a small line left or right, to tuck it against the line beside it.");

    addToggle ("holidayTextSmallWords", "Small Words", { 4, 422, 110, 22 },
               [] (Spec& s) -> bool& { return s.shrinkSmallWords; },
               "Sets joining words such as \"and\", \"or\" and \"&\" small, in the second font and colour.");

    addLabel ("Ribbon", { 0, 452, 60, 26 }, juce::Justification::centredRight);
    ribbonField = new Field ("holidayTextRibbon");
    ribbonField->setMultiLine (false);
    ribbonField->setInputRestrictions (80);
    ribbonField->setFont (juce::Font (13.0f));
    ribbonField->setTooltip ("Words for a ribbon beneath the text. Leave it empty for no ribbon.");
    ribbonField->addListener (this);
    addAndMakeVisible (ribbonField);
    ribbonField->setBounds (68, 452, 100, 26);

    // These two pickers are kept so that they can be faded while the ribbon has no words; a picker
    // that is always live needs no member.
    ribbonTextColourPicker = addColourPicker ("holidayTextRibbonTextColour", { 176, 453 },
                                              [] (Spec& s) -> juce::Colour& { return s.ribbonTextColour; });
    ribbonColourPicker = addColourPicker ("holidayTextRibbonColour", { 206, 453 },
                                          [] (Spec& s) -> juce::Colour& { return s.ribbonColour; });

    ribbonFontMenu = addComboRow ("holidayTextRibbonFont", "Its Font", { 68, 484, 165, 26 }, true,
                                  "Font for the ribbon's words");
    ribbonCurveMenu = addChoiceCombo ("holidayTextRibbonCurve", "Its Curve", { 68, 516, 165, 26 },
                                      namesOf (QuilTextArt::getRibbonCurveName, 3),
                                      [] (Spec& s) -> int& { return s.ribbonCurve; },
                                      "How the ribbon runs. It keeps its own curve whatever shape the text above takes.");
    ribbonEndsMenu = addChoiceCombo ("holidayTextRibbonEnds", "Its Ends", { 68, 548, 165, 26 },
                                     namesOf (QuilTextArt::getRibbonEndsName, 2),
                                     [] (Spec& s) -> int& { return s.ribbonEnds; }, {});
    ribbonSizeBend = addSliderPair ("holidayTextRibbonSizeBend", "Ribbon Size", "Ribbon Bend", 580, { 0.12, 1.0 }, 0.01,
                                    { -1.0, 1.0 }, 0.01, [] (Spec& s) -> float& { return s.ribbonSize; },
                                    [] (Spec& s) -> float& { return s.ribbonBend; });

    addChoiceCombo ("holidayTextFillStyle", "Fill", { 68, 632, 100, 26 }, namesOf (QuilTextArt::getFillStyleName, 4),
                    [] (Spec& s) -> int& { return s.fillStyle; }, {});
    addColourPicker ("holidayTextFill", { 176, 633 }, [] (Spec& s) -> juce::Colour& { return s.fill; });
    fill2Picker = addColourPicker ("holidayTextFill2", { 206, 633 }, [] (Spec& s) -> juce::Colour& { return s.fill2; });

    addSlider ("holidayTextOutline", "Outline", 664, 0.0, 0.25, 0.005, [] (Spec& s) -> float& { return s.outline; }, {});
    addColourPicker ("holidayTextOutlineColour", { 206, 668 }, [] (Spec& s) -> juce::Colour& { return s.outlineColour; });

    addSlider ("holidayTextDepth", "Depth", 700, 0.0, 0.4, 0.005, [] (Spec& s) -> float& { return s.depth; },
               "A solid block shadow behind the letters. Choose which way it falls beneath.");
    addColourPicker ("holidayTextDepthColour", { 206, 704 }, [] (Spec& s) -> juce::Colour& { return s.depthColour; });

    addLabel ("Direction", { 0, 736, 68, 27 }, juce::Justification::centredRight);
    // Three segments stand for a free angle, so there is no accessor: directionSegmentOf picks the
    // segment to show and segmentSelected writes the angle.
    directionSegments = addSegments ("holidayTextDepthDirection", { 74, 736, 99, 27 },
                                     "Which way the block shadow falls: down and left, straight down, or down and right",
                                     { "text_depth_down_left", "text_depth_down", "text_depth_down_right" }, 24);

    addChoiceCombo ("holidayTextBackdrop", "Backdrop", { 68, 773, 130, 26 }, namesOf (QuilTextArt::getBackdropName, 7),
                    [] (Spec& s) -> int& { return s.backdrop; }, {});
    backdropColourPicker = addColourPicker ("holidayTextBackdropColour", { 206, 774 },
                                            [] (Spec& s) -> juce::Colour& { return s.backdropColour; });

    addChoiceCombo ("holidayTextFlourish", "Flourish", { 68, 805, 165, 26 }, namesOf (QuilTextArt::getFlourishName, 11),
                    [] (Spec& s) -> int& { return s.flourish; }, {});

    for (int layer = 0; layer < 3; ++layer)
    {
        // The rows start at 841, 877 and 913. The accessors capture layer by value, so each keeps
        // its own index after the loop has ended.
        const int y = 841 + 36 * layer;
        const juce::String number (layer + 1);
        addSlider ("holidayTextLayer" + number, "Layer " + number, y, 0.0, 0.3, 0.005,
                   [layer] (Spec& s) -> float& { return s.layerWidth[(size_t) layer]; },
                   layer == 0 ? "Paper layers behind the text, each wider than the last." : "");
        addColourPicker ("holidayTextLayerColour" + number, { 206, y + 4 },
                         [layer] (Spec& s) -> juce::Colour& { return s.layerColour[(size_t) layer]; });
    }

    // Without this option the slider is not made and no binding is stored, so the panel leaves
    // paperDepth untouched, and it is made shorter to match.
    if (options.showPaperDepth)
        addSlider ("holidayTextPaperDepth", "Lift", 949, 0.0, 1.0, 0.01, [] (Spec& s) -> float& { return s.paperDepth; },
                   "How far each layer lifts off the one beneath, shown by the shadow it casts.");

    setSize (panelWidth, options.showPaperDepth ? heightWithLift : heightWithoutLift);
    // Shows the record at once if the host already has one; with none the controls keep their
    // initial state until update is called again.
    update();
}

QuilTextArtPanel::~QuilTextArtPanel()
{
    // The timer stops before the controls go, so no commit can run on a half-destroyed panel. A
    // commit still waiting is not delivered here; flushPendingCommit has to be called first where
    // the host must hear of it.
    stopTimer();
    // The controls were made with new and handed to the panel as children, so this frees them. The
    // bindings hold bare pointers to them and must not be used afterwards.
    deleteAllChildren();
}

//==============================================================================
juce::Label* QuilTextArtPanel::addLabel (const juce::String& text, juce::Rectangle<int> bounds,
                                         juce::Justification justification)
{
    auto* label = new juce::Label ("holidayTextLabel", text);
    label->setFont (juce::Font (12.0f));
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    label->setEditable (false);
    // Clicks pass through, so a label that overlaps a control does not take them.
    label->setInterceptsMouseClicks (false, false);
    label->setJustificationType (justification);
    addAndMakeVisible (label);
    label->setBounds (bounds);
    return label;
}

SxComboBox* QuilTextArtPanel::addComboRow (const juce::String& id, const juce::String& label,
                                           juce::Rectangle<int> bounds, bool isFontMenu, const juce::String& tooltip)
{
    // The label shares the row's top and ends at x = 60, just left of controls that start at 68.
    addLabel (label, { 0, bounds.getY(), 60, 26 }, juce::Justification::centredRight);

    auto* box = new SxComboBox (id, comboMenuHeight, isFontMenu);
    box->setTooltip (tooltip);
    box->addListener (this);
    addAndMakeVisible (box);
    box->setBounds (bounds);
    return box;
}

SxComboBox* QuilTextArtPanel::addChoiceCombo (const juce::String& id, const juce::String& label,
                                              juce::Rectangle<int> bounds, const juce::StringArray& names,
                                              Accessor<int> field, const juce::String& tooltip)
{
    auto* box = addComboRow (id, label, bounds, false, tooltip);

    // Ids are value + 1, because a juce::ComboBox keeps id 0 for "nothing selected". update adds
    // the 1 and comboBoxChanged takes it off, so names must be in the order of the values.
    for (int i = 0; i < names.size(); ++i)
        box->addItem (names[i], i + 1);

    box->setSelectedId (1, juce::dontSendNotification);
    // The binding is what makes the menu work: without it update would not show the field and
    // comboBoxChanged would ignore a choice.
    choiceBindings.emplace_back (box, std::move (field));
    return box;
}

SxCheckbox* QuilTextArtPanel::addToggle (const juce::String& id, const juce::String& label,
                                         juce::Rectangle<int> bounds, Accessor<bool> field, const juce::String& tooltip)
{
    auto* box = new SxCheckbox (id, label, this);

    if (box->button != nullptr)
        box->button->setTooltip (tooltip);

    addAndMakeVisible (box);
    box->setBounds (bounds);
    toggleBindings.emplace_back (box, std::move (field));
    return box;
}

SxLabelSlider* QuilTextArtPanel::addSlider (const juce::String& id, const juce::String& label, int y, double minimum,
                                            double maximum, double step, Accessor<float> field,
                                            const juce::String& tooltip)
{
    addLabel (label, { 0, y + 9, 68, 24 }, juce::Justification::topRight);

    auto* row = new SxLabelSlider (id, nullptr, {}, 1);
    row->slider->setRange (minimum, maximum, step);
    row->slider->setTooltip (tooltip);
    // Every value step of a drag is shown on the card.
    row->slider->setChangeNotificationOnlyOnRelease (false);
    row->addSliderListener (this);
    addAndMakeVisible (row);
    // The text gives left, top, right and bottom: for y = 664 the row runs from 74 to 200 and from
    // 664 to 704, which leaves room for a colour picker at 206.
    row->setBounds (juce::String::formatted ("74, %d, left + 126, top + 40", y));
    sliderBindings.emplace_back (row->slider, std::move (field));
    return row;
}

SxLabelTwoSliders* QuilTextArtPanel::addSliderPair (const juce::String& id, const juce::String& label,
                                                    const juce::String& secondLabel, int y, juce::Range<double> range,
                                                    double step, juce::Range<double> secondRange, double secondStep,
                                                    Accessor<float> field, Accessor<float> secondField)
{
    auto* pair = new SxLabelTwoSliders (id, nullptr, label, secondLabel);
    pair->slider->setRange (range, step);
    pair->secondSlider->setRange (secondRange, secondStep);

    // Both sliders report while they are dragged, so the card follows each step, as for a single
    // slider.
    for (auto* slider : { pair->slider, pair->secondSlider })
    {
        slider->setChangeNotificationOnlyOnRelease (false);
        slider->addListener (this);
    }

    addAndMakeVisible (pair);
    pair->setBounds (juce::String::formatted ("4, %d, left + 229, top + 44", y));
    // Each half gets a binding of its own, so sliderValueChanged needs no special case for pairs.
    sliderBindings.emplace_back (pair->slider, std::move (field));
    sliderBindings.emplace_back (pair->secondSlider, std::move (secondField));
    return pair;
}

SxColorPicker* QuilTextArtPanel::addColourPicker (const juce::String& id, juce::Point<int> position,
                                                  Accessor<juce::Colour> field)
{
    auto* picker = new SxColorPicker (id, juce::Colours::white, juce::Colours::white, 0, false);
    // Picks come back through colorPickerChanged, which finds the field by the picker's address.
    picker->callback = this;
    addAndMakeVisible (picker);
    picker->setBounds (position.x, position.y, 24, 24);
    colourBindings.emplace_back (picker, std::move (field));
    return picker;
}

SegmentController* QuilTextArtPanel::addSegments (const juce::String& id, juce::Rectangle<int> bounds,
                                                  const juce::String& tooltip, const juce::StringArray& iconNames,
                                                  int iconSize)
{
    auto* segments = new SegmentController (1);
    segments->setName (id);
    segments->setComponentID (id);
    segments->addSegments (" ", iconNames.size());
    segments->commonTooltip = tooltip;
    segments->callback = this;
    addAndMakeVisible (segments);
    segments->setBounds (bounds);
    segments->buildSegments();

    // Centres of the three segments as parts of the width: at 99 pixels they fall on 15, 49 and
    // 80. The index is held at 2 below, so a further icon would not read past the table.
    const float fractions[] = { 0.15f, 0.49f, 0.81f };

    for (int i = 0; i < iconNames.size(); ++i)
    {
        // Down-left is the down-right picture mirrored.
        const bool mirrored = iconNames[i] == "text_depth_down_left";
        auto picture = InterfacePictures::get (mirrored ? "text_depth_down_right" : iconNames[i]);

        if (mirrored && picture.isValid())
        {
            // Scaling by -1 moves the picture to the left of zero and the translation brings it
            // back: in a picture 40 wide, x = 10 goes to -10 and then to 30.
            juce::Image flipped (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
            juce::Graphics g (flipped);
            g.drawImageTransformed (picture, juce::AffineTransform::scale (-1.0f, 1.0f)
                                                 .translated ((float) picture.getWidth(), 0.0f));
            picture = flipped;
        }

        // addSegmentIcon: a picture above the segments that lets every click through to them.
        auto* icon = new SxImageComponent (id + "Icon" + juce::String (i));
        icon->setImage (picture, juce::RectanglePlacement::stretchToFit);
        icon->setInterceptsMouseClicks (false, false);
        segments->addAndMakeVisible (icon);
        icon->setSize (iconSize, iconSize);
        icon->setCentrePosition (juce::roundToInt (fractions[juce::jmin (i, 2)] * (float) bounds.getWidth()),
                                 bounds.getHeight() / 2);
    }

    return segments;
}

//==============================================================================
void QuilTextArtPanel::update()
{
    auto* spec = host.getTextSpec();

    if (spec == nullptr)
        return;

    // The false passed to setText keeps the field from reporting the change, so showing the record
    // does not come back as an edit through textEditorTextChanged.
    for (auto [field, text] : { std::pair<Field*, juce::String> (words, spec->text),
                                std::pair<Field*, juce::String> (ribbonField, spec->ribbonText) })
    {
        // While the user types, the caret stays where it is unless the record says something else.
        if (! field->hasKeyboardFocus (true) || field->getText() != text)
            field->setText (text, false);
    }

    const auto& installed = QuilTextArt::getInstalledFontFamilies();

    {
        // A copy, because the entries added below belong to this menu and not to the shared
        // installed list.
        auto families = installed;

        // A stored family that is not installed is put first, so that the menu can show it and the
        // record keeps it until the user chooses another.
        if (spec->font.isEmpty())
            families.insert (0, defaultFontEntry);
        else if (! families.contains (spec->font))
            families.insert (0, spec->font);

        showFontMenu (*fontMenu, fontMenuFamilies, families,
                      spec->font.isEmpty() ? 1 : families.indexOf (spec->font) + 1);
    }

    for (auto [menu, shown, family] : { std::tuple<SxComboBox*, juce::StringArray*, juce::String> (
                                             accentFontMenu, &accentFontMenuFamilies, spec->accentFont),
                                        std::tuple<SxComboBox*, juce::StringArray*, juce::String> (
                                             ribbonFontMenu, &ribbonFontMenuFamilies, spec->ribbonFont) })
    {
        // The stored family goes in before "Same as Font", which then pushes it to index 1. With A
        // and B installed and C stored, the menu reads Same as Font, C, A, B, and C has id 2.
        auto families = installed;

        if (family.isNotEmpty() && ! families.contains (family))
            families.insert (0, family);

        families.insert (0, sameAsFontEntry);
        // The search starts at index 1, so a family that happened to share the first entry's name
        // would still be found as a family.
        showFontMenu (*menu, *shown, families, family.isEmpty() ? 1 : families.indexOf (family, false, 1) + 1);
    }

    // The menus and sliders are set without notification; otherwise showing the record would run
    // the change callbacks and commit it again.
    for (auto& [box, field] : choiceBindings)
        box->setSelectedId (field (*spec) + 1, juce::dontSendNotification);

    for (auto& [slider, field] : sliderBindings)
        slider->setValue ((double) field (*spec), juce::dontSendNotification);

    // The record may hold a value outside the three segments, so it is clamped for display while
    // the record stays as it is.
    alignmentSegments->setSelectedIndex (juce::jlimit (0, 2, spec->alignment));
    // Only the display is rounded to a segment: an angle of 120 shows as down-left and stays 120
    // until a segment is chosen.
    directionSegments->setSelectedIndex (directionSegmentOf (spec->depthAngle));

    for (auto& [box, field] : toggleBindings)
        box->setChecked (field (*spec));

    // The pickers are given opaque colours whatever alpha the record holds.
    for (auto& [picker, field] : colourBindings)
        picker->setColour (colourToSxPixel (field (*spec).withAlpha ((juce::uint8) 255)));

    updateEnabledControls (*spec);
}

void QuilTextArtPanel::showFontMenu (SxComboBox& menu, juce::StringArray& shown, const juce::StringArray& families,
                                     int selectedId)
{
    // Refilling is skipped while the entries are the same, as update may run often and the list of
    // families can be long.
    if (families != shown)
    {
        // shown must match the menu entry for entry, because comboBoxChanged uses the chosen id to
        // look the family up in it.
        shown = families;
        menu.clear (juce::dontSendNotification);

        for (int i = 0; i < families.size(); ++i)
            menu.addItem (families[i], i + 1);

        ++fontMenuRefills;
    }

    // Set even without a refill, since the stored family can change while the list stays the same.
    menu.setSelectedId (selectedId, juce::dontSendNotification);
}

void QuilTextArtPanel::updateEnabledControls (QuilTextArt::Spec& spec)
{
    // Each half is faded together with its own label, so one side of a pair can be live while the
    // other is dimmed.
    const auto fadePair = [] (SxLabelTwoSliders* pair, bool first, bool second)
    {
        fade (pair->slider, first);
        fade (pair->label, first);
        fade (pair->secondSlider, second);
        fade (pair->secondaryLabel, second);
    };

    // Shape 0 has no bend to set, and the detail slider is live for shapes 3 and 9 alone.
    fadePair (bendDetail, spec.shape != 0, spec.shape == 3 || spec.shape == 9);
    fade (fill2Picker, spec.fillStyle != 0);
    fade (directionSegments, spec.depth > 0.0f);

    fade (backdropColourPicker, spec.backdrop != 0);

    fade (accentFontMenu, usesSecondFont (spec));
    // The size applies to small words and small lines alike, but the shift moves a small line, so
    // it needs a lockup.
    fadePair (accentSizeShift, usesSecondFont (spec), spec.lockup != 0);

    const bool ribbon = hasRibbon (spec);

    for (juce::Component* control : { static_cast<juce::Component*> (ribbonTextColourPicker),
                                      static_cast<juce::Component*> (ribbonColourPicker),
                                      static_cast<juce::Component*> (ribbonFontMenu),
                                      static_cast<juce::Component*> (ribbonCurveMenu),
                                      static_cast<juce::Component*> (ribbonEndsMenu) })
        fade (control, ribbon);

    // The bend also needs a curve other than 0; the size needs only the ribbon's words.
    fadePair (ribbonSizeBend, ribbon, ribbon && spec.ribbonCurve != 0);

    // Which fonts are worth a notice depends on the same settings as the fading, so the two are
    // refreshed together.
    updateFontNotice (spec);
}

void QuilTextArtPanel::addMissingFontNote (juce::StringArray& notes, const juce::String& family, int kind) const
{
    // An empty family stands for the default font or "Same as Font" and so cannot be missing.
    if (family.isEmpty() || QuilTextArt::isFontInstalled (family))
        return;

    const auto standIn = QuilTextArt::resolveFontFamily (family, kind);

    if (standIn == family)
        notes.add (family + " (using a substitute)");
    else
        notes.add (family + " (using " + standIn + ")");
}

void QuilTextArtPanel::updateFontNotice (const QuilTextArt::Spec& spec)
{
    juce::StringArray notes;
    addMissingFontNote (notes, spec.font, spec.fontKind);

    // A second font that is not in use is left out, and one equal to the main font would only
    // repeat its note.
    if (usesSecondFont (spec) && spec.accentFont != spec.font)
        addMissingFontNote (notes, spec.accentFont, spec.accentFontKind);

    if (hasRibbon (spec) && spec.ribbonFont != spec.font && spec.ribbonFont != spec.accentFont)
        addMissingFontNote (notes, spec.ribbonFont, spec.ribbonFontKind);

    // Two missing families read, for example, "Not installed: A (using B), C (using a
    // substitute)". With no notes both the text and the tooltip are cleared.
    const auto text = notes.isEmpty() ? juce::String() : "Not installed: " + notes.joinIntoString (", ");
    fontNotice->setText (text, juce::dontSendNotification);
    fontNotice->setTooltip (text.isEmpty() ? juce::String() : text + fontNoticeTail);
}

//==============================================================================
void QuilTextArtPanel::commitNow()
{
    // This commit covers a delayed one as well, since the record already holds that edit; left
    // running, the timer would report it a second time.
    stopTimer();

    // The fading follows the record before the host is told, so the panel is already up to date if
    // the host reacts at once.
    if (auto* spec = host.getTextSpec())
        updateEnabledControls (*spec);

    host.textSpecChanged();
}

void QuilTextArtPanel::commitLater (int delayMilliseconds)
{
    // Starting a running timer restarts its countdown, so a run of quick edits ends in one commit
    // after the last of them.
    startTimer (delayMilliseconds);
}

bool QuilTextArtPanel::flushPendingCommit()
{
    // A running timer is the only sign of a waiting commit, so code that stops it has to report
    // the change or mean to drop it. The answer tells the caller whether the host was notified.
    if (! isTimerRunning())
        return false;

    stopTimer();
    host.textSpecChanged();
    return true;
}

void QuilTextArtPanel::timerCallback()
{
    // commitNow stops the timer, so it fires once for each commitLater and does not repeat.
    commitNow();
}

void QuilTextArtPanel::textEditorTextChanged (juce::TextEditor& editor)
{
    // The text goes into the record with each keystroke; only the host's notification waits for a
    // pause in the typing.
    auto* spec = host.getTextSpec();

    if (spec == nullptr)
        return;

    if (&editor == words)
        spec->text = editor.getText();
    else if (&editor == ribbonField)
        spec->ribbonText = editor.getText();
    else
        return;

    commitLater (typingCommitDelay);
}

void QuilTextArtPanel::textEditorFocusLost (juce::TextEditor& editor)
{
    // Leaving the field ends the wait, so the host has the words before the user goes on to
    // something else.
    if (&editor == words || &editor == ribbonField)
        flushPendingCommit();
}

void QuilTextArtPanel::comboBoxChanged (juce::ComboBox* box)
{
    auto* spec = host.getTextSpec();

    if (spec == nullptr || box == nullptr)
        return;

    const int id = box->getSelectedId();

    if (box == fontMenu)
    {
        // The id is the index in fontMenuFamilies plus 1. Should nothing be selected, the index is
        // -1, for which juce::StringArray answers an empty string, and that means the default
        // font.
        const auto entry = fontMenuFamilies[id - 1];
        spec->font = entry == defaultFontEntry ? juce::String() : entry;
        spec->fontKind = QuilTextArt::getFontKindOfFamily (spec->font);
    }
    else if (box == accentFontMenu || box == ribbonFontMenu)
    {
        const bool accent = box == accentFontMenu;
        const auto& shown = accent ? accentFontMenuFamilies : ribbonFontMenuFamilies;
        // Id 1 is "Same as Font" and is stored as an empty family; from id 2 on, the family is
        // read from the list the menu was filled with.
        const auto family = id > 1 ? shown[id - 1] : juce::String();
        (accent ? spec->accentFont : spec->ribbonFont) = family;
        (accent ? spec->accentFontKind : spec->ribbonFontKind) = QuilTextArt::getFontKindOfFamily (family);
    }
    else if (box == styleMenu)
    {
        // "Custom" names no style, so choosing it changes nothing and commits nothing.
        if (id <= 1)
            return;

        // Id 2 is style 0. The style rewrites many fields at once, so all controls are shown
        // afresh before the commit below.
        QuilTextArt::applyBuiltInStyle (*spec, id - 2);
        update();
    }
    else
    {
        // The remaining menus are plain choices, found by address among the bindings.
        auto binding = std::find_if (choiceBindings.begin(), choiceBindings.end(),
                                     [box] (const auto& b) { return b.first == box; });

        // An id below 1 means nothing is selected and would store -1 as the value.
        if (binding == choiceBindings.end() || id < 1)
            return;

        binding->second (*spec) = id - 1;
    }

    commitNow();
}

void QuilTextArtPanel::sliderValueChanged (juce::Slider* slider)
{
    auto* spec = host.getTextSpec();

    if (spec == nullptr)
        return;

    for (auto& [bound, field] : sliderBindings)
    {
        if (bound == slider)
        {
            // The accessor returns a reference, so this assignment writes straight into the host's
            // record.
            field (*spec) = (float) slider->getValue();
            // Committed at each step of a drag, so the card follows the slider; it also takes
            // along a typing or colour commit that is still waiting.
            commitNow();
            return;
        }
    }
}

void QuilTextArtPanel::segmentSelected (int index, juce::Component* sender)
{
    auto* spec = host.getTextSpec();

    if (spec == nullptr)
        return;

    // The angles lie well inside the ranges of directionSegmentOf, so update shows the same
    // segment that was clicked.
    if (sender == directionSegments)
        spec->depthAngle = index == 0 ? 135.0f : (index == 1 ? 90.0f : 45.0f);
    else if (sender == alignmentSegments)
        spec->alignment = juce::jlimit (0, 2, index);
    else
        return;

    commitNow();
}

void QuilTextArtPanel::controlChanged (juce::Component* sender)
{
    auto* spec = host.getTextSpec();

    if (spec == nullptr)
        return;

    // One callback serves all the toggles; a sender that is not bound changes nothing and commits
    // nothing.
    for (auto& [box, field] : toggleBindings)
    {
        if (box == sender)
        {
            field (*spec) = box->isChecked();
            commitNow();
            return;
        }
    }
}

void QuilTextArtPanel::colorPickerChanged (juce::Button* picker, SxPixel colour)
{
    auto* spec = host.getTextSpec();

    if (spec == nullptr)
        return;

    for (auto& [bound, field] : colourBindings)
    {
        if (bound == picker)
        {
            // The picked colour is stored fully opaque: the three-value constructor sets alpha to
            // 255, which matches what update shows.
            field (*spec) = juce::Colour (getSxPixelRed (colour), getSxPixelGreen (colour), getSxPixelBlue (colour));
            // Further picks within the delay restart it, so moving through many colours reaches
            // the host once the picking pauses, not for each colour passed.
            commitLater (colourCommitDelay);
            return;
        }
    }
}
