// Drop-file lists, the drop-target registry and the drag loop.

#include "platform/ui/DragDrop.h"

#include "platform/display/Events.h"
#include "platform/display/Input.h"
#include "platform/display/VirtualKeys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalEnd.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/Windows.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Success result returned by RegisterDragDrop and RevokeDragDrop.
constexpr HRESULT kDropOk = 0;

// The registry and its lock are function-local statics, so they exist from first use. Each read or
// change of the map holds this lock.
std::mutex& DropRegistryLock()
{
    static std::mutex lock;
    return lock;
}

// Maps each registered window to its raw target pointer. The target must stay valid until
// RevokeDragDrop removes it.
std::map<HWND, ui::DropTarget*>& DropRegistry()
{
    static std::map<HWND, ui::DropTarget*> targets;
    return targets;
}

// The names of a drop-file list, read within the block's bounds.
std::vector<std::string> NamesOf(HDROP drop)
{
    // The block starts with a DWORD offset to the first name. Names run from there, each ended by
    // a zero, until an empty name or the block's end.
    std::vector<std::string> names;
    const SIZE_T size = GlobalSize(drop);
    const auto* bytes = static_cast<const char*>(GlobalLock(drop));
    if (bytes == nullptr)
        return names;
    DWORD offset = 0;
    // A block too small to hold the offset leaves it 0, which fails the loop's offset check, so no
    // names are read.
    if (size >= sizeof offset)
        std::memcpy(&offset, bytes, sizeof offset);
    for (SIZE_T at = offset; offset >= sizeof offset && at < size && bytes[at] != '\0';) {
        // strnlen is bounded by the bytes left, so a last name without its zero ends at the
        // block's end; `at` then passes `size` and the loop stops.
        const SIZE_T length = strnlen(bytes + at, size - at);
        names.emplace_back(bytes + at, length);
        at += length + 1;
    }
    GlobalUnlock(drop);
    return names;
}

// The registered window at or above `window`, with its target.
std::pair<HWND, ui::DropTarget*> TargetAt(HWND window)
{
    std::lock_guard guard(DropRegistryLock());
    // The walk climbs parents only while the window has WS_CHILD. The search stops at the first
    // top-level window, so a registration on an owner window is never found.
    for (HWND w = window; w != nullptr; w = (GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
        const auto it = DropRegistry().find(w);
        if (it != DropRegistry().end())
            return *it;
    }
    return { nullptr, nullptr };
}

DWORD ModifierKeys()
{
    DWORD keys = 0;
    // GetKeyState is negative while the key is held down.
    if (GetKeyState(VK_CONTROL) < 0)
        keys |= display::MK_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0)
        keys |= display::MK_SHIFT;
    return keys;
}

