#pragma once

// The world kit's tests that draw or play: a headless display, the 3D library object with its
// DirectDraw object, the null sound device, and the millisecond clock in the test's hands.

#include "zolt/world/testing/WorldFixture.h"

#include "zolt/world/MessageTarget.h"

#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzySprite.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zolt::test {

// A message target that writes down what it is sent and on which thread.
class RecordingTarget : public zoltMessageTarget {
public:
    struct Message {
        int message;
        int data;
        MsgObject sender;
        std::thread::id thread;
    };
    int MessagePump(int message, int data, MsgObject sender) override
    {
        std::lock_guard lock(m_mutex);
        m_messages.push_back({ message, data, sender, std::this_thread::get_id() });
        if (onMessage)
            onMessage(message, data, sender);
        return 0;
    }
    std::vector<Message> Take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_messages, {});
    }
    std::function<void(int, int, MsgObject)> onMessage;

private:
    std::mutex m_mutex;
    std::vector<Message> m_messages;
};

class GraphicsFixture : public WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void Advance(DWORD ms) { m_now += ms; }
    void SetNow(DWORD ms) { m_now = ms; }

    // A 32-bit off-screen surface filled with the colour (0xRRGGBB).
    std::unique_ptr<rtzyDirectDrawSurface4> MakeSurface(int width, int height, std::uint32_t fill = 0);
    // A sheet of frames of width x frameHeight; frame k is filled with FrameColour(k) and keyed
    // with kKey, which covers its top-left 2 x 2 pixels.
    std::unique_ptr<rtzySprite> MakeSheet(std::string_view name, int frames, int width, int frameHeight);
    static std::uint32_t FrameColour(int frame) { return 0x100000u * std::uint32_t(frame + 1) + 0x40; }
    static std::uint32_t ColourAt(rtzyDirectDrawSurface4& surface, int x, int y);

    static constexpr std::uint32_t kKey = 0xFF0000;

    std::atomic<DWORD> m_now { 5000 };
    std::unique_ptr<rtzyDirectX> m_library;
    std::unique_ptr<rtzyDirectDraw4> m_directDraw;
};

} // namespace zolt::test
