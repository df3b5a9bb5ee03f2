#include "zolt/shell/MainGlobals.h"

zoltUser*& TheUser()
{
    static zoltUser* user = nullptr;
    return user;
}

LONG& CurrentFloorKey()
{
    static LONG key = -1;
    return key;
}

LONG& LiftFloorKey()
{
    static LONG key = -1;
    return key;
}
