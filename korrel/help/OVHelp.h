#pragma once

// Omvar Help, the explorer's context help: knows the topic of whatever is under the mouse,
// composes a sentence for it from the explorer's state, and keeps the user's score of topics
// marked known ("..\Common Files\Korrel.zyscr", read at start, written at exit).
//
// Elements are remembered by key and their names copied, so an element deleted meanwhile leaves
// a stale name behind, never a dangling pointer.

#include "korrel/Forward.h"
#include "korrel/help/HelpKnowledge.h"

#include "fslib/Forward.h"
#include "fslib/host/HostServices.h"

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/CTime.h"

#include <map>
#include <optional>
#include <string>

class CFileElement;

namespace korrel {

// Where the help shows its result: the help window.
class HelpDisplay {
public:
    virtual ~HelpDisplay() = default;
    virtual bool IsHeld() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetShownTopic(LONG topic) = 0;
    virtual void ShowTopicName(const CString& name) = 0;
    virtual void ShowTopicText(const CString& text) = 0;
    virtual void ShowContextText(const CString& text) = 0;
    virtual void ResetScrollPositions() = 0;
};

// The toolbar's score panel.
class ScoreDisplay {
public:
    virtual ~ScoreDisplay() = default;
    virtual void SetScore(int known, int total, bool helpVisible) = 0;
};

// The explorer's state as the rules test it.
enum HelpCondition : int {
    kAlways = 65,
    kClipboardFlagSet = 66,
    kClipboardFlagClear = 67,
    kOneSelected = 68,
    kSeveralSelected = 69,
    kNoFile = 70,
    kDriveVirtual = 71,
    kDriveReal = 72,
    kDriveCategorised = 73,
    kDriveVirtualToo = 74,
    kFileSeveral = 75,
    kFolderSubfoldersFlagged = 76,
    kFolderHasSubfolders = 77,
    kFolderIsRoot = 78,
    kFolderIsNotRoot = 79,
    kFolderRealRoot = 80,
    kFolderVirtualRoot = 81,
    kFolderCategorisedRoot = 82,
    kPickedDrive = 83,
    kPickedClipboardEntry = 84,
    kPickedAnything = 85,
    kUndoHasText = 86,
    kPickedFile = 87,
    kPickedFolder = 88,
    kPreviewActive = 89,
    kBeginner = 90,
    kFilterOnTypeList = 97,
    kFilterOnChosenList = 98,
    kFilterRowUnticked = 99,
    kGaps = 100,
    kViewStyle1 = 101,
    kViewStyle2 = 102,
    kHeld = 103,
    kSelectedDriveReal = 104,
    kSelectedDriveVirtual = 106,
    kSelectedFolderNotRoot = 107,
    kSelectedFolderRoot = 108,
    kDropMoves = 109, // the verdicts of SetDropVerdict: 0 moves, 1 copies or pins, -1 nothing can drop there
    kDropAllowed = 110,
    kDropImpossible = 111,
};

// The phrases the setters fill at run time.
enum HelpPhraseSlot : LONG {
    kPhraseFile = 37,
    kPhraseFolder = 38,
    kPhraseDrive = 39,
    kPhraseClipboardEntry = 46,
    kPhraseUndo = 50,
    kPhraseFilterExtension = 70,
    kPhraseSelectedFolder = 200,
    kPhraseSelectedDrive = 201,
    kPhraseSelectedFile = 202,
};

class COVHelp : public ::COVHelp, public CObject {
public:
    COVHelp() = default;
    // Writes the score when the help was set up.
    ~COVHelp() override;
    COVHelp(const COVHelp&) = delete;
    COVHelp& operator=(const COVHelp&) = delete;

    // Loads the topics file beside the program and the score (or starts a fresh score).
    void Init(CWnd* mainFrame, CWnd* statusBar);
    void AttachDocument(CExplorerDoc* document);
    void SetDisplays(HelpDisplay* help, ScoreDisplay* score);
    void SetHelpDisplay(HelpDisplay* help) { m_display = help; }
    HelpDisplay* GetHelpDisplay() const { return m_display; }
    void SetScoreDisplay(ScoreDisplay* score) { m_scoreDisplay = score; }
    bool IsHelpWindowVisible() const { return m_display != nullptr && m_display->IsVisible(); }

    // The knowledge base: reads it when loading, writes it when storing.
    void Serialize(CArchive& ar) override;

    int SetControl(LONG id);
    // Shows the topic of the control set last; true when the help's shown topic or texts changed.
    bool Update();
    // A hover timer's tick (its window and timer) that changed nothing the help or the bar shows
    // leaves the idle update of the bars out (ExplorerApp::IsIdleMessage): the pointer resting on
    // the toolbar ticks a hundred times a second. Noted by the tick, taken once for that tick.
    void NoteHoverTick(HWND window, UINT_PTR timer, bool changed);
    bool TakeQuietHoverTick(HWND window, UINT_PTR timer);
    void SuspendHover(bool flag) { m_hoverSuspended = flag; }
    bool IsHoverSuspended() const { return m_hoverSuspended; }

