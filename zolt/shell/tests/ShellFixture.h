#pragma once

// A headless screen for the shell's tests: the library object and its DirectDraw object, the
// resources' fonts, synthetic sprites and DIBs made by name, the shared services pointed at
// them (the resources' shelf and the shell's services), a fake millisecond clock and a wall clock, and a message target that records what it gets.

#include "zolt/shell/ShellServices.h"

#include "zolt/world/Dib.h"
#include "zolt/world/Resourcer.h"

#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Cdc.h"

#include "testkit/FakeClock.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <map>
#include <vector>

namespace zolt::test {

struct Received {
    int message;
    int data;
    MsgObject sender;
    friend bool operator==(const Received&, const Received&) = default;
};

class RecordingTarget : public zoltMessageTarget {
public:
    int MessagePump(int message, int data, MsgObject sender) override
    {
        received.push_back({ message, data, sender });
        if (onMessage)
            onMessage(message, data, sender);
        return 0;
    }
    int Count(int message) const
    {
        int count = 0;
        for (const auto& r : received)
            count += r.message == message;
        return count;
    }
    // Answers the questions the test put in `states`; knows no other.
    bool GetState(int what, bool* answer) override
    {
        const auto known = states.find(what);
        if (known == states.end())
            return false;
        *answer = known->second;
        return true;
    }
    std::vector<Received> received;
    std::function<void(int, int, MsgObject)> onMessage;
    std::map<int, bool> states;
};

// Paints one frame of a synthetic sheet into its rectangle of the sheet.
using FramePainter = std::function<void(HDC dc, int frame, const RECT& area)>;

class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    ~ShellTest() override;

    // A 32-bit off-screen surface, black.
    std::unique_ptr<rtzyDirectDrawSurface4> MakeSurface(int width, int height);
    // A sprite of that name in the resources' list: frames stacked, filled with a colour and
    // painted on when a painter is given, keyed with the colour.
    rtzySprite* AddSprite(const std::string& name, int width, int frameHeight, int frames = 1,
        std::uint32_t fill = 0x808080, const FramePainter& painter = {}, std::uint32_t key = 0x0000FF);
    // A 32-bit DIB of that name in the resources' list.
    zoltDIB* AddDib(const std::string& name, int width, int height, std::uint32_t fill,
        const FramePainter& painter = {});
    // The dialog art of every kind, with the buttons and type-in lines drawn as a person sees them.
    void AddDialogArt();

    static std::uint32_t ColourAt(rtzyDirectDrawSurface4& surface, int x, int y);
    static bool SavePng(rtzyDirectDrawSurface4& surface, const std::string& path);
    // Where pictures for a person go: $SHELL_PICTURES when set, else the test's temporary folder.
    std::string PictureFolder() const;

    testkit::FakeClock m_clock { 100000 };
    testkit::TempFolder m_temp { "zoltshell" };
    std::unique_ptr<rtzyDirectX> m_library;
    std::unique_ptr<rtzyDirectDraw4> m_directDraw;
    rtzySpriteList& m_sprites = TheResourcer().sprites;
    DIBList& m_dibs = TheResourcer().dibs;
    HFONT m_fontSmall = nullptr;
    HFONT m_fontBold = nullptr;
    CFont m_fontTiny;
};

}
