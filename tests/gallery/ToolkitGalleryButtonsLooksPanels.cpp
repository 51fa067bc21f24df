// The gallery's sections of picture buttons, look-and-feels and titled panels.

#include "tests/gallery/ToolkitGalleryComponent.h"

#include "tests/gallery/GalleryHelpers.h"

#include "toolkit/base/ActivityIndicator.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxMainMenuButton.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/controls/SxThreeImageButton.h"
#include "toolkit/dialogs/SxActivityContainer.h"
#include "toolkit/dialogs/SxDialogPanelComponent.h"
#include "toolkit/dialogs/SxPanelComponent.h"
#include "toolkit/lookandfeel/SxComboBoxLookAndFeel.h"
#include "toolkit/lookandfeel/SxMainLookAndFeel.h"
#include "toolkit/lookandfeel/SxMainWindowLookAndFeel.h"
#include "toolkit/lookandfeel/SxSliderLookAndFeel.h"

namespace
{
    using gallery::place;
    using gallery::makeNote;

    /** A double-resolution toolbar icon: a white curved arrow, as the undo button shows. */
    juce::Image makeUndoIcon()
    {
        juce::Image icon (juce::Image::ARGB, 52, 52, true);
        juce::Graphics g (icon);
        juce::Path arc;
        // JUCE measures these angles in radians, clockwise from twelve o'clock: -2.2 starts at the
        // lower left, near (15, 36), and 1.6 ends just past three o'clock, near (40, 28), so the
        // arc runs over the top. Without the final true, a line would join it to the origin.
        arc.addCentredArc (26.0f, 28.0f, 14.0f, 14.0f, 0.0f, -2.2f, 1.6f, true);
        g.setColour (juce::Colours::white);
        g.strokePath (arc, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        juce::Path head;
        head.addTriangle (4.0f, 18.0f, 18.0f, 10.0f, 18.0f, 26.0f);
        g.fillPath (head);
        return icon;
    }

    // Passes one border colour for both border arguments, so only the fill differs when the button
    // is pressed. The result is a bare pointer: the caller must give it a parent, as place does,
    // and the page then deletes it with its other children.
    SxRoundRectangleButton* makeRoundButton (const juce::String& caption, SxPixel border, SxPixel fill, SxPixel pressedFill)
    {
        return new SxRoundRectangleButton ("roundButton", caption, {}, 3, border, border, fill, pressedFill);
    }

    //==============================================================================
    /** A pop-up menu drawn by a look, entry by entry, as JUCE's menu window would draw it. */
    class MenuPreview : public juce::Component
    {
    public:
        explicit MenuPreview (juce::LookAndFeel& lookToUse) : look (lookToUse) {}

        static constexpr int entryHeight = 22;
        // Has to match the table in paint: a longer table does not compile, and a shorter one
        // leaves trailing entries zeroed, with null text. preferredHeight also counts on exactly
        // one of the entries being a separator.
        static constexpr int entryCount = 7;

        void paint (juce::Graphics& g) override
        {
            look.drawPopupMenuBackground (g, getWidth(), getHeight());

            const auto orange = juce::Colour (0xffffa040);
            struct Entry { const char* text; const char* shortcut; bool separator, active, highlighted, ticked, subMenu; };
            const Entry entries[entryCount] = {
                { "Open...",          "Ctrl+O", false, true,  false, false, false },
                { "Highlighted",      "",       false, true,  true,  false, false },
                { "Ticked",           "",       false, true,  false, true,  false },
                { "Inactive",         "",       false, false, false, false, false },
                { "",                 "",       true,  true,  false, false, false },
                { "Recent Presets",   "",       false, true,  false, false, true },
                { "Own colour",       "",       false, true,  false, false, false },
            };

            int y = 2;    // JUCE's menu border

            for (int i = 0; i < entryCount; ++i)
            {
                const auto& e = entries[i];
                const auto height = e.separator ? entryHeight / 2 : entryHeight;
                // Restores the origin and the clip at the end of each pass. Without it the moves
                // would add up: the second entry, meant for (2, 24), would land at (4, 26), and
                // the clips would cut each other down to nothing.
                juce::Graphics::ScopedSaveState state (g);
                g.setOrigin (2, y);
                g.reduceClipRegion (0, 0, getWidth() - 4, height);
                // The null pointer is the icon, which no entry has. The last argument is an
                // optional text colour: null leaves the choice to the look, and only "Own colour",
                // at index 6, overrides it.
                look.drawPopupMenuItem (g, { 0, 0, getWidth() - 4, height }, e.separator, e.active, e.highlighted,
                                        e.ticked, e.subMenu, e.text, e.shortcut, nullptr, i == 6 ? &orange : nullptr);
                y += height;
            }
        }

        // Mirrors the steps of paint: 2 pixels of border above and below, six full rows and one
        // half row, so 4 + 6 * 22 + 11 = 147. Change both together, or the last entry no longer
        // fits.
        static int preferredHeight()   { return 4 + (entryCount - 1) * entryHeight + entryHeight / 2; }

    private:
        juce::LookAndFeel& look;
    };

    /** A tooltip window's content as the main look draws it. */
    class TooltipPreview : public juce::Component
    {
    public:
        // Sizes itself before it has a parent, so the caller can read its width and height to
        // place it. The look is held by reference and has to outlive the preview.
        TooltipPreview (SxMainLookAndFeel& lookToUse, const juce::String& tipText) : look (lookToUse), tip (tipText)
        {
            const auto size = look.getTooltipSize (tip);
            setSize (size.x, size.y);
        }

        void paint (juce::Graphics& g) override   { look.drawTooltip (g, tip, getWidth(), getHeight()); }

    private:
        SxMainLookAndFeel& look;
        juce::String tip;
    };
}

//==============================================================================
int ToolkitGalleryComponent::buildButtonSection (int x, int y)
{
    const int top = y;
    y += addCaption ("SxRoundRectangleButton, SxThreeImageButton", x, y, 480);

    // The naming dialog's Ok and Cancel colours.
    const auto turquoiseEdge = makeSxPixel (255, 79, 195, 212);
    const auto turquoise = makeSxPixel (255, 81, 196, 212);
    const auto pressedTurquoise = makeSxPixel (255, 61, 176, 192);

    place (*this, makeRoundButton ("Ok", turquoiseEdge, turquoise, pressedTurquoise), { x, y, 71, 22 });
    auto* okDown = place (*this, makeRoundButton ("Ok", turquoiseEdge, turquoise, pressedTurquoise), { x + 85, y, 71, 22 });
    // Set only once the button is on the page: JUCE works a button's state out afresh from the
    // mouse when its visibility changes, which would undo a state set before place.
    okDown->setState (juce::Button::buttonDown);
    place (*this, makeRoundButton ("Cancel", makeSxPixel (255, 75, 75, 75), turquoiseEdge, makeSxPixel (255, 59, 59, 59)),
           { x + 170, y, 71, 22 });
    place (*this, makeNote ("up"), { x, y + 24, 71, 16 });
    place (*this, makeNote ("down"), { x + 85, y + 24, 71, 16 });
    place (*this, makeNote ("cancel, up"), { x + 170, y + 24, 71, 16 });
    y += 48;

    struct Capsule { const char* note; int style; juce::Button::ButtonState state; bool enabled, selected; };
    const Capsule capsules[] = {
        { "0 rest",      0, juce::Button::buttonNormal, true,  false },
        { "0 hover",     0, juce::Button::buttonOver,   true,  false },
        { "0 down",      0, juce::Button::buttonDown,   true,  false },
        { "1 enabled",   1, juce::Button::buttonNormal, true,  false },
        { "1 disabled",  1, juce::Button::buttonNormal, false, false },
        { "selected",    0, juce::Button::buttonNormal, true,  true },
    };

    int cx = x;

    // Capsules are 80 pixels apart, 70 for the button and 10 between, so six fill the caption's
    // 480. A note is 78 wide and starts 4 further left, which keeps it centred.
    for (auto& c : capsules)
    {
        auto* capsule = place (*this, new SxThreeImageButton ("done", "Done", c.style), { cx, y, 70, 23 });
        capsule->setEnabled (c.enabled);
        capsule->selected = c.selected;
        // Comes after setEnabled, because a change of enablement also makes a JUCE button work out
        // its state again.
        capsule->setState (c.state);
        place (*this, makeNote (c.note), { cx - 4, y + 25, 78, 16 });
        cx += 80;
    }

    y += 48;
    y += addCaption ("SxMainMenuButton: at rest (invisible), held down", x, y, 480);

    place (*this, new SxMainMenuButton ("undoButton", makeUndoIcon(), "Undo"), { x, y, 51, 30 });
    auto* held = place (*this, new SxMainMenuButton ("redoButton", makeUndoIcon(), "Redo"), { x + 70, y, 51, 30 });
    held->setState (juce::Button::buttonDown);
    place (*this, makeNote ("rest"), { x, y + 32, 51, 16 });
    place (*this, makeNote ("down"), { x + 70, y + 32, 51, 16 });
    y += 58;

    return y - top + 10;
}

int ToolkitGalleryComponent::buildLookSection (int x, int y)
{
    const int top = y;
    y += addCaption ("Menus: SxMainLookAndFeel, SxMainWindowLookAndFeel, SxComboBoxLookAndFeel", x, y, 480);

    // The previews and their tooltip only borrow these looks, so they go into ownedLooks before
    // anything is drawn with them.
    auto* mainLook = new SxMainLookAndFeel();
    auto* windowLook = new SxMainWindowLookAndFeel();
    auto* comboLook = new SxComboBoxLookAndFeel();
    for (auto* look : std::initializer_list<juce::LookAndFeel*> { mainLook, windowLook, comboLook })
        ownedLooks.add (look);

    // The colours a combo box stores in its look.
    comboLook->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff414141));
    comboLook->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff777777));
    comboLook->setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    comboLook->setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffb4b4b4));

    const int menuHeight = MenuPreview::preferredHeight();
    juce::LookAndFeel* looks[] = { mainLook, windowLook, comboLook };
    const char* lookNotes[] = { "main", "main window", "combo box" };

    for (int i = 0; i < 3; ++i)
    {
        place (*this, new MenuPreview (*looks[i]), { x + i * 160, y, 150, menuHeight });
        place (*this, makeNote (lookNotes[i]), { x + i * 160, y + menuHeight + 2, 150, 16 });
    }

    y += menuHeight + 26;
    y += addCaption ("Tooltip (main look)", x, y, 480);
    auto* tip = new TooltipPreview (*mainLook, "Load a photo from your hard drive");
    place (*this, tip, { x, y, tip->getWidth(), tip->getHeight() });
    y += tip->getHeight() + 14;

    y += addCaption ("SxSliderLookAndFeel: min, mid, max, disabled, LinearBar", x, y, 480);

    struct SliderCase { const char* note; double value; bool enabled; juce::Slider::SliderStyle style; };
    const SliderCase sliders[] = {
        { "min",       0.0,   true,  juce::Slider::LinearHorizontal },
        { "mid",       50.0,  true,  juce::Slider::LinearHorizontal },
        { "max",       100.0, true,  juce::Slider::LinearHorizontal },
        { "disabled",  35.0,  false, juce::Slider::LinearHorizontal },
        { "LinearBar", 60.0,  true,  juce::Slider::LinearBar },
    };

    int sy = y;

    for (int i = 0; i < 5; ++i)
    {
        const auto& c = sliders[i];
        // Even cases go to the left column and odd ones to the right. sy moves on only after a
        // right-hand slider, so the five cases sit 0, 0, 30, 30 and 60 pixels below y.
        const auto column = i % 2;
        auto* slider = new juce::Slider (c.style, juce::Slider::NoTextBox);
        slider->setLookAndFeel (getSxSliderLookAndFeel());
        // The range has to come before the value. JUCE clamps a value to the current range, 0 to
        // 10 on a new slider, so setting 50 first would leave the slider at 10.
        slider->setRange (0.0, 100.0);
        slider->setValue (c.value, juce::dontSendNotification);
        slider->setEnabled (c.enabled);

        if (c.style == juce::Slider::LinearBar)
            slider->setColour (juce::Slider::thumbColourId, juce::Colour (0xff4fc3d4));

        place (*this, slider, { x + column * 240, sy, 180, 24 });
        place (*this, makeNote (c.note), { x + column * 240 + 180, sy + 4, 56, 16 });
        sy += column == 1 ? 30 : 0;
    }

    // The fifth slider stands alone in the left column, so sy still points at its row and 40 steps
    // past it. After an even number of cases sy would already be below the last row.
    y = sy + 40;
    y += addCaption ("Combo boxes (SxComboBoxLookAndFeel): enabled, disabled", x, y, 480);

    for (int i = 0; i < 2; ++i)
    {
        // Each box has a look of its own, kept in ownedLooks because setLookAndFeel stores a
        // pointer without taking ownership.
        auto* look = ownedLooks.add (new SxComboBoxLookAndFeel());
        auto* box = new juce::ComboBox ("fonts");
        box->setLookAndFeel (look);
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff303030));
        box->setColour (juce::ComboBox::textColourId, juce::Colour (0xffeeeeee));
        box->setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffb4b4b4));
        // Ids count up from 1, as JUCE keeps 0 for no selection; id 1 is therefore "Holiday
        // Script".
        box->addItemList ({ "Holiday Script", "Snowfall", "Ribbon" }, 1);
        box->setSelectedId (1, juce::dontSendNotification);
        box->setEnabled (i == 0);
        place (*this, box, { x + i * 200, y, 170, 22 });
    }

    y += 36;
    return y - top;
}

