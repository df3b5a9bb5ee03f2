/*
 * Checks that CTime formats a fixed instant in UTC and that CTimeSpan pads its hour and minute
 * fields to two digits.
 */
#include "platform/core/CTime.h"

#include <gtest/gtest.h>

TEST(CTime, SmokeFormat) {
  CTime t(795183689);  // 1995-03-14 12:21:29 UTC
  EXPECT_EQ(t.FormatGmt("%Y-%m-%d %H:%M:%S"), "1995-03-14 12:21:29");
  EXPECT_EQ(CTimeSpan(2, 3, 4, 5).Format("%D days, %H hrs, %M mins"), "2 days, 03 hrs, 04 mins");
}
