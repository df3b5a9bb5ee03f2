/*
 * The help object collects the explorer's state in two maps, numbered conditions and phrase slots,
 * which the Set... methods fill; Update turns the topic of the current control into what the help
 * display shows. Init must run first. It loads the topics knowledge, copies its phrases with line
 * breaks converted and reads the score, and it marks the object initialised so that the destructor
 * writes the score back. The element setters remember each element by its key and mark the help
 * dirty when that key changes, so Update refreshes the context sentence even while the control
 * stays the same. The score map holds one value per topic, where nonzero means known, and a cached
 * count is kept in step with it.
 */
#include "korrel/help/OVHelp.h"

#include "korrel/display/ShownName.h"

#include "korrel/app/ExplorerDoc.h"

#include "suite/layout/CommonFiles.h"
#include "suite/score/HelpScore.h"

#include "fslib/categorised/LinkFileElement.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/win32/Files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>

namespace korrel {

namespace {

// The topics file, in the program's own folder.
constexpr const char* kHelpTopicsFile = "Korrel.zyhlp";
// The share of topics known from which the user no longer needs asking.
constexpr double kMostlyKnownPercentage = 91.0;

// A key of -1 means no element. The remembered drive, folder, file and picked keys use the same
// mark, so a null element after a null element changes nothing.
LONG HelpKeyOf(const CFileElement* element)
{
    return element ? element->GetKey() : -1;
}

} // namespace

COVHelp::~COVHelp()
{
    // A help that was never set up would write a score it never read, so only an initialised one
    // saves.
    if (m_initialised)
        SaveScore();
}

void COVHelp::Init(CWnd* mainFrame, CWnd* statusBar)
{
    m_mainFrame = mainFrame;
    m_statusBar = statusBar;
    m_pickedElement = -1;
    // Set to 1 and never cleared, so a rule that tests it passes whenever its other conditions do.
    SetConditionValue(kAlways, 1);
    m_held = false;
    m_dirty = true;
    m_scoreUpdates = false;
    // Each SetPicked... call also overwrites m_picked. All three pass false, so the flag ends
    // false.
    SetPickedDrive(false);
    SetPickedClipboardEntry(false);
    SetPickedFile(false);
    m_knowledge = ReadHelpKnowledge(kHelpTopicsFile);
    // Line breaks are the topics file's own mark-up, converted as it is read: the names set at
    // run time are never read for it (a folder "\note.txt" keeps its backslash and its n).
    for (const auto& [id, text] : m_knowledge.phrases)
        m_phrases[id] = FixLineBreaks(text);
    // The clock starts before ReadScore, and ResetScore restarts it when the score is fresh.
    m_runStart = CTime::GetCurrentTime();
    ReadScore();
    // With -1 stored, the first non-null element set afterwards always differs and marks the help
    // dirty.
    m_currentDrive = m_currentFolder = m_currentFile = -1;
    SetConditionValue(kPickedAnything, 0);
    m_initialised = true;
}

void COVHelp::ReadScore()
{
    // The file is the whole score: nothing of an earlier run in this process stays.
    m_score.clear();
    // A missing file starts a fresh score, with a 0 for every topic the knowledge names.
    if (GetFileAttributes(suite::kExplorerScoreFile) == INVALID_FILE_ATTRIBUTES) {
        ResetScore();
        return;
    }
    // An unreadable file is renamed to the same name with ".bad" appended, replacing any earlier
    // one, and a fresh score follows.
    const auto score = suite::ReadHelpScore(suite::kExplorerScoreFile);
    if (!score) {
        // Kept aside rather than overwritten at exit: the user's score may still be read from it.
        const std::string aside = std::string(suite::kExplorerScoreFile) + ".bad";
        DeleteFile(aside.c_str());
        MoveFile(suite::kExplorerScoreFile, aside.c_str());
        ResetScore();
        return;
    }
    // The seconds of earlier runs. SaveScore adds the seconds of this run to them.
    m_savedUsage = CTimeSpan(score->usageSeconds);
    for (const auto& entry : score->entries)
        m_score[entry.topic] = entry.value;
    // Topics in the file that the knowledge does not name are kept and counted too.
    CountKnown();
}

void COVHelp::AttachDocument(CExplorerDoc* document)
{
    m_document = document;
    // From here on ShowScore reaches the score display.
    m_scoreUpdates = true;
    // An element picked before named its tree, which may have gone with an earlier document.
    SetPickedElement(nullptr);
}

void COVHelp::SetDisplays(HelpDisplay* help, ScoreDisplay* score)
{
    m_display = help;
    m_scoreDisplay = score;
}

void COVHelp::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        m_knowledge.Load(ar);
    else
        m_knowledge.Store(ar);
}

