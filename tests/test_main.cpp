#include <gtest/gtest.h>

#include "runtime/testing.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    rt::testing::StartTestApplication(argc, argv);
    return RUN_ALL_TESTS();
}
