#pragma once
// The registry calls of the platform, with its handle type, result codes and value types.
// Here the registry is a small read-only store of keys and values, empty unless a test
// fills it. Key paths and value names compare without regard to case, as on the platform.
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

using HKEY = uint32_t;

// Root keys, always open.
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr HKEY HKEY_USERS = 0x80000003;

// Results.
inline constexpr int32_t ERROR_SUCCESS = 0;
inline constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr int32_t ERROR_MORE_DATA = 234;

// Value types.
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_MULTI_SZ = 7;

// Access rights for RegOpenKeyExA.
inline constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr uint32_t KEY_NOTIFY = 0x0010;
inline constexpr uint32_t KEY_CREATE_LINK = 0x0020;
inline constexpr uint32_t READ_CONTROL = 0x00020000;
inline constexpr uint32_t KEY_READ = READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;

// Opens the key lpSubKey below hKey (a root or an opened key); phkResult receives its
// handle. ERROR_FILE_NOT_FOUND when there is no such key, ERROR_INVALID_HANDLE for an hKey
// that is not open. Options and access are accepted as given: nothing can write here.
int32_t RegOpenKeyExA(HKEY hKey, const std::string& lpSubKey, uint32_t ulOptions, uint32_t samDesired,
                      HKEY& phkResult);

// Reads the value lpValueName of an opened key: its type, and its bytes into lpData, whose
// size lpcbData gives on entry and which receives the value's size. A value larger than the
// buffer gives ERROR_MORE_DATA and nothing is copied; a null lpData asks for the size only.
// lpReserved must be null.
int32_t RegQueryValueExA(HKEY hKey, const std::string& lpValueName, uint32_t* lpReserved, uint32_t& lpType,
                         uint8_t* lpData, uint32_t& lpcbData);

// Closes an opened key; closing a root key does nothing.
int32_t RegCloseKey(HKEY hKey);

namespace testing {

// Stores a value, making its key and the keys above it as needed.
void SetRegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName, uint32_t type,
                      std::vector<uint8_t> bytes);

struct RegistryOpen {
    HKEY Root = 0;
    std::string SubKey;
    uint32_t Access = 0;
};
// Every RegOpenKeyExA call since the last ClearRegistry, in order.
const std::vector<RegistryOpen>& RegistryOpens();
// How many opened keys are not closed yet.
int OpenRegistryKeys();

// Empties the store and forgets every opened key and recorded open.
void ClearRegistry();

}  // namespace testing

}  // namespace rt
