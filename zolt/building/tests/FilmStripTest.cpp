// The film strip: its archive across runs (order, limits, a damaged file), the duplicate check,
// scrolling with its wind sounds, Escape, clicks by mode, removal, the paste workflow with its
// question and the protected-folder dialogs, on the generated artwork over a temporary drive.

#include "FilmFixture.h"

#include "zolt/building/FilmClip.h"
#include "zolt/building/FilmControl.h"

#include "zolt/shell/Cursor.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"

#include "zolt/world/SpriteButton.h"

#include "fslib/tree/FileElement.h"

#include <fstream>

namespace zolt::test {
namespace {

// Adds an owner that records the strip's messages and a cursor shared by every strip a test
// builds, plus helpers that drive the control the way its buttons and the mouse would.
class FilmStrip : public FilmFixture {
protected:
    std::unique_ptr<zoltFilmControl> MakeFilm()
    {
        // Every call reads the same archive name over the same tree, so a strip made after an
        // earlier one is gone sees what that one saved; EXPECT is used because gtest's fatal
        // assertions need a void function.
        auto film = std::make_unique<zoltFilmControl>(zoltFilmControl::kArchiveName, m_tree.get());
        EXPECT_TRUE(film->Create(&m_owner, &m_pointer, &m_sounds));
        return film;
    }

    // Opens the strip and lets it slide in.
    static void OpenFully(zoltFilmControl& film, int mode)
    {
        film.Open(mode);
        // At most 100 ticks, so a strip that never settles ends the loop instead of hanging the
        // run.
        for (int tick = 0; tick < 100 && film.slideVelocity != 0; ++tick)
            film.Tick();
    }

    static void ScrollToRest(zoltFilmControl& film)
    {
        for (int tick = 0; tick < 100 && film.IsScrolling(); ++tick)
            film.Tick();
    }

    static zoltSpriteButton* Button(zoltFilmControl& film, int data)
    {
        // Returns the first sprite button child whose data matches; controlType is checked before
        // the static_cast, and nullptr comes back when none matches.
        for (POSITION pos = film.children.GetHeadPosition(); pos != nullptr;) {
            auto* control = static_cast<zoltControl*>(film.children.GetNext(pos));
            if (control->controlType == kControlSpriteButton && static_cast<zoltSpriteButton*>(control)->data == data)
                return static_cast<zoltSpriteButton*>(control);
        }
        return nullptr;
    }

    // A press as the button reports it: lit, then its message.
    static void Press(zoltFilmControl& film, int data)
    {
        zoltSpriteButton* button = Button(film, data);
        ASSERT_NE(button, nullptr);
        // The lit state is flipped as a click would flip it before the message goes out; the strip
        // may turn it off again when it refuses, which the scroll tests check.
        button->SetState(!button->lit);
        film.MessagePump(CMDMSG_FILM_BUTTON, data, button);
    }

    // The point in the middle of the picture of the clip in frame `frame`.
    static POINT ClipPoint(const zoltFilmControl& film, int frame)
    {
        // Counts from the strip's left edge with the scroll offset applied; e.g. frame 1 with x
        // and scrollOffset at 0 gives FrameWidth() + 40 across and y + 40 down.
        return { film.x + film.scrollOffset + frame * film.FrameWidth() + 40, film.y + 40 };
    }

    static std::vector<std::string> Paths(const std::vector<zoltClip*>& clips)
    {
        std::vector<std::string> paths;
        for (zoltClip* clip : clips)
            paths.push_back(clip->Entry() ? clip->Entry()->GetNameRef().c_str() : "(gone)");
        return paths;
    }

    // Chooses the first clip in paste mode and clicks outside the strip: the paste question.
    zoltDialog* AimAndAsk(zoltFilmControl& film)
    {
        const POINT at = ClipPoint(film, 0);
        // The first click, on the clip, is taken and starts aiming; the second, at y 100, lies
        // above the strip's top at 300, so it is not taken but raises the paste question in
        // film.dialog.
        EXPECT_TRUE(film.OnLButtonDown(0, at.x, at.y, 0, 0));
        EXPECT_TRUE(film.aiming);
        EXPECT_EQ(m_pointer.GetState(), kCursorFilmIn);
        EXPECT_FALSE(film.OnLButtonDown(0, 320, 100, 0, 0));
        return film.dialog;
    }

