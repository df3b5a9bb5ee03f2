/*
 * Sets up and tears down the places' ground for 3D tests and reads back the recording owner's
 * messages. SetUp puts the clock in the test's hands and mutes sound. It then starts drives D: to
 * G:, builds the view and hands its DirectDraw objects to the resourcer. When the artwork is
 * there, SetUp links it into the program folder and loads it. It then lights the world, resets
 * config and starts the database manager and floor keys. TearDown undoes these steps before the
 * scene kit's teardown. Render aims the camera and writes the picture.
 */
#include "fslib/PlatformTypes.h"

#include "PlacesFixture.h"

#include "zolt/building/FloorKeys.h"
#include "zolt/building/MapResources.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/WorldResources.h"

#include "platform/dsound/DSound.h"
#include "platform/win32/Time.h"

#include <algorithm>

namespace zolt::test {

std::vector<int> RecordingOwner::TakeNumbers()
{
    // Only each message's number is copied, and the list is emptied, so the next call sees only
    // later messages.
    std::vector<int> numbers;
    for (const Message& m : messages)
        numbers.push_back(m.message);
    messages.clear();
    return numbers;
}

int RecordingOwner::Count(int message) const
{
    return int(std::count_if(messages.begin(), messages.end(), [&](const Message& m) { return m.message == message; }));
}

void PlacesFixture::SetUp()
{
    SceneKitFixture::SetUp();
    // Time is read from the atomic m_now, which Advance moves by hand.
    SetTimeSource([this] { return m_now.load(); });
    dsound::SetOutput(dsound::Output::Null);
    UseDrives("DEFG");
    // The resourcer is given the view's DirectDraw object and surfaces only after BuildView has
    // succeeded.
    ASSERT_TRUE(BuildView());
    TheResourcer().directDraw = m_directDraw.get();
    TheResourcer().backSurface = m_back.get();
    TheResourcer().frontSurface = m_primary.get();
#ifdef ZOLT_ARTWORK_DIR
    const std::filesystem::path art = ZOLT_ARTWORK_DIR;
    if (std::filesystem::exists(art / "Artwork.zybf")) {
        for (const auto& entry : std::filesystem::directory_iterator(art)) {
            // Each artwork entry is linked into the program folder by its own file name. Names
            // already there are left alone, because create_symlink fails on a path that exists.
            const std::filesystem::path link = ProgramFolder() / entry.path().filename();
            if (!std::filesystem::exists(link))
                std::filesystem::create_symlink(entry.path(), link);
        }
        zoltAddWorldResources(art.string());
        // The 3D maps' views draw with the program's bitmaps too.
        zoltAddMapResources(art.string());
        // Whether the artwork loaded is kept, so tests can depend on it.
        m_haveArtwork = TheResourcer().Load();
        // The generated artwork must load whole: say why when it does not.
        if (!m_haveArtwork) {
            const std::string log = LogText();
            // Only the log's last 3000 characters are reported: a 5000-character log is cut from
            // index 2000.
            ADD_FAILURE() << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        }
    }
#endif
    // Filtered and lit as the program draws by default: bilinear, a warm ambient and a light
    // from above.
    m_rmDevice->SetTextureQuality(D3DRMTEXTURE_LINEAR);
    m_rmDevice->SetDither(true);
    m_ambient = m_library->CreateLight(D3DRMLIGHT_AMBIENT, 0xFF7A7A72);
    m_sun = m_library->CreateLight(D3DRMLIGHT_DIRECTIONAL, 0xFF8A8A80);
    m_sunFrame = std::make_unique<rtzyFrame>();
    m_world->AddChild(m_sunFrame.get());
    // The sun frame faces down along (0.35, -1, 0.55), with z as its up direction.
    m_sunFrame->SetOrientation(0.35f, -1.0f, 0.55f, 0, 0, 1);
    m_world->AddLight(m_ambient.get());
    m_sunFrame->AddLight(m_sun.get());
    zoltConfig.Reset();
    // The database manager starts only after config has been reset.
    ASSERT_TRUE(TheDatabaseManager().Init());
    // As the main object's world build sets them.
    TheFloorKeys().Reset();
}

void PlacesFixture::TearDown()
{
    TheDatabaseManager().Close();
    TheFloorKeys() = {};
    TheResourcer().Close();
    TheResourcer().directDraw = nullptr;
    TheResourcer().backSurface = nullptr;
    TheResourcer().frontSurface = nullptr;
    // TearDown also runs after a SetUp that stopped early, so the sun frame may never have been
    // made or added.
    if (m_world && m_sunFrame)
        m_world->DeleteChild(m_sunFrame.get());
    m_sunFrame.reset();
    m_sun.reset();
    m_ambient.reset();
    dsound::SetOutput(dsound::Output::Automatic);
    // The clock goes back to the default before the scene kit tears down.
    SetTimeSource(nullptr);
    SceneKitFixture::TearDown();
}

LONG PlacesFixture::FloorKey(int floor)
{
    return TheDatabaseManager().GetDriveKey(floor);
}

bool PlacesFixture::Render(const D3DVECTOR& eye, const D3DVECTOR& towards, const std::filesystem::path& png)
{
    if (!m_viewport || !m_camera)
        return false;
    m_camera->SetPosition(eye.x, eye.y, eye.z);
    // The direction is the vector from the eye to the target point: from eye (0, 1, 0) to (0, 1,
    // 5) it is (0, 0, 5), with y up.
    m_camera->SetOrientation(towards.x - eye.x, towards.y - eye.y, towards.z - eye.z, 0, 1, 0);
    // If clearing or rendering fails, false is returned and no picture is written.
    if (!m_viewport->Clear(D3DRMCLEAR_ALL) || !m_viewport->Render(m_world.get()))
        return false;
    std::filesystem::create_directories(png.parent_path());
    return SavePng(png);
}

} // namespace zolt::test
