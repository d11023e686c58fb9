#include <gtest/gtest.h>

#include "runtime/testing.h"

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // No suite plays through a real audio server: those that listen set a player of their own.
    setenv("PULSE_SERVER", "unix:/nonexistent", 1);
    rt::testing::StartTestApplication(argc, argv);
    return RUN_ALL_TESTS();
}
