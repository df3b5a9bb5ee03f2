/*
 * Sets up corridor tests on a headless display with a real 3D library and a database tree, and
 * records every command message in place of the owner. SetUp builds the base fixture first, then
 * installs the display, resets the platform, points the log at the temporary folder, initialises
 * the library and resets the config. TearDown closes the database before releasing the library and
 * resetting the platform. The helpers open the tree with a fixed random source, look up keys by
 * path, create browsers and write a corridor's built segments as text.
 */
#include "CorridorFixture.h"

#include "zolt/building/Browser.h"
#include "zolt/building/Corridor.h"
#include "zolt/building/CorridorSegment.h"
#include "zolt/building/FloorKeys.h"
#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"

#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyPlatform.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"

namespace zolt::test {

int CorridorOwner::MessagePump(int message, int data, MsgObject object)
{
    // The key stays -1 and the vector stays zero unless the message carries one of the objects
    // handled below.
    Message recorded { message, data, object, {}, -1 };
    if (message == CMDMSG_USER_SET_POSITION || message == CMDMSG_USER_SET_DIRECTION
        || message == CMDMSG_USER_AUTOPILOT) {
        // When the object holds no vector, the null check leaves the recorded floats at zero.
        if (const D3DVECTOR* vector = object.As<const D3DVECTOR>()) {
            recorded.vector[0] = vector->x;
            recorded.vector[1] = vector->y;
            recorded.vector[2] = vector->z;
        }
    }
    // A refresh with an empty object keeps key -1; tests compare its object with MsgObject()
    // instead.
    if (message == CMDMSG_REFRESH && object)
        recorded.key = *object.As<const LONG>();
    messages.push_back(recorded);
    return 0;
}

std::vector<CorridorOwner::Message> CorridorOwner::Of(int message) const
{
    std::vector<Message> found;
    for (auto const& m : messages) {
        if (m.message == message)
            found.push_back(m);
    }
    return found;
}

void CorridorFixture::SetUp()
{
    BuildingFixture::SetUp();
    display::Install(std::make_unique<display::HeadlessBackend>());
    RtzyResetPlatform();
    // The log goes under the temporary folder, where the tests' Log and LogCount helpers read
    // zolt.log.
    rtzyLog::Library().SetFolder((m_temp / "log").string());
    m_library = std::make_unique<rtzyDirectX>();
    ASSERT_TRUE(m_library->Initialise());
    zoltConfig.Reset();
    // Experienced: no tutorial pages in the message records.
    zoltConfig.SetSkillMode(0);
    // Clears the current floor key so no state from an earlier test is carried over.
    TheFloorKeys().current = -1;
}

void CorridorFixture::TearDown()
{
    TheDatabaseManager().Close();
    m_library.reset();
    RtzyResetPlatform();
    rtzyLog::Library().SetFolder({});
    BuildingFixture::TearDown();
}

void CorridorFixture::OpenTree(int batchSize)
{
    zoltConfig.SetCorridorBatchSize(batchSize);
    // A random source that always returns 0 makes the tree's choices the same on every run.
    TheDatabaseManager().SetRandomSource([] { return 0; });
    ASSERT_TRUE(TheDatabaseManager().Init());
}

LONG CorridorFixture::Key(const char* windowsPath)
{
    CFileElement* element = nullptr;
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    // Gives -1 when there is no root, when FindPath returns nonzero or when it finds no element.
    return root && root->FindPath(windowsPath, element) == 0 && element ? element->GetKey() : -1;
}

std::unique_ptr<zoltBrowser> CorridorFixture::MakeBrowser(const char* rootPath, bool showFirstBatch)
{
    auto browser = std::make_unique<zoltBrowser>();
    EXPECT_TRUE(browser->Create(&m_owner, { 0, 0, 0 }, Key(rootPath), showFirstBatch, false));
    return browser;
}

std::string CorridorFixture::Built(const zoltCorridor& corridor)
{
    std::string text;
    for (int i = 0; i < corridor.GetDesc().GetCount(); ++i) {
        // A null segment means the record exists in the description but was never built, written
        // as '.'.
        zoltCorridorSegment* segment = corridor.GetSegment(i);
        if (segment == nullptr)
            text += '.';
        else if (!segment->shown)
            text += '*';
        else
            text += "PFRD-SE"[segment->kind];
    }
    return text;
}

int CorridorFixture::DoorCount(const zoltCorridor& corridor)
{
    return int(corridor.doors.GetCount());
}

} // namespace zolt::test
