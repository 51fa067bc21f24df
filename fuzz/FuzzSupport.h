// Shared pieces of the fuzz harnesses: each harness file defines LLVMFuzzerTestOneInput for one reader
// of outside bytes and uses these helpers. Harness thread only.
#pragma once

#include "core/platform/DecodedRaster.h"
#include "core/platform/PictureLimits.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

class SxPropertySet;

/** Stops the run with a report when an invariant of a reader does not hold (the fuzzer saves the input). */
void fuzzCheck (bool condition, const char* what);

/** Reads every value of the set the ways the program's readers do: as integers, numbers, flags, colours
    and as nested XML, so that each reading path sees the outside text.
*/
void readEveryValue (const SxPropertySet& set);

/** Registers, once per run, the layer classes the stack harness rebuilds: a picture layer that reads a
    stored picture, a mask, a placement and a segment from its settings, and a sub-layer.
*/
void registerFuzzLayers();

/** Runs one format decoder on the bytes inside one read's pixel budget (as the archive and stored layers
    read pictures) and, when it decodes, the shared finishing step with the picture's camera data. A
    harness may pass a smaller budget so that its inputs cannot all be large pictures (fuzzing then spends
    its time in the parser); the full limits are the ordinary tests' business.
*/
void decodeAndFinish (DecodeResult (*decoder) (const std::uint8_t*, std::size_t),
                      const std::uint8_t* data, std::size_t size, bool readsCameraData, bool tiffContainer,
                      std::int64_t pixelBudgetBytes = maxPixelBytesPerRead);
