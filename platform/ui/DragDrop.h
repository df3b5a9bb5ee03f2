#pragma once
// Drag and drop between the windows of a program: a drag carries blocks of bytes by clipboard
// format; windows register a drop target; DoDragDrop runs a nested loop on the window queue until
// the button is let go (a drop where a target accepts) or Escape is pressed. Files dropped onto
// the display from the desktop come to the window under the pointer as a list of files (HDROP).

#include "platform/ui/WinUser.h"
#include "platform/win32/Memory.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

using DROPEFFECT = DWORD;
inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
inline constexpr DROPEFFECT DROPEFFECT_LINK = 4;
inline constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
inline constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
inline constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100u);
inline constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101u);
inline constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102u);

inline constexpr UINT CF_HDROP = 15;
inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;

// A drop-file list is a global block: this header, then the names, each ended by a zero, and a
// final zero.
struct DROPFILES {
    DWORD pFiles { sizeof(DROPFILES) };
    POINT pt { 0, 0 };
    BOOL fNC { FALSE };
    BOOL fWide { FALSE };
};
using HDROP = HGLOBAL;

// The name at `index` copied into `buffer` (its length); with index 0xFFFFFFFF the count of names;
// with no buffer the length the name needs.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
inline UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size)
{
    return DragQueryFileA(drop, index, buffer, size);
}
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);
// The window takes files dropped from the desktop as WM_DROPFILES (when no drop target is registered).
void DragAcceptFiles(HWND window, BOOL accept);

namespace ui {

// What a drag offers: a copy of each block by its clipboard format.
class DragData {
public:
    void Set(UINT format, HGLOBAL block);
    void SetBytes(UINT format, std::vector<std::uint8_t> bytes) { m_blocks[format] = std::move(bytes); }
    bool Has(UINT format) const { return m_blocks.count(format) != 0; }
    // A new block with the bytes (the caller frees it), or null.
    HGLOBAL Get(UINT format) const;
    void Clear() { m_blocks.clear(); }
    bool Empty() const { return m_blocks.empty(); }

private:
    std::map<UINT, std::vector<std::uint8_t>> m_blocks;
};

// A drop-file list of these paths (ANSI), dropped at `point`.
HGLOBAL MakeDropFiles(std::span<const std::string> paths, POINT point);

// A window's drop target: told where the pointer is (screen pixels) with the keys and buttons
// held (MK_ flags); answers the effect a drop there would have.
class DropTarget {
public:
    virtual ~DropTarget() = default;
    virtual DROPEFFECT DragEnter(HWND window, const DragData& data, DWORD keys, POINT screen) = 0;
    virtual DROPEFFECT DragOver(HWND window, const DragData& data, DWORD keys, POINT screen) = 0;
    virtual void DragLeave(HWND window) = 0;
    virtual DROPEFFECT Drop(HWND window, const DragData& data, DROPEFFECT effect, POINT screen) = 0;
};

HRESULT RegisterDragDrop(HWND window, DropTarget* target);
HRESULT RevokeDragDrop(HWND window);

// Runs the drag until a drop (DRAGDROP_S_DROP, *effect what the target did) or a cancel
// (DRAGDROP_S_CANCEL, *effect none). The pointer shows the effect a drop would have.
HRESULT DoDragDrop(const DragData& data, DROPEFFECT allowed, DROPEFFECT* effect);
// The effects the source of the drag now running allows (copy, move and link outside a drag).
DROPEFFECT DragAllowedEffects();

// The pointer shapes of a drag: no drop, copy, move.
HCURSOR DragCursor(DROPEFFECT effect);

// Files from the desktop dropped at a point of the screen: to the drop target under it, or as
// WM_DROPFILES to the window under it that accepts files. False when no window took them.
bool DeliverDroppedFiles(std::span<const std::string> paths, POINT screen);

} // namespace ui
