#include "zolt/world/Resourcer.h"

zoltResourcer& TheResourcer()
{
    static auto* resourcer = new zoltResourcer;
    return *resourcer;
}
