/*
 * Holds the numbers the DirectDraw substitute shares with programs. Result codes are either built
 * with MAKE_DDHRESULT or are aliases of generic COM codes. Single-bit flags are grouped by the
 * record word they go in. The records are the descriptions programs fill in and read back. In each
 * record with unions, the record's own flags word tells which union member holds a value.
 */
#pragma once
// Records, flags and result codes of the DirectDraw interface, with the numeric values programs
// compare against and store.

#include "platform/ddraw/Com.h"
#include "platform/gdi/GdiTypes.h"

// ---- result codes (facility 0x876) ----
inline constexpr HRESULT MAKE_DDHRESULT(DWORD code)
{
    // ORs the code into the low word, under the fixed high word 0x8876. For example,
    // MAKE_DDHRESULT(450) gives 0x887601C2. A code above 0xFFFF would spill into the high word.
    return static_cast<HRESULT>(0x88760000u | code);
}

// DD_OK is zero, the same value as S_OK.
inline constexpr HRESULT DD_OK = 0;
// DD_FALSE is 1, a value different from DD_OK, so comparing a result with DD_OK counts it as a
// different outcome.
inline constexpr HRESULT DD_FALSE = S_FALSE;
// Every code built with MAKE_DDHRESULT has the high word 0x8876. The aliased codes (generic,
// invalid parameters, out of memory, unsupported, not initialised) carry generic COM values
// instead.
inline constexpr HRESULT DDERR_ALREADYINITIALIZED = MAKE_DDHRESULT(5);
inline constexpr HRESULT DDERR_CANNOTATTACHSURFACE = MAKE_DDHRESULT(10);
inline constexpr HRESULT DDERR_CANNOTDETACHSURFACE = MAKE_DDHRESULT(20);
inline constexpr HRESULT DDERR_CURRENTLYNOTAVAIL = MAKE_DDHRESULT(40);
inline constexpr HRESULT DDERR_EXCEPTION = MAKE_DDHRESULT(55);
// The same value as E_FAIL, so a caller cannot tell the two apart.
inline constexpr HRESULT DDERR_GENERIC = E_FAIL;
inline constexpr HRESULT DDERR_HEIGHTALIGN = MAKE_DDHRESULT(90);
inline constexpr HRESULT DDERR_INCOMPATIBLEPRIMARY = MAKE_DDHRESULT(95);
inline constexpr HRESULT DDERR_INVALIDCAPS = MAKE_DDHRESULT(100);
inline constexpr HRESULT DDERR_INVALIDCLIPLIST = MAKE_DDHRESULT(110);
inline constexpr HRESULT DDERR_INVALIDMODE = MAKE_DDHRESULT(120);
inline constexpr HRESULT DDERR_INVALIDOBJECT = MAKE_DDHRESULT(130);
// CreateSurface returns this in several cases: a null description or output pointer, an outer
// object, size or format fields given for a primary, or a missing width or height for an
// off-screen surface.
inline constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
inline constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MAKE_DDHRESULT(145);
inline constexpr HRESULT DDERR_INVALIDRECT = MAKE_DDHRESULT(150);
inline constexpr HRESULT DDERR_LOCKEDSURFACES = MAKE_DDHRESULT(160);
inline constexpr HRESULT DDERR_NO3D = MAKE_DDHRESULT(170);
inline constexpr HRESULT DDERR_NOALPHAHW = MAKE_DDHRESULT(180);
inline constexpr HRESULT DDERR_NOCLIPLIST = MAKE_DDHRESULT(205);
inline constexpr HRESULT DDERR_NOCOLORCONVHW = MAKE_DDHRESULT(210);
inline constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = MAKE_DDHRESULT(212);
inline constexpr HRESULT DDERR_NOCOLORKEY = MAKE_DDHRESULT(215);
inline constexpr HRESULT DDERR_NOCOLORKEYHW = MAKE_DDHRESULT(220);
inline constexpr HRESULT DDERR_NODIRECTDRAWSUPPORT = MAKE_DDHRESULT(222);
inline constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MAKE_DDHRESULT(225);
inline constexpr HRESULT DDERR_NOFLIPHW = MAKE_DDHRESULT(230);
inline constexpr HRESULT DDERR_NOGDI = MAKE_DDHRESULT(240);
inline constexpr HRESULT DDERR_NOMIRRORHW = MAKE_DDHRESULT(250);
inline constexpr HRESULT DDERR_NOTFOUND = MAKE_DDHRESULT(255);
inline constexpr HRESULT DDERR_NOOVERLAYHW = MAKE_DDHRESULT(260);
inline constexpr HRESULT DDERR_NORASTEROPHW = MAKE_DDHRESULT(280);
inline constexpr HRESULT DDERR_NOROTATIONHW = MAKE_DDHRESULT(290);
inline constexpr HRESULT DDERR_NOSTRETCHHW = MAKE_DDHRESULT(310);
inline constexpr HRESULT DDERR_NOT4BITCOLOR = MAKE_DDHRESULT(316);
inline constexpr HRESULT DDERR_NOT4BITCOLORINDEX = MAKE_DDHRESULT(317);
inline constexpr HRESULT DDERR_NOT8BITCOLOR = MAKE_DDHRESULT(320);
inline constexpr HRESULT DDERR_NOTEXTUREHW = MAKE_DDHRESULT(330);
inline constexpr HRESULT DDERR_NOVSYNCHW = MAKE_DDHRESULT(335);
inline constexpr HRESULT DDERR_NOZBUFFERHW = MAKE_DDHRESULT(340);
inline constexpr HRESULT DDERR_NOZOVERLAYHW = MAKE_DDHRESULT(350);
inline constexpr HRESULT DDERR_OUTOFCAPS = MAKE_DDHRESULT(360);
inline constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
// CreateSurface returns this when a surface that asks for video memory, or a primary with its
// chain, would go past ddraw::kVideoMemoryBytes.
inline constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = MAKE_DDHRESULT(380);
inline constexpr HRESULT DDERR_OVERLAYCANTCLIP = MAKE_DDHRESULT(382);
inline constexpr HRESULT DDERR_OVERLAYCOLORKEYONLYONEACTIVE = MAKE_DDHRESULT(384);
inline constexpr HRESULT DDERR_PALETTEBUSY = MAKE_DDHRESULT(387);
inline constexpr HRESULT DDERR_COLORKEYNOTSET = MAKE_DDHRESULT(400);
inline constexpr HRESULT DDERR_SURFACEALREADYATTACHED = MAKE_DDHRESULT(410);
inline constexpr HRESULT DDERR_SURFACEALREADYDEPENDENT = MAKE_DDHRESULT(420);
inline constexpr HRESULT DDERR_SURFACEBUSY = MAKE_DDHRESULT(430);
inline constexpr HRESULT DDERR_CANTLOCKSURFACE = MAKE_DDHRESULT(435);
inline constexpr HRESULT DDERR_SURFACEISOBSCURED = MAKE_DDHRESULT(440);
inline constexpr HRESULT DDERR_SURFACELOST = MAKE_DDHRESULT(450);
inline constexpr HRESULT DDERR_SURFACENOTATTACHED = MAKE_DDHRESULT(460);
// CreateSurface checks width first, then height, then the total. An over-wide surface therefore
// reports DDERR_TOOBIGWIDTH, even when its size would also be too big.
inline constexpr HRESULT DDERR_TOOBIGHEIGHT = MAKE_DDHRESULT(470);
inline constexpr HRESULT DDERR_TOOBIGSIZE = MAKE_DDHRESULT(480);
inline constexpr HRESULT DDERR_TOOBIGWIDTH = MAKE_DDHRESULT(490);
inline constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
inline constexpr HRESULT DDERR_UNSUPPORTEDFORMAT = MAKE_DDHRESULT(510);
inline constexpr HRESULT DDERR_UNSUPPORTEDMASK = MAKE_DDHRESULT(520);
inline constexpr HRESULT DDERR_VERTICALBLANKINPROGRESS = MAKE_DDHRESULT(537);
inline constexpr HRESULT DDERR_WASSTILLDRAWING = MAKE_DDHRESULT(540);
inline constexpr HRESULT DDERR_XALIGN = MAKE_DDHRESULT(560);
inline constexpr HRESULT DDERR_INVALIDDIRECTDRAWGUID = MAKE_DDHRESULT(561);
inline constexpr HRESULT DDERR_DIRECTDRAWALREADYCREATED = MAKE_DDHRESULT(562);
inline constexpr HRESULT DDERR_NODIRECTDRAWHW = MAKE_DDHRESULT(563);
// Returned for a second primary while the device still records a first one.
inline constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = MAKE_DDHRESULT(564);
inline constexpr HRESULT DDERR_NOEMULATION = MAKE_DDHRESULT(565);
inline constexpr HRESULT DDERR_REGIONTOOSMALL = MAKE_DDHRESULT(566);
inline constexpr HRESULT DDERR_CLIPPERISUSINGHWND = MAKE_DDHRESULT(567);
inline constexpr HRESULT DDERR_NOCLIPPERATTACHED = MAKE_DDHRESULT(568);
inline constexpr HRESULT DDERR_NOHWND = MAKE_DDHRESULT(569);
inline constexpr HRESULT DDERR_HWNDSUBCLASSED = MAKE_DDHRESULT(570);
inline constexpr HRESULT DDERR_HWNDALREADYSET = MAKE_DDHRESULT(571);
inline constexpr HRESULT DDERR_NOPALETTEATTACHED = MAKE_DDHRESULT(572);
inline constexpr HRESULT DDERR_NOPALETTEHW = MAKE_DDHRESULT(573);
inline constexpr HRESULT DDERR_BLTFASTCANTCLIP = MAKE_DDHRESULT(574);
inline constexpr HRESULT DDERR_NOBLTHW = MAKE_DDHRESULT(575);
inline constexpr HRESULT DDERR_NODDROPSHW = MAKE_DDHRESULT(576);
inline constexpr HRESULT DDERR_OVERLAYNOTVISIBLE = MAKE_DDHRESULT(577);
inline constexpr HRESULT DDERR_NOOVERLAYDEST = MAKE_DDHRESULT(578);
inline constexpr HRESULT DDERR_INVALIDPOSITION = MAKE_DDHRESULT(579);
inline constexpr HRESULT DDERR_NOTAOVERLAYSURFACE = MAKE_DDHRESULT(580);
inline constexpr HRESULT DDERR_EXCLUSIVEMODEALREADYSET = MAKE_DDHRESULT(581);
inline constexpr HRESULT DDERR_NOTFLIPPABLE = MAKE_DDHRESULT(582);
inline constexpr HRESULT DDERR_CANTDUPLICATE = MAKE_DDHRESULT(583);
inline constexpr HRESULT DDERR_NOTLOCKED = MAKE_DDHRESULT(584);
inline constexpr HRESULT DDERR_CANTCREATEDC = MAKE_DDHRESULT(585);
inline constexpr HRESULT DDERR_NODC = MAKE_DDHRESULT(586);
inline constexpr HRESULT DDERR_WRONGMODE = MAKE_DDHRESULT(587);
inline constexpr HRESULT DDERR_IMPLICITLYCREATED = MAKE_DDHRESULT(588);
inline constexpr HRESULT DDERR_NOTPALETTIZED = MAKE_DDHRESULT(589);
inline constexpr HRESULT DDERR_UNSUPPORTEDMODE = MAKE_DDHRESULT(590);
inline constexpr HRESULT DDERR_NOMIPMAPHW = MAKE_DDHRESULT(591);
inline constexpr HRESULT DDERR_INVALIDSURFACETYPE = MAKE_DDHRESULT(592);
inline constexpr HRESULT DDERR_NOOPTIMIZEHW = MAKE_DDHRESULT(600);
inline constexpr HRESULT DDERR_NOTLOADED = MAKE_DDHRESULT(601);
inline constexpr HRESULT DDERR_DCALREADYCREATED = MAKE_DDHRESULT(620);
inline constexpr HRESULT DDERR_NONONLOCALVIDMEM = MAKE_DDHRESULT(630);
inline constexpr HRESULT DDERR_CANTPAGELOCK = MAKE_DDHRESULT(640);
inline constexpr HRESULT DDERR_CANTPAGEUNLOCK = MAKE_DDHRESULT(660);
inline constexpr HRESULT DDERR_NOTPAGELOCKED = MAKE_DDHRESULT(680);
inline constexpr HRESULT DDERR_MOREDATA = MAKE_DDHRESULT(690);
inline constexpr HRESULT DDERR_VIDEONOTACTIVE = MAKE_DDHRESULT(695);
inline constexpr HRESULT DDERR_DEVICEDOESNTOWNSURFACE = MAKE_DDHRESULT(699);
// Taken from the COM code for an uninitialised library, so it has no DirectDraw high word.
inline constexpr HRESULT DDERR_NOTINITIALIZED = CO_E_NOTINITIALIZED;

