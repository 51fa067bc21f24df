// The gallery's section of the layers panel's rows: the plain row and the blend-mode row, each selected
// and not, made through the installed row factory as the layers panel makes them.
#include "tests/gallery/ToolkitGalleryComponent.h"

#include "tests/gallery/GalleryHelpers.h"

#include "core/layers/Layer.h"
#include "panels/layers/LayerItem.h"
#include "panels/layers/LayerRows.h"
#include "toolkit/base/SxColorComponent.h"

namespace
{
    using gallery::place;
    using gallery::makeNote;

    /** A layer that asks for the blend-mode row or the plain one. */
    class GalleryRowLayer : public Layer
    {
    public:
        explicit GalleryRowLayer (bool blendModes) : compositeModes (blendModes) {}
        bool supportsCompositeModes() override     { return compositeModes; }

        const bool compositeModes;
    };
}

int ToolkitGalleryComponent::buildLayerRowSection (int x, int y)
{
    const int top = y;
    y += addCaption ("LayerItem, CompositeModeLayerItem: selected, not selected (second layer hidden)", x, y, 700);

    installLayerRowFactory();

    struct Row { bool blendModes; bool selected; bool visible; int mode; const char* note; };
    const Row rows[] = {
        { false, true,  true,  0, "plain, selected" },
        { false, false, false, 0, "plain, hidden layer" },
        { true,  true,  true,  7, "blend mode, selected (Overlay)" },
        { true,  false, true,  2, "blend mode (Multiply)" },
    };

    // Plain rows in the left column, blend-mode rows in the right one.
    int columnBottom[2] = { y, y };

    for (const auto& r : rows)
    {
        auto* layer = rowLayers.add (new GalleryRowLayer (r.blendModes));
        layer->setSelected (r.selected);
        layer->setVisible (r.visible);
        layer->compositeMode = r.mode;

        auto* row = layer->createLayerItem();
        const int height = row->getRowHeight();
        auto& rowY = columnBottom[r.blendModes ? 1 : 0];
        const int columnX = r.blendModes ? x + 300 : x;

        // A stand-in for the layers panel's 256 px list.
        auto* column = place (*this, new SxColorComponent(), { columnX, rowY, 256, height });
        column->colour = 0x353535ff;
        column->addAndMakeVisible (row);
        row->setBounds ("0, 0, left + 256, top + " + juce::String (height));
        row->buildRow();

        place (*this, makeNote (r.note), { columnX, rowY + height + 2, 256, 16 });
        rowY += height + 24;
    }

    return juce::jmax (columnBottom[0], columnBottom[1]) - top + 10;
}
