#pragma once

// What the photo-mat panel asks of the owner of the mat it edits (the card layer). Message thread.

#include "card/mats/HolidayPhotoMat.h"

//==============================================================================
/** The owner of the mat settings the mat panel edits in place. */
class HolidayMatPanelHost
{
public:
    virtual ~HolidayMatPanelHost() = default;

    /** The editable mat settings, or null. The panel writes into it and then calls matSpecChanged. */
    virtual HolidayPhotoMat::Spec* getMatSpec() = 0;

    /** The editable mat settings changed: the host takes it for rendering, records an undo state and re-renders. */
    virtual void matSpecChanged() = 0;

    /** Turns the photo by degrees and refits it; 0 removes only a tilt a ready-made style put there. */
    virtual void applyPhotoTilt (float degrees) = 0;
};
