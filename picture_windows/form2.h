#pragma once
// The victory window: a borderless picture that closes on a click or a typed character.
#include "runtime/form.h"

class Form2Window : public rt::Form {
public:
    Form2Window();

private:
    void Form_Click() override;
    void Form_KeyPress(int16_t& KeyAscii) override;
};

extern Form2Window Form2;
