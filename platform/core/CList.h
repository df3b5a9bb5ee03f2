#pragma once
// Lists: CObList (objects, storable), CPtrList (untyped pointers), CStringList (texts, storable).
// The lists never own what their pointers point to.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/ListImpl.h"

class CObList : public CObject, public tarvik::detail::ListImpl<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)

public:
    explicit CObList(int blockSize = 10)
        : ListImpl(blockSize)
    {
    }
    using ListImpl::AddHead;
    using ListImpl::AddTail;
    // Another list's elements, in order.
    void AddHead(const CObList* other) { ListImpl::AddHead(static_cast<const ListImpl*>(other)); }
    void AddTail(const CObList* other) { ListImpl::AddTail(static_cast<const ListImpl*>(other)); }
    // Count, then each object with its tag (a repeated object as a reference). Loading appends.
    void Serialize(CArchive& ar) override;
};

class CPtrList : public CObject, public tarvik::detail::ListImpl<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)

public:
    explicit CPtrList(int blockSize = 10)
        : ListImpl(blockSize)
    {
    }
    using ListImpl::AddHead;
    using ListImpl::AddTail;
    // Another list's elements, in order.
    void AddHead(const CPtrList* other) { ListImpl::AddHead(static_cast<const ListImpl*>(other)); }
    void AddTail(const CPtrList* other) { ListImpl::AddTail(static_cast<const ListImpl*>(other)); }
};

class CStringList : public CObject, public tarvik::detail::ListImpl<CString, const CString&> {
    DECLARE_SERIAL(CStringList)

public:
    explicit CStringList(int blockSize = 10)
        : ListImpl(blockSize)
    {
    }
    using ListImpl::AddHead;
    using ListImpl::AddTail;
    // Another list's elements, in order.
    void AddHead(const CStringList* other) { ListImpl::AddHead(static_cast<const ListImpl*>(other)); }
    void AddTail(const CStringList* other) { ListImpl::AddTail(static_cast<const ListImpl*>(other)); }
    // Count, then each text. Loading appends.
    void Serialize(CArchive& ar) override;
};