    // What is under the mouse or being dragged.
    void SetDrive(const CFileElement* drive);
    void SetFolder(const CFileElement* folder, bool flag);
    void SetFile(const CFileElement* file, bool several);
    // What the user clicked last.
    void SetSelectedDrive(const CFileElement* drive);
    void SetSelectedFolder(const CFileElement* folder);
    void SetSelectedFile(const CFileElement* file);
    void SetSelectionCount(bool several);
    bool IsMultipleSelection() const { return Condition(kSeveralSelected) != 0; }
    void SetPicked(bool flag);
    void SetPickedDrive(bool flag);
    void SetPickedFolder(bool flag);
    void SetPickedClipboardEntry(bool flag);
    void SetPickedFile(bool flag);
    bool IsPicked() const { return m_picked; }
    // The element the user picked last, remembered by key in its own tree.
    void SetPickedElement(const CFileElement* element);
    // The picked element looked up now (in the drives tree when only its key was written).
    CFileElement* PickedElement() const;
    // While something is picked, tells the help what it is: a clipboard entry, a drive, a folder
    // or a file (with `severalFiles` when more than one file is selected).
    void DescribePicked(bool severalFiles);
    void SetClipboardEntry(const CFileElement* entry, bool flag);
    void SetPreviewActive(int flag) override;
    void ClearCurrentElement() override { m_pickedElement = -1; }
    void SetDropVerdict(int verdict);
    void SetSkillLevel(bool flag);
    void SetUndoText(const CString& text);
    void SetFilterHover(int kind, const CString& text, bool flag);
    void SetGaps(int value);
    void SetViewStyle(int style);
    // The help window's hold: the shown topic stays until it is let go.
    void TakeHoldState(bool held)
    {
        m_held = held;
        SetConditionValue(kHeld, held ? 1 : 0);
    }

    // Score.
    void ResetScore();
    // Toggles the shown topic between known and not known.
    // Marks a topic known, or unknown again; the score display shows the new score at once.
    void MarkKnown(LONG topic);
    bool IsMostlyKnown() const;
    // Kept as the score changes: the hover timers show the score at every tick.
    int KnownCount() const { return m_knownCount; }
    int TopicCount() const { return static_cast<int>(m_score.size()); }
    // Writes "..\Common Files\Korrel.zyscr" (whole, replacing the old one).
    bool SaveScore() const;
    CTime RunStart() const { return m_runStart; }
    CTimeSpan SavedUsage() const { return m_savedUsage; }
    // The toolbar starts the run's clock when it is filled.
    void SetUsage(CTime runStart, CTimeSpan savedUsage)
    {
        m_runStart = runStart;
        m_savedUsage = savedUsage;
    }

    // The picked element's key (-1: none); the panes write it.
    LONG m_pickedElement { -1 };
    LONG m_currentTopic { 0 };
    LONG m_savedTopic { 0 };
    LONG m_lastControl { 0 };

    // For tests and the help window.
    const HelpKnowledge& Knowledge() const { return m_knowledge; }
    LONG Condition(int id) const;
    bool HasCondition(int id) const { return m_conditions.contains(id); }
    const CString* Phrase(LONG id) const;
    // The sentence of the current topic's first rule that applies; none without one.
    std::optional<CString> ComposeContextText() const;
    // Backslash and n as typed in the topics file become a blank and a line break.
    static CString FixLineBreaks(const CString& text);
    // Puts a full stop after the text's last word unless it ends a sentence already.
    static void EndSentence(std::string& text);
    // The score to the score display, once the document is attached.
    void ShowScore();
    bool IsInitialised() const { return m_initialised; }
    LONG ScoreOf(LONG topic) const;

private:
    void SetConditionValue(int id, LONG value) { m_conditions[id] = value; }
    void SetPhrase(LONG id, const CString& text) { m_phrases[id] = text; }
    bool Remember(LONG& stored, const CFileElement* element);
    // The folder's drive and whether it is its drive's root; none when its path has no backslash.
    struct FolderPlace {
        const CFileElement* drive;
        bool root;
    };
    static std::optional<FolderPlace> PlaceOfFolder(const CFileElement& folder);
    void ReadScore();
    void CountKnown();

    HelpKnowledge m_knowledge;
    std::map<int, LONG> m_conditions;
    std::map<LONG, CString> m_phrases;
    std::map<LONG, LONG> m_score;
    int m_knownCount { 0 };
    CTime m_runStart;
    CTimeSpan m_savedUsage;
    bool m_picked { false };
    bool m_held { false };
    bool m_dirty { true };
    bool m_initialised { false };
    bool m_scoreUpdates { false };
    bool m_hoverSuspended { false };
    struct HoverTick {
        HWND window;
        UINT_PTR timer;
    };
    std::optional<HoverTick> m_quietHoverTick;
    LONG m_currentDrive { -1 };
    LONG m_currentFolder { -1 };
    LONG m_currentFile { -1 };
    CString m_filterText;
    LONG m_currentControl { 0 };
    CWnd* m_statusBar { nullptr };
    CWnd* m_mainFrame { nullptr };
    CExplorerDoc* m_document { nullptr };
    FileSystemRoot* m_pickedRoot { nullptr };
    HelpDisplay* m_display { nullptr };
    ScoreDisplay* m_scoreDisplay { nullptr };
};

// The program's one help object.
COVHelp& TheHelp();

} // namespace korrel