bool IsMouseInput(UINT message)
{
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

// One drag: where the pointer is, which target it is over and what a drop would do.
class DragLoop {
public:
    DragLoop(const ui::DragData& data, DROPEFFECT allowed)
        : m_data(data)
        , m_allowed(allowed)
    {
    }

    HRESULT Run(DROPEFFECT& effect)
    {
        // The loop sets the cursor for each effect, so the cursor from before the drag is put back
        // at the end.
        const HCURSOR savedCursor = GetCursor();
        const bool headless = ui::IsHeadless();
        auto lastInput = std::chrono::steady_clock::now();
        std::optional<HRESULT> result;
        // The first Track runs at the current cursor position with the left button assumed held.
        // The target under the pointer is entered before any message arrives.
        m_point = CursorPoint();
        // The pointer belongs to the drag wherever it goes, over windows or not.
        if (GetCapture() == nullptr)
            if (HWND under = WindowFromPoint(m_point))
                SetCapture(under);
        Track(m_point, display::MK_LBUTTON | ModifierKeys());
        const ui::ModalLoopScope running;
        while (!result) {
            // The program is to end (or a window closed): the drag is dropped nowhere.
            if (running.EndAsked()) {
                result = Cancel();
                break;
            }
            MSG msg;
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // An end request that arrives while the queue is empty goes back to the loop head,
                // which cancels instead of waiting.
                if (running.EndAsked())
                    continue;
                const DWORD timeout = ui::UnansweredTimeout();
                // With no display, a drag nobody moves would never end. For example, with a
                // timeout of 5000, no mouse or key input for over 5 s cancels it.
                if (headless && timeout != 0
                    && std::chrono::steady_clock::now() - lastInput > std::chrono::milliseconds(timeout)) {
                    std::fprintf(stderr, "unanswered drag: cancelled\n");
                    result = Cancel();
                    break;
                }
                ui::RunIdleHook();
                // A bounded wait brings the loop back to check the timeout even when no message
                // arrives.
                if (headless)
                    ui::WaitMessageFor(50);
                else
                    WaitMessage();
                continue;
            }
            if (msg.message == WM_QUIT) {
                // The quit is posted again so the loop outside the drag still sees it after the
                // drag cancels.
                PostQuitMessage(static_cast<int>(msg.wParam));
                result = Cancel();
            } else if (IsMouseInput(msg.message)) {
                lastInput = std::chrono::steady_clock::now();
                result = OnMouse(msg);
            } else if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
                lastInput = std::chrono::steady_clock::now();
                result = OnKey(msg);
            } else {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        if (GetCapture() != nullptr)
            ReleaseCapture();
        SetCursor(savedCursor);
        // The effect is reported only for a drop; a cancel always reports none.
        effect = *result == DRAGDROP_S_DROP ? m_effect : DROPEFFECT_NONE;
        return *result;
    }

private:
    static POINT CursorPoint()
    {
        POINT p { 0, 0 };
        GetCursorPos(&p);
        return p;
    }

    // The pointer at a new place or with other keys: leave the old target, enter or ask the new one.
    void Track(POINT screen, DWORD keys)
    {
        m_point = screen;
        // Only the button bits are kept, so OnKey can track again with fresh Ctrl and Shift state
        // and the same buttons.
        m_buttons = keys & (display::MK_LBUTTON | display::MK_RBUTTON);
        const auto [window, target] = TargetAt(WindowFromPoint(screen));
        // A change of window sends DragLeave to the old target and DragEnter to the new one. The
        // answer is masked by the source's allowed effects. For example, a target answering
        // COPY|MOVE when only COPY is allowed gives COPY.
        if (window != m_window) {
            if (m_target != nullptr && IsWindow(m_window))
                m_target->DragLeave(m_window);
            m_window = window;
            m_target = target;
            m_effect = m_target != nullptr ? m_target->DragEnter(m_window, m_data, keys, screen) & m_allowed : DROPEFFECT_NONE;
        } else if (m_target != nullptr) {
            m_effect = m_target->DragOver(m_window, m_data, keys, screen) & m_allowed;
        } else {
            m_effect = DROPEFFECT_NONE;
        }
        SetCursor(ui::DragCursor(m_effect));
    }

    HRESULT Cancel()
    {
        // DragLeave is skipped when the window has been destroyed. Calling Cancel again after it
        // has already run does nothing further.
        if (m_target != nullptr && IsWindow(m_window))
            m_target->DragLeave(m_window);
        m_target = nullptr;
        m_effect = DROPEFFECT_NONE;
        return DRAGDROP_S_CANCEL;
    }

    HRESULT Finish()
    {
        // No target, a refused effect, or a destroyed window turns the release into a cancel.
        if (m_target == nullptr || m_effect == DROPEFFECT_NONE || !IsWindow(m_window))
            return Cancel();
        // The drag is over: a question the target asks before it takes the drop needs the mouse.
        if (GetCapture() != nullptr)
            ReleaseCapture();
        // The target's answer is masked again by the allowed effects and becomes the effect Run
        // reports.
        m_effect = m_target->Drop(m_window, m_data, m_effect, m_point) & m_allowed;
        return DRAGDROP_S_DROP;
    }

    std::optional<HRESULT> OnMouse(const MSG& msg)
    {
        if (msg.message == WM_MOUSEWHEEL)
            return std::nullopt;
        // Mouse coordinates come relative to the client area of msg.hwnd, and are turned into
        // screen points for WindowFromPoint and the targets.
        POINT screen { GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam) };
        ClientToScreen(msg.hwnd, &screen);
        const auto keys = static_cast<DWORD>(LOWORD(msg.wParam));
        switch (msg.message) {
        case WM_MOUSEMOVE:
            // The button let go where the loop could not see it ends the drag as a release would.
            if (!(keys & (display::MK_LBUTTON | display::MK_RBUTTON)))
                return Finish();
            Track(screen, keys);
            return std::nullopt;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // A button-up message's key state no longer has the released button. It is added back
            // so the final Track tells the target which button ended the drag.
            Track(screen, keys | (msg.message == WM_LBUTTONUP ? display::MK_LBUTTON : display::MK_RBUTTON));
            return Finish();
        // Button presses and other mouse messages during the drag are swallowed.
        default:
            return std::nullopt;
        }
    }

    std::optional<HRESULT> OnKey(const MSG& msg)
    {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            return Cancel();
        // Pressing or releasing Ctrl or Shift can change the effect without moving the pointer, so
        // the target is asked again at the last point.
        if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && (msg.wParam == VK_CONTROL || msg.wParam == VK_SHIFT))
            Track(m_point, m_buttons | ModifierKeys());
        return std::nullopt;
    }

    // A reference: the drag data must outlive the loop, as it does for the call to DoDragDrop.
    const ui::DragData& m_data;
    DROPEFFECT m_allowed;
    POINT m_point { 0, 0 };
    DWORD m_buttons { display::MK_LBUTTON };
    HWND m_window { nullptr };
    ui::DropTarget* m_target { nullptr };
    DROPEFFECT m_effect { DROPEFFECT_NONE };
};

} // namespace

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size)
{
    // Each call parses the whole list again.
    const std::vector<std::string> names = NamesOf(drop);
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(names.size());
    if (index >= names.size())
        return 0;
    const std::string& name = names[index];
    // With no room given, the result is the name's length without its ending zero.
    if (buffer == nullptr || size == 0)
        return static_cast<UINT>(name.size());
    // A name longer than the buffer is cut to fit with its zero. For example, "abc.txt" with size
    // 5 copies "abcd" and returns 4.
    const std::size_t n = std::min<std::size_t>(name.size(), size - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* point)
{
    const auto* header = static_cast<const DROPFILES*>(GlobalLock(drop));
    // A block shorter than the header returns FALSE and leaves *point unchanged.
    if (header == nullptr || point == nullptr || GlobalSize(drop) < sizeof(DROPFILES)) {
        if (header != nullptr)
            GlobalUnlock(drop);
        return FALSE;
    }
    *point = header->pt;
    // TRUE means the point is in the client area; a point in the nonclient area gives FALSE.
    const BOOL client = !header->fNC;
    GlobalUnlock(drop);
    return client;
}

void DragFinish(HDROP drop)
{
    // The handle is invalid after this call.
    GlobalFree(drop);
}

void DragAcceptFiles(HWND window, BOOL accept)
{
    const auto ex = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
    // DeliverDroppedFiles checks this flag only for windows with no registered drop target.
    SetWindowLongPtrA(window, GWL_EXSTYLE, static_cast<LONG_PTR>(accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~WS_EX_ACCEPTFILES)));
}

