#pragma once
// Lists: CObList (objects, storable), CPtrList (untyped pointers), CStringList (texts, storable).
// The lists never own what their pointers point to.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/ListImpl.h"

class CObList : public CObject, public tarvik::detail::ListImpl<CObject*, CObject*> {
  DECLARE_SERIAL(CObList)

 public:
  explicit CObList(int blockSize = 10) : ListImpl(blockSize) {}
  // Count, then each object with its tag (a repeated object as a reference). Loading appends.
  void Serialize(CArchive& ar) override;
};

class CPtrList : public CObject, public tarvik::detail::ListImpl<void*, void*> {
  DECLARE_DYNAMIC(CPtrList)

 public:
  explicit CPtrList(int blockSize = 10) : ListImpl(blockSize) {}
};

class CStringList : public CObject, public tarvik::detail::ListImpl<CString, const CString&> {
  DECLARE_SERIAL(CStringList)

 public:
  explicit CStringList(int blockSize = 10) : ListImpl(blockSize) {}
  // Count, then each text. Loading appends.
  void Serialize(CArchive& ar) override;
};