// ---- surface description flags ----
inline constexpr DWORD DDSD_CAPS = 0x00000001;
// The DDSD_ bits mark which description fields the caller filled. CreateSurface reads the pixel
// format and back buffer count only when their bits are set.
inline constexpr DWORD DDSD_HEIGHT = 0x00000002;
inline constexpr DWORD DDSD_WIDTH = 0x00000004;
inline constexpr DWORD DDSD_PITCH = 0x00000008;
// For a flipping primary this bit is required, and the count in dwBackBufferCount must be at least
// one.
inline constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
inline constexpr DWORD DDSD_ZBUFFERBITDEPTH = 0x00000040;
inline constexpr DWORD DDSD_ALPHABITDEPTH = 0x00000080;
inline constexpr DWORD DDSD_LPSURFACE = 0x00000800;
inline constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;
inline constexpr DWORD DDSD_CKDESTOVERLAY = 0x00002000;
inline constexpr DWORD DDSD_CKDESTBLT = 0x00004000;
inline constexpr DWORD DDSD_CKSRCOVERLAY = 0x00008000;
inline constexpr DWORD DDSD_CKSRCBLT = 0x00010000;
inline constexpr DWORD DDSD_MIPMAPCOUNT = 0x00020000;
inline constexpr DWORD DDSD_REFRESHRATE = 0x00040000;
inline constexpr DWORD DDSD_LINEARSIZE = 0x00080000;
inline constexpr DWORD DDSD_TEXTURESTAGE = 0x00100000;
// A single mask of several DDSD_ bits, for callers that set or test them together.
inline constexpr DWORD DDSD_ALL = 0x001FF9EE;

