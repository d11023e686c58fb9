#include "picture_windows/frmabout.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "runtime/msgbox.h"
#include "runtime/shell.h"

namespace {

// The keys are opened for reading and for writing values, sub-keys and links (0x2003F).
constexpr uint32_t KeyAccess = rt::KEY_READ | rt::KEY_SET_VALUE | rt::KEY_CREATE_SUB_KEY | rt::KEY_CREATE_LINK;
constexpr uint32_t ValueBufferSize = 1024;
constexpr uint32_t DwordBytes = 4;
constexpr unsigned BitsPerByte = 8;

const std::string SysInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string SysInfoValue = "PATH";
const std::string SysInfoLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const std::string SysInfoLocationValue = "MSINFO";
const std::string SysInfoProgram = "\\MSINFO32.EXE";
const std::string SysInfoUnavailable = "System Information Is Unavailable At This Time";

rt::FormLayout AboutLayout() {
    rt::FormLayout layout;
    layout.Caption = "About MyApp";
    layout.Border = rt::BorderStyle::None;
    layout.MinButton = false;
    layout.MaxButton = false;
    layout.ShowInTaskbar = false;
    layout.ClientWidth = 4530;  // 302 by 336 pixels: the picture and one white row below it
    layout.ClientHeight = 5040;
    layout.Left = 2295;
    layout.Top = 1605;
    layout.StartUp = rt::StartUpPosition::CenterOwner;
    layout.BackColor = 0xFFFFFF;
    layout.Picture = ":/pictures/about.bmp";
    return layout;
}

// Closes an opened key on every way out, a failure passed on to the caller included.
struct KeyCloser {
    rt::HKEY key;
    ~KeyCloser() { rt::RegCloseKey(key); }
};

// Reads one value of an opened key as text into text; false when it can't be read. A final
// 0 byte is not part of the value. A number of more than 32 bits is no failure of the
// registry's: it throws std::overflow_error, and text keeps what it held.
bool ReadValue(rt::HKEY key, const std::string& name, std::string& text) {
    std::vector<uint8_t> buffer(ValueBufferSize, 0);
    uint32_t type = 0;
    uint32_t size = ValueBufferSize;
    if (rt::RegQueryValueExA(key, name, nullptr, type, buffer.data(), size) != rt::ERROR_SUCCESS) return false;
    if (size > ValueBufferSize) return false;  // the size comes from the store: never read past the buffer
    if (size > 0 && buffer[size - 1] == 0) --size;

    if (type == rt::REG_SZ) {
        text.assign(buffer.begin(), buffer.begin() + size);
    } else if (type == rt::REG_DWORD) {
        if (size > DwordBytes) throw std::overflow_error("a number of more than 32 bits");
        uint32_t number = 0;
        for (uint32_t i = size; i > 0; --i) number = (number << BitsPerByte) | buffer[i - 1];
        text = std::to_string(number);
    }
    return true;
}

}  // namespace

AboutWindow frmAbout;

AboutWindow::AboutWindow() : rt::Form(AboutLayout()) {}

void AboutWindow::StartSysInfo() {
    // The tool is the program the first value names, else MSINFO32.EXE in the folder the
    // second names, when it is there. Only a value that the registry can't give leads on to
    // the second key; any other failure on the way ends in the message.
    auto findTool = [this](std::string& SysInfoPath) {
        if (GetKeyValue(rt::HKEY_LOCAL_MACHINE, SysInfoKey, SysInfoValue, SysInfoPath)) return true;
        if (!GetKeyValue(rt::HKEY_LOCAL_MACHINE, SysInfoLocationKey, SysInfoLocationValue, SysInfoPath))
            return false;
        SysInfoPath += SysInfoProgram;
        return !rt::Dir(SysInfoPath, rt::vbNormal).empty();
    };
    try {
        std::string SysInfoPath;
        if (findTool(SysInfoPath) && rt::Shell(SysInfoPath, rt::vbNormalFocus) != rt::ShellNotStarted) return;
    } catch (const std::exception&) {
        // as unavailable as a tool that can't be found
    }
    rt::MsgBox(SysInfoUnavailable, rt::vbOKOnly);
}

bool AboutWindow::GetKeyValue(const rt::HKEY& KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                              std::string& KeyVal) {
    rt::HKEY hKey = 0;
    if (rt::RegOpenKeyExA(KeyRoot, KeyName, 0, KeyAccess, hKey) != rt::ERROR_SUCCESS) {
        KeyVal.clear();
        return false;
    }
    const KeyCloser closer{hKey};
    const bool read = ReadValue(hKey, SubKeyRef, KeyVal);
    if (!read) KeyVal.clear();
    return read;
}

void AboutWindow::cmdSysInfo_Click() { StartSysInfo(); }

void AboutWindow::cmdOK_Click() { Unload(); }

void AboutWindow::Form_Click() { Unload(); }

void AboutWindow::picIcon_Click() {}
