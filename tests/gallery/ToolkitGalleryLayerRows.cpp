// The gallery's section of the layers panel's rows: the plain row and the blend-mode row, each selected
// and not, the card layer's locked row, a long name, the opacity slider and a row with sub-layer effects,
// made through the installed row factory as the layers panel makes them.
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

    /** A layer that asks for the blend-mode row or the plain one, and may stand for the card layer. */
    class GalleryRowLayer : public Layer
    {
    public:
        explicit GalleryRowLayer (bool blendModes, bool card = false, int effectPlacement = 0)
            : compositeModes (blendModes), background (card), placement (effectPlacement) {}

        bool supportsCompositeModes() override     { return compositeModes; }
        bool isBackgroundLayer() override           { return background; }
        int getEffectPlacement() override           { return placement; }
        juce::String getDisplayName() override      { return background ? "Card" : "Layer"; }

        const bool compositeModes, background;
        const int placement;
    };
}

int ToolkitGalleryComponent::buildLayerRowSection (int x, int y)
{
    const int top = y;
    y += addCaption ("LayerItem, CompositeModeLayerItem, SubLayerItem: selected and not, hidden, card, idle controls", x, y, 700);

    installLayerRowFactory();

    struct Row
    {
        bool blendModes; bool selected; bool visible; int mode; const char* note;
        bool card = false; const char* name = ""; bool opacity = false; bool subLayers = false;
    };
    const Row rows[] = {
        { false, true,  true,  0, "plain, selected",                 false, "Snowflakes" },
        { false, false, false, 0, "plain, hidden layer",             false, "Greeting" },
        { false, false, true,  0, "card layer (locked)",             true },
        { false, false, true,  0, "long name",                       false, "Merry Christmas and a Happy New Year" },
        { true,  true,  true,  7, "blend mode, selected (Overlay)" },
        { true,  false, true,  2, "blend mode (Multiply)" },
        { false, false, true,  0, "opacity slider (idle here)",      false, "Frame", true },
        { false, false, true,  0, "sub-layer effects, AFTER selected (idle here)", false, "Photo", false, true },
    };

    // Plain rows in the left column, blend-mode rows in the right one.
    int columnBottom[2] = { y, y };

    for (const auto& r : rows)
    {
        auto* layer = rowLayers.add (new GalleryRowLayer (r.blendModes, r.card));
        layer->setSelected (r.selected);
        layer->setVisible (r.visible);
        layer->compositeMode = r.mode;
        layer->name = r.name;
        layer->opacityControlShown = r.opacity;
        layer->opacity = 0.65f;

        if (r.subLayers)
        {
            for (const auto placement : { 0, 1 })
            {
                auto* effect = new GalleryRowLayer (false, false, placement);
                effect->name = placement == 0 ? "Soften" : "Glow";
                effect->setSelected (placement == 1);
                layer->addSubLayer (effect);
            }
        }

        auto* row = layer->createLayerItem();
        int height = row->getTotalHeight();
        auto& rowY = columnBottom[r.blendModes ? 1 : 0];
        const int columnX = r.blendModes ? x + 300 : x;

        // A stand-in for the layers panel's 256 px list.
        auto* column = place (*this, new SxColorComponent(), { columnX, rowY, 256, height });
        column->colour = 0x353535ff;
        column->addAndMakeVisible (row);
        row->setBounds ("0, 0, left + 256, top + " + juce::String (height));
        row->buildRow();
        height = row->getHeight();
        column->setSize (256, height);

        place (*this, makeNote (r.note), { columnX, rowY + height + 2, 256, 16 });
        rowY += height + 24;
    }

    return juce::jmax (columnBottom[0], columnBottom[1]) - top + 10;
}
