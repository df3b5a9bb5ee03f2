#pragma once

// The control panel: the carousel of ten faces in the bottom-left corner of the screen, each face
// a front page of buttons and some a flip page shown by flipping a cover up, with the LCD strip
// above it and the face picker sliding out from under it. Button presses arrive as panel
// commands; everything that runs over several frames is one state machine stepped from Tick.
// The main loop draws it, ticks it and feeds it the mouse and keys like every control.

#include "zolt/shell/ControlPanelPage.h"
#include "zolt/shell/ControlPanelParts.h"
#include "zolt/shell/PanelSounds.h"
#include "zolt/shell/PanelState.h"

#include "zolt/world/AnimatedSprite.h"
#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include "platform/win32/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CFileElement;
class FileCategoriser;
class rtzyPropElement;
class rtzySprite;
class rtzySpriteAnimation;
class zoltControlListBox;
class zoltControlPanelPicker;
class zoltBrowserPlace;
class zoltCursor;
class zoltDialog;
class zoltPanelMap;
class zoltProp;
class zoltSpritePlayer;

// The panel's children that belong to the building (film, clip camera, map). Each factory
// returns the created control or null when its creation failed; a factory left empty makes no
// child. The map control implements `zoltPanelMap` (PanelMap.h).
struct zoltControlPanelChildren {
    std::function<zoltControl*(zoltMessageTarget& panel)> clipCamera;
    std::function<zoltControl*(zoltMessageTarget& panel)> filmControl;
    std::function<zoltControl*(zoltMessageTarget& panel)> mapControl;
    // The film slides in with the cut clips (1), the copy clips (0) or to paste (2); the camera
    // slides in to cut (1) or copy (0). Each slides out again when closed.
    std::function<void(zoltControl* film, int mode)> openFilm;
    std::function<void(zoltControl* film)> closeFilm;
    std::function<void(zoltControl* camera, int cut)> openCamera;
    std::function<void(zoltControl* camera)> closeCamera;
};

class zoltControlPanel : public zoltControl {
public:
    static constexpr int kBodyMargin = 10;
    static constexpr int kSlideSpeed = 5;
    static constexpr int kLcdX = 178;
    static constexpr int kTextX = 10;
    static constexpr int kTextY = -80;
    static constexpr int kSwatchOffsetX = 5;
    static constexpr int kSwatchOffsetY = 9;

    // Sound data words of the spin and flip chains.
    static constexpr int kSpinStart = 179;
    static constexpr int kSpinLoop = 180;
    static constexpr int kSpinEnd = 181;
    static constexpr int kFlipStart = 182;
    static constexpr int kFlipLoop = 183;
    static constexpr int kFlipEnd = 184;

    zoltControlPanel();
    ~zoltControlPanel() override;
    zoltControlPanel(const zoltControlPanel&) = delete;
    zoltControlPanel& operator=(const zoltControlPanel&) = delete;

    // Finds the sprites in the resources' list, builds the pages and the picker and the
    // building's children; 1, or 0 after a log line. `advance` steps the start-up progress bar.
    int Create(zoltMessageTarget* owner, zoltCursor* cursor, zoltControlPanelChildren children = {},
        zoltPanelSounds& sounds = zoltPanelSounds::Manager(), const std::function<void()>& advance = {});

    int MessagePump(int message, int data, MsgObject sender) override;
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    void Tick() override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    bool LButtonDown(int x, int y, int originX, int originY) override;
    bool OnLButtonDblClk(int pointerMode, int x, int y, int originX, int originY) override;
    bool OnMouseMove(int x, int y) override;
    bool OnKeyDown(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags) override;
    bool OnChar(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags) override;

    void FlipDown();
    void FlipUp();
    void SetLcdText(std::string_view text);
    zoltControlPanelPage* GetCurrentPage() const;
    zoltControlPanelPage* FindPage(int id) const;
    void SetCurrentPage(int id);
    void LogTurnEnded() const;
    void RefreshMap(int key);
    void RecreateMap();
    void RetractPicker();
    bool IsPickerOut() const;
    void CloseList();

