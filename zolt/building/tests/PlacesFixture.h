#pragma once

// The places' ground: the world kit's headless 3D view over the generated artwork (linked into
// the program's folder of a temporary drive C:), drives D: to G: beside C: as the floors, the
// database manager over them, the building's floor keys set as the world build sets them, the
// millisecond clock in the test's hands and a recording owner standing in for the main object.

#include "zolt/world/testing/SceneKitFixture.h"

#include "zolt/world/MessageTarget.h"

#include <atomic>
#include <memory>
#include <filesystem>
#include <vector>

namespace zolt::test {

// The main object's stand-in: every message it is sent, in order.
class RecordingOwner : public zoltMessageTarget {
public:
    struct Message {
        int message;
        int data;
        MsgObject object;
        float moveUp; // message 86's rise, read while the sender's float still lives
    };
    int MessagePump(int message, int data, MsgObject object) override
    {
        const float rise = message == CMDMSG_USER_MOVE_UP && object ? *object.As<float>() : 0.0f;
        messages.push_back({ message, data, object, rise });
        return 0;
    }
    // The message numbers only, and forgets them.
    std::vector<int> TakeNumbers();
    // How many of that number it was sent.
    int Count(int message) const;

    std::vector<Message> messages;
};

class PlacesFixture : public SceneKitFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The key of floor n (the drive at position n: C: is 0, D: the ground floor 1).
    static LONG FloorKey(int floor);
    void Advance(DWORD ms) { m_now += ms; }
    // Renders the world scene from an eye towards a point and writes the picture into the
    // test's output folder; false when there is no view.
    bool Render(const D3DVECTOR& eye, const D3DVECTOR& towards, const std::filesystem::path& png);

    RecordingOwner m_owner;
    std::unique_ptr<rtzyDirect3DRMLight> m_ambient;
    std::unique_ptr<rtzyDirect3DRMLight> m_sun;
    std::unique_ptr<rtzyFrame> m_sunFrame;
    std::atomic<DWORD> m_now { 100000 };
    bool m_haveArtwork = false;
};

} // namespace zolt::test
