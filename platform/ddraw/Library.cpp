/*
 * Registers both exported entry points under DDRAW.DLL, so a lookup of that module finds them.
 */
#include "platform/ddraw/DDraw.h"

#include "platform/win32/Modules.h"

namespace ddraw {

void OfferLibrary()
{
    win32::OfferModule("DDRAW.DLL",
        {
            { "DirectDrawCreate", win32::ExportOf(&DirectDrawCreate) },
            { "DirectDrawEnumerateA", win32::ExportOf(&DirectDrawEnumerateA) },
        });
}

}
