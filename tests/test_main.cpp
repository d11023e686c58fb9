#include <gtest/gtest.h>

#include "runtime/testing.h"

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // No suite plays through a real audio server by chance: those that listen set a player of
    // their own, and the audio adapter's suite finds the test server under a name of its own.
    if (const char* server = getenv("PULSE_SERVER")) setenv("TOVPELKO_PULSE_SERVER", server, 1);
    setenv("PULSE_SERVER", "unix:/nonexistent", 1);
    rt::testing::StartTestApplication(argc, argv);
    return RUN_ALL_TESTS();
}
