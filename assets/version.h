#pragma once
// The program's version record: its fixed part and its string table, kept whole in the
// executable as plain text (assets/version.cpp), where `strings` shows every entry as
// Name=value.
#include <string_view>

namespace version {

// An entry's value: what follows its name and '='.
constexpr std::string_view Value(std::string_view entry) { return entry.substr(entry.find('=') + 1); }

// The fixed part.
extern const char FixedFileVersion[];
extern const char FixedProductVersion[];
extern const char FileType[];

// The string table.
extern const char FileVersion[];
extern const char ProductVersion[];
extern const char ProductName[];
extern const char InternalName[];
extern const char OriginalFilename[];
extern const char CompanyName[];
extern const char LegalCopyright[];
extern const char Comments[];

}  // namespace version
