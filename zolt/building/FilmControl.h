#pragma once

// The film strip: the overlay along the lower edge of the screen that holds the clips of copy and
// cut. Its clips live in the film archive ("..\Common Files\FilmClips.zydb", a clipboard tree
// that keeps at most 10 copy and 10 cut entries and is written whole, atomically, when the strip
// goes; a damaged file is set aside and the strip starts empty). The control panel opens it with
// the clip camera to copy (mode 0) or cut (mode 1), or alone to paste (mode 2), and carries out
// a paste the strip asks for. Main thread only.

#include "suite/layout/CommonFiles.h"

#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include "fslib/PlatformTypes.h"

#include "platform/core/CString.h"

#include <memory>
#include <vector>

class CFileElement;
class FileSystemRoot;
class rtzyDirectDrawSurface4;
class zoltClip;
class zoltCursor;
class zoltDIB;
class zoltDialog;
class zoltPanelSounds;
class zoltSpriteButton;

class zoltFilmControl : public zoltControl {
public:
    static constexpr const char* kArchiveName = suite::kFilmClipsDatabase.base;
    static constexpr int kMaxClips = 10;
    static constexpr int kScrollSpeed = 4;
    static constexpr int kLastFirstIndex = 3;
    static constexpr DWORD kRemovalDelay = 1000;
    static constexpr DWORD kTransparent = 0xFF0000;
    static constexpr int kModeCopy = 0;
    static constexpr int kModeCut = 1;
    static constexpr int kModePaste = 2;

    // Builds the archive on the name (which reads "<name>.zydb"); `tree` is the file-system tree
    // the clips name (the database manager's when none).
    explicit zoltFilmControl(const CString& archiveName = kArchiveName, FileSystemRoot* tree = nullptr);
    // Deletes the clips and the children, then the archive, which writes "<name>.zydb".
    ~zoltFilmControl() override;
    zoltFilmControl(const zoltFilmControl&) = delete;
    zoltFilmControl& operator=(const zoltFilmControl&) = delete;

    // Loads the film picture from "Artwork", makes the strip surface and the six buttons, reads
    // the archive's clips; false when the store, the picture, a sprite or the surface is missing.
    bool Create(zoltMessageTarget* owner, zoltCursor* pointer, zoltPanelSounds* sounds = nullptr);
    void Open(int mode);
    void Close();
    // Adds a clip for the element of the key, or asks first when it lies in a protected folder;
    // false when refused (unknown key, already on the strip, a full kind).
    bool AddToFilm(LONG key);
    // The archive already holds an entry for the element's path.
    bool IsOnStrip(LONG key);
    int GetFreeExposures() const;
    bool IsScrolling() const { return scrollVelocity != 0; }
    void Invalidate() { rendered = false; }

    int MessagePump(int message, int data, MsgObject sender) override;
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    void Tick() override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    bool OnLButtonDblClk(int pointerMode, int x, int y, int originX, int originY) override
    {
        return OnLButtonDown(pointerMode, x, y, originX, originY);
    }
    bool OnChar(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags) override;

    bool ScrollBack();
    bool ScrollForward();
    // Paints the frames and the clips into the strip surface.
    void Render();

    FileSystemRoot* Archive() const { return archive.get(); }
    std::vector<zoltClip*>& CurrentList() { return *current; }
    std::vector<zoltClip*>& CopyClips() { return copyClips; }
    std::vector<zoltClip*>& CutClips() { return cutClips; }
    rtzyDirectDrawSurface4* StripSurface() const { return strip.get(); }
    int FrameWidth() const { return filmWidth; }
    int FrameHeight() const { return filmHeight; }
    int ClosedX() const;

    zoltMessageTarget* owner = nullptr;
    zoltCursor* pointer = nullptr;
    int mode = kModeCopy;
    int newClipKind = 3;
    zoltClip* chosenClip = nullptr;
    zoltClip* removalClip = nullptr;
    DWORD removalTime = 0;
    zoltObList children;
    zoltSpriteButton* copyTab = nullptr;
    zoltSpriteButton* cutTab = nullptr;
    zoltSpriteButton* removeButton = nullptr;
    zoltSpriteButton* offButton = nullptr;
    zoltSpriteButton* latchedButton = nullptr;
    zoltDialog* dialog = nullptr;
    bool inDialog = false;
    bool shown = false;
    bool drawn = false;
    bool aiming = false;
    bool pastePending = false;
    zoltClip* aimedClip = nullptr;
    // The clip whose file could not be found, while the user is asked whether it goes.
    zoltClip* missingClip = nullptr;
    // The archive was damaged and set aside, and the user has not been told yet.
    bool damageUntold = false;
    int x = 0;
    int y = 0;
    int targetX = 0;
    int slideVelocity = 0;
    int scrollOffset = 0;
    int scrollVelocity = 0;
    int firstVisible = 0;
    bool rendered = false;
    bool pendingConfirmation = false;
    CString pendingPath;

private:
    FileSystemRoot* Tree() const;
    CFileElement* Lookup(LONG key) const;
    void BuildClips();
    // Creates the film entry for the path and its clip at the head of the current list; false
    // when the archive refuses it.
    bool InsertClip(const CString& path);
    // Opens a protected-folder dialog (kind 7 or 8 by the skill mode).
    void AskProtected();
    void AskAboutMissingFile();
    // Tells that the clips of a damaged archive are gone (once, when the strip first opens).
    void TellDamagedArchive();
    void AbandonPaste();
    void DeselectOthers(zoltClip* chosen);
    void RemoveClip(zoltClip* clip);
    void OnButton(int data, zoltSpriteButton* button);
    void OnSoundStopped(int data, MsgObject sound);
    int ScreenWidth() const;
    int ScreenHeight() const;

    std::unique_ptr<FileSystemRoot> archive;
    FileSystemRoot* tree = nullptr;
    zoltPanelSounds* sounds = nullptr;
    std::vector<zoltClip*> copyClips;
    std::vector<zoltClip*> cutClips;
    std::vector<zoltClip*>* current = &copyClips;
    std::unique_ptr<zoltDIB> film;
    std::unique_ptr<rtzyDirectDrawSurface4> strip;
    int filmWidth = 0;
    int filmHeight = 0;
    int slideSpeed = 20;
};