// ---- surface capabilities ----
inline constexpr DWORD DDSCAPS_ALPHA = 0x00000002;
// Every DDSCAPS_ value is a single bit of ddsCaps.dwCaps, so values combine with OR and are tested
// with AND.
inline constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
inline constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
inline constexpr DWORD DDSCAPS_FLIP = 0x00000010;
inline constexpr DWORD DDSCAPS_FRONTBUFFER = 0x00000020;
inline constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
inline constexpr DWORD DDSCAPS_OVERLAY = 0x00000080;
inline constexpr DWORD DDSCAPS_PALETTE = 0x00000100;
// A primary is always placed visible in video memory. With DDSCAPS_FLIP it also needs
// DDSCAPS_COMPLEX and exclusive mode.
inline constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
// Asking for this together with DDSCAPS_VIDEOMEMORY fails with DDERR_INVALIDCAPS.
inline constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00000800;
inline constexpr DWORD DDSCAPS_TEXTURE = 0x00001000;
inline constexpr DWORD DDSCAPS_3DDEVICE = 0x00002000;
inline constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;
inline constexpr DWORD DDSCAPS_VISIBLE = 0x00008000;
inline constexpr DWORD DDSCAPS_WRITEONLY = 0x00010000;
inline constexpr DWORD DDSCAPS_ZBUFFER = 0x00020000;
inline constexpr DWORD DDSCAPS_OWNDC = 0x00040000;
inline constexpr DWORD DDSCAPS_MIPMAP = 0x00400000;
inline constexpr DWORD DDSCAPS_ALLOCONLOAD = 0x04000000;
// CreateSurface adds this together with DDSCAPS_VIDEOMEMORY whenever it places a surface in video
// memory.
inline constexpr DWORD DDSCAPS_LOCALVIDMEM = 0x10000000;
inline constexpr DWORD DDSCAPS_NONLOCALVIDMEM = 0x20000000;
// DDSCAPS2_ values go in dwCaps2. They reuse bit positions of DDSCAPS_ values (0x2 is also
// DDSCAPS_ALPHA), so they must only be tested against the second word.
inline constexpr DWORD DDSCAPS2_HARDWAREDEVICE = 0x00000002;
inline constexpr DWORD DDSCAPS2_TEXTUREMANAGE = 0x00000010;

