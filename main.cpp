#include "assets/version.h"
#include "board/form1.h"
#include "runtime/app.h"

int main(int argc, char** argv) {
    if (!rt::StartApplication(argc, argv, version::ProductName, version::FileVersion, version::CompanyName,
                              ":/pictures/icon.ico"))
        return 1;
    Form1 form;
    form.Show();
    return rt::RunEventLoop();
}
