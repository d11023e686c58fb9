#pragma once
// The start-up probe, for the start-up benchmark: with TOVPELKO_FIRST_FRAME set, the first
// painted frame prints the wall clock and the peak resident memory; with the value "exit"
// the program then ends. The empty window the benchmark compares the game with uses it too;
// the game only in a benchmark build (TOVPELKO_BENCH).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace rt {

inline void ReportFirstFrame() {
    static bool reported = false;
    const char* mode = std::getenv("TOVPELKO_FIRST_FRAME");
    if (reported || !mode) return;
    reported = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    long peakKb = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0) peakKb = std::strtol(line + 6, nullptr, 10);
        std::fclose(status);
    }
    std::fprintf(stderr, "first-frame %lld.%09ld %ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec, peakKb);
    std::fflush(stderr);
    if (std::strcmp(mode, "exit") == 0) std::_Exit(0);
}

}  // namespace rt
