#pragma once

// The platform entry points the library object starts from. They point at the substitutes;
// tests replace single entries to make a platform call fail and restore them with Reset.

#include "platform/d3drm/D3DRM.h"
#include "platform/ddraw/DDraw.h"

#include "platform/dsound/Forward.h"

using RtzySoundEnumerateCallback = BOOL (*)(GUID* guid, const char* description, const char* module, void* context);

struct rtzyPlatformCalls {
    HRESULT(*directDrawEnumerate)
    (LPDDENUMCALLBACKA callback, void* context);
    HRESULT(*directDrawCreate)
    (GUID* guid, IDirectDraw4** out, IUnknown* outer);
    HRESULT(*directSoundEnumerate)
    (RtzySoundEnumerateCallback callback, void* context);
    HRESULT(*directSoundCreate)
    (const GUID* guid, IDirectSound** out, IUnknown* outer);
    HRESULT(*direct3DRMCreate)
    (IDirect3DRM** out);
    HRESULT(*coCreateGuid)
    (GUID* guid);

    // The substitutes' own entry points.
    static rtzyPlatformCalls Defaults();
};

rtzyPlatformCalls& RtzyPlatform();
void RtzyResetPlatform();

// A fresh random GUID (version 4), as CoCreateGuid makes one.
HRESULT RtzyCreateGuid(GUID* guid);
