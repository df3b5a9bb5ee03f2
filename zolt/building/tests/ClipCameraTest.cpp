// The clip camera: its slide and status lamp, the picture's state machine with its shutter wait
// and notices, the lens picks of file doors and branch doors, on the generated artwork with the
// film strip it fills.

#include "FilmFixture.h"

#include "zolt/building/ClipCamera.h"
#include "zolt/building/CorridorSegment.h"
#include "zolt/building/Door.h"
#include "zolt/building/FilmControl.h"

#include "zolt/shell/Cursor.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"

#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/SpriteButton.h"

#include "fslib/tree/FileElement.h"

#include <optional>

namespace zolt::test {
namespace {

// Gives each test a film control and a clip camera made over the film fixture's tree. The camera's
// lens pick is replaced: it counts its calls and, when m_underLens holds a key, makes that the
// photographed element.
class ClipCamera : public FilmFixture {
protected:
    void SetUp() override
    {
        FilmFixture::SetUp();
        // After a skipped or failed base set-up nothing is made here, and resetting the null
        // m_film in TearDown does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_film = std::make_unique<zoltFilmControl>(zoltFilmControl::kArchiveName, m_tree.get());
        ASSERT_TRUE(m_film->Create(&m_owner, &m_pointer, &m_sounds));
        ASSERT_EQ(m_camera.Create(&m_owner, &m_pointer), 1);
        m_camera.SetFilm(m_film.get());
        m_camera.tree = m_tree.get();
        m_camera.lensPick = [this](int, int) {
            ++m_picks;
            // A negative key stands for a wall or empty space: the pick fails and photographed
            // keeps its old value.
            if (m_underLens < 0)
                return false;
            m_camera.photographed = m_underLens;
            return true;
        };
    }

    void TearDown() override
    {
        // Notices the camera opened are among its children, so they are deleted before the film
        // and the base fixture go.
        m_camera.children.DeleteAll();
        m_film.reset();
        FilmFixture::TearDown();
    }

    void Open(int mode)
    {
        m_film->Open(mode);
        m_camera.Open(mode);
    }

    // Presses the shutter button and ticks, 50 ms apart, until the camera is idle again.
    void TakePicture()
    {
        m_camera.MessagePump(CMDMSG_CAMERA_BUTTON, CMDDATA_CAMERA_SHUTTER, m_camera.shutterButton);
        ASSERT_EQ(m_camera.state, 1);
        // Each round ticks the camera, then the film, and moves the clock on 50 ms, so 100 rounds
        // allow 5 s for the quarter-second shutter wait and the clip's slide.
        for (int tick = 0; tick < 100 && (tick == 0 || m_camera.state != 0); ++tick) {
            m_camera.Tick();
            m_film->Tick();
            m_clock.Advance(50);
        }
        ASSERT_EQ(m_camera.state, 0);
    }

    // The notice the last picture opened, or null.
    zoltDialog* Notice() const
    {
        // Walks back from the tail, so the newest child that is not a sprite button is returned;
        // any such child is taken as a dialog.
        for (POSITION pos = m_camera.children.GetTailPosition(); pos != nullptr;) {
            auto* control = static_cast<zoltControl*>(m_camera.children.GetPrev(pos));
            if (control->controlType != kControlSpriteButton)
                return static_cast<zoltDialog*>(control);
        }
        return nullptr;
    }

