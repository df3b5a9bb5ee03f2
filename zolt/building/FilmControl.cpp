/*
 * Runs the camera film strip: a panel that slides in from the left and shows the copy clips or the
 * cut clips of the film archive in frames of the film bitmap. It takes new clips of files, scrolls
 * one frame at a time, and lets the user pick a clip to paste or remove. Create loads the artwork,
 * makes an off-screen strip surface one frame wider than the screen, and makes the sprite buttons.
 * Open picks a list and slides in. Tick animates, removes clips after a delay and asks the owner
 * to paste once the pointer's script ends. Dialog answers come back through MessagePump.
 */
#include "zolt/building/FilmControl.h"

#include "zolt/building/FilmClip.h"

#include "zolt/shell/ClipBlit.h"
#include "zolt/shell/Cursor.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/PanelSounds.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Dib.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/SpriteButton.h"
#include "zolt/world/TimeUtil.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/common/DebugLog.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Files.h"
#include "platform/win32/Time.h"

#include <algorithm>

namespace {

// Wind start, loop and end are chained through OnSoundStopped while the strip scrolls.
constexpr const char* kWindStart = "13_wind_start_22-16";
constexpr const char* kWindLoop = "13_wind_loop_22-16";
constexpr const char* kWindEnd = "13_wind_end_22-16";
constexpr const char* kPasteClick = "14_pasteclick_11-16";
constexpr const char* kShutter = "15_shutter_44-8";

} // namespace

// The archive is opened at once. A damaged or unreadable one is only logged here and is told to
// the user at the next Open.
zoltFilmControl::zoltFilmControl(const CString& archiveName, FileSystemRoot* elementTree)
    : archive(std::make_unique<FileSystemRoot>(kListClipboard, archiveName, suite::kFilmClipsDatabase.what))
    , tree(elementTree)
{
    const FileSystemRoot::LoadState state = archive->GetLoadState();
    damageUntold = state == FileSystemRoot::LoadState::Damaged || state == FileSystemRoot::LoadState::Unreadable;
    if (damageUntold)
        DebugLog("\r\nzoltFilmControl -- the film archive could not be read: %s", archive->GetProblem().c_str());
}

zoltFilmControl::~zoltFilmControl()
{
    // The clips are owned by the two lists, and the buttons and dialogs by children.
    for (zoltClip* clip : copyClips)
        delete clip;
    for (zoltClip* clip : cutClips)
        delete clip;
    copyClips.clear();
    cutClips.clear();
    children.DeleteAll();
    // The archive goes last: it writes the film file.
    archive.reset();
}

FileSystemRoot* zoltFilmControl::Tree() const
{
    // The element tree given at construction, or the database manager's root.
    return tree != nullptr ? tree : TheDatabaseManager().GetRoot();
}

CFileElement* zoltFilmControl::Lookup(LONG key) const
{
    FileSystemRoot* root = Tree();
    CFileElement* element = nullptr;
    if (root == nullptr || !root->Lookup(key, element))
        return nullptr;
    return element;
}

int zoltFilmControl::ScreenWidth() const
{
    return TheResourcer().displayWidth;
}

int zoltFilmControl::ScreenHeight() const
{
    return TheResourcer().displayHeight;
}

// The left edge that puts the whole strip off screen in whole frames: a screen of 800 and a frame
// of 90 give -(8 + 1) * 90 = -810. Gives 0 before a film is loaded, which avoids dividing by zero.
int zoltFilmControl::ClosedX() const
{
    if (filmWidth <= 0)
        return 0;
    return -((ScreenWidth() / filmWidth + 1) * filmWidth);
}

