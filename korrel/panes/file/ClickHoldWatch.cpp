/*
 * Keeps a three-state watch: Press arms it with the press time, then Release or a hold of kHoldMs
 * makes it due, and TakeDue reports due once before going back to idle.
 */
#include "korrel/panes/file/ClickHoldWatch.h"

namespace korrel {

void ClickHoldWatch::Press(std::uint32_t now)
{
    m_state = State::Held;
    m_pressedAt = now;
}

void ClickHoldWatch::Release()
{
    if (m_state == State::Held)
        m_state = State::Due;
}

bool ClickHoldWatch::TakeDue(std::uint32_t now)
{
    // The unsigned subtraction gives the elapsed time even across a clock wrap: pressed at
    // 0xFFFFFF00 and now 0x000000F4 gives 500.
    if (m_state == State::Held && now - m_pressedAt >= kHoldMs)
        m_state = State::Due;
    if (m_state != State::Due)
        return false;
    m_state = State::Idle;
    return true;
}

} // namespace korrel