namespace ui {

void DragData::Set(UINT format, HGLOBAL block)
{
    const SIZE_T size = GlobalSize(block);
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
    if (bytes == nullptr)
        return;
    // The bytes are copied, so the caller keeps and frees its block. Setting a format again
    // replaces its earlier bytes.
    m_blocks[format].assign(bytes, bytes + size);
    GlobalUnlock(block);
}

HGLOBAL DragData::Get(UINT format) const
{
    const auto it = m_blocks.find(format);
    if (it == m_blocks.end())
        return nullptr;
    // Each call makes a new block, at least one byte long, so a format with no bytes still gives a
    // non-null block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::max<SIZE_T>(1, it->second.size()));
    if (block == nullptr)
        return nullptr;
    if (void* bytes = GlobalLock(block)) {
        if (!it->second.empty())
            std::memcpy(bytes, it->second.data(), it->second.size());
        GlobalUnlock(block);
    }
    return block;
}

HGLOBAL MakeDropFiles(std::span<const std::string> paths, POINT point)
{
    // The size is the header, each name with its zero, and the list's final zero. For example, "a"
    // and "bc" take sizeof(DROPFILES) + 6.
    SIZE_T size = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths)
        size += p.size() + 1;
    // The zero-filled block supplies every terminator. The default header's pFiles points just
    // past the header, where the names are written.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (bytes == nullptr)
        return block;
    DROPFILES header;
    header.pt = point;
    std::memcpy(bytes, &header, sizeof header);
    char* out = bytes + sizeof header;
    for (const std::string& p : paths) {
        std::memcpy(out, p.data(), p.size());
        out += p.size() + 1;
    }
    GlobalUnlock(block);
    return block;
}