// Returns false when the artwork, the surface or any sprite is missing; members set before the
// failure keep their values.
bool zoltFilmControl::Create(zoltMessageTarget* newOwner, zoltCursor* newPointer, zoltPanelSounds* newSounds)
{
    auto& resources = TheResourcer();
    {
        ZyDataStore store;
        if (store.Open("Artwork", true) != 1)
            return false;
        film = std::make_unique<zoltDIB>();
        const bool loaded = film->LoadFromDataStore(store, "CameraFilm.bmp");
        store.Close();
        if (!loaded)
            return false;
    }
    filmWidth = film->GetWidth();
    // A DIB's height is negative for a top-down bitmap, so only its size is used.
    filmHeight = std::abs(film->GetHeight());
    if (filmWidth <= 0 || filmHeight <= 0 || resources.directDraw == nullptr)
        return false;

    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    // One frame wider than the screen, so a shift of up to one frame while scrolling still fills
    // the screen.
    desc.dwWidth = DWORD(ScreenWidth() + filmWidth);
    desc.dwHeight = DWORD(filmHeight);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    strip = resources.directDraw->CreateSurface(desc);
    if (!strip)
        return false;
    DDCOLORKEY key {};
    // kTransparent, matched to the surface's pixel format, becomes the source colour key that Draw
    // blits with.
    key.dwColorSpaceLowValue = key.dwColorSpaceHighValue = strip->MatchColor(kTransparent);
    strip->SetColorKey(DDCKEY_SRCBLT, &key);

    owner = newOwner;
    pointer = newPointer;
    // Without given sounds the shared manager is used.
    sounds = newSounds != nullptr ? newSounds : &zoltPanelSounds::Manager();
    rendered = false;
    slideSpeed = resources.filmControlScrollSpeed;

    rtzySprite* status = resources.sprites.Find("ClipStatusButtons.bmp");
    rtzySprite* remove = resources.sprites.Find("ClipRemoveButtons.bmp");
    rtzySprite* scroll = resources.sprites.Find("ScrollControls.bmp");
    rtzySprite* off = resources.sprites.Find("CameraOffButtons.bmp");
    if (status == nullptr || remove == nullptr || scroll == nullptr || off == nullptr)
        return false;
    // The buttons sit below the film at height h: the remove button is centred, and the scroll
    // buttons are 25 to its left and 4 to its right.
    const int s = status->GetFrameWidth();
    const int r = remove->GetFrameWidth();
    const int half = ScreenWidth() / 2;
    const int h = filmHeight;
    // Each button reports CMDMSG_FILM_BUTTON with its data back to this control and is owned by
    // children.
    auto button = [&](int data, rtzySprite* sprite, int bx, int by, int normal, int lit, bool delayed, bool keyed) {
        auto* made = new zoltSpriteButton;
        made->Create(this, CMDMSG_FILM_BUTTON, data, sprite, bx, by, normal, lit, delayed);
        made->transparent = keyed;
        children.AddTail(made);
        return made;
    };
    copyTab = button(CMDDATA_FILM_COPYTAB, status, 2, h + 4, 0, 1, false, false);
    cutTab = button(CMDDATA_FILM_CUTTAB, status, s + 6, h + 4, 5, 6, false, false);
    removeButton = button(CMDDATA_FILM_REMOVE, remove, half - r / 2, h + 6, 0, 1, false, false);
    button(CMDDATA_FILM_SCROLLBACK, scroll, half - r / 2 - 25, h + 2, 8, 9, false, true);
    button(CMDDATA_FILM_SCROLLFORWARD, scroll, half + r / 2 + 4, h + 2, 4, 5, false, true);
    offButton = button(CMDDATA_FILM_OFF, off, 2, h + 24, 0, 1, true, false);

    scrollOffset = 0;
    // The strip starts closed, 180 above the bottom of the screen.
    x = ClosedX();
    y = ScreenHeight() - 180;
    BuildClips();
    firstVisible = 0;
    drawn = false;
    return true;
}

