#pragma once

#include <vector>

//==============================================================================
/**
    Re-laying a card's artwork and text items for a picture of other proportions. A card made on a 3:2
    photo and opened on a 2:3 one is scaled uniformly to the new picture, and along the axis that became
    relatively longer the spare room is shared out: items near an edge keep to that edge, items in the
    middle keep their relative place, a centred title stays centred as a whole, and a centred row of one
    repeated shape is re-spaced (and gains copies) to span the new length.

    Pure arithmetic on plain records; no picture, no GUI. Any thread.
*/
struct ItemLayoutRecord
{
    double centreX = 0.0, centreY = 0.0;           // item centre, in old picture pixels
    double width = 0.0, height = 0.0;              // item size, in old picture pixels
    double orientation = 0.0;                      // radians

    // The non-transparent part of the item's picture, as fractions 0..1 of it, after mirroring.
    double opaqueLeft = 0.0, opaqueTop = 0.0, opaqueRight = 1.0, opaqueBottom = 1.0;

    int pictureIndex = -1;                         // index of its shape among the pass's distinct shapes; -1: none
    bool isText = false;
    bool isLettering = false;
    int source = -1;                               // an added copy: the record whose item it copies
    int insertAfter = -1;                          // an added copy: the record after whose layer it goes
};

/** Rewrites the records for a newWidth x newHeight picture and appends one record per added copy of a
    re-tiled row (each with its source and insertAfter set). False, with the records unchanged, when a
    size is not positive or the proportions differ by no more than 1 %.
*/
bool adaptItemLayout (double oldWidth, double oldHeight, double newWidth, double newHeight,
                      std::vector<ItemLayoutRecord>& records);

/** The share (0..1) of the spare room an extent a0..a1 of an axis of length length moves by: 0 within a
    tenth of the length from the start, 1 within a tenth from the end, its relative position beyond a
    quarter from both, with a smooth blend between.
*/
double itemLayoutEdgeWeight (double a0, double a1, double length);
