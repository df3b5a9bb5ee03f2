#include "rtzy/rtzyObList.h"

rtzyObList::~rtzyObList()
{
    // A derived list is gone by now; its own DeleteAll ran in its destructor if it has one.
    rtzyObList::DeleteAll();
}

void rtzyObList::DeleteAll()
{
    while (!IsEmpty())
        delete RemoveHead();
}

bool rtzyObList::Remove(CObject* object)
{
    if (object == nullptr)
        return false;
    const POSITION position = Find(object);
    if (position == nullptr)
        return false;
    RemoveAt(position);
    return true;
}
