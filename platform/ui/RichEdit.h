#pragma once
// The rich-edit control's messages and records ("RichEdit20A", also as "RICHEDIT"): its text in
// runs of character format, the selection, and stream-out as RTF or plain text.

#include "platform/richedit/CharFormat.h"
#include "platform/ui/WinUser.h"

inline constexpr const char* RICHEDIT_CLASSA = "RichEdit20A";
inline constexpr UINT EM_EXGETSEL = WM_USER + 52;
inline constexpr UINT EM_EXSETSEL = WM_USER + 55;
inline constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;
inline constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;
inline constexpr UINT EM_STREAMOUT = WM_USER + 74;
inline constexpr UINT SCF_DEFAULT = 0x0000;
inline constexpr UINT SCF_SELECTION = 0x0001;
inline constexpr UINT SCF_ALL = 0x0004;
inline constexpr UINT SF_TEXT = 0x0001;
inline constexpr UINT SF_RTF = 0x0002;

using LPBYTE = BYTE*;

struct CHARRANGE {
    LONG cpMin { 0 };
    LONG cpMax { 0 };
};

// Called with each piece of the stream: `written` is set to what was taken; non-zero stops.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* written);
struct EDITSTREAM {
    DWORD_PTR dwCookie { 0 };
    DWORD dwError { 0 };
    EDITSTREAMCALLBACK pfnCallback { nullptr };
};
