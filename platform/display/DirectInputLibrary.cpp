/*
 * Registers a DINPUT.DLL whose one export clears the out pointer and answers DIERR_UNSUPPORTED.
 */
#include "platform/display/DirectInputLibrary.h"

#include "platform/win32/Modules.h"

HRESULT DirectInputCreateA(HINSTANCE, DWORD, void** out, void*)
{
    if (out != nullptr)
        *out = nullptr;
    return DIERR_UNSUPPORTED;
}

namespace display {

void OfferDirectInputLibrary()
{
    win32::OfferModule("DINPUT.DLL", { { "DirectInputCreateA", win32::ExportOf(&DirectInputCreateA) } });
}

}