void zoltFilmControl::BuildClips()
{
    for (POSITION pos = archive->GetHeadPosition(); pos != nullptr;) {
        CFileElement* entry = archive->GetNext(pos);
        DebugLog("\r\nzoltFilmControl BuildClips -- adding clip: %s", entry->GetNameRef().c_str());
        auto* clip = new zoltClip(archive.get(), entry->GetKey(), Tree());
        (entry->GetKind() == kKindCopyClip ? copyClips : cutClips).push_back(clip);
    }
    DebugLog("\r\nzoltFilmControl BuildClips -- %u copy clips, %u cut clips", unsigned(copyClips.size()),
        unsigned(cutClips.size()));
}

void zoltFilmControl::Open(int newMode)
{
    mode = newMode;
    // Every sprite button starts released.
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* control = static_cast<zoltControl*>(children.GetNext(pos));
        if (control->controlType == kControlSpriteButton)
            static_cast<zoltSpriteButton*>(control)->SetState(false);
    }
    // The tabs and the off button are enabled only in paste mode; clips take clicks only while the
    // off button is enabled.
    const bool paste = mode == kModePaste;
    for (zoltSpriteButton* tab : { copyTab, cutTab, offButton })
        if (tab != nullptr)
            tab->enabled = paste;
    // Cut mode uses the cut clips and makes move clips; any other mode uses the copy clips and
    // makes copy clips.
    if (mode == kModeCut) {
        newClipKind = kKindMoveClip;
        current = &cutClips;
    } else {
        if (paste && copyTab != nullptr)
            copyTab->SetState(true);
        newClipKind = kKindCopyClip;
        current = &copyClips;
    }
    // Tick slides the strip from ClosedX to 0 by slideSpeed each tick.
    targetX = 0;
    slideVelocity = slideSpeed;
    x = ClosedX();
    scrollOffset = 0;
    // Thumbnails are loaded only for the list shown, and Tick releases them once the strip has
    // closed.
    for (zoltClip* clip : *current)
        clip->Show();
    shown = true;
    drawn = true;
    // The damage notice is shown at the first Open only.
    if (damageUntold)
        TellDamagedArchive();
    Invalidate();
}

void zoltFilmControl::Close()
{
    // Only starts the slide back; Tick stops it at ClosedX, clears drawn and releases the
    // thumbnails.
    targetX = ClosedX();
    slideVelocity = -slideSpeed;
    scrollOffset = 0;
    shown = false;
    if (pointer != nullptr) {
        pointer->SetState(kCursorNormal);
        pointer->SetActive(true);
    }
}

int zoltFilmControl::GetFreeExposures() const
{
    // Free frames in the list in use.
    return kMaxClips - int(current->size());
}

bool zoltFilmControl::IsOnStrip(LONG key)
{
    // An unknown key is never on the strip.
    CFileElement* element = Lookup(key);
    if (element == nullptr)
        return false;
    const CString path = element->GetPath();
    DebugLog("\r\nzoltFilmControl::IsOnStrip checking %s", path.c_str());
    // The entries are named by the full path; their shortened labels never take part.
    return archive->FindChildByName(path) != nullptr;
}

// Returns false for an unknown key or a path already on the film. When the folder (a file's
// parent) is protected, it asks first and returns true, keeping the path in pendingPath until
// MessagePump gets the answer.
bool zoltFilmControl::AddToFilm(LONG key)
{
    CFileElement* element = Lookup(key);
    if (element == nullptr)
        return false;
    const CString path = element->GetPath();
    DebugLog("\r\nzoltFilmControl::AddToFilm adding %s", path.c_str());
    if (archive->FindChildByName(path) != nullptr)
        return false;
    pendingPath = path;
    CFileElement* checked = element;
    if (!element->IsDirectory() && element->GetParent() != nullptr)
        checked = element->GetParent();
    if (checked->CheckProtected(1) != 0) {
        AskProtected();
        pendingConfirmation = true;
        return true;
    }
    return InsertClip(path);
}

void zoltFilmControl::AskProtected()
{
    FileSystemRoot* root = Tree();
    // A non-zero user level gets the other stop dialog, placed 278 above the strip instead of 214.
    const bool beginner = root != nullptr && root->GetUserLevel() != 0;
    auto* made = new zoltDialog;
    made->Create(this, CMDMSG_DLG_NOTICE, beginner ? DIALOG_B_STOP : DIALOG_E_STOP, -1, beginner ? y - 278 : y - 214);
    children.AddTail(made);
    dialog = made;
    inDialog = true;
}