    FilmRecorder m_owner;
    zoltCursor m_pointer;
    std::unique_ptr<zoltFilmControl> m_film;
    zoltClipCamera m_camera;
    // -1 means nothing is under the lens until a test sets a key.
    LONG m_underLens = -1;
    int m_picks = 0;
};

TEST_F(ClipCamera, SlidesDownToItsOffsetWithTheLampOfItsModeAndUpAgain)
{
    const int height = m_camera.body->GetFrameHeight();
    // Centred on a 640-wide screen; each pass below starts out of sight, its own height above the
    // top.
    EXPECT_EQ(m_camera.x, 320 - m_camera.body->GetFrameWidth() / 2);
    // Mode 1 shows lamp frame 4 and mode 0 frame 1; each pass opens the camera, slides it down to
    // y 100, closes it and slides it back out of view.
    for (const auto& [mode, lamp] : { std::pair { 1, 4 }, std::pair { 0, 1 } }) {
        Open(mode);
        EXPECT_EQ(m_camera.statusFrame, lamp) << mode;
        EXPECT_EQ(m_camera.y, -height);
        EXPECT_TRUE(m_camera.visible);
        for (int tick = 0; tick < 100 && m_camera.velocity != 0; ++tick)
            m_camera.Tick();
        EXPECT_EQ(m_camera.y, 100);
        m_camera.Close();
        for (int tick = 0; tick < 100 && m_camera.velocity != 0; ++tick)
            m_camera.Tick();
        EXPECT_EQ(m_camera.y, -height);
        EXPECT_FALSE(m_camera.visible);
    }
}

TEST_F(ClipCamera, APictureOfAFileAddsItsClipAfterTheShutterOpenedForAQuarterSecond)
{
    m_underLens = Make("C:\\Work\\a.txt");
    Open(0);
    m_camera.MessagePump(CMDMSG_CAMERA_BUTTON, CMDDATA_CAMERA_SHUTTER, m_camera.shutterButton);
    m_camera.Tick(); // state 1 asks for the pick, which is made at the lens in the same tick
    EXPECT_EQ(m_picks, 1);
    m_camera.Tick(); // the result is judged: the shutter opens
    EXPECT_EQ(m_camera.state, 3);
    EXPECT_EQ(m_camera.shutterFrame, 0);
    EXPECT_FALSE(m_camera.ready);
    // At 249 ms the shutter is still open; the 250th ms ends the wait, and two more ticks reach
    // state 5 with the clip added.
    m_clock.Advance(249);
    m_camera.Tick();
    EXPECT_EQ(m_camera.state, 3);
    m_clock.Advance(1);
    m_camera.Tick();
    m_camera.Tick();
    EXPECT_EQ(m_camera.state, 5);
    EXPECT_EQ(m_camera.shutterFrame, 1);
    EXPECT_EQ(m_film->CopyClips().size(), 1U);
    EXPECT_TRUE(m_film->IsScrolling());
    m_camera.Tick();
    EXPECT_EQ(m_camera.state, 5) << "waits while the new clip slides in";
    // Only the film is ticked while the clip slides in; the camera's next tick then finds the film
    // still and goes back to state 0.
    for (int tick = 0; tick < 100 && m_film->IsScrolling(); ++tick)
        m_film->Tick();
    m_camera.Tick();
    EXPECT_EQ(m_camera.state, 0);
    EXPECT_TRUE(m_camera.ready);
    EXPECT_EQ(Notice(), nullptr);
}

TEST_F(ClipCamera, EveryRefusalIsToldByItsNotice)
{
    const LONG file = Make("C:\\Work\\a.txt");
    const LONG taken = Make("C:\\Work\\b.txt");
    // An element of the categorised kind on the fixture's tree, whose key the camera must refuse
    // in both modes.
    auto categorised = std::make_unique<CFileElement>(kKindCategorised, "Category", nullptr, m_tree.get());
    struct Case {
        const char* what;
        int mode;
        LONG underLens;
        int kind;
        int reply;
        std::optional<std::string> line2;
    };
    // Each case gives the mode, the key under the lens, the expected notice kind and reply
    // message, and its second line; nullopt where Line(1) has none.
    const Case cases[] = {
        { "a wall or empty space", 0, -1, DIALOG_NOSNAP, CMDMSG_DLG_NO_SNAP, std::nullopt },
        { "a key the tree does not know", 0, 987654, DIALOG_NOSNAP, CMDMSG_DLG_NO_SNAP, std::nullopt },
        { "a categorised entry, copying", 0, categorised->GetKey(), DIALOG_GENERIC, CMDMSG_DLG_CAMERA_NOTICE,
            "You cannot 'cut' files from a" },
        { "a categorised entry, cutting", 1, categorised->GetKey(), DIALOG_GENERIC, CMDMSG_DLG_CAMERA_NOTICE,
            "You cannot 'cut' files from a" },
        { "already on the strip", 0, taken, DIALOG_GENERIC, CMDMSG_DLG_CAMERA_NOTICE,
            "Youv'e already taken a picture" },
        { "already on the other kind's clips", 1, taken, DIALOG_GENERIC, CMDMSG_DLG_CAMERA_NOTICE,
            "Youv'e already taken a picture" },
    };
    Open(0);
    // b.txt goes onto the strip first, so the two "already" cases have a key that is taken in both
    // modes.
    ASSERT_TRUE(m_film->AddToFilm(taken));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.mode);
        m_underLens = c.underLens;
        // Read before each picture, so a refusal can be shown to add no clip.
        const std::size_t clips = m_film->Archive()->GetCount();
        TakePicture();
        zoltDialog* notice = Notice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->Kind(), c.kind);
        EXPECT_EQ(notice->Line(1), c.line2);
        EXPECT_EQ(std::size_t(m_film->Archive()->GetCount()), clips);
        EXPECT_FALSE(m_camera.shutterButton->lit);
        // The reply is sent as the notice would send it, and one tick then removes the notice
        // before the next case.
        m_camera.MessagePump(c.reply, CMDDATA_OK, notice);
        m_camera.Tick();
        EXPECT_EQ(Notice(), nullptr) << "the answered notice is gone";
    }
    // After all the refusals a plain file still goes in: the archive then holds b.txt and a.txt,
    // two clips.
    m_underLens = file;
    TakePicture();
    EXPECT_EQ(m_film->Archive()->GetCount(), 2);
}

