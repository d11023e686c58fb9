#include "picture_windows/frmabout.h"

namespace {

rt::FormLayout AboutLayout() {
    rt::FormLayout layout;
    layout.Caption = "About MyApp";
    layout.Border = rt::BorderStyle::None;
    layout.ShowInTaskbar = false;
    layout.ClientWidth = 4530;
    layout.ClientHeight = 5040;
    layout.StartUp = rt::StartUpPosition::CenterOwner;
    layout.BackColor = 0xFFFFFF;
    layout.Picture = ":/pictures/about.bmp";
    return layout;
}

}  // namespace

AboutWindow frmAbout;

AboutWindow::AboutWindow() : rt::Form(AboutLayout()) {}

void AboutWindow::Form_Click() { Unload(); }
