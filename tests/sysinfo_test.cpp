// The About window's system-information operations over the runtime's registry, program
// launch and file search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "picture_windows/frmabout.h"
#include "runtime/msgbox.h"
#include "runtime/registry.h"
#include "runtime/shell.h"
#include "runtime/testing.h"

namespace {

namespace fs = std::filesystem;

// StartSysInfo reads two values in this order: PATH under ToolKey, taken as the program's full
// path, then MSINFO under LocationKey, taken as the folder that holds the tool.
const char* const ToolKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const char* const LocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const char* const Unavailable = "System Information Is Unavailable At This Time";
// GetKeyValue must open its key with exactly this access mask; the decoding test compares it with
// the one the registry recorded.
constexpr uint32_t SysInfoAccess = 0x2003F;

// Copies just the characters of the text and adds no final 0. Text with zeros inside must come in
// with an explicit length, since a string built from a bare literal stops at the first 0.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Backslashed(const fs::path& path) {
    std::string text = path.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

// A scratch folder of the test's own, removed afterwards.
class ScratchFolder {
public:
    // mkdtemp replaces the six X's in place, so it needs a writable buffer; path_ takes its own
    // copy before that buffer goes away.
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "sysinfo-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    // Removes subfolders and their contents too, and also runs when a failed ASSERT leaves the
    // test early.
    ~ScratchFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }
    // The temporary stream closes at the end of its statement, so the file is complete on disk
    // before its path is returned.
    std::string File(const std::string& name) const {
        std::ofstream((path_ / name).string()) << "tool";
        return (path_ / name).string();
    }

private:
    fs::path path_;
};

// A value as the registry stores it.
struct Value {
    uint32_t type;
    std::vector<uint8_t> bytes;
};
// The final 0 is part of the stored bytes: Text("") is a value of one byte, which exists in the
// registry but decodes to an empty string.
Value Text(const std::string& text) { return {rt::REG_SZ, Bytes(text + '\0')}; }
// The fifth byte is not 0, so the number is 0x0504030201 and GetKeyValue throws
// std::overflow_error instead of returning false.
const Value WideNumber{rt::REG_DWORD, {1, 2, 3, 4, 5}};  // more than 32 bits

struct Launch {
    std::string program;
    int16_t windowStyle;
};

// The registry, the launcher and the message box record belong to the whole process, not to a test
// object, so each test, and each row that needs a clean record, has to begin with Fresh.
class SysInfo : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override {
        // Counted before Reset, so that clearing the runtime cannot hide a key left open.
        EXPECT_EQ(rt::testing::OpenRegistryKeys(), 0) << "a key was left open";
        rt::testing::Reset();
    }
    // An empty registry, no questions asked yet, and launches recorded instead of made.
    void Fresh() {
        rt::testing::Reset();
        launches.clear();
        // The recorder reads launchStarts when it is called, not when it is installed, so a test
        // may change the answer after Fresh. It is installed after Reset so that the reset cannot
        // undo it.
        rt::testing::SetLauncher([this](const std::string& program, int16_t windowStyle) {
            launches.push_back({program, windowStyle});
            return launchStarts;
        });
    }
    void Set(const char* key, const char* name, const Value& value) {
        rt::testing::SetRegistryValue(rt::HKEY_LOCAL_MACHINE, key, name, value.type, value.bytes);
    }

    std::vector<Launch> launches;
    // What the recorder answers: true for a program that started, false for a launch that failed.
    // Fresh does not restore it, so a table row sets its own.
    bool launchStarts = true;
};

