#pragma once
// "DINPUT.DLL" as a library loaded by name. Input here is read through the display's key state and
// pointer calls (Input.h), so the library is there for those who look for it, but it makes no
// DirectInput objects: DirectInputCreateA answers DIERR_UNSUPPORTED.

#include "platform/win32/Types.h"

inline constexpr HRESULT DIERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);

HRESULT DirectInputCreateA(HINSTANCE instance, DWORD version, void** out, void* outer);

namespace display {

// Offers "DINPUT.DLL" with "DirectInputCreateA" to LoadLibrary.
void OfferDirectInputLibrary();

}
