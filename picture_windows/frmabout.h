#pragma once
// The About window: a borderless picture that closes on a click.
#include "runtime/form.h"

class AboutWindow : public rt::Form {
public:
    AboutWindow();

protected:
    void Form_Click() override;
};

extern AboutWindow frmAbout;
