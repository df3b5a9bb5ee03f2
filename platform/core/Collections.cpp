/*
 * Registers the collection classes with the runtime class system and stores or loads the
 * element-holding ones through an archive. Each Serialize writes the element count and then every
 * element in walk order; loading reads the count and then up to that many elements. Lists and maps
 * add what they read to what they already hold, while arrays are emptied first.
 */
#include "platform/core/CArchive.h"
#include "platform/core/Collections.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)

// Loading stops at the first failure; what was read before it stays in the collection for the
// caller to keep or delete.

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (POSITION pos = GetHeadPosition(); pos;)
            ar.WriteObject(GetNext(pos));
        return;
    }
    // Reading stops when the count runs out or the archive fails; each element is added only after
    // the archive reports no failure, so a failed read is never kept.
    for (DWORD_PTR n = ar.ReadCount(); n > 0 && !ar.Failed(); --n) {
        CObject* object = ar.ReadObject(nullptr);
        if (ar.Failed())
            break;
        AddTail(object);
    }
}

void CStringList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (POSITION pos = GetHeadPosition(); pos;)
            ar << GetNext(pos);
        return;
    }
    for (DWORD_PTR n = ar.ReadCount(); n > 0 && !ar.Failed(); --n) {
        CString text;
        ar >> text;
        if (ar.Failed())
            break;
        AddTail(text);
    }
}

void CMapStringToOb::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        CString key;
        CObject* value = nullptr;
        for (POSITION pos = GetStartPosition(); pos;) {
            GetNextAssoc(pos, key, value);
            ar << key;
            ar.WriteObject(value);
        }
        return;
    }
    for (DWORD_PTR n = ar.ReadCount(); n > 0 && !ar.Failed(); --n) {
        CString key;
        ar >> key;
        // Key and object are both read before the single failure check, which covers either one.
        CObject* value = ar.ReadObject(nullptr);
        if (ar.Failed())
            break;
        SetAt(key, value);
    }
}

void CMapWordToOb::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        WORD key = 0;
        CObject* value = nullptr;
        for (POSITION pos = GetStartPosition(); pos;) {
            GetNextAssoc(pos, key, value);
            ar << key;
            ar.WriteObject(value);
        }
        return;
    }
    for (DWORD_PTR n = ar.ReadCount(); n > 0 && !ar.Failed(); --n) {
        WORD key = 0;
        ar >> key;
        CObject* value = ar.ReadObject(nullptr);
        if (ar.Failed())
            break;
        SetAt(key, value);
    }
}

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (int i = 0; i < GetSize(); ++i)
            ar.WriteObject(GetAt(i));
        return;
    }
    RemoveAll();
    // The count is checked against the bytes left before any room is reserved, so a count larger
    // than the archive could hold leaves the array empty instead of reserving for it.
    DWORD_PTR n = ar.ReadCount();
    // Every stored object takes at least its 2-byte tag.
    if (!ar.EnsureAvailable(static_cast<ULONGLONG>(n) * 2))
        return;
    Items().reserve(static_cast<size_t>(n));
    for (; n > 0 && !ar.Failed(); --n) {
        CObject* object = ar.ReadObject(nullptr);
        if (ar.Failed())
            break;
        Add(object);
    }
}

void CDWordArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (int i = 0; i < GetSize(); ++i)
            ar << GetAt(i);
        return;
    }
    RemoveAll();
    DWORD_PTR n = ar.ReadCount();
    // Each DWORD takes four bytes, so the count must fit in what remains.
    if (!ar.EnsureAvailable(static_cast<ULONGLONG>(n) * 4))
        return;
    // The array is sized once and each slot is read in place; a failure stops the reading partway.
    SetSize(static_cast<int>(n));
    for (DWORD_PTR i = 0; i < n && !ar.Failed(); ++i)
        ar >> Items()[i];
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (int i = 0; i < GetSize(); ++i)
            ar << Items()[static_cast<size_t>(i)];
        return;
    }
    RemoveAll();
    DWORD_PTR n = ar.ReadCount();
    // Every string is taken to need at least one byte.
    if (!ar.EnsureAvailable(static_cast<ULONGLONG>(n)))
        return;
    Items().reserve(static_cast<size_t>(n));
    for (; n > 0 && !ar.Failed(); --n) {
        CString text;
        ar >> text;
        if (ar.Failed())
            break;
        Add(text);
    }
}
