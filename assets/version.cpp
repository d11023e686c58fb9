// The version record's entries. Each is an array of its own rather than a pointer to a
// literal, so that no entry shares its bytes with the end of another.
#include "assets/version.h"

namespace version {

const char FixedFileVersion[] = "1.0.0.0";
const char FixedProductVersion[] = "1.0.0.0";
const char FileType[] = "application";

const char FileVersion[] = "1.00";
const char ProductVersion[] = "1.00";
const char ProductName[] = "Tov Pelko 1.0";
const char InternalName[] = "Tov Pelko";
const char OriginalFilename[] = "Tov Pelko.exe";
const char CompanyName[] = "Dornesk International";
const char LegalCopyright[] = "Copyright (C) 2003 Dornesk International";
const char Comments[] = "No drugs, no smoking, no free sex, nonggeng ???? This game is very ugly like you !!";

}  // namespace version
