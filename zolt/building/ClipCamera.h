#pragma once

// The clip camera: the overlay hanging at the top of the screen with which the user copies or
// cuts a file or folder. Its lens looks into the 3D view; a picture identifies the file door or
// branch door under the lens centre and hands it to the film strip as a new clip. The control
// panel opens it with the strip to copy (mode 0) or cut (mode 1). Main thread only.

#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include "fslib/PlatformTypes.h"

#include <functional>

class FileSystemRoot;
class rtzyPropElement;
class rtzySprite;
class zoltCursor;
class zoltFilmControl;
class zoltProp;
class zoltSpriteButton;

class zoltClipCamera : public zoltControl {
public:
    static constexpr int kLensX = 69;
    static constexpr int kLensY = 57;
    static constexpr DWORD kShutterTime = 250;
    static constexpr DWORD kBlinkTime = 250;

    zoltClipCamera();
    ~zoltClipCamera() override;
    zoltClipCamera(const zoltClipCamera&) = delete;
    zoltClipCamera& operator=(const zoltClipCamera&) = delete;

    // Finds the six sprites and makes the three buttons; 0 when a sprite is missing, else 1.
    int Create(zoltMessageTarget* owner, zoltCursor* pointer);
    void SetFilm(zoltFilmControl* strip) { film = strip; }
    void Open(int mode);
    void Close();

    int MessagePump(int message, int data, MsgObject sender) override;
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    void Tick() override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    bool OnLButtonDblClk(int pointerMode, int x, int y, int originX, int originY) override
    {
        return OnLButtonDown(pointerMode, x, y, originX, originY);
    }

    // One step of the picture's state machine.
    void TakePicture();
    // What lies under the point of the view: a file door's or a branch door's key into
    // `photographed`; false for anything else.
    bool PickAtLens(int x, int y);
    bool PickElement(rtzyPropElement* element);
    bool PickProp(zoltProp* prop);
    // The lens centre on the screen.
    POINT LensCentre() const;

    // Replaces the pick into the 3D view (tests); the default asks the viewport.
    std::function<bool(int x, int y)> lensPick;

    // The file-system tree the picked keys belong to (the database manager's when none).
    FileSystemRoot* tree = nullptr;
    zoltMessageTarget* owner = nullptr;
    zoltCursor* pointer = nullptr;
    zoltFilmControl* film = nullptr;
    int mode = 0;
    bool ready = false;
    DWORD nextBlink = 0;
    zoltObList children;
    zoltSpriteButton* offButton = nullptr;
    zoltSpriteButton* shutterButton = nullptr;
    zoltSpriteButton* snapButton = nullptr;
    bool snapStarted = false;
    bool visible = false;
    rtzySprite* body = nullptr;
    rtzySprite* shutter = nullptr;
    rtzySprite* counter = nullptr;
    rtzySprite* lamp = nullptr;
    rtzySprite* offSheet = nullptr;
    rtzySprite* buttonSheet = nullptr;
    int x = 0;
    int y = 0;
    int targetY = 0;
    int velocity = 0;
    int statusFrame = 1;
    int shutterFrame = 1;
    int state = 0;
    DWORD waitUntil = 0;
    bool waiting = false;
    bool pickRequested = false;
    bool pickResult = false;
    LONG photographed = -1;

private:
    rtzySprite* RegisterSprite(const char* name);
    // Tells the user why no picture was taken and returns to idle.
    void Notice(int kind, int reply, const char* line2, const char* line3);
    void OnButton(int data);
    // Offers a click to the open notices that are (or are not yet) answered, the topmost first;
    // true when one takes it.
    bool OfferClickToNotices(int pointerMode, int x, int y, bool answered);
    int BodyWidth() const;
    int BodyHeight() const;
};
