/*
 * Checks that an owner implementing both layer callback interfaces without overriding anything
 * gets usable defaults: scale 1, no images and notifications that do nothing harmful.
 */
#include "core/layers/LayerCallback.h"
#include "core/layers/LayerManagerCallback.h"

#include <gtest/gtest.h>

// An owner that overrides nothing gets the framework's defaults.
TEST (LayerCallbacksTest, DefaultsOfAnOwnerThatOverridesNothing)
{
    struct Owner : public LayerManagerCallback, public LayerCallback {} owner;

    EXPECT_FLOAT_EQ (owner.getRenderScale(), 1.0f);
    EXPECT_EQ (owner.getSourceImage(), nullptr);
    EXPECT_EQ (owner.getOriginalImage(), nullptr);

    // The calls below have no result to compare; returning normally, with null arguments too, is
    // the check.
    SxRect region { 1.0f, 2.0f, 3.0f, 4.0f };
    owner.startRender (true, &region);
    owner.requestRender (false, nullptr);
    owner.layerSelectionChanged();
    owner.repaintCanvas();
    owner.addUndoState();
    owner.setCurrentTool (nullptr);
}