// A notice left open when the camera is put away goes with it: it catches no click meant for the
// strip or the view below, and the camera opens again without it.
TEST_F(ClipCamera, PutAwayTheCameraAndItsNoticeTakeNoClick)
{
    Open(0);
    // m_underLens is still -1, so this picture is refused and leaves a notice.
    TakePicture();
    zoltDialog* notice = Notice();
    ASSERT_NE(notice, nullptr);
    // The notice's centre, kept so that spot can be clicked after the camera is put away.
    const int x = notice->X() + notice->Width() / 2;
    const int y = notice->Y() + notice->Height() / 2;
    m_camera.Close();
    for (int tick = 0; tick < 100 && m_camera.velocity != 0; ++tick)
        m_camera.Tick();
    ASSERT_FALSE(m_camera.visible);
    EXPECT_FALSE(m_camera.OnLButtonDown(0, x, y, 0, 0));
    Open(0);
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_FALSE(m_camera.OnLButtonDown(0, x, y, 0, 0)) << "opened again, no old notice takes clicks";
}

// An open notice lies over the camera's OFF button: a click on it is the notice's, never that of the
// button below. Once its OK is pressed the notice is only going (its answer comes a quarter second
// later), and a click on the button under it switches the camera off. The notice is no modal box:
// a button it leaves free works while it is open.
TEST_F(ClipCamera, AClickOnAnOpenNoticeIsItsOwnAndReachesTheButtonBelowOnceItIsAnswered)
{
    Open(0);
    // The camera slides fully in first, so its buttons sit where they are hit-tested below.
    for (int tick = 0; tick < 100 && m_camera.velocity != 0; ++tick)
        m_camera.Tick();
    TakePicture();
    zoltDialog* notice = Notice();
    ASSERT_NE(notice, nullptr);
    zoltSpriteButton* off = m_camera.offButton;
    ASSERT_NE(off, nullptr);
    // A point of a button that the notice covers, or that it leaves free.
    auto pointOf = [&](zoltSpriteButton& button, bool underTheNotice) -> std::optional<POINT> {
        // Scans the 640 × 480 screen for the first point inside the button, at the camera's
        // position, where the notice's hit test equals underTheNotice.
        for (int py = 0; py < 480; ++py)
            for (int px = 0; px < 640; ++px)
                if (button.HitTest(px, py, m_camera.x, m_camera.y) && notice->HitTest(px, py, 0, 0) == underTheNotice)
                    return POINT { px, py };
        return std::nullopt;
    };
    const std::optional<POINT> covered = pointOf(*off, true);
    ASSERT_TRUE(covered.has_value()) << "the notice covers part of the OFF button";
    const std::optional<POINT> shutter = pointOf(*m_camera.shutterButton, false);
    ASSERT_TRUE(shutter.has_value()) << "the notice leaves the shutter button free";
    // True once any message the owner received is the camera's OFF.
    auto switchedOff = [&] {
        for (const auto& received : m_owner.received)
            if (received.message == CMDMSG_CAMERA && received.data == CMDDATA_CAMERA_OFF)
                return true;
        return false;
    };

    m_owner.received.clear();
    EXPECT_TRUE(m_camera.OnLButtonDown(0, covered->x, covered->y, 0, 0)) << "the notice takes it";
    // Twenty ticks, one second of clock, show that the click on the notice does not reach OFF
    // later either.
    for (int tick = 0; tick < 20; ++tick) {
        m_camera.Tick();
        m_clock.Advance(50);
    }
    EXPECT_FALSE(switchedOff());
    EXPECT_EQ(Notice(), notice) << "a click on its picture leaves it open";

    // OK pressed: its answer is on its way, and OFF under the notice takes the next click.
    zoltSpriteButton* ok = nullptr;
    // The last sprite button among the notice's children is taken as its OK.
    for (POSITION pos = notice->Children().GetHeadPosition(); pos != nullptr;)
        if (auto* button = dynamic_cast<zoltSpriteButton*>(notice->Children().GetNext(pos)))
            ok = button;
    ASSERT_NE(ok, nullptr);
    std::optional<POINT> okPoint;
    // A point of OK that is not over the OFF button, so this click can only be OK's.
    for (int py = notice->Y(); py <= notice->Y() + notice->Height() && !okPoint; ++py)
        for (int px = notice->X(); px <= notice->X() + notice->Width() && !okPoint; ++px)
            if (ok->HitTest(px, py, notice->X(), notice->Y()) && !off->HitTest(px, py, m_camera.x, m_camera.y))
                okPoint = POINT { px, py };
    ASSERT_TRUE(okPoint.has_value());
    EXPECT_TRUE(m_camera.OnLButtonDown(0, okPoint->x, okPoint->y, 0, 0));
    EXPECT_TRUE(notice->IsAnswered());
    EXPECT_FALSE(switchedOff());
    EXPECT_TRUE(m_camera.OnLButtonDown(0, covered->x, covered->y, 0, 0));
    EXPECT_TRUE(switchedOff());

    EXPECT_TRUE(m_camera.OnLButtonDown(0, shutter->x, shutter->y, 0, 0));
    EXPECT_EQ(m_camera.state, 1) << "the shutter beside the notice starts a picture";
}

