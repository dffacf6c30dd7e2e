// The main of the test programs: COM on the test thread from start to end, as
// the launcher has it on its GUI thread, then every test.
#include <gtest/gtest.h>

#include "WinHandles.h"

int main(int argc, char** argv) {
    ComApartment com;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
