/*
 * Pairs each picture name with its pixel size and drawing function, and hands the generator's main
 * one shared list to walk from top to bottom. That order is also the order of rows on the contact
 * sheet.
 */
#include "resources/pictures/generator/InterfacePictureTable.h"

// The build reads the names out of the rows below (one row per line, name first), so a new picture needs
// only its row here and its drawing function.
const std::vector<InterfacePictureSpec>& getInterfacePictureTable()
{
    // Built on the first call and kept until exit. Sizes are in picture pixels, twice the drawn
    // size: 130 by 130 appears at 65 by 65. Rows that omit the fifth value get transparent =
    // false, so a blank result stops the run; toolbar_hover sets it to true and must come out
    // blank.
    static const std::vector<InterfacePictureSpec> table {
        { "activity_spinner",  130, 130, drawActivitySpinner },
        { "activity_finished", 130, 130, drawActivityFinished },
        { "splitter_bar",      100,  16, drawSplitterBar },
        { "splitter_grip",      12,  12, drawSplitterGrip },
        { "capsule_outline_left",   12, 54, drawCapsuleOutlineLeft },
        { "capsule_outline_middle", 12, 54, drawCapsuleOutlineMiddle },
        { "capsule_outline_right",  12, 54, drawCapsuleOutlineRight },
        { "capsule_filled_left",    12, 54, drawCapsuleFilledLeft },
        { "capsule_filled_middle",  12, 54, drawCapsuleFilledMiddle },
        { "capsule_filled_right",   12, 54, drawCapsuleFilledRight },
        { "toolbar_hover",   102, 60, drawNothing, true },
        { "toolbar_pressed", 102, 60, drawToolbarPressed },
        { "slider_knob",      38, 38, drawSliderKnob },
        { "activity_card",   472, 338, drawActivityCard },
        { "panel_title_left",    52, 54, drawPanelTitleLeft },
        { "panel_title_centre", 118, 54, drawPanelTitleCentre },
        { "panel_title_right",   52, 54, drawPanelTitleRight },
        { "panel_body_left",     52, 54, drawPanelBodyLeft },
        { "panel_body_centre",  118, 54, drawPanelBodyCentre },
        { "panel_body_right",    52, 54, drawPanelBodyRight },
        { "panel_footer_left",   52, 54, drawPanelFooterLeft },
        { "panel_footer_centre", 118, 54, drawPanelFooterCentre },
        { "panel_footer_right",  52, 54, drawPanelFooterRight },
        { "panel_top_inset",    446, 54, drawPanelInset },
        { "panel_centre_inset", 446, 54, drawPanelInset },
        { "alert_button_blue",         194, 62, drawAlertButtonBlue },
        { "alert_button_blue_pressed", 194, 62, drawAlertButtonBluePressed },
    };

    // A reference, not a copy: main keeps pointers to these rows until the contact sheet is drawn.
    return table;
}
