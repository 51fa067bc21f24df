#pragma once

#include "core/archive/ShapeFileLookup.h"

class ContentArchive;

//==============================================================================
/**
    While an instance lives, the free archive functions (getContentArchiveCategories, loadContentArchiveImage,
    ...) and the free shape lookup (findShapeFile, findShapeCategories, loadLegacyShapeNames) read the archive
    it names instead of the process-wide one, which loads only once per run. Overrides nest: destroying one
    brings back whatever was in force before it.

    For tests: made and destroyed on the test thread while nothing renders or reads the archive. The program
    itself never makes one. The shape lookup of an override starts with no legacy map of its own, so a
    fixture's "LegacyShapeNames.tsv" is read afresh.
*/
class ScopedContentArchiveOverride
{
public:
    /** The archive must outlive this object. */
    explicit ScopedContentArchiveOverride (const ContentArchive& archive);
    ~ScopedContentArchiveOverride();

    const ContentArchive& getArchive() const noexcept      { return archive; }
    const ShapeFileLookup& getShapeLookup() const noexcept  { return shapeLookup; }

    /** The innermost live override, or null. Any thread. */
    static const ScopedContentArchiveOverride* getActive() noexcept;

private:
    const ContentArchive& archive;
    ShapeFileLookup shapeLookup;
    const ScopedContentArchiveOverride* previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedContentArchiveOverride)
};