bool zoltFilmControl::InsertClip(const CString& path)
{
    // A failed insert into the archive deletes the new entry and returns false.
    auto* entry = new CFileElement(newClipKind, path, nullptr, archive.get());
    if (archive->InsertChild(-1, entry) != 0) {
        delete entry;
        return false;
    }
    sounds->Play(kShutter, nullptr, 0, false);
    auto* clip = new zoltClip(archive.get(), entry->GetKey(), Tree());
    // The clip goes to the front of the list, so it appears in the first frame when firstVisible
    // is 0.
    current->insert(current->begin(), clip);
    clip->Show();
    DebugLog("\r\n%s (fullpath:%s) Added to FilmStrip (whilst in mode:%u)", clip->Label().c_str(), path.c_str(),
        unsigned(mode));
    // Starting one frame to the left with a positive velocity makes Tick slide the strip right
    // until the new clip is in place.
    scrollOffset = -filmWidth;
    scrollVelocity = kScrollSpeed;
    Invalidate();
    return true;
}

bool zoltFilmControl::ScrollBack()
{
    // At the first clip nothing scrolls, and the caller releases the button.
    if (firstVisible <= 0)
        return false;
    // firstVisible moves back first, and the strip then scrolls right from one frame to the left.
    --firstVisible;
    scrollOffset = -filmWidth;
    scrollVelocity = kScrollSpeed;
    Invalidate();
    return true;
}

bool zoltFilmControl::ScrollForward()
{
    if (firstVisible >= kLastFirstIndex)
        return false;
    // firstVisible is left as it is until Tick sees the offset reach -filmWidth.
    scrollOffset = 0;
    scrollVelocity = -kScrollSpeed;
    Invalidate();
    return true;
}

void zoltFilmControl::RemoveClip(zoltClip* clip)
{
    if (clip == nullptr)
        return;
    // The entry is taken out of the archive and deleted before the clip, and every pointer that
    // could still name the clip is cleared.
    if (CFileElement* entry = clip->Entry()) {
        archive->RemoveChild(entry->GetKey());
        delete entry;
    }
    for (auto* list : { &copyClips, &cutClips })
        list->erase(std::remove(list->begin(), list->end(), clip), list->end());
    if (chosenClip == clip)
        chosenClip = nullptr;
    if (aimedClip == clip)
        aimedClip = nullptr;
    if (missingClip == clip)
        missingClip = nullptr;
    if (removalClip == clip)
        removalClip = nullptr;
    delete clip;
}

void zoltFilmControl::DeselectOthers(zoltClip* chosen)
{
    for (zoltClip* clip : *current)
        if (clip != chosen)
            clip->selected = false;
}

// The aimed clip's file is gone from where it was photographed (moved, renamed or deleted since):
// nothing can be pasted, and the user may take the clip off the film.
void zoltFilmControl::AskAboutMissingFile()
{
    // The clip is remembered so that MessagePump removes it on Yes.
    missingClip = aimedClip;
    auto* made = new zoltDialog;
    made->Create(this, CMDMSG_DLG_NOTICE, DIALOG_YESNO, -1, -1, "The file this clip refers to", "could not be found.",
        "Take the clip off the film?");
    children.AddTail(made);
    dialog = made;
    inDialog = true;
}

