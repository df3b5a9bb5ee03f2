#pragma once

// The building's fixture with a 3D library over the headless display and the database manager's
// tree over drive C:, so corridors and browsers can be built from real folders. Without artwork
// the segments have no models and the doors no leaves: the tests drive the door messages.

#include "BuildingFixture.h"

#include "zolt/world/MessageTarget.h"

#include "rtzy/rtzyDirectX.h"

#include <memory>
#include <vector>

class zoltBrowser;
class zoltCorridor;

namespace zolt::test {

// Stands in for the main object: writes down every command message, with the three floats a
// position or direction points to and the key a refresh points to.
class CorridorOwner : public zoltMessageTarget {
public:
    struct Message {
        int message = 0;
        int data = 0;
        MsgObject object;
        float vector[3] {};
        LONG key = -1;
    };
    int MessagePump(int message, int data, MsgObject object) override;
    std::vector<Message> Take() { return std::exchange(messages, {}); }
    // The messages of one number, in order.
    std::vector<Message> Of(int message) const;

    std::vector<Message> messages;
};

class CorridorFixture : public BuildingFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the database manager's tree once the folders are made; keys come from it.
    void OpenTree(int batchSize = 2);
    LONG Key(const char* windowsPath);
    std::unique_ptr<zoltBrowser> MakeBrowser(const char* rootPath, bool showFirstBatch = true);
    // The kinds of the built segments by index ("SFPFD"), '.' for a record not built and '*'
    // for one built but not shown.
    static std::string Built(const zoltCorridor& corridor);
    static int DoorCount(const zoltCorridor& corridor);

    CorridorOwner m_owner;
    std::unique_ptr<rtzyDirectX> m_library;
};

} // namespace zolt::test
