// Any bytes at all go to the wave reader: it must not read outside them, and what it
// accepts must lie inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto wave = rt::ParseWaveImage(std::span<const uint8_t>(data, size));
    if (wave && (wave->DataOffset > size || wave->DataLength > size - wave->DataOffset)) std::abort();
    return 0;
}
