#pragma once
// The program as a whole: start-up, the event loop, DoEvents and End.
#include <functional>
#include <string>

namespace rt {

// Sets up the toolkit. Returns false, after printing one line that says what is missing,
// when there is no display to open windows on.
bool StartApplication(int& argc, char** argv, const std::string& title, const std::string& version,
                      const std::string& organisation, const std::string& iconResource);

// Runs the event loop until the program ends; returns the exit status.
int RunEventLoop();

// Handles every window message that is waiting, each handler running to its end.
// Handlers of the program may run nested inside the caller.
void DoEvents();

// Ends the program at once: no further handler of the program runs. Exit status 0.
[[noreturn]] void End();

// The application's title (shown by message boxes without a title of their own).
std::string AppTitle();

}  // namespace rt
