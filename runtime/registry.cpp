/*
 * Answers the platform's open, query and close calls from an in-memory store, which the testing
 * functions fill, inspect and empty. Paths and value names are folded the same way when stored and
 * when looked up, so matching needs only plain map searches. An open turns a handle and subkey
 * into a new handle; a query turns that handle back into its key and finds the value under key and
 * name.
 */
#include "runtime/registry.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

namespace rt {

namespace {

constexpr char PathSeparator = '\\';
constexpr HKEY FirstOpenedKey = 1;  // opened keys count up from here, far below the roots

struct Value {
    uint32_t Type = REG_NONE;
    std::vector<uint8_t> Bytes;
};

// A key: its root and its path below it, in folded case with one separator between parts.
using KeyId = std::pair<HKEY, std::string>;

struct Registry {
    std::set<KeyId> Keys;
    std::map<std::pair<KeyId, std::string>, Value> Values;
    std::map<HKEY, KeyId> Opened;
    HKEY NextHandle = FirstOpenedKey;
    std::vector<testing::RegistryOpen> Opens;
};

Registry& Store() {
    static Registry registry;
    return registry;
}

bool IsRoot(HKEY key) {
    return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_USERS;
}

std::string Folded(const std::string& text) {
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF.
    std::string folded = text;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

// Appends the parts of a path to a folded key path, skipping empty parts.
std::string Joined(std::string base, const std::string& path) {
    size_t start = 0;
    // Leading, doubled and trailing separators vanish: base "software" with path "\Foo\\Bar\"
    // gives "software\foo\bar".
    while (start <= path.size()) {
        size_t end = path.find(PathSeparator, start);
        if (end == std::string::npos) end = path.size();
        if (end > start) {
            if (!base.empty()) base += PathSeparator;
            base += Folded(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return base;
}

// The key an open handle stands for; false when the handle is not open.
bool Resolve(HKEY handle, KeyId& key) {
    // Roots resolve without an entry in Opened, so they work as handles from the start.
    if (IsRoot(handle)) {
        key = {handle, ""};
        return true;
    }
    auto opened = Store().Opened.find(handle);
    if (opened == Store().Opened.end()) return false;
    key = opened->second;
    return true;
}

}  // namespace

int32_t RegOpenKeyExA(HKEY hKey, const std::string& lpSubKey, uint32_t ulOptions, uint32_t samDesired,
                      HKEY& phkResult) {
    (void)ulOptions;
    Registry& registry = Store();
    // Recorded before any check, so failed opens appear in the list too.
    registry.Opens.push_back({hKey, lpSubKey, samDesired});
    KeyId parent;
    if (!Resolve(hKey, parent)) return ERROR_INVALID_HANDLE;
    KeyId key{parent.first, Joined(parent.second, lpSubKey)};
    // An empty path means the root itself, which exists even though Keys may not hold it.
    if (!key.second.empty() && !registry.Keys.contains(key)) return ERROR_FILE_NOT_FOUND;
    // Each successful open gets a new handle, even for the same key, and needs its own close; on
    // failure phkResult is left untouched.
    phkResult = registry.NextHandle++;
    registry.Opened[phkResult] = key;
    return ERROR_SUCCESS;
}

int32_t RegQueryValueExA(HKEY hKey, const std::string& lpValueName, uint32_t* lpReserved, uint32_t& lpType,
                         uint8_t* lpData, uint32_t& lpcbData) {
    (void)lpReserved;
    KeyId key;
    if (!Resolve(hKey, key)) return ERROR_INVALID_HANDLE;
    auto found = Store().Values.find({key, Folded(lpValueName)});
    if (found == Store().Values.end()) return ERROR_FILE_NOT_FOUND;
    const Value& value = found->second;
    const uint32_t size = static_cast<uint32_t>(value.Bytes.size());
    lpType = value.Type;
    // The buffer size must be saved before lpcbData is overwritten. With room for 4 bytes and a
    // value of 10, the caller gets ERROR_MORE_DATA and 10, the size to retry with.
    const uint32_t room = lpcbData;
    lpcbData = size;
    if (lpData == nullptr) return ERROR_SUCCESS;
    if (size > room) return ERROR_MORE_DATA;
    // An empty vector's data() may be null, which memcpy must not receive.
    if (size > 0) std::memcpy(lpData, value.Bytes.data(), size);
    return ERROR_SUCCESS;
}

int32_t RegCloseKey(HKEY hKey) {
    if (IsRoot(hKey)) return ERROR_SUCCESS;
    return Store().Opened.erase(hKey) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

namespace testing {

void SetRegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName, uint32_t type,
                      std::vector<uint8_t> bytes) {
    Registry& registry = Store();
    const std::string path = Joined("", keyPath);
    // Adds the keys above: for "software\foo\bar" the loop inserts "software" and "software\foo",
    // and the line after it the full path.
    for (size_t end = path.find(PathSeparator); end != std::string::npos; end = path.find(PathSeparator, end + 1))
        registry.Keys.insert({root, path.substr(0, end)});
    registry.Keys.insert({root, path});
    registry.Values[{{root, path}, Folded(valueName)}] = {type, std::move(bytes)};
}

const std::vector<RegistryOpen>& RegistryOpens() { return Store().Opens; }

int OpenRegistryKeys() { return static_cast<int>(Store().Opened.size()); }

// Handle numbering restarts too, so a handle kept from before may later name a different key.
void ClearRegistry() { Store() = Registry(); }

}  // namespace testing

}  // namespace rt
