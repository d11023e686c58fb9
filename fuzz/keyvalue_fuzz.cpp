// Feeds GetKeyValue registry values of every type, size and content: the first byte is the
// value's type, the rest its bytes.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "picture_windows/frmabout.h"
#include "runtime/registry.h"

namespace {

const char* const FuzzKey = "SOFTWARE\\Fuzz";
const char* const FuzzValue = "Value";
constexpr size_t ValueBufferSize = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    rt::testing::ClearRegistry();
    rt::testing::SetRegistryValue(rt::HKEY_LOCAL_MACHINE, FuzzKey, FuzzValue, data[0], {data + 1, data + size});

    std::string keyVal = "before";
    try {
        const bool read = frmAbout.GetKeyValue(rt::HKEY_LOCAL_MACHINE, FuzzKey, FuzzValue, keyVal);
        // A failure leaves the text empty, and a text never outgrows the buffer.
        if (!read && !keyVal.empty()) __builtin_trap();
        if (keyVal.size() > ValueBufferSize) __builtin_trap();
    } catch (const std::overflow_error&) {
        // A number too wide goes on to the caller, the text as it was.
        if (keyVal != "before") __builtin_trap();
    }
    // The key is closed on every way out.
    if (rt::testing::OpenRegistryKeys() != 0) __builtin_trap();
    return 0;
}
