#pragma once
// Starting other programs and looking for files. Paths are written as on the platform:
// a backslash separates folders (it stands for '/'), and names keep their case.
#include <cstdint>
#include <functional>
#include <string>

namespace rt {

// Window styles for Shell.
inline constexpr int16_t vbHide = 0;
inline constexpr int16_t vbNormalFocus = 1;

// What Shell returns for a program it could not start.
inline constexpr double ShellNotStarted = 0;

// Attribute mask for Dir: ordinary files, neither folders nor hidden files. It is the only
// mask this runtime offers.
inline constexpr int16_t vbNormal = 0;

// Starts the program at pathName and does not wait for it. The whole text is the program's
// path: it is run directly, never through a command shell, and gets no arguments. Returns
// the started program's task number, or ShellNotStarted when it could not be started (an empty path, no
// such program). The window style is the platform's; here every program opens as it will.
double Shell(const std::string& pathName, int16_t windowStyle);

// The name (the last part of the path) of the file at pathName when it is an ordinary file,
// else the empty text. The path is taken literally, without wildcards; a name beginning
// with a dot is a hidden file.
std::string Dir(const std::string& pathName, int16_t attributes);

namespace testing {

// Hands every Shell request to the launcher instead of starting a program: it receives the
// program's path as it would be started and the window style, and says whether it started.
// An empty launcher starts programs again.
using Launcher = std::function<bool(const std::string& program, int16_t windowStyle)>;
void SetLauncher(Launcher launcher);

}  // namespace testing

}  // namespace rt
