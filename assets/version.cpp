// The version record's entries, each stored as its name, '=' and its value, so that
// `strings` says which is which. Each is an array of its own rather than a pointer to a
// literal, so that no entry shares its bytes with the end of another.
#include "assets/version.h"

namespace version {

const char FixedFileVersion[] = "FixedFileVersion=1.0.0.0";
const char FixedProductVersion[] = "FixedProductVersion=1.0.0.0";
const char FileType[] = "FileType=application";

const char FileVersion[] = "FileVersion=1.00";
const char ProductVersion[] = "ProductVersion=1.00";
const char ProductName[] = "ProductName=Tov Pelko 1.0";
const char InternalName[] = "InternalName=Tov Pelko";
const char OriginalFilename[] = "OriginalFilename=Tov Pelko.exe";
const char CompanyName[] = "CompanyName=Dornesk International";
const char LegalCopyright[] = "LegalCopyright=Copyright (C) 2003 Dornesk International";
const char Comments[] = "Comments=No drugs, no smoking, no free sex, nonggeng ???? This game is very ugly like you !!";

}  // namespace version
