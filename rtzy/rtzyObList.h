#pragma once

// The library's owning list of objects, in insertion order. Typed lists derive from it and find
// their objects by exact, case-sensitive name. The list deletes what it still holds when it goes.

#include "platform/core/CList.h"

class rtzyObList : public CObList {
public:
    rtzyObList() = default;
    ~rtzyObList() override;

    // Removes every object from the head and deletes it. Virtual so that a typed list with its
    // own way of deleting (the texture list logs each one) keeps it behind a base reference.
    virtual void DeleteAll();
    // Removes the object without deleting it; false for null or an object not in the list.
    bool Remove(CObject* object);
};
