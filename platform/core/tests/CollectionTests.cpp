/*
 * Quick check that a string list walks in order and ends on a null position, a map returns the
 * stored pointer, and an array reads zero past its end.
 */
#include "platform/core/CArchive.h"
#include "platform/core/Collections.h"

#include <gtest/gtest.h>

TEST(Collections, SmokeListMapArray) {
  CStringList list;
  list.AddTail("a");
  list.AddTail("b");
  POSITION pos = list.GetHeadPosition();
  EXPECT_EQ(list.GetNext(pos), "a");
  EXPECT_EQ(list.GetNext(pos), "b");
  EXPECT_EQ(pos, nullptr);

  CMapStringToPtr map;
  int x = 0;
  map.SetAt("key", &x);
  void* found = nullptr;
  EXPECT_TRUE(map.Lookup("key", found));
  EXPECT_EQ(found, &x);

  CDWordArray array;
  array.Add(5);
  EXPECT_EQ(array.GetAt(0), 5u);
  EXPECT_EQ(array.GetAt(3), 0u);
}
