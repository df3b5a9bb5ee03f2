#include "zolt/shell/Cursor.h"

#include "zolt/shell/CursorOwner.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzySprite.h"

#include "platform/display/Input.h"
#include "platform/gdi/Gdi.h"
#include "platform/win32/Time.h"

using namespace zolt::cursor;

namespace {

// Unsigned difference, so that the millisecond counter may wrap.
bool Reached(DWORD now, DWORD when)
{
    return DWORD(now - when) < 0x8000'0000u;
}

} // namespace

zoltCursor::zoltCursor() = default;
zoltCursor::~zoltCursor() = default;

bool zoltCursor::Init(zoltCursorOwner* owner, const rtzySpriteList& sprites, int screenWidth, int screenHeight)
{
    m_initialised = false;
    m_owner = owner;
    m_sheets.clear();
    m_frames.clear();
    for (const SheetSpec& spec : kSheets) {
        rtzySprite* sheet = sprites.Find(spec.name);
        if (sheet == nullptr) {
            m_sheets.clear();
            return false;
        }
        m_sheets.push_back(sheet);
    }

    unsigned total = 0;
    for (const rtzySprite* sheet : m_sheets)
        total += unsigned(sheet->GetFrameCount());
    DebugLog("\r\nTotal number of quib animation frames is: %u", total);

    m_frames.reserve(total);
    for (std::size_t sheet = 0; sheet < m_sheets.size(); ++sheet) {
        for (int frame = 0; frame < m_sheets[sheet]->GetFrameCount(); ++frame)
            m_frames.push_back({ std::int32_t(sheet), frame });
    }

    m_screenWidth = screenWidth;
    m_screenHeight = screenHeight;
    Show(0);
    SetPosition(screenWidth / 2 - FrameWidth() / 2, screenHeight - FrameHeight());
    m_direction = 0;
    m_hotSpotX = kRestHotSpotX;
    m_hotSpotY = kRestHotSpotY;
    m_initialised = true;
    return true;
}

void zoltCursor::SetActive(bool active)
{
    m_initialised = active && !m_frames.empty();
}

void zoltCursor::Tick()
{
    if (!m_initialised)
        return;
    RunStateMachine();
    const DWORD now = timeGetTime();
    if (m_scriptRunning && Reached(now, m_nextStep)) {
        StepScript();
        m_nextStep = now + m_stepInterval;
    }
    m_direction = 0;
}

void zoltCursor::Play(Script script)
{
    m_script = script;
    m_position = 0;
    // A loop belongs to the script that started it; a stray loop end leaves at once.
    m_loopStart = 0;
    m_loopKind = kLoopCounted;
    m_loopCounter = 0;
    m_scriptRunning = true;
    m_locked = false;
    m_nextStep = timeGetTime();
}

void zoltCursor::RunStateMachine()
{
    const bool idle = !m_scriptRunning;
    switch (m_state) {
    case 2:
        if (idle)
            m_state = 0;
        return;
    case 3:
    case 4: {
        if (!idle)
            return;
        const int towards = m_state == 3 ? 1 : 2;
        if (m_direction == towards) {
            Play(towards == 1 ? kDriftLeft : kDriftRight);
            m_state = towards == 1 ? 5 : 6;
        } else {
            Show(kRestFrame);
            m_state = 0;
        }
        return;
    }
    case 5:
    case 6: {
        if (!idle)
            return;
        const int towards = m_state == 5 ? 1 : 2;
        if (m_direction == towards) {
            Play(towards == 1 ? kDriftLeft : kDriftRight);
        } else {
            Play(towards == 1 ? kStopLeft : kStopRight);
            m_state = 0;
        }
        return;
    }
    case 7:
        if (!ControlUnder(m_x + kRestHotSpotX, m_y + kRestHotSpotY) && !ControlUnder(m_x, m_y)) {
            Play(kUnpoint);
            m_state = 2;
        }
        return;
    case 8:
        Play(kTarget);
        m_state = 9;
        return;
    case 9:
    case 11:
        m_busy = true;
        return;
    case 10:
        Play(kDelete);
        m_state = 11;
        return;
    case 12:
        m_busy = false;
        m_locked = false;
        m_scriptRunning = false;
        SetMode(kPointerPlain);
        SetHotSpotOffset(kRestHotSpotX, kRestHotSpotY);
        Show(kRestFrame);
        m_state = 0;
        return;
    case 28:
        if (idle) {
            m_onTop = false;
            m_stepInterval = 50;
            Play(kFilmIn);
            m_state = 29;
        }
        return;
    case 29:
        if (idle)
            m_onTop = true;
        return;
    case 30:
        if (idle) {
            m_stepInterval = 50;
            Play(kFilmOut);
            m_state = 2;
        }
        return;
    default:
        // State 0 and any state nobody knows: the plain pointer's hover and lean.
        if (m_mode != kPointerPlain)
            return;
        if (ControlUnder(m_x, m_y)) {
            Play(kPoint);
            m_state = 7;
        } else if (m_direction == 1 || m_direction == 2) {
            TakeRestingHotSpot();
            Play(m_direction == 1 ? kLeanLeft : kLeanRight);
            m_state = m_direction == 1 ? 3 : 4;
        }
        return;
    }
}