// ---- pixel format flags ----
inline constexpr DWORD DDPF_ALPHAPIXELS = 0x00000001;
// DDPF_ bits go in DDPIXELFORMAT::dwFlags and decide which member of each union in that record is
// in use.
inline constexpr DWORD DDPF_ALPHA = 0x00000002;
inline constexpr DWORD DDPF_FOURCC = 0x00000004;
inline constexpr DWORD DDPF_PALETTEINDEXED4 = 0x00000008;
inline constexpr DWORD DDPF_PALETTEINDEXEDTO8 = 0x00000010;
inline constexpr DWORD DDPF_PALETTEINDEXED8 = 0x00000020;
// For an RGB format, CreateSurface needs non-zero red, green and blue masks that don't overlap, at
// 16, 24 and 32 bits.
inline constexpr DWORD DDPF_RGB = 0x00000040;
// CreateSurface requires this bit exactly when DDSCAPS_ZBUFFER is asked for. The depth must then
// be 16 or 32 bits.
inline constexpr DWORD DDPF_ZBUFFER = 0x00000400;
inline constexpr DWORD DDPF_PALETTEINDEXED1 = 0x00000800;
inline constexpr DWORD DDPF_PALETTEINDEXED2 = 0x00001000;
inline constexpr DWORD DDPF_ZPIXELS = 0x00002000;
inline constexpr DWORD DDPF_STENCILBUFFER = 0x00004000;
inline constexpr DWORD DDPF_LUMINANCE = 0x00020000;