TEST_F(ClipCamera, AFullFilmShowsNoCounterAndRefusesThePicture)
{
    Open(0);
    // Ten clips fill the film, leaving no free exposures.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(m_film->AddToFilm(Make("C:\\Work\\f" + std::to_string(i) + ".txt")));
    EXPECT_EQ(m_film->GetFreeExposures(), 0);
    m_underLens = Make("C:\\Work\\one-more.txt");
    TakePicture();
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->Kind(), DIALOG_CAMFULL);
    EXPECT_FALSE(m_film->IsOnStrip(m_underLens));

    // The counter's frame is the free exposures less one: with none free nothing is drawn there.
    for (int tick = 0; tick < 100 && m_camera.velocity != 0; ++tick)
        m_camera.Tick();
    // The notice is removed so that only the camera itself is drawn.
    m_camera.children.Delete(Notice());
    // The background is not white, so any white pixel found in the counter's area must come from
    // the counter.
    m_back->FillRect(0x123456, 0, 0, 640, 480);
    m_camera.Draw(m_back.get(), 0, 0);
    const int counterX = m_camera.x + 232 + 4;
    const int counterY = m_camera.y + 132 + 4;
    rtzySprite* numbers = m_camera.counter;
    bool untouched = true;
    // A 4-pixel margin is skipped on each side of the counter's frame, hence its width and height
    // less 8.
    for (int dy = 0; dy < numbers->GetFrameHeight() - 8; ++dy)
        for (int dx = 0; dx < numbers->GetFrameWidth() - 8; ++dx)
            untouched = untouched && ColourAt(*m_back, counterX + dx, counterY + dy) != 0xFFFFFF;
    EXPECT_TRUE(untouched);
}

