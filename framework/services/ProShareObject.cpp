/*
 * Builds a list entry from given values, or as a placeholder whose name and id come from the
 * member defaults.
 */
#include "framework/services/ProShareObject.h"

#include "resources/pictures/InterfacePictures.h"

ProShareObject::ProShareObject()
    : icon (InterfacePictures::get ("share_placeholder_icon"))
{
}

ProShareObject::ProShareObject (const juce::String& entryName, const juce::Image& entryIcon, int entryId)
    : name (entryName), icon (entryIcon), id (entryId)
{
}

ProShareObject::~ProShareObject() = default;