bool zoltCursor::Operands(std::int32_t* out, int count)
{
    if (m_script.size() - m_position < std::size_t(count))
        return false;
    for (int i = 0; i < count; ++i)
        out[i] = m_script[m_position++];
    return true;
}

void zoltCursor::EndScript()
{
    m_scriptRunning = false;
    m_stepInterval = 0;
}

void zoltCursor::StepScript()
{
    // A script that runs out of words ends as its end word would.
    if (m_position >= m_script.size()) {
        EndScript();
        return;
    }
    const std::int32_t word = m_script[m_position++];
    if (word > 0) {
        Show(word);
        return;
    }
    std::int32_t operand[3];
    switch (word) {
    case kShowAt:
        if (!Operands(operand, 3))
            return EndScript();
        m_drawOffsetX = operand[0];
        m_drawOffsetY = operand[1];
        Show(operand[2]);
        return;
    case kHotSpot:
        if (!Operands(operand, 2))
            return EndScript();
        SetHotSpotOffset(operand[0], operand[1]);
        return;
    case kNop13:
    case kNop12:
    case kNop11:
        return;
    case kLoopForever4:
    case kLoopForever3:
    case kLoopPastRight:
    case kLoopPastLeft:
        m_loopStart = m_position;
        m_loopKind = word == kLoopForever4 ? kLoopEndless4
            : word == kLoopForever3        ? kLoopEndless3
            : word == kLoopPastRight       ? kLoopRightEdge
                                           : kLoopLeftEdge;
        return;
    case kSyncCursor:
        MovePointerToHotSpot();
        m_locked = false;
        return;
    case kLock:
        m_locked = true;
        return;
    case kLoopEnd:
        if (!LeaveLoop())
            m_position = m_loopStart;
        return;
    case kLoopCount:
        if (!Operands(operand, 1))
            return EndScript();
        m_loopCounter = operand[0];
        m_loopKind = kLoopCounted;
        m_loopStart = m_position;
        return;
    case kMove:
        if (!Operands(operand, 3))
            return EndScript();
        // While the mouse leads, the click point stays under the pointer: the pictures are
        // drawn in place. A locked flight moves the pointer's picture by itself.
        if (m_locked) {
            m_x += operand[0];
            m_y += operand[1];
        }
        Show(operand[2]);
        return;
    default:
        // -1, 0 and every word below -15.
        EndScript();
        return;
    }
}

bool zoltCursor::LeaveLoop()
{
    switch (m_loopKind) {
    case kLoopCounted:
        return --m_loopCounter < 0;
    case kLoopLeftEdge:
        return m_x < -FrameWidth();
    case kLoopRightEdge:
        return m_x > m_screenWidth + FrameWidth();
    default:
        return false;
    }
}

void zoltCursor::Show(std::int32_t frame)
{
    // Scripts name only frames of the table; anything else keeps the picture.
    if (frame < 0 || std::size_t(frame) >= m_frames.size())
        return;
    m_frame = frame;
    m_sheet = m_frames[std::size_t(frame)].sheet;
    m_sheetFrame = m_frames[std::size_t(frame)].frame;
}

bool zoltCursor::ControlUnder(int x, int y) const
{
    return m_owner != nullptr && m_owner->HitTestControls(x, y);
}

int zoltCursor::FrameWidth() const
{
    return m_sheets.empty() ? 0 : m_sheets[std::size_t(m_sheet)]->GetFrameWidth();
}

int zoltCursor::FrameHeight() const
{
    return m_sheets.empty() ? 0 : m_sheets[std::size_t(m_sheet)]->GetFrameHeight();
}