// A control with no topic in the knowledge leaves the previous topic current. The result is always
// 0.
int COVHelp::SetControl(LONG id)
{
    m_currentControl = id;
    if (const auto found = m_knowledge.controls.find(id); found != m_knowledge.controls.end())
        m_currentTopic = found->second;
    return 0;
}

bool COVHelp::Update()
{
    // The hold is read back from the display on every call, so a hold set on the window takes
    // effect here.
    m_held = m_display != nullptr && m_display->IsHeld();
    ShowScore();
    SetConditionValue(kHeld, m_held ? 1 : 0);
    // When the control is the same but the help is dirty, only the context sentence is refreshed
    // further down, and the topic text and scroll positions stay as they are.
    if ((m_currentControl == m_lastControl && !m_dirty) || m_held)
        return false;
    const bool changed = m_currentControl != m_lastControl;
    m_lastControl = m_currentControl;
    m_dirty = false;
    // Without a display, the control is still taken as shown and the result is true.
    if (m_display == nullptr)
        return true;
    const LONG known = ScoreOf(m_currentTopic);
    m_display->SetShownTopic(m_currentTopic);
    const auto name = m_knowledge.names.find(m_currentTopic);
    const CString topicName = name != m_knowledge.names.end() ? name->second : CString();
    // A topic marked known shows its name only: both texts are emptied.
    if (known != 0) {
        m_display->ShowTopicName(topicName);
        m_display->ShowTopicText(CString());
        m_display->ShowContextText(CString());
        m_display->ResetScrollPositions();
        return true;
    }
    // The topic text and scroll positions are reset only when the control changed, so a change of
    // state alone does not jump the text back to the top.
    if (changed) {
        m_display->ResetScrollPositions();
        m_display->ShowTopicName(topicName);
        const auto text = m_knowledge.texts.find(m_currentTopic);
        m_display->ShowTopicText(FixLineBreaks(text != m_knowledge.texts.end() ? text->second : CString()));
    }
    if (const auto context = ComposeContextText())
        m_display->ShowContextText(*context);
    else if (changed)
        // A sentence about the place before (a drag's "Let go here...") says nothing true here.
        m_display->ShowContextText(CString());
    return true;
}

void COVHelp::NoteHoverTick(HWND window, UINT_PTR timer, bool changed)
{
    // A tick that changed something forgets the earlier quiet tick. Any other tick records its
    // window and timer.
    if (changed)
        m_quietHoverTick.reset();
    else
        m_quietHoverTick = HoverTick { window, timer };
}

bool COVHelp::TakeQuietHoverTick(HWND window, UINT_PTR timer)
{
    // The exchange always empties the slot, so a second take, or a take for another window or
    // timer, returns false.
    const std::optional<HoverTick> quiet = std::exchange(m_quietHoverTick, std::nullopt);
    return quiet && quiet->window == window && quiet->timer == timer;
}

