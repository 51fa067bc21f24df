#pragma once

#include "card/layers/GlintwoodEffect.h"

//==============================================================================
/**
    The layer of one piece of artwork: a shape of the shape library placed on the card above the card layer,
    with its own drop shadow, stroke, flips and opacity. A card layer whose isArtworkLayer answers true; that
    answer switches the inherited behaviour (name, panels, keys) to the artwork's.

    Message thread. Declared at global namespace scope: the class name is saved.
*/
class HolidayArtworkLayer : public GlintwoodEffect
{
public:
    HolidayArtworkLayer() = default;
    ~HolidayArtworkLayer() override;

    /** A new artwork layer, without drop shadow until the user turns it on. */
    Layer* clone() override;

    /** Nothing: an artwork layer's settings are neither reset nor randomized (the card's reset ran when it
        was built).
    */
    void resetToDefaults() override;
    void randomize() override;

    /** True. */
    bool isArtworkLayer() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HolidayArtworkLayer)
};