void zoltFilmControl::TellDamagedArchive()
{
    // Cleared first, so the notice appears only once.
    damageUntold = false;
    auto* made = new zoltDialog;
    if (archive->GetLoadState() == FileSystemRoot::LoadState::Damaged) {
        // The file's own name: where it lies is the suite's business.
        const CString path = archive->GetAsidePath();
        // Either separator counts; when neither is found, -1 + 1 keeps the whole path.
        const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
        const CString aside = path.Mid(slash + 1);
        made->Create(this, CMDMSG_DLG_NOTICE, DIALOG_GENERIC, -1, -1, "Quib's film was damaged, so",
            "its clips are gone.", "It is kept aside as", aside.c_str());
    } else {
        // It could not be moved out of the way: it is left for the user, never saved over.
        made->Create(this, CMDMSG_DLG_NOTICE, DIALOG_GENERIC, -1, -1, "Quib's film could not be read,",
            "so its clips are gone.", "Clips taken now will not", "be kept after Quib ends.");
    }
    children.AddTail(made);
    dialog = made;
    inDialog = true;
}

void zoltFilmControl::AbandonPaste()
{
    // Ends an aim or paste: the pointer returns to normal, and the aimed clip is forgotten and the
    // chosen one deselected.
    if (pointer != nullptr) {
        pointer->SetState(kCursorNormal);
        pointer->SetActive(true);
    }
    aiming = false;
    aimedClip = nullptr;
    if (chosenClip != nullptr)
        chosenClip->selected = false;
    Invalidate();
}

void zoltFilmControl::Tick()
{
    // x moves by slideVelocity and is clamped at targetX. Example: from -810 at 30 a tick, the
    // strip reaches 0 after 27 ticks.
    if (slideVelocity > 0) {
        x += slideVelocity;
        if (x >= targetX) {
            x = targetX;
            slideVelocity = 0;
        }
    } else if (slideVelocity < 0) {
        x += slideVelocity;
        if (x <= targetX) {
            x = targetX;
            slideVelocity = 0;
            // Once closed, nothing is drawn and the thumbnails are released.
            drawn = false;
            for (zoltClip* clip : *current)
                clip->ReleaseThumbnail();
        }
    }

    // Both scroll directions end with the offset back at 0; a latched scroll button is released
    // and the wind loop stopped.
    if (scrollVelocity > 0) {
        scrollOffset += scrollVelocity;
        if (scrollOffset >= 0) {
            scrollOffset = 0;
            scrollVelocity = 0;
            if (latchedButton != nullptr) {
                latchedButton->SetState(false);
                latchedButton = nullptr;
                sounds->Stop(kWindLoop);
            }
        }
    } else if (scrollVelocity < 0) {
        scrollOffset += scrollVelocity;
        if (scrollOffset <= -filmWidth) {
            // The forward scroll ends by moving one clip on, which puts the strip back at offset
            // 0.
            ++firstVisible;
            scrollOffset = 0;
            scrollVelocity = 0;
            // The next frame's clip moved into the first frame.
            Invalidate();
            if (latchedButton != nullptr) {
                latchedButton->SetState(false);
                latchedButton = nullptr;
                sounds->Stop(kWindLoop);
            }
        }
    }

    // The clip chosen with the remove button lit is removed once its delay has passed.
    if (removalClip != nullptr && zolt::TimeReached(timeGetTime(), removalTime)) {
        RemoveClip(removalClip);
        if (removeButton != nullptr)
            removeButton->SetState(false);
        Invalidate();
    }

    // Controls marked pendingDelete, such as answered dialogs, are deleted here; dialog is cleared
    // first so that it never names a deleted one.
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* control = static_cast<zoltControl*>(children.GetNext(pos));
        if (!control->pendingDelete)
            continue;
        if (control == dialog)
            dialog = nullptr;
        children.Delete(control);
    }
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        static_cast<zoltControl*>(children.GetNext(pos))->Tick();

    // The paste waits until the pointer's script has finished.
    if (pastePending && (pointer == nullptr || !pointer->IsScriptRunning())) {
        CFileElement* entry = aimedClip != nullptr ? aimedClip->Entry() : nullptr;
        if (entry != nullptr) {
            const CString source = entry->GetNameRef();
            // A move clip is removed only when its source is gone afterwards; a copy clip stays.
            if (entry->GetKind() == kKindMoveClip) {
                if (owner != nullptr)
                    owner->MessagePump(CMDMSG_FILM, CMDDATA_FILM_DO_PASTEMOVE, entry);
                // The clip goes only once its file has left its place: a refused or failed move
                // keeps it on the strip to be pasted again.
                if (::GetFileAttributes(source) == INVALID_FILE_ATTRIBUTES)
                    RemoveClip(aimedClip);
                else if (aimedClip != nullptr)
                    aimedClip->selected = false;
            } else {
                if (owner != nullptr)
                    owner->MessagePump(CMDMSG_FILM, CMDDATA_FILM_DO_PASTECOPY, entry);
                if (aimedClip != nullptr)
                    aimedClip->selected = false;
            }
        }
        if (pointer != nullptr) {
            pointer->SetState(kCursorNormal);
            pointer->SetActive(true);
            pointer->CentreOnScreen();
        }
        aiming = false;
        pastePending = false;
        aimedClip = nullptr;
        Invalidate();
    }
}