// The rules are tried in order, and the first whose conditions pass gives the sentence. For
// example, the phrases "Let go here", the file slot "notes.txt" and "Then press Ctrl" give "Let go
// here notes.txt. Then press Ctrl." because the capital T ends the sentence before it.
std::optional<CString> COVHelp::ComposeContextText() const
{
    const auto rules = m_knowledge.rules.find(m_currentTopic);
    if (rules == m_knowledge.rules.end())
        return std::nullopt;
    for (const HelpRule& rule : rules->second) {
        // The value carries over between conditions. A condition missing from the map keeps the
        // value of the one before, so a missing first condition fails the rule.
        LONG value = 0;
        bool applies = true;
        for (BYTE condition : rule.conditions) {
            if (condition == kHelpRuleConditionEnd)
                break;
            // Condition ids are looked up as signed bytes.
            const auto found = m_conditions.find(static_cast<signed char>(condition));
            if (found != m_conditions.end())
                value = found->second;
            if (value == 0) {
                applies = false;
                break;
            }
        }
        if (!applies)
            continue;
        std::string text;
        for (LONG phrase : rule.phrases) {
            if (phrase == kHelpRulePhraseEnd)
                break;
            // A phrase that has never been set is skipped, with no blank added.
            const CString* words = Phrase(phrase);
            if (words == nullptr)
                continue;
            // A name said at run time ends its sentence when the next phrase starts a new one.
            const bool startsSentence = m_knowledge.phrases.contains(phrase) && !words->IsEmpty()
                && std::isupper(static_cast<unsigned char>(words->str().front())) != 0;
            if (startsSentence)
                EndSentence(text);
            text += words->str() + " ";
        }
        // The text keeps its trailing blank. EndSentence puts the stop before it.
        EndSentence(text);
        return CString(text.c_str());
    }
    return std::nullopt;
}

void COVHelp::EndSentence(std::string& text)
{
    // The stop goes after the last non-blank character, so "Drag it  " becomes "Drag it.  ". An
    // empty or all-blank text is left as it is.
    std::size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos || std::strchr(".!?:", text[end]) != nullptr)
        return;
    text.insert(end + 1, ".");
}

CString COVHelp::FixLineBreaks(const CString& text)
{
    std::string fixed = text.str();
    // The length never changes: "a\nb" (four characters) becomes "a", a blank, a line break and
    // "b". The scan then goes on from the line break, which cannot start another pair.
    for (std::size_t i = 0; i + 1 < fixed.size(); ++i)
        if (fixed[i] == '\\' && fixed[i + 1] == 'n') {
            fixed[i] = ' ';
            fixed[i + 1] = '\n';
        }
    return CString(fixed.c_str());
}

LONG COVHelp::Condition(int id) const
{
    const auto found = m_conditions.find(id);
    // A condition never set reads as 0, the same as one cleared.
    return found != m_conditions.end() ? found->second : 0;
}

const CString* COVHelp::Phrase(LONG id) const
{
    const auto found = m_phrases.find(id);
    return found != m_phrases.end() ? &found->second : nullptr;
}

bool COVHelp::Remember(LONG& stored, const CFileElement* element)
{
    const LONG key = HelpKeyOf(element);
    // The key is stored even when it is unchanged. Only a different key marks the help dirty.
    if (key != stored)
        m_dirty = true;
    stored = key;
    // False for a null element, so callers can clear their conditions.
    return element != nullptr;
}

std::optional<COVHelp::FolderPlace> COVHelp::PlaceOfFolder(const CFileElement& folder)
{
    // A categorised entry is placed by where it stands in its own drive, not by the real item.
    const bool link = folder.GetKind() == kKindCategorised && folder.GetParent() != nullptr
        && dynamic_cast<const CLinkFileElement*>(&folder) != nullptr;
    const CString path = link ? folder.CFileElement::GetPath() : folder.GetPath();
    const std::string& text = path.str();
    // The text up to and including the first backslash names the drive. "C:\" is a root, and
    // "C:\Data" is not.
    const auto slash = text.find('\\');
    if (slash == std::string::npos)
        return std::nullopt;
    CFileElement* drive = nullptr;
    // The drive stays null without a root or when the lookup finds nothing. The place is still
    // returned.
    if (folder.GetRoot() != nullptr)
        folder.GetRoot()->FindPath(CString(text.substr(0, slash + 1).c_str()), drive);
    return FolderPlace { drive, slash + 1 == text.size() };
}

void COVHelp::SetDrive(const CFileElement* drive)
{
    // A null drive clears the four drive conditions but leaves the last drive name in its phrase
    // slot.
    if (!Remember(m_currentDrive, drive)) {
        for (int id : { kDriveVirtual, kDriveReal, kDriveCategorised, kDriveVirtualToo })
            SetConditionValue(id, 0);
        return;
    }
    SetPhrase(kPhraseDrive, ShownName(drive->GetDisplayName()));
    const int kind = drive->GetKind();
    // kDriveVirtual and kDriveVirtualToo are set from the same test and always hold the same
    // value.
    SetConditionValue(kDriveVirtual, kind == kKindVirtual);
    SetConditionValue(kDriveReal, kind == kKindDrive);
    SetConditionValue(kDriveCategorised, kind == kKindCategorised);
    SetConditionValue(kDriveVirtualToo, kind == kKindVirtual);
}

