#include "core/archive/ScopedContentArchiveOverride.h"

#include <atomic>

namespace
{
    std::atomic<const ScopedContentArchiveOverride*> activeOverride { nullptr };
}

ScopedContentArchiveOverride::ScopedContentArchiveOverride (const ContentArchive& archiveToUse)
    : archive (archiveToUse),
      shapeLookup (archiveToUse),
      previous (activeOverride.exchange (this))
{
}

ScopedContentArchiveOverride::~ScopedContentArchiveOverride()
{
    // Overrides end in the reverse order of their making, as scoped objects on one thread do.
    jassert (activeOverride.load() == this);
    activeOverride.store (previous);
}

const ScopedContentArchiveOverride* ScopedContentArchiveOverride::getActive() noexcept
{
    return activeOverride.load();
}
