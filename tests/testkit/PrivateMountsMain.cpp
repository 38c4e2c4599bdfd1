// The main of test programs that mount disks: gtest's, in a private mount
// namespace entered before anything starts a thread.
#include "tests/testkit/PrivateMounts.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testkit::enterPrivateMounts();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
