#pragma once

// When a click in the file pane should show its file in the preview pane: once the button is
// released, or once it has been held for half a second. Driven by the pane's timer on the
// millisecond clock (wrap-safe), so no thread polls in the background.

#include <cstdint>

namespace korrel {

class ClickHoldWatch {
public:
    enum class State { Idle,
        Held,
        Due };

    // A button went down on the pane (or the list reported a click).
    void Press(std::uint32_t now);
    // The button came up.
    void Release();
    // Whether a preview is due now; answers true once per click and then waits for the next.
    bool TakeDue(std::uint32_t now);

    State GetState() const { return m_state; }

    // How long a held button waits before the preview follows anyway.
    static constexpr std::uint32_t kHoldMs = 500;

private:
    State m_state { State::Idle };
    std::uint32_t m_pressedAt { 0 };
};

} // namespace korrel