void COVHelp::SetFolder(const CFileElement* folder, bool flag)
{
    if (!Remember(m_currentFolder, folder)) {
        // The range from 76 to 82 covers all seven folder conditions.
        for (int id = kFolderSubfoldersFlagged; id <= kFolderCategorisedRoot; ++id)
            SetConditionValue(id, 0);
        return;
    }
    SetPhrase(kPhraseFolder, ShownName(folder->GetDisplayName()));
    const auto place = PlaceOfFolder(*folder);
    // A path with no backslash sets the name but leaves the folder conditions as they were.
    if (!place)
        return;
    if (place->drive != nullptr)
        SetDrive(place->drive);
    const int kind = folder->GetKind();
    SetConditionValue(kFolderIsRoot, place->root);
    SetConditionValue(kFolderIsNotRoot, !place->root);
    SetConditionValue(kFolderRealRoot, place->root && kind == kKindDrive);
    SetConditionValue(kFolderCategorisedRoot, place->root && kind == kKindCategorised);
    SetConditionValue(kFolderVirtualRoot, place->root && kind == kKindVirtual);
    // HasSubfolders is called through a non-const pointer.
    const bool subfolders = const_cast<CFileElement*>(folder)->HasSubfolders() != FALSE;
    SetConditionValue(kFolderSubfoldersFlagged, subfolders && flag);
    SetConditionValue(kFolderHasSubfolders, subfolders);
}

void COVHelp::SetFile(const CFileElement* file, bool several)
{
    if (!Remember(m_currentFile, file)) {
        // A null file only sets kNoFile. The file name and the folder conditions stay.
        SetConditionValue(kNoFile, 1);
        return;
    }
    SetPhrase(kPhraseFile, ShownName(file->GetDisplayName()));
    // A file with no parent is described as its own folder, and the subfolder flag is never passed
    // on for a file.
    SetFolder(file->GetParent() != nullptr ? file->GetParent() : file, false);
    SetConditionValue(kNoFile, 0);
    SetConditionValue(kFileSeveral, several);
}

void COVHelp::SetSelectedDrive(const CFileElement* drive)
{
    // This shares the remembered drive key with SetDrive, so switching between a hovered drive and
    // a selected drive with different keys marks the help dirty.
    if (!Remember(m_currentDrive, drive)) {
        SetConditionValue(kSelectedDriveReal, 0);
        SetConditionValue(kSelectedDriveVirtual, 0);
        return;
    }
    SetPhrase(kPhraseSelectedDrive, ShownName(drive->GetDisplayName()));
    SetConditionValue(kSelectedDriveReal, drive->GetKind() == kKindDrive);
    SetConditionValue(kSelectedDriveVirtual, drive->GetKind() == kKindVirtual);
}

void COVHelp::SetSelectedFolder(const CFileElement* folder)
{
    if (!Remember(m_currentFolder, folder)) {
        SetConditionValue(kSelectedFolderRoot, 0);
        SetConditionValue(kSelectedFolderNotRoot, 0);
        return;
    }
    SetPhrase(kPhraseSelectedFolder, ShownName(folder->GetDisplayName()));
    const auto place = PlaceOfFolder(*folder);
    if (!place)
        return;
    if (place->drive != nullptr)
        SetSelectedDrive(place->drive);
    SetConditionValue(kSelectedFolderRoot, place->root);
    SetConditionValue(kSelectedFolderNotRoot, !place->root);
}

void COVHelp::SetSelectedFile(const CFileElement* file)
{
    // A null file clears nothing.
    if (!Remember(m_currentFile, file))
        return;
    SetPhrase(kPhraseSelectedFile, ShownName(file->GetDisplayName()));
    SetSelectedFolder(file->GetParent() != nullptr ? file->GetParent() : file);
}

