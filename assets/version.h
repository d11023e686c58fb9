#pragma once
// The program's version record.
namespace version {

inline constexpr const char* FileVersion = "1.00";
inline constexpr const char* ProductVersion = "1.00";
inline constexpr const char* ProductName = "Tov Pelko 1.0";
inline constexpr const char* InternalName = "Tov Pelko";
inline constexpr const char* OriginalFilename = "Tov Pelko.exe";
inline constexpr const char* CompanyName = "Dornesk International";
inline constexpr const char* LegalCopyright = "Copyright (C) 2003 Dornesk International";
inline constexpr const char* Comments =
    "No drugs, no smoking, no free sex, nonggeng ???? This game is very ugly like you !!";

}  // namespace version
