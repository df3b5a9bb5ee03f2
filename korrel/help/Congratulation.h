#pragma once

// The congratulation on a full score is shown once each time the score becomes full, and only
// once the panes are ready; un-marking a topic makes the next full score earn it again.

namespace korrel {

class Congratulation {
public:
    // Whether the score just earned it (the flag is then set until the score is full no more).
    bool Due(int known, int total, bool panesReady)
    {
        if (m_congratulated) {
            if (known != total)
                m_congratulated = false;
            return false;
        }
        if (known == total && panesReady) {
            m_congratulated = true;
            return true;
        }
        return false;
    }

private:
    bool m_congratulated { false };
};

} // namespace korrel
