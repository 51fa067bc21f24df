#include "resources/pictures/generator/InterfacePictureTable.h"

// The build reads the names out of the rows below (one row per line, name first), so a new picture needs
// only its row here and its drawing function.
const std::vector<InterfacePictureSpec>& getInterfacePictureTable()
{
    static const std::vector<InterfacePictureSpec> table {
        { "activity_spinner",  130, 130, drawActivitySpinner },
        { "activity_finished", 130, 130, drawActivityFinished },
        { "splitter_bar",      100,  16, drawSplitterBar },
        { "splitter_grip",      12,  12, drawSplitterGrip },
    };

    return table;
}