void COVHelp::SetSelectionCount(bool several)
{
    SetConditionValue(kOneSelected, !several);
    SetConditionValue(kSeveralSelected, several);
}

void COVHelp::SetPicked(bool flag)
{
    // Only false clears the four kinds of pick. True leaves them for the individual setters.
    if (!flag)
        for (int id : { kPickedDrive, kPickedFolder, kPickedClipboardEntry, kPickedFile })
            SetConditionValue(id, 0);
    SetConditionValue(kPickedAnything, flag);
    m_picked = flag;
}

void COVHelp::SetPickedDrive(bool flag)
{
    SetConditionValue(kPickedDrive, flag);
    // Each of these four overwrites m_picked with its own flag, so the last call decides the flag.
    // DescribePicked therefore makes its true call last.
    m_picked = flag;
}

void COVHelp::SetPickedFolder(bool flag)
{
    SetConditionValue(kPickedFolder, flag);
    m_picked = flag;
}

void COVHelp::SetPickedClipboardEntry(bool flag)
{
    SetConditionValue(kPickedClipboardEntry, flag);
    m_picked = flag;
}

void COVHelp::SetPickedFile(bool flag)
{
    SetConditionValue(kPickedFile, flag);
    m_picked = flag;
}

void COVHelp::SetPickedElement(const CFileElement* element)
{
    m_pickedElement = HelpKeyOf(element);
    // A null element leaves key -1 and no tree.
    m_pickedRoot = element != nullptr ? element->GetRoot() : nullptr;
}

CFileElement* COVHelp::PickedElement() const
{
    if (m_pickedElement < 0)
        return nullptr;
    FileSystemRoot* root = m_pickedRoot;
    // When the panes wrote only m_pickedElement, no tree was stored, and the key is looked up in
    // the document's drives.
    if (root == nullptr && m_document != nullptr)
        root = &m_document->Drives();
    CFileElement* element = nullptr;
    if (root == nullptr || !root->Lookup(m_pickedElement, element))
        return nullptr;
    return element;
}

void COVHelp::DescribePicked(bool severalFiles)
{
    // Nothing happens unless the picked flag is set and the key still finds an element.
    const CFileElement* element = m_picked ? PickedElement() : nullptr;
    if (element == nullptr)
        return;
    // The picks that do not apply are cleared first: each of them also writes the picked flag.
    const int kind = element->GetKind();
    // Clipboard entries are recognised by kind before anything else. Any other element without a
    // parent is a drive.
    if (kind == kKindCopyClip || kind == kKindMoveClip) {
        SetPickedDrive(false);
        SetPickedFolder(false);
        SetPickedFile(false);
        SetPickedClipboardEntry(true);
        SetClipboardEntry(element, false);
    } else if (element->GetParent() == nullptr) {
        SetPickedClipboardEntry(false);
        SetPickedFolder(false);
        SetPickedFile(false);
        // The drive is described first, and SetPickedDrive(true) comes last so that m_picked ends
        // true.
        SetDrive(element);
        SetPickedDrive(true);
    } else if (element->IsDirectory()) {
        SetPickedClipboardEntry(false);
        SetPickedDrive(false);
        SetPickedFile(false);
        SetPickedFolder(true);
        // A picked folder sets kNoFile, so rules written for a file do not fire on it.
        SetFile(nullptr, false);
        SetFolder(element, false);
    } else {
        SetPickedClipboardEntry(false);
        SetPickedDrive(false);
        SetPickedFolder(false);
        SetFile(element, severalFiles);
        SetPickedFile(true);
    }
}

void COVHelp::SetClipboardEntry(const CFileElement* entry, bool flag)
{
    if (entry != nullptr)
        SetPhrase(kPhraseClipboardEntry, ShownName(entry->GetDisplayName()));
    SetConditionValue(kClipboardFlagSet, flag);
    SetConditionValue(kClipboardFlagClear, !flag);
}

void COVHelp::SetPreviewActive(int flag)
{
    SetConditionValue(kPreviewActive, flag);
}

