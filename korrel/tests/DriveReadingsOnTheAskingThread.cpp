// Every test of the explorer begins with drive roots read on the asking thread: on a loaded machine
// a reading thread can start later than the tree's bounded wait, and the test drive C: would count
// as not ready ("C:\ is not accessible"). Tests of a drive that hangs hold its readings themselves.

#include "fslib/testing/HeldDriveRoots.h"

#include <gtest/gtest.h>

namespace {

class DriveReadingsOnTheAskingThread : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        fslib::testing::ReadDriveRootsOnTheAskingThread();
    }
};

const bool kDriveReadingsListenerAdded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DriveReadingsOnTheAskingThread);
    return true;
}();

} // namespace
