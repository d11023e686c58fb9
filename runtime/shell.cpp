/*
 * Starts programs and looks up files by paths whose backslashes are first turned into slashes.
 * Shell prefers the launcher a test has set and otherwise starts a detached process, returning its
 * process id.
 */
#include "runtime/shell.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace rt {

namespace {

constexpr char PlatformSeparator = '\\';
constexpr char Separator = '/';
constexpr char HiddenMark = '.';
constexpr double LaunchedByTest = 1;  // the task number of a program a test launcher started

testing::Launcher& CurrentLauncher() {
    static testing::Launcher launcher;
    return launcher;
}

std::string NativePath(std::string path) {
    std::replace(path.begin(), path.end(), PlatformSeparator, Separator);
    return path;
}

}  // namespace

double Shell(const std::string& pathName, int16_t windowStyle) {
    const std::string program = NativePath(pathName);
    if (program.empty()) return ShellNotStarted;
    if (CurrentLauncher()) return CurrentLauncher()(program, windowStyle) ? LaunchedByTest : ShellNotStarted;
    qint64 pid = 0;
    // The whole string is the program's path: no arguments are split off, so spaces stay part of
    // the name.
    if (!QProcess::startDetached(QFile::decodeName(QByteArray::fromStdString(program)), {}, QString(), &pid))
        return ShellNotStarted;
    return static_cast<double>(pid);
}

std::string Dir(const std::string& pathName, int16_t attributes) {
    (void)attributes;
    const std::string path = NativePath(pathName);
    // Without a separator, npos + 1 wraps to 0 and the whole path is the name; a trailing
    // separator leaves it empty.
    const std::string name = path.substr(path.find_last_of(Separator) + 1);
    if (name.empty() || name.front() == HiddenMark) return "";
    std::error_code error;
    // The error_code overload reports failure as false instead of throwing; a directory also gives
    // "".
    if (!std::filesystem::is_regular_file(path, error)) return "";
    return name;
}

namespace testing {

void SetLauncher(Launcher launcher) { CurrentLauncher() = std::move(launcher); }

}  // namespace testing

}  // namespace rt
