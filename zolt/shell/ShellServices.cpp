#include "zolt/shell/ShellServices.h"

namespace zolt {

ShellServices& Services()
{
    static auto* services = new ShellServices;
    return *services;
}

}