// Draws film frames side by side across the strip surface and the clips from firstVisible into
// them; rendered then keeps Draw from rendering again.
void zoltFilmControl::Render()
{
    if (!strip || !film)
        return;
    HDC dc = nullptr;
    if (!strip->GetDC(&dc))
        return;
    SetBkMode(dc, TRANSPARENT);
    std::size_t index = std::size_t(std::max(firstVisible, 0));
    const int width = ScreenWidth() + filmWidth;
    // With an 800 screen and 90 frames, ten frames cover 900, so the one extra frame shows while
    // scrolling.
    for (int fx = 0; fx < width; fx += filmWidth) {
        StretchDIBits(dc, fx, 0, filmWidth, filmHeight, 0, 0, filmWidth, filmHeight, film->GetBits(), film->GetInfo(),
            DIB_RGB_COLORS, SRCCOPY);
        if (index < current->size())
            (*current)[index++]->Draw(dc, fx, 0);
    }
    strip->ReleaseDC(dc);
    rendered = true;
}

void zoltFilmControl::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    // Nothing is drawn before Open or after the strip has closed.
    if (!drawn || surface == nullptr)
        return;
    // The children are drawn first, at the panel's corner.
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        static_cast<zoltControl*>(children.GetNext(pos))->Draw(surface, x, y);
    if (!rendered)
        Render();
    if (!strip)
        return;
    RECT source { 0, 0, strip->GetWidth(), strip->GetHeight() };
    // The strip is shifted by scrollOffset and clipped to the surface, and the colour key makes
    // the key colour transparent.
    RECT destination { x + scrollOffset, y, x + scrollOffset + source.right, y + source.bottom };
    if (!zolt::ClipToSurface(destination, source, surface->GetWidth(), surface->GetHeight()))
        return;
    surface->BltFast(DWORD(destination.left), DWORD(destination.top), *strip, &source,
        DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}

bool zoltFilmControl::HitTest(int px, int py, int, int)
{
    if (!shown)
        return false;
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        if (static_cast<zoltControl*>(children.GetNext(pos))->HitTest(px, py, x, y))
            return true;
    // Visible clips sit one frame apart from firstVisible, shifted by the scroll.
    for (std::size_t i = std::size_t(std::max(firstVisible, 0)), frame = 0; i < current->size(); ++i, ++frame)
        if ((*current)[i]->HitTest(px, py, x + scrollOffset + int(frame) * filmWidth, y))
            return true;
    // Any point in the film's band counts while shown, even between clips.
    return py > y && py < y + filmHeight;
}