TEST_F(ClipCamera, TheButtonsDoNothingWhileAPictureIsTaken)
{
    m_underLens = Make("C:\\Work\\a.txt");
    Open(0);
    // The snap button starts a picture just as the shutter does; two ticks then bring the camera
    // to state 3, the shutter open.
    m_camera.MessagePump(CMDMSG_CAMERA_BUTTON, CMDDATA_CAMERA_SNAP, m_camera.snapButton);
    EXPECT_TRUE(m_camera.snapStarted);
    m_camera.Tick();
    m_camera.Tick();
    ASSERT_EQ(m_camera.state, 3);
    for (int data : { CMDDATA_CAMERA_SHUTTER, CMDDATA_CAMERA_SNAP }) {
        // Neither button changes the state while the shutter is open, even with no sender given.
        m_camera.MessagePump(CMDMSG_CAMERA_BUTTON, data, nullptr);
        EXPECT_EQ(m_camera.state, 3);
    }
    const POINT lens = m_camera.LensCentre();
    EXPECT_FALSE(m_camera.OnLButtonDown(0, lens.x, lens.y, 0, 0)) << "the lens starts nothing either";
    // Still 1: the click on the lens made no second pick.
    EXPECT_EQ(m_picks, 1);

    // OFF is still honoured while a picture is taken: it is passed to the owner.
    m_camera.MessagePump(CMDMSG_CAMERA_BUTTON, CMDDATA_CAMERA_OFF, m_camera.offButton);
    ASSERT_FALSE(m_owner.received.empty());
    EXPECT_EQ(m_owner.received.back().message, CMDMSG_CAMERA);
    EXPECT_EQ(m_owner.received.back().data, CMDDATA_CAMERA_OFF);
}

TEST_F(ClipCamera, TheSnapButtonBlinksWhileTheCameraIsReady)
{
    Open(0);
    std::vector<bool> lit;
    // Ticks 125 ms apart: the snap button's light holds for two ticks and then flips, so it
    // changes every 250 ms.
    for (int tick = 0; tick < 6; ++tick) {
        m_camera.Tick();
        lit.push_back(m_camera.snapButton->lit);
        m_clock.Advance(125);
    }
    EXPECT_EQ(lit, (std::vector<bool> { true, true, false, false, true, true }));
}

TEST_F(ClipCamera, ALensPickFindsTheFileBehindADoorOrTheFolderBehindABranchDoor)
{
    zoltFileSegment segment(nullptr);
    // A file segment with four keys, one per file door, and a plain segment that has none.
    segment.keys = { 11, 12, 13, 14 };
    zoltCorridorSegment plain(nullptr, kSegmentPlain);
    struct Case {
        const char* name;
        int value;
        zoltCorridorSegment* owner;
        bool picked;
        LONG key;
    };
    // Names with FILEDOOR in any case pick the key at their number less one; "xx" and "07" fall
    // back to the first key, 11. A non-door name, a value other than kSegmentElementValue or a
    // plain segment pick nothing.
    const Case cases[] = {
        { "cdoor_1_FILEDOOR01", kSegmentElementValue, &segment, true, 11 },
        { "filedoor02", kSegmentElementValue, &segment, true, 12 },
        { "FILEDOOR03", kSegmentElementValue, &segment, true, 13 },
        { "FileDoor04", kSegmentElementValue, &segment, true, 14 },
        { "FILEDOORxx", kSegmentElementValue, &segment, true, 11 },
        { "FILEDOOR07", kSegmentElementValue, &segment, true, 11 },
        { "WALL01", kSegmentElementValue, &segment, false, -1 },
        { "FILEDOOR02", 0, &segment, false, -1 },
        { "FILEDOOR02", kSegmentElementValue, &plain, false, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zoltPropElement element;
        element.SetName(c.name);
        element.value = c.value;
        // The element's link holds the segment's address as an integer, which is where the camera
        // finds the door's owner.
        element.link = reinterpret_cast<std::intptr_t>(c.owner);
        m_camera.photographed = -1;
        EXPECT_EQ(m_camera.PickElement(&element), c.picked);
        EXPECT_EQ(m_camera.photographed, c.key);
    }

    // A branch door, id 8, with its folder key 77 in userDatum; the door of id 1 below is refused
    // even on a door leaf.
    zoltDoor branch;
    branch.id = 8;
    branch.userDatum = 77;
    zoltDoor lobby;
    lobby.id = 1;
    // Only a door-leaf prop owned by the branch door is picked, and it photographs 77; a default
    // prop or the id 1 door leaves photographed at -1.
    for (const auto& [door, kind, picked] : { std::tuple { &branch, kPropKindDoorLeaf, true },
             std::tuple { &branch, kPropKindDefault, false }, std::tuple { &lobby, kPropKindDoorLeaf, false } }) {
        zoltProp leaf;
        leaf.kind = kind;
        leaf.owner = door;
        m_camera.photographed = -1;
        EXPECT_EQ(m_camera.PickProp(&leaf), picked);
        EXPECT_EQ(m_camera.photographed, picked ? 77 : -1);
    }
    EXPECT_FALSE(m_camera.PickProp(nullptr));
}

} // namespace
} // namespace zolt::test