HRESULT RegisterDragDrop(HWND window, DropTarget* target)
{
    if (!IsWindow(window) || target == nullptr)
        return DRAGDROP_E_INVALIDHWND;
    std::lock_guard guard(DropRegistryLock());
    // A window can hold only one target; registering again is refused and keeps the first.
    return DropRegistry().emplace(window, target).second ? kDropOk : DRAGDROP_E_ALREADYREGISTERED;
}

HRESULT RevokeDragDrop(HWND window)
{
    std::lock_guard guard(DropRegistryLock());
    return DropRegistry().erase(window) != 0 ? kDropOk : DRAGDROP_E_NOTREGISTERED;
}

namespace {
// Per thread, with all three effects allowed outside a drag.
thread_local DROPEFFECT t_dragAllowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
} // namespace

DROPEFFECT DragAllowedEffects()
{
    return t_dragAllowed;
}

HRESULT DoDragDrop(const DragData& data, DROPEFFECT allowed, DROPEFFECT* effect)
{
    DROPEFFECT done = DROPEFFECT_NONE;
    DragLoop loop(data, allowed);
    // The outer value is saved and put back, so a drag started from inside another drag's
    // callbacks restores the first drag's allowed effects.
    const DROPEFFECT outer = t_dragAllowed;
    t_dragAllowed = allowed;
    const HRESULT result = loop.Run(done);
    t_dragAllowed = outer;
    if (effect != nullptr)
        *effect = done;
    return result;
}

HCURSOR DragCursor(DROPEFFECT effect)
{
    // Three distinct handles; the display draws its own pointer for each.
    static gdi::Icon none;
    static gdi::Icon copy;
    static gdi::Icon move;
    // MOVE is checked before COPY, so COPY|MOVE shows the move pointer. LINK alone shows the
    // no-drop pointer.
    if (effect & DROPEFFECT_MOVE)
        return &move;
    if (effect & DROPEFFECT_COPY)
        return &copy;
    return &none;
}

bool DeliverDroppedFiles(std::span<const std::string> paths, POINT screen)
{
    HWND under = WindowFromPoint(screen);
    if (under == nullptr || paths.empty())
        return false;
    const auto [window, target] = TargetAt(under);
    if (target != nullptr) {
        DragData data;
        HGLOBAL list = MakeDropFiles(paths, screen);
        data.Set(CF_HDROP, list);
        // Set copied the bytes, so the temporary list is freed at once.
        GlobalFree(list);
        const DWORD keys = ModifierKeys();
        // The target is asked through DragEnter then DragOver, as a live drag would ask it. A
        // refusal at either step sends DragLeave and reports that nothing took the files.
        DROPEFFECT effect = target->DragEnter(window, data, keys, screen);
        if (effect == DROPEFFECT_NONE) {
            target->DragLeave(window);
            return false;
        }
        effect = target->DragOver(window, data, keys, screen);
        if (effect == DROPEFFECT_NONE) {
            target->DragLeave(window);
            return false;
        }
        // The effect is not masked by DragAllowedEffects here, and the return value of Drop is
        // ignored.
        target->Drop(window, data, effect, screen);
        return true;
    }
    // The same parent walk as TargetAt finds the nearest window that accepts files. The list's
    // point is given in that window's client coordinates.
    for (HWND w = under; w != nullptr; w = (GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr)
        if (GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) {
            POINT client = screen;
            ScreenToClient(w, &client);
            // The window owns the list from here and lets it go with DragFinish.
            PostMessageA(w, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDropFiles(paths, client)), 0);
            return true;
        }
    return false;
}

} // namespace ui
