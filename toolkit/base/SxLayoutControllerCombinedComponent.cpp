/*
 * Owns its children and goes by each child's own visible flag and alpha, whether or not this row
 * is itself on screen.
 */
#include "toolkit/base/SxLayoutControllerCombinedComponent.h"

SxLayoutControllerCombinedComponent::SxLayoutControllerCombinedComponent()
{
}

SxLayoutControllerCombinedComponent::~SxLayoutControllerCombinedComponent()
{
    deleteAllChildren();
}

bool SxLayoutControllerCombinedComponent::hasVisibleChild() const
{
    for (auto* child : getChildren())
        if (child->isVisible() && child->getAlpha() > 0.0f)
            return true;

    return false;
}