int ToolkitGalleryComponent::buildPanelSection (int x, int y)
{
    const int top = y;
    y += addCaption ("SxPanelComponent: titled, extraBottomSpace", x, y, 480);

    // The two panels differ in the second flag, the extra bottom space of the caption, and in
    // their order of calls: this one gets its title before the frame is built, the other one
    // after, so both orders are on show.
    auto* panel = new SxPanelComponent (false, false);
    panel->setTitle ("Background");       // before the frame: shown once it is built
    place (*this, panel, { x, y, 220, 180 });
    panel->createFrame();

    auto* side = new SxPanelComponent (false, true);
    place (*this, side, { x + 236, y, 220, 180 });
    side->createFrame();
    side->setTitle ("Effects");

    y += 190;
    y += addCaption ("SxDialogPanelComponent with its dialog title bar", x, y, 480);

    auto* dialog = new SxDialogPanelComponent();
    place (*this, dialog, { x, y, 300, 150 });
    dialog->createFrame();
    dialog->createDialogTitleBar();
    dialog->setTitle ("Save Preset");
    // The label is a child of the dialog, so its bounds count from the dialog's corner; 260 leaves
    // 20 pixels on either side of the 300.
    auto* body = place (*dialog, new SxLabel ("body", "Name your preset:"), { 20, 50, 260, 24 });
    body->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));

    y += 160;
    y += addCaption ("SxActivityContainer: turning, finished", x, y, 480);

    auto* turning = place (*this, new SxActivityContainer(), { x, y, 236, 169 });
    turning->setTitle ("Rendering...");

    // Ticked by hand, so the card shows a frame part-way round before any timer runs. A tick shows
    // the current frame and then moves on, so five ticks leave frame 4 on show.
    for (int tick = 0; tick < 5; ++tick)
        turning->getActivityIndicator().timerCallback();

    turningCards.add (turning);

    auto* finished = place (*this, new SxActivityContainer(), { x + 250, y, 236, 169 });
    finished->setTitle ("Saving...");
    finished->setActivityFinished (true);

    y += 180;
    return y - top;
}

void ToolkitGalleryComponent::startTurningCards()
{
    // The cast is unchecked, so turningCards may hold nothing but SxActivityContainer objects, as
    // buildPanelSection adds. An object of another type would be undefined behaviour here.
    for (auto* card : turningCards)
        static_cast<SxActivityContainer*> (card)->startActivity();
}