bool zoltFilmControl::OnLButtonDown(int pointerMode, int px, int py, int, int)
{
    // An open dialog takes every click.
    if (inDialog && dialog != nullptr)
        return dialog->OnLButtonDown(pointerMode, px, py, x, y);
    Invalidate();
    // No clicks while a removal is waiting for its delay.
    if (!shown || removalClip != nullptr)
        return false;

    // While aiming, a click in the film's band drops the paste, and a click elsewhere asks to
    // confirm it.
    if (aiming) {
        const RECT band { 0, y, ScreenWidth(), y + filmHeight };
        if (pointer != nullptr && pointer->IntersectsRect(band)) {
            AbandonPaste();
            return false;
        }
        CFileElement* entry = aimedClip != nullptr ? aimedClip->Entry() : nullptr;
        if (entry == nullptr) {
            AbandonPaste();
            return false;
        }
        auto* made = new zoltDialog;
        const CString name = aimedClip->Label();
        made->Create(this, CMDMSG_DLG_PASTE, DIALOG_YESNO, -1, -1, "You are about to paste", name.c_str(),
            "Do you wish to go ahead?");
        children.AddTail(made);
        dialog = made;
        inDialog = true;
        return false;
    }

    sounds->Play(kPasteClick, nullptr, 0, false);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        if (static_cast<zoltControl*>(children.GetNext(pos))->OnLButtonDown(pointerMode, px, py, x, y))
            return true;
    if (offButton == nullptr || !offButton->enabled)
        return false;
    for (std::size_t i = std::size_t(std::max(firstVisible, 0)), frame = 0; i < current->size(); ++i, ++frame) {
        zoltClip* clip = (*current)[i];
        if (!clip->OnLButtonDown(pointerMode, px, py, x + scrollOffset + int(frame) * filmWidth, y))
            continue;
        chosenClip = clip;
        DeselectOthers(clip);
        // With the remove button lit the click schedules removal after kRemovalDelay; in paste
        // mode it starts aiming with the pointer at the strip's top.
        if (removeButton != nullptr && removeButton->lit) {
            removalClip = clip;
            removalTime = timeGetTime() + kRemovalDelay;
        } else if (mode == kModePaste) {
            aimedClip = clip;
            if (pointer != nullptr) {
                pointer->SetPosition(px, y + 2);
                pointer->SetState(kCursorFilmIn);
            }
            aiming = true;
        }
        Invalidate();
        return true;
    }
    return false;
}

bool zoltFilmControl::OnChar(unsigned int nChar, unsigned int, unsigned int)
{
    // 27 is Escape; it closes the film only in paste mode and with no dialog open.
    if (nChar != 27 || mode != kModePaste || inDialog)
        return false;
    if (owner != nullptr)
        owner->MessagePump(CMDMSG_FILM, CMDDATA_FILM_CLOSE, this);
    return true;
}

void zoltFilmControl::OnButton(int data, zoltSpriteButton* button)
{
    switch (data) {
    case CMDDATA_FILM_COPYTAB:
        if (copyTab != nullptr)
            copyTab->SetState(true);
        if (cutTab != nullptr)
            cutTab->SetState(false);
        if (removeButton != nullptr)
            removeButton->SetState(false);
        newClipKind = kKindCopyClip;
        current = &copyClips;
        for (zoltClip* clip : *current)
            clip->Show();
        Invalidate();
        break;
    case CMDDATA_FILM_CUTTAB:
        if (cutTab != nullptr)
            cutTab->SetState(true);
        if (copyTab != nullptr)
            copyTab->SetState(false);
        if (removeButton != nullptr)
            removeButton->SetState(false);
        newClipKind = kKindMoveClip;
        current = &cutClips;
        for (zoltClip* clip : *current)
            clip->Show();
        Invalidate();
        break;
    // The button's lit state is read when a clip is clicked.
    case CMDDATA_FILM_REMOVE:
        break;
    case CMDDATA_FILM_SCROLLBACK:
    case CMDDATA_FILM_SCROLLFORWARD:
        if (button == nullptr)
            break;
        // While a scroll runs, a press only flips the button's state; a scroll that cannot move
        // releases it.
        if (IsScrolling()) {
            button->SetState(!button->lit);
        } else if (data == CMDDATA_FILM_SCROLLBACK ? ScrollBack() : ScrollForward()) {
            // The button stays latched until Tick ends the scroll, and the wind start sound leads
            // into the loop.
            latchedButton = button;
            sounds->Play(kWindStart, this, CMDDATA_WIND_LOOP, false);
        } else {
            button->SetState(false);
        }
        break;
    case CMDDATA_FILM_OFF:
        if (offButton != nullptr)
            offButton->SetState(false);
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_FILM, CMDDATA_FILM_CLOSE, this);
        break;
    default:
        break;
    }
}