    FilmRecorder m_owner;
    zoltCursor m_pointer;
};

TEST_F(FilmStrip, AnEmptyArchiveOpensAnEmptyStripThatSlidesInAndOut)
{
    auto film = MakeFilm();
    // ClosedX is whole frames off the left edge, one more than fit across 640; e.g. a frame width
    // of 100 gives -(6 + 1) * 100 = -700. The strip's top sits 180 above the screen's bottom.
    EXPECT_EQ(film->ClosedX(), -((640 / film->FrameWidth() + 1) * film->FrameWidth()));
    EXPECT_EQ(film->y, 480 - 180);
    film->Open(zoltFilmControl::kModeCopy);
    // Open only starts the slide: x stays at ClosedX until Tick moves it.
    EXPECT_EQ(film->x, film->ClosedX());
    EXPECT_TRUE(film->CurrentList().empty());
    EXPECT_EQ(film->GetFreeExposures(), 10);
    OpenFully(*film, zoltFilmControl::kModeCopy);
    EXPECT_EQ(film->x, 0);
    EXPECT_TRUE(film->drawn);

    film->Close();
    // The strip is still on screen here, yet HitTest already refuses the click.
    EXPECT_FALSE(film->HitTest(100, film->y + 20, 0, 0)) << "clicks are ignored from Close on";
    for (int tick = 0; tick < 100 && film->slideVelocity != 0; ++tick)
        film->Tick();
    EXPECT_EQ(film->x, film->ClosedX());
    EXPECT_FALSE(film->drawn);
}

TEST_F(FilmStrip, ClipsComeBackInArchiveOrderAndNewOnesGoToTheHead)
{
    const LONG a = Make("C:\\Work\\a.txt");
    const LONG b = Make("C:\\Work\\b.txt");
    const LONG c = Make("C:\\Work\\Sub\\");
    {
        auto film = MakeFilm();
        OpenFully(*film, zoltFilmControl::kModeCopy);
        EXPECT_TRUE(film->AddToFilm(a));
        EXPECT_TRUE(film->AddToFilm(b));
        // Within a session a new clip goes to the head, so b, added last, comes first.
        EXPECT_EQ(Paths(film->CopyClips()), (std::vector<std::string> { "C:\\Work\\b.txt", "C:\\Work\\a.txt" }));
        EXPECT_EQ(film->GetFreeExposures(), 8);
        film->Open(zoltFilmControl::kModeCut);
        EXPECT_TRUE(film->AddToFilm(c));
        // Free exposures count the list of the open mode: after the switch only one cut clip is
        // held, so 10 - 1 = 9, while the two copy clips left 8.
        EXPECT_EQ(film->GetFreeExposures(), 9);
        EXPECT_EQ(film->scrollOffset, -film->FrameWidth()) << "a new clip slides in from the left";
        EXPECT_EQ(m_sounds.played.back(), "15_shutter_44-8 once 0");
    }
    // The archive exists once the first strip has been destroyed at the end of the block.
    ASSERT_TRUE(std::filesystem::exists(ArchiveFile()));
    auto again = MakeFilm();
    // Read back, the copy clips come as a then b, the reverse of the live strip's order; the
    // folder clip's path has no trailing backslash.
    EXPECT_EQ(Paths(again->CopyClips()), (std::vector<std::string> { "C:\\Work\\a.txt", "C:\\Work\\b.txt" }));
    EXPECT_EQ(Paths(again->CutClips()), (std::vector<std::string> { "C:\\Work\\Sub" }));
    EXPECT_EQ(again->CutClips()[0]->Entry()->GetKind(), kKindMoveClip);
}

TEST_F(FilmStrip, EachKindHoldsTenClips)
{
    auto film = MakeFilm();
    OpenFully(*film, zoltFilmControl::kModeCopy);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(film->AddToFilm(Make("C:\\Work\\f" + std::to_string(i) + ".txt"))) << i;
    const LONG eleventh = Make("C:\\Work\\f10.txt");
    // The eleventh copy is refused and changes nothing.
    EXPECT_FALSE(film->AddToFilm(eleventh));
    EXPECT_EQ(film->CopyClips().size(), 10U);
    EXPECT_EQ(film->GetFreeExposures(), 0);
    film->Open(zoltFilmControl::kModeCut);
    EXPECT_TRUE(film->AddToFilm(eleventh)) << "the cut clips have their own ten";
}

// The strip's labels show the name after the last backslash; the check must still compare the
// whole path, and once a label has been drawn too.
TEST_F(FilmStrip, APathIsOnTheStripOnceEvenAfterItsLabelWasDrawn)
{
    const LONG first = Make("C:\\Work\\One\\report.txt");
    const LONG sameName = Make("C:\\Work\\Two\\report.txt");
    auto film = MakeFilm();
    OpenFully(*film, zoltFilmControl::kModeCopy);
    ASSERT_TRUE(film->AddToFilm(first));
    // Drawing fills in the label, the name after the last backslash, so the checks below run after
    // a label exists.
    film->Draw(m_back.get(), 0, 0);
    EXPECT_TRUE(film->rendered);
    EXPECT_EQ(film->CopyClips()[0]->Label(), "report.txt");

    struct Case {
        const char* what;
        int mode;
        LONG key;
        bool onStrip;
    };
    // The same key in either mode is already on the strip and refused; a file with the same label
    // in another folder is not.
    for (const Case& c : { Case { "again as a copy", zoltFilmControl::kModeCopy, first, true },
             Case { "again as a cut", zoltFilmControl::kModeCut, first, true },
             Case { "another folder's file of the same name", zoltFilmControl::kModeCopy, sameName, false } }) {
        // Reopened and drawn again before each check, so every case meets freshly drawn labels.
        film->Open(c.mode);
        film->Draw(m_back.get(), 0, 0);
        EXPECT_EQ(film->IsOnStrip(c.key), c.onStrip) << c.what;
        if (c.onStrip) {
            EXPECT_FALSE(film->AddToFilm(c.key)) << c.what;
        }
    }
    EXPECT_TRUE(film->AddToFilm(sameName));
    // Both report.txt clips are in the archive as separate entries.
    EXPECT_EQ(film->Archive()->GetCount(), 2);
}

TEST_F(FilmStrip, ADamagedArchiveIsSetAsideAndAnEmptyStripStarts)
{
    std::filesystem::create_directories(ArchiveFile().parent_path());
    std::ofstream(ArchiveFile(), std::ios::binary) << "not a film archive at all";
    const LONG a = Make("C:\\Work\\a.txt");
    {
        auto film = MakeFilm();
        EXPECT_EQ(film->Archive()->GetLoadState(), FileSystemRoot::LoadState::Damaged);
        EXPECT_TRUE(film->CopyClips().empty());
        EXPECT_TRUE(film->CutClips().empty());
        OpenFully(*film, zoltFilmControl::kModeCopy);
        // The first opening says where the damaged film went; OK closes it for good.
        ASSERT_NE(film->dialog, nullptr);
        EXPECT_EQ(film->dialog->Line(1).value_or(""), "its clips are gone.");
        EXPECT_EQ(film->dialog->Line(3).value_or(""), "FilmClips.zydb.bad");
        film->MessagePump(CMDMSG_DLG_NOTICE, CMDDATA_OK, MsgObject(film->dialog));
        // The OK answer and a Tick end the dialog; reopening after Close shows no second notice.
        film->Tick();
        EXPECT_FALSE(film->inDialog);
        film->Close();
        OpenFully(*film, zoltFilmControl::kModeCopy);
        EXPECT_FALSE(film->inDialog);
        EXPECT_TRUE(film->AddToFilm(a));
    }
    auto bad = ArchiveFile();
    bad += ".bad";
    // The damaged file was kept beside the archive with ".bad" added, and a fresh archive took its
    // place.
    EXPECT_TRUE(std::filesystem::exists(bad));
    {
        auto again = MakeFilm();
        EXPECT_EQ(again->Archive()->GetLoadState(), FileSystemRoot::LoadState::Loaded);
        EXPECT_EQ(Paths(again->CopyClips()), (std::vector<std::string> { "C:\\Work\\a.txt" }));
    }
    // A second damage keeps its own copy and names it; the first copy stays.
    std::ofstream(ArchiveFile(), std::ios::binary) << "damaged again";
    auto second = MakeFilm();
    EXPECT_EQ(second->Archive()->GetLoadState(), FileSystemRoot::LoadState::Damaged);
    OpenFully(*second, zoltFilmControl::kModeCopy);
    ASSERT_NE(second->dialog, nullptr);
    // With ".bad" already taken, the second copy gets ".2.bad", and the first copy keeps its
    // original bytes, as its size shows.
    EXPECT_EQ(second->dialog->Line(3).value_or(""), "FilmClips.zydb.2.bad");
    auto secondBad = ArchiveFile();
    secondBad += ".2.bad";
    EXPECT_TRUE(std::filesystem::exists(secondBad));
    EXPECT_EQ(std::filesystem::file_size(bad), std::string_view("not a film archive at all").size());
}

TEST_F(FilmStrip, ScrollingForwardStopsAtTheFourthClipAndBackAtTheFirst)
{
    auto film = MakeFilm();
    OpenFully(*film, zoltFilmControl::kModeCopy);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(film->AddToFilm(Make("C:\\Work\\f" + std::to_string(i) + ".txt")));
    ScrollToRest(*film);
    m_sounds.played.clear();

    // With the first clip showing, scrolling back is refused: the button goes dark at once,
    // nothing moves and no sound plays.
    Press(*film, CMDDATA_FILM_SCROLLBACK);
    EXPECT_FALSE(Button(*film, CMDDATA_FILM_SCROLLBACK)->lit) << "refused at the first clip: off at once";
    EXPECT_FALSE(film->IsScrolling());
    EXPECT_TRUE(m_sounds.played.empty());

    // Three forward scrolls each move firstVisible on by one and settle with scrollOffset 0; the
    // forward button stays latched while the strip moves and is released at rest.
    for (int step = 1; step <= 3; ++step) {
        Press(*film, CMDDATA_FILM_SCROLLFORWARD);
        EXPECT_TRUE(film->IsScrolling());
        EXPECT_EQ(film->latchedButton, Button(*film, CMDDATA_FILM_SCROLLFORWARD));
        // A second press while the strip moves changes nothing.
        Press(*film, CMDDATA_FILM_SCROLLBACK);
        EXPECT_FALSE(Button(*film, CMDDATA_FILM_SCROLLBACK)->lit);
        ScrollToRest(*film);
        EXPECT_EQ(film->firstVisible, step);
        EXPECT_EQ(film->scrollOffset, 0);
        EXPECT_FALSE(Button(*film, CMDDATA_FILM_SCROLLFORWARD)->lit);
        EXPECT_EQ(film->latchedButton, nullptr);
    }
    // With firstVisible at 3, a fourth forward scroll is refused though ten clips exist.
    Press(*film, CMDDATA_FILM_SCROLLFORWARD);
    EXPECT_FALSE(film->IsScrolling()) << "the fourth clip is as far as the strip goes, even with ten";
    EXPECT_FALSE(Button(*film, CMDDATA_FILM_SCROLLFORWARD)->lit);

    // Scrolling back sets firstVisible to 2 at once and puts the offset a frame width negative,
    // which the ticks bring back to 0.
    Press(*film, CMDDATA_FILM_SCROLLBACK);
    EXPECT_EQ(film->firstVisible, 2);
    EXPECT_EQ(film->scrollOffset, -film->FrameWidth());
    ScrollToRest(*film);
    EXPECT_EQ(film->scrollOffset, 0);
    EXPECT_EQ(film->firstVisible, 2);
    // Four accepted scrolls, three forward and one back, each give a wind start with data 180 and
    // a stop of the loop; the refused presses add nothing.
    EXPECT_EQ(m_sounds.played,
        (std::vector<std::string> { "13_wind_start_22-16 once 180", "stop 13_wind_loop_22-16",
            "13_wind_start_22-16 once 180", "stop 13_wind_loop_22-16", "13_wind_start_22-16 once 180",
            "stop 13_wind_loop_22-16", "13_wind_start_22-16 once 180", "stop 13_wind_loop_22-16" }));
}

TEST_F(FilmStrip, TheWindLoopsWhileAScrollButtonIsLatchedThenEnds)
{
    auto film = MakeFilm();
    OpenFully(*film, zoltFilmControl::kModeCopy);
    Press(*film, CMDDATA_FILM_SCROLLFORWARD);
    // Cleared after the latching press, so only the sounds the stopped notices start are compared.
    m_sounds.played.clear();
    // The wind start ending starts the loop, and the loop ending while the button is still latched
    // starts it again.
    film->MessagePump(CMDMSG_SOUND_STOPPED, CMDDATA_WIND_START, nullptr);
    film->MessagePump(CMDMSG_SOUND_STOPPED, CMDDATA_WIND_LOOP, nullptr);
    ScrollToRest(*film);
    // At rest, the loop's ending stops it and plays the wind end with data 181; the end's own
    // ending plays nothing. released is 4 after the four notices.
    film->MessagePump(CMDMSG_SOUND_STOPPED, CMDDATA_WIND_LOOP, nullptr);
    film->MessagePump(CMDMSG_SOUND_STOPPED, CMDDATA_WIND_END, nullptr);
    EXPECT_EQ(m_sounds.played,
        (std::vector<std::string> { "13_wind_loop_22-16 loop 180", "13_wind_loop_22-16 loop 180",
            "stop 13_wind_loop_22-16", "13_wind_end_22-16 once 181" }));
    EXPECT_EQ(m_sounds.released, 4);
}

TEST_F(FilmStrip, EscapeAsksToCloseOnlyInPasteMode)
{
    auto film = MakeFilm();
    // The same strip is reopened in each mode; code 27 is Escape.
    for (const auto& [mode, closes] : { std::pair { zoltFilmControl::kModeCopy, false },
             std::pair { zoltFilmControl::kModeCut, false }, std::pair { zoltFilmControl::kModePaste, true } }) {
        m_owner.received.clear();
        OpenFully(*film, mode);
        // Only paste mode takes Escape, and then it asks the owner to close with CMDMSG_FILM and
        // CMDDATA_FILM_CLOSE; other keys are never taken.
        EXPECT_EQ(film->OnChar(27, 1, 0), closes) << mode;
        EXPECT_FALSE(film->OnChar('a', 1, 0));
        ASSERT_EQ(m_owner.received.size(), closes ? 1U : 0U) << mode;
        if (closes) {
            EXPECT_EQ(m_owner.received[0].message, CMDMSG_FILM);
            EXPECT_EQ(m_owner.received[0].data, CMDDATA_FILM_CLOSE);
        }
    }
}

TEST_F(FilmStrip, ClipsTakeClicksOnlyInPasteMode)
{
    const LONG a = Make("C:\\Work\\a.txt");
    auto film = MakeFilm();
    OpenFully(*film, zoltFilmControl::kModeCopy);
    ASSERT_TRUE(film->AddToFilm(a));
    ScrollToRest(*film);
    // In copy and cut mode a click on the first clip is refused and selects nothing.
    for (int mode : { zoltFilmControl::kModeCopy, zoltFilmControl::kModeCut }) {
        OpenFully(*film, mode);
        film->CurrentList(); // the copy list in copy mode, the cut list in cut mode
        const POINT at = ClipPoint(*film, 0);
        EXPECT_FALSE(film->OnLButtonDown(0, at.x, at.y, 0, 0)) << mode;
        EXPECT_FALSE(film->CopyClips()[0]->selected) << mode;
        EXPECT_FALSE(film->aiming);
    }
    OpenFully(*film, zoltFilmControl::kModePaste);
    const POINT at = ClipPoint(*film, 0);
    // In paste mode the click selects the clip, makes it the chosen one and sets the cursor to the
    // clip state, 2 pixels below the strip's top.
    EXPECT_TRUE(film->OnLButtonDown(0, at.x, at.y, 0, 0));
    EXPECT_TRUE(film->CopyClips()[0]->selected);
    EXPECT_EQ(film->chosenClip, film->CopyClips()[0]);
    EXPECT_EQ(m_pointer.GetState(), kCursorFilmIn);
    EXPECT_EQ(m_pointer.GetPosition().y, film->y + 2);
}

TEST_F(FilmStrip, ARemovalHappensASecondAfterTheClickAndLeavesTheFile)
{
    const LONG a = Make("C:\\Work\\a.txt");
    const LONG b = Make("C:\\Work\\b.txt");
    auto film = MakeFilm();
    OpenFully(*film, zoltFilmControl::kModeCopy);
    ASSERT_TRUE(film->AddToFilm(a));
    ASSERT_TRUE(film->AddToFilm(b));
    ScrollToRest(*film);
    OpenFully(*film, zoltFilmControl::kModePaste);
    // The lit remove button turns the next clip click into a removal instead of a paste.
    Press(*film, CMDDATA_FILM_REMOVE);
    ASSERT_TRUE(film->removeButton->lit);

    const POINT at = ClipPoint(*film, 0); // b, the newer
    ASSERT_TRUE(film->OnLButtonDown(0, at.x, at.y, 0, 0));
    EXPECT_FALSE(film->aiming) << "a lit remove button arms removal, not a paste";
    EXPECT_FALSE(film->OnLButtonDown(0, at.x, at.y, 0, 0)) << "clicks are ignored while a removal waits";
    // The removal waits on m_clock: 999 ms after the click the clip is still there, and one more
    // ms completes the second.
    m_clock.Advance(999);
    film->Tick();
    EXPECT_EQ(film->CopyClips().size(), 2U);
    m_clock.Advance(1);
    film->Tick();
    // Only the clip goes, with its archive entry; the button goes dark, the file stays on disk and
    // its key may be photographed again.
    EXPECT_EQ(Paths(film->CopyClips()), (std::vector<std::string> { "C:\\Work\\a.txt" }));
    EXPECT_EQ(film->Archive()->GetCount(), 1);
    EXPECT_FALSE(film->removeButton->lit);
    EXPECT_TRUE(std::filesystem::exists(Host("C:\\Work\\b.txt")));
    EXPECT_FALSE(film->IsOnStrip(b));
    EXPECT_TRUE(film->AddToFilm(b)) << "a removed clip can be photographed again";
}

TEST_F(FilmStrip, PastingACopyClipSendsItAndKeepsItUnselected)
{
    const LONG a = Make("C:\\Work\\a.txt");
    auto film = MakeFilm();
    OpenFully(*film, zoltFilmControl::kModeCopy);
    ASSERT_TRUE(film->AddToFilm(a));
    ScrollToRest(*film);
    OpenFully(*film, zoltFilmControl::kModePaste);
    zoltDialog* question = AimAndAsk(*film);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Kind(), DIALOG_YESNO);
    EXPECT_EQ(question->Line(0), "You are about to paste");
    EXPECT_EQ(question->Line(1), "a.txt");
    EXPECT_EQ(question->Line(2), "Do you wish to go ahead?");
    EXPECT_TRUE(film->inDialog);

