#pragma once
// Arrays: CObArray (objects, storable), CPtrArray, CDWordArray (storable), CStringArray
// (storable). Object and pointer arrays never own what they point to.

#include "platform/core/ArrayImpl.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CObArray : public CObject, public tarvik::detail::ArrayImpl<CObject*> {
    DECLARE_SERIAL(CObArray)

public:
    // Count, then each object with its tag.
    void Serialize(CArchive& ar) override;
};

class CPtrArray : public CObject, public tarvik::detail::ArrayImpl<void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

class CDWordArray : public CObject, public tarvik::detail::ArrayImpl<DWORD> {
    DECLARE_SERIAL(CDWordArray)

public:
    // Count, then the 32-bit values.
    void Serialize(CArchive& ar) override;
};

class CStringArray : public CObject, public tarvik::detail::ArrayImpl<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)

public:
    // Count, then each text.
    void Serialize(CArchive& ar) override;
};
