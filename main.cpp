// Start-up: the toolkit, the main window loaded and shown, then the event loop.
#include <string>

#include "assets/version.h"
#include "board/form1.h"
#include "runtime/app.h"

namespace {

constexpr int ExitNoDisplay = 1;

}  // namespace

int main(int argc, char** argv) {
    if (!rt::StartApplication(argc, argv, std::string(version::Value(version::ProductName)),
                              std::string(version::Value(version::FileVersion)),
                              std::string(version::Value(version::CompanyName)), ":/pictures/icon.ico"))
        return ExitNoDisplay;
    Form1 form;
    form.Show();
    return rt::RunEventLoop();
}
