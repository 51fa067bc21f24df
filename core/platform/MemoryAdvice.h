#pragma once

#include <cstddef>

// Hints to the operating system about large pixel blocks. Any thread.

/** Asks for huge pages behind a freshly allocated block that is about to be written in full (a picture of
    many megapixels): its first touch then costs a few dozen page faults instead of tens of thousands. Does
    nothing for blocks under a few megabytes or where the system offers no such hint; never changes the
    block's contents.
*/
void adviseLargePixelBlock (void* start, std::size_t bytes) noexcept;