    // Yes changes the cursor and marks the paste as pending, but the owner hears nothing until the
    // next Tick.
    film->MessagePump(CMDMSG_DLG_PASTE, CMDDATA_YES, question);
    EXPECT_EQ(m_pointer.GetState(), kCursorFilmOut);
    EXPECT_TRUE(film->pastePending);
    EXPECT_TRUE(m_owner.received.empty());
    film->Tick();
    ASSERT_EQ(m_owner.received.size(), 1U);
    EXPECT_EQ(m_owner.received[0].message, CMDMSG_FILM);
    // The paste reaches the owner as CMDDATA_FILM_DO_PASTECOPY with the clip's entry as sender; a
    // copy clip stays on the strip, no longer selected, and the question is gone.
    EXPECT_EQ(m_owner.received[0].data, CMDDATA_FILM_DO_PASTECOPY);
    EXPECT_EQ(m_owner.received[0].sender.As<CFileElement>(), film->CopyClips()[0]->Entry());
    EXPECT_EQ(film->CopyClips().size(), 1U);
    EXPECT_FALSE(film->CopyClips()[0]->selected);
    EXPECT_EQ(m_pointer.GetState(), kCursorNormal);
    EXPECT_FALSE(film->aiming);
    EXPECT_EQ(film->dialog, nullptr) << "the answered question is gone";
}

// A cut clip leaves the strip once its file has moved; a paste the panel refused (a name in
// use, outside a corridor) keeps it for another try.
TEST_F(FilmStrip, ACutClipLeavesOnlyWhenItsMoveHappened)
{
    for (const bool moves : { true, false }) {
        SCOPED_TRACE(moves ? "moved" : "refused");
        // Each round removes the archive first, so it starts with an empty film.
        std::filesystem::remove(ArchiveFile());
        const LONG a = Make("C:\\Work\\a.txt");
        auto film = MakeFilm();
        OpenFully(*film, zoltFilmControl::kModeCut);
        ASSERT_TRUE(film->AddToFilm(a));
        ScrollToRest(*film);
        OpenFully(*film, zoltFilmControl::kModePaste);
        // CMDDATA_FILM_CUTTAB shows the cut list, so the clip aimed at is the cut one.
        Press(*film, CMDDATA_FILM_CUTTAB);
        ASSERT_EQ(film->CutClips().size(), 1U);
        m_owner.received.clear();
        // The callback runs inside the owner's MessagePump during Tick, so when moves is set the
        // file has left C:\Work before that Tick returns.
        m_owner.onMessage = [&](int message, int data, MsgObject) {
            if (moves && message == CMDMSG_FILM && data == CMDDATA_FILM_DO_PASTEMOVE) {
                // Making C:\Dest\x leaves C:\Dest in place for the rename.
                std::filesystem::create_directories(Host("C:\\Dest\\x"));
                std::filesystem::rename(Host("C:\\Work\\a.txt"), Host("C:\\Dest\\a.txt"));
            }
        };
        zoltDialog* question = AimAndAsk(*film);
        ASSERT_NE(question, nullptr);
        film->MessagePump(CMDMSG_DLG_PASTE, CMDDATA_YES, question);
        film->Tick();
        ASSERT_EQ(m_owner.received.size(), 1U);
        EXPECT_EQ(m_owner.received[0].data, CMDDATA_FILM_DO_PASTEMOVE);
        // The clip and its archive entry go only when the file moved; when refused, the clip
        // stays, unselected.
        EXPECT_EQ(film->CutClips().size(), moves ? 0U : 1U);
        EXPECT_EQ(film->Archive()->GetCount(), moves ? 0 : 1);
        if (!moves) {
            EXPECT_FALSE(film->CutClips()[0]->selected);
        }
        m_owner.onMessage = {};
        // The strip is destroyed before the file moves back, so the next round's Make finds it at
        // its old path.
        film.reset();
        if (moves)
            std::filesystem::rename(Host("C:\\Dest\\a.txt"), Host("C:\\Work\\a.txt"));
    }
}

// The clip's file was moved away (its corridor renamed) since the photograph: the paste says the
// file cannot be found and offers to take the clip off the film; nothing is pasted either way.
TEST_F(FilmStrip, AClipWhoseFileIsGoneSaysSoAndMayBeTakenOff)
{
    for (const int answer : { CMDDATA_YES, CMDDATA_NO }) {
        SCOPED_TRACE(answer == CMDDATA_YES ? "taken off" : "kept");
        std::filesystem::remove(ArchiveFile());
        const LONG a = Make("C:\\Work\\a.txt");
        auto film = MakeFilm();
        OpenFully(*film, zoltFilmControl::kModeCopy);
        ASSERT_TRUE(film->AddToFilm(a));
        ScrollToRest(*film);
        // Renaming the folder on the host and refreshing the drive removes the clip's file from
        // the tree.
        std::filesystem::rename(Host("C:\\Work"), Host("C:\\Renamed"));
        CFileElement* drive = nullptr;
        ASSERT_EQ(Tree().FindPath("C:\\", drive), 0);
        drive->Refresh();
        OpenFully(*film, zoltFilmControl::kModePaste);
        m_owner.received.clear();

        zoltDialog* question = AimAndAsk(*film);
        ASSERT_NE(question, nullptr);
        // Yes now brings a second question in place of the first, and no paste is pending.
        film->MessagePump(CMDMSG_DLG_PASTE, CMDDATA_YES, question);
        zoltDialog* notice = film->dialog;
        ASSERT_NE(notice, nullptr);
        ASSERT_NE(notice, question);
        EXPECT_EQ(notice->Kind(), DIALOG_YESNO);
        EXPECT_EQ(notice->Line(0), "The file this clip refers to");
        EXPECT_EQ(notice->Line(1), "could not be found.");
        EXPECT_EQ(notice->Line(2), "Take the clip off the film?");
        EXPECT_TRUE(film->inDialog);
        EXPECT_FALSE(film->pastePending);

        // Either answer ends the dialog and the aim; only Yes takes the clip off the strip and out
        // of the archive.
        film->MessagePump(CMDMSG_DLG_NOTICE, answer, notice);
        EXPECT_TRUE(notice->pendingDelete);
        EXPECT_FALSE(film->inDialog);
        EXPECT_FALSE(film->aiming);
        EXPECT_EQ(m_pointer.GetState(), kCursorNormal);
        EXPECT_EQ(film->CopyClips().size(), answer == CMDDATA_YES ? 0U : 1U);
        EXPECT_EQ(film->Archive()->GetCount(), answer == CMDDATA_YES ? 0 : 1);
        film->Tick();
        EXPECT_TRUE(m_owner.received.empty()) << "nothing is pasted";
        film.reset();
        // Folder and tree are put back for the next round; drive is still the element found above.
        std::filesystem::rename(Host("C:\\Renamed"), Host("C:\\Work"));
        drive->Refresh();
    }
}

TEST_F(FilmStrip, NoToThePasteQuestionAbandonsThePaste)
{
    const LONG a = Make("C:\\Work\\a.txt");
    auto film = MakeFilm();
    OpenFully(*film, zoltFilmControl::kModeCopy);
    ASSERT_TRUE(film->AddToFilm(a));
    ScrollToRest(*film);
    OpenFully(*film, zoltFilmControl::kModePaste);
    zoltDialog* question = AimAndAsk(*film);
    ASSERT_NE(question, nullptr);
    film->MessagePump(CMDMSG_DLG_PASTE, CMDDATA_NO, question);
    EXPECT_TRUE(question->pendingDelete);
    EXPECT_FALSE(film->inDialog);
    EXPECT_FALSE(film->aiming);
    EXPECT_FALSE(film->CopyClips()[0]->selected);
    EXPECT_EQ(m_pointer.GetState(), kCursorNormal);
    film->Tick();
    EXPECT_TRUE(m_owner.received.empty());
}

TEST_F(FilmStrip, APhotographInAProtectedFolderWaitsForTheUsersAnswer)
{
    struct Case {
        const char* what;
        int userLevel;
        int answer;
        int kind;
        int dialogOffset;
        bool added;
    };
    // The user level picks the dialog: 0 gives DIALOG_E_STOP, answered yes or no, and 1 gives
    // DIALOG_B_STOP with only OK, which adds nothing. The offset places the dialog's top above the
    // strip, e.g. 300 - 214 = 86.
    for (const Case& c : { Case { "expert, yes", 0, CMDDATA_YES, DIALOG_E_STOP, 214, true },
             Case { "expert, no", 0, CMDDATA_NO, DIALOG_E_STOP, 214, false },
             Case { "beginner, OK", 1, CMDDATA_OK, DIALOG_B_STOP, 278, false } }) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(ArchiveFile());
        const LONG key = Make("C:\\Windows\\notes.ini");
        ASSERT_NE(key, -1);
        // The level is set before the strip is made.
        m_tree->SetUserLevel(c.userLevel);
        auto film = MakeFilm();
        OpenFully(*film, zoltFilmControl::kModeCopy);
        // AddToFilm returns true while the answer is awaited, but nothing is on the strip until
        // then.
        EXPECT_TRUE(film->AddToFilm(key));
        EXPECT_TRUE(film->CopyClips().empty()) << "nothing before the answer";
        ASSERT_NE(film->dialog, nullptr);
        EXPECT_EQ(film->dialog->Kind(), c.kind);
        EXPECT_EQ(film->dialog->Y(), film->y - c.dialogOffset);
        zoltDialog* dialog = film->dialog;
        film->MessagePump(CMDMSG_DLG_NOTICE, c.answer, dialog);
        EXPECT_TRUE(dialog->pendingDelete);
        EXPECT_FALSE(film->pendingConfirmation);
        EXPECT_EQ(film->CopyClips().size(), c.added ? 1U : 0U);
        // The answered dialog is only marked pendingDelete; the next Tick clears film->dialog.
        film->Tick();
        EXPECT_EQ(film->dialog, nullptr);
    }
}

} // namespace
} // namespace zolt::test
