#pragma once

// The control panel on a headless screen: synthetic sheets of the artwork's sizes, a sound
// recorder that stands for the sound manager, and helpers that tick the panel and deliver the
// stop notices of the sounds it plays.

#include "ShellFixture.h"

#include "zolt/shell/ControlPanel.h"
#include "zolt/shell/ControlPanelPicker.h"

#include <string>
#include <vector>

namespace zolt::test {

class RecordingSounds : public zoltPanelSounds {
public:
    struct Playing {
        std::string name;
        zoltMessageTarget* owner;
        int data;
        bool loop;
    };
    void Play(std::string_view name, zoltMessageTarget* owner, int data, bool loop) override
    {
        log.push_back("play " + std::string(name) + (loop ? " loop" : ""));
        if (owner != nullptr)
            playing.push_back({ std::string(name), owner, data, loop });
    }
    void Stop(std::string_view name) override { log.push_back("stop " + std::string(name)); }
    void Release(MsgObject sound) override { ++released; }

    // The oldest owned sound ends: its owner gets the stop notice. False when none plays.
    bool FinishOldest();

    std::vector<std::string> log;
    std::vector<Playing> playing;
    int released = 0;
};

class PanelTest : public ShellTest {
protected:
    PanelTest();
    ~PanelTest() override;

    // Makes the panel's sheets (all but the one named) and creates the panel with those children.
    bool MakePanel(const std::string& without = {}, zoltControlPanelChildren children = {});
    // One tick; the state after it.
    int Tick();
    // Ticks until the state machine is idle and nothing is queued or requested; the distinct
    // states it went through. Every `noticeEvery` ticks the oldest playing sound ends.
    std::vector<int> RunToIdle(int noticeEvery = 0, int limit = 2000);
    void Press(int command);
    // Screen position of the first button of that command on the current page.
    POINT ButtonCentre(int command);

    RecordingSounds m_sounds;
    RecordingTarget m_owner;
    zoltControlPanel m_panel;
    int m_ticks = 0;
};

}