void zoltFilmControl::OnSoundStopped(int data, MsgObject sound)
{
    sounds->Release(sound);
    // The start leads into the loop; the loop repeats while a button is latched and otherwise ends
    // with the end sound.
    if (data == CMDDATA_WIND_START || (data == CMDDATA_WIND_LOOP && latchedButton != nullptr))
        sounds->Play(kWindLoop, this, CMDDATA_WIND_LOOP, true);
    else if (data == CMDDATA_WIND_LOOP)
        sounds->Play(kWindEnd, this, CMDDATA_WIND_END, false);
}

int zoltFilmControl::MessagePump(int message, int data, MsgObject sender)
{
    auto* answering = sender.As<zoltControl>();
    switch (message) {
    // One notice serves three waits in turn: a missing file, a protected folder before an insert,
    // and a protected folder before a paste. Each answered dialog is marked for deletion in Tick.
    case CMDMSG_DLG_NOTICE:
        if (missingClip != nullptr) {
            // The clip of a file that is no longer there: Yes takes it off the film.
            zoltClip* gone = missingClip;
            missingClip = nullptr;
            AbandonPaste();
            if (data == CMDDATA_YES)
                RemoveClip(gone);
            inDialog = false;
            if (answering != nullptr)
                answering->pendingDelete = true;
            break;
        }
        // Yes while an insert is waiting adds the clip; when that fails, both the dialog and
        // inDialog stay as they are.
        if (data == CMDDATA_YES && pendingConfirmation) {
            if (!InsertClip(pendingPath))
                return 0; // the dialog stays open
            pendingConfirmation = false;
        } else if (data == CMDDATA_YES) {
            if (pointer != nullptr)
                pointer->SetState(kCursorFilmOut);
            pastePending = true;
        } else if (pendingConfirmation) {
            pendingConfirmation = false;
        } else {
            AbandonPaste();
        }
        inDialog = false;
        if (answering != nullptr)
            answering->pendingDelete = true;
        break;
    case CMDMSG_DLG_PASTE:
        if (answering != nullptr)
            answering->pendingDelete = true;
        if (data != CMDDATA_YES) {
            AbandonPaste();
            inDialog = false;
            break;
        }
        {
            // The clip's source must still be in the tree; otherwise the user is asked whether to
            // take the clip off.
            CFileElement* entry = aimedClip != nullptr ? aimedClip->Entry() : nullptr;
            FileSystemRoot* root = Tree();
            CFileElement* source = nullptr;
            if (entry == nullptr || root == nullptr || root->FindPath(entry->GetNameRef(), source) != 0
                || source == nullptr) {
                inDialog = false;
                if (entry != nullptr)
                    AskAboutMissingFile();
                break;
            }
            CFileElement* checked = source;
            if (!source->IsDirectory() && source->GetParent() != nullptr)
                checked = source->GetParent();
            MessageBeep(MB_OK);
            // A move checks the folder with 1 and a copy with 0; a protected one raises the
            // notice, whose Yes starts the paste.
            if (checked->CheckProtected(entry->GetKind() == kKindMoveClip ? 1 : 0) != 0) {
                AskProtected();
                break;
            }
            if (pointer != nullptr)
                pointer->SetState(kCursorFilmOut);
            // Tick carries out the paste once the pointer's script has ended.
            pastePending = true;
            inDialog = false;
        }
        break;
    case CMDMSG_FILM_BUTTON:
        OnButton(data, sender.As<zoltSpriteButton>());
        break;
    case CMDMSG_SOUND_STOPPED:
        OnSoundStopped(data, sender);
        break;
    default:
        break;
    }
    return 0;
}
