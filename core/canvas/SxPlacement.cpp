/*
 * Carries a placement between quads and between picture sizes, and keeps it as a nested property
 * set under one key. Saving writes the picture's size beside the placement, and loading scales
 * either from that size or from a 1000 x 1000 reference. The mode itself is not stored, so a
 * snapshot saved with mode 1 has to be loaded with mode 1. Both methods that change the placement
 * call updateCorners last, once centre, scale and orientation are set.
 */
#include "core/canvas/SxPlacement.h"

#include "core/propertyset/SxPropertySet.h"

#include <algorithm>

namespace
{
    constexpr float referenceSide = 1000.0f;

    void resetFurtherCoordinates (SxPoint& point) noexcept
    {
        point.z = 1.0f;
        point.extra[0] = point.extra[1] = point.extra[2] = 0.0f;
    }
}

void SxPlacement::remap (const SxTransform& newQuad, const SxTransform& oldQuad)
{
    // oldQuad's scale must be non-zero on both axes. A width of 40 in a quad that goes from 200 to
    // 300 wide becomes 60.
    scale.x *= newQuad.scale.x / oldQuad.scale.x;
    scale.y *= newQuad.scale.y / oldQuad.scale.y;

    // Both calls work on the centre in place, so their order matters: first into oldQuad's unit
    // square, then out through newQuad.
    oldQuad.mapToUnit (center.x, center.y);
    newQuad.mapFromUnit (center.x, center.y);

    orientation += newQuad.orientation - oldQuad.orientation;
    updateCorners();
}

void SxPlacement::saveToPropertySet (SxPropertySet& set, const juce::String& key, const SxPoint& origImageSize,
                                     int mode) const
{
    SxPoint storedCentre = center;
    SxPoint storedSize = scale;

    if (mode == 1)
    {
        // For a 500 x 250 picture the factors are 2 and 4, so the centre (250, 125) is stored as
        // (500, 500). Both sides must be non-zero. The orientation is stored as it is.
        const float factorX = referenceSide / origImageSize.x;
        const float factorY = referenceSide / origImageSize.y;
        storedCentre.x *= factorX;
        storedCentre.y *= factorY;
        storedSize.x *= factorX;
        storedSize.y *= factorY;
    }

    SxPropertySet nested;
    nested.setFloat ("origImageSize.x", origImageSize.x);
    nested.setFloat ("origImageSize.y", origImageSize.y);
    nested.setFloat ("transform.center.x", storedCentre.x);
    nested.setFloat ("transform.center.y", storedCentre.y);
    nested.setFloat ("transform.scale.x", storedSize.x);
    nested.setFloat ("transform.scale.y", storedSize.y);
    nested.setFloat ("transform.orientation", (float) orientation);
    nested.setInt ("isSelected", isSelected ? 1 : 0);

    const auto xml = nested.createXml();
    set.setValue (key, xml.get());
}

void SxPlacement::loadFromPropertySet (const SxPropertySet& set, const juce::String& key,
                                       const SxPoint& currentImageSize, int mode)
{
    SxPropertySet nested;

    if (const auto xml = set.getXmlValue (key))
        nested.restoreFromXml (*xml);

    const auto readFloat = [&nested] (const char* name) { return (float) nested.getFiniteDoubleValue (name, 0.0); };

    SxPoint storedSize;
    storedSize.x = readFloat ("origImageSize.x");
    storedSize.y = readFloat ("origImageSize.y");

    center.x = readFloat ("transform.center.x");
    center.y = readFloat ("transform.center.y");
    scale.x = readFloat ("transform.scale.x");
    scale.y = readFloat ("transform.scale.y");
    const float storedOrientation = readFloat ("transform.orientation");
    isSelected = nested.getIntValue ("isSelected", 0) != 0;

    const SxPoint& current = currentImageSize;

    // Mode 1 is kept out although its snapshots hold a picture size too, because their centre and
    // scale are already in reference units. With a stored size, all other modes give the same
    // result.
    if (mode != 1 && storedSize.x != 0.0f && storedSize.y != 0.0f)
    {
        // Fit the stored picture into the current one and centre it.
        const float m = std::min (current.x / storedSize.x, current.y / storedSize.y);
        // From 400 x 200 to 800 x 800, m is 2 and the centre (200, 100) becomes (400 + 0, 200 +
        // 200) = (400, 400), the middle again. The scale takes only the factor, as a size has no
        // offset.
        center.x = (float) ((double) center.x * m + ((double) current.x - (double) m * storedSize.x) / 2.0);
        center.y = (float) ((double) center.y * m + ((double) current.y - (double) m * storedSize.y) / 2.0);
        scale.x *= m;
        scale.y *= m;
    }
    else
    {
        // Reached with mode 1, or when either stored side is 0; the values then count as placed on
        // the reference square.
        const float ratioX = current.x / referenceSide;
        const float ratioY = current.y / referenceSide;

        switch (mode)
        {
            case 1:
                center.x *= ratioX;  center.y *= ratioY;
                scale.x *= ratioX;   scale.y *= ratioY;
                break;

            case 2:
            case 3:
            {
                const float m = mode == 2 ? std::max (ratioX, ratioY) : std::min (ratioX, ratioY);
                center.x *= m;  center.y *= m;
                scale.x *= m;   scale.y *= m;
                break;
            }

            case 4:
            {
                // For a 2000 x 1000 picture m is 1, and the centre (500, 500) moves by half the
                // spare width to (1000, 500).
                const float m = std::min (ratioX, ratioY);
                center.x = center.x * m + (current.x - referenceSide * m) / 2.0f;
                center.y = center.y * m + (current.y - referenceSide * m) / 2.0f;
                scale.x *= m;
                scale.y *= m;
                break;
            }

            default:
                break;
        }
    }

    // The snapshot holds only x and y, so the other coordinates go back to their defaults instead
    // of keeping what this object held before.
    resetFurtherCoordinates (center);
    resetFurtherCoordinates (scale);
    orientation = storedOrientation;
    updateCorners();
}