// ---- blits ----
inline constexpr DWORD DDBLT_ASYNC = 0x00000200;
// Blt takes DDBLT_ values in its flags argument, and BltFast takes DDBLTFAST_ values in its trans
// argument. The two groups are numbered separately, so a value from one group means nothing to the
// other call.
inline constexpr DWORD DDBLT_COLORFILL = 0x00000400;
inline constexpr DWORD DDBLT_DDFX = 0x00000800;
inline constexpr DWORD DDBLT_DDROPS = 0x00001000;
inline constexpr DWORD DDBLT_KEYDEST = 0x00002000;
inline constexpr DWORD DDBLT_KEYDESTOVERRIDE = 0x00004000;
inline constexpr DWORD DDBLT_KEYSRC = 0x00008000;
inline constexpr DWORD DDBLT_KEYSRCOVERRIDE = 0x00010000;
inline constexpr DWORD DDBLT_ROP = 0x00020000;
inline constexpr DWORD DDBLT_ROTATIONANGLE = 0x00040000;
inline constexpr DWORD DDBLT_ZBUFFER = 0x00080000;
inline constexpr DWORD DDBLT_WAIT = 0x01000000;
inline constexpr DWORD DDBLT_DEPTHFILL = 0x02000000;
inline constexpr DWORD DDBLT_DONOTWAIT = 0x08000000;

// NOCOLORKEY is zero. It is the absence of both key bits, not a bit that a test can detect.
inline constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x00000000;
inline constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x00000001;
inline constexpr DWORD DDBLTFAST_DESTCOLORKEY = 0x00000002;
inline constexpr DWORD DDBLTFAST_WAIT = 0x00000010;
inline constexpr DWORD DDBLTFAST_DONOTWAIT = 0x00000020;

// Bits of DDBLTFX::dwDDFX.
inline constexpr DWORD DDBLTFX_MIRRORLEFTRIGHT = 0x00000002;
inline constexpr DWORD DDBLTFX_MIRRORUPDOWN = 0x00000004;

// Bits of Flip's flags argument.
inline constexpr DWORD DDFLIP_WAIT = 0x00000001;
inline constexpr DWORD DDFLIP_EVEN = 0x00000002;
inline constexpr DWORD DDFLIP_ODD = 0x00000004;
inline constexpr DWORD DDFLIP_NOVSYNC = 0x00000008;

// SURFACEMEMORYPTR is zero, the default when no other lock bit is set, so no bit test can detect
// it.
inline constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x00000000;
inline constexpr DWORD DDLOCK_WAIT = 0x00000001;
inline constexpr DWORD DDLOCK_EVENT = 0x00000002;
inline constexpr DWORD DDLOCK_READONLY = 0x00000010;
inline constexpr DWORD DDLOCK_WRITEONLY = 0x00000020;
inline constexpr DWORD DDLOCK_NOSYSLOCK = 0x00000800;
inline constexpr DWORD DDLOCK_DONOTWAIT = 0x00004000;