void COVHelp::SetDropVerdict(int verdict)
{
    // For example, verdict 0 gives moves 1, allowed 0 and impossible 0. Verdict 1 gives 0, 1 and
    // 0. Verdict -1 gives 0, 0 and 1.
    const std::pair<int, LONG> verdicts[] = { { kDropMoves, verdict == 0 }, { kDropAllowed, verdict != 0 && verdict != -1 },
        { kDropImpossible, verdict == -1 } };
    for (const auto& [condition, value] : verdicts) {
        // Ctrl pressed or let go over the same place changes what a release does: the sentence
        // follows at the next refresh.
        if (!HasCondition(condition) || Condition(condition) != value)
            m_dirty = true;
        SetConditionValue(condition, value);
    }
}

void COVHelp::SetSkillLevel(bool flag)
{
    // True means no longer a beginner.
    SetConditionValue(kBeginner, !flag);
}

void COVHelp::SetUndoText(const CString& text)
{
    SetPhrase(kPhraseUndo, text);
    SetConditionValue(kUndoHasText, !text.IsEmpty());
}

void COVHelp::SetFilterHover(int kind, const CString& text, bool flag)
{
    // Only a change of text marks the help dirty. The list kind and the tick still update the
    // conditions on every call.
    if (text != m_filterText)
        m_dirty = true;
    m_filterText = text;
    // One slot, replaced: the filter dialog reports many times a second.
    SetPhrase(kPhraseFilterExtension, text);
    SetConditionValue(kFilterRowUnticked, !flag);
    // Kind 1 and kind 2 each set one condition. Any other kind clears both.
    SetConditionValue(kFilterOnTypeList, kind == 1);
    SetConditionValue(kFilterOnChosenList, kind == 2);
}

void COVHelp::SetGaps(int value)
{
    SetConditionValue(kGaps, value);
}

void COVHelp::SetViewStyle(int style)
{
    SetConditionValue(kViewStyle1, style == 1);
    SetConditionValue(kViewStyle2, style == 2);
}

void COVHelp::ResetScore()
{
    // Only named topics are zeroed. When ReadScore has not cleared the map first, entries for
    // other topics stay and keep their values.
    for (const auto& [topic, name] : m_knowledge.names)
        m_score[topic] = 0;
    CountKnown();
    m_savedUsage = CTimeSpan(0);
    m_runStart = CTime::GetCurrentTime();
}

void COVHelp::MarkKnown(LONG topic)
{
    LONG& value = m_score[topic];
    // Any nonzero value becomes 0, and 0 becomes 1. A topic that is not yet in the map is added
    // first, which raises TopicCount by one.
    value = value != 0 ? 0 : 1;
    CountKnown();
    ShowScore();
}

void COVHelp::ShowScore()
{
    if (m_scoreUpdates && m_scoreDisplay != nullptr)
        m_scoreDisplay->SetScore(KnownCount(), TopicCount(), m_display != nullptr && m_display->IsVisible());
}

LONG COVHelp::ScoreOf(LONG topic) const
{
    const auto found = m_score.find(topic);
    return found != m_score.end() ? found->second : 0;
}

void COVHelp::CountKnown()
{
    // Counts entries with a nonzero value. It must run after every change to m_score.
    m_knownCount = static_cast<int>(std::count_if(m_score.begin(), m_score.end(), [](const auto& entry) { return entry.second != 0; }));
}

bool COVHelp::IsMostlyKnown() const
{
    // The emptiness test keeps the division away from zero. For example, 91 of 100 gives 91.0,
    // which counts as mostly known, while 90 of 100 does not.
    return !m_score.empty() && KnownCount() * 100.0 / TopicCount() >= kMostlyKnownPercentage;
}

bool COVHelp::SaveScore() const
{
    suite::HelpScore score;
    // Earlier runs' seconds plus this run's elapsed seconds, narrowed to LONG for the file.
    const LONGLONG usage = m_savedUsage.GetTotalSeconds() + (CTime::GetCurrentTime() - m_runStart).GetTotalSeconds();
    score.usageSeconds = static_cast<LONG>(usage);
    for (const auto& [topic, value] : m_score)
        score.entries.push_back({ topic, value });
    return suite::WriteHelpScore(suite::kExplorerScoreFile, score);
}

COVHelp& TheHelp()
{
    // Created on the first call. It is destroyed at program exit, and its destructor then saves
    // the score.
    static COVHelp help;
    return help;
}

} // namespace korrel
