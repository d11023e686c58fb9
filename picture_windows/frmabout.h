#pragma once
// The About window: a borderless picture that closes on a click. It also carries the
// system-information operations, which nothing in the game calls.
#include <string>

#include "runtime/form.h"
#include "runtime/registry.h"

class AboutWindow : public rt::Form {
public:
    AboutWindow();

    // Starts the system-information tool that the registry names, or says it is unavailable.
    void StartSysInfo();
    // Reads the value SubKeyRef of the key KeyName below KeyRoot as text into KeyVal: text
    // as it is, a 32-bit number as its decimal digits, any other type leaves KeyVal as it
    // was. False, with KeyVal empty, when the key or value can't be read. A number of more
    // than 32 bits throws std::overflow_error to the caller, KeyVal as it was and the key
    // closed all the same.
    bool GetKeyValue(const rt::HKEY& KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                     std::string& KeyVal);

private:
    void cmdSysInfo_Click();
    void cmdOK_Click();
    void Form_Click() override;
    void picIcon_Click();
};

extern AboutWindow frmAbout;
