/*
 * Stores a DWORD and a CString in a memory file, rewinds it, and loads both back.
 */
#include "platform/core/CArchive.h"

#include <gtest/gtest.h>

TEST(CArchive, SmokeRoundTrip) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar << DWORD{7} << CString("abc");
  }
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  DWORD v = 0;
  CString s;
  ar >> v >> s;
  EXPECT_FALSE(ar.Failed());
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(s, "abc");
}
