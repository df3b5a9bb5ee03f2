/*
 * Implements zoltObList's removal, deletion and merging on top of CObList, walking nodes by
 * POSITION; only Delete and DeleteAll free objects.
 */
#include "zolt/world/ObList.h"

void zoltObList::Remove(CObject* object)
{
    if (!object)
        return;
    for (POSITION pos = GetHeadPosition(); pos;) {
        // GetNext moves pos past the node, so the node's own position is saved first for RemoveAt.
        POSITION at = pos;
        if (GetNext(pos) == object) {
            RemoveAt(at);
            return;
        }
    }
}

void zoltObList::Delete(CObject* object)
{
    if (!object)
        return;
    Remove(object);
    delete object;
}

void zoltObList::DeleteAll()
{
    while (!IsEmpty())
        delete RemoveHead();
}

void zoltObList::AppendAll(const zoltObList& other)
{
    // Appending a list to itself would add tail nodes that the walk keeps reaching, so it would
    // never end.
    if (&other == this)
        return;
    for (POSITION pos = other.GetHeadPosition(); pos;)
        AddTail(other.GetNext(pos));
}

void zoltObList::RemoveList(const zoltObList& other)
{
    // Removing a list from itself empties it, without walking nodes while they are being removed.
    if (&other == this) {
        RemoveAll();
        return;
    }
    for (POSITION pos = other.GetHeadPosition(); pos;)
        Remove(other.GetNext(pos));
}
