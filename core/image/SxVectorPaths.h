// Whether the pixel code takes its vector fast paths. They give exactly the bytes of the plain per-pixel
// code they sit beside; tests switch them off to compare the two.
//
// Thread: any. The switch is meant for tests; flip it only while no pixel operation runs.
#pragma once

/** True when the processor has the vector units the fast paths use (AVX2). */
bool sxVectorPathsAvailable() noexcept;

/** True when the fast paths are available and switched on (the default). */
bool sxUseVectorPaths() noexcept;

/** Switches the fast paths on or off; returns the previous setting. */
bool sxSetVectorPathsEnabled (bool enabled) noexcept;
