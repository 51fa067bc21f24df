/*
 * Splits a shape path at its last "/", so that "Shapes/Winter/Pine.png" asks for item "Pine.png"
 * of category "Shapes/Winter".
 */
#include "core/archive/ShapeLookup.h"

#include "core/archive/ContentArchive.h"

SxImageRgbaBytes* findShapeFile (const juce::String& path)
{
    const int slash = path.lastIndexOfChar ('/');

    if (slash < 0)
        return nullptr;

    return loadContentArchiveImageRgba (path.substring (0, slash), path.substring (slash + 1));
}
