/*
 * Holds the user pointer in a function-local static, initially null.
 */
#include "zolt/shell/MainGlobals.h"

zoltUser*& TheUser()
{
    static zoltUser* user = nullptr;
    return user;
}
