/*
 * Supplies the table of platform entry points the library starts from, and a random GUID maker.
 * Defaults fills every entry with the substitutes' functions; when the sound substitute is not
 * built, two local functions report an empty enumeration and a create failure instead.
 * RtzyPlatform hands out one shared table built on its first call, which tests may edit entry by
 * entry, and RtzyResetPlatform writes the defaults back over it.
 */
#include "rtzy/rtzyPlatform.h"

#if RTZY_HAVE_DSOUND
#include "platform/dsound/DSound.h"
#endif

#include <random>

namespace {

#if !RTZY_HAVE_DSOUND
// Without the sound substitute in the build: no sound device.
HRESULT NoSoundEnumerate(RtzySoundEnumerateCallback, void*)
{
    // Returns success without calling the callback, so callers see no sound devices.
    return 0;
}
HRESULT NoSoundCreate(const GUID*, IDirectSound** out, IUnknown*)
{
    // The caller's pointer is set to null alongside the failure code.
    if (out)
        *out = nullptr;
    return static_cast<HRESULT>(0x88780078u); // DSERR_NODRIVER
}
#endif

}

HRESULT RtzyCreateGuid(GUID* guid)
{
    if (guid == nullptr)
        return E_INVALIDARG;
    // thread_local gives each thread its own random_device, so calls from different threads do not
    // share one object.
    static thread_local std::random_device source;
    std::uint8_t bytes[16];
    // Four 32-bit draws fill the 16 bytes, and each word is stored low byte first.
    for (std::size_t i = 0; i < sizeof bytes; i += 4) {
        const std::uint32_t word = source();
        for (std::size_t k = 0; k < 4; ++k)
            bytes[i + k] = std::uint8_t(word >> (8 * k));
    }
    bytes[7] = std::uint8_t((bytes[7] & 0x0F) | 0x40); // version 4
    bytes[8] = std::uint8_t((bytes[8] & 0x3F) | 0x80); // variant
    // The fields are assembled low byte first, so the version nibble set in byte 7 ends up as the
    // high nibble of Data3, e.g. 0x4xxx.
    guid->Data1 = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
    guid->Data2 = WORD(bytes[4] | bytes[5] << 8);
    guid->Data3 = WORD(bytes[6] | bytes[7] << 8);
    for (int i = 0; i < 8; ++i)
        guid->Data4[i] = bytes[8 + i];
    return S_OK;
}

rtzyPlatformCalls rtzyPlatformCalls::Defaults()
{
    rtzyPlatformCalls calls {};
    calls.directDrawEnumerate = DirectDrawEnumerateA;
    calls.directDrawCreate = DirectDrawCreate;
#if RTZY_HAVE_DSOUND
    calls.directSoundEnumerate = DirectSoundEnumerateA;
    calls.directSoundCreate = DirectSoundCreate;
#else
    calls.directSoundEnumerate = NoSoundEnumerate;
    calls.directSoundCreate = NoSoundCreate;
#endif
    calls.direct3DRMCreate = Direct3DRMCreate;
    calls.coCreateGuid = RtzyCreateGuid;
    return calls;
}

rtzyPlatformCalls& RtzyPlatform()
{
    static rtzyPlatformCalls calls = rtzyPlatformCalls::Defaults();
    return calls;
}

void RtzyResetPlatform()
{
    RtzyPlatform() = rtzyPlatformCalls::Defaults();
}
