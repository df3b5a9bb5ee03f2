#pragma once

// What the control panel and its picker ask of the sound manager. The program uses the sound
// manager (stop notices reach the panel on the main thread, from the manager's DeliverNotices);
// tests record.

#include "zolt/world/MessageTarget.h"

#include <string_view>

class zoltPanelSounds {
public:
    virtual void Play(std::string_view name, zoltMessageTarget* owner, int data, bool loop) = 0;
    virtual void Stop(std::string_view name) = 0;
    // Frees the slot of the sound that sent a stop notice.
    virtual void Release(MsgObject sound) = 0;

    // The sound manager's.
    static zoltPanelSounds& Manager();

protected:
    ~zoltPanelSounds() = default;
};

inline constexpr const char* kPanelClickSound = "06_click_22-16";
inline constexpr int kPanelClickSoundId = 178;
