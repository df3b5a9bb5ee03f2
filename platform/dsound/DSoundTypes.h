/*
 * Defines the constants and plain records that the sound interfaces take and return: result codes,
 * cooperative levels, bit flags for capabilities, play, status and lock, the ranges of volume, pan
 * and frequency, and the 3D defaults. Every record field starts at zero, so a caller can fill only
 * the fields it needs.
 */
#pragma once
// Result codes, flags and records of the sound interfaces. Names and numeric values are those the
// programs pass and compare.

#include <cstdint>

#include "platform/ddraw/Com.h"
#include "platform/win32/Types.h"

// ORs the code into the low bits of a fixed high half: 10 gives 0x8878000A and 150 gives
// 0x88780096. A code above 0xFFFF would change the high half.
inline constexpr HRESULT MakeDSHResult(std::uint32_t code)
{
    return static_cast<HRESULT>(0x88780000u | code);
}
// Some codes are whole 32-bit values rather than built by MakeDSHResult, so they do not share its
// high half.
inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_ALLOCATED = MakeDSHResult(10);
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = MakeDSHResult(30);
inline constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DSERR_INVALIDCALL = MakeDSHResult(50);
inline constexpr HRESULT DSERR_GENERIC = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT DSERR_PRIOLEVELNEEDED = MakeDSHResult(70);
inline constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT DSERR_BADFORMAT = MakeDSHResult(100);
inline constexpr HRESULT DSERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT DSERR_NODRIVER = MakeDSHResult(120);
inline constexpr HRESULT DSERR_ALREADYINITIALIZED = MakeDSHResult(130);
inline constexpr HRESULT DSERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT DSERR_BUFFERLOST = MakeDSHResult(150);
inline constexpr HRESULT DSERR_OTHERAPPHASPRIO = MakeDSHResult(160);
inline constexpr HRESULT DSERR_UNINITIALIZED = MakeDSHResult(170);
inline constexpr HRESULT DSERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

// Cooperative levels.
inline constexpr DWORD DSSCL_NORMAL = 1;
// The levels are distinct numbers, not bits: 3 equals 1|2, so a level is compared whole rather
// than masked.
inline constexpr DWORD DSSCL_PRIORITY = 2;
inline constexpr DWORD DSSCL_EXCLUSIVE = 3;
inline constexpr DWORD DSSCL_WRITEPRIMARY = 4;

// Buffer capabilities.
inline constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x1;
// Each capability is a single bit and they combine with |, so DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME
// is 0x90.
inline constexpr DWORD DSBCAPS_STATIC = 0x2;
inline constexpr DWORD DSBCAPS_LOCHARDWARE = 0x4;
inline constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x8;
inline constexpr DWORD DSBCAPS_CTRL3D = 0x10;
inline constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
inline constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
inline constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;
inline constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x100;
inline constexpr DWORD DSBCAPS_STICKYFOCUS = 0x4000;
inline constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x8000;
inline constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x10000;
inline constexpr DWORD DSBCAPS_MUTE3DATMAXDISTANCE = 0x20000;

// Play, status and lock flags reuse the same low values (DSBPLAY_LOOPING and DSBSTATUS_PLAYING are
// both 0x1), so a flag is tested only against a field of its own kind.
inline constexpr DWORD DSBPLAY_LOOPING = 0x1;
inline constexpr DWORD DSBSTATUS_PLAYING = 0x1;
inline constexpr DWORD DSBSTATUS_BUFFERLOST = 0x2;
inline constexpr DWORD DSBSTATUS_LOOPING = 0x4;
inline constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x1;
inline constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;
// All bits set, an offset beyond DSBSIZE_MAX: the mixer never reaches it while playing and signals
// it only when a buffer stops.
inline constexpr DWORD DSBPN_OFFSETSTOP = 0xFFFFFFFF;
inline constexpr DWORD DSBNOTIFICATIONS_MAX = 100000;
inline constexpr DWORD DSBSIZE_MIN = 4;
inline constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

inline constexpr LONG DSBVOLUME_MIN = -10000;
inline constexpr LONG DSBVOLUME_MAX = 0;
inline constexpr LONG DSBPAN_LEFT = -10000;
inline constexpr LONG DSBPAN_CENTER = 0;
inline constexpr LONG DSBPAN_RIGHT = 10000;
// A frequency of 0 makes the mixer play at the format's own nSamplesPerSec.
inline constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
inline constexpr DWORD DSBFREQUENCY_MIN = 100;
inline constexpr DWORD DSBFREQUENCY_MAX = 100000;

// 3D settings.
inline constexpr DWORD DS3D_IMMEDIATE = 0;
inline constexpr DWORD DS3D_DEFERRED = 1;
// With DS3DMODE_DISABLE a 3D buffer is mixed with plain volume and pan. With DS3DMODE_HEADRELATIVE
// its position is taken as already relative to the listener.
inline constexpr DWORD DS3DMODE_NORMAL = 0;
inline constexpr DWORD DS3DMODE_HEADRELATIVE = 1;
inline constexpr DWORD DS3DMODE_DISABLE = 2;
inline constexpr float DS3D_DEFAULTMINDISTANCE = 1.0f;
inline constexpr float DS3D_DEFAULTMAXDISTANCE = 1000000000.0f;
// At 360 the cone has no effect: the mixer applies a cone only when one of its angles is below
// 360.
inline constexpr DWORD DS3D_DEFAULTCONEANGLE = 360;
inline constexpr LONG DS3D_DEFAULTCONEOUTSIDEVOLUME = 0;
inline constexpr float DS3D_DEFAULTDISTANCEFACTOR = 1.0f;
inline constexpr float DS3D_DEFAULTROLLOFFFACTOR = 1.0f;
// Distance gain is min / (min + rolloff × (distance − min)), so with min 1, distance 3 and
// roll-off 1 it is 1/3.
inline constexpr float DS3D_MAXROLLOFFFACTOR = 10.0f;
inline constexpr float DS3D_DEFAULTDOPPLERFACTOR = 1.0f;

inline constexpr WORD WAVE_FORMAT_PCM = 1;

// The mixer reads nChannels as 1 or 2 and treats any wBitsPerSample other than 16 as 8-bit.
struct WAVEFORMATEX {
    WORD wFormatTag = 0;
    WORD nChannels = 0;
    DWORD nSamplesPerSec = 0;
    DWORD nAvgBytesPerSec = 0;
    WORD nBlockAlign = 0;
    WORD wBitsPerSample = 0;
    WORD cbSize = 0;
};

struct DSBUFFERDESC {
    DWORD dwSize = 0;
    DWORD dwFlags = 0;
    DWORD dwBufferBytes = 0;
    DWORD dwReserved = 0;
    WAVEFORMATEX* lpwfxFormat = nullptr;
};

// dwOffset is a byte offset in the buffer. Reaching it during playback signals hEventNotify.
struct DSBPOSITIONNOTIFY {
    DWORD dwOffset = 0;
    HANDLE hEventNotify = nullptr;
};

struct DSVECTOR {
    float x = 0, y = 0, z = 0;
};

using LPDSENUMCALLBACKA = BOOL (*)(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID context);