// Three outcomes are kept apart: a decoded value replaces KeyVal, a type that is neither plain
// text nor a number succeeds and leaves KeyVal alone, and a value over 1,024 bytes fails and
// empties it. A number too wide for 32 bits throws and leaves KeyVal as it was.
TEST_F(SysInfo, GetKeyValueDecodesByTypeAndSize) {
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<uint8_t> bytes;
        bool result;
        std::string keyVal;     // KeyVal enters as "before"
        bool passesOn = false;  // the failure goes on to the caller: no result
    };
    const std::string full(1024, 'x');
    // Numbers are stored low byte first and come out as unsigned decimals. {2, 1, 0, 0} is 2 + 1 *
    // 256 = 258; joining its bytes as unpadded hex digits would give 0012, which is 18. {0x78,
    // 0x56, 0x34, 0x12, 0} is 0x12345678 = 305419896, because a fifth byte of 0 adds nothing.
    const Case cases[] = {
        {"text with its final 0", rt::REG_SZ, Bytes(std::string("C:\\Tools\0", 9)), true, "C:\\Tools"},
        {"text without a final 0", rt::REG_SZ, Bytes("C:\\Tools"), true, "C:\\Tools"},
        {"only one final 0 is dropped", rt::REG_SZ, Bytes(std::string("ab\0\0", 4)), true, std::string("ab\0", 3)},
        {"text of size 0", rt::REG_SZ, {}, true, ""},
        {"text of just its final 0", rt::REG_SZ, {0}, true, ""},
        {"text of 1,024 bytes", rt::REG_SZ, Bytes(full), true, full},
        {"text of 1,025 bytes", rt::REG_SZ, Bytes(full + 'x'), false, ""},
        {"expandable text", rt::REG_EXPAND_SZ, Bytes(std::string("%SystemRoot%\0", 13)), true, "before"},
        {"raw bytes", rt::REG_BINARY, {1, 2, 3}, true, "before"},
        {"raw bytes of 1,025", rt::REG_BINARY, std::vector<uint8_t>(1025, 1), false, ""},
        {"number with inner bytes below 16", rt::REG_DWORD, {2, 1, 0, 0}, true, "258"},
        {"number with every bit set", rt::REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, true, "4294967295"},
        {"number zero", rt::REG_DWORD, {0, 0, 0, 0}, true, "0"},
        {"number of one byte", rt::REG_DWORD, {7}, true, "7"},
        {"number of size 0", rt::REG_DWORD, {}, true, "0"},
        {"number of five bytes, the last 0", rt::REG_DWORD, {0x78, 0x56, 0x34, 0x12, 0}, true, "305419896"},
        {"number wider than 32 bits", rt::REG_DWORD, {1, 2, 3, 4, 5}, false, "before", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check for a single open further down counts on this call to empty the record of
        // opens as well as the values.
        rt::testing::ClearRegistry();
        rt::testing::SetRegistryValue(rt::HKEY_LOCAL_MACHINE, ToolKey, "PATH", c.type, c.bytes);
        // A starting text that no row stores tells a KeyVal left untouched from one set to empty.
        std::string keyVal = "before";
        if (c.passesOn)
            EXPECT_THROW(frmAbout.GetKeyValue(rt::HKEY_LOCAL_MACHINE, ToolKey, "PATH", keyVal), std::overflow_error);
        else
            EXPECT_EQ(frmAbout.GetKeyValue(rt::HKEY_LOCAL_MACHINE, ToolKey, "PATH", keyVal), c.result);
        EXPECT_EQ(keyVal, c.keyVal);
        // Holds for the throwing row too: the key must be closed while the exception passes
        // through.
        EXPECT_EQ(rt::testing::OpenRegistryKeys(), 0);
        // An ASSERT, because the next line reads element 0.
        ASSERT_EQ(rt::testing::RegistryOpens().size(), 1u);
        EXPECT_EQ(rt::testing::RegistryOpens()[0].Access, SysInfoAccess);
    }
}

TEST_F(SysInfo, GetKeyValueFailsEmptyWithoutTheKeyOrTheValue) {
    Set(ToolKey, "PATH", Text("C:\\Tools\\msinfo32.exe"));
    struct Case {
        rt::HKEY root;
        const char* key;
        const char* value;
        bool result;
    };
    // The failures come at different steps. NOPATH opens the key but finds no such value, the
    // LocationKey and HKEY_CURRENT_USER rows name keys that were never created, and 0x1234 is no
    // handle to open from.
    const Case cases[] = {
        {rt::HKEY_LOCAL_MACHINE, ToolKey, "PATH", true},
        {rt::HKEY_LOCAL_MACHINE, "software\\MICROSOFT\\shared tools\\msinfo", "path", true},  // case is no matter
        {rt::HKEY_LOCAL_MACHINE, ToolKey, "NOPATH", false},
        {rt::HKEY_LOCAL_MACHINE, LocationKey, "MSINFO", false},
        {rt::HKEY_CURRENT_USER, ToolKey, "PATH", false},
        {0x1234, ToolKey, "PATH", false},  // not an open key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        std::string keyVal = "before";
        EXPECT_EQ(frmAbout.GetKeyValue(c.root, c.key, c.value, keyVal), c.result);
        // A failed lookup must overwrite "before" with an empty string, unlike an undecoded type,
        // which succeeds and leaves it.
        EXPECT_EQ(keyVal, c.result ? "C:\\Tools\\msinfo32.exe" : "");
        EXPECT_EQ(rt::testing::OpenRegistryKeys(), 0);
    }
}