// These tell GetColorKey and SetColorKey which key is meant. A surface keeps a source-blit key and
// a destination-blit key.
inline constexpr DWORD DDCKEY_COLORSPACE = 0x00000001;
inline constexpr DWORD DDCKEY_DESTBLT = 0x00000002;
inline constexpr DWORD DDCKEY_DESTOVERLAY = 0x00000004;
inline constexpr DWORD DDCKEY_SRCBLT = 0x00000008;
inline constexpr DWORD DDCKEY_SRCOVERLAY = 0x00000010;

// ---- cooperative level and display modes ----
inline constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
// Bits of SetCooperativeLevel's flags. CreateSurface makes a flipping primary only while the
// device is in exclusive mode.
inline constexpr DWORD DDSCL_ALLOWREBOOT = 0x00000002;
inline constexpr DWORD DDSCL_NOWINDOWCHANGES = 0x00000004;
inline constexpr DWORD DDSCL_NORMAL = 0x00000008;
inline constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;
inline constexpr DWORD DDSCL_ALLOWMODEX = 0x00000040;
inline constexpr DWORD DDSCL_SETFOCUSWINDOW = 0x00000080;
inline constexpr DWORD DDSCL_SETDEVICEWINDOW = 0x00000100;
inline constexpr DWORD DDSCL_CREATEDEVICEWINDOW = 0x00000200;
inline constexpr DWORD DDSCL_MULTITHREADED = 0x00000400;
inline constexpr DWORD DDSCL_FPUSETUP = 0x00000800;

// Bits for EnumDisplayModes.
inline constexpr DWORD DDEDM_REFRESHRATES = 0x00000001;
inline constexpr DWORD DDEDM_STANDARDVGAMODES = 0x00000002;
// Returned by a mode callback. CANCEL is zero, the same value as DD_OK, so DD_OK cannot be read as
// a request to go on.
inline constexpr HRESULT DDENUMRET_CANCEL = 0;
inline constexpr HRESULT DDENUMRET_OK = 1;

// ---- records ----
struct DDCOLORKEY {
    // A key given as two values. SetColorKey, GetColorKey and the four key fields of a description
    // use this record.
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};
using LPDDCOLORKEY = DDCOLORKEY*;

// The older single caps word, used by DDSURFACEDESC and by one GetAttachedSurface overload.
struct DDSCAPS {
    DWORD dwCaps;
};
using LPDDSCAPS = DDSCAPS*;

// dwCaps holds DDSCAPS_ values and dwCaps2 holds DDSCAPS2_ values.
struct DDSCAPS2 {
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
};
using LPDDSCAPS2 = DDSCAPS2*;

// Eight DWORDs in the order programs store them. CreateSurface sets dwSize to
// sizeof(DDPIXELFORMAT) in the copy it keeps.
struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    // The bit count of a colour format, or the depth in bits of a z-buffer, depending on
    // DDPF_ZBUFFER.
    union {
        DWORD dwRGBBitCount;
        DWORD dwYUVBitCount;
        DWORD dwZBufferBitDepth;
        DWORD dwAlphaBitDepth;
        DWORD dwLuminanceBitCount;
    };
    // For RGB formats these words hold colour masks. For a depth format the same words hold the
    // stencil depth and the depth mask.
    union {
        DWORD dwRBitMask;
        DWORD dwYBitMask;
        DWORD dwStencilBitDepth;
        DWORD dwLuminanceBitMask;
    };
    union {
        DWORD dwGBitMask;
        DWORD dwUBitMask;
        DWORD dwZBitMask;
    };
    union {
        DWORD dwBBitMask;
        DWORD dwVBitMask;
        DWORD dwStencilBitMask;
    };
    union {
        DWORD dwRGBAlphaBitMask;
        DWORD dwYUVAlphaBitMask;
        DWORD dwLuminanceAlphaBitMask;
        DWORD dwRGBZBitMask;
        DWORD dwYUVZBitMask;
    };
};
using LPDDPIXELFORMAT = DDPIXELFORMAT*;
// Fixes the record at 32 bytes, so it sits at the same offset in every description a program lays
// out.
static_assert(sizeof(DDPIXELFORMAT) == 32);

