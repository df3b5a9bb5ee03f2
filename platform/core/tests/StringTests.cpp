/*
 * Smoke test of CString search and slicing on a backslash path, including a start past the end and
 * a negative count.
 */
#include "platform/core/CString.h"

#include <gtest/gtest.h>

TEST(CString, PartsAndSearch) {
  CString s("C:\\Windows\\System");
  EXPECT_EQ(s.GetLength(), 17);
  EXPECT_EQ(s.Find('\\'), 2);
  EXPECT_EQ(s.Find('\\', 3), 10);
  EXPECT_EQ(s.ReverseFind('\\'), 10);
  EXPECT_EQ(s.Find("System"), 11);
  EXPECT_EQ(s.Find("x"), -1);
  EXPECT_EQ(s.Left(3), "C:\\");
  EXPECT_EQ(s.Mid(3, 7), "Windows");
  EXPECT_EQ(s.Mid(11), "System");
  EXPECT_EQ(s.Right(6), "System");
  EXPECT_EQ(s.Mid(40), "");
  EXPECT_EQ(s.Left(-1), "");
}
