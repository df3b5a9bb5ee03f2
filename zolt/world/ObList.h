#pragma once

// The object list of the 3D browser. Destroying a list frees only its nodes: an owner deletes the
// objects with DeleteAll in its own destructor. Objects are deleted through CObject's virtual
// destructor.

#include "platform/core/CList.h"

class zoltObList : public CObList {
public:
    zoltObList()
        : CObList(10)
    {
    }

    // Removes the first node holding the object; null and objects not listed are ignored.
    void Remove(CObject* object);
    // Removes the object, then deletes it, whether or not it was listed. An object listed twice
    // keeps a second node, so nothing may be listed twice and deleted.
    void Delete(CObject* object);
    // Removes and deletes from the head until the list is empty (null entries are just removed).
    void DeleteAll();
    // Appends every object of the other list; the other list keeps them too.
    void AppendAll(const zoltObList& other);
    // Removes every object of the other list from this one, deleting none.
    void RemoveList(const zoltObList& other);
};