void zoltCursor::Draw(rtzyDirectDrawSurface4& surface)
{
    if (!m_initialised)
        return;
    rtzySprite* sheet = m_sheets[std::size_t(m_sheet)];
    sheet->m_currentFrame = m_sheetFrame;
    sheet->SetPosition(m_x + m_drawOffsetX, m_y + m_drawOffsetY);
    sheet->Draw(surface, true);
}

int zoltCursor::SetState(int state)
{
    m_state = state;
    return 1;
}

void zoltCursor::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
    MovePointerToHotSpot();
}

void zoltCursor::MovePointerToHotSpot()
{
    const POINT hotSpot = GetHotSpot();
    SetCursorPos(hotSpot.x, hotSpot.y);
}

void zoltCursor::SetHotSpotOffset(int x, int y)
{
    // The picture moves so that its new click point lies where the old one did, under the
    // system pointer; a locked pointer goes its own way until it is put back under the mouse.
    if (!m_locked) {
        m_x += m_hotSpotX - x;
        m_y += m_hotSpotY - y;
    }
    m_hotSpotX = x;
    m_hotSpotY = y;
}

POINT zoltCursor::GetPosition() const
{
    return { m_x + m_drawOffsetX, m_y + m_drawOffsetY };
}

POINT zoltCursor::GetHotSpot() const
{
    return { m_x + m_drawOffsetX + m_hotSpotX, m_y + m_drawOffsetY + m_hotSpotY };
}

void zoltCursor::CentreOnScreen()
{
    if (!m_initialised)
        return;
    m_x = m_screenWidth / 2 - FrameWidth() / 2;
    m_y = m_screenHeight / 2 - FrameHeight() / 2;
    MovePointerToHotSpot();
}

bool zoltCursor::IntersectsRect(const RECT& rect) const
{
    if (!m_initialised)
        return false;
    const RECT mine { m_x, m_y, m_x + FrameWidth(), m_y + FrameHeight() };
    RECT meet {};
    return IntersectRect(&meet, &mine, &rect) != FALSE;
}

void zoltCursor::OnMouseMove(int x, int y)
{
    if (!m_initialised || m_locked)
        return;
    // The mouse position is the click point: the picture is drawn with its hot spot there, so
    // what the user points at with the porter's finger is where the system's pointer is.
    const int cornerX = x - m_drawOffsetX - m_hotSpotX;
    const int cornerY = y - m_drawOffsetY - m_hotSpotY;
    m_direction = cornerX == m_x ? 0 : cornerX < m_x ? 1
                                                     : 2;
    m_x = cornerX;
    m_y = cornerY;
    // The next pass leans the plain pointer into its resting pictures; a click that comes first
    // (a quick click right after the move) must already land at the hand drawn there.
    if (m_state == 0 && m_mode == kPointerPlain && m_direction != 0 && !ControlUnder(m_x, m_y))
        TakeRestingHotSpot();
}

void zoltCursor::TakeRestingHotSpot()
{
    // A click's point leaves the pointing hand's hot spot; the lean goes back to the resting
    // pictures, so their click point comes back with them.
    SetHotSpotOffset(kRestHotSpotX, kRestHotSpotY);
}

void zoltCursor::OnLButtonDown(int x, int y)
{
    if (!m_initialised || m_locked || m_busy)
        return;
    // The picture's drawn corner for a click at (x, y), its click point.
    if (!ControlUnder(x - m_hotSpotX, y - m_hotSpotY) && m_mode == kPointerPlain) {
        Play(kPoint);
        m_state = 0;
    }
}

void zoltCursor::CycleMode()
{
    if (!m_initialised || m_locked || m_state != 0)
        return;
    static constexpr const Script* kNext[] { &kPoint, &kTipsPointer, &kAutopilotPointer, &kUnpoint };
    Play(*kNext[m_mode]);
    SetMode((m_mode + 1) % 4);
    m_state = 0;
}

void zoltCursor::SetMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Which mode a click meets, for whoever reads the log after the fact (a right click taken
    // while the pointer was busy is dropped).
    static constexpr const char* kModeNames[] { "plain", "select", "tips", "autopilot" };
    DebugLog("\r\nPointer mode: %s", kModeNames[mode]);
}

void zoltCursor::FollowWalk(bool walking)
{
    if (!m_initialised || m_locked)
        return;
    if (m_wasWalking && !walking)
        MovePointerToHotSpot();
    if (walking) {
        const int x = m_x + (m_screenWidth / 2 - FrameWidth() / 2 - m_x) / 5;
        const int y = m_y + (m_screenHeight - FrameHeight() - m_y) / 5;
        SetPosition(x, y);
        m_direction = 0;
    }
    m_wasWalking = walking;
}