    // One panel command; the button is the pressing one, null when another control sent it (the
    // closing map).
    void OnDialogCommand(int command, zoltControlPanelButton* button);
    // The map control as the panel drives it; null when there is none.
    zoltPanelMap* Map() const;
    // Message 38 and 39 from the open list: an item chosen (applied, the list stays open) or
    // pointed at (the swatch shows it).
    void OnListItemChosen(int data, zoltControlListBox* list);
    void OnListItemPointed(int data, zoltControlListBox* list);

    // The state machine (one step per Tick), the picker's face requests and the sound chains.
    void RunPendingOperation();
    void OnPickerSelect(int data, int item);
    void MessagePump_Sound(int data, MsgObject sound);

    zoltControlPanelPicker* Picker() const { return m_picker; }
    int CurrentPageId() const { return m_currentPageId; }
    // The answer of the panel's open dialog to the step waiting for it; -1 while none came.
    int DialogReply() const { return m_dialogReply; }
    // The building's children as they were made; null when none was made or it has gone.
    zoltControl* FilmControl() const { return m_filmControl; }
    zoltControl* ClipCamera() const { return m_clipCamera; }
    zoltControl* MapControl() const { return m_mapControl; }

    // The main object offers every 3D pick here before the scenes; true when the panel took it.
    bool OnPickProp(zoltProp* prop, int pointerMode);
    bool OnPickElement(rtzyPropElement* element, int pointerMode);
    // The key of the file behind a file door (kinds 6 to 9); -1 when the owner keeps none.
    static LONG GetDoorKey(const zoltProp& door);
    // The same for a corridor's file-door mesh element, asked of its owner scene.
    static LONG GetDoorKey(const rtzyPropElement& door);

    zoltPanelPick pick;
    zoltPanelPoster poster;
    // Message 41 from the film: 169 the film closes, 171 moves and 172 copies the clip's item
    // into the folder of the corridor the user stands in.
    void Paste(int data, CFileElement* clip);
    // Message 42 from the camera: 173 closes the camera and the film.
    void OnCameraOff(int data);

    // How a delete came out.
    static constexpr int kDeleteDone = 0;
    static constexpr int kDeleteKept = 1; // nothing to delete there (the personal drive)
    static constexpr int kDeleteFailed = 2;
    zoltPanelDeleteRun deletion;
    zoltPanelHooks hooks;

    zoltPanelArt art;
    zoltPanelDisplay display;
    zoltLcdStrip lcdStrip;

    zoltMessageTarget* owner = nullptr;
    zoltCursor* cursor = nullptr;
    int x = 0;
    int y = 0;

    zoltPanelMachine machine;

    zoltObList pages;
    bool interactive = false;

    zoltCategoriseSettings categorise;

    zoltObList controls;
    zoltControlListBox* openList = nullptr;
    bool pickerAllowed = true;