// CreateSurface copies this record and completes its caps, size and format, leaving the caller's
// record untouched.
struct DDSURFACEDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    // Pitch and linear size share one word, so setting one overwrites the other.
    union {
        LONG lPitch;
        DWORD dwLinearSize;
    };
    // The back-buffer count shares a word with dwDepth. CreateSurface reads it only for a flipping
    // primary with DDSD_BACKBUFFERCOUNT set.
    union {
        DWORD dwBackBufferCount;
        DWORD dwDepth;
    };
    union {
        DWORD dwMipMapCount;
        DWORD dwRefreshRate;
    };
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    // A pointer, so the size of this record follows the target's pointer width, unlike
    // DDPIXELFORMAT's fixed 32 bytes.
    void* lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    // Four caps words against DDSURFACEDESC's one, so this record is longer and ends with
    // dwTextureStage.
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage;
};
using LPDDSURFACEDESC2 = DDSURFACEDESC2*;

// The older description (DirectX 5 interfaces): the same fields up to the caps, with one caps word.
struct DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    union {
        LONG lPitch;
        DWORD dwLinearSize;
    };
    // In this older record the back-buffer count has a word of its own. The z-buffer depth instead
    // shares the next word with the mipmap count and refresh rate.
    DWORD dwBackBufferCount;
    union {
        DWORD dwMipMapCount;
        DWORD dwZBufferBitDepth;
        DWORD dwRefreshRate;
    };
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    void* lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    // With only one caps word, DDSCAPS2_ values have no place in this record.
    DDSCAPS ddsCaps;
};
using LPDDSURFACEDESC = DDSURFACEDESC*;

#include "platform/ddraw/Forward.h"

// Blit effects. Programs fill only the size, the fill colour or depth and the colour keys; the
// size field is not checked (the 32-bit record was 100 bytes).
struct DDBLTFX {
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwROP;
    DWORD dwDDROP;
    DWORD dwRotationAngle;
    DWORD dwZBufferOpCode;
    DWORD dwZBufferLow;
    DWORD dwZBufferHigh;
    DWORD dwZBufferBaseDest;
    DWORD dwZDestConstBitDepth;
    DWORD dwZDestConst;
    DWORD dwZSrcConstBitDepth;
    DWORD dwZSrcConst;
    DWORD dwAlphaEdgeBlendBitDepth;
    DWORD dwAlphaEdgeBlend;
    DWORD dwReserved;
    DWORD dwAlphaDestConstBitDepth;
    DWORD dwAlphaDestConst;
    DWORD dwAlphaSrcConstBitDepth;
    DWORD dwAlphaSrcConst;
    // One word, read as a colour, a depth or a raw pixel value depending on the blit.
    union {
        DWORD dwFillColor;
        DWORD dwFillDepth;
        DWORD dwFillPixel;
    };
    DDCOLORKEY ddckDestColorkey;
    DDCOLORKEY ddckSrcColorkey;
};
using LPDDBLTFX = DDBLTFX*;

// What GetCaps reports of the driver (the fields programs read).
struct DDCAPS {
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCKeyCaps;
    DWORD dwFXCaps;
    DWORD dwPalCaps;
    DWORD dwZBufferBitDepths;
    DWORD dwVidMemTotal;
    DWORD dwVidMemFree;
    DDSCAPS ddsCaps;
};
using LPDDCAPS = DDCAPS*;

// Bits of DDCAPS::dwCaps.
inline constexpr DWORD DDCAPS_BLT = 0x00000040;
inline constexpr DWORD DDCAPS_BLTSTRETCH = 0x00000200;
inline constexpr DWORD DDCAPS_COLORKEY = 0x00400000;
inline constexpr DWORD DDCAPS_BLTCOLORFILL = 0x04000000;
// The low bit of the same dwCaps word as the blit bits above.
inline constexpr DWORD DDCAPS_3D = 0x00000001;
// A bit of dwCKeyCaps, not of dwCaps.
inline constexpr DWORD DDCKEYCAPS_SRCBLT = 0x00000200;

using LPDDENUMMODESCALLBACK2 = HRESULT (*)(DDSURFACEDESC2* mode, void* context);
using LPDDENUMCALLBACKA = BOOL (*)(GUID* guid, char* description, char* driverName, void* context);