// Calls the runtime's registry functions directly, without the form. The size argument works both
// ways: it enters as the buffer's capacity and comes back as the size of the stored value.
TEST_F(SysInfo, TheRegistryHonoursTheCallersBuffer) {
    rt::testing::SetRegistryValue(rt::HKEY_LOCAL_MACHINE, ToolKey, "PATH", rt::REG_SZ, Bytes("abcdef"));
    rt::HKEY key = 0;
    // Opening in two steps shows that a subkey path is resolved from the handle given. Only the
    // full ToolKey path was stored, so its parent has to exist as a key by itself.
    ASSERT_EQ(rt::RegOpenKeyExA(rt::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft", 0, rt::KEY_READ, key), rt::ERROR_SUCCESS);
    rt::HKEY tool = 0;
    ASSERT_EQ(rt::RegOpenKeyExA(key, "Shared Tools\\MSINFO", 0, rt::KEY_READ, tool), rt::ERROR_SUCCESS);

    // Any byte the query writes shows up, since none of the stored letters is 0xEE.
    uint8_t buffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    uint32_t type = 0;
    // The value has six bytes. With room for five the query reports the needed six and copies
    // nothing, not even the part that would fit.
    uint32_t size = 5;  // one byte short
    EXPECT_EQ(rt::RegQueryValueExA(tool, "PATH", nullptr, type, buffer, size), rt::ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    for (uint8_t byte : buffer) EXPECT_EQ(byte, 0xEE);

    // An exact fit is enough. The stored text has no final 0 and none is added, so the byte after
    // it keeps its 0xEE.
    size = 6;
    EXPECT_EQ(rt::RegQueryValueExA(tool, "PATH", nullptr, type, buffer, size), rt::ERROR_SUCCESS);
    EXPECT_EQ(type, rt::REG_SZ);
    EXPECT_EQ(std::string(buffer, buffer + size), "abcdef");
    EXPECT_EQ(buffer[6], 0xEE);

    EXPECT_EQ(rt::RegCloseKey(tool), rt::ERROR_SUCCESS);
    EXPECT_EQ(rt::RegCloseKey(key), rt::ERROR_SUCCESS);
    // A closed handle is dead for a second close and for a query alike. Both keys are closed by
    // now, as TearDown requires.
    EXPECT_EQ(rt::RegCloseKey(key), rt::ERROR_INVALID_HANDLE);
    EXPECT_EQ(rt::RegQueryValueExA(tool, "PATH", nullptr, type, buffer, size), rt::ERROR_INVALID_HANDLE);
}

TEST_F(SysInfo, StartSysInfoLaunchesTheToolOrSaysItIsUnavailable) {
    ScratchFolder withTool;
    withTool.File("MSINFO32.EXE");
    ScratchFolder withoutTool;
    // On a file system that tells case apart, this folder therefore counts as one without the
    // tool.
    withoutTool.File("msinfo32.exe");  // names keep their case
    ScratchFolder toolIsFolder;
    // The name matches but it is a folder, so the search for ordinary files must pass over it.
    fs::create_directory(toolIsFolder.Path() / "MSINFO32.EXE");

    const Value withToolValue = Text(withTool.Path().string());
    const std::string tool = (withTool.Path() / "MSINFO32.EXE").string();
    struct Road {
        const char* name;
        // Nothing is stored for an empty optional, which differs from a stored empty text: the
        // first leads on to the second value, the other ends in the message.
        std::optional<Value> path, location;  // the first and the second value
        bool launchStarts;
        std::string launched;  // empty: nothing launched
        bool message;
    };
    // A first value that exists settles the matter even when it is empty, too wide or fails to
    // launch. It is not looked up on disk: C:\Tools is launched as it stands, with its backslashes
    // turned into slashes. Only the second value is checked for the tool before launching. A
    // failed launch leaves both a recorded launch and a message.
    const Road roads[] = {
        {"the first value is launched, untested", Text("C:\\Tools\\msinfo32.exe"), Text(withoutTool.Path().string()),
         true, "C:/Tools/msinfo32.exe", false},
        {"the first value fails to launch", Text("C:\\Tools\\msinfo32.exe"), {}, false, "C:/Tools/msinfo32.exe", true},
        {"the first value is empty", Text(""), withToolValue, true, "", true},
        {"the first value is a number too wide: no second look", WideNumber, withToolValue, true, "", true},
        {"the second value's folder holds the tool", {}, withToolValue, true, tool, false},
        {"the second value's folder written with backslashes", {}, Text(Backslashed(withTool.Path())), true, tool,
         false},
        {"the second value's folder without the tool", {}, Text(withoutTool.Path().string()), true, "", true},
        {"the second value is a number too wide", {}, WideNumber, true, "", true},
        {"the tool is a folder", {}, Text(toolIsFolder.Path().string()), true, "", true},
        {"the tool is found but fails to launch", {}, withToolValue, false, tool, true},
        {"neither value", {}, {}, true, "", true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // The launches, message boxes and registry opens counted below must be this row's alone.
        Fresh();
        if (road.path) Set(ToolKey, "PATH", *road.path);
        if (road.location) Set(LocationKey, "MSINFO", *road.location);
        launchStarts = road.launchStarts;

        frmAbout.StartSysInfo();

        if (road.launched.empty()) {
            EXPECT_TRUE(launches.empty());
        } else {
            ASSERT_EQ(launches.size(), 1u);
            EXPECT_EQ(launches[0].program, road.launched);
            EXPECT_EQ(launches[0].windowStyle, rt::vbNormalFocus);
        }
        const auto& boxes = rt::testing::MsgBoxCalls();
        ASSERT_EQ(boxes.size(), road.message ? 1u : 0u);
        if (road.message) {
            EXPECT_EQ(boxes[0].Prompt, Unavailable);
            EXPECT_EQ(boxes[0].Buttons, rt::vbOKOnly);
            EXPECT_EQ(boxes[0].Title, "");
        }
        // A first value that the registry gives is all it needs: the second key is not
        // opened then.
        EXPECT_EQ(rt::testing::RegistryOpens().size(), road.path ? 1u : 2u);
        // Calling the operation on the form must not load its window.
        EXPECT_FALSE(frmAbout.IsLoaded());
    }
}

TEST_F(SysInfo, DirFindsOrdinaryFilesOnly) {
    ScratchFolder folder;
    const std::string file = folder.File("MSINFO32.EXE");
    folder.File(".hidden");
    fs::create_directory(folder.Path() / "sub");
    const std::string base = folder.Path().string();
    struct Case {
        std::string path;
        std::string found;
    };
    // A match returns the bare file name, not the path, and either separator works. A path that
    // ends in a separator finds nothing rather than the folder's first file.
    const Case cases[] = {
        {file, "MSINFO32.EXE"},
        {base + "\\MSINFO32.EXE", "MSINFO32.EXE"},
        {base + "/msinfo32.exe", ""},
        {base + "/MISSING.EXE", ""},
        {base + "/sub", ""},
        {base + "/.hidden", ""},
        {base + "/", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::Dir(c.path, rt::vbNormal), c.found) << c.path;
}

TEST_F(SysInfo, ShellRunsTheProgramDirectlyNeverThroughAShell) {
    // Takes away the recorder that Fresh installed, so the calls below really start programs.
    rt::testing::SetLauncher(nullptr);
    ScratchFolder folder;
    // The file would appear only if some shell carried out one of the touch commands below.
    const std::string marker = (folder.Path() / "ran").string();
    const char* const truePath = fs::exists("/bin/true") ? "/bin/true" : "/usr/bin/true";

    EXPECT_GT(rt::Shell(truePath, rt::vbNormalFocus), rt::ShellNotStarted);
    // A command line is one program's path: no arguments are split off, nothing is chained.
    EXPECT_EQ(rt::Shell(std::string(truePath) + " --help", rt::vbNormalFocus), rt::ShellNotStarted);
    // The whole text, quotes and all, is taken as the path of one file. No such file exists, so
    // nothing starts.
    EXPECT_EQ(rt::Shell("/bin/sh -c 'touch " + marker + "'", rt::vbNormalFocus), rt::ShellNotStarted);
    EXPECT_EQ(rt::Shell(std::string(truePath) + "; touch " + marker, rt::vbNormalFocus), rt::ShellNotStarted);
    EXPECT_EQ(rt::Shell((folder.Path() / "MISSING.EXE").string(), rt::vbNormalFocus), rt::ShellNotStarted);
    EXPECT_EQ(rt::Shell("", rt::vbNormalFocus), rt::ShellNotStarted);
    EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