    // The categorise settings on the LCD strip, and the categoriser they describe (none for a
    // first key outside 0 to 4).
    void ShowCategoriseText();
    std::unique_ptr<FileCategoriser> BuildCategoriser() const;

private:
    bool OverBody(int px, int py) const;
    void Unlight();
    void PanelCommand(int command, MsgObject sender);
    // The replies and messages of the commands in ControlPanelCommands.cpp; false when the
    // message is none of theirs.
    bool CommandMessage(int message, int data, MsgObject sender);
    void MapButton(zoltControlPanelButton* button);
    // Escape while the poster pick waits: the pick ends with nothing chosen. True when it ended.
    bool PosterPickEscaped();
    void ListCommand(int command, zoltControlPanelButton* button);
    void OpenList(int listId, zoltControlPanelButton* button);
    void PageList(int command, zoltControlPanelButton* button);
    void WindowsQuestion(int command, zoltControlPanelButton* button);
    void WindowsReply(int message, int data, MsgObject sender);
    void ProgramQuestion(int command, zoltControlPanelButton* button);
    void ProgramReply(int message, int data, MsgObject sender);
    void PersonalTypeIn(int command, zoltControlPanelButton* button);
    void NewItemTypeIn(int command, zoltControlPanelButton* button);
    void NewItemReply(int message, const CString& name);
    void NewFloor(const CString& name);
    void NewCorridor(const CString& name);
    void NewRoom(const CString& name);
    void PersonalItem(int message, const CString& name);
    // A file made on a personal drive whose type the inclusion list does not take: it stays on
    // disk, its entries leave the tree, and the user is told why no room shows it. False when the
    // type is shown.
    bool UserFileNotShown(LONG key, const CString& name);
    // Tells that the new file `file` (its Windows path) is made but shown by no room, and where it is.
    void NoticeRoomNotShown(const CString& file);
    void Undo(zoltControlPanelButton* button);
    void InclusionReply(int data);
    // False when nothing could be started.
    bool Launch(const CString& program, const CString& parameters, bool close);
    // A dialog of the panel's own, centred, closed when it answers.
    zoltDialog* OpenDialog(int reply, int kind, const char* line1 = nullptr, const char* line2 = nullptr,
        const char* line3 = nullptr, const char* line4 = nullptr);
    void Play(int data, bool loop);
    void StepState();
    void StepPickState();
    bool TakePickedProp(zoltProp* prop);
    bool TakePickedElement(rtzyPropElement* element);
    void EndPickOperation();
    void StartRename(int command, zoltControlPanelButton* button);
    // The delete sequence (ControlPanelDelete.cpp); StepDelete is false outside its states.
    void CategoriseKey(int command);
    void StartCategorise(zoltControlPanelButton* button);
    void Uncategorise(zoltControlPanelButton* button);
    bool StepCategorise();
    bool StartDelete(zoltControlPanelButton* button);
    bool StepDelete(bool escape);
    void OnDeleteSign(int data, MsgObject sender);
    void AskToDelete(CFileElement& element);
    // Whether the library refuses to let the item change (delete, move, rename: `inside` 1; an
    // item made or put in it: 0): what the running suite holds by the item itself, protected
    // folders by the item or, for a file, by its folder. When it does, the user is shown
    // why before anything is asked: the stop sign for a protected folder, a notice for what the
    // running suite holds, whose answer comes as `reply`.
    bool RefusedAsProtected(CFileElement& element, int inside, int reply);
    bool RefusedAsProtected(const CString& itemPath, const CString& checkedPath, const CString& name, int inside, int reply);
    // RefusedAsProtected for a new item in the corridor the user stands in.
    bool NewItemRefused();
    void OnDeleteAnswer();
    void CancelDelete();
    void PickAgain();
    void Shoot();
    void DeletePickedItem();
    void TellDeleteOutcome();
    int StartAnimation(zoltSpriteScript script, int atX, int atY, DWORD delay);
    int StartBackdrop();
    bool AnimationRunning(int id) const;
    void SetAnimationScript(int id, zoltSpriteScript script);
    void StopAnimation(int& id);
    void PointerOn(bool on);
    void PointerState(int state);
    void ReadPointerPosition();
    void PlayEffect(const char* name, bool loop);
    // Steps the rename states; false in any other state.
    bool StepRename(bool escape);
    void AskNewName(const char* line1, const char* line2, const CString& name);
    // The panel slides away and the film (and for cut and copy the camera) slides in; -1: no camera.
    void OpenFilm(int filmMode, int cameraMode);
    // A notice of the panel's own, closed when it answers.
    void Notice(const char* line1, const char* line2, const char* line3, const char* line4, int kind = 0);
    // The sorry notice of a program that did not start, naming it.
    void TellProgramDidNotStart(const CString& program);

    zoltControlPanelChildren m_children;
    int m_currentPageId = -1;
    int m_dialogReply = -1;
    zoltControl* m_filmControl = nullptr;
    zoltControl* m_clipCamera = nullptr;
    zoltControl* m_mapControl = nullptr;
    // The face picker, one of the panel's controls (which own it); null when it failed.
    zoltControlPanelPicker* m_picker = nullptr;
    // The button whose list is open.
    zoltControlPanelButton* m_openListButton = nullptr;
    // The name typed into the rename or new-item dialog.
    std::string m_typedName;
    // What a Yes to the question of the previewer, the explorer or the feedback starts.
    CString m_programToLaunch;
    zoltPanelSounds* m_sounds = nullptr;
};
