#include "picture_windows/form2.h"

namespace {

rt::FormLayout Form2Layout() {
    rt::FormLayout layout;
    layout.Caption = "Form2";
    layout.Border = rt::BorderStyle::None;
    layout.ShowInTaskbar = false;
    layout.ClientWidth = 4680;  // 312 by 233 pixels: the picture and one white column beside it
    layout.ClientHeight = 3495;
    layout.StartUp = rt::StartUpPosition::CenterOwner;
    layout.BackColor = 0xFFFFFF;
    layout.Picture = ":/pictures/victory.bmp";
    return layout;
}

}  // namespace

Form2Window Form2;

Form2Window::Form2Window() : rt::Form(Form2Layout()) {}

void Form2Window::Form_Click() { Unload(); }

// Any character closes the window; which one does not matter.
void Form2Window::Form_KeyPress(int16_t&) { Unload(); }
